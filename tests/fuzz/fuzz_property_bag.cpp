// Any text parses as a property bag or a form without a crash, every stored
// value converts to every kind without a crash or a leak, and a bag survives
// its own serialisation: it parses back to the same entries.
#include "platform/PropertyBag.h"

#include <QGuiApplication>
#include <cstdlib>

// Fonts need the application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const PropertyBag bag = PropertyBag::Parse(text);
    const PropertyBag again = PropertyBag::Parse(bag.Serialize());
    if (again.entries.size() != bag.entries.size())
        std::abort();
    for (size_t i = 0; i < bag.entries.size(); ++i)
        if (again.entries[i].key != bag.entries[i].key || again.entries[i].text != bag.entries[i].text)
            std::abort();

    for (const PropertyBag::Entry& e : bag.entries) {
        for (const int32_t type : {ctl::VT_I2, ctl::VT_I4, ctl::VT_R4, ctl::VT_BSTR, ctl::VT_BOOL,
                                   ctl::VT_COLOR, ctl::VT_FONT, ctl::VT_PICTURE}) {
            ctl::Value value;
            if (bag.ValueOf(e.key, type, &value)) {
                // What was read is stored the same way again.
                ctl::Value back;
                int error = 0;
                if (!PropertyBag::FromText(PropertyBag::ToText(value), type, &back, &error) ||
                    !PropertyBag::SameValue(value, back))
                    std::abort();
                ctl::ValueClear(&back);
            }
            ctl::ValueClear(&value);
        }
    }
    for (const auto& [name, controls] : PropertyBag::ParseForm(text))
        if (name.isNull() && controls.entries.size() > size)
            std::abort();
    return 0;
}
