#pragma once
#include "store/IndexSort.h"

class Station;

// "File &Name" and "File &Size" of the Tools menu's "&Sort Index": reorders
// the records of the open index file by image path or by file size.
namespace SortCommands {

void SortIndex(Station& station, IndexSort::Key key);

} // namespace SortCommands
