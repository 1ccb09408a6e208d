/*
 * Runs the output commands (copy to floppy, mail, rescan) against a real station and main window,
 * with scripted answers in place of a user. Each test queues its answers first, calls the command,
 * and then reads back the recorded prompts and the files on disk. The fixture prepares one
 * generated page, an index of one record over it, and a temporary folder that holds everything.
 */
#include "Clock.h"
#include "Events.h"
#include "Fixtures.h"
#include "ImageView.h"
#include "OutputCommands.h"
#include "PageMaker.h"
#include "ScriptedPrompts.h"
#include "Station.h"
#include "frmMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <allheaders.h>
#include <gtest/gtest.h>

namespace {
// A station with a real main window on one record whose image exists.
struct OutputTest : ::testing::Test {
    // Declared first because the image path below is built from it, and destroyed last, after the
    // window and the station that work inside it.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    // Declared after the station it refers to, so it is destroyed before it.
    std::unique_ptr<frmMain> window;
    QString image = dir.filePath("Box 1/PAGE1.TIF");

    void SetUp() override {
        QDir().mkpath(dir.filePath("Box 1"));
        PageMaker::PageSpec spec;
        // 300 by 400 pixels at 100 dpi is a page of 3 by 4 inches, small enough to draw anew for
        // each test.
        spec.width = 300;
        spec.height = 400;
        spec.dpi = 100;
        spec.textLines = 5;
        PageMaker::WritePage(PageMaker::DrawPage(spec), fixtures::Native(image), PageMaker::Format::TiffG4, 100);
        fixtures::WriteIndex(dir.filePath("job.idx"), {fixtures::Record(QFile::encodeName(image))});
        station = std::make_unique<Station>(prompts, events, clock, dir.filePath("prog"),
                                            dir.filePath("registry.reg").toStdString());
        window = std::make_unique<frmMain>(*station);
        // The path and the count have to be in place before LoadRecord, which is given only a
        // record number.
        station->OpenIndexPath = dir.filePath("job.idx");
        station->RecordCount = 1;
        station->LoadRecord(1);
        window->ShowCurrentRecord();
        // Drops whatever the setup recorded, so that records[0] in a test is the first prompt of
        // the command under test.
        prompts.Clear();
    }
    // TearDown runs before the fixture's members are destroyed, so the flag is set by the time the
    // window goes.
    void TearDown() override { window->ForceClose = true; }
    QByteArray Bytes(const QString& path) { return fixtures::ReadBytes(path); }
};

} // namespace

TEST_F(OutputTest, FloppyCopyUsesTheProposedNameOnDriveA) {
    QTemporaryDir floppy;
    // Maps the drive letter to a temporary folder, so no real drive is needed.
    station->Paths.SetDrive("A:", floppy.path());
    prompts.Type("PAGE1.TIF"); // the proposed name accepted
    Output::CopyToFloppy(*station);
    // One question for the name and one closing message. The ASSERT stops the test here, before
    // the indexing below could run past the end.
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
    // Failures carry the bare program title, while the success message above has the command's
    // own.
    EXPECT_EQ(prompts.records.back().title, "Vantrel");
    EXPECT_TRUE(prompts.records.back().text.contains("no file name"));
    prompts.Clear();
    // This folder is not created, so the copy has nowhere to go.
    station->Paths.SetDrive("A:", dir.filePath("not mounted"));
    prompts.Type("PAGE1.TIF");
    Output::CopyToFloppy(*station);
    EXPECT_EQ(prompts.records.back().title, "Vantrel");
    EXPECT_TRUE(prompts.records.back().text.contains("Path not found") ||
                prompts.records.back().text.contains("File not found"))
        << prompts.records.back().text.toStdString();
    // The command must leave the window enabled after a failure too.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(OutputTest, MailSendsTheImageAndReportsARefusal) {
    if (!qEnvironmentVariableIsSet("VANTREL_SMTP_PORT"))
        GTEST_SKIP() << "no SMTP server (scripts/test starts one)";
    const QString server = "smtp://127.0.0.1:" + qEnvironmentVariable("VANTREL_SMTP_PORT");
    station->Settings.WriteRegSetting("Mail", "SMTP Server", server);
    // The time in milliseconds makes the text unique, so messages left in the mail folder by
    // earlier runs cannot be taken for this one.
    const QString marker = QString("note-%1").arg(QDateTime::currentMSecsSinceEpoch());
    prompts.Type("operator@example.com");
    prompts.Type("Your Requested Image"); // the default kept
    prompts.Type(marker);
    Output::MailImage(*station);
    // Three questions (address, subject, text) and the confirmation.
    ASSERT_EQ(prompts.records.size(), 4u);
    EXPECT_EQ(prompts.records[0].text, "Address:");
    EXPECT_EQ(prompts.records[0].title, "Vantrel - Send Mail");
    EXPECT_EQ(prompts.records[1].proposed, "Your Requested Image");
    EXPECT_EQ(prompts.records[3].text, "Your message has been sent.");
    // In the Maildir layout, "new" holds delivered messages that no mail reader has picked up yet.
    QDir maildir(qEnvironmentVariable("VANTREL_SMTP_MAILDIR") + "/new");
    bool found = false;
    for (const QString& f : maildir.entryList(QDir::Files)) {
        const QByteArray m = Bytes(maildir.filePath(f));
        if (m.contains(marker.toUtf8())) {
            found = true;
            EXPECT_TRUE(m.contains("filename=\"PAGE1.TIF\""));
            EXPECT_TRUE(m.contains("Subject: Your Requested Image"));
        }
    }
    EXPECT_TRUE(found);

    prompts.Clear();
    prompts.Type("refuse@example.com");
    Output::MailImage(*station);
    // 550 is the SMTP reply for a mailbox that is refused, so the server's own answer has to reach
    // the user.
    EXPECT_TRUE(prompts.records.back().text.contains("550")) << prompts.records.back().text.toStdString();
    EXPECT_NE(prompts.records.back().text, "Your message has been sent.");
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(OutputTest, RescanSavesOnlyTheAcceptedScan) {
    fixtures::UseSaneTestBackend();
    const QByteArray before = Bytes(image);
    // Two refusals and then an acceptance: the command has to scan three times and keep the third.
    prompts.Press(Prompts::No);
    prompts.Press(Prompts::No);
    prompts.Press(Prompts::Yes);
    Output::Rescan(*station);
    int asked = 0;
    // Counted by text, so other prompts recorded during the scan do not disturb the number.
    for (const auto& r : prompts.records)
        asked += r.text == "Is this scan okay?";
    EXPECT_EQ(asked, 3);
    EXPECT_NE(Bytes(image), before);
    PIX* pix = pixRead(fixtures::Native(image).c_str());
    ASSERT_NE(pix, nullptr);
    // The saved file has to be one bit deep at 100 dpi, as the page written in SetUp was.
    EXPECT_EQ(pixGetDepth(pix), 1);
    EXPECT_EQ(pixGetXRes(pix), 100);
    // pixRead hands over ownership, so the image is released here.
    pixDestroy(&pix);
    EXPECT_FALSE(station->CommandBusy);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(station->CurrentRecord.MarkedForRescan, 0); // the record is not changed
}
