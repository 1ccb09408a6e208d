#pragma once
#include "jobs/JobProgress.h"

#include <cstdint>
#include <string>
#include <vector>

class Station;

// Tidying an index and its files outside the commit: enhanced images
// removed, enhanced images put in place of their images, blank pages marked
// deleted by size.
namespace FixedImages {

// "Remove &fixed images": over a range, deletes the enhanced files of
// enhanced records (write-protected ones too) and clears Enhanced on every
// record of the range; EnhancedPath stays. File errors are skipped.
void RemoveFixedImages(Station& station);

// "Replace Images with &Enhanced Image": over a range, every existing
// enhanced file is moved over its image and Enhanced cleared. A failing file
// operation is reported with the commit's messages and stops the job.
void ReplaceWithEnhanced(Station& station);

// Moves the enhanced file over the image: one rename that replaces the image
// in a single step, so the image's name always names a whole picture. Across
// volumes the enhanced picture is first copied beside the image and renamed
// over it, then the enhanced file is removed.
void MoveOver(const std::string& enhanced, const std::string& image);

// The record rules of the three commands, shared with vantrel-batch. They
// touch only the record and its files.
// Remove fixed: the enhanced file of an enhanced record goes (file errors
// skipped), Enhanced is cleared; Skipped when the record was not enhanced.
RecordOutcome RemoveFixed(IndexRecord& rec, const std::string& image, const std::string& enhanced);
// Replace: an existing enhanced file moved over the image and Enhanced
// cleared (true); throws SystemError when the move fails.
bool ReplaceWithEnhanced(IndexRecord& rec, const std::string& image, const std::string& enhanced);
// Remove blank: marked deleted (true) when FileSize is below `threshold` bytes.
bool MarkBlank(IndexRecord& rec, int32_t threshold);

// The same over records of the open index, stored in record order.
// Replacing stops at the first failing move (rethrown after storing).
JobTally RemoveFixedRange(Station& station, const std::vector<int32_t>& numbers, JobProgress& progress);
JobTally ReplaceWithEnhancedRange(Station& station, const std::vector<int32_t>& numbers,
                                  JobProgress& progress);
JobTally RemoveBlankRange(Station& station, const std::vector<int32_t>& numbers, int32_t threshold,
                          JobProgress& progress);

// "Remove &Blank Pages": marks deleted every record of the index whose
// FileSize is below the current record's.
void RemoveBlankPages(Station& station);

} // namespace FixedImages
