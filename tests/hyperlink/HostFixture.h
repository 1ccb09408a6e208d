#pragma once
#include "platform/Controls.h"
#include "platform/ScriptedPrompts.h"

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The built library, registered into a settings store of the test's own.
class HostFixture : public ::testing::Test {
public:
    static QString LibraryPath();
    static QString RegsvrPath();

protected:
    void SetUp() override;
    void TearDown() override;

    // Calls the library's DllRegisterServer / DllUnregisterServer.
    int32_t Register();
    int32_t Unregister();
    // A control on `window`, fresh or restored from a bag.
    controls::HostedControl* Create(const PropertyBag* bag = nullptr);
    QString File(const QString& name) const { return m_dir.path() + "/" + name; }

    QTemporaryDir m_dir;
    std::string m_registry;
    ScriptedPrompts prompts;
    std::unique_ptr<controls::ControlHost> host;
    std::unique_ptr<QWidget> window;

private:
    QByteArray m_oldRegistry;
};

// Receives what the library hands to the desktop's URL opener, with the
// pointer shape the control showed at that moment.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    QWidget* watched = nullptr;
    QList<QUrl> urls;
    QList<Qt::CursorShape> cursors;
public slots:
    void Open(const QUrl& url);
};

// Colours of the control as 0x00BBGGRR.
constexpr uint32_t Blue = 0x00FF0000;
constexpr uint32_t Navy = 0x00800000;
constexpr uint32_t Purple = 0x00800080;
