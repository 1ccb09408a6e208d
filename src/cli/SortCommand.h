#pragma once
#include "cli/CliCommand.h"

// vantrel-batch sort: the index reordered by image name or file size.
CliCommand SortCommand();
