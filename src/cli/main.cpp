// vantrel-batch: the station's engines on the command line, without a display.
#include "cli/BlanksCommand.h"
#include "cli/CleanCommand.h"
#include "cli/CliDispatcher.h"
#include "cli/CommitCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/EnhanceCommand.h"
#include "cli/ListCommand.h"
#include "cli/MakeIndexCommand.h"
#include "cli/OrientCommand.h"
#include "cli/PdfCommand.h"
#include "cli/RemoveBlankCommand.h"
#include "cli/RemoveFixedCommand.h"
#include "cli/ReplaceEnhancedCommand.h"
#include "cli/RotateCommand.h"
#include "cli/SortCommand.h"
#include "i18n/Translations.h"
#include "platform/PageMemory.h"

#include <QCoreApplication>
#include <iostream>

// Sets up the process, builds the table of subcommands and returns the dispatcher's result as the
// exit status.
int main(int argc, char** argv) {
    // Comes first, before Qt or any command allocates memory.
    page_memory::KeepFreedPagesForReuse();
    QCoreApplication app(argc, argv);
    // Needs the application object, and comes before the dispatcher runs so that texts looked up
    // from then on can be translated.
    i18n::InstallTranslations(app);
    // One line per subcommand, in the order --help lists them.
    const CliDispatcher dispatcher({
        CleanCommand(),
        EnhanceCommand(),
        RotateCommand(),
        CommitCommand(),
        ReplaceEnhancedCommand(),
        RemoveFixedCommand(),
        RemoveBlankCommand(),
        ConvertCommand(),
        ResizeCommand(),
        SortCommand(),
        MakeIndexCommand(),
        ListCommand(),
        PdfCommand(),
        BlanksCommand(),
        OrientCommand(),
    });
    // mid(1) drops the program's name: for "vantrel-batch rotate INDEX --by 90" the dispatcher's
    // list starts with "rotate".
    return dispatcher.Run(app.arguments().mid(1), std::cout, std::cerr);
}
