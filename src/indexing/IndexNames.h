#pragma once
#include "store/IndexWriter.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

// The name and text rules of the index maker, free of widgets and files so
// that each is tested on its own. Native paths are raw file-system bytes.
namespace IndexNames {

// Either separator ends a folder: an index may come from a Windows station.
bool EndsWithSeparator(const QByteArray& path);
bool EndsWithSeparator(const QString& path);

// Too short to name a directory ("", "C:"). A native absolute path ("/",
// "/a") is a real directory here even when it is that short.
bool TooShortForDirectory(const QByteArray& path);

// The index file of a run: the typed name as it stands when it holds a
// separator or a full stop, else the directory, a separator, the name and ".idx".
QString IndexPathFor(const QString& typed, const QString& directory);

// The first record number an append writes (the index writer's rule).
inline int32_t FirstAppendRecord(int64_t fileLength) {
    return IndexWriter::FirstAppendRecord(fileLength);
}

// The directory as the progress dialog shows it: the last two folders
// ("C:\Scans\Box1" -> "\Scans\Box1"), a short path whole.
QString ShortDirectory(const QString& srcDir);

// The companion of an image file: as many characters cut from the end of the
// name as the file type has after its first two, then the companion type
// without its first two ("PAGE1.TIF", "*.TIF", "*.FIX" -> "PAGE1.FIX").
// None when the name is shorter than the cut.
std::optional<QByteArray> CompanionName(const QByteArray& fileName, const QString& fileType,
                                        const QString& companionType);

// A wildcard pattern ('*', '?'; "*.*" is every name) matched without regard
// to letter case. The pattern is prepared once per directory.
class Wildcard {
public:
    explicit Wildcard(const QString& pattern);
    bool Matches(const QString& name) const;
    // The same for a name as the file system gives it; plain ASCII names are
    // matched without being converted (a directory may hold tens of thousands).
    bool MatchesFileName(const char* name) const;

private:
    QString m_folded;
    std::string m_asciiFolded; // the pattern, when it is plain ASCII
    bool m_ascii = false;
    bool m_everything = false;
};

// "There where 3 files found.  (Index Total: 12)"
QString SummaryText(int32_t runCount, int32_t totalFiles);
// "Files found: 3  (Total Files: 12)"
QString FilesFoundText(int32_t directoryCount, int32_t totalFiles);
// "Total Directories: 4"
QString TotalDirectoriesText(int32_t totalDirectories);

} // namespace IndexNames
