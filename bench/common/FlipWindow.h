#pragma once
// The main window on a station over a benchmark index, shown offscreen, with
// a flip that returns once view 0 has painted the new record; and the
// process's memory figures.
#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/Station.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <cstring>
#include <fstream>
#include <string>

namespace bench {

// A value of /proc/self/status in kB ("VmRSS:", "VmHWM:"), -1 when absent.
inline long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    return -1;
}

// Counts paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct FlipWindow {
    ScriptedPrompts prompts;
    QtEvents events;
    FakeClock clock;
    Station station;
    frmMain window{station};
    PaintCounter counter;

    // At Best Fit, record 1 shown; `size` empty keeps the designed size.
    FlipWindow(const QString& folder, const QString& index, int16_t fixedImageMode, bool pageStrip = true,
               QSize size = {})
        : station(prompts, events, clock, folder, (folder + "/registry.reg").toStdString()) {
        window.ForceClose = true;
        station.FixedImageMode = fixedImageMode;
        {
            QSignalBlocker block(window.Combo1);
            window.Combo1->setCurrentText("Best Fit");
        }
        window.ShowPageStrip(pageStrip);
        station.OpenIndexPath = index;
        station.RecordCount = Station::CountRecords(station.OpenIndexPath);
        if (size.isValid())
            window.resize(size);
        window.show();
        window.ImageView1[0]->viewport()->installEventFilter(&counter);
        station.LoadRecord(1);
        window.ShowCurrentRecord();
        QApplication::processEvents();
    }
    // Flips to record n and returns when view 0 has painted.
    bool Flip(int n) {
        const int before = counter.paints;
        station.LoadRecord(n);
        window.ShowCurrentRecord();
        for (int i = 0; i < 100 && counter.paints == before; ++i)
            QApplication::processEvents();
        return counter.paints > before;
    }
};

} // namespace bench
