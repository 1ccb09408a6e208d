#pragma once
#include "cli/CliCommand.h"

// vantrel-batch remove-blank: mark small (blank) pages deleted.
CliCommand RemoveBlankCommand();
