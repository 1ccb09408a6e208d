/*
 * Turns index records into the small states the strip draws, decoding a block of the file at a
 * time and answering later requests from memory. SetIndex has to name the file before At can find
 * anything. A failed or short read is kept like any other block, so it is not tried again until
 * the blocks are dropped.
 */
#include "review/strip/RecordStates.h"

#include "store/RecordFile.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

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

// The blocks go even when the path is the same, but the read count restarts only for another path.
void RecordStates::SetIndex(const QString& indexPath) {
    if (indexPath != m_path)
        m_reads = 0;
    m_path = indexPath;
    m_blocks.clear();
}

RecordState RecordStates::At(int32_t number) {
    if (number < 1 || m_path.isEmpty())
        return {};
    // Record 130 lies in block 2, which begins at record 129, at offset 1 within it.
    const int32_t block = (number - 1) / BlockRecords;
    auto found = m_blocks.constFind(block);
    if (found == m_blocks.constEnd()) {
        if (m_blocks.size() >= KeptBlocks)
            m_blocks.clear(); // scrolled far: what was kept is out of view
        QVector<RecordState> states;
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            std::vector<uint8_t> bytes(size_t(BlockRecords) * IndexRecord::Size);
            int error = 0;
            const size_t got = record_file::ReadAt(
                fd, bytes.data(), bytes.size(), record_file::RecordOffset(block * BlockRecords + 1), error);
            ::close(fd);
            // At the end of the file fewer bytes come back; a record cut short there is left out,
            // and its number gets the invalid state below.
            const int whole = int(got / IndexRecord::Size);
            states.reserve(whole);
            for (int i = 0; i < whole; ++i)
                states.push_back(
                    RecordState::Of(IndexRecord::Decode(bytes.data() + size_t(i) * IndexRecord::Size)));
        }
        ++m_reads;
        found = m_blocks.insert(block, states);
    }
    const int offset = (number - 1) % BlockRecords;
    return offset < found->size() ? found->at(offset) : RecordState{};
}
