#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>

// One 2060-byte record of an index file, little-endian on disk:
// Deleted, Enhanced, MarkedForRescan, RotationDegrees (16-bit), FileSize (32-bit),
// ImagePath and EnhancedPath (1024 bytes each, space-padded raw file-system bytes).
struct IndexRecord {
    static constexpr int Size = 2060;
    static constexpr int PathSize = 1024;
    using PathText = std::array<char, PathSize>;

    int16_t Deleted = 0;
    int16_t Enhanced = 0;
    int16_t MarkedForRescan = 0;
    int16_t RotationDegrees = 0;
    int32_t FileSize = 0;
    PathText ImagePath = Blank();
    PathText EnhancedPath = Blank();

    void Encode(uint8_t* out) const;
    static IndexRecord Decode(const uint8_t* in);

    // Stored as the text cut to 1024 bytes and padded with spaces.
    static PathText MakeText(const QByteArray& text);
    static PathText Blank(); // all spaces: a text set to ""
    static PathText Zeros(); // all code 0: a path never filled in
    // Leading and trailing spaces removed; code 0 is not a space.
    static QByteArray Trimmed(const PathText& text);

    QByteArray ImagePathTrimmed() const { return Trimmed(ImagePath); }
    QByteArray EnhancedPathTrimmed() const { return Trimmed(EnhancedPath); }
    void SetImagePath(const QByteArray& path) { ImagePath = MakeText(path); }
    void SetEnhancedPath(const QByteArray& path) { EnhancedPath = MakeText(path); }

    static bool IsTrue(int16_t flag) { return flag == -1; }
    bool operator==(const IndexRecord&) const = default;
};
