#pragma once
#include "cli/ArgParser.h"
#include "cli/RecordLocks.h"
#include "cli/StderrPrompts.h"
#include "cli/TerminalProgress.h"
#include "jobs/JobProgress.h"
#include "platform/Clock.h"
#include "platform/Events.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

class Station;

// What every subcommand over an index shares: its options (INDEX, --from,
// --to, --jobs, --shard), the station on the index without a display, the
// locks on its records, the progress and the one-line summary.
class IndexJob {
public:
    struct Spec {
        const char* command;
        QStringList valued;    // the command's own options that take a value
        QStringList flags;     // and those that do not
        bool range = true;     // --from N --to N
        bool parallel = false; // --jobs N and --shard K/N
        bool writes = true;    // locks its records; needs a writable index
        int operands = 1;      // INDEX and any after it
    };

    IndexJob(Spec spec, std::ostream& out, std::ostream& err);
    ~IndexJob();

    // The whole of a subcommand over records: opened from `args`, `body`
    // run (it may refuse its own options by returning nothing after a
    // message; exit 2), the summary printed, an error reported.
    static int Run(Spec spec, const QStringList& args, std::ostream& out, std::ostream& err,
                   const std::function<std::optional<JobTally>(IndexJob&)>& body);

    // Parses the arguments and opens the index; false (message printed,
    // ExitCode set) on bad input.
    bool Open(const QStringList& args);
    int ExitCode() const { return m_exit; }

    const ParsedArgs& Args() const { return m_args; }
    Station& station() { return *m_station; }
    StderrPrompts& Prompts() { return m_prompts; }
    // The records this run handles: the range, thinned to the shard.
    const std::vector<int32_t>& Numbers() const { return m_numbers; }
    int Workers() const { return m_workers; }
    TerminalProgress& Progress();

    // The summary line; 0, or 1 after a failed record, or 130 when Ctrl+C
    // stopped the run.
    int Finish(const JobTally& tally);
    // The summary of the records stored so far and the error on stderr; 1.
    int Fail(const QString& error);

    // A shard "K/N" with 1 <= K <= N.
    static bool ParseShard(const QString& text, int* k, int* n);
    // Whether record `number` belongs to shard K of N.
    static bool InShard(int32_t number, int k, int n) { return number % n == k % n; }

    static constexpr int Interrupted = 130;

private:
    bool Refuse(const std::string& message, int exit);
    void Summary(const JobTally& tally);

    Spec m_spec;
    std::ostream& m_out;
    std::ostream& m_err;
    int m_exit = 0;
    ParsedArgs m_args;
    StderrPrompts m_prompts;
    SystemClock m_clock;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<Station> m_station;
    std::vector<int32_t> m_numbers;
    int m_workers = 0;
    RecordLocks m_locks;
    std::optional<TerminalProgress> m_progress;
};
