/*
 * Edits the rotation, rescan or deleted field of the record in memory, but only after
 * ConfirmStopAutoStep: when the operator keeps auto step running, the action ends with nothing
 * changed. Turns show the record again at once, marking changes just the flag and the button
 * caption, and deleting hands over to Navigation::Next to move on.
 */
#include "review/RecordActions.h"

#include "platform/Events.h"
#include "platform/Prompts.h"
#include "review/Navigation.h"
#include "store/Station.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace RecordActions {

namespace {
// Only -1 is true in a stored flag; flipping makes any other value true.
int16_t Flipped(int16_t flag) {
    return flag == -1 ? 0 : -1;
}

void Turn(Station& station, int16_t (*turn)(int16_t)) {
    if (Navigation::ConfirmStopAutoStep(station))
        return;
    station.CurrentRecord.RotationDegrees = turn(station.CurrentRecord.RotationDegrees);
    station.ShowCurrentRecord();
}
} // namespace

// One wrap is enough for angles from 0 to 359, and the result stays in that range: 0 gives -90 and
// so 270.
int16_t TurnedLeft(int16_t degrees) {
    int d = degrees - 90;
    if (d < 0)
        d += 360;
    return int16_t(d);
}

int16_t TurnedRight(int16_t degrees) {
    int d = degrees + 90;
    if (d >= 360)
        d -= 360;
    return int16_t(d);
}

// 270 gives 450, which wraps to 90; a second call brings back the starting angle.
int16_t Turned180(int16_t degrees) {
    int d = degrees + 180;
    if (d >= 360)
        d -= 360;
    return int16_t(d);
}

void RotateLeft(Station& station) {
    Turn(station, TurnedLeft);
}

void RotateRight(Station& station) {
    Turn(station, TurnedRight);
}

void Rotate180(Station& station) {
    Turn(station, Turned180);
}

QString MarkCaption(bool marked) {
    return marked ? QCoreApplication::translate("RecordActions", "Un&mark File")
                  : QCoreApplication::translate("RecordActions", "&Mark File");
}

void Mark(Station& station, QAbstractButton* markButton) {
    if (Navigation::ConfirmStopAutoStep(station))
        return;
    int16_t& flag = station.CurrentRecord.MarkedForRescan;
    // The caption is taken from the new flag: a stored 1 flips to -1 and reads as marked.
    flag = Flipped(flag);
    if (markButton)
        markButton->setText(MarkCaption(flag == -1));
    station.events.YieldEvents();
}

void Delete(Station& station, QWidget* nextButton) {
    if (Navigation::ConfirmStopAutoStep(station))
        return;
    // A reference into CurrentRecord, not a copy: once Next loads another record it names that
    // record's flag, so the flip has to come first.
    int16_t& flag = station.CurrentRecord.Deleted;
    bool go = true;
    if (station.ShowNagMessages)
        go = station.prompts.MessageBox(
                 flag == -1 ? QCoreApplication::translate("RecordActions",
                                                          "Are you sure that you want to undelete this file?")
                            : QCoreApplication::translate("RecordActions",
                                                          "Are you sure that you want to delete this file?"),
                 "Vantrel", Prompts::YesNo) != Prompts::No;
    if (go) {
        flag = Flipped(flag);
        // Auto step is off by now, so the same question inside Next is not asked a second time.
        Navigation::Next(station);
    }
    if (nextButton)
        nextButton->setFocus();
    if (station.Ui && station.Ui->Window())
        station.Ui->Window()->update();
}

} // namespace RecordActions
