/*
 * Recognises the text of pages on several threads and hands the results, in page order, to one PDF
 * writer. The work step opens an image, reads its words and builds a PdfPage; the deliver step
 * adds that page to the file or notes why it was skipped. The two steps share the recognisers, one
 * per thread slot, and the result is finished only after a run that was not cancelled.
 */
#include "components/ocr/SearchablePdf.h"

#include "components/ocr/OrderedPool.h"
#include "components/ocr/PageImage.h"
#include "components/ocr/PageRecognizer.h"
#include "components/ocr/PdfWriter.h"
#include "platform/SystemError.h"

#include <memory>
#include <optional>

namespace SearchablePdf {

Result Export(const std::vector<RecordPage>& pages, const std::string& target, const Options& options,
              const PageDone& pageDone, const Idle& idle) {
    // Never more threads than pages, yet at least one for an empty list: 3 pages on 8 cores get 3.
    const int threads = std::min(PageThreads(options.threads), std::max(1, int(pages.size())));
    // Made before any work so that missing data fail at once, not per page.
    std::vector<std::unique_ptr<PageRecognizer>> recognizers;
    recognizers.push_back(std::make_unique<PageRecognizer>(options.languages));
    // The other slots stay null until a page first reaches them.
    recognizers.resize(threads);

    Result result;
    std::optional<PdfWriter> writer;
    const std::function<PdfPage(int, int)> work = [&](int index, int slot) {
        const RecordPage& source = pages[index];
        PageImage image(source.path);
        if (!recognizers[slot])
            recognizers[slot] = std::make_unique<PageRecognizer>(options.languages);
        PdfPage page;
        page.xres = image.XRes();
        page.yres = image.YRes();
        page.rotation = source.rotation;
        page.words = recognizers[slot]->Recognize(image.Upright(source.rotation).get());
        page.image = image.ForPdf();
        return page;
    };
    int handled = 0;
    const std::function<bool(int, Outcome<PdfPage>&)> deliver = [&](int index, Outcome<PdfPage>& outcome) {
        if (outcome.value) {
            // Opened by the first readable page, so a run where every page fails never creates a
            // writer for the target.
            if (!writer)
                writer.emplace(target);
            writer->AddPage(*outcome.value);
            ++result.written;
        } else {
            std::string why = "the page cannot be read";
            try {
                std::rethrow_exception(outcome.error);
            } catch (const SystemError& e) {
                why = e.description();
            } catch (const std::exception& e) {
                why = e.what();
            }
            result.skipped.emplace_back(pages[index], why);
        }
        if (pageDone)
            pageDone(++handled, pages[index]);
        // A skipped page does not stop the run.
        return true;
    };
    const bool completed =
        RunOrdered<PdfPage>(int(pages.size()), threads, work, deliver, [&] { return idle ? idle() : true; });
    if (!completed) {
        result.canceled = true;
        return result; // the writer's work file goes with it
    }
    if (writer)
        writer->Finish();
    return result;
}

} // namespace SearchablePdf
