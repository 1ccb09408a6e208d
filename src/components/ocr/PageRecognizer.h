#pragma once
#include "components/ocr/OcrWord.h"

#include <memory>
#include <string>
#include <vector>

struct Pix;
typedef struct Pix PIX;
namespace tesseract {
class TessBaseAPI;
}

// One Tesseract instance for one thread: the words of upright pages. Making
// one loads the language data (a tenth of a second and more), so a worker
// keeps its own for all of its pages.
class PageRecognizer {
public:
    // Throws SystemError when the data of a language cannot be loaded.
    explicit PageRecognizer(const std::string& languages);
    ~PageRecognizer();
    PageRecognizer(const PageRecognizer&) = delete;
    PageRecognizer& operator=(const PageRecognizer&) = delete;

    // The words of the page in reading order. A page without a resolution
    // is read as 300 dpi.
    std::vector<OcrWord> Recognize(PIX* upright);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};
