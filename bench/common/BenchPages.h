#pragma once
// A scanned-looking A4 page at 300 dpi, the same for every benchmark that
// flips or turns pages, written as a G4 TIFF.
#include "components/pagemaker/PageMaker.h"

#include <QFile>
#include <QString>
#include <cstdint>

namespace bench {

inline void WriteA4Page(const QString& path, int number) {
    PageMaker::PageSpec spec; // A4 at 300 dpi
    spec.seed = uint32_t(number);
    spec.title = QString("Page %1").arg(number);
    spec.specks = 50;
    PageMaker::WritePage(PageMaker::DrawPage(spec), QFile::encodeName(path).toStdString(),
                         PageMaker::Format::TiffG4);
}

} // namespace bench
