#pragma once
#include <QStringList>
#include <ostream>

// One subcommand of vantrel-batch: its name, a line for the command list, its
// full help text and the function that runs it on the arguments after its name.
// The summary and the help are marked QT_TRANSLATE_NOOP("CliCommand", ...) and
// translated where they are printed.
struct CliCommand {
    const char* name;
    const char* summary;
    const char* help;
    int (*run)(const QStringList& args, std::ostream& out, std::ostream& err);
};

// Exit codes every subcommand keeps to.
namespace CliExit {
constexpr int Ok = 0;
constexpr int Failed = 1; // the work itself failed; the reason is on stderr
constexpr int Usage = 2;  // the command line was wrong
} // namespace CliExit
