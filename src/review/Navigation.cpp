#include "review/Navigation.h"

#include "platform/Events.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/frmWaitDialog.h"
#include "support/modDebugLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace Navigation {

namespace {
const QString Title = "Vantrel";
const char* const NoMoreFiles = QT_TRANSLATE_NOOP(
    "Navigation", "There are no more files that match your view options in this direction.");
const char* const StopQuestion = QT_TRANSLATE_NOOP("Navigation", "Do you wish to stop Auto Step?");

// Searches yield to window events after every record. While one runs, a key
// or a click must not start a second command in the middle of it (a button
// search leaves the main window enabled), nor a tick start another search.
class BusyScope {
public:
    explicit BusyScope(Station& station) : m_station(station), m_was(station.CommandBusy) {
        station.CommandBusy = true;
    }
    ~BusyScope() { m_station.CommandBusy = m_was; }

private:
    Station& m_station;
    bool m_was;
};

bool Canceled(const Station& station) {
    const frmWaitDialog* dialog = ExistingWaitDialog(station);
    return dialog && dialog->Canceled;
}

void ClearCanceled(Station& station) {
    if (frmWaitDialog* dialog = ExistingWaitDialog(station))
        dialog->Canceled = false;
}

void StopAutoStep(Station& station) {
    station.StepForwardChecked = false;
    if (station.Timer1)
        station.Timer1->stop();
    if (station.Ui)
        station.Ui->UpdateActions();
}

bool CanMove(const Station& station, int direction) {
    return direction > 0 ? station.CurrentRecordNumber < station.RecordCount
                         : station.CurrentRecordNumber > 1;
}

void ReportError(Station& station, const SystemError& e) {
    modDebugLog::ShowSystemError(station.prompts, e.number, QString::fromLocal8Bit(e.what()),
                                 QString::fromStdString(e.source));
}

// After a read that failed, the record in memory is still the one held: the
// number shown goes back to it (to where the command started when none is).
void BackToHeldRecord(Station& station, int32_t start) {
    station.CurrentRecordNumber = station.HeldRecordNumber > 0 ? station.HeldRecordNumber : start;
}

// Walks on while the record does not match the view. Stops early when the
// operator cancels, or when the index was closed or replaced during a yield.
// Like the batch jobs it yields (and shows its progress) at most every
// YieldIntervalMs: Cancel still answers at once, and a long search is not
// dominated by polling for window events after each record.
void Search(Station& station, int direction, const QString& index, bool showProgress) {
    QElapsedTimer sinceYield;
    sinceYield.start();
    while (!RecordMatchesView(station) && CanMove(station, direction) && !Canceled(station) &&
           station.OpenIndexPath == index) {
        const bool yield = station.YieldIntervalMs <= 0 || sinceYield.elapsed() >= station.YieldIntervalMs;
        if (yield && showProgress)
            if (frmWaitDialog* dialog = ExistingWaitDialog(station))
                dialog->setWindowTitle(QCoreApplication::translate("Navigation", "Please Wait... [%1]")
                                           .arg(FormatNumber(station.CurrentRecordNumber, "#,###,###")));
        station.CurrentRecordNumber += direction;
        station.LoadRecord(0);
        if (yield) {
            station.events.YieldEvents();
            sinceYield.restart();
        }
    }
}

// After a search: back to the start when nothing matched. True when the
// search was cancelled (the caller reports or asks).
bool FinishSearch(Station& station, int32_t start, const QString& index) {
    if (station.OpenIndexPath != index)
        return false;
    if (!RecordMatchesView(station) && !Canceled(station)) {
        station.prompts.MessageBox(QCoreApplication::translate("Navigation", NoMoreFiles), Title,
                                   Prompts::OkOnly);
        station.CurrentRecordNumber = start;
        station.LoadRecord(0);
    }
    return Canceled(station);
}

void Move(Station& station, int direction) {
    const int32_t start = station.CurrentRecordNumber;
    if (ConfirmStopAutoStep(station))
        return;
    // With no index open there is nothing to read: only show again.
    if (!station.OpenIndexPath.isEmpty()) {
        const QString index = station.OpenIndexPath;
        BusyScope busy(station);
        try {
            if (CanMove(station, direction)) {
                station.CurrentRecordNumber += direction;
                station.LoadRecord(0);
            }
            Search(station, direction, index, true);
            if (FinishSearch(station, start, index)) {
                station.prompts.MessageBox(QCoreApplication::translate("Navigation", "User canceled search."),
                                           Title, Prompts::OkOnly);
                ClearCanceled(station);
            }
        } catch (const SystemError& e) {
            BackToHeldRecord(station, start);
            ReportError(station, e);
        }
    }
    station.ShowCurrentRecord();
}
} // namespace

bool RecordMatchesView(const IndexRecord& record, int filter) {
    switch (filter) {
    case OnlyDeleted:
        return record.Deleted == -1;
    case NotDeleted:
        return record.Deleted == 0;
    case WithEnhancements:
        return record.Enhanced == -1;
    case WithoutEnhancements:
        return record.Enhanced == 0;
    case OnlyMarked:
        return record.MarkedForRescan == -1;
    case NotMarked:
        return record.MarkedForRescan == 0;
    default:
        return true;
    }
}

bool RecordMatchesView(const Station& station) {
    return RecordMatchesView(station.CurrentRecord, station.ViewFilter);
}

void ChooseViewFilter(Station& station, int filter) {
    if (filter < 0 || filter >= ViewFilterCount)
        return;
    station.ViewFilter = filter;
    if (station.Ui)
        station.Ui->UpdateActions();
}

bool ConfirmStopAutoStep(Station& station) {
    if (station.StepForwardChecked &&
        station.prompts.MessageBox(QCoreApplication::translate("Navigation", StopQuestion), Title,
                                   Prompts::YesNo) == Prompts::No)
        return true;
    StopAutoStep(station);
    return false;
}

void Next(Station& station) {
    Move(station, 1);
}

void Previous(Station& station) {
    Move(station, -1);
}

void Goto(Station& station) {
    if (ConfirmStopAutoStep(station))
        return;
    const QString answer =
        station.prompts.InputBox(QCoreApplication::translate("Navigation", "Record number to move to."),
                                 QCoreApplication::translate("Navigation", "Locate Record"), "1");
    const double wanted = Val(answer);
    // Written so that a value that is not a number also fails.
    if (!(wanted > 0 && wanted <= station.RecordCount)) {
        station.prompts.MessageBox(
            QCoreApplication::translate(
                "Navigation",
                "The record you wish to move to is not found in this index.  Please try again."),
            Title, Prompts::OkOnly);
        return;
    }
    MoveTo(station, int32_t(RoundHalfEven(wanted)));
}

void GotoRecord(Station& station, int32_t number) {
    if (ConfirmStopAutoStep(station))
        return;
    if (number < 1 || number > station.RecordCount)
        return;
    MoveTo(station, number);
}

void MoveTo(Station& station, int32_t number) {
    const int32_t start = station.CurrentRecordNumber;
    station.CurrentRecordNumber = number;
    try {
        station.LoadRecord(0);
    } catch (const SystemError& e) {
        BackToHeldRecord(station, start);
        ReportError(station, e);
    }
    station.ShowCurrentRecord();
}

void AutoStepMenu(Station& station, int direction) {
    if (station.StepForwardChecked) {
        if (station.prompts.MessageBox(QCoreApplication::translate("Navigation", StopQuestion), Title,
                                       Prompts::YesNo) != Prompts::No)
            StopAutoStep(station);
        return;
    }
    bool cancelled = false;
    const QString answer = station.prompts.InputBox(
        QCoreApplication::translate("Navigation", "Enter stepping delay in seconds."),
        QCoreApplication::translate("Navigation", "Auto Stepping"), "2", &cancelled);
    bool numeric = false;
    const double seconds = ToNumber(answer, &numeric);
    if (cancelled || !numeric || !(seconds >= 1 && seconds <= 99)) {
        station.prompts.MessageBox(
            QCoreApplication::translate("Navigation",
                                        "You have to use a number between 1 and 99 for this tool."),
            QCoreApplication::translate("Navigation", "AutoStep - Error"), Prompts::OkOnly);
        return;
    }
    if (station.Timer1) {
        station.Timer1->setInterval(int(RoundHalfEven(seconds * 1000)));
        station.Timer1->start();
    }
    station.AutoStepDirection = direction < 0 ? -1 : 1;
    station.StepForwardChecked = true;
    if (station.Ui)
        station.Ui->UpdateActions();
}

void AutoStepTick(Station& station) {
    // A tick never starts inside a command, a batch job or an earlier tick
    // (whose questions may still be open): it waits for the next period.
    if (!station.StepForwardChecked || station.CommandBusy || station.JobsRunning > 0)
        return;
    if (!station.OpenIndexPath.isEmpty()) {
        const int direction = station.AutoStepDirection < 0 ? -1 : 1;
        const int32_t start = station.CurrentRecordNumber;
        const QString index = station.OpenIndexPath;
        BusyScope busy(station);
        try {
            if (CanMove(station, direction))
                station.CurrentRecordNumber += direction;
            station.LoadRecord(0);
            Search(station, direction, index, false);
            if (FinishSearch(station, start, index)) {
                if (station.prompts.MessageBox(QCoreApplication::translate("Navigation", StopQuestion), Title,
                                               Prompts::YesNo) == Prompts::Yes) {
                    StopAutoStep(station);
                    if (station.Ui && station.Ui->Window())
                        station.Ui->Window()->setEnabled(true);
                    if (frmWaitDialog* dialog = ExistingWaitDialog(station))
                        dialog->hide();
                }
                ClearCanceled(station);
            }
        } catch (const SystemError& e) {
            // The index cannot be read: stepping on would only repeat the report.
            BackToHeldRecord(station, start);
            StopAutoStep(station);
            ReportError(station, e);
        }
    }
    station.ShowCurrentRecord();
    station.events.YieldEvents();
}

frmWaitDialog* ExistingWaitDialog(const Station& station) {
    return qobject_cast<frmWaitDialog*>(station.WaitDialog.data());
}

frmWaitDialog* WaitDialog(Station& station) {
    if (frmWaitDialog* dialog = ExistingWaitDialog(station))
        return dialog;
    auto* dialog =
        new frmWaitDialog(station.ProgramFile("clock.avi"), station.Ui ? station.Ui->Window() : nullptr);
    station.WaitDialog = dialog;
    return dialog;
}

} // namespace Navigation
