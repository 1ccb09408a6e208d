/*
 * Marks records with small image files as deleted. IndexJob::Run handles the command line and the
 * index and calls back with the job; the callback turns --below-kb into a byte limit and passes
 * it, with the job's record numbers and progress, to FixedImages::RemoveBlankRange.
 */
#include "cli/RemoveBlankCommand.h"

#include "cli/IndexJob.h"
#include "commit/FixedImageCommands.h"

#include <QCoreApplication>
#include <cstdint>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch remove-blank INDEX --below-kb K [--from N] [--to N]\n"
                  "                                  [--shard K/N]\n"
                  "\n"
                  "Marks deleted each of the records FROM to TO of INDEX whose image file is\n"
                  "smaller than K kilobytes, as the window's \"Remove Blank Pages\" does with the\n"
                  "size of the record on screen. The files go when the records are committed.\n"
                  "\n"
                  "Exit status: 0 all done, 1 the index could not be read or written, 2 the\n"
                  "command line was wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

int Run(const QStringList& args, std::ostream& out, std::ostream& err) {
    return IndexJob::Run(
        {"remove-blank", {"below-kb"}, {}, true, false, true, 1}, args, out, err,
        [&](IndexJob& job) -> std::optional<JobTally> {
            bool ok = false;
            const double kb = job.Args().Value("below-kb").toDouble(&ok);
            // The limit goes on as an int32_t byte count, so the product is compared while still a
            // double, before the cast could overflow. 1.5 becomes 1536 bytes, while 2097152 is
            // refused because it gives 2147483648, one more than INT32_MAX.
            if (!ok || kb <= 0 || kb * 1024 > INT32_MAX) {
                err << "vantrel-batch remove-blank: --below-kb needs a number of kilobytes above 0\n";
                // An empty optional means that no record was worked on, unlike a tally of zero.
                return std::nullopt;
            }
            return FixedImages::RemoveBlankRange(job.station(), job.Numbers(), int32_t(kb * 1024),
                                                 job.Progress());
        });
}
} // namespace

CliCommand RemoveBlankCommand() {
    return {"remove-blank", QT_TRANSLATE_NOOP("CliCommand", "mark small (blank) pages deleted"), Help, &Run};
}
