#pragma once
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>

// A batch folder made by code: pages, an index over them, and its whole
// contents for comparing one run with another.
namespace batchfolder {

struct Options {
    int pages = 10;
    int width = 240;
    int height = 320;
    bool missingImage = false; // one record names an image that is not there
};

inline QString Page(const QString& path, uint32_t seed, const Options& o) {
    PageMaker::PageSpec spec;
    spec.width = o.width + int(seed % 5) * 8;
    spec.height = o.height;
    spec.textLines = 5;
    spec.specks = 20;
    spec.seed = seed;
    spec.dpi = 200;
    spec.skewDegrees = 0.5 + (seed % 3);
    spec.blackBorder = seed % 2 == 0;
    PageMaker::WritePage(PageMaker::DrawPage(spec), fixtures::Native(path), PageMaker::Format::TiffG4, 200);
    return path;
}

// Records that every command treats differently: turns of each kind, deleted
// records, enhanced records with their enhanced image. Returns the index.
inline QString Make(const QString& folder, const Options& o = {}) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    std::vector<IndexRecord> records;
    for (int i = 0; i < o.pages; ++i) {
        const QString image = folder + QString("/P%1.TIF").arg(i, 3, 10, QChar('0'));
        if (!(o.missingImage && i == o.pages - 2))
            Page(image, uint32_t(i + 1), o);
        QByteArray enhanced;
        if (i % 5 == 3)
            enhanced = QFile::encodeName(Page(folder + QString("/E%1.TIF").arg(i), uint32_t(100 + i), o));
        IndexRecord rec =
            fixtures::Record(QFile::encodeName(image), int16_t(i % 4 * 90), int16_t(i % 7 == 5 ? -1 : 0), 0,
                             int16_t(enhanced.isEmpty() ? 0 : -1), enhanced);
        // Sizes out of name order, as a record read long ago may hold.
        rec.FileSize = (i * 7 % 10) * 1000 + 1;
        records.push_back(rec);
    }
    const QString index = folder + "/job.idx";
    fixtures::WriteIndex(index, records);
    return index;
}

// Every file under the folder by its path inside it.
inline std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = fixtures::ReadBytes(path);
    }
    return files;
}

// The contents with the index's paths written as if the batch lay in `as`.
inline std::map<QString, QByteArray> ContentsAs(const QString& folder, const QString& as) {
    std::map<QString, QByteArray> files = Contents(folder);
    std::vector<IndexRecord> records = fixtures::ReadIndex(folder + "/job.idx");
    for (IndexRecord& r : records) {
        r.SetImagePath(r.ImagePathTrimmed().replace(QFile::encodeName(folder), QFile::encodeName(as)));
        const QByteArray e = r.EnhancedPathTrimmed();
        if (!e.isEmpty() && e.at(0) != '\0')
            r.SetEnhancedPath(QByteArray(e).replace(QFile::encodeName(folder), QFile::encodeName(as)));
    }
    QByteArray bytes(int(records.size()) * IndexRecord::Size, '\0');
    for (size_t i = 0; i < records.size(); ++i)
        records[i].Encode(reinterpret_cast<uint8_t*>(bytes.data()) + i * IndexRecord::Size);
    files["job.idx"] = bytes;
    return files;
}

} // namespace batchfolder
