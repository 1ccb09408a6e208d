/*
 * Runs two subcommands, convert and resize, through one shared function. Both open the index
 * through IndexJob, load the settings file into the station's engine, switch on the operation that
 * the command stands for and pass the selected records to BatchConvert::ConvertRange. Settings are
 * checked before the first record is touched, so a bad file stops the run with the index
 * unchanged. The two entry points at the end differ in name, help text and the command string they
 * pass on.
 */
#include "cli/ConvertCommand.h"

#include "cli/IndexJob.h"
#include "components/cleanup/CleanupEngine.h"
#include "enhance/BatchConvert.h"
#include "platform/SystemError.h"
#include "store/Station.h"

#include <QCoreApplication>

namespace {
const char* const ConvertHelp = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch convert INDEX --settings FILE.ini [--from N] [--to N]\n"
                  "                             [--jobs N] [--shard K/N]\n"
                  "\n"
                  "Converts the images of the records FROM to TO of INDEX (all by default) as the\n"
                  "window's batch convert does, with the output format of the settings file: each\n"
                  "record's enhanced image is written (IMAGE plus its own last four characters, as\n"
                  "PAGE1.TIF.TIF, for a record not yet enhanced) and the record marked enhanced.\n"
                  "A record whose image cannot be converted is left as it was and counts as failed.\n"
                  "\n"
                  "  --settings FILE.ini  the operation's settings, as the settings dialog saves them;\n"
                  "                       the conversion is on whatever the file says, as in the window\n"
                  "  --jobs N             pages converted at once (default: one per core)\n"
                  "  --shard K/N          only the records whose number leaves K mod N when divided by N\n"
                  "\n"
                  "Exit status: 0 all done, 1 a record failed or the job stopped on an error,\n"
                  "2 the command line was wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

const char* const ResizeHelp = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch resize INDEX --settings FILE.ini [--from N] [--to N]\n"
                  "                            [--jobs N] [--shard K/N]\n"
                  "\n"
                  "Resizes the images of the records FROM to TO of INDEX (all by default) as the\n"
                  "window's batch resize does, with the size and resolution of the settings file,\n"
                  "into each record's enhanced image (IMAGE plus its own last four characters for\n"
                  "a record not yet enhanced); the record is marked enhanced. A record whose image\n"
                  "cannot be resized is left as it was and counts as failed.\n"
                  "\n"
                  "  --settings FILE.ini  the operation's settings, as the settings dialog saves them;\n"
                  "                       resize and resolution are on whatever the file says,\n"
                  "                       as in the window\n"
                  "  --jobs N             pages resized at once (default: one per core)\n"
                  "  --shard K/N          only the records whose number leaves K mod N when divided by N\n"
                  "\n"
                  "Exit status: 0 all done, 1 a record failed or the job stopped on an error,\n"
                  "2 the command line was wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

// `command` is used for the messages and also selects the operation. The lambda may capture the
// arguments by reference because IndexJob::Run calls it before returning. Its result sets the exit
// code: nothing gives 2, an exception gives 1, and a tally gives 0, 1 or 130.
int Convert(const char* command, const QStringList& args, std::ostream& out, std::ostream& err) {
    return IndexJob::Run({command, {"settings"}, {}, true, true, true, 1}, args, out, err,
                         [&](IndexJob& job) -> std::optional<JobTally> {
                             // The option parser accepts a line without --settings, so its absence
                             // is caught here. By now the index has been opened and its records
                             // locked, which means a missing index is reported before a missing
                             // option. Returning nothing makes IndexJob::Run exit with 2 and print
                             // no summary line, so the message has to be written first.
                             if (!job.Args().Has("settings")) {
                                 err << "vantrel-batch " << command << ": --settings FILE.ini is needed\n";
                                 return std::nullopt;
                             }
                             CleanupEngine& engine = job.station().Engine();
                             // Unusable values do not have to make LoadSettings throw; they show
                             // up as messages on the prompts. Comparing the count before and after
                             // tells whether this load caused any, whatever was reported earlier:
                             // 0 before and 1 after means the file is refused. The SystemError
                             // thrown then reaches IndexJob::Run, which prints it and returns 1.
                             const int before = job.Prompts().Messages();
                             engine.LoadSettings(job.Args().Value("settings"));
                             // Unattended, a garbled file must not decide what the pages become.
                             if (job.Prompts().Messages() != before)
                                 throw SystemError(ErrorNumber::PathFileAccess,
                                                   "the settings file has values that cannot be used; no "
                                                   "record has been changed");
                             // The window's operation dialog turns on the operations its job names.
                             CleanupSettings settings = engine.Settings();
                             // The comparison goes through QString because == on two const char
                             // pointers would compare addresses, not text. Any name other than
                             // "convert" takes the resize branch, so a third command needs a
                             // branch of its own. The changes are made to a local copy of the
                             // engine's settings, and that copy is what ConvertRange receives.
                             if (QString(command) == "convert") {
                                 settings.convertOn = true;
                             } else {
                                 // Resize needs both switches, for the size and for the
                                 // resolution. The convert switch is left as the loaded settings
                                 // have it.
                                 settings.resizeOn = true;
                                 settings.resolutionOn = true;
                             }
                             return BatchConvert::ConvertRange(job.station(), job.Numbers(), settings,
                                                               job.Workers(), job.Progress());
                         });
}

// CliCommand::run is a plain function pointer with no room for a command name, so this wrapper and
// RunResize supply it.
int RunConvert(const QStringList& args, std::ostream& out, std::ostream& err) {
    return Convert("convert", args, out, err);
}

int RunResize(const QStringList& args, std::ostream& out, std::ostream& err) {
    return Convert("resize", args, out, err);
}
} // namespace

// The strings are literals and the function is static code, so the returned entry can be copied
// freely and stays valid for the whole run.
CliCommand ConvertCommand() {
    return {"convert", QT_TRANSLATE_NOOP("CliCommand", "convert the images of an index to another format"),
            ConvertHelp, &RunConvert};
}

CliCommand ResizeCommand() {
    return {"resize", QT_TRANSLATE_NOOP("CliCommand", "resize the images of an index"), ResizeHelp,
            &RunResize};
}
