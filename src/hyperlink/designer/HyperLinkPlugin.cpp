#include "hyperlink/designer/HyperLinkPlugin.h"

#include "hyperlink/designer/HyperLinkTaskMenu.h"
#include "platform/Controls.h"
#include "platform/QtPrompts.h"
#include "platform/RegistryFile.h"

#include <QIcon>
#include <QLabel>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

HyperLinkPlugin::HyperLinkPlugin(QObject* parent)
    : QObject(parent), m_prompts(std::make_unique<QtPrompts>()) {}

HyperLinkPlugin::~HyperLinkPlugin() = default;

QIcon HyperLinkPlugin::icon() const {
    return QIcon::fromTheme("insert-link");
}

QString HyperLinkPlugin::domXml() const {
    return "<ui language=\"c++\">\n"
           " <widget class=\"HyperLink\" name=\"hyperLink\"/>\n"
           "</ui>\n";
}

void HyperLinkPlugin::initialize(QDesignerFormEditorInterface* core) {
    // One plugin instance serves every form editor of the process.
    QExtensionManager* manager = core ? core->extensionManager() : nullptr;
    m_managers.removeAll(nullptr);
    if (manager && !m_managers.contains(manager)) {
        manager->registerExtensions(new HyperLinkTaskMenuFactory(*this, manager),
                                    Q_TYPEID(QDesignerTaskMenuExtension));
        m_managers << manager;
    }
    m_initialized = true;
}

namespace {

// The control's own property names are those Designer stores; the font's
// parts are stored as the whole font.
QString DesignerProperty(const controls::HostedControl& control, int32_t dispid) {
    for (const controls::Member& m : control.Members()) {
        if (m.kind != ctl::MEMBER_PROPERTY || m.dispid != dispid)
            continue;
        return m.name.startsWith("Font") ? QString("Font") : m.name;
    }
    return {};
}

} // namespace

QWidget* HyperLinkPlugin::createWidget(QWidget* parent) {
    try {
        controls::HostedControl* control = Host().Create("Ravelle.HyperLink", parent);
        QWidget* widget = control->Widget();
        // A change the control announces is a change of the form: mark the
        // property so that Designer saves it.
        QObject::connect(
            control, &controls::HostedControl::Changed, widget, [control, widget](int32_t dispid) {
                QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(widget);
                if (!form)
                    return;
                auto* sheet =
                    qt_extension<QDesignerPropertySheetExtension*>(form->core()->extensionManager(), widget);
                const int index = sheet ? sheet->indexOf(DesignerProperty(*control, dispid)) : -1;
                if (index >= 0)
                    sheet->setChanged(index, true);
                form->setDirty(true);
            });
        return widget;
    } catch (const SystemError& e) {
        // Designer needs a widget even when the library is not registered.
        auto* label = new QLabel("HyperLink: " + QString::fromLocal8Bit(e.what()), parent);
        label->setWordWrap(true);
        return label;
    }
}

controls::ControlHost& HyperLinkPlugin::Host() {
    // The store is the one in effect now, as for every other host of the control.
    const std::string store = reg::Registry::DefaultPath();
    if (!m_host || store != m_hostStore) {
        m_host = std::make_unique<controls::ControlHost>(store, *m_prompts);
        m_hostStore = store;
    }
    return *m_host;
}
