// PropertyPage1: filled from the first selected control, marked changed by
// any edit, and Apply writing back in order until the control refuses.
#include "HostFixture.h"
#include "hyperlink/RavelleIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <map>

using controls::HostedControl;
using controls::HostedPage;

namespace {

// Answers the page's gets and puts and records them in order.
class RecordingObject : public ctl::IDispatch {
public:
    // Gets and puts share one list, so a test can check their order as well as their content.
    QStringList calls;
    std::map<QString, QVariant> values = {
        {"MousePointer", 4}, {"Alignment", 1},   {"URL", "https://example.org/"}, {"Enabled", true},
        {"Caption", "Link"}, {"BorderStyle", 0}, {"AutoRedraw", false},
    };
    // A name's position here is its dispatch id, so MousePointer is 0 and Caption is 4. The names
    // must match the keys of values, or a get would answer with an empty variant.
    QStringList names = {"MousePointer", "Alignment",   "URL",       "Enabled",
                         "Caption",      "BorderStyle", "AutoRedraw"};

    ctl::HRESULT QueryInterface(const ctl::Guid&, void**) override { return ctl::E_NOINTERFACE; }
    // indexOf() gives -1 for a name not in the list, which becomes the unknown-name result.
    ctl::HRESULT GetIDsOfNames(const char* name, int32_t* dispid) override {
        *dispid = int32_t(names.indexOf(QString::fromUtf8(name)));
        return *dispid < 0 ? ctl::DISP_E_UNKNOWNNAME : ctl::S_OK;
    }
    // A put is recorded but not stored in values, so filling the page again brings back the
    // original settings. It also succeeds whatever the value, so Apply runs through to the end
    // against this object.
    ctl::HRESULT Invoke(int32_t dispid, int32_t flags, const ctl::Value* args, int32_t, ctl::Value* result,
                        ctl::ErrorInfo*) override {
        const QString name = names.value(dispid);
        if (flags & ctl::DISPATCH_PROPERTYGET) {
            calls << "get " + name;
            *result = controls::ToValue(values[name]);
        } else {
            calls << "put " + name + " = " + controls::ToVariant(args[0]).toString();
        }
        return ctl::S_OK;
    }
    int32_t GetMemberCount() override { return 0; }
    ctl::HRESULT GetMember(int32_t, ctl::MemberInfo*) override { return ctl::E_INVALIDARG; }
};

class PageTest : public HostFixture {
protected:
    // The class must be registered before the host can create its page, and the spy needs the
    // finished page to attach to.
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_EQ(Register(), ctl::S_OK);
        page = host->CreatePage(ravelle::CLSID_PropertyPage1, window.get());
        ASSERT_TRUE(page && page->Widget());
        dirty = std::make_unique<QSignalSpy>(page.get(), &HostedPage::DirtyChanged);
    }
    // The page sits in the fixture's window, so it is released before the fixture is taken down.
    void TearDown() override {
        page.reset();
        HostFixture::TearDown();
    }
    QLineEdit* Box(const char* name) { return page->Widget()->findChild<QLineEdit*>(name); }
    QCheckBox* Check(const char* name) { return page->Widget()->findChild<QCheckBox*>(name); }
    std::unique_ptr<HostedPage> page;
    std::unique_ptr<QSignalSpy> dirty;
};

TEST_F(PageTest, FillsInOrderAndEveryEditMarksThePageChanged) {
    RecordingObject object;
    page->SetObjects(std::vector<ctl::IDispatch*>{&object});
    EXPECT_EQ(object.calls, (QStringList{"get MousePointer", "get Alignment", "get URL", "get Enabled",
                                         "get Caption", "get BorderStyle", "get AutoRedraw"}));
    EXPECT_EQ(Box("txtMousePointer")->text(), "4");
    EXPECT_EQ(Box("txtAlignment")->text(), "1");
    EXPECT_EQ(Box("txtURL")->text(), "https://example.org/");
    EXPECT_EQ(Box("txtcaption")->text(), "Link");
    EXPECT_EQ(Box("txtBorderStyle")->text(), "0");
    EXPECT_TRUE(Check("chkEnabled")->isChecked());
    EXPECT_FALSE(Check("chkAutoRedraw")->isChecked());
    // Filling the boxes changes their contents just as an edit would, yet must not count as one.
    EXPECT_FALSE(page->IsDirty());

    for (const char* name : {"txtMousePointer", "txtAlignment", "txtURL", "txtcaption", "txtBorderStyle"}) {
        SCOPED_TRACE(name);
        // Refilling restores the original contents and clears the mark, so each field is tested on
        // its own and not on the strength of the one before.
        page->SetObjects(std::vector<ctl::IDispatch*>{&object});
        ASSERT_FALSE(page->IsDirty());
        QTest::keyClicks(Box(name), "9");
        EXPECT_TRUE(page->IsDirty());
    }
    for (const char* name : {"chkEnabled", "chkAutoRedraw"}) {
        SCOPED_TRACE(name);
        page->SetObjects(std::vector<ctl::IDispatch*>{&object});
        ASSERT_FALSE(page->IsDirty());
        Check(name)->click();
        EXPECT_TRUE(page->IsDirty());
    }
    EXPECT_TRUE(dirty->count() > 0 && dirty->last()[0].toBool());

    object.calls.clear();
    Box("txtcaption")->setText("New caption");
    page->Apply();
    // AutoRedraw is true although the object answered false, because the last loop clicked that
    // box and no refill followed. The click on Enabled and the typed nines were undone by later
    // refills, so MousePointer is 4 and not 49. Unedited fields are written as well.
    EXPECT_EQ(object.calls,
              (QStringList{"put MousePointer = 4", "put Alignment = 1", "put URL = https://example.org/",
                           "put Enabled = true", "put Caption = New caption", "put BorderStyle = 0",
                           "put AutoRedraw = true"}));
    EXPECT_FALSE(page->IsDirty());
    EXPECT_FALSE(dirty->last()[0].toBool());
}

TEST_F(PageTest, ApplyWorksOnTheFirstControlAndStopsAtTheFirstRefusal) {
    HostedControl* a = host->Create("Ravelle.HyperLink", window.get());
    HostedControl* b = host->Create("Ravelle.HyperLink", window.get());
    ASSERT_TRUE(a && b);
    // Caption goes first because writing it turns the underline back on. The second half of the
    // test relies on the underline being off here.
    a->Put("Caption", "First");
    a->Put("FontUnderline", false);
    b->Put("Caption", "Second");
    // Attached after the setup writes, so the counts cover only what the page does.
    QSignalSpy changedA(a, &HostedControl::Changed);
    QSignalSpy changedB(b, &HostedControl::Changed);
    page->SetObjects(std::vector<HostedControl*>{a, b});
    EXPECT_EQ(Box("txtcaption")->text(), "First");
    EXPECT_EQ(Box("txtMousePointer")->text(), "99");

    Box("txtMousePointer")->setText("2");
    Box("txtAlignment")->setText("abc");
    Box("txtURL")->setText("https://changed.example/");
    Box("txtcaption")->setText("Changed");
    try {
        // MousePointer is written first and accepted, then the letters in Alignment raise error
        // 13. URL and Caption come later in the order and are not reached.
        page->Apply();
        FAIL() << "letters accepted";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.number, 13);
    }
    // Nothing is rolled back: the pointer keeps its new 2, while the properties after it keep
    // their old values.
    EXPECT_EQ(a->Get("MousePointer").toInt(), 2);
    EXPECT_EQ(a->Get("Alignment").toInt(), 0);
    EXPECT_EQ(a->Get("URL").toString(), "http://");
    EXPECT_EQ(a->Get("Caption").toString(), "First");
    // The page stays marked as changed, so the user can correct the entry and apply again.
    EXPECT_TRUE(page->IsDirty());
    ASSERT_EQ(changedA.count(), 1);
    // The signal's argument identifies the property written, here MousePointer.
    EXPECT_EQ(changedA[0][0].toInt(), int(0x68030008));

    // Unchanged values are written again: the caption is underlined once more.
    Box("txtAlignment")->setText("2");
    Box("txtcaption")->setText("First");
    changedA.clear();
    page->Apply();
    QList<int> order;
    for (const auto& args : changedA)
        order << args[0].toInt();
    // Seven writes give seven signals in the order of Apply: MousePointer, Alignment, URL,
    // Enabled, Caption, BorderStyle, AutoRedraw. Values equal to the current ones are announced
    // too, so the ids do not run in numeric order but follow the page.
    EXPECT_EQ(order, (QList<int>{0x68030008, 0x6803000D, 0x68030007, 0x68030009, 0x6803000A, 0x6803000B,
                                 0x6803000C}));
    EXPECT_EQ(a->Get("Alignment").toInt(), 2);
    EXPECT_EQ(a->Get("URL").toString(), "https://changed.example/");
    // The caption text is the same as before, so the returned underline is the proof that it was
    // really written again.
    EXPECT_TRUE(a->Get("FontUnderline").toBool());
    EXPECT_EQ(changedB.count(), 0);
    EXPECT_EQ(b->Get("Caption").toString(), "Second");
}

} // namespace
