/*
 * Stores the station's held record and turns a SystemError into an error report and a false
 * result; an exception of another type passes to the caller.
 */
#include "jobs/HeldRecord.h"

#include "platform/SystemError.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

bool StoreHeldRecordOrReport(Station& station) {
    try {
        station.StoreHeldRecord();
        return true;
    } catch (const SystemError& e) {
        modDebugLog::ShowSystemError(station.prompts, e.number, QString::fromLocal8Bit(e.what()),
                                     QString::fromStdString(e.source));
        return false;
    }
}
