/*
 * Brings the program up from its stored settings and moves it between two states: an index open
 * with a record shown, or no index at all. Run reads the settings, reopens the last index or
 * reports it missing, loads the status tips and then takes the splash down. OpenIndex and
 * NoIndexState make the two state changes, and the commands go through them. Both clear the record
 * state, so whatever must outlive the old index, its settings and the held record, has to be
 * written before they are called.
 */
#include "review/StartupCommands.h"

#include "components/imageview/ImageView.h"
#include "jobs/HeldRecord.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Fs.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "review/Display.h"
#include "review/ReviewWindow.h"
#include "store/Station.h"
#include "support/SequentialInput.h"
#include "support/frmSplash.h"
#include "support/modDebugLog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QVariant>
#include <cmath>

namespace Startup {

namespace {
const QString Section = "Settings";

// Text goes through a double and rounds half to even, so "2.5" reads as 2 and "3.5" as 4. The size
// is checked before the cast because converting a double that does not fit an int32_t is
// undefined; such a value, like text that is no number, gives the fallback.
int32_t ToInt(const QVariant& v, int32_t fallback) {
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        double d = ToNumber(v.toString(), &ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 2147483647.0)
            return fallback;
        return int32_t(RoundHalfEven(d));
    }
    bool ok = false;
    int n = v.toInt(&ok);
    return ok ? n : fallback;
}

// A stored delay beyond the largest Set Delay accepts reads as that largest.
int32_t ToRefreshDelay(const QVariant& v) {
    // Unlike ToInt, a huge number is capped rather than dropped, and the comparison is made on the
    // double so that the cast only sees values that fit. Unreadable, negative and zero values all
    // give 0.
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? ToNumber(v.toString(), &ok) : v.toDouble(&ok);
    if (!ok || std::isnan(d) || d <= 0)
        return 0;
    return d >= Station::MaxRefreshDelay ? Station::MaxRefreshDelay : int32_t(RoundHalfEven(d));
}

// Text is true when it is "True" in any case or a number that does not round to 0: "-1" is true,
// while "yes" falls back to 0 and is false.
bool ToBool(const QVariant& v) {
    if (v.typeId() == QMetaType::QString)
        return v.toString().compare("True", Qt::CaseInsensitive) == 0 || ToInt(v, 0) != 0;
    return v.toInt() != 0;
}

// UpdateActions runs last so that the actions are worked out from the cleared state. Releasing
// CommandBusy matters too, since auto step ticks do nothing while it is set.
void NoIndexState(Station& station, ReviewWindow& window) {
    for (ImageView* v : window.ImageView1)
        v->setVisible(false);
    station.ClearRecordState();
    station.CommandBusy = false;
    window.setWindowTitle(QCoreApplication::translate("Startup", "Vantrel - No Index Loaded"));
    // Nothing of the closed index stays on screen, and nothing that needs a
    // record can be started.
    window.ClearPanels();
    window.UpdateActions();
}
} // namespace

void ReadSettings(Station& station) {
    SettingsStore& s = station.Settings;
    station.OpenIndexPath = s.ReadRegSetting(Section, "Last File", QString()).toString();
    // The number and the count are provisional: OpenIndex counts the file again and clamps the
    // number to that count.
    station.CurrentRecordNumber = ToInt(s.ReadRegSetting(Section, "Last Index", 0), 0);
    station.RecordCount = ToInt(s.ReadRegSetting(Section, "Total Indexes", 0), 0);
    station.RefreshDelay = ToRefreshDelay(s.ReadRegSetting(Section, "Refresh Delay", 0));
    station.ShowAdminTools = ToBool(s.ReadRegSetting(Section, "Display Admin Tools", false));
    // The range is tested before narrowing to 16 bits; otherwise 65537 would turn into 1 and pass
    // as a valid mode.
    int32_t mode = ToInt(s.ReadRegSetting(Section, "Display Fixed Image", 0), 0);
    station.FixedImageMode = int16_t(mode >= 0 && mode <= 2 ? mode : 0);
}

// Call this while OpenIndexPath still names the index to be remembered, since the path is stored
// as it stands now.
void WriteSettings(Station& station) {
    SettingsStore& s = station.Settings;
    s.WriteRegSetting(Section, "Last File", station.OpenIndexPath);
    s.WriteRegSetting(Section, "Last Index", station.CurrentRecordNumber);
    s.WriteRegSetting(Section, "Total Indexes", station.RecordCount);
    s.WriteRegSetting(Section, "Refresh Delay", station.RefreshDelay);
    s.WriteRegSetting(Section, "Display Admin Tools", station.ShowAdminTools);
    s.WriteRegSetting(Section, "Display Fixed Image", station.FixedImageMode);
    s.WriteRegSetting(Section, "Backup Image", QVariant()); // an empty value, kept as the number 0
}

// The first item is the highest tip index, not the number of tips: "2" asks for tips 0, 1 and 2,
// so the file needs four items. A missing file only brings a message and counts as success,
// leaving StatusTips untouched.
bool LoadHelpFile(Station& station) {
    const QString path = station.ProgramFile("help.dat");
    const std::string native = QFile::encodeName(path).toStdString();
    if (!fs::IsRegularFile(native)) {
        station.prompts.MessageBox(
            QCoreApplication::translate(
                "Startup", "The help file for this program is not available.  If this program does not "
                           "run smoothly, please reinstall it."),
            "Vantrel", Prompts::OkOnly);
        return true;
    }
    QStringList items;
    try {
        auto bytes = fs::ReadAll(native);
        items = ReadSequentialItems(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    } catch (const SystemError&) {
        // A file that cannot be read is treated as an empty one and ends in the corruption
        // message.
        items.clear();
    }
    station.StatusTips.clear();
    const double n = items.isEmpty() ? -1 : Val(items.front());
    // A count the file cannot hold ends in the corruption message below, without
    // reserving room for it first.
    for (qsizetype i = 0; i <= n; ++i) {
        // Tips read before the shortage was found stay in StatusTips even though the result is
        // false.
        if (i + 1 >= items.size()) {
            station.prompts.MessageBox(
                QCoreApplication::translate("Startup", "Help file is corrupted.  Please reinstall."),
                "Vantrel", Prompts::OkOnly);
            return false;
        }
        station.StatusTips << items[i + 1];
    }
    // An empty list gives n = -1, which skips the loop, so this case needs its own message.
    if (items.isEmpty()) {
        station.prompts.MessageBox(
            QCoreApplication::translate("Startup", "Help file is corrupted.  Please reinstall."), "Vantrel",
            Prompts::OkOnly);
        return false;
    }
    return true;
}

// The path is taken by value because Run passes station.OpenIndexPath itself; a reference would
// follow whatever ClearRecordState does to that member.
void OpenIndex(Station& station, ReviewWindow& window, QString path, int32_t recordNumber) {
    station.ClearRecordState();
    station.OpenIndexPath = path;
    // The count has to be known before the number is clamped. The upper bound is never below 1: 50
    // against 20 records gives 20, and 1 against an empty index stays 1.
    station.RecordCount = Station::CountRecords(path);
    // A remembered record past the end of a shorter file reopens at the last record.
    station.CurrentRecordNumber = std::clamp(recordNumber, 0, std::max(station.RecordCount, 1));
    try {
        station.LoadRecord(0);
    } catch (const SystemError& e) {
        station.prompts.MessageBox(
            QCoreApplication::translate("Startup", "The index file [%1] cannot be opened: %2")
                .arg(path, QString::fromLocal8Bit(e.what())),
            "Vantrel", Prompts::OkOnly);
        NoIndexState(station, window);
        return;
    }
    window.ShowCurrentRecord();
}

void Run(Station& station, ReviewWindow& window) {
    // Taken before any loading, so that loading counts towards the splash time: with a start of
    // 100 and loading done at 103, the wait below ends at 105.
    const double start = station.clock.Timer();
    auto* splash = new frmSplash(&window, station.ProgramFolder(), &station.prompts,
                                 station.Settings.Registry().FilePath());
    splash->setAttribute(Qt::WA_DeleteOnClose);
    // The splash deletes itself when closed, which can happen while events are handled during the
    // wait. The guard then turns null, where a plain pointer would dangle.
    QPointer<frmSplash> splashGuard(splash);
    splash->show();

    {
        // With signals blocked, the selection cannot set off a zoom by itself; the direct
        // ZoomChoice call below applies it once, even if the index was already selected.
        QSignalBlocker block(window.Combo1);
        window.Combo1->setCurrentIndex(15); // "Best Fit"
    }
    RecordDisplay::ZoomChoice(station, window, window.Combo1->currentData().toString());
    station.NotAvailableMessage = QCoreApplication::translate(
        "Startup", "This feature will be included with the next version of this software.");
    ReadSettings(station);
    window.update();
    window.UpdateActions();

    // No remembered path goes through CloseIndex, which also writes the settings back. A missing
    // file goes straight to NoIndexState, so its path stays in the settings until the next
    // WriteSettings.
    if (station.OpenIndexPath.isEmpty()) {
        CloseIndex(station, window);
    } else if (!fs::IsRegularFile(QFile::encodeName(station.OpenIndexPath).toStdString())) {
        station.prompts.MessageBox(
            QCoreApplication::translate(
                "Startup", "There was an error while trying to load the last open index file.  The index "
                           "file [%1] is missing or is invalid.")
                .arg(station.OpenIndexPath),
            "Vantrel", Prompts::OkOnly);
        NoIndexState(station, window);
    } else {
        OpenIndex(station, window, station.OpenIndexPath, station.CurrentRecordNumber);
    }

    if (!LoadHelpFile(station))
        return; // the start-up ends here and the splash stays open

    station.clock.WaitUntil(start + 5, station.events);
    if (splashGuard) {
        splashGuard->hide();
        splashGuard->close();
    }
}

QString IndexFolder(Station& station) {
    // The open index, or after Close Index the one open last.
    QString path = station.OpenIndexPath;
    if (path.isEmpty())
        path = station.Settings.ReadRegSetting(Section, "Last File", QString()).toString();
    if (path.trimmed().isEmpty())
        return {};
    // Only the folder has to exist: for C:/data/a.idx the answer is C:/data even when the file
    // itself is gone.
    const QFileInfo folder(QFileInfo(path.trimmed()).absolutePath());
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}

void LoadIndex(Station& station, ReviewWindow& window) {
    const QString chosen = station.prompts.OpenFileDialog(
        QCoreApplication::translate("Startup", "Open"),
        QCoreApplication::translate("Startup", "Index Files (*.idx)|*.idx|All Files (*.*)|*.*"),
        IndexFolder(station));
    // Leaving the dialog without a choice returns before anything is stored or cleared, so the
    // open index stays as it is.
    if (chosen.isEmpty())
        return;
    // The record on screen belongs to the index being left.
    StoreHeldRecordOrReport(station);
    OpenIndex(station, window, chosen, 1);
}

void CloseIndex(Station& station, ReviewWindow& window) {
    // Settings and held record both depend on state that NoIndexState clears, so it must come
    // last.
    WriteSettings(station);
    StoreHeldRecordOrReport(station);
    NoIndexState(station, window);
}

bool Shutdown(Station& station, ReviewWindow& window) {
    (void)window;
    // Settings are saved before the question and so even when the answer is Cancel. The held
    // record is stored only when the program really closes; otherwise it stays in memory for later
    // commands.
    WriteSettings(station);
    bool closing = true;
    if (station.ShowNagMessages)
        closing =
            station.prompts.MessageBox(
                QCoreApplication::translate("Startup", "Are you sure that you want to close this program?"),
                QCoreApplication::translate("Startup", "- Exit Program-"),
                Prompts::OkCancel) != Prompts::Cancel;
    if (closing)
        StoreHeldRecordOrReport(station);
    if (station.WaitDialog)
        station.WaitDialog->close();
    if (station.StatusDialog)
        station.StatusDialog->close();
    return closing;
}

// The operator works in units of 10000 stored steps: a stored 5000 is offered as 0.5, and an
// answer of 0.25 is kept as 2500.
void SetDelay(Station& station) {
    bool cancelled = false;
    const QString answer =
        station.prompts.InputBox(QCoreApplication::translate("Startup", "New refresh delay?"), "Vantrel",
                                 GeneralNumber(station.RefreshDelay / 10000.0), &cancelled);
    bool ok = false;
    const double value = ToNumber(answer, &ok);
    // A cancelled box or an answer that is not a number keeps the delay as it was.
    if (cancelled || !ok)
        return;
    const double delay = RoundHalfEven(value * 10000.0);
    // Written as a negated comparison so that a value that is not a number is refused as well.
    if (!(delay <= Station::MaxRefreshDelay)) {
        station.prompts.MessageBox(
            QCoreApplication::translate("Startup",
                                        "The refresh delay must be a number from 0 to %1. It stays at %2.")
                .arg(GeneralNumber(Station::MaxRefreshDelay / 10000.0),
                     GeneralNumber(station.RefreshDelay / 10000.0)),
            "Vantrel", Prompts::OkOnly);
        return;
    }
    // The upper bound was checked above and negative answers become 0, so the cast always fits.
    station.RefreshDelay = int32_t(std::max(delay, 0.0));
}

} // namespace Startup
