#pragma once
#include "cli/CliCommand.h"

#include <ostream>
#include <vector>

// The manual page of vantrel-batch (roff, section 1), made from the same
// summaries and help texts that --help prints, so the two never disagree.
void WriteManPage(const std::vector<CliCommand>& commands, std::ostream& out);
