/*
 * Hosts controls and property pages that come from loaded libraries, and translates between their
 * C-style values and Qt's variants. ControlHost looks up a class, obtains an object from the
 * library's factory and wraps it in a HostedControl or HostedPage. Property and method calls then
 * go out through HostedControl::Invoke, which converts arguments, frees them and turns a failing
 * result into a SystemError. Traffic the other way arrives at the Site objects, which raise Qt
 * signals, run the bound handlers and answer the control's questions about font and messages. A
 * widget's lifetime decides whether the object behind it may still be used.
 */
#include "platform/Controls.h"

#include "platform/Prompts.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace controls {

namespace {

constexpr int CantCreateObject = 429;
constexpr int NotSupported = 438;
constexpr int WrongArguments = 450;
constexpr int TypeMismatch = 13;

QString Text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// Details given by the control win; the result code is consulted only when info.number is 0. A
// missing source becomes "Vantrel", but a source the control supplied is kept even when number and
// description are filled in here.
[[noreturn]] void ThrowError(const ctl::ErrorInfo& info, ctl::HRESULT hr, const QString& what) {
    int number = info.number;
    QString description = Text(info.description);
    QString source = info.source ? Text(info.source) : QString("Vantrel");
    if (number == 0) {
        switch (hr) {
        case ctl::DISP_E_MEMBERNOTFOUND:
        case ctl::DISP_E_UNKNOWNNAME:
            number = NotSupported;
            description = "Object doesn't support this property or method";
            break;
        case ctl::DISP_E_BADPARAMCOUNT:
            number = WrongArguments;
            description = "Wrong number of arguments or invalid property assignment";
            break;
        case ctl::DISP_E_TYPEMISMATCH:
            number = TypeMismatch;
            description = "Type mismatch";
            break;
        default:
            number = CantCreateObject;
            // The cast to unsigned keeps the minus sign out of the hexadecimal text: a result with
            // the bits 0x80004005 reads "80004005".
            description = "Automation error " + QString::number(uint32_t(hr), 16) + " in " + what;
        }
    }
    // The strings were already copied into QStrings above, so the control's error text can be
    // released before the throw. The parameter is const, hence the copy of the struct, which still
    // points at the same text.
    ctl::ErrorInfo copy = info;
    ctl::ErrorClear(&copy);
    throw SystemError(number, description.toStdString(), source.toStdString());
}

} // namespace

// The variant's type carries the control's type back: a colour becomes uint and a whole number
// int, and ToValue tells them apart by exactly that. The value itself stays owned by the caller,
// who still has to clear it.
QVariant ToVariant(const ctl::Value& v) {
    switch (v.type) {
    case ctl::VT_BOOL:
        return v.number != 0;
    case ctl::VT_I2:
    case ctl::VT_I4:
        return int(v.number);
    case ctl::VT_COLOR:
        return uint(uint32_t(v.number));
    case ctl::VT_R4:
        return float(v.real);
    case ctl::VT_FONT: {
        QFont f;
        // A font description that cannot be parsed is handed on as plain text instead of being
        // dropped.
        if (ctl::FontFromText(ctl::TextOf(v), &f))
            return f;
        return ctl::TextOf(v);
    }
    case ctl::VT_BSTR:
    case ctl::VT_PICTURE:
        return ctl::TextOf(v);
    default:
        return {};
    }
}

ctl::Value ToValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return ctl::MakeBool(v.toBool());
    case QMetaType::Short:
        return ctl::MakeNumber(ctl::VT_I2, v.toInt());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return ctl::MakeNumber(ctl::VT_I4, int32_t(v.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned variants are taken for colours, so a caller that means a plain number must pass
        // a signed one.
        return ctl::MakeNumber(ctl::VT_COLOR, int32_t(uint32_t(v.toULongLong())));
    case QMetaType::Float:
    case QMetaType::Double:
        return ctl::MakeReal(v.toDouble());
    case QMetaType::QFont:
        return ctl::MakeText(ctl::VT_FONT, ctl::FontToText(v.value<QFont>()));
    case QMetaType::QColor: {
        const QColor c = v.value<QColor>();
        // Red goes in the lowest byte, unlike Qt's own QRgb: red 255, green 128, blue 0 gives
        // 0x0080FF, that is 33023. Alpha is dropped.
        return ctl::MakeNumber(
            ctl::VT_COLOR, int32_t(uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16));
    }
    default:
        // An invalid variant becomes a default-constructed value; other types without a case of
        // their own travel as their text.
        if (!v.isValid())
            return {};
        return ctl::MakeText(ctl::VT_BSTR, v.toString());
    }
}

// ---- HostedControl ----

class HostedControl::Site : public ctl::IControlSite {
public:
    // Keeps a reference to its owner, which holds the site through m_site, so the site does not
    // outlive the control's wrapper.
    explicit Site(HostedControl& owner) : m_owner(owner) {}
    void OnChanged(int32_t dispid) override { emit m_owner.Changed(dispid); }
    void FireEvent(int32_t dispid, ctl::Value* args, int32_t argCount) override {
        // Events arrive by number but handlers are bound by name, so the number is looked up in
        // the member list that ControlHost::Create filled.
        QString name;
        for (const Member& m : m_owner.m_members)
            if (m.kind == ctl::MEMBER_EVENT && m.dispid == dispid)
                name = m.name;
        QVariantList list;
        for (int i = 0; i < argCount; ++i)
            list << ToVariant(args[i]);
        bool any = false;
        // Copied: a handler may bind or destroy.
        const auto handlers = m_owner.m_handlers;
        // Handlers run in the order they were bound and share one list, so a later one sees what
        // an earlier one changed.
        for (const auto& [event, handler] : handlers) {
            if (event.compare(name, Qt::CaseInsensitive) == 0) {
                handler(list);
                any = true;
            }
        }
        // With no handler run, the arguments stay untouched and are spared the trip through text
        // below.
        if (!any)
            return;
        // The list is the handler's to resize, so both lengths bound the loop.
        for (int i = 0; i < argCount && i < list.size(); ++i) {
            // By reference: a changed argument goes back in the type it came in.
            int error = 0;
            ctl::Value back;
            // The text is parsed as the argument's original type, so a handler that sets a VT_I4
            // argument to the string "12" gives the control the number 12. Text that does not
            // parse leaves the old argument in place.
            if (PropertyBag::FromText(list[i].toString(), args[i].type, &back, &error)) {
                ctl::ValueClear(&args[i]);
                args[i] = back;
            }
        }
    }
    ctl::HRESULT GetAmbientFont(ctl::Value* font) override {
        // A control may ask for the font while it is still being created, when m_widget is not yet
        // set; the parent stored by ControlHost::Create answers then. With no parent at all the
        // default font is used.
        QWidget* w = m_owner.m_widget ? m_owner.m_widget->parentWidget() : m_parent.data();
        *font = ctl::MakeText(ctl::VT_FONT, ctl::FontToText(w ? w->font() : QFont()));
        return ctl::S_OK;
    }
    void ShowMessage(const char* text, const char* title) override {
        m_owner.m_prompts.MessageBox(Text(text), Text(title), Prompts::OkOnly);
    }
    QPointer<QWidget> m_parent;

private:
    HostedControl& m_owner;
};

HostedControl::HostedControl(Prompts& prompts, QString progId)
    : m_prompts(prompts), m_progId(std::move(progId)), m_site(std::make_unique<Site>(*this)) {}

HostedControl::~HostedControl() = default;

int32_t HostedControl::DispidOf(const QString& name) const {
    // Control() is null once the widget is gone, so a vanished control reports the same error here
    // as an unknown name.
    ctl::IControl* c = Control();
    int32_t dispid = 0;
    if (!c || c->GetIDsOfNames(name.toUtf8().constData(), &dispid) != ctl::S_OK)
        throw SystemError(NotSupported,
                          "Object doesn't support this property or method: " + name.toStdString(), "Vantrel");
    return dispid;
}

// The single way into the control for Get, Put, PutRef and Call; flags tell it which of these is
// meant. Arguments are passed in the caller's order.
QVariant HostedControl::Invoke(int32_t dispid, int32_t flags, const QVariantList& args) {
    ctl::IControl* c = Control();
    if (!c)
        throw SystemError(CantCreateObject, "The control " + m_progId.toStdString() + " no longer exists",
                          "Vantrel");
    std::vector<ctl::Value> values;
    for (const QVariant& a : args)
        values.push_back(ToValue(a));
    ctl::Value result;
    ctl::ErrorInfo error;
    const ctl::HRESULT hr = c->Invoke(dispid, flags, values.data(), int32_t(values.size()), &result, &error);
    // Cleared before the result is checked, so the converted arguments are also released when
    // ThrowError leaves the function.
    for (ctl::Value& v : values)
        ctl::ValueClear(&v);
    if (hr != ctl::S_OK)
        ThrowError(error, hr, m_progId);
    // Converted first, because clearing releases the text that the result may hold.
    QVariant out = ToVariant(result);
    ctl::ValueClear(&result);
    return out;
}

QVariant HostedControl::Get(int32_t dispid) {
    return Invoke(dispid, ctl::DISPATCH_PROPERTYGET, {});
}
void HostedControl::Put(int32_t dispid, const QVariant& value) {
    Invoke(dispid, ctl::DISPATCH_PROPERTYPUT, {value});
}
void HostedControl::PutRef(const QString& name, const QVariant& value) {
    Invoke(DispidOf(name), ctl::DISPATCH_PROPERTYPUTREF, {value});
}
QVariant HostedControl::Call(int32_t dispid, const QVariantList& args) {
    return Invoke(dispid, ctl::DISPATCH_METHOD, args);
}

// Names are not checked against the control's events, and binding twice to one event runs both
// handlers. Case is ignored when the event fires.
void HostedControl::Bind(const QString& eventName, Handler handler) {
    m_handlers.emplace_back(eventName, std::move(handler));
}

PropertyBag HostedControl::Save() {
    PropertyBag bag;
    if (ctl::IControl* c = Control())
        c->Save(&bag);
    return bag;
}

void HostedControl::Load(const PropertyBag& bag) {
    // The control receives a non-const pointer, so it works on a copy and the caller's bag stays
    // as it was.
    PropertyBag copy = bag;
    if (ctl::IControl* c = Control())
        c->Load(&copy);
}

std::vector<ctl::Guid> HostedControl::PropertyPages() {
    ctl::IControl* c = Control();
    if (!c)
        return {};
    std::vector<ctl::Guid> pages(8);
    const int32_t n = c->GetPages(pages.data(), int32_t(pages.size()));
    // The reported count is not used as it stands: a negative one yields an empty list, and one
    // above the 8 slots offered is cut to 8.
    pages.resize(size_t(std::clamp(n, 0, 8)));
    return pages;
}

// ---- HostedPage ----

class HostedPage::Site : public ctl::IPropertyPageSite {
public:
    explicit Site(HostedPage& owner) : m_owner(owner) {}
    void OnStatusChange(int32_t dirty) override { emit m_owner.DirtyChanged(dirty != 0); }

private:
    HostedPage& m_owner;
};

HostedPage::HostedPage() : m_site(std::make_unique<Site>(*this)) {}

HostedPage::~HostedPage() {
    if (m_page && m_widget) {
        // The page lets go of its site before it is destroyed, because m_site is freed right after
        // this body. Once the widget is gone the page pointer is no longer touched.
        m_page->SetPageSite(nullptr);
        m_page->Destroy();
    }
}

// Null entries and controls whose widget is gone are left out, so the page may receive fewer
// objects than were passed in.
void HostedPage::SetObjects(const std::vector<HostedControl*>& objects) {
    std::vector<ctl::IDispatch*> list;
    for (HostedControl* h : objects)
        if (h && h->Control())
            list.push_back(h->Control());
    SetObjects(list);
}

void HostedPage::SetObjects(const std::vector<ctl::IDispatch*>& objects) {
    if (m_page && m_widget)
        m_page->SetObjects(objects.data(), int32_t(objects.size()));
}

bool HostedPage::IsDirty() const {
    return m_page && m_widget && m_page->IsPageDirty() != 0;
}

void HostedPage::Apply() {
    if (!m_page || !m_widget)
        return;
    ctl::ErrorInfo error;
    const ctl::HRESULT hr = m_page->Apply(&error);
    if (hr != ctl::S_OK)
        ThrowError(error, hr, "the property page");
}

// ---- ControlHost ----

ControlHost::ControlHost(std::string registryPath, Prompts& prompts)
    : m_registryPath(std::move(registryPath)), m_prompts(prompts) {}

// Returns an untyped pointer to the interface named by iid; the caller must cast it to that very
// interface. Each step is checked for both a failing result and a null pointer.
void* ControlHost::CreateObject(const ClassEntry& entry, const ctl::Guid& iid, ctl::IControlSite* site,
                                QWidget* parent) {
    const Library& lib = LoadLibrary(entry.libraryPath);
    ctl::Guid clsid;
    GuidFromString(entry.clsid, &clsid);
    void* factory = nullptr;
    if (lib.getClassObject(&clsid, &ctl::IID_IClassFactory, &factory) != ctl::S_OK || !factory)
        throw SystemError(CantCreateObject,
                          "ActiveX component can't create object: " + entry.libraryPath.toStdString() +
                              " does not hold the class " + entry.clsid.toStdString(),
                          "Vantrel");
    void* object = nullptr;
    if (static_cast<ctl::IClassFactory*>(factory)->CreateInstance(iid, site, parent, &object) != ctl::S_OK ||
        !object)
        throw SystemError(CantCreateObject,
                          "ActiveX component can't create object: " + entry.clsid.toStdString(), "Vantrel");
    return object;
}

HostedControl* ControlHost::Create(const QString& progId, QWidget* parent, const PropertyBag* bag) {
    const ClassEntry entry = FindClass(m_registryPath, progId);
    std::unique_ptr<HostedControl> host(new HostedControl(m_prompts, progId));
    // Set before CreateObject, since the control may call GetAmbientFont on its site while it is
    // being built.
    host->m_site->m_parent = parent;
    auto* control =
        static_cast<ctl::IControl*>(CreateObject(entry, ctl::IID_IControl, host->m_site.get(), parent));
    auto* widget = static_cast<QWidget*>(control->Widget());
    host->m_control = control;
    host->m_widget = widget;
    for (int32_t i = 0, n = control->GetMemberCount(); i < n; ++i) {
        ctl::MemberInfo m;
        if (control->GetMember(i, &m) == ctl::S_OK)
            host->m_members.push_back(
                {m.kind, m.dispid, m.type, Text(m.name), Text(m.description), Text(m.arguments)});
    }
    HostedControl* raw = host.release();
    // From here the widget owns the wrapper. Until the release above, the unique_ptr frees it if a
    // step throws.
    raw->setParent(widget);
    if (bag) {
        // There are 1440 twips to an inch, so at 96 dpi a pixel is 15 twips, and a "Left" of 1500
        // moves the widget to x = 100. Without a parent 15 is assumed.
        const double tppX = parent ? 1440.0 / parent->logicalDpiX() : 15.0;
        const double tppY = parent ? 1440.0 / parent->logicalDpiY() : 15.0;
        ctl::Value left, top;
        // The widget moves only when the bag holds both coordinates.
        if (bag->ValueOf("Left", ctl::VT_I4, &left) && bag->ValueOf("Top", ctl::VT_I4, &top))
            widget->move(qRound(left.number / tppX), qRound(top.number / tppY));
        raw->Load(*bag);
    } else {
        // A control gets either Load or InitNew, not both.
        control->InitNew();
    }
    return raw;
}

std::unique_ptr<HostedPage> ControlHost::CreatePage(const ctl::Guid& clsid, QWidget* parent) {
    const ClassEntry entry = FindClassById(m_registryPath, GuidToString(clsid));
    std::unique_ptr<HostedPage> page(new HostedPage());
    auto* raw =
        static_cast<ctl::IPropertyPage*>(CreateObject(entry, ctl::IID_IPropertyPage, nullptr, parent));
    page->m_page = raw;
    page->m_widget = static_cast<QWidget*>(raw->Widget());
    // Pages use a different site interface from controls, so creation passes no site and the page
    // receives its own here, after m_page and m_widget are set.
    raw->SetPageSite(page->m_site.get());
    return page;
}

} // namespace controls
