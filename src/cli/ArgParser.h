#pragma once
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <ostream>

// The options and operands of one subcommand: "--name VALUE", "--name=VALUE"
// for the options that take a value, "--name" for flags, "--" ends options.
struct ParsedArgs {
    QStringList operands;
    QMap<QString, QString> values;
    QSet<QString> flags;

    bool Has(const QString& name) const { return values.contains(name) || flags.contains(name); }
    QString Value(const QString& name) const { return values.value(name); }
};

// False, after a message naming the command, on an unknown option or an
// option without its value.
bool ParseArgs(const QStringList& args, const QStringList& valued, const QStringList& flags,
               const char* command, ParsedArgs& out, std::ostream& err);

// A whole number that the text is exactly (surrounding blanks allowed).
bool WholeNumber(const QString& text, long long* value);
