#pragma once
#include "imaging/Pix.h"

#include <cstdint>
#include <string>
#include <vector>

// An image XObject ready for the PDF: its dictionary entries (without the
// stream length) and its encoded data.
struct PdfImageData {
    std::string dict;
    std::vector<uint8_t> data;
    int width = 0, height = 0;
};

// One page image file, read once: the first page decoded (after the pixel
// limit check of its headers), and the encoded bytes kept for the PDF, so
// that a JPEG goes into it as it is. Throws SystemError when the file cannot
// be read or decoded.
class PageImage {
public:
    explicit PageImage(const std::string& path);

    PIX* Stored() const { return m_pix.get(); }
    // The page turned clockwise by a quarter-turn multiple.
    imaging::PixPtr Upright(int rotationDegrees) const;
    // Resolution in dots per inch; 300 where the file gives none.
    double XRes() const;
    double YRes() const;
    // JPEG files as they are, bilevel pages as CCITT G4, everything else
    // compressed without loss.
    PdfImageData ForPdf() const;

private:
    std::vector<uint8_t> m_bytes;
    int m_format = 0;
    imaging::PixPtr m_pix;
};
