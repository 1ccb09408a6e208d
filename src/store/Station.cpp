/*
 * Keeps one decoded index record in memory and moves it between the station and the open index
 * file. LoadRecord first writes the held record back, then reads the wanted one and makes it the
 * held one; StoreHeldRecord does the first half alone. HeldRecordNumber says where CurrentRecord
 * belongs on disk, and 0 means it belongs nowhere and is not written. The index is opened anew for
 * each access, so its length is measured each time.
 */
#include "store/Station.h"

#include "platform/Fs.h"
#include "platform/SystemError.h"
#include "store/RecordFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the index around each call; nothing stays open between calls.
struct Fd {
    // -1 means nothing to close. The destructor also runs when an exception leaves the caller, so
    // no descriptor leaks.
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Station::Station(Prompts& prompts, Events& events, Clock& clock, QString programFolder,
                 std::string registryPath)
    : prompts(prompts), events(events), clock(clock), Settings(std::move(registryPath)),
      m_programFolder(std::move(programFolder)) {
    Paths.Load(Settings);
}

Station::~Station() = default;

QString Station::ProgramFile(const QString& name) const {
    QString n = name;
    // One leading separator is dropped, since the return line adds its own.
    if (n.startsWith('\\') || n.startsWith('/'))
        n.remove(0, 1);
    return m_programFolder + "/" + n;
}

int32_t Station::CountRecords(const QString& indexPath) {
    int64_t length = 0;
    if (!fs::FileLengthNoThrow(QFile::encodeName(indexPath).toStdString(), &length))
        return 0;
    // Integer division drops a partial record at the end: two and a half records count as 2.
    return int32_t(length / IndexRecord::Size);
}

void Station::ClearRecordState() {
    CurrentRecord = IndexRecord{};
    OpenIndexPath.clear();
    // With no held number, the blank record above cannot be written over a real one by the next
    // load.
    HeldRecordNumber = 0;
    CurrentRecordNumber = 0;
    RecordCount = 0;
}

namespace {

// The open index for one access: read-write, or read-only when the file may
// not be written (then only an unchanged held record may be "stored").
struct OpenedIndex {
    Fd file;
    bool readOnly = false;
    int64_t recordsInFile = 0;
};

void OpenIndexFile(const std::string& path, OpenedIndex& out) {
    out.file.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // Only a refusal to write leads to a second, read-only attempt. Other failures, such as a
    // missing file, go straight to the throw below.
    if (out.file.fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        out.file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        out.readOnly = true;
    }
    if (out.file.fd < 0)
        fs::ThrowErrno(errno, "open index", path);
    struct stat st;
    if (::fstat(out.file.fd, &st) != 0)
        fs::ThrowErrno(errno, "length of index", path);
    out.recordsInFile = st.st_size / IndexRecord::Size;
}

void WriteHeld(OpenedIndex& index, const IndexRecord& record, int32_t held, const std::string& path) {
    // A position beyond the last whole record is skipped, because writing there would lengthen the
    // file.
    if (held <= 0 || held > index.recordsInFile)
        return;
    const off_t at = record_file::RecordOffset(held);
    uint8_t buf[IndexRecord::Size];
    record.Encode(buf);
    if (index.readOnly) {
        // Nothing can be stored; that is only a loss when the record changed.
        uint8_t onDisk[IndexRecord::Size];
        record_file::ReadExactly(index.file.fd, onDisk, sizeof onDisk, at, path);
        if (std::memcmp(onDisk, buf, sizeof buf) != 0)
            throw SystemError(ErrorNumber::PermissionDenied,
                              "Permission denied: the index file " + path +
                                  " is read-only; the change to record " + std::to_string(held) +
                                  " cannot be saved.",
                              "LoadRecord");
        return;
    }
    record_file::WriteExactly(index.file.fd, buf, sizeof buf, at, path);
}

} // namespace

void Station::StoreHeldRecord() {
    // After ClearRecordState both conditions hold, so nothing is opened.
    if (HeldRecordNumber == 0 || OpenIndexPath.isEmpty())
        return;
    const std::string path = QFile::encodeName(OpenIndexPath).toStdString();
    OpenedIndex index;
    OpenIndexFile(path, index);
    WriteHeld(index, CurrentRecord, HeldRecordNumber, path);
}

QByteArray Station::LoadRecord(int32_t n) {
    // An argument of 0 keeps the current number. The number is set before the file is opened, so
    // it stays changed even if the open throws.
    if (n != 0)
        CurrentRecordNumber = n;
    if (CurrentRecordNumber == 0)
        CurrentRecordNumber = 1;

    const std::string path = QFile::encodeName(OpenIndexPath).toStdString();
    OpenedIndex index;
    OpenIndexFile(path, index);
    // This must precede the read, which overwrites CurrentRecord. Loading the held record's own
    // number therefore saves its edits and reads them back.
    WriteHeld(index, CurrentRecord, HeldRecordNumber, path);

    uint8_t buf[IndexRecord::Size];
    if (CurrentRecordNumber >= 1 && CurrentRecordNumber <= index.recordsInFile) {
        record_file::ReadExactly(index.file.fd, buf, sizeof buf,
                                 record_file::RecordOffset(CurrentRecordNumber), path);
        CurrentRecord = IndexRecord::Decode(buf);
        HeldRecordNumber = CurrentRecordNumber;
    } else {
        CurrentRecord = IndexRecord{};
        HeldRecordNumber = 0;
    }
    ::close(index.file.fd);
    // The descriptor is already closed; -1 keeps the destructor from closing the same number
    // again, which may by then belong to another file.
    index.file.fd = -1;

    const QByteArray image = CurrentRecord.ImagePathTrimmed();
    int64_t length = 0;
    // A missing or empty image leaves the stored FileSize as it was. Lengths beyond the 32-bit
    // field are capped at INT32_MAX.
    if (fs::FileLengthNoThrow(Native(image), &length) && length > 0)
        CurrentRecord.FileSize = int32_t(std::min<int64_t>(length, INT32_MAX));
    return image;
}
