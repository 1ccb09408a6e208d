/*
 * Shows a small fixed-size window that plays an animation while the caller works, and turns a
 * click on the button or a plain Escape into the Canceled flag. Playback follows the window's
 * state: showing or activating it starts the player, while hiding, closing or deactivating it
 * stops the player. The flag is set from event handlers, so a caller's loop sees it change only if
 * it lets Qt process events.
 */
#include "support/frmWaitDialog.h"

#include "platform/Media.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace {
// Deletes the dialog together with its owner (it is a child of the owner).
class OwnerLink : public QObject {
public:
    OwnerLink(QWidget* owner, QWidget* dialog) : QObject(owner), m_dialog(dialog) {}
    // The QPointer is null if the dialog was destroyed before its owner, and deleting null does
    // nothing.
    ~OwnerLink() override { delete m_dialog.data(); }

private:
    QPointer<QWidget> m_dialog;
};
} // namespace

frmWaitDialog::frmWaitDialog(const QString& animationFile, QWidget* owner)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_owner(owner) {
    setObjectName("frmWaitDialog");
    setWindowTitle(tr("Please Wait..."));
    if (owner)
        new OwnerLink(owner, this);

    // A twip is 1/1440 inch. At 96 dpi the window is 170 by 161 pixels and the button 17 high,
    // which leaves 144 for the animation.
    const auto twipsX = [this](int t) { return qRound(t * logicalDpiX() / 1440.0); };
    const auto twipsY = [this](int t) { return qRound(t * logicalDpiY() / 1440.0); };
    setFixedSize(twipsX(2550), twipsY(2415));
    const int buttonHeight = twipsY(255);

    MediaPlayer1 = new MediaPlayer(this);
    MediaPlayer1->setObjectName("MediaPlayer1");
    MediaPlayer1->setGeometry(0, 0, width(), height() - buttonHeight);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(0, height() - buttonHeight, width(), buttonHeight);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Canceled = true; });

    // A missing or unplayable file leaves the area empty; nothing else depends on it.
    MediaPlayer1->Open(animationFile);
}

frmWaitDialog::~frmWaitDialog() = default;

void frmWaitDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Native window handles exist only once a widget has been created on screen, so this link is
    // made at show time and not in the constructor.
    if (m_owner && m_owner->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(m_owner->windowHandle());
    MediaPlayer1->Play();
    // Escape reaches Cancel only while the dialog has the focus.
    activateWindow();
}

void frmWaitDialog::hideEvent(QHideEvent* event) {
    MediaPlayer1->Stop();
    QWidget::hideEvent(event);
}

void frmWaitDialog::closeEvent(QCloseEvent* event) {
    MediaPlayer1->Stop();
    event->accept();
}

void frmWaitDialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A hidden window can also get an activation change, and must not start playing then.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow())
        MediaPlayer1->Play();
    else
        MediaPlayer1->Stop();
}

void frmWaitDialog::keyPressEvent(QKeyEvent* event) {
    // Escape with a modifier such as Shift goes on to the base class and does not cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Canceled = true;
        return;
    }
    QWidget::keyPressEvent(event);
}
