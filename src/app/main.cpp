/*
 * Brings the program up and runs its event loop: the application object comes first, then its
 * names, translations and icon, then the station with the objects it is built on, and last the
 * window.
 */
#include "app/VantrelApplication.h"
#include "app/frmMain.h"
#include "i18n/Translations.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/PageMemory.h"
#include "platform/QtPrompts.h"
#include "store/Station.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    page_memory::KeepFreedPagesForReuse();
    VantrelApplication app(argc, argv);
    QCoreApplication::setApplicationName("Vantrel");
    QCoreApplication::setOrganizationName("Orbisan");
    QCoreApplication::setApplicationVersion(VANTREL_VERSION);
    i18n::InstallTranslations(app);
    // The icon of every window, and the desktop entry a compositor matches the windows with.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QString(":/vantrel/icons/%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName("com.orbisan.vantrel");

    // Locals are destroyed in reverse order, so the window goes before the station, and the
    // station before the three objects it was built with.
    QtPrompts prompts;
    QtEvents events;
    SystemClock clock;
    Station station(prompts, events, clock, QCoreApplication::applicationDirPath());
    frmMain window(station);
    // The prompts exist before the window, so their parent can only be set here, ahead of Load.
    prompts.SetParentWidget(&window);
    app.SetPrompts(&prompts);
    window.Load();
    window.show();
    return app.exec();
}
