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

    // The method the benchmarks measured better on real pages.
    static constexpr Method Best = Method::Tesseract;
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
