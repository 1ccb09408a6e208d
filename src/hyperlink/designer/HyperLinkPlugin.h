#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>
#include <string>

class Prompts;
namespace controls {
class ControlHost;
}

// Offers the registered HyperLink control in Qt Designer's widget box. The
// control is created through the class registrations, as every host creates
// it; its task menu opens the control's property pages with Apply.
class HyperLinkPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit HyperLinkPlugin(QObject* parent = nullptr);
    ~HyperLinkPlugin() override;

    QString name() const override { return "HyperLink"; }
    QString group() const override { return "Vantrel"; }
    QString toolTip() const override { return "HyperLink (Ravelle.HyperLink)"; }
    QString whatsThis() const override { return "A caption drawn like a web link that opens its URL."; }
    QString includeFile() const override { return "HyperLink.h"; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

    // The host that creates the control and its property pages.
    controls::ControlHost& Host();

private:
    std::unique_ptr<Prompts> m_prompts;
    std::unique_ptr<controls::ControlHost> m_host;
    std::string m_hostStore;
    QList<QPointer<QExtensionManager>> m_managers;
    bool m_initialized = false;
};
