// Zoom by key and mouse: the steps of the zoom list, around the pointer.
#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "review/Display.h"
#include "review/KeyTable.h"
#include "review/ZoomSteps.h"
#include "store/Station.h"

#include <QAction>
#include <QComboBox>

void frmMain::ChooseZoom(const QString& entry) {
    const int index = Combo1->findData(entry);
    if (index < 0)
        return;
    Combo1->setCurrentIndex(index);
    RecordDisplay::ZoomChoice(m_station, *this, entry);
}

void frmMain::ZoomAround(int view, int steps, QPoint viewportPos) {
    if (m_station.OpenIndexPath.isEmpty() || m_station.CommandBusy || steps == 0 || !isEnabled())
        return;
    ImageView* v = ImageView1[view];
    if (!v->HasImage())
        return;
    QStringList entries;
    for (int i = 0; i < Combo1->count(); ++i)
        entries << Combo1->itemData(i).toString();
    // From the size on screen, so that a fit mode zooms from what is seen.
    const double from = v->Scale() * 100.0;
    double percent = from;
    for (int i = 0; i < std::abs(steps); ++i) {
        const auto next = ZoomSteps::Next(entries, percent, steps > 0 ? 1 : -1);
        if (!next)
            break;
        percent = *next;
    }
    if (percent == from)
        return;
    const QPointF fraction = v->FractionAt(viewportPos);
    ChooseZoom(QString::number(int(percent)));
    // Both views show the same page part; the one under the pointer keeps its point there.
    for (ImageView* each : ImageView1)
        if (each->isVisible() && each->HasImage())
            each->ScrollTo(
                ZoomSteps::OffsetsFor(fraction, viewportPos, each->ContentSize(), each->viewport()->size()));
}

bool frmMain::RunViewKey(int command) {
    using KeyTable::Command;
    switch (Command(command)) {
    case Command::LoadIndex:
        cmLoad->trigger();
        return true;
    case Command::KeyList:
        mcKeyList->trigger();
        return true;
    case Command::ZoomIn:
    case Command::ZoomOut: {
        QWidget* port = ImageView1[0]->viewport();
        ZoomAround(0, Command(command) == Command::ZoomIn ? 1 : -1, port->rect().center());
        return true;
    }
    case Command::BestFit:
        if (!m_station.OpenIndexPath.isEmpty() && !m_station.CommandBusy)
            ChooseZoom("Best Fit");
        return true;
    default:
        return false;
    }
}
