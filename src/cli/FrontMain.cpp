// vantrel-batch: `clean` runs in this small program, which links the engine
// and Qt Core but none of the window, scanner or recognition libraries, so a
// run per page does not spend its time loading them. Every other command
// line is handed over unchanged to the full program beside it.
#include "cli/CleanCommand.h"
#include "cli/CliDispatcher.h"
#include "cli/FullProgram.h"
#include "i18n/Translations.h"
#include "platform/PageMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <iostream>

namespace {
int Clean(int argc, char** argv) {
    page_memory::KeepFreedPagesForReuse();
    QCoreApplication app(argc, argv);
    i18n::InstallTranslations(app);
    // The dispatcher answers `clean --help` as the full program does.
    const CliDispatcher dispatcher({CleanCommand()});
    return dispatcher.Run(app.arguments().mid(1), std::cout, std::cerr);
}

int CannotStart(int argc, char** argv, const ExecFailure& failure) {
    QCoreApplication app(argc, argv);
    i18n::InstallTranslations(app);
    std::cerr << QCoreApplication::translate("FullProgram", "vantrel-batch: cannot start %1: %2\n")
                     .arg(QFile::decodeName(failure.path.c_str()),
                          QString::fromLocal8Bit(std::strerror(failure.error)))
                     .toStdString();
    // As env(1) and the shells: 127 when the program is not there, 126 when it cannot run.
    return failure.error == ENOENT ? 127 : 126;
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "clean") == 0)
        return Clean(argc, argv);
    const ExecFailure failure = ExecFullProgram(argv);
    return CannotStart(argc, argv, failure);
}
