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
    BaselineSkew out;
    const int w = pixGetWidth(letters), h = pixGetHeight(letters);
    BoxaPtr boxes = ShapeBoxes(letters);
    std::vector<Point> feet;
    const int n = boxaGetCount(boxes.get());
    feet.reserve(size_t(n));
    // Shapes that span two lines (letters joined across the line gap) have
    // no foot on either line.
    std::vector<int> heights;
    heights.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        l_int32 bh = 0;
        boxaGetBoxGeometry(boxes.get(), i, nullptr, nullptr, nullptr, &bh);
        heights.push_back(bh);
    }
    if (heights.empty())
        return out;
    std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
    const int middle = heights[heights.size() / 2];
    // Centred on the page, so that turning the projection keeps its middle.
    for (int i = 0; i < n; ++i) {
        l_int32 x, y, bw, bh;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &bw, &bh);
        // Dots, accents and commas are not on the line's foot.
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
    // Coarse to fine: wide bins and steps first, then narrower ones about the best.
    struct Stage {
        double bin, step, reach;
    };
    // Each look steps by about half the angle over which one bin's worth of
    // drift across a strip builds up, so that it cannot step over the peak of
    // the lines; on wide pages a fixed coarse step did.
    auto stepFor = [&](double bin, double finest, double coarsest) {
        return std::clamp(std::atan(bin / stripWidth) * 180.0 / Pi / 2, finest, coarsest);
    };
    const double coarse = stepFor(4, 0.02, 0.2), middleStep = stepFor(2, 0.01, 0.04);
    const Stage stages[] = {
        {4, coarse, maxAngle}, {2, middleStep, 1.5 * coarse}, {1, 0.01, 1.5 * middleStep}};
    double best = 0;
    for (size_t k = 0; k < std::size(stages); ++k) {
        const Stage& st = stages[k];
        const size_t bins = size_t((h + 2 * slack) / st.bin) + 2;
        counts.assign(size_t(strips) * bins + 2, 0.0);
        const double from = k == 0 ? -st.reach : best - st.reach, to = k == 0 ? st.reach : best + st.reach;
        std::vector<double> scores;
        double bestScore = -1, bestAngle = best;
        for (double a = from; a <= to + 1e-9; a += st.step) {
            const double s = Score(feet, a, st.bin, top, bins, strips, stripWidth, left, counts);
            scores.push_back(s);
            if (s > bestScore)
                bestScore = s, bestAngle = a;
        }
        best = bestAngle;
        if (k == 0) {
            // A text page's lines stand out against the other angles; the
            // scattered feet of a picture score about the same at every angle.
            std::nth_element(scores.begin(), scores.begin() + long(scores.size() / 2), scores.end());
            const double median = scores[scores.size() / 2];
            out.sharpness = median > 0 ? bestScore / median : 0;
        }
    }
    out.angle = -best; // the feet run at `best`; turning by its opposite straightens them
    out.ok = std::fabs(out.angle) <= maxAngle;
    return out;
}

} // namespace cleanup
