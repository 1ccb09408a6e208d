/*
 * Reads records on the calling thread, hands their work to a pool of threads and writes the
 * results back in the order of reading. Run keeps the started tasks in a queue, waits for the
 * oldest one, stores it and only then drops it. The station is touched by the calling thread
 * alone; the workers share with it just the tasks and the pool's mutex-guarded queue and done set.
 * Errors are kept until the started tasks have been drained, then rethrown.
 */
#include "jobs/RecordPipeline.h"

#include "platform/SystemError.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

using TaskPtr = std::shared_ptr<RecordTask>;

// Threads that run the work of tasks handed to them; the owner waits for a
// task with WaitFor.
class WorkerPool {
public:
    // The threads start in the constructor's body, when the members they use, m_closing included,
    // are already initialised.
    explicit WorkerPool(int workers) {
        for (int i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { Serve(); });
    }
    // Closing does not drop queued work: Serve returns only once the queue is empty, so the joins
    // wait for every submitted task.
    ~WorkerPool() {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(TaskPtr task) {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(task));
        }
        m_wake.notify_one();
    }

    // True when the task is done; waits at most `ms` milliseconds.
    bool WaitFor(const RecordTask& task, int ms) {
        std::unique_lock lock(m_mutex);
        return m_doneChanged.wait_for(lock, std::chrono::milliseconds(ms),
                                      [&] { return m_done.count(&task) > 0; });
    }
    void Forget(const RecordTask& task) {
        std::lock_guard lock(m_mutex);
        m_done.erase(&task);
    }

private:
    void Serve() {
        for (;;) {
            TaskPtr task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_closing || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                task = std::move(m_queue.front());
                m_queue.pop_front();
            }
            try {
                // Runs without the mutex, so that tasks can work in parallel. An exception must
                // not leave the thread, which would end the program, so it travels in the task.
                task->outcome = task->work(task->record);
            } catch (...) {
                task->outcome = RecordOutcome::Failed;
                task->error = std::current_exception();
            }
            {
                // The outcome and error are written before this lock, so a caller that sees the
                // task in m_done under the same mutex also sees them.
                std::lock_guard lock(m_mutex);
                m_done.insert(task.get());
            }
            m_doneChanged.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_doneChanged;
    std::deque<TaskPtr> m_queue;
    std::set<const RecordTask*> m_done;
    std::vector<std::thread> m_threads;
    bool m_closing = false;
};

// A record as the station reads it (FileSize from the image file), without
// leaving it held: the job stores it itself once its work is done.
void ReadRecord(Station& station, RecordTask& task) {
    station.LoadRecord(task.number);
    // A successful read leaves the record held under its own number; another number here means
    // that it was not read.
    if (station.HeldRecordNumber != task.number)
        throw SystemError(ErrorNumber::PathFileAccess,
                          QCoreApplication::translate(
                              "BatchJob", "The index file has fewer records than when it was opened.")
                              .toStdString(),
                          "RecordPipeline");
    // Released, or the next LoadRecord would write this unprocessed record back.
    station.HeldRecordNumber = 0;
    task.record = station.CurrentRecord;
}

// Writes the record at its own position through the station's held record.
void StoreRecord(Station& station, const RecordTask& task) {
    station.CurrentRecord = task.record;
    station.HeldRecordNumber = task.number;
    station.StoreHeldRecord();
    // Stored: the next read must not write it again.
    station.HeldRecordNumber = 0;
}

} // namespace

int RecordPipeline::Workers(int requested) {
    if (requested > 0)
        return requested;
    // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed,
    // or Run could never start a record.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

JobTally RecordPipeline::Run(Station& station, const std::vector<int32_t>& numbers, const Options& options,
                             JobProgress& progress, const Prepare& prepare) {
    const int workers = Workers(options.workers);
    WorkerPool pool(workers);
    std::deque<TaskPtr> running; // in record order
    std::exception_ptr firstError;
    JobTally tally;
    bool stop = false;
    size_t next = 0;
    int32_t lastStored = 0;
    IndexRecord lastRecord;

    for (;;) {
        // Cancel is asked only while records remain to be started, so a cancel during the last
        // running ones does not mark the job as stopped.
        if (!stop && next < numbers.size() && progress.Canceled()) {
            stop = true;
            tally.stopped = true;
        }
        // Finished tasks that are not yet stored count as well. With 4 workers and records 5 to 8
        // started, 9 waits until 5 is stored, even if 6 to 8 are done.
        while (!stop && next < numbers.size() && running.size() < size_t(workers) && !progress.Paused()) {
            auto task = std::make_shared<RecordTask>();
            task->number = numbers[next];
            try {
                ReadRecord(station, *task);
                prepare(*task);
            } catch (...) {
                // No earlier error can be lost here: wherever firstError is set, stop is set too,
                // and this loop no longer runs. The failed record is neither stored nor counted.
                firstError = std::current_exception();
                stop = true;
                break;
            }
            ++next;
            // Must come before Submit, after which a worker may be changing the record.
            progress.Started(task->number, task->record);
            if (task->work)
                pool.Submit(task);
            running.push_back(std::move(task));
        }
        if (running.empty()) {
            // With at least one worker, an empty queue means finished, stopped or paused. Only a
            // pause goes on, and the next round asks for Cancel again.
            if (stop || next >= numbers.size())
                break;
            progress.Waiting(); // paused: the progress waits a little
            continue;
        }
        RecordTask& oldest = *running.front();
        // A task without work never enters the pool and counts as done at once. The short wait
        // lets the progress run between attempts.
        if (oldest.work && !pool.WaitFor(oldest, 20)) {
            progress.Waiting();
            continue;
        }
        // m_done holds bare addresses. Left there, this one could be reused by a later task, which
        // would then seem done before it ran.
        pool.Forget(oldest);
        try {
            StoreRecord(station, oldest);
            lastStored = oldest.number;
            lastRecord = oldest.record;
        } catch (...) {
            // The first error wins, and the tasks still running are stored all the same.
            if (!firstError)
                firstError = std::current_exception();
            stop = true;
            oldest.outcome = RecordOutcome::Failed;
        }
        tally.Count(oldest.outcome);
        progress.Stored(oldest.number, oldest.outcome);
        if (oldest.error && options.stopOnError && !firstError) {
            firstError = oldest.error;
            stop = true;
        }
        running.pop_front();
    }
    // Zero means that nothing was stored, and the station is then left alone.
    if (lastStored) {
        station.CurrentRecord = lastRecord;
        station.HeldRecordNumber = lastStored;
    }
    if (firstError)
        std::rethrow_exception(firstError);
    return tally;
}
