#pragma once
#include "enhance/BatchEnhance.h"
#include "jobs/JobProgress.h"

#include <QString>
#include <cstdint>
#include <vector>

struct CleanupSettings;
class Station;

// The record rules of batch enhancement, shared by the window's job and
// `vantrel-batch enhance`: each record's enhanced image made beside its image
// by the cleanup engine, the record flagged only when the image was made.
namespace EnhanceJob {

// The size filter: option "more then", "less then" or "equal to" and a limit.
struct SizeFilter {
    bool on = false;
    QString option;
    double limitKb = 0;
};

struct Options {
    BatchEnhance::Form form = BatchEnhance::Form::Full;
    SizeFilter size;
    bool skipEnhanced = false; // the full job's "skip records already enhanced"
    int workers = 1;           // 0: one per core
};

// Enhances the records `numbers` of the open index on `settings`, pages in
// parallel, records stored in record order. An engine failure leaves the
// record as it was and counts as failed; an index that cannot be read or
// written ends the job with SystemError after the records started are stored.
JobTally Run(Station& station, const std::vector<int32_t>& numbers, const CleanupSettings& settings,
             const Options& options, JobProgress& progress);

} // namespace EnhanceJob
