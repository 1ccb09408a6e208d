// The Num Lock state as the X server keeps it, read through the keyboard
// extension on a connection of the source's own.
#include "fixtures/XServer.h"
#include "platform/XkbNumLock.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

TEST(XkbNumLock, FollowsTheServersNumLock) {
    fixtures::XServer x;
    if (x.display.isEmpty())
        GTEST_SKIP() << x.why.toStdString();
    XkbNumLock source(x.display.toLocal8Bit());
    ASSERT_TRUE(source.Usable()) << x.display.toStdString();

    // Another client of the server (a keyboard, another program) changes it.
    Display* other = XOpenDisplay(x.display.toLocal8Bit().constData());
    ASSERT_NE(other, nullptr);
    const unsigned mask = XkbKeysymToModifiers(other, XK_Num_Lock);
    ASSERT_NE(mask, 0u);
    for (const bool on : {true, false, true, false}) {
        XkbLockModifiers(other, XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(other, False);
        EXPECT_EQ(source.Query(), std::optional<bool>(on));
    }
    XCloseDisplay(other);

    // The Num Lock key itself turns it on and off again.
    for (const bool on : {true, false}) {
        fixtures::Xdo({"key", "Num_Lock"}, x.display);
        EXPECT_EQ(source.Query(), std::optional<bool>(on));
    }
}

TEST(XkbNumLock, NoServerMeansNoState) {
    XkbNumLock source(":99999");
    EXPECT_FALSE(source.Usable());
    EXPECT_EQ(source.Query(), std::nullopt);
}
