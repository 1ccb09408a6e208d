#pragma once
#include "cli/CliCommand.h"

// vantrel-batch clean [--settings FILE.ini] IN OUT: cleans one image with the
// same engine call as the Enhance button, with the default settings or those
// of a settings file.
CliCommand CleanCommand();
