/*
 * Defines the commit subcommand as a thin layer over IndexJob. IndexJob::Run parses the line,
 * locks the records and opens the station, then the lambda hands the selected records to
 * Commit::CommitRange. The tally that comes back decides the summary and the exit code.
 */
#include "cli/CommitCommand.h"

#include "cli/IndexJob.h"
#include "commit/CommitCommands.h"

#include <QCoreApplication>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch commit INDEX [--from N] [--to N] [--jobs N] [--shard K/N]\n"
                  "\n"
                  "Makes the recorded changes of the records FROM to TO of INDEX permanent, as\n"
                  "the window's \"Process Multiple Images\" does: deleted records lose their files,\n"
                  "turned images are saved turned, enhanced images take the place of their images.\n"
                  "The first file that cannot be changed stops the job; its record keeps the\n"
                  "steps that were completed.\n"
                  "\n"
                  "  --jobs N      records committed at once (default: one per core); records\n"
                  "                are stored in record order, as one worker stores them\n"
                  "  --shard K/N   only the records whose number leaves K mod N when divided by N\n"
                  "\n"
                  "Ctrl+C starts no new record; the ones under way are finished and stored.\n"
                  "Exit status: 0 all done, 1 the job stopped on an error, 2 the command line was\n"
                  "wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

int Run(const QStringList& args, std::ostream& out, std::ostream& err) {
    // The spec is filled by position: no options of its own, then range, parallel and writes on,
    // and one operand. Since `writes` is on, a read-only index or a record locked by another run
    // is refused before CommitRange is called. An exception from CommitRange ends in
    // IndexJob::Fail and exit code 1.
    return IndexJob::Run({"commit", {}, {}, true, true, true, 1}, args, out, err, [](IndexJob& job) {
        return Commit::CommitRange(job.station(), job.Numbers(), job.Workers(), job.Progress());
    });
}
} // namespace

CliCommand CommitCommand() {
    return {"commit",
            QT_TRANSLATE_NOOP("CliCommand", "make the recorded changes permanent (Process Multiple Images)"),
            Help, &Run};
}
