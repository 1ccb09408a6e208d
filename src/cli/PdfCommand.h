#pragma once
#include "cli/CliCommand.h"

// vantrel-batch pdf INDEX OUT.pdf [--from N] [--to N] [--lang eng+deu] [--jobs N]:
// the records' committed pages as one searchable PDF.
CliCommand PdfCommand();
