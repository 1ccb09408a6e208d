#include "BatchFixture.h"
#include "fixtures/WindowUi.h"
#include "jobs/DoTimes.h"
#include "jobs/OwnedWindow.h"
#include "jobs/ProgressBar.h"
#include "jobs/UpDown.h"
#include "jobs/frmStatusDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

// ---------------------------------------------------------------- DoTimes

TEST(DoTimes, ElevenCallsFormTheFirstAverage) {
    // A first call, then ten calls 4 seconds apart, 20 records to go at the start.
    TimingState state;
    const double start = 36000.3;
    for (int call = 0; call < 11; ++call) {
        const TimesText text = DoTimes(state, start + 4 * call, 20, 10);
        if (call < 10) {
            EXPECT_EQ(text.TimeTook, "Last image took <1 seconds") << call;
            EXPECT_EQ(text.EstTime, "Estimated time to complete is 00:00:00") << call;
        } else {
            // (0 + 10 x 4 + 0) / 11 = 3.6 -> 4 seconds a record, 10 records left.
            EXPECT_EQ(state.AverageSeconds, 4);
            EXPECT_EQ(state.SampleCount, 0);
            EXPECT_EQ(text.TimeTook, "Last image took 4 seconds");
            EXPECT_EQ(text.EstTime, "Estimated time to complete is 00:00:40");
        }
    }
}

TEST(DoTimes, OneCallFromAKnownState) {
    auto samples = [](int32_t each) {
        std::array<int32_t, 11> s{};
        s.fill(each);
        return s;
    };
    const struct {
        const char* name;
        TimingState before;
        double now, max, value;
        const char* timeTook;
        const char* estTime;
        int32_t average;
        int16_t sampleCount;
    } table[] = {
        {"380 records at 7 seconds",
         {36000, samples(7), 3, 7},
         36007,
         400,
         20,
         "Last image took 7 seconds",
         "Estimated time to complete is 00:44:20",
         7,
         4},
        {"three digits of hours",
         {36000, samples(360), 5, 360},
         36360,
         1001,
         0,
         "Last image took 360 seconds",
         "Estimated time to complete is 100:06:00",
         360,
         6},
        {"the previous average is part of the sum",
         {36000, samples(2), 10, 10},
         36002,
         5,
         4,
         "Last image took 2 seconds",
         "Estimated time to complete is 00:00:03",
         3,
         0},
        {"halves round to even",
         {36000, samples(1), 1, 1},
         36002.5,
         10,
         9,
         "Last image took 2 seconds",
         "Estimated time to complete is 00:00:01",
         1,
         2},
        {"no average yet",
         {36000, {}, 4, 0},
         36030,
         500,
         1,
         "Last image took <1 seconds",
         "Estimated time to complete is 00:00:00",
         0,
         5},
        {"across midnight",
         {86399, samples(1), 2, 1},
         0.6,
         3,
         1,
         "Last image took 2 seconds",
         "Estimated time to complete is 00:00:02",
         1,
         3},
    };
    for (const auto& row : table) {
        TimingState state = row.before;
        const TimesText text = DoTimes(state, row.now, row.max, row.value);
        EXPECT_EQ(text.TimeTook, row.timeTook) << row.name;
        EXPECT_EQ(text.EstTime, row.estTime) << row.name;
        EXPECT_EQ(state.AverageSeconds, row.average) << row.name;
        EXPECT_EQ(state.SampleCount, row.sampleCount) << row.name;
        EXPECT_NE(state.LastTick, 0) << row.name;
    }
}

// ---------------------------------------------------------------- range dialog

using RangeDialog = BatchTest;

TEST_F(RangeDialog, StartsWithItsDocumentedStateAndIsMadeOnce) {
    Open({fixtures::Record("a"), fixtures::Record("b"), fixtures::Record("c")});
    frmBatchSettings& d = BatchSettings(*station);
    EXPECT_EQ(&d, &BatchSettings(*station));
    EXPECT_EQ(d.windowTitle(), "Setup Batch Processing");
    EXPECT_EQ(d.Label1->text(), "Starting Index:");
    EXPECT_EQ(d.Label2->text(), "Ending Index:");
    EXPECT_EQ(d.txtStartingIndex->text(), "1");
    EXPECT_EQ(d.txtEndingIndex->text(), "EOF");
    EXPECT_EQ(d.UpDown1->Min(), 1);
    EXPECT_EQ(d.UpDown1->Max(), 3);
    EXPECT_EQ(d.UpDown2->Max(), 3);
    EXPECT_EQ(d.OKButton->text(), "OK");
    EXPECT_TRUE(d.OKButton->isDefault());
    EXPECT_EQ(d.CancelButton->text(), "Cancel");
    EXPECT_EQ(d.Check1->text(), "Special Processing");
    EXPECT_FALSE(d.Check1->isChecked());
    EXPECT_FALSE(d.SpecialProcessing);
    EXPECT_EQ(d.Frame1->title(), "Special Processing Options:");
    EXPECT_FALSE(d.Frame1->isEnabled());
    EXPECT_EQ(d.Check2->text(), "Image size is:");
    ASSERT_EQ(d.cmbFileSizeOption->count(), 3);
    EXPECT_EQ(d.cmbFileSizeOption->itemText(0), "equal to");
    EXPECT_EQ(d.cmbFileSizeOption->itemText(2), "more then");
    EXPECT_EQ(d.cmbFileSizeOption->currentText(), "less then");
    EXPECT_EQ(d.txtFileSize->text(), "0");
    EXPECT_TRUE(d.txtFileSize->alignment() & Qt::AlignRight);
    EXPECT_EQ(d.Label4->text(), "kbytes.");
    EXPECT_EQ(d.chkSkipExistingFix->text(), "Skip images with existing enhancements.");
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(RangeDialog, OkRefusesAStartAboveTheEnd) {
    Open({fixtures::Record("a"), fixtures::Record("b"), fixtures::Record("c"), fixtures::Record("d"),
          fixtures::Record("e")});
    const struct {
        const char* start;
        const char* end;
        bool accepted;
    } table[] = {{"5", "3", false}, {"1", "EOF", false},   {"3", "3", true},     {"", "", true},
                 {"-5", "2", true}, {"2x", "10abc", true}, {"3.7", "3.5", false}};
    for (const auto& row : table) {
        prompts.Clear();
        bool stayedOpen = false;
        prompts.OnModal([&](QDialog& d) {
            auto& range = static_cast<frmBatchSettings&>(d);
            range.txtStartingIndex->setText(row.start);
            range.txtEndingIndex->setText(row.end);
            range.show();
            range.OKButton->click();
            stayedOpen = range.isVisible();
            if (stayedOpen) { // the operator gives up with Cancel
                EXPECT_EQ(range.txtStartingIndex->text(), row.start);
                EXPECT_EQ(range.txtEndingIndex->text(), row.end);
                range.CancelButton->click();
            }
            return d.result();
        });
        const bool ran = AskBatchRange(*station, "1", "5");
        EXPECT_EQ(ran, row.accepted) << row.start << " " << row.end;
        EXPECT_EQ(stayedOpen, !row.accepted) << row.start << " " << row.end;
        if (!row.accepted) {
            ASSERT_EQ(prompts.records.size(), 2u);
            EXPECT_EQ(prompts.records[1].text,
                      "The ending index must be larger then the starting index.  Please change one of them.");
            EXPECT_EQ(prompts.records[1].title, "Batch Processing - Error");
            EXPECT_EQ(prompts.records[1].buttons, Prompts::OkOnly);
        } else {
            EXPECT_EQ(prompts.records.size(), 1u);
        }
    }
}

TEST_F(RangeDialog, CancelEscapeAndTheCloseBoxAllCancel) {
    Open({fixtures::Record("a")});
    using Leave = std::function<void(frmBatchSettings&)>;
    const std::pair<const char*, Leave> ways[] = {
        {"Cancel", [](frmBatchSettings& d) { d.CancelButton->click(); }},
        {"Escape",
         [](frmBatchSettings& d) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&d, &key);
         }},
        {"close box", [](frmBatchSettings& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        prompts.OnModal([&](QDialog& d) {
            d.show();
            leave(static_cast<frmBatchSettings&>(d));
            EXPECT_FALSE(d.isVisible()) << name;
            return d.result();
        });
        EXPECT_FALSE(AskBatchRange(*station, "1", "1")) << name;
        EXPECT_TRUE(BatchSettings(*station).UserCanceled) << name;
    }
    // Enter presses OK.
    prompts.OnModal([](QDialog& d) {
        d.show();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &key);
        return d.result();
    });
    EXPECT_TRUE(AskBatchRange(*station, "1", "1"));
    EXPECT_FALSE(BatchSettings(*station).UserCanceled);
}

TEST_F(RangeDialog, SpinnersWriteTheirOwnValuesAndFollowTheOpenIndex) {
    Open({fixtures::Record("a"), fixtures::Record("b"), fixtures::Record("c")});
    frmBatchSettings& d = BatchSettings(*station);
    d.txtStartingIndex->setText("50");
    d.UpDown1->UpButton->click();
    EXPECT_EQ(d.txtStartingIndex->text(), "2"); // the spinner's value, not 51
    d.UpDown1->UpButton->click();
    d.UpDown1->UpButton->click(); // stays at the record count
    EXPECT_EQ(d.txtStartingIndex->text(), "3");
    d.UpDown2->UpButton->click();
    d.UpDown2->DownButton->click();
    EXPECT_EQ(d.txtEndingIndex->text(), "1");
    EXPECT_EQ(d.txtStartingIndex->text(), "3");

    // A larger index opened later: the range follows when the dialog is shown again.
    Open(std::vector<IndexRecord>(7, fixtures::Record("x")));
    AcceptRange();
    AskBatchRange(*station, "1", "7");
    EXPECT_EQ(d.UpDown1->Max(), 7);
    EXPECT_EQ(d.UpDown2->Max(), 7);
    EXPECT_EQ(d.UpDown1->Value(), 3);
}

TEST_F(RangeDialog, SpecialProcessingOptionsKeepTheirValues) {
    Open({fixtures::Record("a")});
    frmBatchSettings& d = BatchSettings(*station);
    d.Check1->click();
    EXPECT_TRUE(d.SpecialProcessing);
    EXPECT_TRUE(d.Frame1->isEnabled());
    d.Check2->setChecked(true);
    d.cmbFileSizeOption->setCurrentIndex(2);
    d.txtFileSize->setText("12");
    d.chkSkipExistingFix->setChecked(true);
    d.Check1->click();
    EXPECT_FALSE(d.SpecialProcessing);
    EXPECT_FALSE(d.Frame1->isEnabled());
    EXPECT_FALSE(d.Check2->isEnabled());

    AcceptRange();
    ASSERT_TRUE(AskBatchRange(*station, "1", "1"));
    EXPECT_TRUE(d.Check2->isChecked());
    EXPECT_EQ(d.cmbFileSizeOption->currentText(), "more then");
    EXPECT_EQ(d.txtFileSize->text(), "12");
    EXPECT_TRUE(d.chkSkipExistingFix->isChecked());
}

// ---------------------------------------------------------------- progress dialog

using ProgressDialog = BatchTest;

TEST_F(ProgressDialog, LoadsWithItsTextsAndButtons) {
    frmStatusDialog& d = StatusDialog(*station);
    EXPECT_EQ(d.windowTitle(), "Please Wait....");
    EXPECT_FALSE(d.Canceled);
    EXPECT_EQ(d.lblFile->text(), "Current File:");
    EXPECT_EQ(d.lblTimeTook->text(), "Time Took:");
    EXPECT_EQ(d.lblEstTime->text(), "Estimated Time:");
    EXPECT_EQ(d.CancelButton->text(), "Cancel");
    EXPECT_EQ(d.cmdPause->text(), "Pause");
    EXPECT_EQ(d.optOnTop->text(), "Stay on top");
    EXPECT_FALSE(d.optOnTop->isChecked());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);

    d.CancelButton->click();
    EXPECT_TRUE(d.Canceled);
    d.cmdPause->click();
    EXPECT_EQ(d.cmdPause->text(), "Resume");
    EXPECT_TRUE(d.Paused());
    d.cmdPause->click();
    EXPECT_EQ(d.cmdPause->text(), "Pause");
    EXPECT_FALSE(d.Paused());

    // A one-record job: Min equal to Max is a plain bar.
    d.ProgressBar1->SetMin(7);
    d.ProgressBar1->SetMax(7);
    d.ProgressBar1->SetValue(7);
    EXPECT_EQ(d.ProgressBar1->Value(), 7.0f);
    EXPECT_EQ(d.ProgressBar1->value(), d.ProgressBar1->maximum());
    EXPECT_NE(d.ProgressBar1->minimum(), d.ProgressBar1->maximum());
}

TEST_F(ProgressDialog, EachJobStartsClearAndEndsWithTheWindowBack) {
    QMainWindow window;
    fixtures::WindowUi ui(&window);
    station->Ui = &ui;
    {
        BatchJob job(*station, "First", 1, 30);
        job.Dialog().CancelButton->click();
        job.Dialog().cmdPause->click(); // left paused: the next job must not start paused
        clock.Now = 36000;
        job.Dialog().DoTimes();
        EXPECT_NE(job.Dialog().Timing().LastTick, 0);
        EXPECT_FALSE(window.isEnabled());
        EXPECT_TRUE(job.Dialog().isVisible());
    }
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(events.BusyCalls, events.UnbusyCalls);
    frmStatusDialog& d = StatusDialog(*station);
    EXPECT_FALSE(d.isVisible());
    {
        BatchJob job(*station, "Second", 4, 9);
        EXPECT_EQ(&job.Dialog(), &d); // hidden, not unloaded
        EXPECT_FALSE(d.Canceled);
        EXPECT_FALSE(d.Paused());
        EXPECT_EQ(d.Timing().LastTick, 0);
        EXPECT_EQ(d.lblDoing->text(), "Second");
        EXPECT_EQ(d.lblTimeTook->text(), "");
        EXPECT_EQ(d.lblEstTime->text(), "");
        EXPECT_EQ(d.ProgressBar1->Min(), 4.0f);
        EXPECT_EQ(d.ProgressBar1->Max(), 9.0f);
        // The close box during a job means Cancel; the dialog stays.
        d.close();
        EXPECT_TRUE(d.Canceled);
        EXPECT_TRUE(d.isVisible());
        // Minimising the dialog takes the main window along.
        window.show();
        d.showMinimized();
        EXPECT_TRUE(window.isMinimized());
    }
    {
        // An error inside a job still gives the window back, and Unload leaves no dialog.
        EXPECT_THROW(
            {
                BatchJob job(*station, "Third", 1, 2, {BatchJob::End::Unload, nullptr});
                throw std::runtime_error("boom");
            },
            std::runtime_error);
    }
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(station->StatusDialog.isNull());
    station->Ui = nullptr;
}

TEST_F(ProgressDialog, PauseHoldsTheJobUntilResumeOrCancel) {
    for (const bool cancelWhilePaused : {false, true}) {
        BatchJob job(*station, "Paused", 1, 5);
        frmStatusDialog& d = job.Dialog();
        int pausedYields = 0;
        events.OnYield = [&](long) {
            if (d.Paused() && ++pausedYields == 3)
                (cancelWhilePaused ? d.CancelButton : d.cmdPause)->click();
        };
        int done = 0;
        for (int record = 1; record <= 5; ++record) {
            if (!job.BeforeRecord())
                break;
            ++done;
            if (record == 2)
                d.cmdPause->click(); // pressed while record 2 is worked on
            job.Yield();
        }
        events.OnYield = nullptr;
        EXPECT_EQ(pausedYields, 3);
        EXPECT_EQ(done, cancelWhilePaused ? 2 : 5);
        EXPECT_EQ(d.Canceled, cancelWhilePaused);
    }
}

// Every command disables the main window while it works. The range and the
// progress dialog belong to that window but must keep answering: the first
// click on OK, Cancel or Pause counts, every time the dialog is used.
TEST_F(ProgressDialog, BothDialogsAnswerTheFirstClickWhileTheMainWindowIsDisabled) {
    QMainWindow window;
    fixtures::WindowUi ui(&window);
    station->Ui = &ui;
    window.show();
    station->RecordCount = 10;

    for (int use = 1; use <= 2; ++use) {
        // As "Remove fixed images" does: the window is disabled before the range dialog shows.
        window.setEnabled(false);
        bool enabledInside = false, okTook = false;
        BatchSettings(*station).UserCanceled = true;
        prompts.OnModal([&](QDialog& d) {
            d.show(); // as exec() does
            auto& range = static_cast<frmBatchSettings&>(d);
            range.txtStartingIndex->setText("1");
            range.txtEndingIndex->setText("10");
            enabledInside = range.isEnabled() && range.OKButton->isEnabled();
            QTest::mouseClick(range.OKButton, Qt::LeftButton);
            okTook = range.isHidden() && !range.UserCanceled;
            range.hide();
            return d.result();
        });
        EXPECT_TRUE(ShowBatchRange(*station)) << "use " << use;
        EXPECT_TRUE(enabledInside) << "use " << use;
        EXPECT_TRUE(okTook) << "use " << use;
        EXPECT_TRUE(OwnedWindow::StaysWith(BatchSettings(*station), &window));
        window.setEnabled(true);

        BatchJob::Options owned;
        owned.owner = &window;
        for (const BatchJob::Options& options : {BatchJob::Options{}, owned}) {
            BatchJob job(*station, "Job", 1, 10, options);
            frmStatusDialog& d = job.Dialog();
            EXPECT_FALSE(window.isEnabled());
            EXPECT_TRUE(d.isEnabled());
            EXPECT_EQ(OwnedWindow::StaysWith(d, &window), options.owner != nullptr);
            QTest::mouseClick(d.cmdPause, Qt::LeftButton);
            EXPECT_TRUE(d.Paused()) << "use " << use;
            QTest::mouseClick(d.cmdPause, Qt::LeftButton);
            EXPECT_FALSE(d.Paused()) << "use " << use;
            QTest::mouseClick(d.CancelButton, Qt::LeftButton);
            EXPECT_TRUE(job.Canceled()) << "use " << use;
        }
        EXPECT_TRUE(window.isEnabled());
        EXPECT_FALSE(OwnedWindow::StaysWith(StatusDialog(*station), &window)) << "owned for one job only";
    }
    station->Ui = nullptr;
}
