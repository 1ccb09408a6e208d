#pragma once
#include "components/ocr/RecordPages.h"

#include <functional>
#include <string>
#include <vector>

// Pages into one searchable PDF: recognised in parallel, written in order.
namespace SearchablePdf {

struct Options {
    std::string languages = "eng";
    int threads = 0; // 0: one per core
};

struct Result {
    int written = 0;
    bool canceled = false;
    // Pages left out because they could not be read, with the reason.
    std::vector<std::pair<RecordPage, std::string>> skipped;
};

// Called on the calling thread after each page (written or skipped), with
// the number of pages handled so far.
using PageDone = std::function<void(int handled, const RecordPage& page)>;
// Called on the calling thread while the pages are recognised; false cancels.
using Idle = std::function<bool()>;

// Writes `target` atomically. Nothing is written when cancelled or when no
// page could be read. Throws SystemError when the recognition data are
// missing (check TessData::Has first to tell the operator) or when the PDF
// cannot be written.
Result Export(const std::vector<RecordPage>& pages, const std::string& target, const Options& options,
              const PageDone& pageDone, const Idle& idle);

} // namespace SearchablePdf
