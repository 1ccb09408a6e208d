/*
 * Detects the orientation of an index's pages and prints one line for each page that could be
 * read, followed by a summary. PageArgs parses the command line, IndexSession opens the index and
 * gathers the pages, and ForEachPage runs detection on several threads. Results come back in
 * record order on the calling thread, where they are printed and, with --apply, written into the
 * records. Pages that are unsure are listed but change no record.
 */
#include "cli/OrientCommand.h"

#include "cli/IndexSession.h"
#include "cli/PageArgs.h"
#include "components/ocr/OrientationDetector.h"
#include "components/ocr/PageImage.h"
#include "components/ocr/TessData.h"

#include <cstdio>
#include <memory>

#include <QCoreApplication>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch orient INDEX [--apply] [--from N] [--to N] [--jobs N]\n"
                  "\n"
                  "Detects which way up each page of the index's records is (deleted ones left\n"
                  "out) and prints one line per page:\n"
                  "  RECORD<TAB>TURN<TAB>CONFIDENCE<TAB>sure|unsure<TAB>PATH\n"
                  "TURN is the clockwise turn in degrees that sets the page upright. With --apply\n"
                  "each sure turn becomes the record's pending rotation, to be seen on review and\n"
                  "carried out by a commit. Ctrl-C stops after the page under way.\n"
                  "\n"
                  "Exit status: 0 when every page was looked at, 1 when a page could not be\n"
                  "read, the orientation data are missing, the index could not be used or\n"
                  "Ctrl-C stopped it, 2 when the command line was wrong.\n");

int Orient(const QStringList& args, std::ostream& out, std::ostream& err) {
    PageArgs a;
    if (!a.Parse(args, "orient", Help, false, {"--apply"}, 1, err))
        return CliExit::Usage;
    // The data are needed only when Tesseract is the method in use, and they are looked for before
    // the index is opened.
    if (OrientationDetector::Best == OrientationDetector::Method::Tesseract && !TessData::HasOsd()) {
        err << "vantrel-batch orient: the orientation data (osd) are not installed in " << TessData::Folder()
            << "\n";
        return CliExit::Failed;
    }
    IndexSession session(err);
    return session.RunOnPages(
        "orient", a.positional[0], a.from, a.to, [&](Station& station, const std::vector<RecordPage>& pages) {
            // One detector for each thread, picked by slot, so that threads do not share one. The
            // size comes from the same PageThreads call that ForEachPage makes, which keeps the
            // slots and this vector in step.
            std::vector<std::unique_ptr<OrientationDetector>> detectors(size_t(PageThreads(a.jobs)));
            int turned = 0, applied = 0;
            const auto run = session.ForEachPage<OrientationDetector::Guess>(
                "orient", pages, a.jobs,
                [&](const RecordPage& page, int slot) {
                    PageImage image(page.path);
                    auto& detector = detectors[size_t(slot)];
                    // Made on the slot's first page and kept for its later ones; a thread that
                    // gets no page makes none.
                    if (!detector)
                        detector = std::make_unique<OrientationDetector>();
                    return detector->Detect(image.Stored(), image.XRes());
                },
                [&](const RecordPage& page, const OrientationDetector::Guess& g) {
                    // This callback runs on the calling thread only, so the stream, the counters
                    // and the station need no lock.
                    char confidence[32];
                    std::snprintf(confidence, sizeof confidence, "%.2f", g.confidence);
                    out << page.record << '\t' << g.turn << '\t' << confidence << '\t'
                        << (g.confident ? "sure" : "unsure") << '\t' << page.path << '\n';
                    // An unsure guess has been printed by now but counts neither as turned nor as
                    // applied.
                    if (!g.confident)
                        return;
                    if (g.turn != 0)
                        ++turned;
                    // A sure upright page also undoes a wrong pending turn.
                    if (a.Has("--apply")) {
                        // The record is changed only if the station really holds it after the
                        // load, and only if the turn differs. A pending 90 with a sure guess of 0
                        // is set to 0 and adds to applied but not to turned; a pending 90 with a
                        // guess of 90 adds to turned only. ForEachPage stores the record held
                        // last.
                        station.LoadRecord(page.record);
                        if (station.HeldRecordNumber == page.record &&
                            station.CurrentRecord.RotationDegrees != g.turn) {
                            station.CurrentRecord.RotationDegrees = int16_t(g.turn);
                            ++applied;
                        }
                    }
                });
            out << "# " << turned << " of " << pages.size() << " pages turned";
            if (a.Has("--apply"))
                out << ", " << applied << " pending rotations set";
            out << "\n";
            // Unsure pages do not affect the status; unreadable pages and an interruption do.
            return run.ExitCode();
        });
}
} // namespace

CliCommand OrientCommand() {
    return {"orient", QT_TRANSLATE_NOOP("CliCommand", "detect turned pages (and set their pending rotation)"),
            Help, &Orient};
}
