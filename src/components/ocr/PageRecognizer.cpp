/*
 * Runs Tesseract's LSTM engine over a page and collects its words with box, baseline and
 * confidence. The constructor loads the languages once; each Recognize call then sets a page,
 * reads its words through an iterator and clears the page's results, leaving the languages loaded
 * for the next one.
 */
#include "components/ocr/PageRecognizer.h"

#include "components/ocr/OcrError.h"
#include "components/ocr/TessData.h"
#include "platform/SystemError.h"

#include <allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

PageRecognizer::PageRecognizer(const std::string& languages)
    : m_api(std::make_unique<tesseract::TessBaseAPI>()) {
    if (!TessData::Has(languages))
        ocr::Fail(ErrorNumber::FileNotFound, "the recognition data for \"" + languages +
                                                 "\" are not installed in " + TessData::Folder());
    // Tesseract's own chatter would reach the terminal of the program.
    m_api->SetVariable("debug_file", "/dev/null");
    if (m_api->Init(TessData::Folder().c_str(), languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0)
        ocr::Fail(ErrorNumber::PathFileAccess, "cannot load the recognition data for \"" + languages + "\"");
    m_api->SetPageSegMode(tesseract::PSM_AUTO);
}

// Needs no null check: the constructor makes m_api first, and a constructor that throws never gets
// here.
PageRecognizer::~PageRecognizer() {
    m_api->End();
}

std::vector<OcrWord> PageRecognizer::Recognize(PIX* upright) {
    TessData::OnePageOneThread();
    m_api->SetImage(upright);
    if (pixGetXRes(upright) <= 0)
        m_api->SetSourceResolution(300);
    if (m_api->Recognize(nullptr) != 0)
        ocr::Fail(ErrorNumber::InvalidPicture, "the text of the page cannot be recognised");
    std::vector<OcrWord> words;
    std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
    if (!it)
        return words;
    const auto level = tesseract::RIL_WORD;
    // `continue` in a do-while still evaluates the condition, so a skipped word moves on to the
    // next one.
    do {
        std::unique_ptr<char[]> text(it->GetUTF8Text(level));
        if (!text || !text[0])
            continue;
        OcrWord w;
        w.text = text.get();
        if (!it->BoundingBox(level, &w.left, &w.top, &w.right, &w.bottom))
            continue;
        int x1, y1, x2, y2;
        // A sloping baseline is reduced to its middle: ends at 100 and 104 give 102.
        w.baseline = it->Baseline(level, &x1, &y1, &x2, &y2) ? (y1 + y2) / 2 : w.bottom;
        w.confidence = it->Confidence(level);
        words.push_back(std::move(w));
    } while (it->Next(level));
    // Must follow the loop, since the iterator reads the results freed here.
    m_api->Clear();
    return words;
}
