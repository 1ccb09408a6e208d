// The Qt Designer plugin: the registered control in the widget box, and its
// property pages from the task menu with Apply.
#include "HostFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace {

// What Designer hands a plugin: here only the extension manager.
class Core : public QDesignerFormEditorInterface {
public:
    Core() { setExtensionManager(new QExtensionManager(this)); }
};

class DesignerTest : public HostFixture {
protected:
    QDesignerCustomWidgetInterface* Plugin() {
        m_loader.setFileName(QCoreApplication::applicationDirPath() + "/designer/libvantrel_designer.so");
        QObject* root = m_loader.instance();
        EXPECT_TRUE(root) << m_loader.errorString().toStdString();
        return qobject_cast<QDesignerCustomWidgetInterface*>(root);
    }
    QPluginLoader m_loader;
};

TEST_F(DesignerTest, PlacesTheRegisteredControlAndEditsItThroughItsPages) {
    ASSERT_EQ(Register(), ctl::S_OK);
    QDesignerCustomWidgetInterface* plugin = Plugin();
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->name(), "HyperLink");
    EXPECT_TRUE(plugin->domXml().contains("<widget class=\"HyperLink\""));
    Core core;
    plugin->initialize(&core);
    QWidget* link = plugin->createWidget(window.get());
    ASSERT_TRUE(link);
    EXPECT_STREQ(link->metaObject()->className(), "HyperLink");
    EXPECT_EQ(link->property("Caption").toString(), "Hyperlink");
    link->setProperty("URL", "https://example.org/"); // as Designer's property editor and a .ui file do
    EXPECT_EQ(link->property("URL").toString(), "https://example.org/");

    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), link);
    ASSERT_TRUE(menu && menu->preferredEditAction());
    QStringList tabs;
    bool applyEnabledBefore = true, applyEnabledAfterEdit = false, applyEnabledAfterApply = true;
    QTimer::singleShot(0, [&] {
        auto* frame = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!frame)
            return;
        auto* tabWidget = frame->findChild<QTabWidget*>();
        for (int i = 0; tabWidget && i < tabWidget->count(); ++i)
            tabs << tabWidget->tabText(i);
        QPushButton* apply = frame->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply);
        applyEnabledBefore = apply->isEnabled();
        frame->findChild<QLineEdit*>("txtcaption")->setText("From Designer");
        applyEnabledAfterEdit = apply->isEnabled();
        apply->click();
        applyEnabledAfterApply = apply->isEnabled();
        frame->reject();
    });
    menu->preferredEditAction()->trigger();
    EXPECT_EQ(tabs, (QStringList{"PropertyPage1", "Color", "Font"}));
    EXPECT_FALSE(applyEnabledBefore);
    EXPECT_TRUE(applyEnabledAfterEdit);
    EXPECT_FALSE(applyEnabledAfterApply);
    EXPECT_EQ(link->property("Caption").toString(), "From Designer");
    EXPECT_EQ(link->property("URL").toString(), "https://example.org/");

    // Without the registration Designer still gets a widget, which says why.
    ASSERT_EQ(Unregister(), ctl::S_OK);
    auto* placeholder = qobject_cast<QLabel*>(plugin->createWidget(window.get()));
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->text().contains("not registered"));
}

} // namespace
