#pragma once
#include <QString>
#include <cstdint>

class Station;

// Batch enhancement: the cleanup engine over a range of records, each
// record's enhanced image written beside its image and the record flagged.
// "Current Settings" runs the full job (each record shown, pause, "Stay on
// top", time estimate); "Load Settings" and "Custom Settings" run the plain
// job after setting up the engine.
namespace BatchEnhance {

enum class Form { Full, Plain };

// The menu commands.
void CurrentSettings(Station& station);
void LoadSettings(Station& station);
void CustomSettings(Station& station);

// The job itself, on the settings the engine holds now.
void Run(Station& station, Form form);

// The open-file dialog for a settings file, asked again until an existing
// file is chosen. Empty when the operator cancelled.
QString ChooseSettingsFile(Station& station);

// Whether the size filter lets an image of `length` bytes through, for the
// option text of cmbFileSizeOption and the limit in kilobytes. The full job
// compares whole kilobytes for "equal to"; the plain job exact ones.
bool SizeFilterPasses(const QString& option, double limitKb, int64_t length, Form form);

// The image path from its second-last folder separator on
// ("\Scans\PAGE1.TIF"); the whole path when it has fewer separators.
QString LastFolderAndName(const QString& path);

} // namespace BatchEnhance
