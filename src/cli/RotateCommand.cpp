/*
 * Carries out the rotate subcommand: a callback given to IndexJob::Run checks the value of --by,
 * then has BatchRotate::RotateRange work through the job's record numbers. The angle is checked
 * before that call, so a bad one changes no record.
 */
#include "cli/RotateCommand.h"

#include "cli/IndexJob.h"
#include "review/BatchRotate.h"

#include <QCoreApplication>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch rotate INDEX --by 90|180|270 [--from N] [--to N] [--shard K/N]\n"
                  "\n"
                  "Turns the pending rotation of the records FROM to TO of INDEX clockwise by\n"
                  "the given degrees, as the window's batch rotate does; the image files are\n"
                  "turned when the records are committed.\n"
                  "\n"
                  "Exit status: 0 all done, 1 the index could not be read or written, 2 the\n"
                  "command line was wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

int Run(const QStringList& args, std::ostream& out, std::ostream& err) {
    return IndexJob::Run({"rotate", {"by"}, {}, true, false, true, 1}, args, out, err,
                         [&](IndexJob& job) -> std::optional<JobTally> {
                             // The text itself is compared, not a parsed number, so "0", "360" and
                             // "090" are all refused. Past this check toInt() can only give 90,
                             // 180 or 270.
                             const QString by = job.Args().Value("by");
                             if (by != "90" && by != "180" && by != "270") {
                                 err << "vantrel-batch rotate: --by needs 90, 180 or 270\n";
                                 // An empty optional stands for "no tally": the message is already
                                 // written and no record has been handled.
                                 return std::nullopt;
                             }
                             return BatchRotate::RotateRange(job.station(), job.Numbers(), by.toInt(),
                                                             job.Progress());
                         });
}
} // namespace

CliCommand RotateCommand() {
    return {"rotate", QT_TRANSLATE_NOOP("CliCommand", "turn the pending rotation of records (batch rotate)"),
            Help, &Run};
}
