// Wiring of the batch commands.
#include "frmMain.h"

void frmMain::WireBatch() {}
