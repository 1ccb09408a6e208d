/*
 * Reports which pages of an index are blank and, on request, marks their records. Blanks checks
 * the arguments, lets the session supply the station and the pages, then gives ForEachPage two
 * callbacks. The first only reads and judges one page; the second prints the result and is the one
 * that changes the station and the two counts.
 */
#include "cli/BlanksCommand.h"

#include "cli/IndexSession.h"
#include "cli/PageArgs.h"
#include "components/ocr/BlankDetector.h"
#include "components/ocr/PageImage.h"

#include <cstdio>

#include <QCoreApplication>

namespace {
// Only marked for translation here; the constant itself holds the untranslated text.
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch blanks INDEX [--mark] [--from N] [--to N] [--jobs N]\n"
                  "\n"
                  "Judges each page of the index's records (deleted ones left out) by the ink in\n"
                  "its content area, after borders, punched holes, specks and bleed-through are\n"
                  "set aside, and prints one line per page:\n"
                  "  RECORD<TAB>blank|content<TAB>MARKS<TAB>INK<TAB>PATH\n"
                  "With --mark the blank pages' records are marked, for review with the mark\n"
                  "filter; nothing is ever deleted. Ctrl-C stops after the page under way.\n"
                  "\n"
                  "Exit status: 0 when every page was judged, 1 when a page could not be read,\n"
                  "the index could not be used or Ctrl-C stopped it, 2 when the command line was\n"
                  "wrong.\n");

int Blanks(const QStringList& args, std::ostream& out, std::ostream& err) {
    PageArgs a;
    if (!a.Parse(args, "blanks", Help, false, {"--mark"}, 1, err))
        return CliExit::Usage;
    IndexSession session(err);
    return session.RunOnPages(
        "blanks", a.positional[0], a.from, a.to, [&](Station& station, const std::vector<RecordPage>& pages) {
            int blank = 0, marked = 0;
            const auto run = session.ForEachPage<BlankDetector::Verdict>(
                "blanks", pages, a.jobs,
                [](const RecordPage& page, int) {
                    PageImage image(page.path);
                    return BlankDetector::Judge(image.Stored(), image.XRes());
                },
                [&](const RecordPage& page, const BlankDetector::Verdict& v) {
                    char ink[32];
                    // Fixed to five decimals, so 0.0123456 prints as 0.01235.
                    std::snprintf(ink, sizeof ink, "%.5f", v.ink);
                    out << page.record << '\t' << (v.blank ? "blank" : "content") << '\t' << v.marks << '\t'
                        << ink << '\t' << page.path << '\n';
                    // Pages with content end here, neither counted nor marked.
                    if (!v.blank)
                        return;
                    ++blank;
                    if (a.Has("--mark")) {
                        station.LoadRecord(page.record);
                        // The mark goes to whichever record is held, so it is set only if the load
                        // brought in this page's record. One marked before is left out of the
                        // count: if all blank pages already carry the mark, the total says 0 newly
                        // marked.
                        if (station.HeldRecordNumber == page.record &&
                            !IndexRecord::IsTrue(station.CurrentRecord.MarkedForRescan)) {
                            station.CurrentRecord.MarkedForRescan = -1;
                            ++marked;
                        }
                    }
                });
            // The leading # sets the total apart from the page lines, which begin with a record
            // number. pages.size() counts the pages handed in, so after a stop it can exceed the
            // pages judged.
            out << "# " << blank << " of " << pages.size() << " pages blank";
            if (a.Has("--mark"))
                out << ", " << marked << " newly marked";
            out << "\n";
            return run.ExitCode();
        });
}
} // namespace

CliCommand BlanksCommand() {
    return {"blanks", QT_TRANSLATE_NOOP("CliCommand", "find blank pages by their content (and mark them)"),
            Help, &Blanks};
}
