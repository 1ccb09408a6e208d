#include "enhance/EnhanceJob.h"

#include "components/cleanup/CleanupEngine.h"
#include "jobs/RecordPipeline.h"
#include "platform/Fs.h"
#include "store/Station.h"

#include <memory>

namespace EnhanceJob {

namespace {

bool Passes(const SizeFilter& filter, const std::string& nativeImage, BatchEnhance::Form form) {
    if (!filter.on)
        return true;
    int64_t length = 0;
    // A length that cannot be read lets the record through; the engine then says why.
    if (!fs::FileLengthNoThrow(nativeImage, &length))
        return true;
    return BatchEnhance::SizeFilterPasses(filter.option, filter.limitKb, length, form);
}

// The full job's enhanced-path rule: a path never filled in (empty, or
// starting with code 0) is named after the image; a recorded one is kept.
// The plain job names every record's enhanced image after its image.
void NameEnhancedImage(IndexRecord& rec, BatchEnhance::Form form) {
    const QByteArray recorded = rec.EnhancedPathTrimmed();
    const bool unfilled = recorded.isEmpty() || recorded.at(0) == '\0';
    if (form == BatchEnhance::Form::Plain || unfilled)
        rec.SetEnhancedPath(rec.ImagePathTrimmed() + ".fix");
}

} // namespace

JobTally Run(Station& station, const std::vector<int32_t>& numbers, const CleanupSettings& settings,
             const Options& options, JobProgress& progress) {
    // One copy for all workers: they only read it.
    const auto shared = std::make_shared<const CleanupSettings>(settings);
    const auto prepare = [&](RecordTask& task) {
        IndexRecord& rec = task.record;
        if (options.skipEnhanced && IndexRecord::IsTrue(rec.Enhanced)) {
            task.outcome = RecordOutcome::Skipped;
            return;
        }
        const IndexRecord before = rec;
        NameEnhancedImage(rec, options.form);
        const std::string image = station.Native(rec.ImagePathTrimmed());
        const std::string enhanced = station.Native(rec.EnhancedPathTrimmed());
        if (!Passes(options.size, image, options.form)) {
            rec = before; // a record claims only an enhanced image that was made
            task.outcome = RecordOutcome::Skipped;
            return;
        }
        task.work = [shared, image, enhanced, before](IndexRecord& r) {
            // The engine replaces the old enhanced image in one rename, so a
            // failing call leaves it as it was.
            try {
                CleanupEngine::ProcessFileWith(image, enhanced, *shared);
            } catch (const std::exception&) {
                r.Enhanced = before.Enhanced;
                r.EnhancedPath = before.EnhancedPath;
                return RecordOutcome::Failed;
            }
            r.Enhanced = -1;
            return RecordOutcome::Done;
        };
    };
    return RecordPipeline::Run(station, numbers, {options.workers, false}, progress, prepare);
}

} // namespace EnhanceJob
