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
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtDesigner/QDesignerActionEditorInterface>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerObjectInspectorInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QDesignerWidgetBoxInterface>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace {

// What Designer hands a plugin: here only the extension manager.
class Core : public QDesignerFormEditorInterface {
public:
    // The manager is parented to the form editor, so it is deleted with it. The test later looks
    // up the task menu through this same manager, which is why the plugin has to be initialised
    // with this object first.
    Core() { setExtensionManager(new QExtensionManager(this)); }
};

class DesignerTest : public HostFixture {
protected:
    // Loads the plugin from the folder beside the test program. A failed load is recorded with the
    // loader's own message and does not stop here: the cast of a null root gives null, so callers
    // must assert on the result before using it. Loading the same file again in one process gives
    // the same root object, including its state.
    QDesignerCustomWidgetInterface* Plugin() {
        m_loader.setFileName(QCoreApplication::applicationDirPath() + "/designer/libvantrel_designer.so");
        QObject* root = m_loader.instance();
        EXPECT_TRUE(root) << m_loader.errorString().toStdString();
        return qobject_cast<QDesignerCustomWidgetInterface*>(root);
    }
    QPluginLoader m_loader;
};

TEST_F(DesignerTest, PlacesTheRegisteredControlAndEditsItThroughItsPages) {
    // Registration precedes createWidget() because the kind of widget returned depends on it, as
    // the end of this test shows.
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

    // The lookup succeeds only after initialize() has been given this core, since the menu is
    // reached through the core's extension manager.
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), link);
    ASSERT_TRUE(menu && menu->preferredEditAction());
    QStringList tabs;
    // Each flag starts as the opposite of what is expected below, and tabs starts empty. If the
    // callback finds no dialog, the checks fail instead of passing on untouched values.
    bool applyEnabledBefore = true, applyEnabledAfterEdit = false, applyEnabledAfterApply = true;
    // Queued before trigger(), which opens a modal dialog and does not return until it closes. The
    // callback runs inside the dialog's own event loop, so the locals captured by reference are
    // still alive.
    QTimer::singleShot(0, [&] {
        auto* frame = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!frame)
            return;
        auto* tabWidget = frame->findChild<QTabWidget*>();
        // The pointer is tested in the loop condition, so a dialog without tabs leaves the list
        // empty and the comparison below reports it.
        for (int i = 0; tabWidget && i < tabWidget->count(); ++i)
            tabs << tabWidget->tabText(i);
        QPushButton* apply = frame->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply);
        applyEnabledBefore = apply->isEnabled();
        // setText() emits textChanged just as typing does, which is what should enable Apply.
        frame->findChild<QLineEdit*>("txtcaption")->setText("From Designer");
        applyEnabledAfterEdit = apply->isEnabled();
        apply->click();
        applyEnabledAfterApply = apply->isEnabled();
        // Closing by reject() ends the nested loop and lets trigger() return. The new caption is
        // still expected afterwards, so cancelling must not undo what Apply has written.
        frame->reject();
    });
    menu->preferredEditAction()->trigger();
    EXPECT_EQ(tabs, (QStringList{"PropertyPage1", "Color", "Font"}));
    EXPECT_FALSE(applyEnabledBefore);
    EXPECT_TRUE(applyEnabledAfterEdit);
    EXPECT_FALSE(applyEnabledAfterApply);
    EXPECT_EQ(link->property("Caption").toString(), "From Designer");
    // Apply writes back the page's other fields along with the caption, so the address set earlier
    // must have been read into the page and returned unchanged.
    EXPECT_EQ(link->property("URL").toString(), "https://example.org/");

    // Without the registration Designer still gets a widget, which says why.
    ASSERT_EQ(Unregister(), ctl::S_OK);
    // The plugin already made a real control in this process, yet now has to notice that the
    // registration is gone. The cast to QLabel gives null if a control comes back instead.
    auto* placeholder = qobject_cast<QLabel*>(plugin->createWidget(window.get()));
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->text().contains("not registered"));
}

// Designer's own form editor, property editor and selection, with the
// plugin found on the library path as Designer finds it.
TEST_F(DesignerTest, ApplyFromThePagesShowsInThePropertyEditorAndTheSelection) {
    ASSERT_EQ(Register(), ctl::S_OK);
    // Qt looks for Designer plugins in the "designer" folder under each library path, the folder
    // Plugin() also names. The path must be added before the plugins are initialised.
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    QDesignerComponents::initializeResources();
    // Declared ahead of editorWindow and area, so it is destroyed after them and outlives the
    // panes and the form that use it.
    std::unique_ptr<QDesignerFormEditorInterface> core(QDesignerComponents::createFormEditor(nullptr));
    QDesignerComponents::initializePlugins(core.get());
    // Designer initialises a plugin only once per process; the earlier test's editor had it first.
    QDesignerCustomWidgetInterface* plugin = Plugin();
    ASSERT_TRUE(plugin);
    plugin->initialize(core.get());
    QWidget editorWindow;
    // The pane becomes a child of editorWindow, and shownCaption() depends on that when it
    // searches the window for trees.
    QDesignerPropertyEditorInterface* editor =
        QDesignerComponents::createPropertyEditor(core.get(), &editorWindow);
    core->setPropertyEditor(editor);
    core->setWidgetBox(QDesignerComponents::createWidgetBox(core.get(), &editorWindow));
    core->setObjectInspector(QDesignerComponents::createObjectInspector(core.get(), &editorWindow));
    core->setActionEditor(QDesignerComponents::createActionEditor(core.get(), &editorWindow));
    // The integration ties the form editor's parts together, so it is built once the panes are
    // set. The core is its parent and deletes it.
    new QDesignerIntegration(core.get(), core.get());
    // As in Designer, the form sits inside a window of the editor.
    QWidget area;
    QDesignerFormWindowInterface* form = core->formWindowManager()->createFormWindow(&area);
    form->setContents(R"(<ui version="4.0"><class>Form</class>
        <widget class="QWidget" name="Form">
         <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>200</height></rect></property>
         <widget class="HyperLink" name="lblCopyright">
          <property name="geometry"><rect><x>20</x><y>20</y><width>60</width><height>20</height></rect></property>
         </widget>
        </widget></ui>)");
    core->formWindowManager()->setActiveFormWindow(form);
    form->resize(400, 200);
    area.resize(420, 220);
    // Handles are counted below only when visible, and a child widget is visible only if its
    // window is shown.
    area.show();
    editorWindow.show();
    QWidget* link = form->mainContainer()->findChild<QWidget*>("lblCopyright");
    ASSERT_TRUE(link);
    ASSERT_STREQ(link->metaObject()->className(), "HyperLink");
    // False leaves the property editor's display alone while the old selection is dropped;
    // setObject() below then points it at the link explicitly.
    form->clearSelection(false);
    form->selectWidget(link, true);
    editor->setObject(link);
    ASSERT_EQ(editor->object(), link);

    // Returns the text a user would see, not the property itself, so a pane that was not refreshed
    // shows up as the old caption. The row is matched at any depth by its first column and the
    // value comes from the second.
    auto shownCaption = [&]() -> QString {
        for (QTreeWidget* tree : editorWindow.findChildren<QTreeWidget*>()) {
            const auto items = tree->findItems("Caption", Qt::MatchExactly | Qt::MatchRecursive, 0);
            if (!items.isEmpty())
                return items.first()->text(1);
        }
        return "<no Caption row>";
    };
    // Right edges on the screen: of the selection handles, and of the link.
    auto handlesRight = [&] {
        // Stays -1 when no handle is visible, which then fails the first comparison with the link.
        // Handles are recognised by the end of their class name because their class is internal to
        // Designer. Global coordinates make widgets with different parents comparable.
        int right = -1;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (QString(w->metaObject()->className()).endsWith("WidgetHandle") && w->isVisible())
                right = std::max(right, w->mapToGlobal(QPoint(w->width(), 0)).x());
        return right;
    };
    auto linkRight = [&] { return link->mapToGlobal(QPoint(link->width(), 0)).x(); };
    EXPECT_EQ(shownCaption(), "Hyperlink");
    const int rightBefore = handlesRight();
    ASSERT_GE(rightBefore, linkRight());

    const QString longer = "A caption much longer than the one before";
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(core->extensionManager(), link);
    ASSERT_TRUE(menu && menu->preferredEditAction());
    QTimer::singleShot(0, [&] {
        auto* frame = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!frame)
            return;
        frame->findChild<QLineEdit*>("txtcaption")->setText(longer);
        frame->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
        frame->reject();
    });
    menu->preferredEditAction()->trigger();
    EXPECT_EQ(link->property("Caption").toString(), longer);
    // No setObject() call came in between, so the property editor must have been told of the
    // change by Apply itself.
    EXPECT_EQ(shownCaption(), longer);
    EXPECT_TRUE(form->cursor()->isWidgetSelected(link));
    EXPECT_GT(handlesRight(), rightBefore);
    EXPECT_GE(handlesRight(), linkRight());
    // Together with the check above this bounds the handles on both sides: with the link ending at
    // 300, they may end at 300 to 319. Handles left at the old size or far outside the link fail.
    EXPECT_LT(handlesRight(), linkRight() + 20);

    // Saved as a form names the header and sets the property by name, which uic turns into setProperty().
    const QString saved = form->contents();
    EXPECT_TRUE(saved.contains("<header>HyperLink.h</header>")) << saved.toStdString();
    // The \\s* admits the line break and indentation between the two tags. The caption holds just
    // letters and spaces, so it can go into the pattern unescaped.
    const QRegularExpression caption("<property name=\"Caption\" stdset=\"0\">\\s*<string>" + longer);
    EXPECT_TRUE(saved.contains(caption)) << saved.toStdString();
}

} // namespace
