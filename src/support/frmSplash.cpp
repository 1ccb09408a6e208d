/*
 * Builds a window that shows either a user-supplied picture or a banner with greeting, platform,
 * version and a hosted link control. The constructor lays out the standard content first and then
 * looks for the user picture; only without a usable one does it go on to create the link. A key
 * press or a mouse click on the window's own parts closes it, through the event filter for the
 * child widgets and keyPressEvent for the dialog itself.
 */
#include "support/frmSplash.h"

#include "platform/Controls.h"
#include "platform/QtPrompts.h"
#include "platform/SettingsStore.h"
#include "support/modDebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <QVersionNumber>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside the unnamed
// one below.
static void InitSupportResources() {
    Q_INIT_RESOURCE(support);
}

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QString& family,
                  double points, uint32_t color, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(alignment | Qt::AlignTop);
    QPalette pal = label->palette();
    // The colour holds red in its lowest byte, then green, then blue: 0x00400040 is red 64, green
    // 0, blue 64.
    pal.setColor(QPalette::WindowText,
                 QColor(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff)));
    label->setPalette(pal);
    return label;
}

} // namespace

frmSplash::frmSplash(QWidget* owner, const QString& programFolder, Prompts* prompts,
                     const std::string& registryPath)
    : QDialog(owner, Qt::SplashScreen | Qt::WindowStaysOnTopHint), m_prompts(prompts) {
    InitSupportResources();
    setObjectName("frmSplash");
    // The control host is later given a reference to these prompts, so a caller's object must
    // outlive this window. The window's own set is declared before the host and is thus destroyed
    // after it.
    if (!m_prompts) {
        m_ownPrompts = std::make_unique<QtPrompts>();
        m_ownPrompts->SetParentWidget(this);
        m_prompts = m_ownPrompts.get();
    }
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;

    // Sizes are in twips, 1440 to the inch: at 96 dpi this is 514 by 317 pixels.
    setFixedSize(X(7710), Y(4755));
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(0, 0, X(7710), Y(1935));
    Picture1->setPixmap(QPixmap(":/vantrel/banner.png"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(X(60), Y(1980), X(7605), Y(2730));

    lblGreeting = MakeLabel(Frame1, "lblGreeting", tr("Thank you for your interest in this application."),
                            "Arial", 9, 0x00400040, Qt::AlignLeft);
    lblGreeting->setGeometry(X(120), Y(240), X(7095), Y(375));
    // The two labels size themselves and keep their right edges.
    auto rightAligned = [&](QLabel* l, int left, int top, int width) {
        // The width must be settled before the move. For the platform label the right edge is 5070
        // + 2400 = 7470 twips, or 498 pixels at 96 dpi, so a label 100 pixels wide starts at 398.
        l->adjustSize();
        l->move(X(left + width) - l->width(), Y(top));
    };
    lblPlatform = MakeLabel(Frame1, "lblPlatform", "Kestrine", "Arial", 15.75, 0, Qt::AlignRight);
    rightAligned(lblPlatform, 5070, 600, 2400);
    lblVersion = MakeLabel(Frame1, "lblVersion", VersionText(QCoreApplication::applicationVersion()), "Arial",
                           12, 0, Qt::AlignRight);
    rightAligned(lblVersion, 5580, 960, 1905);
    lblWarning = MakeLabel(Frame1, "lblWarning", "", "Arial", 8.25, 0x00004000, Qt::AlignHCenter);
    lblWarning->setWordWrap(true);
    lblWarning->setGeometry(X(240), Y(1740), X(7215), Y(915));

    const QString user = UserPicture(folder);
    QImageReader reader(user);
    const QImage picture = user.isEmpty() ? QImage() : reader.read();
    // A file that cannot be decoded gives a null image, and the standard content stays.
    if (!picture.isNull()) {
        Picture1->setPixmap(QPixmap::fromImage(picture));
        Picture1->resize(picture.size());
        Frame1->hide();
        // The window takes the picture's pixel size plus a margin of 40 twips. In this branch no
        // link is created, so lblCopyright stays null and LinkError stays empty.
        setFixedSize(Picture1->width() + X(40), Picture1->height() + Y(40));
    } else {
        CreateLink(registryPath, folder);
    }

    // Events go to the child under the mouse or with the focus, so each child needs the filter. It
    // is installed last because all of them must exist by now.
    for (QWidget* w : {static_cast<QWidget*>(Picture1), static_cast<QWidget*>(Frame1),
                       static_cast<QWidget*>(lblGreeting), static_cast<QWidget*>(lblPlatform),
                       static_cast<QWidget*>(lblVersion), static_cast<QWidget*>(lblWarning)})
        w->installEventFilter(this);
}

// Defined here because destroying the unique_ptr members needs the complete types, which the
// header only declares.
frmSplash::~frmSplash() = default;

int frmSplash::X(int twips) const {
    return qRound(twips * logicalDpiX() / 1440.0);
}
int frmSplash::Y(int twips) const {
    return qRound(twips * logicalDpiY() / 1440.0);
}

QString frmSplash::UserPicture(const QString& programFolder) {
    // The order matters: the JPEG wins when both files are present.
    for (const char* name : {"/usersplash.jpg", "/usersplash.bmp"}) {
        const QString path = programFolder + name;
        if (modDebugLog::FileExists(QFile::encodeName(path).toStdString()))
            return path;
    }
    return {};
}

QString frmSplash::VersionText(const QString& version) {
    const QVersionNumber v = QVersionNumber::fromString(version);
    return tr("Version %1.%2.%3")
        .arg(QString::number(v.majorVersion()), QString::number(v.minorVersion()),
             QString::number(v.segmentAt(3)));
}

QString frmSplash::AboutPage(const QString& programFolder, const std::string& registryPath) {
    SettingsStore settings(registryPath);
    const QString chosen = settings.ReadRegSetting("Settings", "About Page").toString().trimmed();
    // A setting of blanks only counts as unset, because it was trimmed.
    if (!chosen.isEmpty())
        return chosen;
    return QUrl::fromLocalFile(QDir(programFolder).absoluteFilePath("about.html")).toString();
}

void frmSplash::CreateLink(const std::string& registryPath, const QString& programFolder) {
    QFile file(":/vantrel/frmSplash.controls");
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto form = PropertyBag::ParseForm(QString::fromUtf8(file.readAll()));
    // The bag is a copy, so the URL can be added without touching the parsed form.
    for (auto [name, bag] : form) {
        if (name != "lblCopyright")
            continue;
        // The link's target is known only where the program is installed.
        bag.entries.push_back({"URL", ctl::QuoteText(AboutPage(programFolder, registryPath))});
        ctl::Value progId;
        // Without a ProgID there is nothing to create, and LinkError stays empty.
        if (!bag.ValueOf("ProgID", ctl::VT_BSTR, &progId))
            return;
        try {
            m_host = std::make_unique<controls::ControlHost>(registryPath, *m_prompts);
            lblCopyright = m_host->Create(ctl::TextOf(progId), Frame1, &bag);
            lblCopyright->Widget()->setObjectName("lblCopyright");
            // The handler holds a guarded pointer, which turns null when the control is destroyed,
            // so a late click does nothing.
            QPointer<controls::HostedControl> link = lblCopyright;
            lblCopyright->Bind("Click", [link](QVariantList&) {
                if (link)
                    link->Call("NavigateUrl");
            });
        } catch (const SystemError& e) {
            // Without the control library the splash shows without the link.
            m_linkError = QString::fromLocal8Bit(e.what());
        }
        // Placed after the catch so that the value is released whether or not the control could be
        // created.
        ctl::ValueClear(&progId);
    }
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    // Only the picture, the frame and the labels are watched: the link is not.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress) {
        close();
        // Returning true stops the event here, so the closed window's child does not handle it as
        // well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // Every key closes the window, so QDialog's own handling of Enter and Escape is not called.
    event->accept();
    close();
}

void frmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // On a free area of 1920 by 1040 at the origin, a window of 514 by 317 gets its corner at 959
    // - 256 = 703 and 519 - 158 = 361.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
