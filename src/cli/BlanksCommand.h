#pragma once
#include "cli/CliCommand.h"

// vantrel-batch blanks INDEX [--mark] [--from N] [--to N] [--jobs N]: the
// blank pages by content, marked with --mark.
CliCommand BlanksCommand();
