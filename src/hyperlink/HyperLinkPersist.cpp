// Saving the HyperLink into its host's property bag and loading it back.
// Both go through every entry even after one fails, and report the last
// failure at the end.
#include "hyperlink/Coerce.h"
#include "hyperlink/EventScope.h"
#include "hyperlink/HyperLink.h"
#include "platform/PropertyBag.h"

#include <QLabel>
#include <optional>

// One table serves both directions: Save calls each entry's get and writes the result, Load reads
// a value and calls its apply. A new stored property is therefore one more entry. The static
// members can reach the control's private state because HyperLink names this class as a friend.
class HyperLinkPersist {
public:
    struct Stored {
        const char* key;
        // Passed to the bag's Write beside the value. It is separate from readDefault because the
        // two can differ: PopupMessage has an empty text here and a standard sentence for reading.
        ctl::Value writeDefault;
        // Copied into the value before Read is called, so it is what apply receives if the bag
        // reports success and leaves the value alone.
        ctl::Value readDefault;
        ctl::Value (*get)(const HyperLink&);
        // Sets the backing element directly: no announcement, no forced underline.
        void (*apply)(HyperLink&, const ctl::Value&);
    };

    // Built anew for each Save or Load, since the font defaults depend on the control's ambient
    // font at that moment. The caller must hand the result to Clear when done.
    static std::vector<Stored> Table(const HyperLink& h);
    static void Clear(std::vector<Stored>& table);
    // Changes one attribute on a copy of the label's present font and sets the copy. Bold, name,
    // size and the rest thus add to what earlier entries loaded and do not replace it.
    template <typename F> static void WithFont(HyperLink& c, F change) {
        QFont f = c.Label1->font();
        change(f);
        c.ApplyLabelFont(f);
    }
};

namespace {

ctl::Value Short(int16_t n) {
    return ctl::MakeNumber(ctl::VT_I2, n);
}
ctl::Value Color(uint32_t c) {
    return ctl::MakeNumber(ctl::VT_COLOR, int32_t(c));
}
ctl::Value Text(const QString& s) {
    return ctl::MakeText(ctl::VT_BSTR, s);
}

// Fills each gap separately: a number of 0 becomes the fallback, a null description becomes the
// text for the fallback, and a null source becomes "Ravelle".
SystemError FromInfo(const ctl::ErrorInfo& e, int fallback) {
    return SystemError(e.number ? e.number : fallback,
                       e.description ? e.description : ravelle::ErrorDescription(fallback),
                       e.source ? e.source : "Ravelle");
}

} // namespace

std::vector<HyperLinkPersist::Stored> HyperLinkPersist::Table(const HyperLink& h) {
    using H = HyperLink;
    // Each font default below is a CopyValue of this one, because Clear releases every default by
    // itself; sharing one value would release it more than once.
    const ctl::Value ambient = ctl::MakeText(ctl::VT_FONT, ctl::FontToText(h.AmbientFont()));
    auto font = [](H& c, const ctl::Value& v) { c.ApplyLabelFont(ravelle::ToFont(v)); };
    auto fontValue = [](const H& c) {
        return ctl::MakeText(ctl::VT_FONT, ctl::FontToText(c.Label1->font()));
    };
    auto fore = [](H& c, const ctl::Value& v) { c.ApplyForeColor(ravelle::ToColor(v)); };
    auto foreValue = [](const H& c) { return Color(c.m_foreColor); };
    auto back = [](H& c, const ctl::Value& v) { c.m_backColor = ravelle::ToColor(v); };
    auto backValue = [](const H& c) { return Color(c.m_backColor); };
    // Load applies the entries from top to bottom. Both "Font" entries must stay ahead of
    // FontBold, FontItalic, FontName, FontSize and FontUnderline, because a whole font set later
    // would wipe out those attributes. A key listed twice is written and read twice.
    std::vector<Stored> t = {
        {"Alignment", Short(0), Short(0), [](const H& c) { return Short(c.m_alignment); },
         [](H& c, const ctl::Value& v) { c.ApplyAlignment(ravelle::ToInt16(v)); }},
        {"AutoRedraw", ctl::MakeBool(true), ctl::MakeBool(true),
         [](const H& c) { return ctl::MakeBool(c.m_autoRedraw); },
         [](H& c, const ctl::Value& v) { c.m_autoRedraw = ravelle::ToBool(v); }},
        {"BorderStyle", Short(0), Short(0), [](const H& c) { return Short(c.m_borderStyle); },
         [](H& c, const ctl::Value& v) { c.ApplyBorderStyle(ravelle::ToInt16(v)); }},
        {"Caption", Text("Hyperlink"), Text("Hyperlink"), [](const H& c) { return Text(c.Label1->text()); },
         [](H& c, const ctl::Value& v) { c.ApplyCaption(ravelle::ToText(v)); }},
        {"Enabled", ctl::MakeBool(true), ctl::MakeBool(true),
         [](const H& c) { return ctl::MakeBool(c.Label1->isEnabled()); },
         [](H& c, const ctl::Value& v) { c.ApplyEnabled(ravelle::ToBool(v)); }},
        {"Font", ctl::CopyValue(ambient), ctl::CopyValue(ambient), fontValue, font},
        {"ForeColor", Color(H::Blue), Color(H::Blue), foreValue, fore},
        {"MouseIcon", ctl::MakeText(ctl::VT_PICTURE, {}), ctl::MakeText(ctl::VT_PICTURE, {}),
         [](const H& c) { return ctl::MakeText(ctl::VT_PICTURE, c.m_mouseIcon); },
         [](H& c, const ctl::Value& v) { c.ApplyMouseIcon(ctl::TextOf(v)); }},
        {"MousePointer", Short(H::CustomPointer), Short(4),
         [](const H& c) { return Short(c.m_mousePointer); },
         [](H& c, const ctl::Value& v) { c.ApplyMousePointer(ravelle::ToInt16(v)); }},
        {"BackColor", Color(H::ButtonFace), Color(H::ButtonFace), backValue, back},
        {"URL", Text("http://"), Text("http://"), [](const H& c) { return Text(c.m_url); },
         [](H& c, const ctl::Value& v) { c.m_url = ravelle::ToText(v); }},
        {"BackColor", Color(H::ButtonFace), Color(H::ButtonFace), backValue, back},
        {"Font", ctl::CopyValue(ambient), ctl::CopyValue(ambient), fontValue, font},
        {"FontBold", ctl::MakeBool(false), ctl::MakeBool(false),
         [](const H& c) { return ctl::MakeBool(c.Label1->font().bold()); },
         [](H& c, const ctl::Value& v) {
             // Converted before the font is copied, so if ToBool throws, the label's font is
             // unchanged and Load records the error.
             const bool b = ravelle::ToBool(v);
             HyperLinkPersist::WithFont(c, [b](QFont& f) { f.setBold(b); });
         }},
        {"FontItalic", ctl::MakeBool(false), ctl::MakeBool(false),
         [](const H& c) { return ctl::MakeBool(c.Label1->font().italic()); },
         [](H& c, const ctl::Value& v) {
             const bool b = ravelle::ToBool(v);
             HyperLinkPersist::WithFont(c, [b](QFont& f) { f.setItalic(b); });
         }},
        // An empty name or a size of 0 is what these read when they were not
        // stored: the font from the "Font" entry then stays as it is.
        {"FontName", Text({}), Text({}), [](const H& c) { return Text(c.Label1->font().family()); },
         [](H& c, const ctl::Value& v) {
             const QString name = ravelle::ToText(v);
             if (!name.isEmpty())
                 HyperLinkPersist::WithFont(c, [&](QFont& f) { f.setFamily(name); });
         }},
        {"FontSize", ctl::MakeReal(0), ctl::MakeReal(0),
         [](const H& c) { return ctl::MakeReal(c.Label1->font().pointSizeF()); },
         [](H& c, const ctl::Value& v) {
             const float size = ravelle::ToSingle(v);
             if (size == 0)
                 return;
             // Phrased as "not in range" so that NaN is refused as well, since each comparison
             // with it is false. 2048 passes, 2049 and -3 do not, and 0 has already returned
             // above.
             if (!(size > 0 && size <= 2048))
                 ravelle::Raise(ravelle::InvalidPropertyValue);
             HyperLinkPersist::WithFont(c, [size](QFont& f) { f.setPointSizeF(size); });
         }},
        {"FontUnderline", ctl::MakeBool(false), ctl::MakeBool(false),
         [](const H& c) { return ctl::MakeBool(c.Label1->font().underline()); },
         [](H& c, const ctl::Value& v) {
             const bool b = ravelle::ToBool(v);
             HyperLinkPersist::WithFont(c, [b](QFont& f) { f.setUnderline(b); });
         }},
        {"ForeColor", Color(H::Blue), Color(H::Blue), foreValue, fore},
        {"PopupMessage", Text({}), Text("There is no help for this command\\link"),
         [](const H& c) { return Text(c.m_popupMessage); },
         [](H& c, const ctl::Value& v) { c.m_popupMessage = ravelle::ToText(v); }},
    };
    // ValueClear needs a value it may change and ambient is const, so it is released through this
    // plain copy. The table is not affected, as it holds only copies of its own.
    ctl::Value a = ambient;
    ctl::ValueClear(&a);
    return t;
}

// Releases both defaults of each entry, which the vector's destructor would not do. Save and Load
// call it after their loops and before they report an error.
void HyperLinkPersist::Clear(std::vector<Stored>& table) {
    for (Stored& s : table) {
        ctl::ValueClear(&s.writeDefault);
        ctl::ValueClear(&s.readDefault);
    }
}

// Only a null bag is reported through the return value. Entries that could not be written still
// end in S_OK, and the host learns of the last one through ReportError.
ctl::HRESULT HyperLink::Save(ctl::IPropertyBag* bag) {
    EventScope scope("Hyperlink.WriteProperties()");
    if (!bag)
        return ctl::E_POINTER;
    auto table = HyperLinkPersist::Table(*this);
    std::optional<SystemError> last;
    for (const auto& entry : table) {
        ctl::Value value = entry.get(*this);
        ctl::ErrorInfo error;
        if (bag->Write(entry.key, &value, &entry.writeDefault, &error) != ctl::S_OK)
            last = FromInfo(error, ravelle::TypeMismatch);
        // Must come after FromInfo, which reads the texts held in error. Both error and value are
        // made anew for each entry and so are released in each round.
        ctl::ErrorClear(&error);
        ctl::ValueClear(&value);
    }
    HyperLinkPersist::Clear(table);
    if (last)
        ReportError(*last);
    return ctl::S_OK;
}

// Replaces state entry by entry: if Read fails, that property keeps the value it had, and the loop
// goes on. As in Save, failed entries do not change the S_OK result.
ctl::HRESULT HyperLink::Load(ctl::IPropertyBag* bag) {
    EventScope scope("Hyperlink.ReadProperties()");
    if (!bag)
        return ctl::E_POINTER;
    auto table = HyperLinkPersist::Table(*this);
    std::optional<SystemError> last;
    for (const auto& entry : table) {
        // A copy, because the value is released at the end of the round while the table's default
        // is released later by Clear.
        ctl::Value value = ctl::CopyValue(entry.readDefault);
        ctl::ErrorInfo error;
        if (bag->Read(entry.key, &value, &error) != ctl::S_OK) {
            last = FromInfo(error, ravelle::TypeMismatch);
        } else {
            // Caught inside the loop so that a refused value costs only its own property: after a
            // FontSize of 5000, PopupMessage is still loaded.
            try {
                entry.apply(*this, value);
            } catch (const SystemError& e) {
                last = e;
            }
        }
        ctl::ErrorClear(&error);
        ctl::ValueClear(&value);
    }
    HyperLinkPersist::Clear(table);
    // Done once, when caption, font and border are all in place, and before an error is reported,
    // so the control has its final size by then.
    Fit();
    if (last)
        ReportError(*last);
    return ctl::S_OK;
}
