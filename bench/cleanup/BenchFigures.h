#pragma once
#include <QString>
#include <string>

namespace bench {

// Prints one figure as "name: value  (note)".
void Figure(const char* name, double value, int decimals = 0, const char* note = nullptr);
std::string Fixed(double value, int decimals);

// Salt noise on a generated page and on the real bilevel pages.
void DespeckleFigures(const QString& pagesDir);
// Black border removal and cropping on the two-page scan and on generated bordered pages.
void BorderFigures(const QString& pagesDir);

} // namespace bench
