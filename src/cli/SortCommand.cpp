/*
 * Sorts a whole index by loading it, computing an order and saving it, in that sequence. Unlike a
 * command that works record by record, it opens and finishes the IndexJob itself instead of
 * passing a callback to IndexJob::Run. An interrupt is honoured up to the end of loading, and a
 * SystemError from any of the three steps becomes the job's failure.
 */
#include "cli/SortCommand.h"

#include "cli/IndexJob.h"
#include "cli/Interrupt.h"
#include "platform/SystemError.h"
#include "store/IndexSort.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch sort INDEX --by name|size\n"
                  "\n"
                  "Reorders the records of INDEX by image path or by file size, as the window's\n"
                  "\"Sort Index\" does. The sorted index replaces the old one in one step: it is\n"
                  "never left half written.\n"
                  "\n"
                  "Exit status: 0 sorted, 1 the index could not be sorted (it is left as it\n"
                  "was), 2 the command line was wrong, 130 stopped by Ctrl+C while loading.\n");

// Ctrl+C counts while the index is loaded; after that the sort runs to its end.
class Stoppable : public IndexSort::Progress {
public:
    bool RecordLoaded(int32_t, const uint8_t*) override { return !Interrupt::Requested(); }
};

int Run(const QStringList& args, std::ostream& out, std::ostream& err) {
    IndexJob job({"sort", {"by"}, {}, false, false, true, 1}, out, err);
    if (!job.Open(args))
        return job.ExitCode();
    const QString by = job.Args().Value("by");
    if (by != "name" && by != "size") {
        err << "vantrel-batch sort: --by needs name or size\n";
        return CliExit::Usage;
    }
    // Only "name" and "size" get this far, so everything that isn't "name" means size.
    const IndexSort::Key key = by == "name" ? IndexSort::Key::Name : IndexSort::Key::Size;
    Stoppable progress;
    JobTally tally;
    try {
        const IndexSort::LoadedIndex index = IndexSort::LoadIndexForSort(
            QFile::encodeName(job.station().OpenIndexPath).toStdString(), &progress);
        // This check must stay between loading and saving: without it, an index whose loading was
        // interrupted would go on to be sorted and written back. It also catches an interrupt that
        // arrives just after the last record was loaded.
        if (Interrupt::Requested()) {
            tally.stopped = true;
            return job.Finish(tally);
        }
        // The order is computed in full before SaveSortedIndex is entered, since it is one of its
        // arguments.
        IndexSort::SaveSortedIndex(index, IndexSort::SortOrder(index, key, &progress), &progress);
    } catch (const SystemError& e) {
        return job.Fail("the index could not be sorted; it has been left as it was: " +
                        QString::fromStdString(e.description()));
    }
    // A sort has no outcome per record, so success counts all of the job's records as done.
    tally.done = int32_t(job.Numbers().size());
    return job.Finish(tally);
}
} // namespace

CliCommand SortCommand() {
    return {"sort", QT_TRANSLATE_NOOP("CliCommand", "reorder the records of an index by name or size"), Help,
            &Run};
}
