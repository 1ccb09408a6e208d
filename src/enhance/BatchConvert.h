#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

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
// The resize job's two time lines, for the records still to come and the
// seconds the last record took.
QString EstimateText(int32_t remaining, double seconds);
QString TimeTookText(double seconds);

} // namespace BatchConvert
