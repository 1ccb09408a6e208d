#include "cli/CleanCommand.h"

#include "cli/StderrPrompts.h"
#include "components/cleanup/CleanupEngine.h"
#include "platform/SystemError.h"

#include <QFile>

namespace {
const char* const Help = "Usage: vantrel-batch clean [--settings FILE.ini] IN OUT\n"
                         "\n"
                         "Cleans the image IN the way the Enhance button does and writes the result to\n"
                         "OUT, replacing any file there. Without --settings the station's default\n"
                         "enhancement settings are used; with it, those of the settings file.\n"
                         "\n"
                         "Exit status: 0 when OUT was written, 1 when the engine failed (its reason is\n"
                         "printed on stderr), 2 when the command line was wrong.\n";

int Clean(const QStringList& args, std::ostream&, std::ostream& err) {
    QString settings;
    QStringList paths;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--settings") {
            if (i + 1 >= args.size()) {
                err << "vantrel-batch clean: --settings needs a file\n";
                return CliExit::Usage;
            }
            settings = args[++i];
        } else if (a.startsWith("--settings=")) {
            settings = a.mid(int(sizeof("--settings=")) - 1);
        } else if (a == "--") {
            paths += args.mid(i + 1);
            break;
        } else if (a.startsWith("-") && a.size() > 1) {
            err << "vantrel-batch clean: unknown option '" << a.toStdString() << "'\n" << Help;
            return CliExit::Usage;
        } else {
            paths << a;
        }
    }
    if (paths.size() != 2) {
        err << "vantrel-batch clean: expected IN and OUT\n" << Help;
        return CliExit::Usage;
    }
    StderrPrompts prompts(err);
    CleanupEngine engine(prompts);
    try {
        if (!settings.isNull())
            engine.LoadSettings(settings);
        engine.ProcessFile(QFile::encodeName(paths[0]).toStdString(),
                           QFile::encodeName(paths[1]).toStdString(), false);
    } catch (const SystemError& e) {
        err << "vantrel-batch clean: " << e.description() << " (error " << e.number << ", " << e.source
            << ")\n";
        return CliExit::Failed;
    } catch (const std::exception& e) {
        err << "vantrel-batch clean: " << e.what() << "\n";
        return CliExit::Failed;
    }
    return CliExit::Ok;
}
} // namespace

CliCommand CleanCommand() {
    return {"clean", "clean one image as the Enhance button does", Help, &Clean};
}
