// vantrel-batch: the station's engines on the command line, without a display.
#include "cli/BlanksCommand.h"
#include "cli/CleanCommand.h"
#include "cli/CliDispatcher.h"
#include "cli/OrientCommand.h"
#include "cli/PdfCommand.h"
#include "i18n/Translations.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    i18n::InstallTranslations(app);
    const CliDispatcher dispatcher({CleanCommand(), PdfCommand(), BlanksCommand(), OrientCommand()});
    return dispatcher.Run(app.arguments().mid(1), std::cout, std::cerr);
}
