/*
 * Writes a PDF from front to back, noting the byte offset of each object as it starts. The
 * constructor writes the header and the shared font, and AddPage appends image, content and page
 * objects. Finish adds the page tree, catalog and information, whose references depend on what
 * came before, then the cross-reference table built from the offsets, and commits the file.
 * m_position must match the bytes written exactly, or the table points to the wrong places. Finish
 * is called once, after the last page.
 */
#include "components/ocr/PdfWriter.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace {
// Objects written first; pages follow from 4 on.
constexpr int CatalogId = 1;
constexpr int PagesId = 2;
constexpr int FontId = 3;

// Courier: every glyph is 600/1000 of the font size wide, so a word is
// stretched to its box without a table of widths.
constexpr double GlyphWidth = 0.6;

// Fixed notation, because PDF numbers may not have an exponent.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Other bytes than printable ASCII become three octal digits, 0x80 as \200; the fixed length keeps
// a digit that follows from being read as part of the escape.
std::string PdfString(const std::string& bytes) {
    std::string out = "(";
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + ")";
}

// Maps the upright page, as the viewer shows it after /Rotate, back onto the
// stored image's page space (w x h points).
std::string UprightToStored(int rotation, double w, double h) {
    // For 90 an upright point (x, y) lands on (w - y, x): its lower left corner is the stored
    // page's lower right one, which the clockwise turn brings to the lower left.
    switch (rotation) {
    case 90:
        return "0 1 -1 0 " + Num(w) + " 0 cm\n";
    case 180:
        return "-1 0 0 -1 " + Num(w) + " " + Num(h) + " cm\n";
    case 270:
        return "0 -1 1 0 0 " + Num(h) + " cm\n";
    default:
        return "";
    }
}
} // namespace

// Four entries reserve the numbers 0 to 3, so NewObject starts at 4. The offsets of the catalog
// and the page tree stay 0 until Finish writes them.
PdfWriter::PdfWriter(const std::string& target) : m_file(target, "tmp"), m_offsets(FontId + 1, 0) {
    // The binary comment tells transfer programs that the file is not text.
    Put("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    BeginObject(FontId);
    Put("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\nendobj\n");
}

// Only reserves a number, so that others can refer to it; BeginObject must follow before Finish,
// or the table lists offset 0.
int PdfWriter::NewObject() {
    m_offsets.push_back(0);
    return int(m_offsets.size()) - 1;
}

void PdfWriter::BeginObject(int id) {
    m_offsets[id] = m_position;
    Put(std::to_string(id) + " 0 obj\n");
}

void PdfWriter::Put(const std::string& text) {
    m_file.Write(text.data(), text.size());
    m_position += long(text.size());
}

// The data bypass Put, so the position is advanced by hand. The line break before endstream is not
// part of the length.
void PdfWriter::PutStream(int id, const std::string& dict, const void* data, size_t size) {
    BeginObject(id);
    Put("<< " + dict + " /Length " + std::to_string(size) + " >>\nstream\n");
    m_file.Write(data, size);
    m_position += long(size);
    Put("\nendstream\nendobj\n");
}

std::string PdfWriter::Encode(const std::string& utf8) {
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    std::string out;
    // Windows-1252 is Latin-1 but for 0x80..0x9F, which carry a few
    // typographic signs; those are mapped, the rest of Unicode is not shown.
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x80)
            out += char(u);
        else if (u >= 0xA0 && u <= 0xFF)
            out += char(u);
        else {
            // A character beyond U+FFFF is two UTF-16 units and gives two question marks. The test
            // for a zero entry keeps U+0000 from matching an unused slot.
            char mapped = '?';
            for (int i = 0; i < 32; ++i)
                if (high[i] && high[i] == u)
                    mapped = char(0x80 + i);
            out += mapped;
        }
    }
    return out;
}

std::string PdfWriter::Content(const PdfPage& page) {
    const double w = page.image.width * 72.0 / page.xres;
    const double h = page.image.height * 72.0 / page.yres;
    std::string s = "q " + Num(w) + " 0 0 " + Num(h) + " 0 0 cm /Im1 Do Q\n";
    if (page.words.empty())
        return s;
    // The upright page's own resolution and height, in its points.
    const bool quarter = page.rotation == 90 || page.rotation == 270;
    // After a quarter turn, upright x runs along the stored y axis, so the resolutions swap and
    // the upright height is the stored width.
    const double ux = quarter ? page.yres : page.xres;
    const double uy = quarter ? page.xres : page.yres;
    const double uprightHeight = quarter ? w : h;
    s += "q\n" + UprightToStored(page.rotation, w, h) + "BT\n3 Tr\n";
    for (const OcrWord& word : page.words) {
        const std::string text = Encode(word.text);
        if (text.empty())
            continue;
        const double size = std::max(1.0, (word.bottom - word.top) * 72.0 / uy);
        const double width = std::max(1, word.right - word.left) * 72.0 / ux;
        // A box 50 pixels high and 200 wide at 300 dpi gives size 12 and width 48; five letters
        // take 0.6 * 12 * 5 = 36 points, so they are stretched to 133.33 percent.
        const double stretch = 100.0 * width / (GlyphWidth * size * double(text.size()));
        // Tm places each word on its own, whatever the one before took up. PDF counts y upwards,
        // hence the subtraction from the height. The added space separates words in copied text
        // and is left out of the stretch.
        s += "/F1 " + Num(size) + " Tf " + Num(stretch) + " Tz 1 0 0 1 " + Num(word.left * 72.0 / ux) + " " +
             Num(uprightHeight - word.baseline * 72.0 / uy) + " Tm " + PdfString(text + " ") + " Tj\n";
    }
    return s + "ET\nQ\n";
}

void PdfWriter::AddPage(const PdfPage& page) {
    const int imageId = NewObject();
    const int contentId = NewObject();
    const int pageId = NewObject();
    PutStream(imageId, "/Type /XObject /Subtype /Image " + page.image.dict, page.image.data.data(),
              page.image.data.size());
    const std::string content = Content(page);
    // qCompress puts the length in front of the zlib stream.
    const QByteArray packed =
        qCompress(QByteArray::fromRawData(content.data(), qsizetype(content.size()))).mid(4);
    PutStream(contentId, "/Filter /FlateDecode", packed.constData(), size_t(packed.size()));
    // The size of the unturned image, by the same formula as in Content, so that the image fills
    // the page; /Rotate turns both.
    const double w = page.image.width * 72.0 / page.xres;
    const double h = page.image.height * 72.0 / page.yres;
    BeginObject(pageId);
    Put("<< /Type /Page /Parent " + std::to_string(PagesId) + " 0 R /MediaBox [0 0 " + Num(w) + " " + Num(h) +
        "] /Rotate " + std::to_string(page.rotation) + " /Resources << /XObject << /Im1 " +
        std::to_string(imageId) + " 0 R >> /Font << /F1 " + std::to_string(FontId) + " 0 R >> >> /Contents " +
        std::to_string(contentId) + " 0 R >>\nendobj\n");
    m_pageIds.push_back(pageId);
}

void PdfWriter::Finish() {
    std::string kids;
    for (int id : m_pageIds)
        kids += std::to_string(id) + " 0 R ";
    BeginObject(PagesId);
    Put("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pageIds.size()) + " >>\nendobj\n");
    BeginObject(CatalogId);
    Put("<< /Type /Catalog /Pages " + std::to_string(PagesId) + " 0 R >>\nendobj\n");
    // Numbered before the table is built, so that the table and /Size include it.
    const int infoId = NewObject();
    BeginObject(infoId);
    Put("<< /Producer (Vantrel) >>\nendobj\n");
    const long xref = m_position;
    std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        // An entry must be exactly 20 bytes, including the space before the line break, because
        // readers find entries by multiplying.
        char line[24];
        std::snprintf(line, sizeof line, "%010ld 00000 n \n", m_offsets[i]);
        table += line;
    }
    Put(table + "trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root " +
        std::to_string(CatalogId) + " 0 R /Info " + std::to_string(infoId) + " 0 R >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n");
    m_file.Commit();
}
