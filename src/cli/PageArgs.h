#pragma once
#include "cli/CliCommand.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <ostream>

// The command line of the page commands (pdf, blanks, orient): positional
// arguments, --from N, --to N, --jobs N, --lang L and the command's flags.
struct PageArgs {
    QStringList positional;
    int32_t from = 1;
    int32_t to = INT32_MAX;
    int jobs = 0; // 0: one per core
    QString lang = "eng";
    QStringList flags; // those given, of the ones the command takes

    // Parses `args`; on a mistake writes it and the help to err and returns
    // false. `withLang` allows --lang; `flagNames` are the command's flags.
    bool Parse(const QStringList& args, const char* command, const char* help, bool withLang,
               const QStringList& flagNames, int positionals, std::ostream& err);
    bool Has(const QString& flag) const { return flags.contains(flag); }
};
