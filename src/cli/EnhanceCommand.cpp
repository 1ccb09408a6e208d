/*
 * Runs batch enhancement over the records of an index from the command line. Enhance opens an
 * IndexJob, turns the options into EnhanceJob::Options, loads a settings file into the station's
 * engine if one was named, and then starts EnhanceJob::Run. Option and settings errors return
 * before that start, so they leave the records as they were. It drives the IndexJob steps itself
 * instead of using IndexJob::Run, and so has to end in Finish or Fail on its own.
 */
#include "cli/EnhanceCommand.h"

#include "cli/IndexJob.h"
#include "components/cleanup/CleanupEngine.h"
#include "enhance/EnhanceJob.h"
#include "platform/SystemError.h"
#include "store/Station.h"

#include <QCoreApplication>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch enhance INDEX [--from N] [--to N] [--settings FILE.ini]\n"
                  "                             [--max-kb K] [--skip-enhanced] [--jobs N] [--shard K/N]\n"
                  "\n"
                  "Enhances the images of the records FROM to TO of INDEX (all by default) as\n"
                  "the window's batch enhancement does: each enhanced image is written beside its\n"
                  "image (the record's enhanced path, or IMAGE.fix when it has none) and the\n"
                  "record is marked enhanced. An image the engine cannot enhance leaves its record\n"
                  "as it was and counts as failed.\n"
                  "\n"
                  "  --settings FILE.ini  enhancement settings (default: the station's defaults);\n"
                  "                       a file with values that cannot be used is refused\n"
                  "  --max-kb K           only images smaller than K kilobytes (the size filter)\n"
                  "  --skip-enhanced      pass over records already marked enhanced\n"
                  "  --jobs N             pages enhanced at once (default: one per core); records\n"
                  "                       are stored in record order, as one worker stores them\n"
                  "  --shard K/N          only the records whose number leaves K mod N when\n"
                  "                       divided by N: N runs share one index\n"
                  "\n"
                  "Ctrl+C starts no new page; the pages under way are finished and stored.\n"
                  "Exit status: 0 all done, 1 a record failed or the job stopped on an error,\n"
                  "2 the command line was wrong, 130 stopped by Ctrl+C or SIGTERM.\n");

int Enhance(const QStringList& args, std::ostream& out, std::ostream& err) {
    // "settings" and "max-kb" take a value and "skip-enhanced" does not; --from, --to, --shard and
    // --jobs are added by Open because range and parallel are on. When Open returns false it has
    // already printed the reason, and there is no station to use.
    IndexJob job({"enhance", {"settings", "max-kb"}, {"skip-enhanced"}, true, true, true, 1}, out, err);
    if (!job.Open(args))
        return job.ExitCode();
    Station& station = job.station();
    EnhanceJob::Options options;
    options.form = BatchEnhance::Form::Full;
    options.skipEnhanced = job.Args().Has("skip-enhanced");
    options.workers = job.Workers();
    // Without --max-kb the size filter keeps the default that Options gives it.
    if (job.Args().Has("max-kb")) {
        bool ok = false;
        options.size = {true, "less then", job.Args().Value("max-kb").toDouble(&ok)};
        if (!ok || options.size.limitKb <= 0) {
            err << "vantrel-batch enhance: --max-kb needs a number of kilobytes above 0\n";
            return CliExit::Usage;
        }
    }
    CleanupEngine& engine = station.Engine();
    // Without --settings the engine keeps the settings it got from the station, and those are used
    // for the run.
    if (job.Args().Has("settings")) {
        // Taken before the load, so that just the messages caused by this file count against it. A
        // load can fail in two ways, by throwing or by reporting bad values and carrying on, and
        // both end in exit code 1.
        const int before = job.Prompts().Messages();
        try {
            engine.LoadSettings(job.Args().Value("settings"));
        } catch (const SystemError& e) {
            // Fail prints the summary line before this text. Progress() has not been called yet,
            // so the summary is made from an empty tally.
            return job.Fail("the settings could not be loaded: " + QString::fromStdString(e.description()) +
                            "; no record has been changed");
        }
        // The window would run on adjusted values after telling the operator;
        // unattended, a garbled file must not decide what the pages become.
        if (job.Prompts().Messages() != before)
            return job.Fail("the settings file " + job.Args().Value("settings") +
                            " has values that cannot be used; no record has been changed");
    }
    try {
        // job.Progress() creates the progress object here, which lets Fail report the records
        // already stored if the run throws halfway.
        return job.Finish(
            EnhanceJob::Run(station, job.Numbers(), engine.Settings(), options, job.Progress()));
    } catch (const std::exception& e) {
        return job.Fail(QString::fromLocal8Bit(e.what()));
    }
}
} // namespace

CliCommand EnhanceCommand() {
    return {"enhance",
            QT_TRANSLATE_NOOP("CliCommand", "enhance the images of an index as batch enhancement does"), Help,
            &Enhance};
}
