/*
 * Checks how keys, the mouse wheel and dragging drive the review window, from bare lookups up to a
 * shown main window. The KeyTable and ZoomSteps tests call pure functions and need no window. The
 * Keys_ tests open a small index on disc, send events straight to widgets, then read the result
 * from the shared station, the index file, the recorded prompts or the widgets. Open must run
 * before a test that moves between records or zooms, since it puts the pages and record 1 in
 * place. The steps inside a test build on each other, so their order matters.
 */
#include "MainWindowTest.h"
#include "components/imageview/ImageView.h"
#include "review/KeyListWindow.h"
#include "review/KeyTable.h"
#include "review/StartupCommands.h"
#include "review/ZoomSteps.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTest>

using fixtures::Record;
using KeyTable::Command;

namespace {
std::optional<Command> Typed(const QString& text) {
    // Qt's codes for letters are the upper-case characters, so "r" and "R" both arrive as Key_R
    // while the text keeps its case. Digits are their own code: "4" gives Key_4.
    return KeyTable::Find(text.isEmpty() ? 0 : text[0].toUpper().unicode(), Qt::NoModifier, text);
}

// An offscreen main window, shown, over an index of `count` small G4 pages.
struct Keys_ : MainWindowTest {
    // Open writes this file; tests read it back to see what was saved and compare its folder.
    QString index = dir.filePath("job.idx");

    void SetUp() override {
        MainWindowTest::SetUp();
        window->resize(1000, 700);
        window->show();
    }
    // Writes pages 1 to count, an index with one record for each, and opens it. The large size
    // asked for by the zoom test makes the page overflow the view at 100%.
    void Open(int count, int width = 320, int height = 440) {
        std::vector<IndexRecord> records;
        for (int n = 1; n <= count; ++n) {
            Page(n, width, height, 6);
            IndexRecord r = Record(QFile::encodeName(Image(n)));
            // The record carries the real size of the file just written, so the page has to exist
            // before its record is made.
            r.FileSize = int32_t(QFileInfo(Image(n)).size());
            records.push_back(r);
        }
        fixtures::WriteIndex(index, records);
        // Later steps rely on record 1 being current here: after Open(5) the first PageDown must
        // land on 2.
        Startup::OpenIndex(*station, *window, index, 1);
        // Drops whatever opening recorded, so a test sees only the prompts its own keys raise.
        prompts.Clear();
    }
    // The press goes to a button, not to the window, as when a button has the focus. sendEvent
    // returns after the event is handled, so results can be checked on the next line. It also
    // bypasses Qt's shortcut handling, so Ctrl+O pressed this way does not come through the menu
    // item's shortcut.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(window->Command2, &press);
    }
};
} // namespace

TEST(KeyTable, KeypadKeysUnchangedAndNewKeysBesideThem) {
    const struct {
        QString text;
        Command command;
    } keypad[] = {{"4", Command::RotateLeft}, {"6", Command::RotateRight}, {"0", Command::Rotate180},
                  {"r", Command::Mark},       {"R", Command::Mark},        {".", Command::Delete},
                  {"2", Command::Next},       {"8", Command::Previous},    {"g", Command::Goto},
                  {"G", Command::Goto},       {"e", Command::Enhance},     {"E", Command::Enhance}};
    for (const auto& k : keypad) {
        SCOPED_TRACE(k.text.toStdString());
        EXPECT_EQ(Typed(k.text), k.command);
    }
    // A plain "+" is no command; it zooms only together with Ctrl, as the next table shows.
    for (const char* other : {"5", "x", " ", "+"})
        EXPECT_EQ(Typed(other), std::nullopt) << other;

    // The text is what a real press carries: Ctrl+O types the control character 0x0f, not "o", so
    // such keys must be found by code and modifiers. Zoom in is listed three ways because "+" may
    // come with Shift, from the keypad, or as the unshifted "=" key.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        std::optional<Command> command;
    } keys[] = {
        {Qt::Key_PageDown, Qt::NoModifier, {}, Command::Next},
        {Qt::Key_PageUp, Qt::NoModifier, {}, Command::Previous},
        {Qt::Key_Home, Qt::NoModifier, {}, Command::First},
        {Qt::Key_End, Qt::NoModifier, {}, Command::Last},
        {Qt::Key_O, Qt::ControlModifier, "\x0f", Command::LoadIndex},
        {Qt::Key_G, Qt::ControlModifier, "\x07", Command::Goto},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", Command::ZoomIn},
        {Qt::Key_Equal, Qt::ControlModifier, "=", Command::ZoomIn},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", Command::ZoomIn},
        {Qt::Key_Minus, Qt::ControlModifier, "-", Command::ZoomOut},
        {Qt::Key_0, Qt::ControlModifier, "0", Command::BestFit},
        {Qt::Key_F1, Qt::NoModifier, {}, Command::KeyList},
        // Ctrl with a keypad character is not that character's command.
        {Qt::Key_4, Qt::ControlModifier, "4", std::nullopt},
        {Qt::Key_Left, Qt::NoModifier, {}, std::nullopt},
        {Qt::Key_Home, Qt::AltModifier, {}, std::nullopt},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | int(k.mods)).toString().toStdString());
        EXPECT_EQ(KeyTable::Find(k.key, k.mods, k.text), k.command);
    }
}

TEST(KeyTable, EveryKeyOnceAndListedKeypadFirst) {
    QSet<QString> seen;
    bool keypadDone = false;
    for (const auto& b : KeyTable::Bindings()) {
        // Keypad bindings are told apart by their characters, the others by their key sequence, so
        // a duplicate of either sort is found in the one set.
        const QString name = b.keypad ? b.characters : b.keys.toString();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
        EXPECT_FALSE(b.keypad && keypadDone) << "keypad key after the others: " << name.toStdString();
        // Turns true at the first binding that is not a keypad one and stays true, so a keypad
        // binding later in the list fails the check above.
        keypadDone = keypadDone || !b.keypad;
        EXPECT_NE(QString(b.action), QString());
    }
    const auto rows = KeyTable::Rows();
    // The rows are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), KeyTable::Bindings().size());
    EXPECT_EQ(rows[0].key, "4");
    // Both cases of a letter share one row: 4, 6 and 0 come first, then "r / R" as the fourth.
    EXPECT_EQ(rows[3].key, "r / R");
}

TEST_F(Keys_, PageAndHomeEndKeysMoveAndWriteBack) {
    Open(5);
    // Changed in memory only. The move to record 2 must write it to the file, where record 1 is
    // element 0.
    station->CurrentRecord.MarkedForRescan = -1;
    Press(Qt::Key_PageDown);
    EXPECT_EQ(station->CurrentRecordNumber, 2);
    EXPECT_EQ(fixtures::ReadIndex(index)[0].MarkedForRescan, -1);
    Press(Qt::Key_End);
    EXPECT_EQ(station->CurrentRecordNumber, 5);
    Press(Qt::Key_PageDown); // at the end: the message of Next, the record stays
    EXPECT_EQ(station->CurrentRecordNumber, 5);
    Press(Qt::Key_Home);
    EXPECT_EQ(station->CurrentRecordNumber, 1);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(station->CurrentRecordNumber, 1);
    // The moves past either end may have left messages, and the check below looks at the first
    // prompt.
    prompts.Clear();
    Press(Qt::Key_G, Qt::ControlModifier, "\x07");
    ASSERT_GE(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records.front().kind, "InputBox");
    EXPECT_EQ(prompts.records.front().text, "Record number to move to.");
    // The window must be usable again once the prompt has been answered.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Keys_, MenuItemsShowTheirKeysAndF1ListsThem) {
    EXPECT_EQ(window->cmLoad->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(window->cmLoad->text(), "&Load Index");
    EXPECT_EQ(window->mcKeyList->shortcut(), QKeySequence(Qt::Key_F1));
    Press(Qt::Key_F1);
    // findChild searches the main window's children, so the list has to be owned by it and not be
    // a free window.
    KeyListWindow* list = window->findChild<KeyListWindow*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->Table()->rowCount(), KeyTable::Bindings().size());
    EXPECT_EQ(list->Table()->item(0, 0)->text(), "4");

    // Ctrl+O is Load Index: the open dialog starts in the open index's folder.
    Open(1);
    // The answer has to be queued before the key is pressed, because the dialog is asked for while
    // the press is being handled.
    prompts.ChooseFile({});
    Press(Qt::Key_O, Qt::ControlModifier, "\x0f");
    ASSERT_FALSE(prompts.records.empty());
    EXPECT_EQ(prompts.records.back().kind, "OpenFile");
    EXPECT_EQ(prompts.records.back().proposed, QFileInfo(index).absolutePath());
}

TEST(ZoomSteps, NextStepOfTheZoomList) {
    const QStringList list = {"10",  "20",  "30",  "40",       "50",           "60",
                              "75",  "80",  "90",  "100",      "125",          "150",
                              "175", "200", "300", "Best Fit", "Fit to Width", "Fit to Height"};
    // A size between steps goes to the nearest step in the direction asked: 37.2 gives 40 up and
    // 30 down. 99.8 counts as already being at 100, so up gives 125. Past the last number there is
    // no step, as the text entries that follow 300 are not sizes.
    const struct {
        double from;
        int direction;
        std::optional<int> to;
    } table[] = {{100, 1, 125},          {100, -1, 90},          {37.2, 1, 40},  {37.2, -1, 30},
                 {300, 1, std::nullopt}, {10, -1, std::nullopt}, {99.8, 1, 125}, {5, 1, 10},
                 {1000, -1, 300}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.from);
        EXPECT_EQ(ZoomSteps::Next(list, row.from, row.direction), row.to);
    }
    // The page point under the pointer stays under it; a page smaller than the view is centred.
    EXPECT_EQ(ZoomSteps::OffsetsFor({0.5, 0.25}, {100, 50}, {1000, 2000}, {400, 300}), QPoint(400, 450));
    // The offset is fraction times page size less pointer position, held between 0 and page less
    // view. Across, 0 x 1000 - 100 is below 0 and gives 0; down, 1.0 x 2000 - 50 = 1950 is cut to
    // 2000 - 300 = 1700.
    EXPECT_EQ(ZoomSteps::OffsetsFor({0.0, 1.0}, {100, 50}, {1000, 2000}, {400, 300}), QPoint(0, 1700));
    EXPECT_EQ(ZoomSteps::OffsetsFor({0.5, 0.5}, {100, 50}, {300, 200}, {400, 300}), QPoint(0, 0));
}

TEST_F(Keys_, CtrlWheelZoomsAroundThePointerAndDragPans) {
    Open(2, 1600, 2200);
    ImageView* view = window->ImageView1[0];
    // The numeric entries of the zoom list, without the three fit choices.
    const QStringList steps = {"10", "20",  "30",  "40",  "50",  "60",  "75", "80",
                               "90", "100", "125", "150", "175", "200", "300"};
    // One notch is 120 units of angle delta, so -2 sends a single event of -240.
    auto wheel = [&](QPoint at, int notches) {
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    // Off centre on purpose: zooming about the middle of the view would move this point and fail.
    const QPoint at(view->viewport()->width() / 3, view->viewport()->height() / 4);

    // From Best Fit to the next step above the size on screen.
    const double fit = view->Scale();
    wheel(at, 1);
    EXPECT_EQ(station->ZoomCode, *ZoomSteps::Next(steps, fit * 100, 1));
    EXPECT_EQ(window->Combo1->currentText().toInt(), station->ZoomCode);
    EXPECT_DOUBLE_EQ(view->Scale(), station->ZoomCode / 100.0);

    // With the page larger than the view both ways, the point under the pointer stays there.
    window->ChooseZoom("100");
    // Away from the top left corner, so the scroll bars have room to move both ways and the limits
    // do not shift the point.
    view->ScrollTo({300, 500});
    const QPointF before = view->FractionAt(at);
    wheel(at, 1);
    EXPECT_EQ(station->ZoomCode, 125);
    QPointF after = view->FractionAt(at);
    // Scroll bars move in whole pixels, so the point cannot match exactly. At 125% the page is
    // 2000 pixels wide, and 0.002 of that is 4 pixels.
    EXPECT_NEAR(after.x(), before.x(), 0.002);
    EXPECT_NEAR(after.y(), before.y(), 0.002);
    // Two notches go two steps; back down keeps the point too.
    wheel(at, -2);
    // 125 to 100 to 90.
    EXPECT_EQ(station->ZoomCode, 90);
    after = view->FractionAt(at);
    EXPECT_NEAR(after.x(), before.x(), 0.002);
    EXPECT_NEAR(after.y(), before.y(), 0.002);
    // Without Ctrl the wheel scrolls and leaves the zoom alone.
    QWheelEvent plain(at, view->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &plain);
    EXPECT_EQ(station->ZoomCode, 90);

    // Dragging moves the page with the pointer.
    ASSERT_TRUE(view->CanPan());
    // Read after the plain wheel turn, which may have moved the bars.
    const QPoint scroll(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    // Built by hand to carry the left button as held, which is what makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(-30, -40),
                     view->viewport()->mapToGlobal(at + QPoint(-30, -40)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at + QPoint(-30, -40));
    // Dragging 30 left and 40 up raises the bars by the same amounts, unless the end of the page
    // comes first.
    EXPECT_EQ(view->horizontalScrollBar()->value(),
              std::min(scroll.x() + 30, view->horizontalScrollBar()->maximum()));
    EXPECT_EQ(view->verticalScrollBar()->value(),
              std::min(scroll.y() + 40, view->verticalScrollBar()->maximum()));

    // Double-click: Best Fit, then 100%. Ctrl+0 is Best Fit too.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(station->ZoomCode, -1);
    EXPECT_EQ(window->Combo1->currentText(), "Best Fit");
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(station->ZoomCode, 100);
    Press(Qt::Key_Minus, Qt::ControlModifier, "-");
    EXPECT_EQ(station->ZoomCode, 90);
    Press(Qt::Key_Equal, Qt::ControlModifier, "=");
    EXPECT_EQ(station->ZoomCode, 100);
    Press(Qt::Key_0, Qt::ControlModifier, "0");
    EXPECT_EQ(station->ZoomCode, -1);
}

TEST_F(Keys_, WindowPlacementAndIndexFolderAreRemembered) {
    window->resize(900, 650);
    window->move(40, 30);
    window->SavePlacement();
    window->ForceClose = true;
    // The old window is destroyed and a new one built on the same station, so the size can only
    // come back through the stored settings.
    window.reset();
    window = std::make_unique<frmMain>(*station);
    window->RestorePlacement();
    EXPECT_EQ(window->size(), QSize(900, 650));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(station->Settings.ReadRegSetting("Settings", "Window Maximized", 1).toInt(), 0);

    // Maximised: the state is kept, and so is the size to return to.
    window->show();
    window->setWindowState(Qt::WindowMaximized);
    window->SavePlacement();
    EXPECT_NE(station->Settings.ReadRegSetting("Settings", "Window Maximized", 0).toInt(), 0);
    // The width before maximising, not that of the maximised window.
    EXPECT_EQ(station->Settings.ReadRegSetting("Settings", "Window Width", 0).toInt(), 900);
    window->ForceClose = true;
    window.reset();
    window = std::make_unique<frmMain>(*station);
    window->RestorePlacement();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);

    // After Close Index the folder of the index open last.
    Open(1);
    Startup::CloseIndex(*station, *window);
    EXPECT_EQ(Startup::IndexFolder(*station), QFileInfo(index).absolutePath());
    // The folder "gone" does not exist, so no folder is offered.
    station->Settings.WriteRegSetting("Settings", "Last File", dir.filePath("gone/job.idx"));
    EXPECT_EQ(Startup::IndexFolder(*station), QString());
}
