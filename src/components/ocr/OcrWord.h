#pragma once
#include <string>

// One recognised word: its text (UTF-8) and its box in pixels of the upright
// page, origin top left, right and bottom exclusive.
struct OcrWord {
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The baseline's height at the word, in pixels from the top (the bottom
    // of the box when Tesseract gives none).
    int baseline = 0;
    float confidence = 0;
};
