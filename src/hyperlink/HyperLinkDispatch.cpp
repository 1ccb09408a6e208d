// The HyperLink's dispatch interface: its type information, names to
// DISPIDs, and property get/put and method calls by DISPID.
#include "hyperlink/Coerce.h"
#include "hyperlink/HyperLink.h"
#include "hyperlink/RavelleIds.h"
#include "platform/PropertyBag.h"

#include <QString>

namespace {

using ravelle::Raise;

// One row holds everything about a property: GetIDsOfNames searches the name, GetMember publishes
// the type and texts, and Invoke calls get and put. A new property needs its DISPID and a row
// here, with no change to those methods.
struct PropertyDef {
    int32_t dispid;
    // Published to hosts, and also read by Invoke, which demands assignment by reference when this
    // is VT_FONT.
    int32_t type;
    const char* name;
    // Null where there is no help text, as for URL and PopupMessage. GetMember passes the null on,
    // so whoever lists the members has to expect it.
    const char* description;
    const char* argument;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the control
    // arrives as the argument.
    ctl::Value (*get)(const HyperLink&);
    // Converts the host's value and then calls the public setter. If the conversion throws, the
    // setter is not reached and the property keeps its value.
    void (*put)(HyperLink&, const ctl::Value&);
};

ctl::Value Text(const QString& s) {
    return ctl::MakeText(ctl::VT_BSTR, s);
}
// The cast keeps the bits, not the number: the system colour 0x8000000F travels as -2147483633,
// and a reader must cast it back to uint32_t.
ctl::Value Color(uint32_t c) {
    return ctl::MakeNumber(ctl::VT_COLOR, int32_t(c));
}
ctl::Value Short(int16_t n) {
    return ctl::MakeNumber(ctl::VT_I2, n);
}

// The row order is the order in which GetMember numbers the properties. Names and DISPIDs must be
// unique, as both searches stop at the first match.
const PropertyDef Properties[] = {
    {HyperLink::DISPID_ForeColor, ctl::VT_COLOR, "ForeColor",
     "Returns/sets the foreground color used to display text and graphics in an object.",
     "New_ForeColor As OLE_COLOR", [](const HyperLink& h) { return Color(h.ForeColor()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetForeColor(ravelle::ToColor(v)); }},
    {HyperLink::DISPID_FontUnderline, ctl::VT_BOOL, "FontUnderline", "Returns/sets underline font styles.",
     "New_FontUnderline As Boolean", [](const HyperLink& h) { return ctl::MakeBool(h.FontUnderline()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetFontUnderline(ravelle::ToBool(v)); }},
    {HyperLink::DISPID_FontSize, ctl::VT_R4, "FontSize",
     "Specifies the size (in points) of the font that appears in each row for the given level.",
     "New_FontSize As Single", [](const HyperLink& h) { return ctl::MakeReal(h.FontSize()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetFontSize(ravelle::ToSingle(v)); }},
    {HyperLink::DISPID_FontName, ctl::VT_BSTR, "FontName",
     "Specifies the name of the font that appears in each row for the given level.", "New_FontName As String",
     [](const HyperLink& h) { return Text(h.FontName()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetFontName(ravelle::ToText(v)); }},
    {HyperLink::DISPID_FontItalic, ctl::VT_BOOL, "FontItalic", "Returns/sets italic font styles.",
     "New_FontItalic As Boolean", [](const HyperLink& h) { return ctl::MakeBool(h.FontItalic()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetFontItalic(ravelle::ToBool(v)); }},
    {HyperLink::DISPID_FontBold, ctl::VT_BOOL, "FontBold", "Returns/sets bold font styles.",
     "New_FontBold As Boolean", [](const HyperLink& h) { return ctl::MakeBool(h.FontBold()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetFontBold(ravelle::ToBool(v)); }},
    {HyperLink::DISPID_BackColor, ctl::VT_COLOR, "BackColor",
     "Returns/sets the background color used to display text and graphics in an object.",
     "New_BackColor As OLE_COLOR", [](const HyperLink& h) { return Color(h.BackColor()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetBackColor(ravelle::ToColor(v)); }},
    {HyperLink::DISPID_URL, ctl::VT_BSTR, "URL", nullptr, "New_URL As String",
     [](const HyperLink& h) { return Text(h.URL()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetURL(ravelle::ToText(v)); }},
    {HyperLink::DISPID_MousePointer, ctl::VT_I2, "MousePointer",
     "Returns/sets the type of mouse pointer displayed when over part of an object.",
     "New_MousePointer As Integer", [](const HyperLink& h) { return Short(h.MousePointer()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetMousePointer(ravelle::ToInt16(v)); }},
    {HyperLink::DISPID_Enabled, ctl::VT_BOOL, "Enabled",
     "Returns/sets a value that determines whether an object can respond to user-generated events.",
     "New_Enabled As Boolean", [](const HyperLink& h) { return ctl::MakeBool(h.Enabled()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetEnabled(ravelle::ToBool(v)); }},
    {HyperLink::DISPID_Caption, ctl::VT_BSTR, "Caption",
     "Returns/sets the text displayed in an object's title bar or below an object's icon.",
     "New_caption As String", [](const HyperLink& h) { return Text(h.Caption()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetCaption(ravelle::ToText(v)); }},
    {HyperLink::DISPID_BorderStyle, ctl::VT_I2, "BorderStyle", "Returns/sets the border style for an object.",
     "New_BorderStyle As Integer", [](const HyperLink& h) { return Short(h.BorderStyle()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetBorderStyle(ravelle::ToInt16(v)); }},
    {HyperLink::DISPID_AutoRedraw, ctl::VT_BOOL, "AutoRedraw",
     "Returns/sets the output from a graphics method to a persistent bitmap.", "New_AutoRedraw As Boolean",
     [](const HyperLink& h) { return ctl::MakeBool(h.AutoRedraw()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetAutoRedraw(ravelle::ToBool(v)); }},
    {HyperLink::DISPID_Alignment, ctl::VT_I2, "Alignment",
     "Returns/sets the alignment of a CheckBox or OptionButton, or a control's text.",
     "New_Alignment As Integer", [](const HyperLink& h) { return Short(h.Alignment()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetAlignment(ravelle::ToInt16(v)); }},
    {HyperLink::DISPID_PopupMessage, ctl::VT_BSTR, "PopupMessage", nullptr, "NewMessage As String",
     [](const HyperLink& h) { return Text(h.PopupMessage()); },
     [](HyperLink& h, const ctl::Value& v) { h.SetPopupMessage(ravelle::ToText(v)); }},
    {HyperLink::DISPID_Font, ctl::VT_FONT, "Font", "Returns a Font object.", "New_Font As Font",
     [](const HyperLink& h) { return ctl::MakeText(ctl::VT_FONT, ctl::FontToText(h.Font())); },
     [](HyperLink& h, const ctl::Value& v) { h.SetFont(ravelle::ToFont(v)); }},
};

// Serves name lookup and type information only. Invoke chooses the function itself, so a new row
// here also needs a branch there.
struct MethodDef {
    int32_t dispid;
    const char* name;
    const char* description;
};
const MethodDef Methods[] = {
    {HyperLink::DISPID_Refresh, "Refresh", "Forces a complete repaint of a object."},
    {HyperLink::DISPID_NavigateUrl, "NavigateUrl", nullptr},
};

// Events are listed for GetMember alone. GetIDsOfNames does not search them, so asking for "Click"
// gives DISP_E_UNKNOWNNAME.
struct EventDef {
    int32_t dispid;
    const char* name;
    const char* description;
    // An empty string, not null, when the event has no arguments.
    const char* arguments;
};
// Names the values in the same order as the mouseArgs list in eventFilter; change the two
// together.
const char* const MouseArgs = "Button As Integer, Shift As Integer, X As Single, Y As Single";
const EventDef Events[] = {
    {HyperLink::EVENT_Click, "Click",
     "Occurs when the user presses and then releases a mouse button over an object.", ""},
    {HyperLink::EVENT_DblClick, "DblClick",
     "Occurs when the user presses and releases a mouse button and then presses and releases it again over "
     "an object.",
     ""},
    {HyperLink::EVENT_HitTest, "HitTest",
     "Occurs in a windowless user control in response to mouse activity.",
     "X As Single, Y As Single, HitResult As Integer"},
    {HyperLink::EVENT_KeyPress, "KeyPress", "Occurs when the user presses and releases an ANSI key.",
     "KeyAscii As Integer"},
    {HyperLink::EVENT_MouseDown, "MouseDown",
     "Occurs when the user presses the mouse button while an object has the focus.", MouseArgs},
    {HyperLink::EVENT_MouseMove, "MouseMove", "Occurs when the user moves the mouse.", MouseArgs},
    {HyperLink::EVENT_MouseUp, "MouseUp",
     "Occurs when the user releases the mouse button while an object has the focus.", MouseArgs},
    {HyperLink::EVENT_Show, "Show", "Occurs when the control's Visible property changes to True.", ""},
    {HyperLink::EVENT_LostMouseFocus, "LostMouseFocus", nullptr, ""},
    {HyperLink::EVENT_GetMouseFocus, "GetMouseFocus", nullptr, ""},
};

// Taken from the tables so that GetMember's index ranges follow when a row is added. The casts
// make them signed like the index they are compared with.
constexpr int32_t PropertyCount = int32_t(std::size(Properties));
constexpr int32_t MethodCount = int32_t(std::size(Methods));
constexpr int32_t EventCount = int32_t(std::size(Events));

// Returns null for a number that is no property, which Invoke takes as the sign to try the
// methods.
const PropertyDef* FindProperty(int32_t dispid) {
    for (const PropertyDef& p : Properties)
        if (p.dispid == dispid)
            return &p;
    return nullptr;
}

} // namespace

// Clears the out pointer before comparing, so a caller that gets E_NOINTERFACE finds null there
// and not an old value. No reference count is raised here: the pointer handed out does not keep
// the control alive.
ctl::HRESULT HyperLink::QueryInterface(const ctl::Guid& iid, void** out) {
    if (!out)
        return ctl::E_POINTER;
    *out = nullptr;
    using namespace ravelle;
    // All five identifiers lead to the same IControl pointer. The explicit cast picks that base
    // before the type is lost in void*; passing plain this could give the address of the QWidget
    // part.
    if (iid == ctl::IID_IControl || iid == ctl::IID_IDispatch || iid == IID__HyperLink ||
        iid == IID__HyperLink_1 || iid == IID__HyperLink_2) {
        *out = static_cast<ctl::IControl*>(this);
        return ctl::S_OK;
    }
    return ctl::E_NOINTERFACE;
}

// Ignores case, so "caption" and "CAPTION" both give 0x6803000A. Properties are searched before
// methods, and for an unknown name the dispid is left as it was.
ctl::HRESULT HyperLink::GetIDsOfNames(const char* name, int32_t* dispid) {
    if (!name || !dispid)
        return ctl::E_POINTER;
    const QString n = QString::fromUtf8(name);
    for (const PropertyDef& p : Properties) {
        if (n.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            *dispid = p.dispid;
            return ctl::S_OK;
        }
    }
    for (const MethodDef& m : Methods) {
        if (n.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) {
            *dispid = m.dispid;
            return ctl::S_OK;
        }
    }
    return ctl::DISP_E_UNKNOWNNAME;
}

// Checks the request, then runs a get, a put or a method. Refusals are thrown with Raise and end
// in the handlers below, which fill the error and return DISP_E_EXCEPTION, so neither kind of
// exception caught there crosses the interface into the host. Property numbers are tried first,
// then the two methods.
ctl::HRESULT HyperLink::Invoke(int32_t dispid, int32_t flags, const ctl::Value* args, int32_t argCount,
                               ctl::Value* result, ctl::ErrorInfo* error) {
    try {
        if (const PropertyDef* p = FindProperty(dispid)) {
            // Flags are bits and may be combined: a call with both the method and the get bit
            // still reads the property. If get and put are both set, the get wins.
            if (flags & ctl::DISPATCH_PROPERTYGET) {
                if (argCount != 0)
                    Raise(ravelle::WrongArguments);
                // The result may be null when the caller does not want the value. A value stored
                // here is the caller's to release with ValueClear, as the property page does.
                if (result)
                    *result = p->get(*this);
                return ctl::S_OK;
            }
            // The font is an object: it is assigned by reference only.
            const int32_t putFlag =
                p->type == ctl::VT_FONT ? ctl::DISPATCH_PROPERTYPUTREF : ctl::DISPATCH_PROPERTYPUT;
            // Caption with only the by-reference flag ends here, and so does Font with only the
            // plain put flag.
            if (!(flags & putFlag))
                Raise(ravelle::NotSupported);
            // Both tests must come before args[0] is read: a count of 1 with a null array is
            // refused too.
            if (argCount != 1 || !args)
                Raise(ravelle::WrongArguments);
            p->put(*this, args[0]);
            return ctl::S_OK;
        }
        if (dispid == DISPID_Refresh || dispid == DISPID_NavigateUrl) {
            if (!(flags & ctl::DISPATCH_METHOD))
                Raise(ravelle::NotSupported);
            if (argCount != 0)
                Raise(ravelle::WrongArguments);
            // Neither method yields a value, so result is left untouched.
            dispid == DISPID_Refresh ? Refresh() : NavigateUrl();
            return ctl::S_OK;
        }
        // Reached for a number that is neither property nor method. Raise has to throw, since the
        // function has no return after this point.
        Raise(ravelle::NotSupported);
    } catch (const SystemError& e) {
        ravelle::FillError(error, e);
        return ctl::DISP_E_EXCEPTION;
    } catch (const std::exception& e) {
        // Other standard exceptions have no error number of their own, so they are all reported as
        // 51 with their own message. The SystemError handler stands first so that its number is
        // kept.
        ravelle::FillError(error, SystemError(51, e.what(), "Ravelle"));
        return ctl::DISP_E_EXCEPTION;
    }
}

// With 16 properties, 2 methods and 10 events this is 28, so valid indexes run from 0 to 27.
int32_t HyperLink::GetMemberCount() {
    return PropertyCount + MethodCount + EventCount;
}

// Treats the three tables as one list, taking off the length of each table that has been passed.
// Index 17 becomes 17 - 16 = 1, the method NavigateUrl; index 18 becomes 18 - 16 - 2 = 0, the
// event Click.
ctl::HRESULT HyperLink::GetMember(int32_t index, ctl::MemberInfo* info) {
    if (!info)
        return ctl::E_POINTER;
    if (index >= 0 && index < PropertyCount) {
        const PropertyDef& p = Properties[index];
        *info = {ctl::MEMBER_PROPERTY, p.dispid, p.type, p.name, p.description, p.argument};
        return ctl::S_OK;
    }
    index -= PropertyCount;
    if (index >= 0 && index < MethodCount) {
        const MethodDef& m = Methods[index];
        *info = {ctl::MEMBER_METHOD, m.dispid, ctl::VT_EMPTY, m.name, m.description, ""};
        return ctl::S_OK;
    }
    index -= MethodCount;
    if (index >= 0 && index < EventCount) {
        const EventDef& e = Events[index];
        *info = {ctl::MEMBER_EVENT, e.dispid, ctl::VT_EMPTY, e.name, e.description, e.arguments};
        return ctl::S_OK;
    }
    // Reached for an index past the last event; info is then not written.
    return ctl::E_INVALIDARG;
}
