#include "Clock.h"
#include "Events.h"
#include "QtPrompts.h"
#include "Station.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Vantrel");
    QCoreApplication::setOrganizationName("Orbisan");
    QCoreApplication::setApplicationVersion(VANTREL_VERSION);

    QtPrompts prompts;
    QtEvents events;
    SystemClock clock;
    Station station(prompts, events, clock, QCoreApplication::applicationDirPath());
    frmMain window(station);
    prompts.SetParentWidget(&window);
    window.Load();
    window.show();
    return app.exec();
}
