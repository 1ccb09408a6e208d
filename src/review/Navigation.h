#pragma once
#include <QString>
#include <cstdint>

class Station;
class frmWaitDialog;
struct IndexRecord;

// Next, Previous, Goto, the auto step and the view filters.
namespace Navigation {

// The seven "Display Options" items, in menu order.
enum ViewFilter {
    AllFiles = 0,
    OnlyDeleted,
    NotDeleted,
    WithEnhancements,
    WithoutEnhancements,
    OnlyMarked,
    NotMarked,
};
inline constexpr int ViewFilterCount = 7;

// Whether a record shows under a filter. Flags count only as exactly -1 or 0:
// any other stored value matches neither side.
bool RecordMatchesView(const IndexRecord& record, int filter);
// CurrentRecord against the checked filter.
bool RecordMatchesView(const Station& station);
// Checks one filter item; nothing moves or is shown again.
void ChooseViewFilter(Station& station, int filter);

// True when the operator keeps auto step running: the calling command must
// stop at once. Otherwise auto step is (or stays) off.
bool ConfirmStopAutoStep(Station& station);

void Next(Station& station);
void Previous(Station& station);
void Goto(Station& station);
// Goto without the question, for a record chosen otherwise (a click on the
// page strip, Home, End): asks ConfirmStopAutoStep, then goes to `number`
// when it is a record of the index. The held record is written back first.
void GotoRecord(Station& station, int32_t number);
// Goto's move: LoadRecord of `number` (writing the held record back) and the
// display; on a file error the start record is held again and the error reported.
void MoveTo(Station& station, int32_t number);

// "Step &Forward" (direction 1) and "Step &Backwards" (direction -1).
void AutoStepMenu(Station& station, int direction);
// One tick of Timer1.
void AutoStepTick(Station& station);

// The wait dialog, created on first use and owned by the main window.
frmWaitDialog* WaitDialog(Station& station);
// The wait dialog when it has been created, else nullptr.
frmWaitDialog* ExistingWaitDialog(const Station& station);

} // namespace Navigation
