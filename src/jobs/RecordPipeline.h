#pragma once
#include "jobs/JobProgress.h"
#include "store/IndexRecord.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

class Station;

// One record on its way through a job.
struct RecordTask {
    int32_t number = 0;
    // As read (FileSize refreshed from the image file, as every record read
    // does); the work changes it and that is what is stored.
    IndexRecord record;
    // Pure file and image work, run on a worker thread: it may touch only
    // `record` and the files the record names. Empty when the record only
    // needs storing.
    std::function<RecordOutcome(IndexRecord&)> work;
    RecordOutcome outcome = RecordOutcome::Done;
    std::exception_ptr error; // what the work threw; the record is stored as it then stood
};

// Runs a job over records on a pool of workers: records are read, prepared
// and stored on the calling thread, in record order, and only the work in
// between runs in parallel. The index therefore ends byte for byte as a run
// with one worker leaves it.
class RecordPipeline {
public:
    // On the calling thread, after the record is read: sets task.work (or
    // leaves it empty) and may already set the outcome.
    using Prepare = std::function<void(RecordTask&)>;

    struct Options {
        int workers = 1;          // 0: one per core
        bool stopOnError = false; // a work that throws ends the job (no new record starts)
    };

    // Handles `numbers` (ascending record numbers of the open index). A record
    // that cannot be read, or stored, ends the job; so does a throwing work
    // with stopOnError. Every record started before is finished and stored
    // first, then the first such error is rethrown. A throwing work without
    // stopOnError counts as failed. Afterwards the station holds the last
    // record stored (held, so the job's end stores it once more).
    static JobTally Run(Station& station, const std::vector<int32_t>& numbers, const Options& options,
                        JobProgress& progress, const Prepare& prepare);

    // The workers "0" means: the cores of this machine.
    static int Workers(int requested);
};
