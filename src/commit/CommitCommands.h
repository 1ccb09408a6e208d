#pragma once
#include "jobs/JobProgress.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

class Station;
struct SystemError;

// Committing the recorded changes to the image files: deleted records lose
// their files, turned images are saved turned, enhanced images take the
// place of the images they were made from.
namespace Commit {

// What the window's image views do in a commit: let go of the files, and
// save the image as shown.
struct ViewHooks {
    std::function<void()> close;
    std::function<void(const std::string& image)> saveShown;
};

// The file work of one record's commit: a deleted record's files removed, the
// image saved turned by the record's rotation, the enhanced image put in the
// image's place. `rec` follows each completed step. Without views the image
// file is turned directly; this touches nothing but the record and its files,
// so workers run it side by side. Throws SystemError on the first failure.
void CommitFiles(IndexRecord& rec, const std::string& image, const std::string& enhanced,
                 const ViewHooks* views);

// "Process Multiple Images" over `numbers` of the open index: records
// committed in parallel, stored in record order; the first failure ends the
// job (records started are finished and stored) and is rethrown.
JobTally CommitRange(Station& station, const std::vector<int32_t>& numbers, int workers,
                     JobProgress& progress);

// The record commit of the held record (just loaded and shown). Throws
// SystemError on the first failing file or image call; the record's flags
// are then as far as the completed steps took them.
void CommitRecord(Station& station);

// The image and its enhanced image exchange places. The work copies are
// made beside the files they replace ("<image>.enhanced<n>" beside the image,
// "<image name>.former<n>" beside the enhanced file), so each replacement is
// one rename on one volume: the image's name never stops naming a whole
// picture, and whichever step fails, both pictures stay on disk (a failing
// last step leaves the former image under its ".former" name).
void ExchangeFiles(const std::string& image, const std::string& enhanced);

// "Process &Current Image" and "&Process Multiple Images".
void ProcessCurrentImage(Station& station);
void ProcessMultipleImages(Station& station);

// The commit handler's report: one message box chosen by the error number.
// 58 has a message of its own only for Process Current Image.
void ReportError(Station& station, const SystemError& error, bool currentImage);
// The same for an error that is not a file error.
void ReportError(Station& station, const std::exception& error);

// Refuses, with the permission message, to commit into an index that is
// marked read-only: the changed flags could not be stored, and the files
// would no longer match their records. True when the index can be written.
bool IndexWritable(Station& station);

// The record numbers a range text names: the leading number, rounded to a
// whole number with halves to the even neighbour.
double RangeNumber(const QString& text);
// The range the range dialog holds, cut to the records of the index. False,
// after a message saying so, when no record of the index is in it.
bool ReadRange(Station& station, int32_t* start, int32_t* end);

// True when both paths name one file on disk.
bool SameFile(const std::string& a, const std::string& b);

} // namespace Commit
