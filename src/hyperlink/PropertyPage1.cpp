/*
 * Builds a page of text boxes and check boxes for seven properties of a control and carries their
 * values both ways. SetObjects takes the first object it is given and fills the boxes from it;
 * Apply writes them back. Both go by property name through the object's dispatch interface, so the
 * page does not depend on the control's class. Edits by the user go to SetChanged, which keeps the
 * changed state and tells the page's site. Apply does nothing until SetObjects has supplied an
 * object.
 */
#include "hyperlink/PropertyPage1.h"

#include "hyperlink/Coerce.h"
#include "platform/PropertyBag.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <atomic>

namespace {
// Raised by the constructor and lowered by the destructor; atomic so that LiveObjects can be read
// from another thread.
std::atomic<int> g_live{0};
} // namespace

int PropertyPage1::LiveObjects() {
    return g_live;
}

PropertyPage1::PropertyPage1(QWidget* parent) : QWidget(parent) {
    ++g_live;
    setObjectName("PropertyPage1");
    setWindowTitle("PropertyPage1");
    // Positions and sizes below are in twips, 1440 to the inch. At 96 dots per inch tx is 15, so
    // the page is 5925 / 15 = 395 pixels wide and 3495 / 15 = 233 high.
    const double tx = 1440.0 / logicalDpiX(), ty = 1440.0 / logicalDpiY();
    auto place = [&](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(qRound(left / tx), qRound(top / ty), qRound(width / tx), qRound(height / ty));
    };
    setFixedSize(qRound(5925 / tx), qRound(3495 / ty));
    auto label = [&](const char* name, const char* text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        place(l, left, top, 2700, 240);
        return l;
    };
    auto box = [&](const char* name, int left, int top) {
        auto* t = new QLineEdit(this);
        t->setObjectName(name);
        place(t, left, top, 2700, 330);
        // textChanged also fires when code sets the text, which is why SetObjects blocks signals
        // while it fills a box.
        connect(t, &QLineEdit::textChanged, this, [this] { SetChanged(true); });
        return t;
    };
    auto check = [&](const char* name, const char* text, int left, int top) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(name);
        place(c, left, top, 2700, 285);
        // clicked fires for the user's action and not for setChecked, so filling a check box needs
        // no signal block.
        connect(c, &QCheckBox::clicked, this, [this] { SetChanged(true); });
        return c;
    };
    chkAutoRedraw = check("chkAutoRedraw", "AutoRedraw", 90, 120);
    lblAlignment = label("lblAlignment", "Alignment:", 3000, 120);
    txtAlignment = box("txtAlignment", 3000, 370);
    lblBorderStyle = label("lblBorderStyle", "BorderStyle:", 90, 770);
    txtBorderStyle = box("txtBorderStyle", 90, 1020);
    lblMousePointer = label("lblMousePointer", "MousePointer:", 3000, 770);
    txtMousePointer = box("txtMousePointer", 3000, 1020);
    lblcaption = label("lblcaption", "Caption:", 90, 1420);
    txtcaption = box("txtcaption", 90, 1670);
    chkEnabled = check("chkEnabled", "Enabled", 90, 2070);
    lblURL = label("lblURL", "URL:", 90, 2720);
    txtURL = box("txtURL", 120, 2970);
}

PropertyPage1::~PropertyPage1() {
    --g_live;
}

void PropertyPage1::SetChanged(bool changed) {
    m_changed = changed;
    if (m_site)
        m_site->OnStatusChange(changed ? 1 : 0);
}

// Returns false without an object, for an unknown name or for a failed read, and drops the error
// details. The caller releases value in either case.
bool PropertyPage1::Get(const char* name, ctl::Value* value) {
    int32_t dispid = 0;
    ctl::ErrorInfo error;
    const bool ok =
        m_object && m_object->GetIDsOfNames(name, &dispid) == ctl::S_OK &&
        m_object->Invoke(dispid, ctl::DISPATCH_PROPERTYGET, nullptr, 0, value, &error) == ctl::S_OK;
    ctl::ErrorClear(&error);
    return ok;
}

// Needs a non-null m_object, which Apply checks first. It uses the plain put flag, so a property
// assigned by reference, such as Font, cannot be set this way.
ctl::HRESULT PropertyPage1::Put(const char* name, const ctl::Value& value, ctl::ErrorInfo* error) {
    int32_t dispid = 0;
    if (m_object->GetIDsOfNames(name, &dispid) != ctl::S_OK) {
        // GetIDsOfNames has no error parameter, so the page supplies the description itself.
        ravelle::FillError(error, SystemError(ravelle::NotSupported,
                                              ravelle::ErrorDescription(ravelle::NotSupported), "Ravelle"));
        return ctl::DISP_E_UNKNOWNNAME;
    }
    return m_object->Invoke(dispid, ctl::DISPATCH_PROPERTYPUT, &value, 1, nullptr, error);
}

ctl::HRESULT PropertyPage1::SetObjects(ctl::IDispatch* const* objects, int32_t count) {
    // Only the first object is edited. A count of 0 or a null array leaves the page without an
    // object, and the boxes keep their contents.
    m_object = count > 0 && objects ? objects[0] : nullptr;
    if (!m_object)
        return ctl::S_OK;
    auto text = [&](const char* name, QLineEdit* box) {
        ctl::Value v;
        if (Get(name, &v)) {
            QSignalBlocker block(box);
            // Numeric properties are shown in decimal, so a MousePointer of 99 appears as "99".
            box->setText(v.type == ctl::VT_BSTR ? ctl::TextOf(v) : QString::number(v.number));
        }
        ctl::ValueClear(&v);
    };
    auto flag = [&](const char* name, QCheckBox* check) {
        ctl::Value v;
        if (Get(name, &v))
            check->setChecked(v.number != 0);
        ctl::ValueClear(&v);
    };
    text("MousePointer", txtMousePointer);
    text("Alignment", txtAlignment);
    text("URL", txtURL);
    flag("Enabled", chkEnabled);
    text("Caption", txtcaption);
    text("BorderStyle", txtBorderStyle);
    flag("AutoRedraw", chkAutoRedraw);
    // Freshly read values are no edits; this also drops a changed mark left from the previous
    // object.
    SetChanged(false);
    return ctl::S_OK;
}

// Writes all seven properties, edited or not, in the order of the fields array.
ctl::HRESULT PropertyPage1::Apply(ctl::ErrorInfo* error) {
    if (!m_object)
        return ctl::S_OK;
    struct Field {
        const char* name;
        ctl::Value value;
    };
    // Numbers are sent as the text that was typed. The object converts and judges them, and its
    // refusal comes back through error.
    auto text = [](QLineEdit* box) { return ctl::MakeText(ctl::VT_BSTR, box->text()); };
    Field fields[] = {
        {"MousePointer", text(txtMousePointer)},
        {"Alignment", text(txtAlignment)},
        {"URL", text(txtURL)},
        {"Enabled", ctl::MakeBool(chkEnabled->isChecked())},
        {"Caption", text(txtcaption)},
        {"BorderStyle", text(txtBorderStyle)},
        {"AutoRedraw", ctl::MakeBool(chkAutoRedraw->isChecked())},
    };
    ctl::HRESULT hr = ctl::S_OK;
    // Runs to the end even after a refusal, because each value still has to be released. If
    // Alignment is refused, MousePointer is already set, while URL and the later ones are not
    // written.
    for (Field& f : fields) {
        if (hr == ctl::S_OK)
            hr = Put(f.name, f.value, error); // the first refusal ends this Apply
        ctl::ValueClear(&f.value);
    }
    // After a refusal the page stays marked as changed, so the user can correct the entry and
    // apply again.
    if (hr == ctl::S_OK)
        SetChanged(false);
    return hr;
}
