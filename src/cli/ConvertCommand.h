#pragma once
#include "cli/CliCommand.h"

// vantrel-batch convert and resize: the hidden Tools commands' engine
// operation over the records of an index.
CliCommand ConvertCommand();
CliCommand ResizeCommand();
