#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// What one item's work gave: its result, or the error it threw.
template <typename Result> struct Outcome {
    std::optional<Result> value;
    std::exception_ptr error;
};

// Runs work(index, slot) for the indexes 0..count-1 on `threads` threads
// (slot 0..threads-1 names the thread, for state a thread keeps, such as a
// recogniser) and hands every outcome to deliver() on the calling thread in
// index order. While it waits, and after each delivery, idle() runs (at
// least every 50 ms): the caller yields to window events there and answers
// false to stop. Workers run at most two items per thread ahead of delivery,
// so results of a long batch never pile up. Returns true when every item was
// delivered; on a stop, the items under way are finished and dropped.
template <typename Result>
bool RunOrdered(int count, int threads, const std::function<Result(int index, int slot)>& work,
                const std::function<bool(int index, Outcome<Result>& outcome)>& deliver,
                const std::function<bool()>& idle) {
    if (count <= 0)
        return true;
    threads = std::clamp(threads, 1, count);
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, Outcome<Result>> done;
    int next = 0, delivered = 0;
    bool stop = false;
    const int ahead = threads * 2;

    auto worker = [&](int slot) {
        for (;;) {
            int index;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= count || next < delivered + ahead; });
                if (stop || next >= count)
                    return;
                index = next++;
            }
            Outcome<Result> outcome;
            try {
                outcome.value.emplace(work(index, slot));
            } catch (...) {
                outcome.error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex);
                done.emplace(index, std::move(outcome));
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int slot = 0; slot < threads; ++slot)
        pool.emplace_back(worker, slot);

    bool completed = true;
    while (completed && delivered < count) {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, std::chrono::milliseconds(50),
                              [&] { return done.count(delivered) > 0; })) {
            lock.unlock();
            completed = idle();
            continue;
        }
        auto item = done.extract(delivered);
        lock.unlock();
        const bool go = deliver(delivered, item.mapped());
        {
            std::lock_guard relock(mutex);
            ++delivered;
        }
        changed.notify_all();
        completed = go && idle();
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    changed.notify_all();
    for (auto& t : pool)
        t.join();
    return completed && delivered == count;
}
