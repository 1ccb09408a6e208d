#pragma once
class Station;
class ReviewWindow;
class QString;

namespace RecordDisplay {
// Brings the main window in line with CurrentRecord: views, caption, status
// bar, button captions and enabled states. Never writes the index file.
void ShowCurrentRecord(Station& station, ReviewWindow& window);
// The window caption for the open index and current record.
QString Caption(const Station& station);
// The zoom list's choice (a percent, "Best Fit" or "Fit to Width").
void ZoomChoice(Station& station, ReviewWindow& window, const QString& text);
// The three "Show &Fixed Image" items: 0 "&No", 1 "&Side/Side", 2 "&Top/Bottom".
void FixedImageModeChoice(Station& station, ReviewWindow& window, int mode);
} // namespace RecordDisplay
