// Wiring of the enhance commands.
#include "frmMain.h"

void frmMain::WireEnhance() {}
