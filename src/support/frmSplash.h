#pragma once
#include "platform/RegistryFile.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QFrame;
class QLabel;
class Prompts;
namespace controls {
class ControlHost;
class HostedControl;
} // namespace controls

// The splash window, shown during start-up and as the About box. A picture
// named usersplash.jpg or usersplash.bmp in the program folder replaces the
// whole window. The copyright link is a HyperLink control created by its
// ProgID; without the registered library the window shows without it.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    // An empty program folder means the folder of the program file; without
    // prompts the control's error reports use real message boxes.
    explicit frmSplash(QWidget* owner = nullptr, const QString& programFolder = {},
                       Prompts* prompts = nullptr,
                       const std::string& registryPath = reg::Registry::DefaultPath());
    ~frmSplash() override;

    QLabel* Picture1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* lblGreeting = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblVersion = nullptr;
    QPointer<controls::HostedControl> lblCopyright; // null when the control could not be created
    QLabel* lblWarning = nullptr;

    // The user picture of the folder: usersplash.jpg, else usersplash.bmp,
    // each only when it has content; empty when there is none.
    static QString UserPicture(const QString& programFolder);
    // "Version 2.1.6" for the program version 2.1.0.6 (major, minor, revision).
    static QString VersionText(const QString& version);
    // The link's target: the "About Page" setting when it is set (an
    // administrator may point it elsewhere), else the file URL of the
    // about.html page in the program folder.
    static QString AboutPage(const QString& programFolder,
                             const std::string& registryPath = reg::Registry::DefaultPath());
    // Why the link is missing, when it is.
    QString LinkError() const { return m_linkError; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateLink(const std::string& registryPath, const QString& programFolder);
    int X(int twips) const;
    int Y(int twips) const;

    std::unique_ptr<Prompts> m_ownPrompts;
    Prompts* m_prompts;
    std::unique_ptr<controls::ControlHost> m_host;
    QString m_linkError;
};
