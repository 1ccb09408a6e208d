#pragma once
#include <QString>
#include <cstdint>

class QAbstractButton;
class QWidget;
class Station;

// The one-touch actions on the current record: turn, mark, delete. They only
// change CurrentRecord; the next LoadRecord stores the change.
namespace RecordActions {

// The pending turn after each action, in degrees.
int16_t TurnedLeft(int16_t degrees);
int16_t TurnedRight(int16_t degrees);
int16_t Turned180(int16_t degrees);

void RotateLeft(Station& station);
void RotateRight(Station& station);
void Rotate180(Station& station);

// The mark button's caption for a record marked or not.
QString MarkCaption(bool marked);
// Flips the rescan mark and sets the mark button's caption; shows nothing again.
void Mark(Station& station, QAbstractButton* markButton);
// Flips the deleted mark (asking first under "Show &Nag Messages") and moves
// on with Next; the focus goes to the Next button.
void Delete(Station& station, QWidget* nextButton);

} // namespace RecordActions
