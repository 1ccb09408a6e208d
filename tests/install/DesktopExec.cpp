/*
 * Splits an Exec value in two passes, string escapes first and quoting second, so "\\$HOME" in the
 * file becomes "\$HOME" and then the argument $HOME.
 */
#include "DesktopExec.h"

namespace {

QString UnescapeString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar c = value[++i];
        out += c == 's'   ? QChar(' ')
               : c == 'n' ? QChar('\n')
               : c == 't' ? QChar('\t')
               : c == 'r' ? QChar('\r')
                          : c;
    }
    return out;
}

} // namespace

QStringList DesktopExecArguments(const QString& value) {
    const QString exec = UnescapeString(value);
    QStringList args;
    QString current;
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() && QString("\"`$\\").contains(exec[i + 1]))
                current += exec[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == '"') {
            // Setting inArg here lets "" produce an empty argument, while a run of spaces produces
            // none. Quotes may also join plain text: a"b c"d is one argument.
            quoted = inArg = true;
        } else if (c == ' ') {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args << current;
    // This single pass runs after splitting, so %%%% becomes %%.
    for (QString& a : args)
        a.replace("%%", "%");
    return args;
}
