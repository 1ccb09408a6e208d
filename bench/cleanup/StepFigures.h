#pragma once
#include <QString>

namespace bench {

// Where the processor time of ProcessFile goes, step by step, on a PNM copy
// of every page (default settings), summed by kind of page and set against
// unpaper on the same file. VANTREL_BENCH_ROUNDS repeats each page (for a
// profiler); VANTREL_BENCH_PAGE narrows the run as in AllPagesFigures.
void StepFigures(const QString& pagesDir, const QString& work, bool unpaper);

} // namespace bench
