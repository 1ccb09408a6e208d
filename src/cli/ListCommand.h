#pragma once
#include "cli/CliCommand.h"

// vantrel-batch list: the records of an index as lines or JSON objects.
CliCommand ListCommand();
