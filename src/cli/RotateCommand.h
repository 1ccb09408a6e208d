#pragma once
#include "cli/CliCommand.h"

// vantrel-batch rotate: batch rotate of a range of records.
CliCommand RotateCommand();
