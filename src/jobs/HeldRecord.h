#pragma once
class Station;

// Station::StoreHeldRecord with a failure shown to the operator in the
// error report; false then. Closing, exiting, opening another index and the
// end of every job go through it, so the decision on screen is never dropped.
bool StoreHeldRecordOrReport(Station& station);
