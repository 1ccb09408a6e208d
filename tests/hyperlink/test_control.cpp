// The HyperLink control as a host sees it: through the built library, its
// dispatch interface and its property bags.
#include "HostFixture.h"
#include "support/modDebugLog.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using controls::HostedControl;

namespace {

// Pairs a control with a spy on its Changed signal, so that a test can compare the announced
// DISPIDs with the puts it made.
class ControlTest : public HostFixture {
protected:
    // The spy is attached after creation, so changes signalled while the control is being built
    // are not recorded. On failure the result is null and no spy is made, which is why the tests
    // assert the pointer before calling Announced.
    HostedControl* Fresh() {
        HostedControl* c = Create();
        if (c)
            changes = std::make_unique<QSignalSpy>(c, &HostedControl::Changed);
        return c;
    }
    QLabel* Label(HostedControl* c) { return c->Widget()->findChild<QLabel*>("Label1"); }
    // Returns the DISPIDs in the order they were signalled and empties the spy, so each call
    // reports only what happened since the previous one.
    std::vector<int32_t> Announced() {
        std::vector<int32_t> ids;
        for (const QList<QVariant>& args : *changes)
            ids.push_back(args[0].toInt());
        changes->clear();
        return ids;
    }
    std::unique_ptr<QSignalSpy> changes;
};

// The table is compared by position, so it fixes the order of the members as well as their names,
// kinds, DISPIDs and descriptions.
TEST_F(ControlTest, TypeInformationNamesEveryMemberWithItsDispidAndDescription) {
    HostedControl* c = Fresh();
    ASSERT_TRUE(c) << "library not created";
    struct Expected {
        int kind;
        const char* name;
        int32_t dispid;
        const char* description;
    };
    const int P = ctl::MEMBER_PROPERTY, M = ctl::MEMBER_METHOD, E = ctl::MEMBER_EVENT;
    const Expected expected[] = {
        {P, "ForeColor", 0x68030000,
         "Returns/sets the foreground color used to display text and graphics in an object."},
        {P, "FontUnderline", 0x68030001, "Returns/sets underline font styles."},
        {P, "FontSize", 0x68030002,
         "Specifies the size (in points) of the font that appears in each row for the given level."},
        {P, "FontName", 0x68030003,
         "Specifies the name of the font that appears in each row for the given level."},
        {P, "FontItalic", 0x68030004, "Returns/sets italic font styles."},
        {P, "FontBold", 0x68030005, "Returns/sets bold font styles."},
        {P, "BackColor", 0x68030006,
         "Returns/sets the background color used to display text and graphics in an object."},
        {P, "URL", 0x68030007, ""},
        {P, "MousePointer", 0x68030008,
         "Returns/sets the type of mouse pointer displayed when over part of an object."},
        {P, "Enabled", 0x68030009,
         "Returns/sets a value that determines whether an object can respond to user-generated events."},
        {P, "Caption", 0x6803000A,
         "Returns/sets the text displayed in an object's title bar or below an object's icon."},
        {P, "BorderStyle", 0x6803000B, "Returns/sets the border style for an object."},
        {P, "AutoRedraw", 0x6803000C,
         "Returns/sets the output from a graphics method to a persistent bitmap."},
        {P, "Alignment", 0x6803000D,
         "Returns/sets the alignment of a CheckBox or OptionButton, or a control's text."},
        {P, "PopupMessage", 0x68030015, ""},
        {P, "Font", -512, "Returns a Font object."},
        {M, "Refresh", 0x60030014, "Forces a complete repaint of a object."},
        {M, "NavigateUrl", 0x60030027, ""},
        {E, "Click", 1, "Occurs when the user presses and then releases a mouse button over an object."},
        {E, "DblClick", 2,
         "Occurs when the user presses and releases a mouse button and then presses and releases it again "
         "over an object."},
        {E, "HitTest", 3, "Occurs in a windowless user control in response to mouse activity."},
        {E, "KeyPress", 4, "Occurs when the user presses and releases an ANSI key."},
        {E, "MouseDown", 5, "Occurs when the user presses the mouse button while an object has the focus."},
        {E, "MouseMove", 6, "Occurs when the user moves the mouse."},
        {E, "MouseUp", 7, "Occurs when the user releases the mouse button while an object has the focus."},
        {E, "Show", 8, "Occurs when the control's Visible property changes to True."},
        {E, "LostMouseFocus", 9, ""},
        {E, "GetMouseFocus", 10, ""},
    };
    const auto& members = c->Members();
    // Must be fatal: the loop runs over the control's members, and a longer list would index past
    // the end of the expected table.
    ASSERT_EQ(members.size(), std::size(expected));
    for (size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(members[i].kind, expected[i].kind);
        EXPECT_EQ(members[i].name, expected[i].name);
        EXPECT_EQ(members[i].dispid, expected[i].dispid);
        EXPECT_EQ(members[i].description, expected[i].description);
        // Events are left out because DispidOf raises an error for them, as the end of this test
        // checks. Looking up the lower-cased name shows that case doesn't matter.
        if (expected[i].kind != E) {
            EXPECT_EQ(c->DispidOf(QString(expected[i].name).toLower()), expected[i].dispid);
        }
    }
    // An unknown name gives an empty string, which then fails the comparison with the expected
    // argument list.
    const auto arguments = [&](const char* name) {
        for (const auto& m : members)
            if (m.name == name)
                return m.arguments;
        return QString();
    };
    EXPECT_EQ(arguments("Caption"), "New_caption As String");
    EXPECT_EQ(arguments("PopupMessage"), "NewMessage As String");
    EXPECT_EQ(arguments("URL"), "New_URL As String");
    EXPECT_EQ(arguments("MouseDown"), "Button As Integer, Shift As Integer, X As Single, Y As Single");
    EXPECT_EQ(arguments("HitTest"), "X As Single, Y As Single, HitResult As Integer");
    try {
        c->DispidOf("Click"); // events are not members of the dispatch interface
        FAIL() << "no error";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.number, 438);
    }
}

// Writes each property through one route and reads it through the other, so a name and a DISPID
// that led to different members would show up as a wrong value.
TEST_F(ControlTest, EveryPropertyByNameAndByDispidAnnouncedExceptPopupMessage) {
    HostedControl* c = Fresh();
    ASSERT_TRUE(c);
    QFont font("DejaVu Serif");
    font.setPointSizeF(11);
    font.setItalic(true);
    struct Row {
        const char* name;
        QVariant value;
        QVariant expected;
        bool announced;
    };
    // The value column is what a host passes and the expected column what it reads back. They
    // differ where the property converts: the text "11" becomes the number 11, and the double 12.0
    // comes back as a float.
    const Row rows[] = {
        {"ForeColor", uint(0x00123456), uint(0x00123456), true},
        {"FontUnderline", false, false, true},
        {"FontSize", 12.0, 12.0f, true},
        {"FontName", "DejaVu Sans", "DejaVu Sans", true},
        {"FontItalic", true, true, true},
        {"FontBold", "True", true, true}, // converted by the property
        {"BackColor", uint(0x80000005), uint(0x80000005), true},
        {"URL", "https://example.org/a?b=1", "https://example.org/a?b=1", true},
        {"MousePointer", "11", 11, true},
        {"Enabled", false, false, true},
        {"Caption", "Orbisan", "Orbisan", true},
        {"BorderStyle", 1, 1, true},
        {"AutoRedraw", true, true, true},
        {"Alignment", 2, 2, true},
        {"PopupMessage", "Help text", "Help text", false},
    };
    bool byName = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t dispid = c->DispidOf(row.name);
        // Alternate: put by name and read by DISPID, then the other way round.
        if (byName)
            c->Put(row.name, row.value);
        else
            c->Put(dispid, row.value);
        EXPECT_EQ(byName ? c->Get(dispid) : c->Get(QString(row.name)), row.expected);
        // Announced empties the spy, so every row sees its own change alone. PopupMessage must
        // give an empty list although its value was stored.
        EXPECT_EQ(Announced(), row.announced ? std::vector<int32_t>{dispid} : std::vector<int32_t>{});
        byName = !byName;
    }
    // Replacing the whole font is announced once, under the DISPID of Font, and not again for the
    // name, size or italic setting that change with it.
    c->PutRef("Font", font);
    EXPECT_EQ(Announced(), std::vector<int32_t>{-512});
    const QFont back = c->Get("Font").value<QFont>();
    EXPECT_EQ(back.family(), "DejaVu Serif");
    EXPECT_TRUE(back.italic());
    // FontSize was 12 after the table above. Reading 11 here shows that the single font properties
    // and Font work on the same font.
    EXPECT_EQ(c->Get("FontSize").toFloat(), 11.0f);
}

// Each refused put must raise the expected number, leave the old value readable and announce
// nothing.
TEST_F(ControlTest, RefusedValuesRaiseTheControlsErrorAndChangeNothing) {
    HostedControl* c = Fresh();
    ASSERT_TRUE(c);
    struct Row {
        const char* name;
        QVariant value;
        int number;
    };
    // The number depends on how far the value gets. For Alignment, "abc" can't be converted and
    // gives 13, while 3 converts but is outside the accepted values and gives 380. For
    // MousePointer, 50 is likewise 380, but 40000 is above 32767, the largest 16-bit integer, and
    // gives 6.
    const Row rows[] = {
        {"Alignment", "abc", 13},
        {"Alignment", 3, 380},
        {"MousePointer", 50, 380},
        {"MousePointer", 40000, 6},
        {"BorderStyle", 2, 380},
        {"FontSize", -1, 380},
        {"FontName", "", 380},
        {"ForeColor", uint(0x01000000), 380},
        {"BackColor", uint(0x80000040), 380},
        {"Enabled", "maybe", 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QVariant before = c->Get(row.name);
        try {
            c->Put(row.name, row.value);
            // ADD_FAILURE doesn't leave the test, so the value check below and the remaining rows
            // still run.
            ADD_FAILURE() << "accepted " << row.value.toString().toStdString();
        } catch (const SystemError& e) {
            EXPECT_EQ(e.number, row.number);
            EXPECT_EQ(e.source, "Ravelle");
        }
        EXPECT_EQ(c->Get(row.name), before);
    }
    // One check after the loop covers all rows, since nothing has emptied the spy since Fresh.
    EXPECT_TRUE(Announced().empty());
    // The font is assigned by reference only; methods take no arguments.
    auto number = [&](auto call) {
        try {
            call();
        } catch (const SystemError& e) {
            return e.number;
        }
        // Zero stands for a call that raised nothing, which is what the plain Refresh below
        // expects.
        return 0;
    };
    EXPECT_EQ(number([&] { c->Put("Font", QFont("DejaVu Sans")); }), 438);
    EXPECT_EQ(number([&] { c->Call("Refresh", {1}); }), 450);
    // NavigateUrl is a method, so putting a value to it is refused with the same number as an
    // unknown DISPID.
    EXPECT_EQ(number([&] { c->Put("NavigateUrl", 1); }), 438);
    EXPECT_EQ(number([&] { c->Get(0x12345); }), 438);
    EXPECT_EQ(number([&] { c->Call("Refresh"); }), 0);
}

// The surface must follow its label through changes of caption and font size, and hold that size
// against a host's resizing.
TEST_F(ControlTest, ControlHugsItsCaptionAndCaptionTurnsUnderlineOn) {
    HostedControl* c = Fresh();
    ASSERT_TRUE(c);
    QWidget* surface = c->Widget();
    QLabel* label = Label(c);
    ASSERT_TRUE(label);
    // The margin is 60 twips at 1440 to the inch, turned into pixels: at 96 dpi that is 60 * 96 /
    // 1440 = 4.
    const int marginX = qRound(60 * surface->logicalDpiX() / 1440.0);
    const int marginY = qRound(60 * surface->logicalDpiY() / 1440.0);
    // The label is compared with its size hint too, because a surface that fits a clipped label
    // would pass the first two checks.
    auto hugs = [&] {
        EXPECT_EQ(surface->width(), label->width() + marginX);
        EXPECT_EQ(surface->height(), label->height() + marginY);
        EXPECT_EQ(label->size(), label->sizeHint());
    };
    hugs();
    // Turned off first, so that the true read after the next put can only come from setting the
    // caption.
    c->Put("FontUnderline", false);
    const int before = surface->width();
    c->Put("Caption", "A much longer caption than the one before");
    EXPECT_GT(surface->width(), before);
    EXPECT_TRUE(c->Get("FontUnderline").toBool());
    hugs();
    // A host cannot make it larger or smaller, shown or not.
    const QSize fitted = surface->size();
    // Checked straight away, with the window still hidden and no events processed, so the fitted
    // size has to be restored within the resize itself.
    surface->resize(fitted.width() * 3, fitted.height() * 4);
    EXPECT_EQ(surface->size(), fitted);
    window->show();
    surface->resize(5, 5);
    QApplication::processEvents();
    EXPECT_EQ(surface->size(), fitted);
    // The fitted size isn't frozen: a larger font must still make the surface grow.
    c->Put("FontSize", 20);
    EXPECT_GT(surface->height(), fitted.height());
    hugs();
}

// Follows the colour and the order of events through a click, a double click and a key press, with
// a catcher in place throughout to show that no address is opened.
TEST_F(ControlTest, MouseFeedbackAndEventsNeverNavigate) {
    HostedControl* c = Fresh();
    ASSERT_TRUE(c);
    UrlCatcher catcher;
    // A real address is needed here; with an empty one NavigateUrl opens nothing, and the empty
    // catcher at the end would prove little.
    c->Put("URL", "https://example.org/");
    QStringList events;
    QVariantList downArgs;
    for (const char* name : {"Click", "DblClick", "MouseDown", "MouseUp", "Show", "KeyPress"}) {
        // The arguments arrive as a reference the handler may change, as the KeyPress branch does
        // by setting the key to 0. KeyPress is still expected once in the list.
        c->Bind(name, [&events, &downArgs, name](QVariantList& args) {
            events << name;
            if (QString(name) == "MouseDown")
                downArgs = args;
            if (QString(name) == "KeyPress")
                args[0] = 0;
        });
    }
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(events, QStringList{"Show"});
    // Drops the Show event, so that the next comparison starts at the mouse press.
    events.clear();
    c->Put("ForeColor", uint(0x00000080)); // navy or any other: blue after a click
    QLabel* label = Label(c);
    QColor colourWhileDown;
    // This second handler joins the first one and doesn't replace it, since events must still list
    // MouseDown below. It samples the label during the event, which shows that the colour turns
    // purple before the host is told.
    c->Bind("MouseDown",
            [&](QVariantList&) { colourWhileDown = label->palette().color(QPalette::WindowText); });
    QTest::mousePress(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    EXPECT_EQ(c->Get("ForeColor").toUInt(), Purple);
    EXPECT_EQ(colourWhileDown, QColor(0x80, 0x00, 0x80));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    EXPECT_EQ(c->Get("ForeColor").toUInt(), Blue);
    // Click comes last, after the release has been reported.
    EXPECT_EQ(events, (QStringList{"MouseDown", "MouseUp", "Click"}));
    ASSERT_EQ(downArgs.size(), 4);
    EXPECT_EQ(downArgs[0].toInt(), 1); // left button
    EXPECT_EQ(downArgs[1].toInt(), 1); // shift
    // Positions are reported in twips relative to the label: pixel 2 at 96 dpi is 2 * 1440 / 96 =
    // 30.
    EXPECT_FLOAT_EQ(downArgs[2].toFloat(), float(2 * 1440.0 / label->logicalDpiX()));
    events.clear();
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(c->Get("ForeColor").toUInt(), Purple);
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 2));
    // The release that ends a double click raises MouseUp but no further Click, while the colour
    // still goes back to blue.
    EXPECT_EQ(events, (QStringList{"DblClick", "MouseUp"}));
    EXPECT_EQ(c->Get("ForeColor").toUInt(), Blue);
    events.clear();
    QTest::keyClick(c->Widget(), Qt::Key_A);
    EXPECT_EQ(events, QStringList{"KeyPress"});
    EXPECT_TRUE(catcher.urls.isEmpty());
    // The puts only: mouse feedback is not a property change.
    EXPECT_EQ(Announced(), (std::vector<int32_t>{0x68030007, 0x68030000}));
}

// Covers an empty address, which opens nothing, and one full of special characters, which must
// arrive as a single complete URL.
TEST_F(ControlTest, NavigateUrlHandsTheAddressToTheDesktopAsAUrl) {
    HostedControl* c = Fresh();
    ASSERT_TRUE(c);
    UrlCatcher catcher;
    catcher.watched = c->Widget();
    c->Put("URL", "");
    c->Call("NavigateUrl");
    EXPECT_TRUE(catcher.urls.isEmpty());
    // With nothing to open, the wait pointer must not be left behind.
    EXPECT_NE(c->Widget()->cursor().shape(), Qt::WaitCursor);

    // Holds a space, quotes and characters that a shell would act on, so an address that was split
    // or cut on its way would no longer match.
    const QString hostile = "https://example.org/a;b|c&d`id`$(rm -rf ~)'x\"";
    c->Put("URL", hostile);
    c->Call(int32_t(0x60030027)); // NavigateUrl by its DISPID
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].host(), "example.org");
    // Encoding may turn characters such as the space into %20, so the URL is decoded again before
    // it is compared with the original text.
    EXPECT_EQ(QUrl::fromPercentEncoding(catcher.urls[0].toEncoded()), hostile);
    // The catcher read the pointer while the URL was being opened, so this and the next check show
    // the wait pointer set for the call and removed afterwards.
    EXPECT_EQ(catcher.cursors[0], Qt::WaitCursor);
    EXPECT_NE(c->Widget()->cursor().shape(), Qt::WaitCursor);
    // Neither call may have raised a prompt, not even the one with the empty address.
    EXPECT_EQ(prompts.records.size(), 0u);
}

} // namespace
