#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "output/OutputCommands.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/Station.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <allheaders.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// A station with a real main window on one record whose image exists.
struct OutputTest : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    std::unique_ptr<frmMain> window;
    QString image = dir.filePath("Box 1/PAGE1.TIF");

    void SetUp() override {
        QDir().mkpath(dir.filePath("Box 1"));
        PageMaker::PageSpec spec;
        spec.width = 300;
        spec.height = 400;
        spec.dpi = 100;
        spec.textLines = 5;
        PageMaker::WritePage(PageMaker::DrawPage(spec), fixtures::Native(image), PageMaker::Format::TiffG4,
                             100);
        fixtures::WriteIndex(dir.filePath("job.idx"), {fixtures::Record(QFile::encodeName(image))});
        station = std::make_unique<Station>(prompts, events, clock, dir.filePath("prog"),
                                            dir.filePath("registry.reg").toStdString());
        window = std::make_unique<frmMain>(*station);
        station->OpenIndexPath = dir.filePath("job.idx");
        station->RecordCount = 1;
        station->LoadRecord(1);
        window->ShowCurrentRecord();
        prompts.Clear();
    }
    void TearDown() override { window->ForceClose = true; }
    QByteArray Bytes(const QString& path) { return fixtures::ReadBytes(path); }
};

} // namespace

TEST_F(OutputTest, FloppyCopyUsesTheProposedNameOnDriveA) {
    QTemporaryDir floppy;
    station->Paths.SetDrive("A:", floppy.path());
    prompts.Type("PAGE1.TIF"); // the proposed name accepted
    Output::CopyToFloppy(*station);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].text, "File name to use:");
    EXPECT_EQ(prompts.records[0].title, "Vantrel - Send to floppy");
    EXPECT_EQ(prompts.records[0].proposed, "PAGE1.TIF");
    EXPECT_EQ(prompts.records[1].text, "The image has been sent to the floppy disk.");
    EXPECT_EQ(prompts.records[1].title, "Vantrel - Send to floppy");
    EXPECT_EQ(Bytes(floppy.filePath("PAGE1.TIF")), Bytes(image));

    // An empty name and a drive that is not there are reported, nothing written.
    prompts.Clear();
    prompts.Type("");
    Output::CopyToFloppy(*station);
    EXPECT_EQ(prompts.records.back().title, "Vantrel");
    EXPECT_TRUE(prompts.records.back().text.contains("no file name"));
    prompts.Clear();
    station->Paths.SetDrive("A:", dir.filePath("not mounted"));
    prompts.Type("PAGE1.TIF");
    Output::CopyToFloppy(*station);
    EXPECT_EQ(prompts.records.back().title, "Vantrel");
    EXPECT_TRUE(prompts.records.back().text.contains("Path not found") ||
                prompts.records.back().text.contains("File not found"))
        << prompts.records.back().text.toStdString();
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(OutputTest, FloppyNameMustBeAPlainFileNameOnTheVolume) {
    QTemporaryDir outer;
    const QString floppy = outer.filePath("floppy");
    QDir().mkpath(floppy + "/sub");
    station->Paths.SetDrive("A:", floppy);
    for (const char* answer :
         {"../x.jpg", "..\\x.jpg", "sub/x.jpg", "sub\\x.jpg", "/tmp/x.jpg", "..", "x\n.jpg"}) {
        prompts.Clear();
        prompts.Type(answer);
        Output::CopyToFloppy(*station);
        ASSERT_EQ(prompts.records.size(), 2u) << answer;
        EXPECT_EQ(prompts.records[1].title, "Vantrel");
        EXPECT_EQ(prompts.records[1].text,
                  QString("Path/File access error: \"%1\" is not a plain file name. Give a "
                          "name without folders.")
                      .arg(answer));
    }
    EXPECT_FALSE(QFile::exists(outer.filePath("x.jpg")));
    EXPECT_FALSE(QFile::exists(floppy + "/sub/x.jpg"));
    EXPECT_FALSE(QFile::exists("/tmp/x.jpg"));
}

// A full disk in drive A: a small file system filled up (mounted for the test when running as root).
TEST_F(OutputTest, FloppyErrorsNameTheTargetFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    QTemporaryDir floppy;
    const QByteArray mountPoint = floppy.path().toLocal8Bit();
    if (mount("vantrel-floppy", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a file system here";
    {
        QFile filler(floppy.filePath("filler"));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    station->Paths.SetDrive("A:", floppy.path());
    prompts.Type("FULL.TIF");
    Output::CopyToFloppy(*station);
    const QStringList left = QDir(floppy.path()).entryList(QDir::Files | QDir::Hidden);
    umount2(mountPoint.constData(), MNT_DETACH);

    ASSERT_EQ(prompts.records.size(), 2u);
    const QString said = prompts.records[1].text;
    EXPECT_EQ(said, "Disk full (copy " + image + " to " + floppy.filePath("FULL.TIF") + ")");
    EXPECT_EQ(left, QStringList{"filler"});
}

TEST_F(OutputTest, MailSendsTheImageAndReportsARefusal) {
    if (!qEnvironmentVariableIsSet("VANTREL_SMTP_PORT"))
        GTEST_SKIP() << "no SMTP server (scripts/test starts one)";
    const QString server = "smtp://127.0.0.1:" + qEnvironmentVariable("VANTREL_SMTP_PORT");
    station->Settings.WriteRegSetting("Mail", "SMTP Server", server);
    const QString marker = QString("note-%1").arg(QDateTime::currentMSecsSinceEpoch());
    prompts.Type("operator@example.com");
    prompts.Type("Your Requested Image"); // the default kept
    prompts.Type(marker);
    Output::MailImage(*station);
    ASSERT_EQ(prompts.records.size(), 4u);
    EXPECT_EQ(prompts.records[0].text, "Address:");
    EXPECT_EQ(prompts.records[0].title, "Vantrel - Send Mail");
    EXPECT_EQ(prompts.records[1].proposed, "Your Requested Image");
    EXPECT_EQ(prompts.records[3].text, "Your message has been sent.");
    QDir maildir(qEnvironmentVariable("VANTREL_SMTP_MAILDIR") + "/new");
    bool found = false;
    for (const QString& f : maildir.entryList(QDir::Files)) {
        const QByteArray m = Bytes(maildir.filePath(f));
        if (m.contains(marker.toUtf8())) {
            found = true;
            // A name without blanks needs no quotes.
            static const QRegularExpression name(R"(filename="?PAGE1\.TIF"?\r?\n)");
            EXPECT_TRUE(name.match(QString::fromUtf8(m)).hasMatch()) << m.left(800).toStdString();
            EXPECT_TRUE(m.contains("Subject: Your Requested Image"));
        }
    }
    EXPECT_TRUE(found);

    prompts.Clear();
    prompts.Type("refuse@example.com");
    Output::MailImage(*station);
    EXPECT_TRUE(prompts.records.back().text.contains("550")) << prompts.records.back().text.toStdString();
    EXPECT_NE(prompts.records.back().text, "Your message has been sent.");
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(OutputTest, RescanSavesOnlyTheAcceptedScan) {
    fixtures::UseSaneTestBackend();
    const QByteArray before = Bytes(image);
    prompts.Press(Prompts::No);
    prompts.Press(Prompts::No);
    prompts.Press(Prompts::Yes);
    Output::Rescan(*station);
    int asked = 0;
    for (const auto& r : prompts.records)
        asked += r.text == "Is this scan okay?";
    EXPECT_EQ(asked, 3);
    EXPECT_NE(Bytes(image), before);
    PIX* pix = pixRead(fixtures::Native(image).c_str());
    ASSERT_NE(pix, nullptr);
    EXPECT_EQ(pixGetDepth(pix), 1);
    EXPECT_EQ(pixGetXRes(pix), 100);
    pixDestroy(&pix);
    EXPECT_FALSE(station->CommandBusy);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(station->CurrentRecord.MarkedForRescan, 0); // the record is not changed
}

// A record whose image file is missing shows the program's default picture;
// the accepted scan still goes to the record's own file, in the format its
// extension names, and the default picture is left as it was. Answering No
// there says nothing and scans again.
TEST_F(OutputTest, RescanOfAMissingImageWritesTheRecordsOwnFile) {
    fixtures::UseSaneTestBackend();
    QDir().mkpath(dir.filePath("prog"));
    ASSERT_TRUE(QFile::copy(QString(VANTREL_DATA_DIR) + "/default.bmp", dir.filePath("prog/default.bmp")));
    const QByteArray defaultPicture = Bytes(dir.filePath("prog/default.bmp"));
    const struct {
        const char* name;
        int format;
    } table[] = {
        {"NEW.TIF", IFF_TIFF_G4}, {"new.png", IFF_PNG}, {"new.jpg", IFF_JFIF_JPEG}, {"new.bmp", IFF_BMP}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const QString missing = dir.filePath(QString("Box 1/") + row.name);
        fixtures::WriteIndex(dir.filePath("job.idx"), {fixtures::Record(QFile::encodeName(missing))});
        station->ClearRecordState();
        station->OpenIndexPath = dir.filePath("job.idx");
        station->RecordCount = 1;
        station->LoadRecord(1);
        window->ShowCurrentRecord();
        ASSERT_EQ(window->Panel[0]->text(), "File not found: " + missing);
        prompts.Clear();
        prompts.Press(Prompts::No);
        prompts.Press(Prompts::Yes);
        Output::Rescan(*station);

        QStringList texts;
        for (const auto& r : prompts.records)
            texts << r.text;
        EXPECT_EQ(texts, (QStringList{"Is this scan okay?", "Is this scan okay?"}));
        EXPECT_EQ(Bytes(dir.filePath("prog/default.bmp")), defaultPicture);
        l_int32 format = IFF_UNKNOWN;
        ASSERT_EQ(findFileFormat(fixtures::Native(missing).c_str(), &format), 0);
        if (row.format == IFF_TIFF_G4) {
            EXPECT_TRUE(L_FORMAT_IS_TIFF(format)) << format;
        } else {
            EXPECT_EQ(format, row.format);
        }
        EXPECT_EQ(QDir(dir.filePath("Box 1")).entryList(QDir::Files).size(), &row - table + 2)
            << "the page, the scans so far, and no work file";
        EXPECT_FALSE(station->CommandBusy);
        EXPECT_TRUE(window->isEnabled());
    }
}

// SANE reads its configuration once per process, and this executable's
// process may already have found the test backend: the check runs in a fresh
// child whose configuration names no backend at all.
TEST_F(OutputTest, RescanWithoutAnyScannerOnlySaysSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QTemporaryDir empty;
            fixtures::WriteBytes(empty.filePath("dll.conf"), "");
            qputenv("SANE_CONFIG_DIR", empty.path().toLocal8Bit());
            const QByteArray before = Bytes(image);
            Output::Rescan(*station);
            const bool onlyTheMessage =
                prompts.records.size() == 1 &&
                prompts.records[0].text == "There are no compatible TWAIN scanners found on this computer." &&
                prompts.records[0].title == "Vantrel";
            const bool untouched = Bytes(image) == before && !station->CommandBusy && window->isEnabled();
            for (const auto& r : prompts.records)
                fprintf(stderr, "prompt: %s\n", qPrintable(r.text));
            fprintf(stderr, onlyTheMessage && untouched ? "no-scanner ok\n" : "no-scanner wrong\n");
            fflush(stderr);
            std::_Exit(onlyTheMessage && untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "no-scanner ok");
}

// A write-protected disk in drive A: a read-only file system (mounted for the
// test when running as root, who is not stopped by permission bits).
TEST_F(OutputTest, FloppyCopyToAWriteProtectedDiskIsReported) {
    QTemporaryDir floppy;
    bool mounted = false;
    if (geteuid() == 0) {
        mounted = mount("vantrel-floppy", floppy.path().toLocal8Bit().constData(), "tmpfs", MS_RDONLY,
                        "size=64k") == 0;
        if (!mounted)
            GTEST_SKIP() << "cannot mount a read-only file system here";
    } else {
        QFile::setPermissions(floppy.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    station->Paths.SetDrive("A:", floppy.path());
    prompts.Type("PAGE1.TIF");
    Output::CopyToFloppy(*station);
    const QString said = prompts.records.back().text;
    const bool exists = QFile::exists(floppy.filePath("PAGE1.TIF"));
    const QStringList left =
        QDir(floppy.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (mounted)
        umount2(floppy.path().toLocal8Bit().constData(), MNT_DETACH);
    else
        QFile::setPermissions(floppy.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records.back().title, "Vantrel");
    EXPECT_NE(said, "The image has been sent to the floppy disk.");
    EXPECT_TRUE(said.contains("Permission denied") || said.contains("read-only") ||
                said.contains("Read-only"))
        << said.toStdString();
    EXPECT_FALSE(exists);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    EXPECT_TRUE(window->isEnabled());
}
