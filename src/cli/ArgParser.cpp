/*
 * Sorts a subcommand's arguments into operands, values and flags in one pass from left to right,
 * so options and operands may be mixed and a repeated option keeps its last value; the caller's
 * two lists decide which names are known.
 */
#include "cli/ArgParser.h"

bool ParseArgs(const QStringList& args, const QStringList& valued, const QStringList& flags,
               const char* command, ParsedArgs& out, std::ostream& err) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--") {
            out.operands += args.mid(i + 1);
            break;
        }
        if (!a.startsWith("--")) {
            out.operands << a;
            continue;
        }
        const int eq = a.indexOf('=');
        // For --from=5 the equals sign is at 6, so four characters from position 2 give "from";
        // without one, -1 takes the rest.
        const QString name = a.mid(2, eq < 0 ? -1 : eq - 2);
        if (valued.contains(name)) {
            if (eq >= 0) {
                out.values[name] = a.mid(eq + 1);
            } else if (i + 1 < args.size()) {
                out.values[name] = args[++i];
            } else {
                err << "vantrel-batch " << command << ": --" << name.toStdString() << " needs a value\n";
                return false;
            }
        } else if (flags.contains(name) && eq < 0) {
            out.flags.insert(name);
        } else {
            // A flag written as --name=x also ends here.
            err << "vantrel-batch " << command << ": unknown option '" << a.toStdString() << "'\n";
            return false;
        }
    }
    return true;
}

bool WholeNumber(const QString& text, long long* value) {
    bool ok = false;
    // On failure value keeps what the caller put there.
    const long long v = text.trimmed().toLongLong(&ok);
    if (ok)
        *value = v;
    return ok;
}
