/*
 * Exercises a wait window that plays a looped animation above a cancel button. Cancelling only
 * sets a flag, and the window stays up until it is hidden, closed or destroyed with its owner.
 * Frames are advanced by explicit Step() calls, so the image checks do not depend on timing.
 * Damaged files are covered too: without a usable frame the player stays closed, while a half file
 * loops over what is left.
 */
#include "fixtures/Fixtures.h"
#include "platform/Media.h"
#include "support/frmWaitDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
const QString Clock = QString(VANTREL_DATA_DIR) + "/clock.avi";

// sendEvent delivers the key before it returns, so callers can check the flag straight away, and
// it leaves ownership of the event here, which lets the event live on the stack.
void PressEscape(QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}
} // namespace

TEST(WaitDialog, CancelAndEscapeSetCanceledAndLeaveTheDialogUp) {
    const struct {
        const char* name;
        std::function<void(frmWaitDialog&)> act;
    } cases[] = {
        {"Cancel", [](frmWaitDialog& d) { d.cmdCancel->click(); }},
        {"Cancel twice",
         [](frmWaitDialog& d) {
             // The second click must leave Canceled set; a handler that toggled the flag would
             // fail this case.
             d.cmdCancel->click();
             d.cmdCancel->click();
         }},
        {"Escape on the dialog", [](frmWaitDialog& d) { PressEscape(&d); }},
        {"Escape on the button", [](frmWaitDialog& d) { PressEscape(d.cmdCancel); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow owner;
        // The owner deletes the dialog as its child at the end of each pass, so there is no delete
        // here.
        auto* dialog = new frmWaitDialog(Clock, &owner);
        EXPECT_EQ(dialog->windowTitle(), "Please Wait...");
        EXPECT_EQ(dialog->cmdCancel->text(), "Cancel");
        EXPECT_FALSE(dialog->Canceled);
        dialog->show(); // returns at once: the dialog never blocks its caller
        c.act(*dialog);
        EXPECT_TRUE(dialog->Canceled);
        // A plain QDialog hides itself on Escape, so this check matters most for the two key
        // cases.
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST(WaitDialog, StaysUsableWhileItsOwnerIsDisabledAndGoesWithIt) {
    auto owner = std::make_unique<QMainWindow>();
    owner->show();
    // QPointer turns null when its object is destroyed, which makes the check after owner.reset()
    // valid where a raw pointer would dangle.
    QPointer<frmWaitDialog> dialog = new frmWaitDialog(Clock, owner.get());
    dialog->show();
    // Disabling a widget in Qt carries over to its children, yet this dialog must still take
    // clicks while its owner is blocked.
    owner->setEnabled(false);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(dialog->cmdCancel->isEnabled());
    dialog->cmdCancel->click();
    EXPECT_TRUE(dialog->Canceled);
    owner.reset();
    EXPECT_TRUE(dialog.isNull());
}

TEST(WaitDialog, PlaysTheClockLoopedWhileShownAndStopsWhenHidden) {
    QMainWindow owner;
    frmWaitDialog dialog(Clock, &owner);
    MediaPlayer* player = dialog.MediaPlayer1;
    // The constructor already opens the file and show() starts playback, so size and interval can
    // be read before the window appears.
    ASSERT_TRUE(player->IsOpen());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->CurrentFrame().size(), QSize(80, 80));
    EXPECT_EQ(player->FrameInterval(), 167); // six frames a second
    // The player fills the window above the button, the button the bottom edge.
    EXPECT_EQ(player->geometry().bottom() + 1, dialog.cmdCancel->geometry().top());
    EXPECT_EQ(player->width(), dialog.width());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the added 1.
    EXPECT_EQ(dialog.cmdCancel->geometry().bottom() + 1, dialog.height());

    dialog.show();
    EXPECT_TRUE(player->IsPlaying());
    std::vector<QImage> frames{player->CurrentFrame()};
    // With the starting image, 24 steps give indexes 0 to 24: two rounds of twelve, then the first
    // frame again. Step() must also succeed where the loop wraps.
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(player->Step());
        frames.push_back(player->CurrentFrame());
    }
    EXPECT_NE(frames[0], frames[1]); // the hand moves
    EXPECT_NE(frames[0], frames[6]);
    EXPECT_EQ(frames[0], frames[12]); // twelve steps, then round again
    EXPECT_EQ(frames[5], frames[17]);
    EXPECT_EQ(frames[0], frames[24]);
    dialog.hide();
    EXPECT_FALSE(player->IsPlaying());
    dialog.show();
    EXPECT_TRUE(player->IsPlaying());
    dialog.close();
    EXPECT_FALSE(player->IsPlaying());
}

TEST(WaitDialog, AMissingOrBrokenAnimationLeavesTheAreaEmpty) {
    QTemporaryDir dir;
    const QByteArray clock = fixtures::ReadBytes(Clock);
    // Ensures that the 600-byte cut below really is a fragment of the clip.
    ASSERT_GT(clock.size(), 4000);
    // The write flag separates a missing file from an empty one, as both have no bytes. The
    // garbage text contains NULs, so its length of 24 is passed explicitly.
    const struct {
        const char* name;
        QByteArray bytes;
        bool write;
    } cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"not a video", QByteArray("RIFF\x10\0\0\0AVI LIST garbage", 24).repeated(50), true},
        {"header only", clock.left(600), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString(c.name) + ".avi");
        if (c.write)
            fixtures::WriteBytes(path, c.bytes);
        QMainWindow owner;
        frmWaitDialog dialog(path, &owner);
        dialog.show();
        EXPECT_FALSE(dialog.MediaPlayer1->IsOpen());
        EXPECT_FALSE(dialog.MediaPlayer1->IsPlaying());
        EXPECT_TRUE(dialog.MediaPlayer1->CurrentFrame().isNull());
        EXPECT_FALSE(dialog.MediaPlayer1->Step());
        dialog.cmdCancel->click();
        EXPECT_TRUE(dialog.Canceled);
    }
}

TEST(WaitDialog, ACutFileLoopsOverTheFramesItHolds) {
    QTemporaryDir dir;
    const QByteArray clock = fixtures::ReadBytes(Clock);
    const QString path = dir.filePath("cut.avi");
    fixtures::WriteBytes(path, clock.left(clock.size() / 2));
    MediaPlayer player;
    ASSERT_TRUE(player.Open(path));
    const QImage first = player.CurrentFrame();
    int sawFirstAgain = 0;
    // The count of surviving frames is left open. A full loop of twelve would show the first frame
    // again at steps 12 and 24, and a shorter one at least as often, so 30 steps give two or more
    // matches.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(player.Step());
        sawFirstAgain += player.CurrentFrame() == first;
    }
    EXPECT_GE(sawFirstAgain, 2);
}
