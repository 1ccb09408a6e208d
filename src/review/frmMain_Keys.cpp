// The window's key handler: every typed character reaches it first.
#include "frmMain.h"

#include <QKeyEvent>

bool frmMain::HandleKey(QKeyEvent* event) {
    (void)event;
    return false;
}
