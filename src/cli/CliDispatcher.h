#pragma once
#include "cli/CliCommand.h"

#include <vector>

// Picks the subcommand named first on the command line and runs it; answers
// --help for the program and for each subcommand.
class CliDispatcher {
public:
    explicit CliDispatcher(std::vector<CliCommand> commands) : m_commands(std::move(commands)) {}

    // `args` without the program name.
    int Run(const QStringList& args, std::ostream& out, std::ostream& err) const;

private:
    void Usage(std::ostream& to) const;
    const CliCommand* Find(const QString& name) const;

    std::vector<CliCommand> m_commands;
};
