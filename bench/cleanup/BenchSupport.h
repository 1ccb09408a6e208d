#pragma once
#include "imaging/PixChecks.h"

#include <QString>
#include <string>
#include <vector>

// Helpers of the cleanup benchmark: where the real pages are, generated
// pages, timing, and running the peer tool.
namespace bench {

using cleanup::PixPtr;

// ../shared/pages beside the repository (or $VANTREL_PAGES); empty when absent.
QString PagesFolder();
// The bilevel TIFF pages of the folder, by name.
std::vector<QString> BilevelPages(const QString& folder);

PixPtr ReadPix(const QString& path);
void WritePix(PIX* pix, const QString& path, int format);
// A generated page (8 bpp grey when !bilevel) drawn by PageMaker.
PixPtr GeneratedPage(int seed, double skewDegrees, bool blackBorder, bool bilevel, int textLines = 40);
// Turns a bilevel page by `degrees` clockwise the way a scanner would see it:
// area-mapped in grey, then thresholded.
PixPtr TurnedBilevel(PIX* page, double degrees);
long CountOn(PIX* pix);

struct Times {
    double wall = 0; // seconds
    double cpu = 0;  // seconds of processor time
};
class Stopwatch {
public:
    Stopwatch();
    Times Elapsed() const;

private:
    double m_wall, m_cpu;
};

// Runs a command; returns its standard output and error, and adds the child's
// wall and processor time to *times.
std::string Run(const std::vector<std::string>& argv, Times* times, int* exitCode = nullptr);
// Runs several commands, two at a time; returns the output of each.
std::vector<std::string> RunTwoAtATime(const std::vector<std::vector<std::string>>& commands, Times* total);
bool HaveProgram(const char* name);

} // namespace bench
