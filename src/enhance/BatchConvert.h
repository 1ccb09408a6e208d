#pragma once
#include "jobs/JobProgress.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

struct CleanupSettings;

class Station;

// Batch convert and batch resize: an engine operation set up by the operator,
// run over every record of the open index into each record's enhanced
// image. Batch OCR is the searchable PDF export (recognize/).
namespace BatchConvert {

enum class Job { Convert, Resize };

void Run(Station& station, Job job);

// The enhanced image a record that has none gets: the image path followed by
// its own last four characters (PAGE1.TIF -> PAGE1.TIF.TIF).
QByteArray ConvertedPath(const QByteArray& image);
// Where a record's converted image goes: its enhanced path when it is
// enhanced, ConvertedPath otherwise.
QByteArray TargetPath(const IndexRecord& rec);
// The record rule, shared with vantrel-batch: a record not yet enhanced gets
// ConvertedPath and a copy of its image there (when no file is there) and is
// marked enhanced; then the engine's operation runs from the image into that
// file (`image` and `target` are the native paths). On a failure the record
// is left as it was, a copy made here removed, and the result is false.
bool ConvertFiles(IndexRecord& rec, const std::string& image, const std::string& target,
                  const CleanupSettings& settings);
// The rule over records of the open index, pages in parallel, records stored
// in record order.
JobTally ConvertRange(Station& station, const std::vector<int32_t>& numbers, const CleanupSettings& settings,
                      int workers, JobProgress& progress);

// The resize job's two time lines, for the records still to come and the
// seconds the last record took.
QString EstimateText(int32_t remaining, double seconds);
QString TimeTookText(double seconds);

} // namespace BatchConvert
