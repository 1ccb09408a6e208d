/*
 * Drives single-image enhancement through the main window's own buttons and checks what it leaves
 * in the current record, on disk and in the recorded prompts. A test writes its image files first,
 * then calls Open, which builds an index, a Station and a window around them and shows record 1.
 * Clicks then act on the station's current record, so a test reads results from there, not from
 * the index file.
 */
#include "app/frmMain.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/Station.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A real main window on an index of a few records.
struct Enhance : ::testing::Test {
    // Members are destroyed in reverse order: the window goes before the station it was built on,
    // the station before the prompts, events and clock passed to it, and the temporary directory
    // last.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    std::unique_ptr<frmMain> window;

    QString Page(const QString& name) {
        PageMaker::PageSpec spec;
        spec.width = 400;
        spec.height = 500;
        spec.textLines = 6;
        spec.specks = 30;
        const QString path = dir.filePath(name);
        PageMaker::WritePage(PageMaker::DrawPage(spec), fixtures::Native(path), PageMaker::Format::TiffG4);
        return path;
    }
    // Call it once the image files exist, since it displays the first record. Records are numbered
    // from 1.
    void Open(const std::vector<IndexRecord>& records) {
        fixtures::WriteIndex(dir.filePath("job.idx"), records);
        station = std::make_unique<Station>(prompts, events, clock, dir.filePath("prog"),
                                            dir.filePath("registry.reg").toStdString());
        window = std::make_unique<frmMain>(*station);
        station->OpenIndexPath = dir.filePath("job.idx");
        station->RecordCount = int32_t(records.size());
        station->LoadRecord(1);
        // As opening the index does: the record shown, its commands enabled.
        window->ShowCurrentRecord();
        // Drops anything the first display recorded, so that prompts.records[0] is the first
        // message caused by the test's own click.
        prompts.Clear();
    }
    void TearDown() override {
        // The window is null if a test ends before Open.
        if (window)
            window->ForceClose = true;
    }
};
} // namespace

TEST_F(Enhance, MakesTheFixFileBesideTheImageAndOverwritesItNextTime) {
    const QString image = Page("P0001.TIF");
    Open({fixtures::Record(QFile::encodeName(image))});
    window->mcEnhanceFile->click();
    EXPECT_TRUE(prompts.records.empty()) << prompts.Texts().join("|").toStdString();
    EXPECT_EQ(station->CurrentRecord.Enhanced, -1);
    EXPECT_EQ(station->CurrentRecord.EnhancedPathTrimmed(), QFile::encodeName(image) + ".FIX");
    ASSERT_TRUE(QFileInfo(image + ".FIX").size() > 0);
    EXPECT_TRUE(window->Command8->isEnabled());
    // Five bytes, so a size above 5 after the second click shows that the file was rewritten.
    fixtures::WriteBytes(image + ".FIX", "stale");
    window->mcEnhanceFile->click();
    EXPECT_GT(QFileInfo(image + ".FIX").size(), 5); // replaced by the engine's output
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Enhance, KeepsAnExistingEnhancedPath) {
    const QString image = Page("P0001.TIF");
    // The flag is already -1 and the path ends in lower-case .fix, but no such file exists yet;
    // the click has to create it under that name.
    Open({fixtures::Record(QFile::encodeName(image), 0, 0, 0, -1, QFile::encodeName(image) + ".fix")});
    window->mcEnhanceFile->click();
    EXPECT_EQ(station->CurrentRecord.EnhancedPathTrimmed(), QFile::encodeName(image) + ".fix");
    EXPECT_TRUE(QFileInfo(image + ".fix").size() > 0);
    // Needs a case-sensitive file system; elsewhere the .fix file just written would also be found
    // as .FIX.
    EXPECT_FALSE(QFileInfo::exists(image + ".FIX"));
}

TEST_F(Enhance, MissingOrBrokenImagesAreReportedAndLeaveNoFalseFlag) {
    const QString empty = dir.filePath("EMPTY.TIF");
    // The file exists but has no bytes, and is reported as not found. The broken one below has
    // content, so it gets as far as the engine and fails there with a different title.
    fixtures::WriteBytes(empty, "");
    const QString broken = dir.filePath("BROKEN.TIF");
    fixtures::WriteBytes(broken, "this is not a picture");
    Open({fixtures::Record(QFile::encodeName(empty)), fixtures::Record(QFile::encodeName(broken))});

    window->mcEnhanceFile->click();
    // The display that follows may add its own message about the picture.
    ASSERT_GE(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text,
              "This file was not found on your system.  Please make sure that this file "
              "exists before trying to enhance it.  (Filename: " +
                  empty + ")");
    EXPECT_EQ(prompts.records[0].title, "Enhance - Error");
    EXPECT_FALSE(QFileInfo::exists(empty + ".FIX"));
    EXPECT_EQ(station->CurrentRecord.Enhanced, 0);

    // Without this, records[0] would still be the message about the empty file.
    prompts.Clear();
    station->LoadRecord(2);
    window->mcEnhanceFile->click();
    ASSERT_GE(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "Enhancement Error");
    EXPECT_TRUE(
        prompts.records[0].text.startsWith("Cannot enhance this file. Object:CleanupLib.CleanupEngine had "
                                           "this reason: "))
        << prompts.records[0].text.toStdString();
    EXPECT_TRUE(prompts.records[0].text.contains("\nError number: 4453"));
    EXPECT_EQ(station->CurrentRecord.Enhanced, 0);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Enhance, RemoveKeepsTheFileAndConfigureLeavesTheRecord) {
    const QString image = Page("P0001.TIF");
    Open({fixtures::Record(QFile::encodeName(image), 0, 0, 0, -1, "/elsewhere/old.fix")});
    window->Command8->click();
    // Removing clears only the flag; the path stays in the record.
    EXPECT_EQ(station->CurrentRecord.Enhanced, 0);
    EXPECT_EQ(station->CurrentRecord.EnhancedPathTrimmed(), "/elsewhere/old.fix");
    // With the flag at 0 the leftover path is not reused: the name is built afresh from the image,
    // unlike the record above whose flag was -1.
    window->mcEnhanceFile->click();
    EXPECT_EQ(station->CurrentRecord.EnhancedPathTrimmed(), QFile::encodeName(image) + ".FIX");
    window->Command8->click();
    EXPECT_TRUE(QFileInfo(image + ".FIX").size() > 0);

    const IndexRecord before = station->CurrentRecord;
    // Proves the dialog really opened; otherwise an unchanged record would also pass if the click
    // did nothing.
    bool shown = false;
    prompts.OnModal([&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    window->Command1->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(station->CurrentRecord, before);
}
