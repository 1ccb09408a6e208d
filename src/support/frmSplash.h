#pragma once
#include <QWidget>

// The splash window shown during start-up (also the About box).
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* owner = nullptr);
};
