#pragma once
#include "platform/ControlAbi.h"
#include "platform/PropertyBag.h"
#include "platform/SystemError.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Prompts;
class QWidget;

// Hosting of controls that live in separately built libraries: a control is
// created by its ProgID through the class registrations in the registry
// store (HKEY_CLASSES_ROOT), its library is loaded by full path, and the
// control is created on a parent window, bound to event handlers and
// restored from a property bag. Every failure throws SystemError.
namespace controls {

QString GuidToString(const ctl::Guid& guid); // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
bool GuidFromString(const QString& text, ctl::Guid* guid);

struct ClassEntry {
    QString progId;
    QString clsid;
    QString libraryPath;
};
// ProgID -> class identifier -> library, as registered in the store.
ClassEntry FindClass(const std::string& registryPath, const QString& progId);
ClassEntry FindClassById(const std::string& registryPath, const QString& clsid);

struct Library {
    QString path;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    const ctl::ServerInfo* info = nullptr;
};
// Loads a control library by its full path and checks that it speaks this
// interface. Libraries stay loaded for the rest of the run, since widgets and
// their code may outlive any one control.
const Library& LoadLibrary(const QString& fullPath);

struct Member {
    int32_t kind = 0;
    int32_t dispid = 0;
    int32_t type = 0;
    QString name;
    QString description;
    QString arguments;
};

QVariant ToVariant(const ctl::Value& value);
ctl::Value ToValue(const QVariant& value); // caller clears

// One control on a window. It is a child of the control's widget, so it goes
// away with the widget, which goes away with its parent window.
class HostedControl : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QVariantList& args)>;
    ~HostedControl() override;

    QWidget* Widget() const { return m_widget; }
    QString ProgId() const { return m_progId; }
    ctl::IControl* Control() const { return m_widget ? m_control : nullptr; }
    const std::vector<Member>& Members() const { return m_members; }

    int32_t DispidOf(const QString& name) const;
    QVariant Get(const QString& name) { return Get(DispidOf(name)); }
    QVariant Get(int32_t dispid);
    void Put(const QString& name, const QVariant& value) { Put(DispidOf(name), value); }
    void Put(int32_t dispid, const QVariant& value);
    void PutRef(const QString& name, const QVariant& value);
    QVariant Call(const QString& name, const QVariantList& args = {}) { return Call(DispidOf(name), args); }
    QVariant Call(int32_t dispid, const QVariantList& args = {});

    // Runs `handler` each time the control raises the named event; handlers
    // may change the arguments, which the control then sees.
    void Bind(const QString& eventName, Handler handler);

    PropertyBag Save();
    void Load(const PropertyBag& bag);
    std::vector<ctl::Guid> PropertyPages();

signals:
    // The control announced that a property changed.
    void Changed(int32_t dispid);

private:
    friend class ControlHost;
    class Site;
    HostedControl(Prompts& prompts, QString progId);
    QVariant Invoke(int32_t dispid, int32_t flags, const QVariantList& args);

    Prompts& m_prompts;
    QString m_progId;
    std::unique_ptr<Site> m_site;
    ctl::IControl* m_control = nullptr;
    QPointer<QWidget> m_widget;
    std::vector<Member> m_members;
    std::vector<std::pair<QString, Handler>> m_handlers;
};

// A property page of a registered library, working on hosted controls.
class HostedPage : public QObject {
    Q_OBJECT
public:
    ~HostedPage() override;
    QWidget* Widget() const { return m_widget; }
    void SetObjects(const std::vector<HostedControl*>& objects);
    void SetObjects(const std::vector<ctl::IDispatch*>& objects);
    bool IsDirty() const;
    void Apply(); // throws SystemError with the control's refusal

signals:
    void DirtyChanged(bool dirty);

private:
    friend class ControlHost;
    class Site;
    HostedPage();
    std::unique_ptr<Site> m_site;
    ctl::IPropertyPage* m_page = nullptr;
    QPointer<QWidget> m_widget;
};

class ControlHost {
public:
    ControlHost(std::string registryPath, Prompts& prompts);

    // Creates the control registered under progId on parent, placed at the
    // bag's "Left" and "Top" (twips), restored from the bag, or fresh when
    // there is none.
    HostedControl* Create(const QString& progId, QWidget* parent, const PropertyBag* bag = nullptr);
    // Creates a property page by its class identifier.
    std::unique_ptr<HostedPage> CreatePage(const ctl::Guid& clsid, QWidget* parent);

private:
    void* CreateObject(const ClassEntry& entry, const ctl::Guid& iid, ctl::IControlSite* site,
                       QWidget* parent);
    std::string m_registryPath;
    Prompts& m_prompts;
};

} // namespace controls
