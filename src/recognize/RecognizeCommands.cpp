/*
 * Runs three jobs over a range of the open index: writing a searchable PDF, marking blank pages
 * and noting the rotation that turned pages need. Each asks for the range, works under a progress
 * dialog, goes back to the record shown before and reports the outcome in a message. The two
 * judging jobs share JudgePages, which takes one function that examines a page image and another
 * that changes the record. A SystemError raised during a job ends in a message box.
 */
#include "recognize/RecognizeCommands.h"

#include "components/ocr/BlankDetector.h"
#include "components/ocr/OrientationDetector.h"
#include "components/ocr/PageImage.h"
#include "components/ocr/SearchablePdf.h"
#include "components/ocr/TessData.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"
#include "recognize/PageJob.h"
#include "store/Station.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

namespace Recognize {

namespace {
const char* const Title = "Vantrel";

void Tell(Station& station, const QString& text) {
    station.prompts.MessageBox(text, Title, Prompts::OkOnly);
}

// The range dialog and the pages of the range; nothing when the operator
// cancelled or the range holds no page.
std::optional<std::vector<RecordPage>> AskPages(Station& station) {
    if (!RequireOpenIndex(station))
        return std::nullopt;
    const auto range = AskWholeIndexRange(station);
    if (!range)
        return std::nullopt;
    std::vector<RecordPage> pages = RecordPages(station, range->first, range->second);
    // An empty range is explained to the operator, while a cancelled range dialog ends without a
    // message here. Both give nothing, so a caller that gets a list can rely on at least one page.
    if (pages.empty()) {
        Tell(station, QCoreApplication::translate("Recognize",
                                                  "There are no pages in this range that are not deleted."));
        return std::nullopt;
    }
    return pages;
}

// The record the operator looked at before the job is shown again after it.
void ReturnTo(Station& station, int32_t record) {
    // The inner max keeps the upper bound at 1 or more: with RecordCount 0, std::clamp would get a
    // range of 1 to 0, which is undefined.
    station.CurrentRecordNumber = std::clamp(record, 1, std::max(1, station.RecordCount));
    station.LoadRecord(0);
}

// A tail for the closing message: it brings its own blank line and is empty for 0, so callers
// append it without a test.
QString Unreadable(int count) {
    if (count == 0)
        return {};
    return count == 1
               ? "\r\n\r\n" + QCoreApplication::translate("Recognize",
                                                          "1 page could not be read and was left as it was.")
               : "\r\n\r\n" + QCoreApplication::translate(
                                  "Recognize", "%1 pages could not be read and were left as they were.")
                                  .arg(count);
}

// Runs a job that judges every page and may change its record.
template <typename Result>
void JudgePages(Station& station, const QString& title,
                const std::function<Result(const RecordPage&, int)>& work,
                const std::function<bool(IndexRecord&, const Result&)> change,
                const std::function<QString(int changed)>& done) {
    const int32_t shown = station.CurrentRecordNumber;
    try {
        const auto pages = AskPages(station);
        if (!pages)
            return;
        int changed = 0, failed = 0;
        bool completed = false;
        {
            // The job lives in its own block so that it is destroyed before the record is shown
            // again and the closing message appears.
            BatchJob job(station, title, 0, double(pages->size()));
            // work runs on the pool's threads and must leave the station alone; only the function
            // passed after it, on the window's thread, touches records.
            completed = RunPageJob<Result>(job, *pages, PageThreads(0), work,
                                           [&](const RecordPage& page, Outcome<Result>& outcome) {
                                               // No value means the page could not be examined; its
                                               // record is not loaded, and the page is counted for
                                               // the closing message.
                                               if (!outcome.value) {
                                                   ++failed;
                                                   return;
                                               }
                                               station.LoadRecord(page.record);
                                               // The record is changed only if it is the one now
                                               // held; otherwise the result would land on another
                                               // record. change returns false when it altered
                                               // nothing, so such pages stay out of the count.
                                               if (station.HeldRecordNumber == page.record &&
                                                   change(station.CurrentRecord, *outcome.value))
                                                   ++changed;
                                           });
            job.Finish();
        }
        ReturnTo(station, shown);
        // A cancelled run reports no counts. Changes applied before the cancel are not taken back
        // here.
        Tell(station, completed ? done(changed) + Unreadable(failed)
                                : QCoreApplication::translate("Recognize", "User canceled process."));
    } catch (const SystemError& e) {
        Tell(station, QString::fromStdString(e.description()));
    }
}
} // namespace

void ExportSearchablePdf(Station& station) {
    const std::string language = TessData::DefaultLanguage;
    // Checked before any dialog, so the operator does not choose a range and a file for nothing.
    if (!TessData::Has(language)) {
        Tell(station, station.NotAvailableMessage);
        return;
    }
    const int32_t shown = station.CurrentRecordNumber;
    try {
        const auto pages = AskPages(station);
        if (!pages)
            return;
        const QFileInfo index(station.OpenIndexPath);
        // The proposed file sits beside the index and loses only the last suffix: "box.2.idx"
        // becomes "box.2.pdf".
        const QString target =
            station.prompts.SaveFileDialog(QCoreApplication::translate("Recognize", "Export Searchable PDF"),
                                           QCoreApplication::translate("Recognize", "PDF Files (*.pdf)"),
                                           index.dir().filePath(index.completeBaseName() + ".pdf"));
        if (target.isEmpty())
            return;
        SearchablePdf::Result result;
        {
            BatchJob job(station, QCoreApplication::translate("Recognize", "Export Searchable PDF"), 0,
                         double(pages->size()), {BatchJob::End::Hide, nullptr, false});
            SearchablePdf::Options options;
            options.languages = language;
            result = SearchablePdf::Export(
                *pages, QFile::encodeName(target).toStdString(), options,
                [&](int handled, const RecordPage& page) {
                    job.ShowRecord(QFile::decodeName(QByteArray::fromStdString(page.path)), handled);
                },
                [&] {
                    job.Yield(true);
                    return job.BeforeRecord();
                });
            job.Finish();
        }
        ReturnTo(station, shown);
        // Cancelling is tested first, because a run cancelled early may also have written nothing
        // and would otherwise be reported as unreadable pages.
        if (result.canceled)
            Tell(station, QCoreApplication::translate("Recognize", "User canceled process."));
        else if (result.written == 0)
            Tell(station,
                 QCoreApplication::translate("Recognize", "No page could be read; no PDF has been written.") +
                     Unreadable(int(result.skipped.size())));
        else
            Tell(station, QCoreApplication::translate("Recognize",
                                                      "The searchable PDF %1 has been written with %2 pages.")
                                  .arg(QDir::toNativeSeparators(target))
                                  .arg(result.written) +
                              Unreadable(int(result.skipped.size())));
    } catch (const SystemError& e) {
        Tell(station, QString::fromStdString(e.description()));
    }
}

void FindBlankPages(Station& station) {
    JudgePages<bool>(
        station, QCoreApplication::translate("Recognize", "Find Blank Pages"),
        [](const RecordPage& page, int) {
            PageImage image(page.path);
            return BlankDetector::Judge(image.Stored(), image.XRes()).blank;
        },
        [](IndexRecord& rec, const bool& blank) {
            // Records already marked are left alone and not counted: 10 blank pages with 3 of them
            // marked before give 7.
            if (!blank || IndexRecord::IsTrue(rec.MarkedForRescan))
                return false;
            rec.MarkedForRescan = -1;
            return true;
        },
        [](int changed) {
            return changed == 1 ? QCoreApplication::translate("Recognize", "1 blank page has been marked.")
                                : QCoreApplication::translate("Recognize", "%1 blank pages have been marked.")
                                      .arg(changed);
        });
}

void FindTurnedPages(Station& station) {
    if (OrientationDetector::Best == OrientationDetector::Method::Tesseract && !TessData::HasOsd()) {
        Tell(station, station.NotAvailableMessage);
        return;
    }
    // One detector per slot, made by the first page that lands there and used again for the slot's
    // later pages. The size comes from the same PageThreads(0) that JudgePages hands to the pool,
    // so each slot number has its place.
    std::vector<std::unique_ptr<OrientationDetector>> detectors(size_t(PageThreads(0)));
    JudgePages<OrientationDetector::Guess>(
        station, QCoreApplication::translate("Recognize", "Find Turned Pages"),
        [&](const RecordPage& page, int slot) {
            PageImage image(page.path);
            if (!detectors[size_t(slot)])
                detectors[size_t(slot)] = std::make_unique<OrientationDetector>();
            return detectors[size_t(slot)]->Detect(image.Stored(), image.XRes());
        },
        [](IndexRecord& rec, const OrientationDetector::Guess& guess) {
            // The guess is made on the stored image, so it replaces the record's rotation and is
            // not added to it: 90 held and 180 found gives 180. An uncertain guess or an equal one
            // changes nothing.
            if (!guess.confident || rec.RotationDegrees == guess.turn)
                return false;
            rec.RotationDegrees = int16_t(guess.turn);
            return true;
        },
        [](int changed) {
            return changed == 1
                       ? QCoreApplication::translate(
                             "Recognize", "1 turned page has been found; it will be turned on commit.")
                       : QCoreApplication::translate(
                             "Recognize", "%1 turned pages have been found; they will be turned on commit.")
                             .arg(changed);
        });
}

} // namespace Recognize
