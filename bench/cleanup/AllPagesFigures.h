#pragma once
#include <QString>

namespace bench {

// Every page of the folder: deskew error at known turns against a projection
// profile reference, pictures and text kept by the default cleanup, and
// ProcessFile speed against unpaper by kind of page.
void AllPagesFigures(const QString& pagesDir, const QString& work, bool unpaper);

} // namespace bench
