#pragma once
#include "jobs/JobProgress.h"

#include <QString>
#include <cstdint>
#include <vector>

class Station;

// Batch rotate: turns the pending rotation (RotationDegrees) of every record
// in a range the operator chooses; the image files are turned on commit.
namespace BatchRotate {

constexpr int Left = -90;
constexpr int Flip = 180;
constexpr int Right = 90;

// The rotation after a turn, in 0..270.
int16_t Turned(int16_t degrees, int turn);
// The progress title of a turn.
QString Title(int turn);
// The job on `numbers` of the open index: each record's rotation turned and
// stored in record order. An index that cannot be read or written ends it
// with SystemError.
JobTally RotateRange(Station& station, const std::vector<int32_t>& numbers, int turn, JobProgress& progress);
// The whole command: range dialog, progress dialog, one pass over the range.
void Run(Station& station, int turn);

} // namespace BatchRotate
