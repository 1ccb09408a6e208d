#pragma once
#include "components/ocr/OrderedPool.h"
#include "components/ocr/RecordPages.h"
#include "jobs/BatchJob.h"

#include <QFile>
#include <functional>
#include <vector>

// Work over the pages of a job on every core, the results taken in record
// order on the window's thread, where they may change records; the progress
// dialog follows the results, and Cancel and Pause act between them.
// Returns false when the operator cancelled.
template <typename Result>
bool RunPageJob(BatchJob& job, const std::vector<RecordPage>& pages, int threads,
                const std::function<Result(const RecordPage& page, int slot)>& work,
                const std::function<void(const RecordPage& page, Outcome<Result>& outcome)>& apply) {
    int handled = 0;
    return RunOrdered<Result>(
        int(pages.size()), threads, [&](int index, int slot) { return work(pages[index], slot); },
        [&](int index, Outcome<Result>& outcome) {
            apply(pages[index], outcome);
            job.ShowRecord(QFile::decodeName(QByteArray::fromStdString(pages[index].path)), ++handled);
            return true;
        },
        [&] {
            job.Yield(true);
            return job.BeforeRecord();
        });
}
