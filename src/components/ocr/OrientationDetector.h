#pragma once
#include <memory>

struct Pix;
typedef struct Pix PIX;
namespace tesseract {
class TessBaseAPI;
}

// Which way up a page is. One detector per thread: the Tesseract one holds
// its own instance with the orientation data.
class OrientationDetector {
public:
    enum class Method { Tesseract, Leptonica };
    struct Guess {
        int turn = 0;           // clockwise degrees that set the page upright
        bool confident = false; // only a confident guess is acted on
        double confidence = 0;  // the detector's own measure
    };

    // The method the benchmarks measured better on real pages: on the shared
    // pages in four orientations Leptonica was sure of 42 turned pages, all
    // right, at 0.14 s a page; Tesseract of 48 with 3 wrong, at 1.8 s.
    static constexpr Method Best = Method::Leptonica;
    // Below these the guess is not acted on.
    static constexpr double MinTesseractConfidence = 5.0;
    static constexpr double MinLeptonicaConfidence = 7.0;

    // Throws SystemError when Tesseract's orientation data are missing.
    explicit OrientationDetector(Method method = Best);
    ~OrientationDetector();
    OrientationDetector(const OrientationDetector&) = delete;
    OrientationDetector& operator=(const OrientationDetector&) = delete;

    // `page` as stored, any depth; `dpi` its resolution (300 when unknown).
    Guess Detect(PIX* page, double dpi);

private:
    Guess ByTesseract(PIX* page, double dpi);
    Guess ByLeptonica(PIX* page, double dpi);

    Method m_method;
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};
