#include "Clock.h"
#include "Events.h"
#include "QtPrompts.h"
#include "Station.h"
#include "VantrelApplication.h"
#include "frmMain.h"

int main(int argc, char* argv[]) {
    VantrelApplication app(argc, argv);
    QCoreApplication::setApplicationName("Vantrel");
    QCoreApplication::setOrganizationName("Orbisan");
    QCoreApplication::setApplicationVersion(VANTREL_VERSION);

    QtPrompts prompts;
    QtEvents events;
    SystemClock clock;
    Station station(prompts, events, clock, QCoreApplication::applicationDirPath());
    frmMain window(station);
    prompts.SetParentWidget(&window);
    app.SetPrompts(&prompts);
    window.Load();
    window.show();
    return app.exec();
}
