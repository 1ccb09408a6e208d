#include "components/cleanup/SizeSelect.h"

#include <algorithm>
#include <allheaders.h>
#include <functional>
#include <vector>

namespace cleanup {

namespace {
struct Run {
    int x0, x1, y; // inclusive ends
    int label;
};

struct Box {
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
};

int Root(std::vector<int>& parent, int i) {
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

void Join(std::vector<int>& parent, int a, int b) {
    a = Root(parent, a);
    b = Root(parent, b);
    if (a != b)
        parent[size_t(std::max(a, b))] = std::min(a, b);
}

// The runs of set pixels of one row, in order, found a word at a time.
void RowRuns(const l_uint32* line, int w, int y, std::vector<Run>& runs) {
    const int words = (w + 31) / 32;
    int start = -1;
    for (int k = 0; k < words; ++k) {
        l_uint32 word = line[k];
        if (k == words - 1 && (w & 31))
            word &= ~(0xffffffffu >> (w & 31)); // pad bits are no pixels
        for (int b = 0; b < 32;) {
            if (start < 0) {
                const l_uint32 ahead = word << b; // the bits from b on, first highest
                if (ahead == 0)
                    break;
                b += __builtin_clz(ahead);
                start = k * 32 + b;
            } else {
                const l_uint32 gaps = ~word << b;
                if (gaps == 0)
                    break; // the run goes on into the next word
                b += __builtin_clz(gaps);
                runs.push_back({start, k * 32 + b - 1, y, -1});
                start = -1;
            }
        }
    }
    if (start >= 0)
        runs.push_back({start, w - 1, y, -1});
}

// The page's runs, each labelled with its shape, and the box of each shape.
// Shapes are numbered in the order of their first pixel in raster order, the
// order in which the library finds them: a shape's first run gets the
// smallest label of all its runs, and joined shapes keep the smaller label.
struct Shapes {
    std::vector<Run> runs;
    std::vector<Box> boxes; // by label; labels that were joined into others stay empty
};

Shapes Label(PIX* pix) {
    if (pixGetDepth(pix) != 1)
        Fail(EngineError::InvalidArgument, "cannot find shapes: the image is not bilevel");
    const int w = pixGetWidth(pix), h = pixGetHeight(pix), wpl = pixGetWpl(pix);
    const l_uint32* data = pixGetData(pix);
    Shapes shapes;
    std::vector<Run>& runs = shapes.runs;
    std::vector<int> parent;
    size_t previousBegin = 0, previousEnd = 0;
    for (int y = 0; y < h; ++y) {
        const size_t begin = runs.size();
        RowRuns(data + size_t(y) * wpl, w, y, runs);
        // Each run joins the runs of the row above that touch it, diagonals included.
        size_t p = previousBegin;
        for (size_t i = begin; i < runs.size(); ++i) {
            Run& run = runs[i];
            while (p < previousEnd && runs[p].x1 < run.x0 - 1)
                ++p;
            for (size_t q = p; q < previousEnd && runs[q].x0 <= run.x1 + 1; ++q) {
                if (run.label < 0)
                    run.label = runs[q].label;
                else
                    Join(parent, run.label, runs[q].label);
            }
            if (run.label < 0) {
                run.label = int(parent.size());
                parent.push_back(run.label);
            }
        }
        previousBegin = begin;
        previousEnd = runs.size();
    }
    shapes.boxes.resize(parent.size());
    for (Run& run : runs) {
        run.label = Root(parent, run.label);
        Box& b = shapes.boxes[size_t(run.label)];
        b.x0 = std::min(b.x0, run.x0);
        b.x1 = std::max(b.x1, run.x1);
        b.y0 = std::min(b.y0, run.y);
        b.y1 = std::max(b.y1, run.y);
    }
    return shapes;
}
} // namespace

PixPtr SelectShapes(PIX* pix, const std::function<bool(int width, int height)>& keep) {
    const Shapes shapes = Label(pix);
    std::vector<char> kept(shapes.boxes.size(), 0);
    for (size_t i = 0; i < shapes.boxes.size(); ++i) {
        const Box& b = shapes.boxes[i];
        kept[i] = b.x1 >= 0 && keep(b.x1 - b.x0 + 1, b.y1 - b.y0 + 1);
    }
    PixPtr out = Take(pixCreateTemplate(pix), "select shapes");
    l_uint32* data = pixGetData(out.get());
    const int wpl = pixGetWpl(out.get());
    for (const Run& run : shapes.runs) {
        if (!kept[size_t(run.label)])
            continue;
        l_uint32* line = data + size_t(run.y) * wpl;
        for (int x = run.x0; x <= run.x1; ++x)
            SET_DATA_BIT(line, x);
    }
    return out;
}

PixPtr SelectShapesBySize(PIX* pix, int width, int height, SizeRelation relation) {
    if (relation == SizeRelation::AtMost)
        return SelectShapes(pix, [=](int w, int h) { return w <= width && h <= height; });
    return SelectShapes(pix, [=](int w, int h) { return w >= width && h >= height; });
}

BoxaPtr ShapeBoxes(PIX* pix) {
    const Shapes shapes = Label(pix);
    BoxaPtr boxes = Take(boxaCreate(int(shapes.boxes.size())), "find shapes");
    for (const Box& b : shapes.boxes)
        if (b.x1 >= 0)
            Check(boxaAddBox(boxes.get(), boxCreate(b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1), L_INSERT),
                  "find shapes");
    return boxes;
}

int MedianHeight(BOXA* boxes) {
    std::vector<int> heights;
    heights.reserve(size_t(boxaGetCount(boxes)));
    for (int i = 0; i < boxaGetCount(boxes); ++i) {
        l_int32 bh = 0;
        boxaGetBoxGeometry(boxes, i, nullptr, nullptr, nullptr, &bh);
        heights.push_back(bh);
    }
    if (heights.empty())
        return 0;
    std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}

} // namespace cleanup
