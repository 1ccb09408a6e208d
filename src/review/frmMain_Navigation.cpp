// Wiring of the navigation commands.
#include "frmMain.h"

void frmMain::WireNavigation() {}
