/*
 * Exports the pages of an index's records to one searchable PDF. Pdf parses the arguments, checks
 * that the recognition data are installed, and lets IndexSession open the index and gather the
 * pages. SearchablePdf does the export, reporting progress and asking whether to go on through two
 * callbacks. Its result is then turned into messages and an exit status.
 */
#include "cli/PdfCommand.h"

#include "cli/IndexSession.h"
#include "cli/PageArgs.h"
#include "components/ocr/SearchablePdf.h"
#include "components/ocr/TessData.h"
#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch pdf INDEX OUT.pdf [--from N] [--to N] [--lang eng+deu] [--jobs N]\n"
                  "\n"
                  "Writes the pages of the index's records N to N (all by default) into one PDF\n"
                  "with an invisible text layer, so that the text can be searched and selected.\n"
                  "Each page is the image as a commit would leave it: the enhanced image where\n"
                  "the record is enhanced, turned by its pending rotation; deleted records are\n"
                  "left out. --lang names Tesseract's languages (installed ones only), --jobs the\n"
                  "pages read at once (one per core by default). OUT.pdf is replaced only when\n"
                  "the whole PDF is written; Ctrl-C stops and writes nothing.\n"
                  "\n"
                  "Exit status: 0 when the PDF was written (pages that could not be read are\n"
                  "named on stderr), 1 when nothing could be written, 2 when the command line\n"
                  "was wrong.\n");

int Pdf(const QStringList& args, std::ostream& out, std::ostream& err) {
    PageArgs a;
    // Parse succeeds only with exactly two positional arguments, so positional[0] and
    // positional[1] can be used below without a check.
    if (!a.Parse(args, "pdf", Help, true, {}, 2, err))
        return CliExit::Usage;
    const std::string lang = a.lang.toStdString();
    // Looked up before the index is opened, so missing language data end the command before any
    // page is read.
    if (!TessData::Has(lang)) {
        err << "vantrel-batch pdf: the recognition data for \"" << lang << "\" are not installed in "
            << TessData::Folder() << "; no PDF has been written\n";
        return CliExit::Failed;
    }
    IndexSession session(err);
    return session.RunOnPages(
        "pdf", a.positional[0], a.from, a.to, [&](Station&, const std::vector<RecordPage>& pages) {
            // A range can be valid and still give no page, for example when each of its records is
            // deleted.
            if (pages.empty()) {
                err << "vantrel-batch pdf: no page in this range that is not deleted; no PDF has been "
                       "written\n";
                return CliExit::Failed;
            }
            // The thread count is passed on as given, with 0 meaning one per core.
            SearchablePdf::Options options;
            options.languages = lang;
            options.threads = a.jobs;
            // The output name is converted to the file system's encoding. The last callback
            // answers "go on", so it is the negation of Interrupted.
            const auto result = SearchablePdf::Export(
                pages, QFile::encodeName(a.positional[1]).toStdString(), options,
                [&](int handled, const RecordPage&) { session.Progress(handled, int(pages.size())); },
                [] { return !IndexSession::Interrupted(); });
            // Pages left out are named first, whichever way the run ended, so that the reasons are
            // also seen when no PDF is written.
            for (const auto& [page, why] : result.skipped)
                err << "vantrel-batch pdf: record " << page.record << " (" << page.path
                    << ") left out: " << why << "\n";
            if (result.canceled) {
                err << "vantrel-batch pdf: interrupted; no PDF has been written\n";
                return CliExit::Failed;
            }
            // Skipped pages alone do not fail the command: with one page written and nine left out
            // the status is still Ok, and only zero written pages give Failed.
            if (result.written == 0) {
                err << "vantrel-batch pdf: no page could be read; no PDF has been written\n";
                return CliExit::Failed;
            }
            out << result.written << " pages written to " << a.positional[1].toStdString() << "\n";
            return CliExit::Ok;
        });
}
} // namespace

CliCommand PdfCommand() {
    return {"pdf", QT_TRANSLATE_NOOP("CliCommand", "write the records' pages as one searchable PDF"), Help,
            &Pdf};
}
