/*
 * Writes the manual page in roff: a fixed head, one subsection per command in the order of the
 * list, and a fixed section on exit statuses. Summaries and help texts pass through Roff line by
 * line, while the fixed parts are escaped by hand in their literals.
 */
#include "cli/ManPage.h"

#include <sstream>
#include <string>

namespace {
// A line of help as roff text: backslashes doubled, a leading dot or quote
// kept from being read as a request.
std::string Roff(const std::string& line) {
    // A hyphen is escaped so that it prints as a plain minus: "--json" becomes "\-\-json".
    std::string out;
    for (char c : line) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // The prefix \& prints nothing but takes the first column, where roff looks for requests:
    // ".idx" becomes "\&.idx".
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}
} // namespace

void WriteManPage(const std::vector<CliCommand>& commands, std::ostream& out) {
    out << ".TH VANTREL\\-BATCH 1 \"\" \"Vantrel\" \"User Commands\"\n"
           ".SH NAME\n"
           "vantrel\\-batch \\- the Vantrel station's batch commands without a display\n"
           ".SH SYNOPSIS\n"
           ".B vantrel\\-batch\n"
           ".I COMMAND\n"
           "[\\fIARGUMENTS\\fR...]\n"
           ".br\n"
           ".B vantrel\\-batch\n"
           ".I COMMAND\n"
           ".B \\-\\-help\n"
           ".SH DESCRIPTION\n"
           "Each command runs the same code as the station's window command of that\n"
           "name, on an index file or an image, and needs no display.\n"
           ".SH COMMANDS\n";
    for (const CliCommand& c : commands) {
        out << ".SS " << Roff(c.name) << "\n" << Roff(c.summary) << ".\n.PP\n.nf\n";
        // Split into lines because Roff guards only the first character of what it gets. The
        // surrounding .nf and .fi keep the help's own line breaks and then switch filling back on.
        std::istringstream help(c.help);
        for (std::string line; std::getline(help, line);)
            out << Roff(line) << "\n";
        out << ".fi\n";
    }
    out << ".SH EXIT STATUS\n"
           "0 when the work was done, 1 when it failed (the reason is on standard error),\n"
           "2 when the command line was wrong, 130 when Ctrl+C or SIGTERM stopped a job\n"
           "over records (every record finished before is stored).\n";
}
