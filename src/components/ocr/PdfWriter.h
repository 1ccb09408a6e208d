#pragma once
#include "components/ocr/OcrWord.h"
#include "components/ocr/PageImage.h"
#include "platform/ReplaceFile.h"

#include <string>
#include <vector>

// One page of a searchable PDF: the image as stored, the turn that shows it
// upright, and the words found on the upright page.
struct PdfPage {
    PdfImageData image;
    double xres = 300, yres = 300; // of the stored image
    int rotation = 0;              // clockwise, 0/90/180/270
    std::vector<OcrWord> words;    // pixels of the upright page
};

// Writes a PDF page by page into a work file beside the target; Finish puts
// it in place with one rename, so the target is never half-written. Each page
// is the image, turned by the page's /Rotate (so JPEG and G4 data go in
// unchanged), under an invisible text layer placed word by word.
class PdfWriter {
public:
    // Throws SystemError when the work file cannot be made.
    explicit PdfWriter(const std::string& target);

    void AddPage(const PdfPage& page);
    // Writes the page tree and the cross-reference table and replaces the target.
    void Finish();
    int PageCount() const { return int(m_pageIds.size()); }

    // The page content: the image and the words, in PDF operators.
    static std::string Content(const PdfPage& page);
    // UTF-8 as the bytes of the text font's encoding (Windows-1252); what it
    // cannot show becomes '?'.
    static std::string Encode(const std::string& utf8);

private:
    int NewObject();
    void BeginObject(int id);
    void Put(const std::string& text);
    void PutStream(int id, const std::string& dict, const void* data, size_t size);

    fs::ReplaceFile m_file;
    std::vector<long> m_offsets; // by object number; index 0 unused
    long m_position = 0;
    std::vector<int> m_pageIds;
};
