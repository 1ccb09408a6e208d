/*
 * Carries a subcommand over an index from its arguments to its exit code. Open checks the
 * arguments and the index file, picks the record numbers, locks them if the command writes, and
 * builds the station last. The command's body then works on Numbers() and reports through
 * Progress(), and Finish or Fail prints the summary and gives the exit code. Run strings these
 * steps together for commands that need nothing special. Station and numbers are there to use only
 * after Open has returned true.
 */
#include "cli/IndexJob.h"

#include "cli/CliCommand.h"
#include "cli/Interrupt.h"
#include "jobs/RecordPipeline.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {
// No window: nothing to yield to, no pointer to change.
class NoEvents : public Events {
public:
    void YieldEvents() override {}
    void SetBusyCursor(bool) override {}
};
} // namespace

IndexJob::IndexJob(Spec spec, std::ostream& out, std::ostream& err)
    : m_spec(std::move(spec)), m_out(out), m_err(err), m_prompts(err),
      m_events(std::make_unique<NoEvents>()) {}

// Defined here because the header only forward-declares Station, and unique_ptr needs the complete
// type to delete it. The station is declared after the prompts, clock and events it was built
// with, so it is destroyed before them.
IndexJob::~IndexJob() = default;

// Returns false in every case, so that Open can print, set the exit code and leave in one
// statement.
bool IndexJob::Refuse(const std::string& message, int exit) {
    m_err << "vantrel-batch " << m_spec.command << ": " << message << "\n";
    m_exit = exit;
    return false;
}

// Leaves *k and *n untouched when the text is refused.
bool IndexJob::ParseShard(const QString& text, int* k, int* n) {
    const QStringList parts = text.split('/');
    long long kk = 0, nn = 0;
    // The numbers are read as long long and bounded before they are narrowed to int. "2/3" gives k
    // = 2 and n = 3; "0/3", "4/3" and "2" are refused.
    if (parts.size() != 2 || !WholeNumber(parts[0], &kk) || !WholeNumber(parts[1], &nn) || nn < 1 || kk < 1 ||
        kk > nn || nn > INT32_MAX)
        return false;
    *k = int(kk);
    *n = int(nn);
    return true;
}

// Checks run from cheap to binding: options, index file, range, shard, workers, locks. A wrong
// command line sets exit code 2, an index that cannot be used sets 1. Call it once per job, since
// the record numbers are appended to m_numbers.
bool IndexJob::Open(const QStringList& args) {
    QStringList valued = m_spec.valued, flags = m_spec.flags;
    // --shard is accepted together with the range options; `parallel` adds just --jobs. An option
    // that is not listed here is unknown to the parser for this command.
    if (m_spec.range)
        valued << "from"
               << "to"
               << "shard";
    if (m_spec.parallel)
        valued << "jobs";
    if (!ParseArgs(args, valued, flags, m_spec.command, m_args, m_err)) {
        m_exit = CliExit::Usage;
        return false;
    }
    if (m_args.operands.size() != m_spec.operands)
        return Refuse("expected " + std::to_string(m_spec.operands) + " operand(s), got " +
                          std::to_string(m_args.operands.size()) + " (see --help)",
                      CliExit::Usage);

    const QString index = m_args.operands[0];
    const QFileInfo info(index);
    if (!info.exists())
        return Refuse("the index " + index.toStdString() + " does not exist", CliExit::Failed);
    if (!info.isFile() || !info.isReadable())
        return Refuse("the index " + index.toStdString() + " cannot be read", CliExit::Failed);
    // Records have a fixed size, so a remainder means the file was cut short or is not an index.
    // An empty file passes and has no records.
    if (info.size() % IndexRecord::Size != 0)
        return Refuse("the index " + index.toStdString() + " is not a whole number of records (" +
                          std::to_string(info.size()) + " bytes); it may be damaged",
                      CliExit::Failed);
    const int32_t count = Station::CountRecords(index);

    // The defaults cover the whole index, and a given option overwrites its end of the range.
    long long from = 1, to = count;
    if (m_args.values.contains("from") && !WholeNumber(m_args.Value("from"), &from))
        return Refuse("--from needs a whole number, not '" + m_args.Value("from").toStdString() + "'",
                      CliExit::Usage);
    if (m_args.values.contains("to") && !WholeNumber(m_args.Value("to"), &to))
        return Refuse("--to needs a whole number, not '" + m_args.Value("to").toStdString() + "'",
                      CliExit::Usage);
    // An empty index skips this check, because its default range of 1 to 0 would otherwise be
    // refused; it then runs with no records. With 10 records, 8 to 12 and 7 to 3 are both refused,
    // not clipped.
    if (count > 0 && (from < 1 || to > count || from > to))
        return Refuse("records " + std::to_string(from) + " to " + std::to_string(to) + " are not in " +
                          index.toStdString() + ", which has " + std::to_string(count) + " records",
                      CliExit::Usage);

    int k = 1, n = 1;
    if (m_args.values.contains("shard") && !ParseShard(m_args.Value("shard"), &k, &n))
        return Refuse("--shard needs K/N with 1 <= K <= N, not '" + m_args.Value("shard").toStdString() + "'",
                      CliExit::Usage);
    // 0 stands for "not given", which is unambiguous because an explicit 0 is refused below.
    // RecordPipeline::Workers turns it into the actual number of workers.
    long long jobs = 0;
    if (m_args.values.contains("jobs") &&
        (!WholeNumber(m_args.Value("jobs"), &jobs) || jobs < 1 || jobs > 1024))
        return Refuse("--jobs needs a number of workers from 1 to 1024, not '" +
                          m_args.Value("jobs").toStdString() + "'",
                      CliExit::Usage);
    m_workers = RecordPipeline::Workers(int(jobs));

    // Shard 2/3 of the records 1 to 7 gives 2 and 5, and shard 3/3 gives 3 and 6, as 3 % 3 is 0.
    // The default 1/1 takes every record. The count test matters when --to 5 is given for an empty
    // index, which the range check lets through.
    for (long long r = from; r <= to && count > 0; ++r)
        if (InShard(int32_t(r), k, n))
            m_numbers.push_back(int32_t(r));

    const std::string native = QFile::encodeName(index).toStdString();
    if (m_spec.writes) {
        if (!info.isWritable())
            return Refuse("the index " + index.toStdString() + " is read-only; no record has been changed",
                          CliExit::Failed);
        // Just the numbers of this run are locked, so shards 1/2 and 2/2 can work on one index at
        // the same time. A nonzero `busy` names the record held by another run; 0 means locking
        // itself failed and `error` says why.
        int32_t busy = 0;
        std::string error;
        if (!m_locks.Lock(native, m_numbers, &busy, &error))
            return Refuse(busy ? "record " + std::to_string(busy) + " of " + index.toStdString() +
                                     " is being worked on by another run; no record has been changed"
                               : "cannot lock the records of " + index.toStdString() + ": " + error,
                          CliExit::Failed);
    }

    m_station =
        std::make_unique<Station>(m_prompts, *m_events, m_clock, QCoreApplication::applicationDirPath());
    m_station->OpenIndexPath = info.absoluteFilePath();
    m_station->RecordCount = count;
    m_station->JobWorkers = m_workers;
    Interrupt::Install();
    return true;
}

// Created on the first call, so an empty m_progress tells Summary and Fail that the work never
// began. Later calls return the same object. The total is the number of selected records, not the
// size of the index.
TerminalProgress& IndexJob::Progress() {
    if (!m_progress)
        m_progress.emplace(m_spec.command, int32_t(m_numbers.size()), m_err, ::isatty(2) == 1);
    return *m_progress;
}

void IndexJob::Summary(const JobTally& tally) {
    if (m_progress)
        m_progress->Close();
    m_err << QCoreApplication::translate("CliCommand", "vantrel-batch %1: %2 done, %3 skipped, %4 failed")
                 .arg(QString::fromUtf8(m_spec.command))
                 .arg(tally.done)
                 .arg(tally.skipped)
                 .arg(tally.failed)
                 .toStdString();
    // What is left is worked out from the selection: with 10 records, 4 done, 1 skipped and 1
    // failed, it says "before 4 more".
    if (tally.stopped)
        m_err << QCoreApplication::translate("CliCommand", ", stopped by a signal before %1 more")
                     .arg(int32_t(m_numbers.size()) - tally.done - tally.skipped - tally.failed)
                     .toStdString();
    m_err << "\n";
}

int IndexJob::Finish(const JobTally& tally) {
    Summary(tally);
    // A stop by signal outranks failed records, so a run with both returns 130.
    if (tally.stopped)
        return Interrupted;
    return tally.failed > 0 ? CliExit::Failed : CliExit::Ok;
}

int IndexJob::Fail(const QString& error) {
    // After an exception there is no returned tally, so the counts come from the progress object,
    // if the work got that far. The summary goes first because it closes the progress display
    // before the error is written.
    Summary(m_progress ? m_progress->Tally() : JobTally{});
    m_err << "vantrel-batch " << m_spec.command << ": " << error.toStdString() << "\n";
    return CliExit::Failed;
}

int IndexJob::Run(Spec spec, const QStringList& args, std::ostream& out, std::ostream& err,
                  const std::function<std::optional<JobTally>(IndexJob&)>& body) {
    IndexJob job(std::move(spec), out, err);
    if (!job.Open(args))
        return job.ExitCode();
    try {
        const std::optional<JobTally> tally = body(job);
        // An empty result means that the body has refused its options and printed why, so no
        // summary follows.
        return tally ? job.Finish(*tally) : CliExit::Usage;
    } catch (const std::exception& e) {
        return job.Fail(QString::fromLocal8Bit(e.what()));
    }
}
