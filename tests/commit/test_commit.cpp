#include "CommitFixture.h"
#include "commit/CommitCommands.h"
#include "jobs/ProgressBar.h"

#include <QAction>
#include <QLabel>
#include <cstring>
#include <sys/stat.h>

using fixtures::Record;

namespace {
const QString Closed = "This index file has been closed. All marked changes have been made permanent.";
const QString Question =
    "Doing this will make changes to this index permanent. Are you sure that you wish to do this?";
const QString Text58 =
    "There was an internal error with this program.  Please contact technical support and tell "
    "them that you recieved this error, along with error code 58x01.";
const QString Text70 =
    "You currently do not have the necessary rights to continue with this operation.  Please "
    "contact your system or network administrator before continuing.";
const QString Text75 =
    "This program was unable to complete this operation.  There was an [Access] error returned "
    "from Windows.  Please make sure that you have the rights to continue with this process, or "
    "contact your system administrator.";
} // namespace

// Every branch of the record commit over one index, committed twice: the
// second pass shows what a repeated commit does.
TEST_F(CommitTest, EachBranchOfTheRecordCommit) {
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "without a window" : "with the main window");
        if (window) {
            window->ForceClose = true;
            window.reset();
        }
        if (station) {
            UnloadBatchDialogs(*station);
            station.reset();
        }
        prompts.Clear();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const QString p1 = Page("P1.TIF", 1), f1 = Page("P1.TIF.FIX", 11);
        const QString p2 = Page("P2.TIF", 2);
        const QString p3 = dir.filePath("P3.TIF"), f3 = Page("P3.TIF.FIX", 13);
        const QString p4 = Page("P4.TIF", 4), f4 = Page("P4.TIF.FIX", 14);
        const QString p5 = Page("P5.TIF", 5), f5 = Page("P5.TIF.FIX", 15);
        const QString p6 = Page("P6.TIF", 6);
        const QString p7 = Page("P7.TIF", 7), f7 = Page("P7.TIF.FIX", 17);
        const QString p8 = dir.filePath("P8.TIF");
        const PixHolder i2 = Decode(p2), e3 = Decode(f3), i4 = Decode(p4), e4 = Decode(f4), i5 = Decode(p5),
                        e5 = Decode(f5), i6 = Decode(p6), i7 = Decode(p7), e7 = Decode(f7);
        Open({Record(Stored(p1), 90, -1, 0, -1, Stored(f1)), Record(Stored(p2), 90),
              Record(Stored(p3), 0, 0, 0, -1, Stored(f3)), Record(Stored(p4), 0, 0, 0, -1, Stored(f4)),
              Record(Stored(p5), 90, 0, 0, -1, Stored(f5)),
              Record(Stored(p6), 180, 0, 0, -1, Stored(p6) + ".FIX"),
              Record(Stored(p7), 0, 0, 0, 0, Stored(f7)), Record(Stored(p8))},
             headless);

        QString proposed;
        prompts.OnModal([&](QDialog& d) {
            auto& range = static_cast<frmBatchSettings&>(d);
            proposed = range.txtStartingIndex->text() + ".." + range.txtEndingIndex->text();
            range.OKButton->click();
            return d.result();
        });
        Commit::ProcessMultipleImages(*station);
        EXPECT_EQ(proposed, "1..8");
        ASSERT_EQ(Messages(), QStringList{Closed});
        EXPECT_EQ(Message(0).title, "Vantrel");
        EXPECT_FALSE(station->CommandBusy);
        EXPECT_EQ(station->CurrentRecordNumber, 8);

        auto after = IndexNow();
        // Deleted: both files gone, the record kept, flagged deleted and not enhanced.
        EXPECT_FALSE(QFileInfo::exists(p1));
        EXPECT_FALSE(QFileInfo::exists(f1));
        EXPECT_EQ(after[0].Deleted, -1);
        EXPECT_EQ(after[0].Enhanced, 0);
        // Turned: the file holds the turned picture, at its kept format, and the rotation is spent.
        EXPECT_TRUE(SamePixels(Decode(p2), Turned(i2, 1)));
        EXPECT_EQ(after[1].RotationDegrees, 0);
        // Missing image: the enhanced image takes its place.
        EXPECT_TRUE(SamePixels(Decode(p3), e3));
        EXPECT_FALSE(QFileInfo::exists(f3));
        EXPECT_EQ(after[2].Enhanced, 0);
        // Both files: they exchange places.
        EXPECT_TRUE(SamePixels(Decode(p4), e4));
        EXPECT_TRUE(SamePixels(Decode(f4), i4));
        EXPECT_EQ(after[3].Enhanced, -1);
        // Turned and enhanced: the enhanced image as made; the former image turned.
        EXPECT_TRUE(SamePixels(Decode(p5), e5));
        EXPECT_TRUE(SamePixels(Decode(f5), Turned(i5, 1)));
        EXPECT_EQ(after[4].RotationDegrees, 0);
        // Flag without a file, or a file without the flag: only the save.
        EXPECT_TRUE(SamePixels(Decode(p6), Turned(i6, 2)));
        EXPECT_EQ(after[5].Enhanced, -1);
        EXPECT_TRUE(SamePixels(Decode(p7), i7));
        EXPECT_TRUE(SamePixels(Decode(f7), e7));
        // Nothing on disk and no flags: nothing made.
        EXPECT_FALSE(QFileInfo::exists(p8));
        EXPECT_EQ(after[7], Record(Stored(p8)));
        // No work file is left anywhere, and the program folder is not used.
        EXPECT_EQ(Files(), (QStringList{"P2.TIF", "P3.TIF", "P4.TIF", "P4.TIF.FIX", "P5.TIF", "P5.TIF.FIX",
                                        "P6.TIF", "P7.TIF", "P7.TIF.FIX"}));
        EXPECT_EQ(Files("prog"), QStringList{"default.bmp"});

        // Again: nothing turns twice, the exchange goes back, the rest stays.
        prompts.Clear();
        station->LoadRecord(1);
        AnswerRange("1", "8");
        Commit::ProcessMultipleImages(*station);
        EXPECT_EQ(Messages(), QStringList{Closed});
        EXPECT_TRUE(SamePixels(Decode(p2), Turned(i2, 1)));
        EXPECT_TRUE(SamePixels(Decode(p4), i4));
        EXPECT_TRUE(SamePixels(Decode(f4), e4));
        EXPECT_TRUE(SamePixels(Decode(p5), Turned(i5, 1)));
        EXPECT_TRUE(SamePixels(Decode(f5), e5));
        after = IndexNow();
        EXPECT_EQ(after[0].Deleted, -1);
        EXPECT_EQ(after[3].Enhanced, -1);
    }
}

TEST_F(CommitTest, TurnedSaveKeepsFormatResolutionAndPages) {
    // A two-page G4 TIFF at 200 x 300 dpi and a JPEG, both turned a quarter.
    const QString tiff = dir.filePath("TWO.TIF");
    PixHolder a(
        pixConvertTo1(pixRead(fixtures::Native(Page("a.png", 21, PageMaker::Format::Png)).c_str()), 128));
    PixHolder b(
        pixConvertTo1(pixRead(fixtures::Native(Page("b.png", 22, PageMaker::Format::Png)).c_str()), 128));
    pixSetResolution(a.pix, 200, 300);
    pixSetResolution(b.pix, 200, 300);
    ASSERT_EQ(pixWriteTiff(fixtures::Native(tiff).c_str(), a.pix, IFF_TIFF_G4, "w"), 0);
    ASSERT_EQ(pixWriteTiff(fixtures::Native(tiff).c_str(), b.pix, IFF_TIFF_G4, "a"), 0);
    const QString jpeg = Page("P.JPG", 23, PageMaker::Format::Jpeg);
    Open({Record(Stored(tiff), 270), Record(Stored(jpeg), 90)});
    AnswerRange("1", "2");
    Commit::ProcessMultipleImages(*station);
    ASSERT_EQ(Messages(), QStringList{Closed});

    l_int32 format = 0;
    findFileFormat(fixtures::Native(tiff).c_str(), &format);
    EXPECT_EQ(format, IFF_TIFF_G4);
    PixHolder page0(pixReadTiff(fixtures::Native(tiff).c_str(), 0)),
        page1(pixReadTiff(fixtures::Native(tiff).c_str(), 1));
    EXPECT_TRUE(SamePixels(page0, Turned(a, 3)));
    EXPECT_TRUE(SamePixels(page1, Turned(b, 3)));
    EXPECT_EQ(pixGetXRes(page0.pix), 300);
    EXPECT_EQ(pixGetYRes(page0.pix), 200);
    findFileFormat(fixtures::Native(jpeg).c_str(), &format);
    EXPECT_EQ(format, IFF_JFIF_JPEG);
    const PixHolder turnedJpeg = Decode(jpeg);
    EXPECT_EQ(pixGetWidth(turnedJpeg.pix), 320); // the page was 240 + 23 % 7 * 8 = 256 wide, 320 high
    EXPECT_EQ(IndexNow()[0].RotationDegrees, 0);
}

TEST_F(CommitTest, ProcessCurrentImageAsksAndWritesTheRecordBack) {
    const QString p1 = Page("P1.TIF", 1), p2 = Page("P2.TIF", 2);
    const PixHolder i2 = Decode(p2);
    Open({Record(Stored(p1)), Record(Stored(p2))});
    station->LoadRecord(2);
    station->ShowCurrentRecord();
    station->CurrentRecord.RotationDegrees = 90; // turned in review, not yet stored

    // No: only the cancel message; the record is written back and nothing turned.
    prompts.Press(Prompts::No);
    Commit::ProcessCurrentImage(*station);
    EXPECT_EQ(Messages(), (QStringList{Question, "Operation has been canceled."}));
    EXPECT_EQ(Message(0).buttons, Prompts::YesNo);
    EXPECT_EQ(fixtures::ReadIndex(index)[1].RotationDegrees, 90);
    EXPECT_TRUE(SamePixels(Decode(p2), i2));

    // Yes, through the menu item.
    prompts.Clear();
    prompts.Press(Prompts::Yes);
    QStringList seen;
    bool busy = false;
    events.OnYield = [&](long) {
        frmStatusDialog* d = Progress();
        if (d && d->isVisible() && seen.isEmpty() && d->lblDoing->text().startsWith("Saving record")) {
            seen << d->windowTitle() << d->lblDoing->text() << d->lblFile->text()
                 << QString("%1..%2 at %3")
                        .arg(d->ProgressBar1->Min())
                        .arg(d->ProgressBar1->Max())
                        .arg(d->ProgressBar1->Value());
            busy = station->CommandBusy && !window->isEnabled();
        }
    };
    window->mcProcessImage->setEnabled(true);
    window->mcProcessImage->trigger();
    events.OnYield = nullptr;
    EXPECT_EQ(
        Messages(),
        (QStringList{Question, "This image file has been closed. All changes have been made permanent."}));
    EXPECT_EQ(seen, (QStringList{"Processing Image", "Saving record 2 of 2", "File: P2.TIF", "0..2 at 2"}));
    EXPECT_TRUE(busy);
    EXPECT_FALSE(station->CommandBusy);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(Progress()->isVisible());
    EXPECT_EQ(Progress()->windowTitle(), "Please Wait....");
    EXPECT_TRUE(SamePixels(Decode(p2), Turned(i2, 1)));
    EXPECT_EQ(fixtures::ReadIndex(index)[1].RotationDegrees, 0) << "written back at the command's end";
    EXPECT_EQ(station->CurrentRecordNumber, 2);
}

TEST_F(CommitTest, CancelStopsBeforeTheNextRecordAndRangesStayInTheIndex) {
    const QString p1 = Page("P1.TIF", 1), p2 = Page("P2.TIF", 2), p3 = Page("P3.TIF", 3);
    const PixHolder i1 = Decode(p1), i2 = Decode(p2), i3 = Decode(p3);
    Open({Record(Stored(p1), 90), Record(Stored(p2), 90), Record(Stored(p3), 90)});

    // Cancel in the range dialog.
    prompts.OnModal([](QDialog& d) {
        static_cast<frmBatchSettings&>(d).CancelButton->click();
        return d.result();
    });
    Commit::ProcessMultipleImages(*station);
    EXPECT_EQ(Messages(), QStringList{"Operation has been canceled."});

    // Cancel in the progress dialog while record 1 is committed, one record at
    // a time (with more workers the records already started finish as well).
    station->JobWorkers = 1;
    prompts.Clear();
    AnswerRange("1", "3");
    events.OnYield = [&](long) {
        if (station->CurrentRecordNumber == 1 && Progress() && Progress()->isVisible())
            Progress()->CancelButton->click();
    };
    Commit::ProcessMultipleImages(*station);
    events.OnYield = nullptr;
    EXPECT_EQ(Messages(), (QStringList{"Operation has been canceled.", Closed}));
    EXPECT_FALSE(Progress()->Canceled);
    EXPECT_TRUE(SamePixels(Decode(p1), Turned(i1, 1)));
    EXPECT_TRUE(SamePixels(Decode(p2), i2));
    EXPECT_TRUE(SamePixels(Decode(p3), i3));
    auto after = IndexNow();
    EXPECT_EQ(after[0].RotationDegrees, 0);
    EXPECT_EQ(after[1].RotationDegrees, 90);

    // A start of 0 is record 1 (not the current record again); an end past the index stops at its end.
    prompts.Clear();
    station->LoadRecord(3);
    AnswerRange("0", "99999999999");
    Commit::ProcessMultipleImages(*station);
    EXPECT_EQ(Messages(), QStringList{Closed});
    EXPECT_TRUE(SamePixels(Decode(p1), Turned(i1, 1)));
    EXPECT_TRUE(SamePixels(Decode(p2), Turned(i2, 1)));
    EXPECT_TRUE(SamePixels(Decode(p3), Turned(i3, 1)));

    // A range wholly past the index: a message, and nothing is done.
    prompts.Clear();
    const QByteArray before = fixtures::ReadBytes(index);
    AnswerRange("7", "9");
    Commit::ProcessMultipleImages(*station);
    EXPECT_EQ(Messages(),
              QStringList{"There are no records from 7 to 9 in this index.  No record has been changed."});
    EXPECT_EQ(fixtures::ReadBytes(index), before);
    EXPECT_TRUE(Progress()->isHidden());
}

// A failing file call ends the command with the message its number chooses,
// leaves the image whole and the window usable.
TEST_F(CommitTest, ErrorsAreReportedByNumber) {
    const struct {
        int error;
        bool current;
        const char* title;
        QString text; // empty: the system error report
    } table[] = {
        {EEXIST, true, "Critical Error", Text58},
        {EACCES, true, "Critical Error", Text70},
        {EBUSY, true, "Critical Error", Text75},
        {ENOSPC, true, "System Error", {}},
        {EEXIST, false, "System Error", {}},
        {EROFS, false, "Critical Error", Text70},
        {ENAMETOOLONG, false, "Critical Error", Text75},
    };
    const QString p1 = Page("P1.TIF", 1);
    const PixHolder i1 = Decode(p1);
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.current ? "current " : "multiple ") + std::strerror(row.error));
        Open({Record(Stored(p1), 90)});
        prompts.Clear();
        FaultInjection fault;
        fault.error = row.error;
        fault.onlyCall = "rename"; // the turned picture renamed over the image
        fault.failAt = 1;
        fault.Install();
        if (row.current) {
            prompts.Press(Prompts::Yes);
            Commit::ProcessCurrentImage(*station);
        } else {
            AnswerRange("1", "1");
            Commit::ProcessMultipleImages(*station);
        }
        EXPECT_TRUE(fault.fired);
        ASSERT_EQ(Messages().size(), row.current ? 2u : 1u);
        const auto& report = Message(int(Messages().size()) - 1);
        EXPECT_EQ(report.title, row.title);
        if (!row.text.isEmpty())
            EXPECT_EQ(report.text, row.text);
        else
            EXPECT_TRUE(report.text.contains(QString::number(fs::ErrnoToNumber(row.error))))
                << report.text.toStdString();
        EXPECT_TRUE(SamePixels(Decode(p1), i1)) << "the image is untouched";
        EXPECT_EQ(Files(), QStringList{"P1.TIF"}) << "no work file is left";
        EXPECT_FALSE(station->CommandBusy);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(Progress()->isVisible());
        EXPECT_EQ(station->CurrentRecord.RotationDegrees, 90) << "not turned, so still to turn";
    }

    // A write-protected image fails for real with the rights message.
    Open({Record(Stored(p1), 90)});
    prompts.Clear();
    ::chmod(fixtures::Native(p1).c_str(), 0444);
    prompts.Press(Prompts::Yes);
    Commit::ProcessCurrentImage(*station);
    ::chmod(fixtures::Native(p1).c_str(), 0644);
    EXPECT_EQ(Messages().value(1), Text70);
    EXPECT_TRUE(SamePixels(Decode(p1), i1));
}

// Whichever step of the exchange fails, both pictures stay on disk under
// names a person can find, and the image's name always holds a whole picture.
TEST_F(CommitTest, ExchangeFailingAtEachStepKeepsBothPictures) {
    // The enhanced file in another folder, as the program folder is unusable.
    const QString image = Page("P1.TIF", 1), enhanced = Page("fix/P1.FIX", 11);
    const PixHolder img = Decode(image), enh = Decode(enhanced);
    bool completed = false;
    for (int step = 1; step < 20 && !completed; ++step) {
        SCOPED_TRACE("failing change " + std::to_string(step));
        // A fresh pair for each step.
        for (const QString& f : Files())
            QFile::remove(dir.filePath(f));
        for (const QString& f : Files("fix"))
            QFile::remove(dir.filePath("fix/" + f));
        Page("P1.TIF", 1);
        Page("fix/P1.FIX", 11);
        Open({Record(Stored(image), 0, 0, 0, -1, Stored(enhanced))}, true);
        station->SetProgramFolder("/nonexistent/program/folder");
        prompts.Clear();
        FaultInjection fault;
        fault.failAt = step;
        fault.Install();
        prompts.Press(Prompts::Yes);
        Commit::ProcessCurrentImage(*station);
        fs::SetFaultHook(nullptr);

        QStringList names;
        for (const QString& f : Files())
            names << f;
        for (const QString& f : Files("fix"))
            names << "fix/" + f;
        if (!fault.fired) {
            completed = true;
            EXPECT_EQ(Messages().value(1),
                      "This image file has been closed. All changes have been made permanent.");
            EXPECT_TRUE(SamePixels(Decode(image), enh));
            EXPECT_TRUE(SamePixels(Decode(enhanced), img));
            EXPECT_EQ(names, (QStringList{"P1.TIF", "fix/P1.FIX"}));
            break;
        }
        EXPECT_EQ(Message(int(Messages().size()) - 1).title, "System Error"); // EIO is no number of the table
        EXPECT_EQ(station->CurrentRecord.Enhanced, -1);
        // The image's name holds one whole picture, one of the two.
        const PixHolder now = Decode(image);
        EXPECT_TRUE(SamePixels(now, img) || SamePixels(now, enh));
        bool hasImage = false, hasEnhanced = false;
        for (const QString& name : names) {
            const PixHolder pix = Decode(dir.filePath(name));
            hasImage |= SamePixels(pix, img);
            hasEnhanced |= SamePixels(pix, enh);
            EXPECT_TRUE(name == "P1.TIF" || name == "fix/P1.FIX" || name.startsWith("fix/P1.TIF.former"))
                << name.toStdString();
        }
        EXPECT_TRUE(hasImage && hasEnhanced) << names.join(", ").toStdString();
        if (SamePixels(now, img)) { // failed before the image was replaced: nothing else is left
            EXPECT_EQ(names, (QStringList{"P1.TIF", "fix/P1.FIX"}));
        }
    }
    EXPECT_TRUE(completed);
}

TEST_F(CommitTest, BadRecordsAndAReadOnlyIndexLoseNothing) {
    const QString p = Page("P.TIF", 1);
    const PixHolder pix = Decode(p);
    QDir().mkpath(dir.filePath("folder.TIF"));
    IndexRecord zeros = Record("");
    zeros.ImagePath = IndexRecord::Zeros();
    zeros.Enhanced = -1;
    Open({Record("", 90, 0, 0, -1, ""), zeros, Record(Stored(p), 0, 0, 0, -1, Stored(p)),
          Record(Stored(dir.filePath("folder.TIF")), 90, 0, 0, -1, Stored(p)),
          Record(Stored(p), 0, -1, 0, -1, Stored(dir.filePath("folder.TIF")))},
         true);
    // Records 1 to 4: empty, all-zero, one file as both, a folder where the image should be.
    AnswerRange("1", "4");
    Commit::ProcessMultipleImages(*station);
    // The folder cannot take the enhanced image: the access message, and the job ends there.
    EXPECT_EQ(Messages(), QStringList{Text75});
    EXPECT_EQ(station->CurrentRecordNumber, 4);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.TIF")).isDir());
    EXPECT_TRUE(SamePixels(Decode(p), pix));
    EXPECT_EQ(Files(), QStringList{"P.TIF"});
    EXPECT_EQ(IndexNow()[2].Enhanced, -1);

    // A read-only index: refused before any file is touched.
    prompts.Clear();
    station->LoadRecord(5);
    ::chmod(fixtures::Native(index).c_str(), 0444);
    AnswerRange("5", "5");
    Commit::ProcessMultipleImages(*station);
    prompts.Press(Prompts::Yes);
    Commit::ProcessCurrentImage(*station);
    ::chmod(fixtures::Native(index).c_str(), 0644);
    EXPECT_EQ(Messages(), (QStringList{Text70, Question, Text70}));
    EXPECT_TRUE(SamePixels(Decode(p), pix));
}

// A picture the view cannot show leaves the default picture in view 0: the
// commit must neither write that picture over the file nor turn the default.
TEST_F(CommitTest, AnUnreadableImageIsReportedAndNothingIsWritten) {
    const QString broken = dir.filePath("BROKEN.TIF");
    fixtures::WriteBytes(broken, "this is not a picture");
    Open({Record(Stored(broken), 90)});
    const QByteArray defaultPicture = fixtures::ReadBytes(dir.filePath("prog/default.bmp"));
    prompts.Clear();
    AnswerRange("1", "1");
    Commit::ProcessMultipleImages(*station);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Message(int(Messages().size()) - 1).title, "System Error");
    EXPECT_TRUE(Messages().last().contains("4453")) << Messages().last().toStdString();
    EXPECT_EQ(fixtures::ReadBytes(broken), "this is not a picture");
    EXPECT_EQ(fixtures::ReadBytes(dir.filePath("prog/default.bmp")), defaultPicture);
    EXPECT_EQ(station->CurrentRecord.RotationDegrees, 90);
    EXPECT_FALSE(station->CommandBusy);
    EXPECT_TRUE(window->isEnabled());
}
