// Makes a small sample batch: a few scanned-looking pages as TIFF G4 and an
// index of them.
//   make_sample_batch FOLDER                 writes FOLDER/P0001.TIF ... and FOLDER/sample.idx
//   make_sample_batch --settings REG INDEX   points "Last File" of the settings file at INDEX
#include "components/pagemaker/PageMaker.h"
#include "platform/SettingsStore.h"
#include "store/IndexRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Pages are drawn without a window, so the offscreen platform is the default and no display is
    // needed; a platform already set is kept. QGuiApplication reads the variable when it is
    // constructed, so this has to come first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as args[0], so the settings form has four entries: the name,
    // --settings, REG and INDEX.
    if (args.size() == 4 && args[1] == "--settings") {
        SettingsStore store(QFile::encodeName(args[2]).toStdString());
        store.WriteRegSetting("Settings", "Last File", QDir(args[3]).absolutePath());
        store.WriteRegSetting("Settings", "Last Index", 1);
        return 0;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_sample_batch FOLDER | --settings REGISTRY INDEX\n");
        return 2;
    }
    QDir dir(args[1]);
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args[1]));
        return 1;
    }
    // Each entry varies one page: skew in degrees, a black border, specks and text lines. The
    // fourth has no title, lines, specks or border, which makes it the empty page of the batch.
    struct Page {
        const char* title;
        double skew;
        bool border;
        int specks;
        int lines;
    } pages[] = {{"Invoice 10234", 0, false, 0, 40},          {"Delivery note", 1.5, false, 40, 36},
                 {"Statement of account", -2.0, true, 0, 38}, {"", 0, false, 0, 0},
                 {"Letter of 3 May", 0.7, false, 200, 30},    {"Order form", 0, true, 20, 42}};
    QByteArray index;
    int n = 0;
    for (const Page& p : pages) {
        ++n;
        PageMaker::PageSpec spec;
        spec.title = p.title;
        spec.skewDegrees = p.skew;
        spec.blackBorder = p.border;
        spec.specks = p.specks;
        spec.textLines = p.lines;
        // The seed is the page number, so a repeated run passes the same seeds again.
        spec.seed = uint32_t(n);
        // Padded to four digits: page 3 becomes P0003.TIF.
        const QString file = dir.absoluteFilePath(QString("P%1.TIF").arg(n, 4, 10, QChar('0')));
        PageMaker::WritePage(PageMaker::DrawPage(spec), QFile::encodeName(file).toStdString(),
                             PageMaker::Format::TiffG4);
        IndexRecord r;
        r.SetImagePath(QFile::encodeName(file));
        r.EnhancedPath = IndexRecord::Zeros();
        // The size can only be read once WritePage has put the file there.
        r.FileSize = int32_t(QFileInfo(file).size());
        uint8_t buf[IndexRecord::Size];
        r.Encode(buf);
        // Records are appended whole and in page order, so record n starts at byte (n - 1) *
        // IndexRecord::Size.
        index.append(reinterpret_cast<const char*>(buf), IndexRecord::Size);
    }
    QFile idx(dir.absoluteFilePath("sample.idx"));
    if (!idx.open(QIODevice::WriteOnly | QIODevice::Truncate) || idx.write(index) != index.size()) {
        std::fprintf(stderr, "cannot write the index\n");
        return 1;
    }
    std::printf("sample batch of %d pages in %s\n", n, qPrintable(dir.absolutePath()));
    return 0;
}
