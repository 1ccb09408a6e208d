#pragma once
#include "cli/CliCommand.h"

// vantrel-batch remove-fixed: delete the enhanced images of records.
CliCommand RemoveFixedCommand();
