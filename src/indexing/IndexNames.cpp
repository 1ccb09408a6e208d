/*
 * Holds the text rules of the index maker: how typed names become index paths, how directories are
 * shortened for display, how a companion's name is formed and which names fit a pattern. The
 * functions keep no state. A Wildcard folds its pattern once when made and then compares plain
 * ASCII names byte by byte, turning to the slower Unicode comparison for the rest.
 */
#include "indexing/IndexNames.h"

#include "platform/Numbers.h"
#include "support/modDebugLog.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

namespace IndexNames {

namespace {
// 1-based position of the later of the two separators, 0 when neither
// occurs (InStrLast's -1 for a text too short counts as none).
int32_t LastSeparator(const QString& text) {
    const int32_t back = modDebugLog::InStrLast(text, "\\");
    const int32_t slash = modDebugLog::InStrLast(text, "/");
    return std::max({back, slash, 0});
}
} // namespace

bool EndsWithSeparator(const QByteArray& path) {
    return path.endsWith('/') || path.endsWith('\\');
}

bool EndsWithSeparator(const QString& path) {
    return path.endsWith('/') || path.endsWith('\\');
}

bool TooShortForDirectory(const QByteArray& path) {
    // "C:" and an empty text are too short, while "/" is accepted as the root.
    return path.size() <= 2 && !path.startsWith('/');
}

QString IndexPathFor(const QString& typed, const QString& directory) {
    // A separator or a full stop marks a name as complete. Otherwise "photos" typed for "/data"
    // gives "/data/photos.idx".
    if (typed.contains('\\') || typed.contains('/') || typed.contains('.'))
        return typed;
    return directory + (EndsWithSeparator(directory) ? "" : "/") + typed + ".idx";
}

QString ShortDirectory(const QString& srcDir) {
    QString d = srcDir;
    if (EndsWithSeparator(d))
        d.chop(1);
    if (d.isEmpty())
        return srcDir; // the root folder "/" shows itself
    const int32_t last = LastSeparator(d);
    if (last == 0)
        return d;
    // Positions count from 1. For "/a/b/c" the last separator is at 5, the parent is "/a/b" with
    // its own at 3, and the result is "/b/c". A parent separator at 1 leaves the path whole, as in
    // "/a/b".
    const QString parent = d.left(last - 1);
    const int32_t parentLast = LastSeparator(parent);
    if (parentLast > 1)
        return d.mid(parentLast - 1);
    return d;
}

std::optional<QByteArray> CompanionName(const QByteArray& fileName, const QString& fileType,
                                        const QString& companionType) {
    // Drops the "*." and cuts by length alone, without comparing the ending: with "*.TIF" and
    // "*.FIX", "scan1.tif" loses 3 bytes and becomes "scan1.FIX".
    const qsizetype cut = QFile::encodeName(fileType.mid(2)).size();
    if (cut > fileName.size())
        return std::nullopt;
    return fileName.left(fileName.size() - cut) + QFile::encodeName(companionType.mid(2));
}

namespace {
// '*' takes any run of characters, '?' any one; both texts already folded.
template <typename Char>
bool WildcardMatch(const Char* p, const Char* pEnd, const Char* t, const Char* tEnd) {
    const Char* starP = nullptr; // just after the last '*' seen
    const Char* starT = nullptr; // where that '*' began to match
    while (t < tEnd) {
        if (p < pEnd && *p == Char('*')) {
            starP = ++p;
            starT = t;
        } else if (p < pEnd && (*p == Char('?') || *p == *t)) {
            ++p;
            ++t;
        } else if (starP) {
            // Going back to the latest '*' is enough, as an earlier one need never take more. With
            // "*.tif" and "a.b.tif" the first full stop fails at 'b', and the '*' grows until it
            // covers "a.b".
            p = starP;
            t = ++starT; // the '*' takes one character more
        } else {
            return false;
        }
    }
    while (p < pEnd && *p == Char('*'))
        ++p;
    return p == pEnd;
}

char AsciiFolded(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

Wildcard::Wildcard(const QString& pattern) : m_folded(pattern.toCaseFolded()) {
    // "*.*" is taken as every name, also one without a full stop, which the matching itself would
    // refuse.
    m_everything = pattern == "*.*" || pattern == "*";
    m_ascii = std::all_of(m_folded.begin(), m_folded.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (m_ascii)
        m_asciiFolded = m_folded.toStdString();
}

bool Wildcard::Matches(const QString& name) const {
    if (m_everything)
        return true;
    const QString text = name.toCaseFolded();
    return WildcardMatch(m_folded.constData(), m_folded.constData() + m_folded.size(), text.constData(),
                         text.constData() + text.size());
}

bool Wildcard::MatchesFileName(const char* name) const {
    if (m_everything)
        return true;
    char folded[256];
    size_t n = 0;
    for (; name[n] != '\0'; ++n) {
        // Bytes from 0x80 up need decoding and Unicode folding, which can even turn a non-ASCII
        // letter into an ASCII one. Names over 256 bytes also go that way; 256 just fit, since the
        // end is passed as a pointer and no 0 byte is stored.
        if (!m_ascii || n == sizeof folded || (unsigned char)name[n] >= 0x80)
            return Matches(QFile::decodeName(name));
        folded[n] = AsciiFolded(name[n]);
    }
    return WildcardMatch(m_asciiFolded.data(), m_asciiFolded.data() + m_asciiFolded.size(), folded,
                         folded + n);
}

QString SummaryText(int32_t runCount, int32_t totalFiles) {
    // The English text is also the key by which its translation is found, so changing a letter of
    // it loses the translation.
    return QCoreApplication::translate("IndexNames", "There where %1 files found.  (Index Total: %2)")
        .arg(FormatNumber(runCount, "#,###,##0"), FormatNumber(totalFiles, "###,###"));
}

QString FilesFoundText(int32_t directoryCount, int32_t totalFiles) {
    return QCoreApplication::translate("IndexNames", "Files found: %1  (Total Files: %2)")
        .arg(FormatNumber(directoryCount, "#,###,##0"), FormatNumber(totalFiles, "#,###,##0"));
}

QString TotalDirectoriesText(int32_t totalDirectories) {
    return QCoreApplication::translate("IndexNames", "Total Directories: %1")
        .arg(FormatNumber(totalDirectories, "#,##0"));
}

} // namespace IndexNames
