/*
 * Routes a command line to one entry of a command table. Run tests the first argument in a fixed
 * order: nothing given, --man, a request for help, then the names in the table, so the built-in
 * words win over a command of the same name. Help that was asked for goes to `out` with exit code
 * 0, while the same list goes to `err` with exit code 2 when the line was wrong.
 */
#include "cli/CliDispatcher.h"

#include "cli/ManPage.h"
#include <QCoreApplication>

#include <algorithm>
#include <string>

namespace {
bool IsHelp(const QString& arg) {
    return arg == "--help" || arg == "-h";
}

std::string Translated(const char* text) {
    return QCoreApplication::translate("CliCommand", text).toStdString();
}
} // namespace

void CliDispatcher::Usage(std::ostream& to) const {
    to << QCoreApplication::translate("CliDispatcher", "Usage: vantrel-batch COMMAND [ARGUMENTS...]\n"
                                                       "       vantrel-batch COMMAND --help\n\nCommands:\n")
              .toStdString();
    // The longest name sets the column: with "clean" and "convert" the width is 7, so "clean" is
    // followed by 4 spaces and "convert" by 2.
    size_t width = 0;
    for (const CliCommand& c : m_commands)
        width = std::max(width, std::string(c.name).size());
    for (const CliCommand& c : m_commands)
        to << "  " << c.name << std::string(width + 2 - std::string(c.name).size(), ' ')
           << Translated(c.summary) << "\n";
}

// The pointer leads into m_commands, so it must not outlive the dispatcher. Names must match
// exactly, case included; nullptr means no match.
const CliCommand* CliDispatcher::Find(const QString& name) const {
    for (const CliCommand& c : m_commands)
        if (name == c.name)
            return &c;
    return nullptr;
}

int CliDispatcher::Run(const QStringList& args, std::ostream& out, std::ostream& err) const {
    if (args.isEmpty()) {
        Usage(err);
        return CliExit::Usage;
    }
    if (args[0] == "--man") { // the build makes the manual page with it
        WriteManPage(m_commands, out);
        return CliExit::Ok;
    }
    if (IsHelp(args[0]) || args[0] == "help") {
        const CliCommand* about = args.size() > 1 ? Find(args[1]) : nullptr;
        // `help` with an unknown name falls back to the command list and still exits with 0.
        if (about)
            out << Translated(about->help);
        else
            Usage(out);
        return CliExit::Ok;
    }
    const CliCommand* command = Find(args[0]);
    if (!command) {
        err << QCoreApplication::translate("CliDispatcher", "vantrel-batch: unknown command '%1'\n")
                   .arg(args[0])
                   .toStdString();
        Usage(err);
        return CliExit::Usage;
    }
    const QStringList rest = args.mid(1);
    // Help wins wherever it stands after the name, even among otherwise wrong options, and the
    // command is not run.
    if (rest.contains("--help") || rest.contains("-h")) {
        out << Translated(command->help);
        return CliExit::Ok;
    }
    return command->run(rest, out, err);
}
