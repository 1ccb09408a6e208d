#pragma once
class Station;

// The File menu's output commands: scanner choice, rescan, printing, mail
// and the copy to drive A:. None of them changes the index.
namespace Output {
void SelectScanner(Station& station);
void Rescan(Station& station);
// view 0 for "Print &Image", view 1 for "Print &Enhanced Image".
void PrintView(Station& station, int view);
void MailImage(Station& station);
void CopyToFloppy(Station& station);
} // namespace Output
