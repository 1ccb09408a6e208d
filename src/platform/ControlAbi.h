#pragma once
// The binary interface between a control host and a control library loaded
// at run time. The two are separate binaries, so only plain C types and
// abstract classes without data cross it; texts are UTF-8 and allocated with
// malloc, so whichever side receives one frees it with ValueClear/ErrorClear.
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ctl {

struct Guid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
inline bool operator==(const Guid& a, const Guid& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = int32_t(0x80004001u);
constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);
constexpr HRESULT E_POINTER = int32_t(0x80004003u);
constexpr HRESULT E_FAIL = int32_t(0x80004005u);
constexpr HRESULT E_INVALIDARG = int32_t(0x80070057u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111u);
constexpr HRESULT SELFREG_E_CLASS = int32_t(0x80040201u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = int32_t(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = int32_t(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = int32_t(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = int32_t(0x80020009u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = int32_t(0x8002000Eu);

// Kinds of value. Colours are 0x00BBGGRR (top bit set: a system colour);
// a font is its text description (see PropertyBag.h); a picture is a file
// path, empty for none.
enum ValueType : int32_t {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_COLOR = 0x100,
    VT_FONT = 0x101,
    VT_PICTURE = 0x102,
};

struct Value {
    int32_t type = VT_EMPTY;
    int32_t number = 0;   // VT_I2, VT_I4, VT_COLOR (the bits), VT_BOOL (-1 or 0)
    double real = 0;      // VT_R4
    char* text = nullptr; // VT_BSTR, VT_FONT, VT_PICTURE
};

struct ErrorInfo {
    int32_t number = 0;
    char* description = nullptr;
    char* source = nullptr;
};

inline char* DupText(const char* s) {
    if (!s)
        s = "";
    const size_t n = std::strlen(s) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, s, n);
    return copy;
}
inline void ValueClear(Value* v) {
    std::free(v->text);
    *v = Value{};
}
inline void ErrorClear(ErrorInfo* e) {
    std::free(e->description);
    std::free(e->source);
    *e = ErrorInfo{};
}

// Flags of Invoke.
constexpr int32_t DISPATCH_METHOD = 1;
constexpr int32_t DISPATCH_PROPERTYGET = 2;
constexpr int32_t DISPATCH_PROPERTYPUT = 4;
constexpr int32_t DISPATCH_PROPERTYPUTREF = 8;

enum MemberKind : int32_t { MEMBER_PROPERTY = 1, MEMBER_METHOD = 2, MEMBER_EVENT = 3 };

// One entry of a class's type information. The texts are static in the library.
struct MemberInfo {
    int32_t kind = 0;
    int32_t dispid = 0;
    int32_t type = VT_EMPTY; // a property's type
    const char* name = nullptr;
    const char* description = nullptr; // null when the member has none
    const char* arguments = nullptr;   // "X As Single, Y As Single" for events, "" when none
};

// Automation: members by name and by number.
class IDispatch {
public:
    virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;
    // Names are matched without regard to case.
    virtual HRESULT GetIDsOfNames(const char* name, int32_t* dispid) = 0;
    // args in their natural order; a property put takes the new value as its one argument.
    virtual HRESULT Invoke(int32_t dispid, int32_t flags, const Value* args, int32_t argCount, Value* result,
                           ErrorInfo* error) = 0;
    virtual int32_t GetMemberCount() = 0;
    virtual HRESULT GetMember(int32_t index, MemberInfo* info) = 0;

protected:
    ~IDispatch() = default;
};

// The host's store of a control's saved properties.
class IPropertyBag {
public:
    // *value holds the default on entry (its type is the type wanted) and the
    // stored value, or the default when there is none, on return.
    virtual HRESULT Read(const char* name, Value* value, ErrorInfo* error) = 0;
    // Stores the value unless it equals the default.
    virtual HRESULT Write(const char* name, const Value* value, const Value* defaultValue,
                          ErrorInfo* error) = 0;

protected:
    ~IPropertyBag() = default;
};

// What a control asks of the window that holds it.
class IControlSite {
public:
    virtual void OnChanged(int32_t dispid) = 0;
    // Arguments are passed by reference: a handler may change them.
    virtual void FireEvent(int32_t dispid, Value* args, int32_t argCount) = 0;
    virtual HRESULT GetAmbientFont(Value* font) = 0;
    // A modal message box with an OK button.
    virtual void ShowMessage(const char* text, const char* title) = 0;

protected:
    ~IControlSite() = default;
};

class IControl : public IDispatch {
public:
    virtual void* Widget() = 0; // the control's QWidget, owned by its parent
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag* bag) = 0;
    virtual HRESULT Save(IPropertyBag* bag) = 0;
    // The property pages to offer, in order; returns how many there are.
    virtual int32_t GetPages(Guid* pages, int32_t capacity) = 0;

protected:
    ~IControl() = default;
};

class IPropertyPageSite {
public:
    virtual void OnStatusChange(int32_t dirty) = 0;

protected:
    ~IPropertyPageSite() = default;
};

class IPropertyPage {
public:
    virtual void* Widget() = 0;
    virtual void SetPageSite(IPropertyPageSite* site) = 0;
    virtual HRESULT SetObjects(IDispatch* const* objects, int32_t count) = 0;
    virtual int32_t IsPageDirty() = 0;
    // Stops at the first property the object refuses and returns its error.
    virtual HRESULT Apply(ErrorInfo* error) = 0;
    virtual void Destroy() = 0; // deletes the page and its widget

protected:
    ~IPropertyPage() = default;
};

class IClassFactory {
public:
    // Controls get a site and a parent widget; property pages a parent widget only.
    virtual HRESULT CreateInstance(const Guid& iid, IControlSite* site, void* parentWidget, void** out) = 0;

protected:
    ~IClassFactory() = default;
};

// Interfaces of this ABI.
constexpr Guid IID_IDispatch = {0x101DDB37, 0x0B4B, 0x4D44, {0x8E, 0x57, 0x15, 0x2E, 0x50, 0x8E, 0x67, 0xBF}};
constexpr Guid IID_IControl = {0x198C098A, 0xAA82, 0x46CF, {0x8D, 0x15, 0x5B, 0x85, 0x58, 0xC4, 0xAF, 0x2B}};
constexpr Guid IID_IPropertyPage = {
    0xF5D2194A, 0x9C79, 0x4C02, {0x80, 0x54, 0x21, 0x20, 0xD9, 0x2F, 0x6C, 0xFF}};
constexpr Guid IID_IClassFactory = {
    0x171A56EB, 0x08BE, 0x481B, {0xAE, 0x6E, 0x15, 0xCC, 0x91, 0xA8, 0x23, 0x94}};
// The host's own standard pages, which a control may list among its pages.
constexpr Guid CLSID_StandardColorPage = {
    0x78799609, 0xD203, 0x4306, {0xB0, 0x35, 0x42, 0x84, 0xC9, 0x98, 0x83, 0x54}};
constexpr Guid CLSID_StandardFontPage = {
    0xBB158060, 0x30C3, 0x412D, {0xAF, 0x10, 0xB7, 0x4E, 0x9F, 0x99, 0xE7, 0x9B}};

// Raises when the interface changes incompatibly; the host refuses other versions.
constexpr int32_t AbiVersion = 1;

// What a library tells about itself before anything else is called.
struct ServerInfo {
    int32_t abiVersion;
    const char* fileDescription;
    const char* productName;
    const char* fileVersion;
    uint16_t major, minor, revision;
};

} // namespace ctl

// The exports of a control library.
extern "C" {
typedef ctl::HRESULT (*DllRegisterServerFn)();
typedef ctl::HRESULT (*DllUnregisterServerFn)();
typedef ctl::HRESULT (*DllGetClassObjectFn)(const ctl::Guid* clsid, const ctl::Guid* iid, void** out);
typedef ctl::HRESULT (*DllCanUnloadNowFn)();
typedef const ctl::ServerInfo* (*DllServerInfoFn)();
}
