#pragma once
#include <string>
#include <vector>

// Where Tesseract's trained data live and which of them are installed.
// Recognition needs a language's file; orientation needs "osd".
namespace TessData {

// The folder: one set by SetFolder, else $TESSDATA_PREFIX, else Debian's.
std::string Folder();
// Test seam and program option; an empty text restores the default.
void SetFolder(const std::string& folder);

// "eng+deu" as {"eng", "deu"}; empty parts are dropped.
std::vector<std::string> Languages(const std::string& languages);
// Every language of a "+"-joined list has its data file (and the list names at least one).
bool Has(const std::string& languages);
// The orientation and script data are installed.
bool HasOsd();

// The language used when none is given.
inline const char* const DefaultLanguage = "eng";

} // namespace TessData

namespace TessData {
// Tesseract's own OpenMP threads inside each page compete with the threads
// that read one page per core (measured here: a page took four times as
// long); this keeps the calling thread's pages on that thread. Call it on
// the thread that recognises, before each page; it is cheap.
void OnePageOneThread();
} // namespace TessData
