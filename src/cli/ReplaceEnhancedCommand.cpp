/*
 * Carries out the replace-enhanced subcommand by handing its option description and a callback to
 * IndexJob::Run. The callback passes the job's station, record numbers and progress object to
 * FixedImages::ReplaceWithEnhancedRange and returns that tally, so no file is touched here.
 * ReplaceEnhancedCommand ties the name, summary, help text and Run together for the dispatcher.
 */
#include "cli/ReplaceEnhancedCommand.h"

#include "cli/IndexJob.h"
#include "commit/FixedImageCommands.h"

#include <QCoreApplication>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch replace-enhanced INDEX [--from N] [--to N] [--shard K/N]\n"
                  "\n"
                  "Moves the enhanced image of each of the records FROM to TO of INDEX over its\n"
                  "image and clears the record's enhanced mark, as the window's \"Replace Images\n"
                  "with Enhanced Image\" does. Records without an enhanced file are passed over.\n"
                  "The image's name always names a whole picture; the first move that fails stops\n"
                  "the job.\n"
                  "\n"
                  "Exit status: 0 all done, 1 the job stopped on an error, 2 the command line was\n"
                  "wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

int Run(const QStringList& args, std::ostream& out, std::ostream& err) {
    return IndexJob::Run({"replace-enhanced", {}, {}, true, false, true, 1}, args, out, err,
                         [&](IndexJob& job) -> std::optional<JobTally> {
                             // There is no option value to check first, so the callback returns
                             // the range function's tally directly and never std::nullopt of its
                             // own accord.
                             return FixedImages::ReplaceWithEnhancedRange(job.station(), job.Numbers(),
                                                                          job.Progress());
                         });
}
} // namespace

CliCommand ReplaceEnhancedCommand() {
    return {"replace-enhanced",
            QT_TRANSLATE_NOOP("CliCommand", "put enhanced images in place of their images"), Help, &Run};
}
