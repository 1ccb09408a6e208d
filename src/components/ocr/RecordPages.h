#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Station;

// A record's page as the committed batch will have it: the enhanced image
// where the record is enhanced (and that file is there), else the image, to
// be turned by the record's pending rotation.
struct RecordPage {
    int32_t record = 0;
    std::string path; // of this file system
    int rotation = 0;
};

// The pages of records first..last of the open index, read through
// LoadRecord (so the held record is stored first); deleted records are left
// out. Throws SystemError as LoadRecord does.
std::vector<RecordPage> RecordPages(Station& station, int32_t first, int32_t last);

// Threads for work over pages: `asked` when above 0, else one per core.
int PageThreads(int asked);
