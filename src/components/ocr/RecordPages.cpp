/*
 * Turns a range of index records into page entries, loading each through the station, which moves
 * its held record, and settles how many threads work on pages.
 */
#include "components/ocr/RecordPages.h"

#include "store/Station.h"

#include <filesystem>
#include <thread>

namespace {
bool HasData(const std::string& path) {
    std::error_code ec;
    // On failure file_size returns the largest possible number, which passes the size test, so ec
    // must be checked after it.
    return !path.empty() && std::filesystem::file_size(path, ec) > 0 && !ec;
}
} // namespace

std::vector<RecordPage> RecordPages(Station& station, int32_t first, int32_t last) {
    std::vector<RecordPage> pages;
    for (int32_t n = first; n <= last; ++n) {
        station.LoadRecord(n);
        if (station.HeldRecordNumber != n)
            break; // past the end of a file that has shrunk meanwhile
        const IndexRecord& rec = station.CurrentRecord;
        if (IndexRecord::IsTrue(rec.Deleted))
            continue;
        RecordPage page;
        page.record = n;
        // Folds any angle into 0, 90, 180 or 270: -90 becomes 270, 450 becomes 90, and 100 is cut
        // down to 90.
        page.rotation = ((rec.RotationDegrees % 360) + 360) % 360 / 90 * 90;
        const std::string enhanced = station.Native(rec.EnhancedPathTrimmed());
        page.path = IndexRecord::IsTrue(rec.Enhanced) && HasData(enhanced)
                        ? enhanced
                        : station.Native(rec.ImagePathTrimmed());
        pages.push_back(std::move(page));
    }
    return pages;
}

int PageThreads(int asked) {
    if (asked > 0)
        return asked;
    return std::max(1, int(std::thread::hardware_concurrency()));
}
