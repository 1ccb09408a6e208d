/*
 * Prints records of an index on stdout, one per line, as tab-separated text or as JSON. IndexJob
 * parses the command line, opens the index and supplies the record numbers; the bytes are then
 * read through a separate read-only QFile, decoded by IndexRecord and formatted by Line. The first
 * record that cannot be read ends the run, so lines already printed can stand beside a failing
 * exit status.
 */
#include "cli/ListCommand.h"

#include "cli/IndexJob.h"
#include "platform/Fs.h"
#include "platform/SystemError.h"
#include "store/IndexRecord.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand",
    "Usage: vantrel-batch list INDEX [--from N] [--to N] [--shard K/N] [--json]\n"
    "\n"
    "Prints the records FROM to TO of INDEX on stdout, one line each, as the\n"
    "file holds them (the index is not changed):\n"
    "  NUMBER <tab> DELETED ENHANCED MARKED ROTATION <tab> SIZE <tab> IMAGE <tab> ENHANCED-PATH\n"
    "with the flags as 0 or 1. With --json each record is one JSON object on its\n"
    "own line: record, image, enhanced_path, deleted, enhanced,\n"
    "marked_for_rescan, rotation, file_size.\n"
    "\n"
    "Exit status: 0 listed, 1 the index could not be read, 2 the command line was wrong.\n");

// A path as the operator reads it: a path never filled in (code 0) is empty.
QByteArray Shown(const QByteArray& path) {
    // The path is cut at its first zero byte: "A.TIF" followed by code 0 and leftovers gives
    // "A.TIF", and a path that starts with code 0 gives an empty one.
    const int nul = path.indexOf('\0');
    return nul < 0 ? path : path.left(nul);
}

QByteArray Line(int32_t number, const IndexRecord& r, bool json) {
    const auto flag = [](int16_t f) { return IndexRecord::IsTrue(f); };
    if (json) {
        QJsonObject o;
        o["record"] = number;
        // JSON needs a QString, so the bytes are decoded as a file name; the text form below
        // writes them undecoded.
        o["image"] = QFile::decodeName(Shown(r.ImagePathTrimmed()));
        o["enhanced_path"] = QFile::decodeName(Shown(r.EnhancedPathTrimmed()));
        o["deleted"] = flag(r.Deleted);
        o["enhanced"] = flag(r.Enhanced);
        o["marked_for_rescan"] = flag(r.MarkedForRescan);
        o["rotation"] = r.RotationDegrees;
        o["file_size"] = r.FileSize;
        // The compact form has no line breaks, which keeps each object on one line.
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    return QByteArray::number(number) + '\t' + QByteArray::number(int(flag(r.Deleted))) + ' ' +
           QByteArray::number(int(flag(r.Enhanced))) + ' ' +
           QByteArray::number(int(flag(r.MarkedForRescan))) + ' ' + QByteArray::number(r.RotationDegrees) +
           '\t' + QByteArray::number(r.FileSize) + '\t' + r.ImagePathTrimmed() + '\t' +
           r.EnhancedPathTrimmed();
}

int Run(const QStringList& args, std::ostream& out, std::ostream& err) {
    IndexJob job({"list", {}, {"json"}, true, false, false, 1}, out, err);
    if (!job.Open(args))
        return job.ExitCode();
    const bool json = job.Args().Has("json");
    QFile file(job.station().OpenIndexPath);
    if (!file.open(QIODevice::ReadOnly))
        return job.Fail("cannot open the index: " + file.errorString());
    for (int32_t number : job.Numbers()) {
        uint8_t buf[IndexRecord::Size];
        // Record numbers start at 1, so record 3 begins at byte 2 * Size. Seeking each time allows
        // gaps between the numbers, and a short read counts as a failure, so Decode gets only a
        // full buffer.
        if (!file.seek(qint64(number - 1) * IndexRecord::Size) ||
            file.read(reinterpret_cast<char*>(buf), sizeof buf) != sizeof buf)
            return job.Fail(QString("cannot read record %1: %2").arg(number).arg(file.errorString()));
        out << Line(number, IndexRecord::Decode(buf), json).toStdString() << "\n";
    }
    // Flushed before the stream is tested, so that a failed write of the last buffered lines still
    // reaches the exit status.
    out.flush();
    return out ? CliExit::Ok : CliExit::Failed;
}
} // namespace

CliCommand ListCommand() {
    return {"list", QT_TRANSLATE_NOOP("CliCommand", "print the records of an index, as lines or JSON"), Help,
            &Run};
}
