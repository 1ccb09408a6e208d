/*
 * Connects Designer's extension mechanism to the property dialog: the factory answers requests for
 * a task menu, and the menu object it returns supplies a single action, which is also the
 * preferred one.
 */
#pragma once
#include <QPointer>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

class HyperLinkPlugin;
class QAction;
class QWidget;

// "Edit Properties..." in the task menu of a HyperLink on a form.
class HyperLinkTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    HyperLinkTaskMenu(HyperLinkPlugin& plugin, QWidget* widget, QObject* parent);
    QAction* preferredEditAction() const override { return m_edit; }
    QList<QAction*> taskActions() const override { return {m_edit}; }

private:
    // Held by reference, so the plugin must outlive the menu.
    HyperLinkPlugin& m_plugin;
    // Becomes null when the form deletes the widget, which the action checks before use.
    QPointer<QWidget> m_widget;
    QAction* m_edit;
};

class HyperLinkTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT
public:
    HyperLinkTaskMenuFactory(HyperLinkPlugin& plugin, QExtensionManager* parent);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;

private:
    HyperLinkPlugin& m_plugin;
};
