#pragma once
#include "cli/CliCommand.h"

// vantrel-batch commit: "Process Multiple Images" over a range of records.
CliCommand CommitCommand();
