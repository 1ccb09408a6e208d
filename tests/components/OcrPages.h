#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

// Pages for the recognition tests: A4 at 150 dpi, drawn with known words,
// blank sheets of the kinds a batch holds, and quarter turns.
namespace OcrPages {

constexpr int Dpi = 150;
constexpr int Width = 1240;
constexpr int Height = 1754;

struct Word {
    QString text;
    QRect box; // pixels of the page, as drawn
};

// Lines of known words in a large sans-serif; their boxes are returned.
QImage KnownWords(std::vector<Word>* words);
// A page of ordinary body text.
QImage BodyText(unsigned seed = 1);

enum class Sheet { White, Grey, Specks, BleedThrough, HolePunch, Border, OneLine, Text };
const char* Name(Sheet sheet);
// `seed` varies the grain, the specks and the text that shows through.
QImage Blank(Sheet sheet, unsigned seed = 7);

// The page turned clockwise by a quarter-turn multiple.
QImage Turned(const QImage& page, int degrees);

} // namespace OcrPages
