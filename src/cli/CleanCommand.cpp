/*
 * Runs the cleanup engine on one image from the command line. Clean reads the arguments itself and
 * returns the usage status, before an engine is made, unless exactly two paths are left. The
 * engine reports failure by throwing, and both handlers turn that into a message on err and the
 * failed status. These messages are translated first and get the exception's own texts afterwards,
 * through Filled.
 */
#include "cli/CleanCommand.h"

#include "cli/StderrPrompts.h"
#include "components/cleanup/CleanupEngine.h"
#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const char* const Help = QT_TRANSLATE_NOOP(
    "CliCommand", "Usage: vantrel-batch clean [--settings FILE.ini] IN OUT\n"
                  "\n"
                  "Cleans the image IN the way the Enhance button does and writes the result to\n"
                  "OUT, replacing any file there. Without --settings the station's default\n"
                  "enhancement settings are used; with it, those of the settings file.\n"
                  "\n"
                  "Exit status: 0 when OUT was written, 1 when the engine failed (its reason is\n"
                  "printed on stderr), 2 when the command line was wrong.\n");

// Help is only marked for translation, so the lookup happens here, at the time of the call.
std::string HelpText() {
    return QCoreApplication::translate("CliCommand", Help).toStdString();
}

// Puts the bytes of a value in place of a marker, so a path that is not
// UTF-8 is printed as it is.
std::string Filled(std::string text, const std::string& marker, const std::string& value) {
    // Only the first marker is replaced; a text without it, such as a translation that dropped it,
    // is returned unchanged.
    const size_t at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
    return text;
}

int Clean(const QStringList& args, std::ostream&, std::ostream& err) {
    QString settings;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--settings") {
            if (i + 1 >= args.size()) {
                err << QCoreApplication::translate("CliCommand",
                                                   "vantrel-batch clean: --settings needs a file\n")
                           .toStdString();
                return CliExit::Usage;
            }
            settings = args[++i];
        } else if (a.startsWith("--settings=")) {
            // sizeof counts the closing null: 12 - 1 leaves the 11 characters of the prefix to
            // skip.
            settings = a.mid(int(sizeof("--settings=")) - 1);
        } else if (a == "--") {
            paths += args.mid(i + 1);
            break;
        } else if (a.startsWith("-") && a.size() > 1) {
            // A lone "-" does not come here but is kept as a path; a file name that starts with a
            // dash has to follow "--".
            err << QCoreApplication::translate("CliCommand", "vantrel-batch clean: unknown option '%1'\n")
                       .arg(a)
                       .toStdString()
                << HelpText();
            return CliExit::Usage;
        } else {
            paths << a;
        }
    }
    if (paths.size() != 2) {
        err << QCoreApplication::translate("CliCommand", "vantrel-batch clean: expected IN and OUT\n")
                   .toStdString()
            << HelpText();
        return CliExit::Usage;
    }
    StderrPrompts prompts(err);
    CleanupEngine engine(prompts);
    try {
        // Null means that the option was not given; the engine then keeps the settings it started
        // with.
        if (!settings.isNull())
            engine.LoadSettings(settings);
        engine.ProcessFile(QFile::encodeName(paths[0]).toStdString(),
                           QFile::encodeName(paths[1]).toStdString(), false);
    } catch (const SystemError& e) {
        // arg puts in the number and replaces %1 and %3 by themselves, so that these two markers
        // survive for Filled.
        std::string text =
            QCoreApplication::translate("CliCommand", "vantrel-batch clean: %1 (error %2, %3)\n")
                .arg("%1", QString::number(e.number), "%3")
                .toStdString();
        // The source goes in first, so a %3 inside the description is not taken for a marker.
        err << Filled(Filled(text, "%3", e.source), "%1", e.description());
        return CliExit::Failed;
    } catch (const std::exception& e) {
        err << Filled(QCoreApplication::translate("CliCommand", "vantrel-batch clean: %1\n").toStdString(),
                      "%1", e.what());
        return CliExit::Failed;
    }
    return CliExit::Ok;
}
} // namespace

CliCommand CleanCommand() {
    return {"clean", QT_TRANSLATE_NOOP("CliCommand", "clean one image as the Enhance button does"), Help,
            &Clean};
}
