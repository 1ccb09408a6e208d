#pragma once
#include "cli/CliCommand.h"

// vantrel-batch orient INDEX [--apply] [--from N] [--to N] [--jobs N]: each
// page's orientation; --apply sets the confident turns as pending rotations.
CliCommand OrientCommand();
