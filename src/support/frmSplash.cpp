#include "frmSplash.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget* owner) : QWidget(owner, Qt::SplashScreen | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSplash");
    setWindowTitle("Vantrel");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Vantrel", this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() * 3);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* version = new QLabel("Version " + QCoreApplication::applicationVersion(), this);
    version->setObjectName("lblVersion");
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    resize(420, 240);
}
