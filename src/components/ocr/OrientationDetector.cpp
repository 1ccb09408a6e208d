/*
 * Estimates how far a page must be turned to stand upright. Detect uses the engine chosen at
 * construction; both paths first bring the page to black and white through Bilevel, then translate
 * the engine's answer into a clockwise turn with a confidence. When the engine gives no answer,
 * the default guess comes back, turn 0 and not confident, instead of an error.
 */
#include "components/ocr/OrientationDetector.h"

#include "components/ocr/OcrError.h"
#include "components/ocr/TessData.h"
#include "imaging/Pix.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <allheaders.h>
#include <cmath>
#include <tesseract/baseapi.h>

namespace {
imaging::PixPtr Own(PIX* pix, const char* what) {
    return imaging::PixPtr(ocr::Check(pix, what));
}

// Bilevel, ink 1; for Tesseract at about 300 dpi, since at 150 dpi it takes
// small print for upside down. Leptonica reads the page best as scanned.
imaging::PixPtr Bilevel(PIX* page, double dpi, bool at300) {
    // The clone shares its pixels with the caller's page, and a bilevel page that needs no scaling
    // is returned as that clone, so the result must not be drawn on.
    imaging::PixPtr pix = Own(pixClone(page), "read the page");
    if (pixGetColormap(pix.get()))
        pix = Own(pixRemoveColormap(pix.get(), REMOVE_CMAP_BASED_ON_SRC), "read the page's colours");
    // For Tesseract, 200 dpi gives 1.5 and the page is enlarged, 260 gives about 1.15 and it stays
    // as it is, and 72 would give 4.17 but is held at 4.
    const float scale = float(std::clamp(300.0 / (dpi > 0 ? dpi : 300), 0.5, 4.0));
    const bool rescale = at300 && std::abs(scale - 1) > 0.2;
    if (pixGetDepth(pix.get()) == 1 && !rescale)
        return pix;
    imaging::PixPtr grey = Own(pixConvertTo8(pix.get(), 0), "make the page grey");
    if (rescale)
        grey = Own(pixScaleGrayLI(grey.get(), scale, scale), "scale the page");
    // `pix` still has the depth from before scaling: a scaled bilevel page holds only blends of
    // black and white, so the middle level splits it without measuring a background.
    if (pixGetDepth(pix.get()) == 1)
        return Own(pixThresholdToBinary(grey.get(), 128), "separate the ink");
    return Own(pixOtsuThreshOnBackgroundNorm(grey.get(), nullptr, 10, 15, 100, 50, 255, 2, 2, 0.1f, nullptr),
               "separate the ink");
}
} // namespace

OrientationDetector::OrientationDetector(Method method) : m_method(method) {
    imaging::RouteMessages();
    if (method != Method::Tesseract)
        return;
    if (!TessData::HasOsd())
        ocr::Fail(ErrorNumber::FileNotFound,
                  "the orientation data are not installed in " + TessData::Folder());
    m_api = std::make_unique<tesseract::TessBaseAPI>();
    m_api->SetVariable("debug_file", "/dev/null");
    if (m_api->Init(TessData::Folder().c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) != 0)
        ocr::Fail(ErrorNumber::PathFileAccess, "cannot load the orientation data");
    m_api->SetPageSegMode(tesseract::PSM_OSD_ONLY);
}

// Defined here because the header only forward-declares TessBaseAPI. With the Leptonica method
// m_api stays null.
OrientationDetector::~OrientationDetector() {
    if (m_api)
        m_api->End();
}

OrientationDetector::Guess OrientationDetector::Detect(PIX* page, double dpi) {
    return m_method == Method::Tesseract ? ByTesseract(page, dpi) : ByLeptonica(page, dpi);
}

// An orientation of 90 becomes turn 270; the outer remainder brings the 360 of an upright page
// back to 0.
OrientationDetector::Guess OrientationDetector::ByTesseract(PIX* page, double dpi) {
    TessData::OnePageOneThread();
    imaging::PixPtr pix = Bilevel(page, dpi, true);
    m_api->SetImage(pix.get());
    m_api->SetSourceResolution(pixGetXRes(pix.get()) > 0 ? pixGetXRes(pix.get()) : 300);
    int degrees = 0;
    float confidence = 0, scriptConfidence = 0;
    const char* script = nullptr;
    Guess g;
    // A page without enough text to judge is simply not confident.
    if (m_api->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence)) {
        // Tesseract gives the page's orientation; the turn undoes it.
        g.turn = (360 - ((degrees % 360) + 360) % 360) % 360;
        g.confidence = confidence;
        g.confident = confidence >= MinTesseractConfidence;
    }
    m_api->Clear();
    return g;
}

OrientationDetector::Guess OrientationDetector::ByLeptonica(PIX* page, double dpi) {
    imaging::PixPtr pix = Bilevel(page, dpi, false);
    l_float32 up = 0, left = 0;
    Guess g;
    if (pixOrientDetect(pix.get(), &up, &left, 0, 0) != 0)
        return g;
    l_int32 orient = L_TEXT_ORIENT_UNKNOWN;
    makeOrientDecision(up, left, float(MinLeptonicaConfidence), 0, &orient, 0);
    // The turn that brings text whose tops point that way upright.
    switch (orient) {
    case L_TEXT_ORIENT_UP:
        g.turn = 0;
        break;
    case L_TEXT_ORIENT_LEFT:
        g.turn = 90;
        break;
    case L_TEXT_ORIENT_DOWN:
        g.turn = 180;
        break;
    case L_TEXT_ORIENT_RIGHT:
        g.turn = 270;
        break;
    default:
        break;
    }
    // The scores are signed: up = -9 with left = 1 means upside down, which gives turn 180 with
    // confidence 9.
    g.confidence = std::max(std::abs(up), std::abs(left));
    g.confident = orient != L_TEXT_ORIENT_UNKNOWN;
    return g;
}
