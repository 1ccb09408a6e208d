// Wiring of the output commands.
#include "frmMain.h"

void frmMain::WireOutput() {}
