#include "app/VantrelApplication.h"
#include "app/frmMain.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/QtPrompts.h"
#include "store/Station.h"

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
