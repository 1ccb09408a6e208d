/*
 * Paints 8-bit grey pages, either with QPainter or by writing pixel rows directly. The known-words
 * page records a box for each word as it is drawn, so a result can be compared with real
 * positions. The blank sheets start from near-white paper and add one kind of disturbance;
 * show-through and plain text borrow the body-text page, which PageMaker draws. Grain and specks
 * come from a generator started with the caller's seed.
 */
#include "OcrPages.h"

#include "components/pagemaker/PageMaker.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

namespace OcrPages {

QImage KnownWords(std::vector<Word>* words) {
    QImage page(Width, Height, QImage::Format_Grayscale8);
    page.fill(255);
    QPainter p(&page);
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    p.setFont(font);
    p.setPen(Qt::black);
    const QStringList lines = {"Quality review of scanned pages", "Invoice number seventeen",
                               "Searchable text layer works", "Orbit lantern meadow harbour"};
    const QFontMetrics metrics(font);
    // y is the baseline, not the top of the text: the four lines stand at 220, 330, 440 and 550,
    // and each box starts one ascent higher.
    int y = 220;
    for (const QString& line : lines) {
        int x = 150;
        for (const QString& w : line.split(' ')) {
            p.drawText(x, y, w);
            // A null list is allowed and just draws the page; otherwise the boxes are appended
            // after whatever the list already holds.
            if (words)
                words->push_back(
                    {w, QRect(x, y - metrics.ascent(), metrics.horizontalAdvance(w), metrics.height())});
            // The space is measured together with the word, so the next word starts where it would
            // in running text, while the stored box ends without the space.
            x += metrics.horizontalAdvance(w + ' ');
        }
        y += 110;
    }
    return page;
}

QImage BodyText(unsigned seed) {
    PageMaker::PageSpec spec;
    spec.width = Width;
    spec.height = Height;
    spec.dpi = Dpi;
    spec.textLines = 40;
    spec.seed = seed;
    spec.title = "Annual report";
    return PageMaker::DrawPage(spec);
}

const char* Name(Sheet sheet) {
    switch (sheet) {
    case Sheet::White:
        return "white";
    case Sheet::Grey:
        return "grey";
    case Sheet::Specks:
        return "specks";
    case Sheet::BleedThrough:
        return "bleed-through";
    case Sheet::HolePunch:
        return "hole punch";
    case Sheet::Border:
        return "scanner border";
    case Sheet::OneLine:
        return "one line";
    case Sheet::Text:
        return "text";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

QImage Blank(Sheet sheet, unsigned seed) {
    QImage page(Width, Height, QImage::Format_Grayscale8);
    // Even the white sheet is 250 rather than pure 255.
    page.fill(250);
    QRandomGenerator rng(seed);
    QPainter p(&page);
    switch (sheet) {
    case Sheet::White:
        break;
    case Sheet::Grey:
        // Recycled paper: grey with a grain.
        for (int y = 0; y < Height; ++y) {
            uchar* row = page.scanLine(y);
            for (int x = 0; x < Width; ++x)
                row[x] = uchar(165 + rng.bounded(20));
        }
        break;
    case Sheet::Specks:
        for (int i = 0; i < 60; ++i)
            p.fillRect(int(rng.bounded(Width - 4)), int(rng.bounded(Height - 4)), 2, 2, Qt::black);
        break;
    case Sheet::BleedThrough: {
        // The back's text shows through mirrored, faint and soft.
        const QImage back =
            BodyText(seed + 1)
                .mirrored(true, false)
                .scaled(Width / 5, Height / 5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Squeezes the back's contrast into 60 levels: white 255 stays at 250, and full black
        // becomes 250 - 60 = 190.
        for (int y = 0; y < Height; ++y) {
            const uchar* in = back.constScanLine(y);
            uchar* out = page.scanLine(y);
            for (int x = 0; x < Width; ++x)
                out[x] = uchar(250 - (255 - in[x]) * 60 / 255);
        }
        break;
    }
    case Sheet::HolePunch:
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        // The holes lie at heights 637 and 1117, 240 pixels either side of the middle.
        for (int cy : {Height / 2 - 240, Height / 2 + 240})
            p.drawEllipse(QPoint(71, cy), 18, 18);
        break;
    case Sheet::Border:
        p.fillRect(0, 0, 40, Height, Qt::black);
        p.fillRect(0, 0, Width, 25, QColor(30, 30, 30));
        break;
    case Sheet::OneLine: {
        QFont font("DejaVu Sans");
        font.setPixelSize(30);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(400, 800, "Chapter Two");
        break;
    }
    case Sheet::Text:
        // Painting on the local page must end here, since it is dropped and the body-text page
        // returned instead.
        p.end();
        return BodyText(seed);
    }
    return page;
}

QImage Turned(const QImage& page, int degrees) {
    // A turn by 90 or 270 degrees swaps the sides, giving 1754 x 1240.
    return page.transformed(QTransform().rotate(degrees));
}

} // namespace OcrPages
