#pragma once
#include "store/IndexRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// Index files for the benchmarks, written in one go.
inline void WriteIndexFile(const QString& path, const std::vector<IndexRecord>& records, int repeat = 1) {
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * repeat * IndexRecord::Size);
    uint8_t buf[IndexRecord::Size];
    for (int n = 0; n < repeat; ++n)
        for (const IndexRecord& r : records) {
            r.Encode(buf);
            bytes.append(reinterpret_cast<const char*>(buf), IndexRecord::Size);
        }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A temporary folder with one 4 KiB image and an index of `records` records
// that all name it, so each step costs a real image look-up.
struct RepeatedBatch {
    QTemporaryDir dir;
    QString index = dir.filePath("big.idx");
    explicit RepeatedBatch(int records) {
        const QString image = dir.filePath("P0001.TIF");
        QFile img(image);
        img.open(QIODevice::WriteOnly);
        img.write(QByteArray(4096, 'x'));
        img.close();
        IndexRecord r;
        r.SetImagePath(QFile::encodeName(image));
        r.FileSize = 4096;
        WriteIndexFile(index, {r}, records);
    }
};
