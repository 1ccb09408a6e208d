// Saving a HyperLink into its host's property bag and loading it back.
#include "HostFixture.h"
#include "support/modDebugLog.h"

#include <QSignalSpy>

using controls::HostedControl;

namespace {

// What a control reports when its bag has no PopupMessage entry. It differs from a fresh control's
// text, which says "no help associated with", so the tests can tell a loaded default from an
// initial value.
const char* const NoHelp = "There is no help for this command\\link";

// Keeps the order of writing and any repeated keys, both of which the tests compare.
QStringList Keys(const PropertyBag& bag) {
    QStringList keys;
    for (const auto& e : bag.entries)
        keys << e.key;
    return keys;
}

class PersistTest : public HostFixture {};

TEST_F(PersistTest, FreshControlStoresOnlyWhatDiffersFromTheWriteDefaults) {
    HostedControl* c = Create();
    ASSERT_TRUE(c);
    const PropertyBag bag = c->Save();
    // Font and ForeColor appear twice because the list shows entries as written, not distinct
    // names. A change in the order of saving fails here too.
    EXPECT_EQ(Keys(bag), (QStringList{"AutoRedraw", "Font", "ForeColor", "Font", "FontName", "FontSize",
                                      "FontUnderline", "ForeColor", "PopupMessage"}));
    // This has to be stored even though it is the initial colour: a control loaded from a bag
    // without ForeColor comes up with Blue instead, as the empty row further down checks.
    EXPECT_EQ(bag.Find("ForeColor")->text, "0x00800000");
    // Text is stored in quotes, while its backslash stays single.
    EXPECT_EQ(bag.Find("PopupMessage")->text, "\"There is no help associated with this command\\link\"");
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(PersistTest, RoundTripKeepsEveryPropertyAndStoresThreeEntriesTwice) {
    HostedControl* a = Create();
    ASSERT_TRUE(a);
    // The order matters: writing Caption switches the underline on again, so FontUnderline has to
    // follow it for the false to last.
    const std::vector<std::pair<const char*, QVariant>> values = {
        {"Caption", "Round trip"},
        {"FontUnderline", false},
        {"Alignment", 1},
        {"BorderStyle", 1},
        {"Enabled", false},
        {"ForeColor", uint(0x00112233)},
        {"MousePointer", 3},
        {"BackColor", uint(0x000000FF)},
        {"URL", "https://example.org/x"},
        {"FontBold", true},
        {"FontItalic", true},
        {"FontName", "DejaVu Serif"},
        {"FontSize", 13.5},
        {"PopupMessage", "Popup"},
        {"AutoRedraw", false},
    };
    for (const auto& [name, value] : values)
        a->Put(name, value);
    const PropertyBag bag = a->Save();
    // Eighteen entries for fifteen distinct keys, with Font, ForeColor and BackColor stored twice.
    // FontUnderline is missing because it is false here, whereas a fresh control does store it;
    // the loaded control must still report false.
    EXPECT_EQ(Keys(bag),
              (QStringList{"Alignment", "AutoRedraw", "BorderStyle", "Caption", "Enabled", "Font",
                           "ForeColor", "MousePointer", "BackColor", "URL", "BackColor", "Font", "FontBold",
                           "FontItalic", "FontName", "FontSize", "ForeColor", "PopupMessage"}));

    // Through the readable text form and back.
    const PropertyBag stored = PropertyBag::Parse(bag.Serialize());
    HostedControl* b = Create(&stored);
    ASSERT_TRUE(b);
    // Counts from here on, so the reads in the loop below must not announce a change.
    QSignalSpy changes(b, &HostedControl::Changed);
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        EXPECT_EQ(b->Get(name), a->Get(name));
    }
    // Loading sets the backing elements only: the caption stays plain and the
    // disabled caption keeps its stored colour.
    EXPECT_FALSE(b->Get("FontUnderline").toBool());
    EXPECT_EQ(b->Get("ForeColor").toUInt(), 0x00112233u);
    EXPECT_EQ(b->Widget()->size(), a->Widget()->size());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(PersistTest, PointerAndPopupMessageComeBackAsTheirReadDefaults) {
    HostedControl* a = Create();
    ASSERT_TRUE(a);
    // Neither value is written, and both are replaced on loading. The pointer goes in as 99,
    // leaves no entry and comes back as 4; the empty message leaves no entry and comes back as
    // NoHelp. Saving and loading is therefore not an exact round trip for these two.
    a->Put("MousePointer", 99);
    a->Put("PopupMessage", "");
    const PropertyBag bag = a->Save();
    EXPECT_EQ(bag.Count("MousePointer"), 0);
    EXPECT_EQ(bag.Count("PopupMessage"), 0);
    HostedControl* b = Create(&bag);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Get("MousePointer").toInt(), 4);
    EXPECT_EQ(b->Get("PopupMessage").toString(), NoHelp);
}

TEST_F(PersistTest, BadBagsLoadWhatTheyCanAndReportTheLastFailureOnce) {
    struct Row {
        const char* name;
        const char* text;
        const char* caption;
        int reportedNumber; // 0: no report
    };
    // A repeated key takes its last value. A line without an equals sign, one without a key and an
    // unknown key are passed over silently, and unquoted words still count as text. In the
    // mistyped row two entries fail, Alignment and then BorderStyle, and the single report carries
    // 380. The Caption in each failing row shows that loading carried on past the bad entry.
    const Row rows[] = {
        {"empty", "", "Hyperlink", 0},
        {"duplicated", "Caption = \"First\"\nCaption = \"Second\"\n", "Second", 0},
        {"unknown and malformed", "Unknown = 5\njunk line\n= 3\nCaption = Plain words\n", "Plain words", 0},
        {"mistyped", "Alignment = abc\nCaption = \"Still read\"\nBorderStyle = 7\n", "Still read", 380},
        {"overflow", "MousePointer = 99999\nCaption = \"After\"\n", "After", 6},
        {"bad font", "Font = \"\"\nFont = \"DejaVu Sans, huge\"\nCaption = \"F\"\n", "F", 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The prompt list belongs to the fixture and would otherwise carry one row's report into
        // the next.
        prompts.Clear();
        const PropertyBag bag = PropertyBag::Parse(row.text);
        HostedControl* c = Create(&bag);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Get("Caption").toString(), row.caption);
        // Rows without a report also check that properties absent from the bag took their read
        // defaults, so 4, NoHelp and Blue are expected here, not a fresh control's values.
        if (row.reportedNumber == 0) {
            EXPECT_TRUE(prompts.records.empty());
            EXPECT_EQ(c->Get("MousePointer").toInt(), 4);
            EXPECT_EQ(c->Get("PopupMessage").toString(), NoHelp);
            EXPECT_EQ(c->Get("ForeColor").toUInt(), Blue);
            continue;
        }
        // One report per load, however many entries failed.
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].title, "System Error");
        // Only the fixed head of the report is compared, up to the error number, and its last line
        // is checked separately. What lies between may vary without failing the test.
        EXPECT_TRUE(prompts.records[0].text.startsWith("---------- Error on processing ---------\r\n"
                                                       "Count       : 0\r\n"
                                                       "Step        : 0\r\n"
                                                       "Event       : Hyperlink.ReadProperties()\r\n"
                                                       "Err Number  : " +
                                                       QString::number(row.reportedNumber) + "\r\n"))
            << prompts.records[0].text.toStdString();
        // The source names whichever side raised the error, the control or the bag, so either
        // ending is accepted.
        EXPECT_TRUE(prompts.records[0].text.endsWith("Source      : Ravelle\r\n") ||
                    prompts.records[0].text.endsWith("Source      : PropertyBag\r\n"));
    }
    // The library keeps its own event name: the program's is untouched.
    EXPECT_TRUE(modDebugLog::CurrentEvent.isEmpty());
}

TEST_F(PersistTest, TextFormRoundTripsAwkwardTexts) {
    PropertyBag bag;
    // Gathers characters that could collide with the text form: percent, quotes, a backslash, a
    // line break and one character outside ASCII.
    const QString awkward = "100% \"quoted\"\\path\r\nnext line ©";
    ctl::Value v = ctl::MakeText(ctl::VT_BSTR, awkward);
    // The default to compare with. It is empty and so differs from the value, because a value
    // equal to its default would not be stored.
    ctl::Value none = ctl::MakeText(ctl::VT_BSTR, "");
    ASSERT_EQ(bag.Write("Caption", &v, &none, nullptr), ctl::S_OK);
    // The text form is read line by line, so a raw line break inside a value would cut the entry
    // in two. It must be written in some escaped form.
    EXPECT_FALSE(bag.Serialize().contains('\n' + QString("next")));
    const PropertyBag back = PropertyBag::Parse(bag.Serialize());
    ctl::Value read;
    ASSERT_TRUE(back.ValueOf("Caption", ctl::VT_BSTR, &read));
    EXPECT_EQ(ctl::TextOf(read), awkward);
    // Each of the three values holds its own text and has to be released separately.
    for (ctl::Value* x : {&v, &none, &read})
        ctl::ValueClear(x);
}

// A stored value reads back as itself once written again: singles that seven
// digits would round to another single, and font names with control characters.
TEST_F(PersistTest, StoredValuesSurviveBeingWrittenAgain) {
    const struct {
        const char* text;
        int32_t type;
        bool readable;
    } cases[] = {
        {"12.5", ctl::VT_R4, true},
        {"666666666666666666666666666", ctl::VT_R4, true},
        {"0.1", ctl::VT_R4, true},
        {"\"Arial, 9.75, Bold\"", ctl::VT_FONT, true},
        {"\"%00<, 5\"", ctl::VT_FONT, false}, // a control character in the name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ctl::Value v;
        int error = 0;
        // The expected outcome is part of the row: the last case must be refused. A refused text
        // yields no value, so the loop moves on without clearing one.
        ASSERT_EQ(PropertyBag::FromText(c.text, c.type, &v, &error), c.readable);
        if (!c.readable)
            continue;
        ctl::Value back;
        ASSERT_TRUE(PropertyBag::FromText(PropertyBag::ToText(v), c.type, &back, &error));
        // Values are compared, not texts, because the written form may differ from the row's. The
        // long run of sixes may come back in another notation as long as it reads as the same
        // single.
        EXPECT_TRUE(PropertyBag::SameValue(v, back)) << PropertyBag::ToText(v).toStdString();
        ctl::ValueClear(&v);
        ctl::ValueClear(&back);
    }
    // Keeping enough digits for an exact round trip must not lengthen simple numbers.
    EXPECT_EQ(PropertyBag::ToText(ctl::MakeReal(12.5)), "12.5");
}

} // namespace
