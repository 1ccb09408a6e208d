#include "review/strip/RecordStates.h"

#include <QFile>

RecordState RecordState::Of(const IndexRecord& record) {
    RecordState s;
    s.valid = true;
    // Flags count only as exactly -1, as the view filters read them.
    s.deleted = IndexRecord::IsTrue(record.Deleted);
    s.marked = IndexRecord::IsTrue(record.MarkedForRescan);
    s.enhanced = IndexRecord::IsTrue(record.Enhanced);
    s.rotation = record.RotationDegrees;
    s.fileSize = record.FileSize;
    s.imagePath = record.ImagePathTrimmed();
    return s;
}

void RecordStates::SetIndex(const QString& indexPath) {
    if (indexPath != m_path)
        m_reads = 0;
    m_path = indexPath;
    m_blocks.clear();
}

RecordState RecordStates::At(int32_t number) {
    if (number < 1 || m_path.isEmpty())
        return {};
    const int32_t block = (number - 1) / BlockRecords;
    auto found = m_blocks.constFind(block);
    if (found == m_blocks.constEnd()) {
        if (m_blocks.size() >= KeptBlocks)
            m_blocks.clear(); // scrolled far: what was kept is out of view
        QVector<RecordState> states;
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly) && file.seek(qint64(block) * BlockRecords * IndexRecord::Size)) {
            const QByteArray bytes = file.read(qint64(BlockRecords) * IndexRecord::Size);
            const int whole = int(bytes.size() / IndexRecord::Size);
            states.reserve(whole);
            for (int i = 0; i < whole; ++i)
                states.push_back(RecordState::Of(IndexRecord::Decode(
                    reinterpret_cast<const uint8_t*>(bytes.constData()) + i * IndexRecord::Size)));
        }
        ++m_reads;
        found = m_blocks.insert(block, states);
    }
    const int offset = (number - 1) % BlockRecords;
    return offset < found->size() ? found->at(offset) : RecordState{};
}
