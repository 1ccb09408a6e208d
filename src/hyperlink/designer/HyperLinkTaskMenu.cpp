#include "hyperlink/designer/HyperLinkTaskMenu.h"

#include "hyperlink/designer/HyperLinkPlugin.h"
#include "hyperlink/designer/PropertyFrame.h"
#include "platform/Controls.h"

#include <QAction>
#include <QWidget>

HyperLinkTaskMenu::HyperLinkTaskMenu(HyperLinkPlugin& plugin, QWidget* widget, QObject* parent)
    : QObject(parent), m_plugin(plugin), m_widget(widget), m_edit(new QAction("Edit Properties...", this)) {
    connect(m_edit, &QAction::triggered, this, [this] {
        if (!m_widget)
            return;
        auto* control = m_widget->findChild<controls::HostedControl*>(QString(), Qt::FindDirectChildrenOnly);
        if (!control)
            return;
        PropertyFrame frame(m_plugin.Host(), *control, m_widget->window());
        frame.exec();
    });
}

HyperLinkTaskMenuFactory::HyperLinkTaskMenuFactory(HyperLinkPlugin& plugin, QExtensionManager* parent)
    : QExtensionFactory(parent), m_plugin(plugin) {}

QObject* HyperLinkTaskMenuFactory::createExtension(QObject* object, const QString& iid,
                                                   QObject* parent) const {
    auto* widget = qobject_cast<QWidget*>(object);
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension) || !widget ||
        widget->metaObject()->className() != QString("HyperLink"))
        return nullptr;
    return new HyperLinkTaskMenu(m_plugin, widget, parent);
}
