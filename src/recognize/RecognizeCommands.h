#pragma once
class Station;

// The Tools menu's recognition commands over a range of records. None of
// them deletes anything: the PDF is a new file, blank pages are marked for
// the operator to review with the mark filter, and turned pages get the
// turn that sets them upright as their pending rotation.
namespace Recognize {

// "Export Searchable PDF…" (and the Batch OCR item): Tesseract's data
// missing gives the not-available message and no PDF.
void ExportSearchablePdf(Station& station);
// "Find Blank Pages": marks the pages without content.
void FindBlankPages(Station& station);
// "Find Turned Pages": sets the pending rotation where the detector is confident.
void FindTurnedPages(Station& station);

} // namespace Recognize
