/*
 * Indexes the image files of a directory tree without a window. Run checks the arguments, fills an
 * IndexRun from them and hands it to IndexMaker, which works on a Station. One Headless object
 * serves as user interface, event source and clock, and its Canceled answer carries the signal
 * flag into the walk. The exit status is taken from that flag first, then from the number of
 * messages shown.
 */
#include "cli/MakeIndexCommand.h"

#include "cli/ArgParser.h"
#include "cli/IndexJob.h"
#include "cli/Interrupt.h"
#include "cli/StderrPrompts.h"
#include "indexing/IndexMaker.h"
#include "indexing/SilentIndexMakerUi.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch make-index DIR OUT.idx [--pattern GLOB] [--append]\n"
                  "                                [--no-subdirectories]\n"
                  "\n"
                  "Writes an index of the image files under DIR to OUT.idx, as the window's\n"
                  "index maker does: the files of each directory in the order the file system\n"
                  "gives them, then its sub-directories depth first, one record per file.\n"
                  "\n"
                  "  --pattern GLOB         the files to take (default *.TIF)\n"
                  "  --append               add to OUT.idx instead of starting it afresh\n"
                  "  --no-subdirectories    only the files of DIR itself\n"
                  "\n"
                  "Ctrl+C stops the walk; the records found so far stay in OUT.idx.\n"
                  "Exit status: 0 written, 1 the index could not be written or a directory could\n"
                  "not be read, 2 the command line was wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

// No window: nothing is shown but the summary, and the pause the window
// makes between directories (so the operator can read the lines) is left out.
class Headless : public SilentIndexMakerUi, public Events, public Clock {
public:
    // The signal handler only sets a flag, so a stop takes effect when the index maker next asks
    // here.
    bool Canceled() override { return Interrupt::Requested(); }
    void YieldEvents() override {}
    void SetBusyCursor(bool) override {}
    double Timer() override { return m_clock.Timer(); }
    void Wait(double, Events&) override {}

private:
    // Only Timer uses the real clock; Wait returns at once.
    SystemClock m_clock;
};

int Run(const QStringList& args, std::ostream&, std::ostream& err) {
    ParsedArgs parsed;
    if (!ParseArgs(args, {"pattern"}, {"append", "no-subdirectories"}, "make-index", parsed, err))
        return CliExit::Usage;
    if (parsed.operands.size() != 2) {
        err << "vantrel-batch make-index: expected DIR and OUT.idx (see --help)\n";
        return CliExit::Usage;
    }
    if (!QFileInfo(parsed.operands[0]).isDir()) {
        err << "vantrel-batch make-index: " << parsed.operands[0].toStdString() << " is not a directory\n";
        return CliExit::Failed;
    }
    // Up to here Ctrl+C ends the process in the usual way; from here on it only sets the flag, so
    // this has to come before the walk starts.
    Interrupt::Install();
    StderrPrompts prompts(err);
    Headless ui;
    // The same object is passed twice, as events and as clock. Locals are destroyed in reverse
    // order, so the maker and the station are gone before the ui and prompts they were given.
    Station station(prompts, ui, ui, QCoreApplication::applicationDirPath());
    IndexTotals totals;
    IndexMaker maker(station, ui, totals);
    IndexRun run;
    // Both paths are resolved against the current directory: in /data, "scans" becomes
    // "/data/scans".
    run.Directory = QFileInfo(parsed.operands[0]).absoluteFilePath();
    run.IndexName = QFileInfo(parsed.operands[1]).absoluteFilePath();
    // Without --pattern, FileType keeps the value IndexRun starts with.
    if (parsed.Has("pattern"))
        run.FileType = parsed.Value("pattern");
    run.Append = parsed.Has("append");
    run.SubDirectories = !parsed.Has("no-subdirectories");
    maker.Run(run);
    // Asked before the messages are counted, because a stopped walk has its own exit status
    // whatever was shown.
    if (Interrupt::Requested())
        return IndexJob::Interrupted;
    // The summary is the one message of a run that went well.
    return prompts.Messages() == 1 ? CliExit::Ok : CliExit::Failed;
}
} // namespace

CliCommand MakeIndexCommand() {
    return {"make-index", QT_TRANSLATE_NOOP("CliCommand", "index the image files of a directory tree"), Help,
            &Run};
}
