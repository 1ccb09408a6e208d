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

struct Point {
    double x, y;
};

// How sharply the feet of the letters line up along `degrees`: the feet are
// projected across the page into bins of `bin` pixels, each foot shared
// between its two nearest bins so that the score changes smoothly with the
// angle, and the squares of the bins are summed.
double Score(const std::vector<Point>& feet, double degrees, double bin, double top, size_t bins, bool halves,
             std::vector<double>& counts) {
    const double t = std::tan(degrees * Pi / 180.0);
    std::fill(counts.begin(), counts.end(), 0.0);
    for (const Point& p : feet) {
        const double at = (p.y - p.x * t - top) / bin;
        if (at < 0)
            continue;
        size_t i = size_t(at);
        if (i + 1 >= bins)
            continue;
        if (halves && p.x >= 0)
            i += bins;
        const double f = at - double(i);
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
        if (bh > 3 * middle)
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
    const double slack = (w / 2.0) * std::tan((maxAngle + 1) * Pi / 180.0) + 2;
    const double top = -slack;
    std::vector<double> counts;
    // Coarse to fine: wide bins and steps first, then narrower ones about the best.
    struct Stage {
        double bin, step, reach;
    };
    // Half lines are half as long: a coarse angle is half as sharp there, so
    // the first look takes finer bins and steps.
    const Stage stages[] = {
        {halves ? 2.0 : 4.0, halves ? 0.1 : 0.2, maxAngle}, {2, 0.04, 0.3}, {1, 0.01, 0.06}};
    double best = 0;
    for (size_t k = 0; k < std::size(stages); ++k) {
        const Stage& st = stages[k];
        const size_t bins = size_t((h + 2 * slack) / st.bin) + 2;
        counts.assign(2 * bins + 2, 0.0);
        const double from = k == 0 ? -st.reach : best - st.reach, to = k == 0 ? st.reach : best + st.reach;
        std::vector<double> scores;
        double bestScore = -1, bestAngle = best;
        for (double a = from; a <= to + 1e-9; a += st.step) {
            const double s = Score(feet, a, st.bin, top, bins, halves, counts);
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
