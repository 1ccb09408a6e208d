#pragma once
#include "cli/CliCommand.h"

// vantrel-batch make-index: the index maker's walk over a directory tree.
CliCommand MakeIndexCommand();
