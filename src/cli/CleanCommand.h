#pragma once
#include "CliCommand.h"

// vantrel-batch clean [--settings FILE.ini] IN OUT: cleans one image with the
// same engine call as the Enhance button, with the default settings or those
// of a settings file.
CliCommand CleanCommand();
