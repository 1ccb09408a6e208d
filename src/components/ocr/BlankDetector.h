#pragma once

struct Pix;
typedef struct Pix PIX;

// Whether a page is blank by its content: the ink left in the content area
// once the borders (scanner edges, punched holes) are cut away, the paper's
// own tone is taken as the background (grey sheets), faint marks are taken
// as paper (bleed-through from the back) and specks are dropped.
namespace BlankDetector {

struct Verdict {
    bool blank = false;
    int marks = 0;   // marks bigger than a speck in the content area
    double ink = 0;  // their share of the content area
    int paper = 255; // the paper's grey level (0 black .. 255 white)
};

// The share of the width and height cut away on each side as border.
constexpr double Margin = 0.09;
// At most this many marks (a staple, a spot of dirt), and at most this share
// of ink (a spot of 3 mm), on a blank page. A faint pencil drawing measured
// 4 marks and 0.0006; no blank sheet of the benchmark had any mark.
constexpr int MaxMarks = 2;
constexpr double MaxInk = 0.0002;

// `page` of any depth; `dpi` its resolution (300 when unknown).
Verdict Judge(PIX* page, double dpi);

} // namespace BlankDetector
