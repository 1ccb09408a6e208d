#pragma once
#include <QString>
#include <cstdint>
class Station;
class ReviewWindow;

// Start-up, Load Index, Close Index, Shutdown, Set Delay and the settings table.
namespace Startup {
void Run(Station& station, ReviewWindow& window);
void LoadIndex(Station& station, ReviewWindow& window);
// The folder Load Index opens in: that of the open index, else of the index
// open last; empty when that folder does not exist.
QString IndexFolder(Station& station);
void CloseIndex(Station& station, ReviewWindow& window);
// Returns false when the operator chose to keep the program running.
bool Shutdown(Station& station, ReviewWindow& window);
void SetDelay(Station& station);

void ReadSettings(Station& station);
void WriteSettings(Station& station);
// Fills StatusTips from help.dat; false when the file is short (the message has been shown).
bool LoadHelpFile(Station& station);
// Opens an index file: record state cleared, count from the file, the record read and shown.
// Reports a file that cannot be opened and leaves no index open.
void OpenIndex(Station& station, ReviewWindow& window, QString path, int32_t recordNumber);
} // namespace Startup
