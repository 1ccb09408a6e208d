// The review aids around the documented window: the page strip, the state
// badge and view names, the key list, and the remembered window placement.
#include "app/frmMain.h"
#include "components/imageview/ImageView.h"
#include "review/KeyListWindow.h"
#include "review/KeyTable.h"
#include "review/Navigation.h"
#include "review/ViewLabels.h"
#include "review/ZoomSteps.h"
#include "review/strip/PageStrip.h"
#include "store/Station.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>

namespace {
const QString Section = "Settings";
// Value names of our own beside the documented ones: "Thumbnails" is not ours.
const QString PageStripValue = "Page Strip";
const QString PlacementValues[] = {"Window Left", "Window Top", "Window Width", "Window Height"};
const QString MaximizedValue = "Window Maximized";
} // namespace

void frmMain::BuildReviewAids() {
    m_labels = std::make_unique<ViewLabels>(*this);

    Strip = new PageStrip(m_station, this);
    StripDock = new QDockWidget(tr("Page Strip"), this);
    StripDock->setObjectName("StripDock");
    StripDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    StripDock->setTitleBarWidget(new QWidget(StripDock)); // no title bar: the menu item shows and hides it
    StripDock->setWidget(Strip);
    Strip->setFixedWidth(Strip->StripWidth());
    addDockWidget(Qt::LeftDockWidgetArea, StripDock);

    // Menu items with a key show it.
    cmLoad->setShortcut(KeyTable::KeysOf(KeyTable::Command::LoadIndex));
    mcKeyList->setShortcut(KeyTable::KeysOf(KeyTable::Command::KeyList));
}

void frmMain::WireReviewAids() {
    connect(mcPageStrip, &QAction::triggered, this, [this](bool checked) { ShowPageStrip(checked); });
    connect(mcKeyList, &QAction::triggered, this, [this] { ShowKeyList(); });
    // A click goes to the record as Goto does, so the held record is written back first.
    connect(Strip, &PageStrip::RecordChosen, this, [this](int32_t number) {
        if (m_station.CommandBusy || m_station.JobsRunning > 0 || !isEnabled())
            return;
        Navigation::GotoRecord(m_station, number);
        RefreshReviewAids();
    });
    for (int i = 0; i < 2; ++i) {
        connect(ImageView1[i], &ImageView::ZoomWheel, this,
                [this, i](int steps, QPoint pos) { ZoomAround(i, steps, pos); });
        connect(ImageView1[i], &ImageView::DoubleClicked, this, [this, i](QPoint pos) {
            if (m_station.OpenIndexPath.isEmpty() || m_station.CommandBusy)
                return;
            if (m_station.ZoomCode == -1) {
                // To full size around the point clicked.
                const QPointF fraction = ImageView1[i]->FractionAt(pos);
                ChooseZoom("100");
                ImageView1[i]->ScrollTo(ZoomSteps::OffsetsFor(fraction, pos, ImageView1[i]->ContentSize(),
                                                              ImageView1[i]->viewport()->size()));
            } else {
                ChooseZoom("Best Fit");
            }
        });
    }
}

void frmMain::ShowPageStrip(bool shown) {
    mcPageStrip->setChecked(shown);
    StripDock->setVisible(shown);
    m_station.Settings.WriteRegSetting(Section, PageStripValue, shown);
    if (shown)
        Strip->Sync();
}

void frmMain::RefreshReviewAids() {
    if (!m_labels)
        return;
    m_labels->Update(m_station.CurrentRecord, m_station.FixedImageMode, !m_station.OpenIndexPath.isEmpty());
    if (StripDock->isVisibleTo(this) || !isVisible())
        Strip->Sync();
}

KeyListWindow* frmMain::ShowKeyList() {
    if (!m_keyList)
        m_keyList = new KeyListWindow(this);
    m_keyList->show();
    m_keyList->raise();
    return m_keyList;
}

void frmMain::RestorePlacement() {
    SettingsStore& s = m_station.Settings;
    mcPageStrip->setChecked(s.ReadRegSetting(Section, PageStripValue, true).toInt() != 0);
    StripDock->setVisible(mcPageStrip->isChecked());

    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = s.ReadRegSetting(Section, PlacementValues[i], QVariant()).toInt(&ok);
        if (!ok)
            return;
    }
    const QRect saved(v[0], v[1], v[2], v[3]);
    // Only a place that is still on a screen: a screen may have gone since.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(saved);
    if (saved.width() >= 100 && saved.height() >= 100) {
        resize(saved.size());
        if (onScreen)
            move(saved.topLeft());
    }
    if (s.ReadRegSetting(Section, MaximizedValue, false).toInt() != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMain::SavePlacement() {
    SettingsStore& s = m_station.Settings;
    // The size and place the window returns to when it is no longer maximised.
    const QRect normal = isMaximized() ? normalGeometry() : QRect(pos(), size());
    const int v[4] = {normal.x(), normal.y(), normal.width(), normal.height()};
    for (int i = 0; i < 4; ++i)
        s.WriteRegSetting(Section, PlacementValues[i], v[i]);
    s.WriteRegSetting(Section, MaximizedValue, isMaximized());
}
