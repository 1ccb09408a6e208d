/*
 * Removes the enhanced images of a range of records. IndexJob::Run handles the command line and
 * the index, and the callback hands the job's station, record numbers and progress to
 * FixedImages::RemoveFixedRange, whose tally goes back to IndexJob.
 */
#include "cli/RemoveFixedCommand.h"

#include "cli/IndexJob.h"
#include "commit/FixedImageCommands.h"

#include <QCoreApplication>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch remove-fixed INDEX [--from N] [--to N] [--shard K/N]\n"
                  "\n"
                  "Deletes the enhanced files of the enhanced records FROM to TO of INDEX\n"
                  "(write-protected ones too) and clears the enhanced mark of every record in\n"
                  "the range, as the window's \"Remove fixed images\" does. The enhanced paths\n"
                  "stay in the records. A file that cannot be deleted is passed over.\n"
                  "\n"
                  "Exit status: 0 all done, 1 the index could not be read or written, 2 the\n"
                  "command line was wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

int Run(const QStringList& args, std::ostream& out, std::ostream& err) {
    // Both option lists are empty because the command adds none of its own. The callback therefore
    // has nothing to check and returns a tally in each case, though its type allows an empty
    // answer.
    return IndexJob::Run({"remove-fixed", {}, {}, true, false, true, 1}, args, out, err,
                         [&](IndexJob& job) -> std::optional<JobTally> {
                             return FixedImages::RemoveFixedRange(job.station(), job.Numbers(),
                                                                  job.Progress());
                         });
}
} // namespace

CliCommand RemoveFixedCommand() {
    return {"remove-fixed", QT_TRANSLATE_NOOP("CliCommand", "delete the enhanced images of records"), Help,
            &Run};
}
