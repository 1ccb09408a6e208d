// Shows the form, clicks its link and prints what the link holds and opened.
#include "ui_LinkForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

// Stands in for the browser: setUrlHandler calls Open by name through the meta-object, so it has
// to be a slot. The url stays empty if nothing was opened.
class Opened : public QObject {
    Q_OBJECT
public:
    QString url;
public slots:
    void Open(const QUrl& u) { url = u.toString(); }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Opened opened;
    QDesktopServices::setUrlHandler("https", &opened, "Open");
    QWidget form;
    Ui::LinkForm ui;
    ui.setupUi(&form);
    form.show();
    HyperLink* link = ui.lblCopyright;
    // The events go to this inner label, because sendEvent delivers to exactly the object it is
    // given.
    QLabel* caption = link->findChild<QLabel*>("Label1");
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, caption->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, caption->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // sendEvent returns only after the event has been handled, so the click needs no running event
    // loop.
    QApplication::sendEvent(caption, &press);
    QApplication::sendEvent(caption, &release);
    std::printf("caption=%s\nurl=%s\nopened=%s\nwidth=%d\ncaptionwidth=%d\n",
                link->property("Caption").toString().toUtf8().constData(),
                link->property("URL").toString().toUtf8().constData(), opened.url.toUtf8().constData(),
                link->width(), caption->width());
    return 0;
}

#include "main.moc"
