// Panel 4 of the status bar shows the Num Lock state and follows it.
#include "MainWindowTest.h"
#include "platform/KeypadNumLock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A keyboard whose Num Lock the test sets.
class FakeNumLock : public NumLockState {
public:
    explicit FakeNumLock(std::optional<bool>* state) : m_state(state) {}
    std::optional<bool> Query() override { return *m_state; }

private:
    std::optional<bool>* m_state;
};

struct StatusBar_ : MainWindowTest {
    void SetUp() override {
        MainWindowTest::SetUp();
        window->show();
    }
    QLabel* NumPanel() { return window->Panel[3]; }
    // What the panel shows: its text, dimmed or not.
    std::string Shown() {
        const QString text = NumPanel()->text();
        return text.isEmpty() ? "" : text.toStdString() + (NumPanel()->isEnabled() ? "" : " dimmed");
    }
    // Waits, running the window's timers, until the panel shows the text.
    bool WaitFor(const std::string& shown) {
        QElapsedTimer t;
        t.start();
        while (Shown() != shown && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return Shown() == shown;
    }
    // A key as the platform delivers it: to the window, which passes it on.
    void Key(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(window->windowHandle(), &press);
    }
};

} // namespace

TEST(NumLockKeys, KeypadKeysTellTheState) {
    // key, modifiers -> state shown (nothing: the key tells nothing)
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<bool> on;
    } table[] = {
        {Qt::Key_2, Qt::KeypadModifier, true},
        {Qt::Key_0, Qt::KeypadModifier, true},
        {Qt::Key_Period, Qt::KeypadModifier, true},
        {Qt::Key_Down, Qt::KeypadModifier, false},
        {Qt::Key_Insert, Qt::KeypadModifier, false},
        {Qt::Key_Delete, Qt::KeypadModifier, false},
        {Qt::Key_Clear, Qt::KeypadModifier, false},
        {Qt::Key_2, Qt::NoModifier, std::nullopt},
        {Qt::Key_Down, Qt::NoModifier, std::nullopt},
        {Qt::Key_Enter, Qt::KeypadModifier, std::nullopt},
        {Qt::Key_Plus, Qt::KeypadModifier, std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(NumLockFromKeypadKey(row.key, row.modifiers), row.on) << row.key;
}

TEST_F(StatusBar_, NumLockPanelFollowsTheKeyboard) {
    std::optional<bool> state = true;
    window->SetNumLockSource(std::make_unique<FakeNumLock>(&state));
    EXPECT_EQ(Shown(), "NUM");
    // Changed outside the program, it shows within the panel's next tick.
    state = false;
    EXPECT_TRUE(WaitFor("NUM dimmed")) << Shown();
    state = true;
    EXPECT_TRUE(WaitFor("NUM")) << Shown();
    state = std::nullopt;
    EXPECT_TRUE(WaitFor("")) << Shown();
}

TEST_F(StatusBar_, WithoutAKeyboardQueryTheKeypadShowsTheState) {
    window->SetNumLockSource(std::make_unique<KeypadNumLock>());
    EXPECT_EQ(Shown(), "");
    // keys pressed -> panel
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        std::string shown;
    } table[] = {
        {Qt::Key_NumLock, Qt::NoModifier, "", ""}, // from an unknown state, a press tells nothing
        {Qt::Key_5, Qt::NoModifier, "5", ""},      // not from the keypad
        {Qt::Key_2, Qt::KeypadModifier, "2", "NUM"},
        {Qt::Key_NumLock, Qt::NoModifier, "", "NUM dimmed"},
        {Qt::Key_Down, Qt::KeypadModifier, "", "NUM dimmed"},
        {Qt::Key_NumLock, Qt::NoModifier, "", "NUM"},
        {Qt::Key_Home, Qt::KeypadModifier, "", "NUM dimmed"}, // turned off in another program
    };
    for (const auto& row : table) {
        Key(row.key, row.modifiers, row.text);
        EXPECT_EQ(Shown(), row.shown) << "after key " << row.key;
    }
    EXPECT_TRUE(prompts.records.empty()) << "no index: the keys start nothing";
}
