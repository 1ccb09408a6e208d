#pragma once
#include "store/IndexRecord.h"

#include <cstdint>

// How one record of a job ended.
enum class RecordOutcome { Done, Skipped, Failed };

// The records of one job by outcome; `stopped` when Cancel or Ctrl+C ended it
// before its last record.
struct JobTally {
    int32_t done = 0;
    int32_t skipped = 0;
    int32_t failed = 0;
    bool stopped = false;

    void Count(RecordOutcome outcome) {
        (outcome == RecordOutcome::Done ? done : outcome == RecordOutcome::Skipped ? skipped : failed) += 1;
    }
};

// Whoever watches a job over records: the window's progress dialog or a
// terminal. Called on the job's own thread only, never from a worker.
class JobProgress {
public:
    virtual ~JobProgress() = default;
    // No new record starts once this is true; running ones finish and are stored.
    virtual bool Canceled() = 0;
    // While paused no new record starts; running ones finish and are stored.
    virtual bool Paused() { return false; }
    // A record was read and its work handed out.
    virtual void Started(int32_t /*number*/, const IndexRecord& /*record*/) {}
    // A record's result is in the index.
    virtual void Stored(int32_t /*number*/, RecordOutcome /*outcome*/) {}
    // Called every few milliseconds while the job waits for its workers, and
    // over and over during a pause, when it should itself wait a little. The
    // window processes its events here.
    virtual void Waiting() {}
};
