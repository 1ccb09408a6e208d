#pragma once
#include "cli/CliCommand.h"

// vantrel-batch enhance: batch enhancement of a range of records, the same
// job as the window's "Current Settings", on all cores.
CliCommand EnhanceCommand();
