#pragma once
#include "cli/StderrPrompts.h"
#include "components/ocr/OrderedPool.h"
#include "components/ocr/RecordPages.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "store/Station.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

// An index opened on the command line: a station without a window, whose
// records are read and written as the window's commands do. Ctrl-C while a
// session lives asks its work to stop between pages.
class IndexSession {
public:
    explicit IndexSession(std::ostream& err);
    ~IndexSession();

    // Opens the index; false (with the reason on err) when it has no record.
    bool Open(const QString& path);
    Station& station() { return *m_station; }
    // Records from..to clamped to the index.
    int32_t First(int32_t from) const { return std::max(1, from); }
    int32_t Last(int32_t to) const { return std::min(to, m_station->RecordCount); }
    // Ctrl-C was pressed.
    static bool Interrupted();
    // "page 3 of 10" on one line of a terminal.
    void Progress(int done, int total);

    // Runs work over the pages on `jobs` threads (0: one per core) and hands
    // each outcome to apply() in record order on this thread, where it may
    // change the page's record. False when Ctrl-C stopped it.
    template <typename Result>
    bool ForEachPage(const std::vector<RecordPage>& pages, int jobs,
                     const std::function<Result(const RecordPage&, int slot)>& work,
                     const std::function<void(const RecordPage&, Outcome<Result>&)>& apply) {
        int handled = 0;
        const int total = int(pages.size());
        return RunOrdered<Result>(
            total, PageThreads(jobs), [&](int i, int slot) { return work(pages[i], slot); },
            [&](int i, Outcome<Result>& outcome) {
                apply(pages[i], outcome);
                Progress(++handled, total);
                return true;
            },
            [] { return !Interrupted(); });
    }

private:
    struct NoEvents : Events {
        void YieldEvents() override {}
        void SetBusyCursor(bool) override {}
    };
    std::ostream& m_err;
    StderrPrompts m_prompts;
    NoEvents m_events;
    SystemClock m_clock;
    std::unique_ptr<Station> m_station;
    bool m_progressShown = false;
};
