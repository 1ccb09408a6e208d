#include "components/cleanup/CleanupOps.h"
#include "components/cleanup/SizeSelect.h"

#include <algorithm>
#include <allheaders.h>
#include <cmath>
#include <vector>

namespace cleanup {

namespace {
constexpr double Pi = 3.14159265358979323846;
// Fewer letters than this make no lines to speak of.
constexpr size_t MinBaselinePoints = 60;
// More are thinned out evenly: the angle does not get better, only slower.
constexpr size_t MaxBaselinePoints = 12000;

// Strips about this many letters tall wide are about as wide as a column of
// text: each strip's feet are projected apart, so that columns set at
// slightly different angles or line spacings do not blur one another.
constexpr double StripLetterHeights = 40;
// Half the width of the peak of the scores whose middle is taken (degrees).
constexpr double PeakWidthDegrees = 0.2;
struct Point {
    double x, y;
};

// How sharply the feet of the letters line up along `degrees`: the feet are
// projected across the page into bins of `bin` pixels, each foot shared
// between its two nearest bins so that the score changes smoothly with the
// angle, and the squares of the bins of each strip are summed.
double Score(const std::vector<Point>& feet, double degrees, double bin, double top, size_t bins, int strips,
             double stripWidth, double left, std::vector<double>& counts) {
    const double t = std::tan(degrees * Pi / 180.0);
    std::fill(counts.begin(), counts.end(), 0.0);
    for (const Point& p : feet) {
        const double at = (p.y - p.x * t - top) / bin;
        if (at < 0)
            continue;
        size_t i = size_t(at);
        if (i + 1 >= bins)
            continue;
        const double f = at - double(i);
        if (strips > 1)
            i += bins * size_t(std::clamp(int((p.x - left) / stripWidth), 0, strips - 1));
        counts[i] += 1 - f;
        counts[i + 1] += f;
    }
    double s = 0;
    for (double c : counts)
        s += c * c;
    return s;
}
} // namespace

BaselineSkew SkewFromBaselines(PIX* letters, double maxAngle, bool halves) {
    return SkewFromBaselines(ShapeBoxes(letters).get(), pixGetWidth(letters), pixGetHeight(letters), maxAngle,
                             halves);
}

BaselineSkew SkewFromBaselines(BOXA* letters, int w, int h, double maxAngle, bool halves) {
    BaselineSkew out;
    std::vector<Point> feet;
    const int n = boxaGetCount(letters);
    feet.reserve(size_t(n));
    const int middle = MedianHeight(letters);
    if (middle == 0)
        return out;
    // Centred on the page, so that turning the projection keeps its middle.
    for (int i = 0; i < n; ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(letters, i, &x, &y, &bw, &bh);
        // Shapes that span two lines (letters joined across the line gap)
        // have no foot on either line; dots, accents and commas are not on
        // the line's foot.
        if (bh > 3 * middle || 2 * bh < middle)
            continue;
        feet.push_back({x + bw / 2.0 - w / 2.0, double(y + bh)});
    }
    out.points = int(feet.size());
    if (feet.size() < MinBaselinePoints)
        return out;
    if (feet.size() > MaxBaselinePoints) {
        std::vector<Point> fewer;
        const double step = double(feet.size()) / MaxBaselinePoints;
        for (double k = 0; size_t(k) < feet.size(); k += step)
            fewer.push_back(feet[size_t(k)]);
        feet.swap(fewer);
    }
    const int strips = halves ? 2 : std::max(1, int(std::lround(w / (StripLetterHeights * middle))));
    const double stripWidth = double(w) / strips, left = -w / 2.0;
    const double slack = (w / 2.0) * std::tan((maxAngle + 1) * Pi / 180.0) + 2;
    const double top = -slack;
    std::vector<double> counts;
    // The coarse look steps by about half the angle over which one bin's
    // worth of drift across a strip builds up, so that it cannot step over
    // the peak of the lines; on wide pages a fixed step did.
    const double coarse = std::clamp(std::atan(4 / stripWidth) * 180.0 / Pi / 2, 0.02, 0.2);
    auto scoresOver = [&](double bin, double from, double to, double step) {
        const size_t bins = size_t((h + 2 * slack) / bin) + 2;
        counts.assign(size_t(strips) * bins + 2, 0.0);
        std::vector<double> scores;
        for (double a = from; a <= to + 1e-9; a += step)
            scores.push_back(Score(feet, a, bin, top, bins, strips, stripWidth, left, counts));
        return scores;
    };
    // A coarse look over the whole range with wide bins.
    std::vector<double> scores = scoresOver(4, -maxAngle, maxAngle, coarse);
    const size_t peak = size_t(std::max_element(scores.begin(), scores.end()) - scores.begin());
    const double bestScore = scores[peak];
    double best = -maxAngle + double(peak) * coarse;
    // A text page's lines stand out against the other angles; the scattered
    // feet of a picture score about the same at every angle.
    std::nth_element(scores.begin(), scores.begin() + long(scores.size() / 2), scores.end());
    const double median = scores[scores.size() / 2];
    out.sharpness = median > 0 ? bestScore / median : 0;
    // Then a fine look about it, taking the middle of the peak rather than its
    // highest point: on curled pages and pages pasted up from pieces the lines
    // run at a spread of angles, and the highest point jumps between them as
    // the page is turned; on a straight page both are the same. It steps by
    // 0.02 degrees and places the best window's middle between the steps by
    // a parabola through its neighbours: as exact as steps of 0.01, at half
    // the scoring.
    constexpr double FineStep = 0.02;
    const int window = int(std::lround(PeakWidthDegrees / FineStep));
    const double reach = 1.5 * coarse + PeakWidthDegrees;
    const double origin = best - reach;
    const std::vector<double> fine = scoresOver(2, origin, best + reach, FineStep);
    // The sum over the window centred on each angle.
    std::vector<double> sums;
    double sum = 0;
    for (size_t i = 0; i < fine.size(); ++i) {
        sum += fine[i];
        if (i >= size_t(2 * window + 1))
            sum -= fine[i - size_t(2 * window + 1)];
        if (i >= size_t(2 * window))
            sums.push_back(sum);
    }
    const size_t peakAt = size_t(std::max_element(sums.begin(), sums.end()) - sums.begin());
    double offset = 0;
    if (peakAt > 0 && peakAt + 1 < sums.size()) {
        const double l = sums[peakAt - 1], m = sums[peakAt], r = sums[peakAt + 1], d = l - 2 * m + r;
        if (d < 0)
            offset = std::clamp(0.5 * (l - r) / d, -0.5, 0.5);
    }
    best = origin + (double(peakAt + size_t(window)) + offset) * FineStep;
    out.angle = -best; // the feet run at `best`; turning by its opposite straightens them
    out.ok = std::fabs(out.angle) <= maxAngle;
    return out;
}

} // namespace cleanup
