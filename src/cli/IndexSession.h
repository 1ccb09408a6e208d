#pragma once
#include "cli/CliCommand.h"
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

    // Opens the index, gathers the pages of records from..to (deleted ones
    // left out) and runs `body` on them; its answer is the exit status. A
    // failure of the index itself is written as "vantrel-batch COMMAND: ..."
    // and gives CliExit::Failed.
    int RunOnPages(const char* command, const QString& index, int32_t from, int32_t to,
                   const std::function<int(Station&, const std::vector<RecordPage>&)>& body);
    Station& station() { return *m_station; }
    // Ctrl-C was pressed.
    static bool Interrupted();
    // "page 3 of 10" on one line of a terminal.
    void Progress(int done, int total);

    struct PageRun {
        bool completed = true; // false when Ctrl-C stopped it
        int failed = 0;        // pages that could not be read
        int ExitCode() const { return completed && failed == 0 ? CliExit::Ok : CliExit::Failed; }
    };
    // Runs work over the pages on `jobs` threads (0: one per core) and hands
    // each result to apply() in record order on this thread, where it may
    // change the page's record; a page that fails is named on err. The held
    // record is stored at the end.
    template <typename Result>
    PageRun ForEachPage(const char* command, const std::vector<RecordPage>& pages, int jobs,
                        const std::function<Result(const RecordPage&, int slot)>& work,
                        const std::function<void(const RecordPage&, const Result&)>& apply) {
        PageRun run;
        int handled = 0;
        const int total = int(pages.size());
        run.completed = RunOrdered<Result>(
            total, PageThreads(jobs), [&](int i, int slot) { return work(pages[i], slot); },
            [&](int i, Outcome<Result>& outcome) {
                if (outcome.value)
                    apply(pages[i], *outcome.value);
                else {
                    ++run.failed;
                    Failed(command, pages[i], outcome.error);
                }
                Progress(++handled, total);
                return true;
            },
            [] { return !Interrupted(); });
        m_station->StoreHeldRecord();
        if (!run.completed)
            m_err << "vantrel-batch " << command << ": interrupted\n";
        return run;
    }

private:
    struct NoEvents : Events {
        void YieldEvents() override {}
        void SetBusyCursor(bool) override {}
    };
    void Failed(const char* command, const RecordPage& page, const std::exception_ptr& error);

    std::ostream& m_err;
    StderrPrompts m_prompts;
    NoEvents m_events;
    SystemClock m_clock;
    std::unique_ptr<Station> m_station;
    bool m_progressShown = false;
};
