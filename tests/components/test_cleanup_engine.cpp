// The engine's contract: settings files, the settings dialog with its file
// buttons, the operation dialog and its cancel result.
#include "CleanupPages.h"
#include "components/cleanup/CleanupEngine.h"
#include "fixtures/LocaleScope.h"
#include "imaging/Pix.h"
#include "imaging/PixChecks.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SystemError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <allheaders.h>
#include <gtest/gtest.h>

using namespace cleanuptest;

namespace {
// Each test gets its own folder, prompts and engine. The prompts are declared before the engine
// because it is constructed from them, and members are built in the order of declaration.
class CleanupEngineTest : public ::testing::Test {
protected:
    // The file is opened without text mode, so line ends and zero bytes reach the disk as given.
    // It is closed when f goes out of scope, before a test reads it. EXPECT is used because ASSERT
    // can't return from a function with a result.
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    CleanupEngine engine{prompts};
};

// Looks through the whole tree below the dialog for an object with this name and type. A miss is
// reported with the name and returns null.
template <typename W> W* Child(QDialog& d, const char* name) {
    W* w = d.findChild<W*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

// A mix of flags, a fraction, whole numbers and named choices, so that a round trip exercises each
// way a value is written. Fields not set here keep their defaults.
CleanupSettings Changed() {
    CleanupSettings s;
    s.orientationOn = true;
    s.deskewMaxAngle = 12.5;
    s.despeckleOn = false;
    s.holeMargin = 30;
    s.linesVertical = false;
    s.convertOn = true;
    s.convertFormat = CleanupSettings::Jpeg;
    s.jpegQuality = 70;
    s.resizeMode = CleanupSettings::ToPageSize;
    s.resizePageSize = CleanupSettings::Letter;
    return s;
}
} // namespace

TEST_F(CleanupEngineTest, SettingsFilesRoundTrip) {
    const QString path = dir.filePath("s.ini");
    WriteSettingsFile(Native(path), Changed());
    QStringList notes;
    EXPECT_EQ(ReadSettingsFile(Native(path), &notes), Changed());
    EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
    // Reading back alone would also pass if writer and reader shared the same mistake. The raw
    // bytes pin down the layout: CRLF line ends, flags as 1, a decimal point, and formats by name.
    const QByteArray text = Bytes(path);
    EXPECT_TRUE(text.contains("[Deskew]\r\nEnabled=1\r\nMaxAngle=12.5\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Format=Jpeg")) << text.toStdString();
}

TEST_F(CleanupEngineTest, ReadingIgnoresUnknownKeysClampsAndKeepsDefaultsForGarbage) {
    // Each case pairs a file text with a check and the number of notes expected. Unknown keys and
    // sections are passed over without a note, while a changed value costs one: MaxAngle=-2
    // becomes 0.1 and MaxSize=0 becomes 1, which makes two. The checks capture nothing, so they
    // convert to plain function pointers.
    struct Case {
        const char* text;
        bool (*check)(const CleanupSettings&);
        int notes;
    } cases[] = {
        {"[Deskew]\nMaxAngle=3\nColour=blue\n[Nowhere]\nMaxAngle=9\n",
         [](const CleanupSettings& s) {
             // Comparing the whole object with defaults plus this one change shows that neither
             // Colour nor the MaxAngle under [Nowhere] leaked into another field.
             return s.deskewMaxAngle == 3 && s == [] {
                 CleanupSettings d;
                 d.deskewMaxAngle = 3;
                 return d;
             }();
         },
         0},
        {"[deskew]\r\nmaxangle = 7.5\r\n; a comment\r\n",
         [](const CleanupSettings& s) { return s.deskewMaxAngle == 7.5; }, 0},
        {"[Deskew]\nMaxAngle=40\n", [](const CleanupSettings& s) { return s.deskewMaxAngle == 15; }, 1},
        {"[Deskew]\nMaxAngle=-2\n[Despeckle]\nMaxSize=0\n",
         [](const CleanupSettings& s) { return s.deskewMaxAngle == 0.1 && s.despeckleSize == 1; }, 2},
        {"[Deskew]\nMaxAngle=steep\nEnabled=perhaps\n",
         [](const CleanupSettings& s) { return s.deskewMaxAngle == 5 && s.deskewOn; }, 2},
        {"[Despeckle]\nEnabled=no\n[BlackBorder]\nEnabled=0\n[Orientation]\nEnabled=yes\n",
         [](const CleanupSettings& s) { return !s.despeckleOn && !s.borderOn && s.orientationOn; }, 0},
        {"[Convert]\nFormat=png\nDepth=2\n",
         [](const CleanupSettings& s) {
             // A choice may be given by name in any case, as png here, or by number, as 2 for
             // grey.
             return s.convertFormat == CleanupSettings::Png && s.convertDepth == CleanupSettings::Grey;
         },
         0},
        {"[Convert]\nFormat=9\n[HolePunch]\nMinDiameter=12\nMaxDiameter=6\n",
         [](const CleanupSettings& s) {
             // Two notes are due: one for Format=9, which ends as Jpeg, and one for the crossed
             // diameters, where the minimum of 12 comes down to the maximum of 6.
             return s.convertFormat == CleanupSettings::Jpeg && s.holeMinDiameter == 6 &&
                    s.holeMaxDiameter == 6;
         },
         2},
    };
    for (const Case& c : cases) {
        const QString path = Write("in.ini", c.text);
        // A new list for each case keeps the counts from adding up; the file itself is overwritten
        // each time.
        QStringList notes;
        const CleanupSettings s = ReadSettingsFile(Native(path), &notes);
        EXPECT_TRUE(c.check(s)) << c.text;
        EXPECT_EQ(notes.size(), c.notes) << c.text << notes.join('\n').toStdString();
    }
}

TEST_F(CleanupEngineTest, LoadSettingsReportsAdjustedValuesInOneMessage) {
    const QString path =
        Write("odd.ini", "[Deskew]\nMaxAngle=99\n[Despeckle]\nMaxSize=x\n[AutoCrop]\nEnabled=1\n");
    // Two of the three values need adjusting: 99 is cut to the limit of 15, and x is no number, so
    // 3 is used. The crop flag is valid and goes unmentioned.
    engine.LoadSettings(path);
    EXPECT_EQ(engine.Settings().deskewMaxAngle, 15);
    EXPECT_EQ(engine.Settings().despeckleSize, 3);
    EXPECT_TRUE(engine.Settings().cropOn);
    // This must stop the test on failure, because the next lines index the first record.
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title.toStdString(), "Enhancement Settings");
    EXPECT_EQ(prompts.records[0].text.toStdString(), "Some values in the settings file were adjusted:\n"
                                                     "[Deskew] MaxAngle=99 was set to 15\n"
                                                     "[Despeckle] MaxSize=x is not a valid value; 3 is used");

    // Without clearing, the earlier message would still be there and the final check for silence
    // would fail.
    prompts.Clear();
    engine.LoadSettings(Write("clean.ini", "[Deskew]\nMaxAngle=4\n"));
    EXPECT_EQ(engine.Settings().deskewMaxAngle, 4);
    EXPECT_FALSE(engine.Settings().cropOn) << "loading replaces the settings, it does not merge";
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(CleanupEngineTest, LoadSettingsRefusesFilesWithoutSettingsAndKeepsTheCurrentOnes) {
    // Settings other than the defaults are needed here: with defaults, a failed load that reset
    // everything would look the same as one that changed nothing.
    engine.SetSettings(Changed());
    // The binary text is given with an explicit length because it begins with a zero byte, where a
    // plain C string would end.
    struct Case {
        QString path;
        int number;
    } cases[] = {
        {dir.filePath("absent.ini"), ErrorNumber::FileNotFound},
        {Write("other.ini", "[Printer]\nName=Office\n"), 4461},
        {Write("binary.ini", QByteArray("\x00\x01\x02\xff\xfe garbage", 14)), 4461},
    };
    for (const Case& c : cases) {
        // The error is caught by hand so that its number and source can be checked; reaching the
        // line after the load means nothing was thrown.
        try {
            engine.LoadSettings(c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const SystemError& e) {
            EXPECT_EQ(e.number, c.number) << e.what();
            EXPECT_EQ(e.source, "CleanupLib.CleanupEngine");
        }
        EXPECT_EQ(engine.Settings(), Changed());
    }
}

TEST_F(CleanupEngineTest, SettingsDialogKeepsWhatIsSetOnOkAndNothingOnCancel) {
    // The script is registered before the dialog is shown. It plays the user's part, and its
    // return value stands for the button that closed the dialog.
    prompts.OnModal([](QDialog& d) {
        Child<QDoubleSpinBox>(d, "Deskew.MaxAngle")->setValue(12);
        Child<QGroupBox>(d, "Despeckle")->setChecked(false);
        Child<QGroupBox>(d, "HolePunch")->setChecked(true);
        Child<QCheckBox>(d, "LineRemoval.Vertical")->setChecked(false);
        // The enumeration value serves as the list index, so the entries must stand in the order
        // of the enumeration.
        Child<QComboBox>(d, "Convert.Format")->setCurrentIndex(CleanupSettings::Png);
        return int(QDialog::Accepted);
    });
    engine.ShowSettingsDialog();
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "Enhancement Settings");
    // The engine has not been given any settings yet, so the expected result is the defaults plus
    // the five changes made in the dialog.
    CleanupSettings expected;
    expected.deskewMaxAngle = 12;
    expected.despeckleOn = false;
    expected.holesOn = true;
    expected.linesVertical = false;
    expected.convertFormat = CleanupSettings::Png;
    EXPECT_EQ(engine.Settings(), expected);

    // The second dialog changes the angle to 2 but is rejected, so the 12 accepted before must
    // survive.
    prompts.OnModal([](QDialog& d) {
        Child<QDoubleSpinBox>(d, "Deskew.MaxAngle")->setValue(2);
        return int(QDialog::Rejected);
    });
    engine.ShowSettingsDialog();
    EXPECT_EQ(engine.Settings(), expected);
}

TEST_F(CleanupEngineTest, SettingsDialogReadsTypedNumbersAlikeInEveryLocale) {
    for (const char* name : {"C", fixtures::LocaleScope::Comma}) {
        fixtures::LocaleScope locale(name);
        ASSERT_TRUE(locale.Active()) << name << " is not installed (scripts/setup generates it)";
        // The first round leaves 12.5 behind, so the settings are reset; otherwise the second
        // round would not open with 5.0.
        engine.SetSettings(CleanupSettings());
        prompts.OnModal([&](QDialog& d) {
            auto* spin = Child<QDoubleSpinBox>(d, "Deskew.MaxAngle");
            EXPECT_EQ(spin->text(), "5.0 deg") << name;
            // Selecting everything makes the typed text replace the old number. Key presses go
            // through the spin box's own validation and parsing, which setValue would bypass, and
            // those are what a comma locale could upset.
            spin->selectAll();
            QTest::keyClicks(spin, "12.5");
            return int(QDialog::Accepted);
        });
        engine.ShowSettingsDialog();
        EXPECT_DOUBLE_EQ(engine.Settings().deskewMaxAngle, 12.5) << name;
    }
}

TEST_F(CleanupEngineTest, SettingsDialogSavesLoadsAndRestoresDefaults) {
    const QString saved = dir.filePath("mine.INI");
    engine.SetSettings(Changed());
    // The answers are used in the order they are queued, so they must match the clicks below:
    // Save, Load, Load.
    prompts.ChooseFile(saved);     // the save dialog
    prompts.ChooseFile(saved);     // the load dialog
    prompts.ChooseFile(QString()); // a cancelled load dialog
    CleanupSettings shownAfterLoad;
    prompts.OnModal([&](QDialog& d) {
        Child<QPushButton>(d, "Save")->click();
        // Going back to the defaults between saving and loading makes the load visible: the angle
        // drops from 12.5 to 5.0, and only the file can bring 12.5 back.
        Child<QPushButton>(d, "Defaults")->click();
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(d, "Deskew.MaxAngle")->value(), 5.0);
        Child<QPushButton>(d, "Load")->click();
        // This load receives the empty path and counts as cancelled, so the values from the first
        // load must remain.
        Child<QPushButton>(d, "Load")->click();
        return int(QDialog::Accepted);
    });
    engine.ShowSettingsDialog();
    EXPECT_EQ(engine.Settings(), Changed());
    QStringList notes;
    EXPECT_EQ(ReadSettingsFile(Native(saved), &notes), Changed());
    // The settings dialog itself is record 0, followed by one save and two open dialogs.
    ASSERT_EQ(prompts.records.size(), 4u);
    EXPECT_EQ(prompts.records[1].kind, "SaveFile");
    EXPECT_EQ(prompts.records[1].title, "Save Enhancement Settings");
    EXPECT_EQ(prompts.records[1].text, "Enhancement Settings (*.INI)|*.INI|All Files (*.*)|*.*");
    EXPECT_EQ(prompts.records[2].kind, "OpenFile");
    EXPECT_EQ(prompts.Unexpected, 0);
}

TEST_F(CleanupEngineTest, SettingsDialogReportsAFileItCannotLoad) {
    // No file of this name is ever written, so the load must fail.
    prompts.ChooseFile(dir.filePath("nothing.INI"));
    prompts.OnModal([](QDialog& d) {
        Child<QPushButton>(d, "Load")->click();
        return int(QDialog::Rejected);
    });
    engine.ShowSettingsDialog();
    // Three records are expected: the settings dialog, the file dialog and the message about the
    // failure.
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[2].kind, "MessageBox");
    // Only the beginning is compared, since the reason that follows is not fixed by this test.
    EXPECT_TRUE(prompts.records[2].text.startsWith("The settings could not be loaded: "))
        << prompts.records[2].text.toStdString();
    EXPECT_EQ(engine.Settings(), CleanupSettings());
}

TEST_F(CleanupEngineTest, OperationDialogShowsTheAskedOperationsAndHonoursCancel) {
    // Code 540 stands for Convert alone; 460 and 340 together bring up Resize and Resolution, in
    // that order.
    struct Case {
        std::vector<int32_t> codes;
        QStringList shown;
    } cases[] = {{{540}, {"Convert"}}, {{460, 340}, {"Resize", "Resolution"}}};
    for (const Case& c : cases) {
        // A new engine for each case starts from the defaults, which the last check relies on.
        CleanupEngine fresh(prompts);
        QStringList groups;
        prompts.OnModal([&](QDialog& d) {
            // Collects every group box in the dialog, so an operation that was not asked for would
            // show up as an extra name. The asked ones must already be ticked.
            for (QGroupBox* g : d.findChildren<QGroupBox*>()) {
                groups << g->objectName();
                EXPECT_TRUE(g->isChecked()) << g->objectName().toStdString();
            }
            return int(QDialog::Rejected);
        });
        // Starts as false so that a true can only come from the call; the test for OK starts from
        // the opposite value.
        bool canceled = false;
        fresh.PrepareOperationDialog();
        fresh.ShowOperationDialog(c.codes, canceled);
        EXPECT_TRUE(canceled);
        EXPECT_EQ(groups, c.shown);
        EXPECT_EQ(fresh.Settings(), CleanupSettings()) << "a cancelled dialog changes nothing";
    }
}

TEST_F(CleanupEngineTest, OperationDialogKeepsTheOperationOnOk) {
    prompts.OnModal([](QDialog& d) {
        Child<QComboBox>(d, "Convert.Format")->setCurrentIndex(CleanupSettings::TiffG4);
        Child<QComboBox>(d, "Convert.Depth")->setCurrentIndex(CleanupSettings::Bilevel);
        return int(QDialog::Accepted);
    });
    bool canceled = true;
    engine.PrepareOperationDialog();
    engine.ShowOperationDialog({CleanupEngine::OperationConvert}, canceled);
    EXPECT_FALSE(canceled);
    CleanupSettings expected;
    // The script never ticks the operation: asking for it and accepting is enough to turn it on.
    expected.convertOn = true;
    expected.convertFormat = CleanupSettings::TiffG4;
    expected.convertDepth = CleanupSettings::Bilevel;
    EXPECT_EQ(engine.Settings(), expected);
    EXPECT_EQ(prompts.records.at(0).title, "Enhancement Operations");

    // An unknown code and an empty list are both refused with error 5, and the check after the
    // loop shows that the accepted settings outlive both failures.
    for (const std::vector<int32_t>& bad : {std::vector<int32_t>{999}, std::vector<int32_t>{}}) {
        try {
            engine.ShowOperationDialog(bad, canceled);
            ADD_FAILURE() << "no error";
        } catch (const SystemError& e) {
            EXPECT_EQ(e.number, 5) << e.what();
        }
    }
    EXPECT_EQ(engine.Settings(), expected);
}

// Leptonica has one message handler per process: the image view and the
// engine both route it, and each still gets the library's reason for a
// failure whichever routed it last.
TEST(LeptonicaMessages, BothPartsGetTheLibrarysReason) {
    // The order matters: the image view routes last, so the engine must still get its reason
    // through a handler it did not install last.
    cleanup::RouteLeptonicaMessages();
    imaging::RouteMessages();
    for (int round = 0; round < 2; ++round) {
        // Each round causes its own failure, so the engine's turn does not depend on a message the
        // image view has already taken.
        imaging::PixPtr missing(pixRead("/nonexistent/vantrel-page.tif"));
        ASSERT_FALSE(missing);
        if (round == 0) {
            EXPECT_FALSE(imaging::TakeLastMessage().empty());
        } else {
            try {
                // A null result is turned into an exception, whose text must name the Leptonica
                // function that failed.
                cleanup::Take(static_cast<PIX*>(nullptr), "read the page");
                ADD_FAILURE() << "no error";
            } catch (const SystemError& e) {
                EXPECT_NE(std::string(e.what()).find("pixRead"), std::string::npos) << e.what();
            }
        }
    }
}
