/*
 * Parses the command line shared by the page commands in one pass, then checks the number of
 * positional arguments and the range. Options with a value may be written "--from 5" or
 * "--from=5", and both forms meet in the same checks. Results are added to the members, so a fresh
 * PageArgs is needed for each parse.
 */
#include "cli/PageArgs.h"

namespace {
bool Number(const QString& text, long min, long* value) {
    bool ok = false;
    // ok is false for empty text, trailing letters and overflow; value is then left untouched.
    const long v = text.toLong(&ok);
    if (!ok || v < min)
        return false;
    *value = v;
    return true;
}
} // namespace

bool PageArgs::Parse(const QStringList& args, const char* command, const char* help, bool withLang,
                     const QStringList& flagNames, int positionals, std::ostream& err) {
    const auto fail = [&](const QString& why) {
        err << "vantrel-batch " << command << ": " << why.toStdString() << "\n" << help;
        return false;
    };
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i], value;
        const bool valued = a == "--from" || a == "--to" || a == "--jobs" || (withLang && a == "--lang");
        if (valued) {
            // The next argument is taken whatever it looks like, so "--from --to" fails later as a
            // bad number.
            if (i + 1 >= args.size())
                return fail(a + " needs a value");
            value = args[++i];
        } else if (const int eq = a.indexOf('='); a.startsWith("--") && eq > 0) {
            // "--from=5" gives the value "5" and the name "--from". Flags take no value, so
            // "--apply=1" is refused as unknown.
            value = a.mid(eq + 1);
            a = a.left(eq);
            if (!(a == "--from" || a == "--to" || a == "--jobs" || (withLang && a == "--lang")))
                return fail("unknown option '" + args[i] + "'");
        } else if (a == "--") {
            // Everything after "--" is positional, which lets a file name begin with a dash.
            positional += args.mid(i + 1);
            break;
        } else if (a.startsWith("-") && a.size() > 1) {
            if (!flagNames.contains(a))
                return fail("unknown option '" + a + "'");
            flags << a;
            continue;
        } else {
            positional << a;
            continue;
        }
        long n = 0;
        if (a == "--lang") {
            if (value.isEmpty())
                return fail("--lang needs a language such as eng or eng+deu");
            lang = value;
        } else if (!Number(value, 1, &n) || n > INT32_MAX) {
            return fail(a + " needs a whole number from 1 up, not '" + value + "'");
        } else if (a == "--from") {
            from = int32_t(n);
        } else if (a == "--to") {
            to = int32_t(n);
        } else {
            jobs = int(n);
        }
    }
    if (positional.size() != positionals)
        return fail(positionals == 2 ? "expected INDEX and OUT.pdf" : "expected INDEX");
    // The defaults are 1 and INT32_MAX, so either end may be given alone.
    if (from > to)
        return fail("--from is past --to");
    return true;
}
