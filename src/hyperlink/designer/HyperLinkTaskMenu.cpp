/*
 * Adds the edit action to HyperLink widgets on a form and runs the property dialog when it is
 * triggered. The factory makes one menu object per request for a matching widget. The action looks
 * up the hosted control below that widget, opens a modal PropertyFrame on it and, on each Applied
 * signal, makes Designer read the values again.
 */
#include "hyperlink/designer/HyperLinkTaskMenu.h"

#include "hyperlink/designer/HyperLinkPlugin.h"
#include "hyperlink/designer/PropertyFrame.h"
#include "platform/Controls.h"

#include <QAction>
#include <QWidget>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>

namespace {

// Designer reads a widget's properties and places its selection handles
// only when the selection changes; a page writes behind its back.
void ShowAppliedValues(QWidget* widget) {
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(widget);
    if (!form)
        return;
    // Both refreshes are limited to a widget that is already shown or selected; otherwise they
    // would move the editor or the selection to it.
    QDesignerPropertyEditorInterface* editor = form->core() ? form->core()->propertyEditor() : nullptr;
    if (editor && editor->object() == widget)
        editor->setObject(widget);
    QDesignerFormWindowCursorInterface* cursor = form->cursor();
    if (cursor && cursor->isWidgetSelected(widget))
        form->selectWidget(widget, true);
}

} // namespace

HyperLinkTaskMenu::HyperLinkTaskMenu(HyperLinkPlugin& plugin, QWidget* widget, QObject* parent)
    : QObject(parent), m_plugin(plugin), m_widget(widget), m_edit(new QAction("Edit Properties...", this)) {
    connect(m_edit, &QAction::triggered, this, [this] {
        if (!m_widget)
            return;
        auto* control = m_widget->findChild<controls::HostedControl*>(QString(), Qt::FindDirectChildrenOnly);
        if (!control)
            return;
        PropertyFrame frame(m_plugin.Host(), *control, m_widget->window());
        // The dialog runs a nested event loop in which the widget may be deleted, so the handler
        // holds a guarded pointer and tests it.
        QPointer<QWidget> widget = m_widget;
        connect(&frame, &PropertyFrame::Applied, this, [widget] {
            if (widget)
                ShowAppliedValues(widget);
        });
        frame.exec();
    });
}

HyperLinkTaskMenuFactory::HyperLinkTaskMenuFactory(HyperLinkPlugin& plugin, QExtensionManager* parent)
    : QExtensionFactory(parent), m_plugin(plugin) {}

QObject* HyperLinkTaskMenuFactory::createExtension(QObject* object, const QString& iid,
                                                   QObject* parent) const {
    auto* widget = qobject_cast<QWidget*>(object);
    // The label that the plugin returns when the control cannot be created has another class name
    // and therefore gets no menu.
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension) || !widget ||
        widget->metaObject()->className() != QString("HyperLink"))
        return nullptr;
    return new HyperLinkTaskMenu(m_plugin, widget, parent);
}
