#pragma once
#include "store/IndexRecord.h"

#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVector>
#include <cstdint>

// What the page strip shows of a record: its review state and the image it names.
struct RecordState {
    bool valid = false; // false for a record that could not be read
    bool deleted = false;
    bool marked = false;
    bool enhanced = false;
    int rotation = 0; // pending turn, degrees
    int32_t fileSize = 0;
    QByteArray imagePath; // trimmed, as stored

    static RecordState Of(const IndexRecord& record);
};
Q_DECLARE_METATYPE(RecordState)

// Reads the states of records of an index file in blocks, read-only, the file
// opened and closed around each read, and keeps a few blocks so that
// scrolling over a region reads it once. Never touches the record held.
class RecordStates {
public:
    static constexpr int BlockRecords = 64;
    static constexpr int KeptBlocks = 32;

    void SetIndex(const QString& indexPath);
    // Forgets what was read: the file may have changed.
    void Clear() { m_blocks.clear(); }
    // Record `number` (1-based); an invalid state when it cannot be read.
    RecordState At(int32_t number);
    // How many blocks were read from the file since SetIndex.
    int Reads() const { return m_reads; }

private:
    QString m_path;
    QHash<int32_t, QVector<RecordState>> m_blocks;
    int m_reads = 0;
};
