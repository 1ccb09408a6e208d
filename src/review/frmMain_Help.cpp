// Wiring of the help commands.
#include "frmMain.h"

void frmMain::WireHelp() {}
