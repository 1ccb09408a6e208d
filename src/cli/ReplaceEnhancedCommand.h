#pragma once
#include "cli/CliCommand.h"

// vantrel-batch replace-enhanced: put enhanced images in place of their images.
CliCommand ReplaceEnhancedCommand();
