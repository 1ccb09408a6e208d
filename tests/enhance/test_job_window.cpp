// Every batch job run from the main window's menu: while it runs or is
// paused it owns the window (no key or click reaches it), its progress
// dialog answers the first click on Cancel and on Pause whenever it comes,
// and its end stores the last record it changed.
#include "commit/CommitFixture.h"
#include "jobs/ProgressBar.h"

#include <QAction>
#include <QTest>
#include <functional>
#include <random>

using fixtures::Record;

namespace {

struct Job {
    const char* name;
    QAction* frmMain::*action;
    // Writes the job's files and returns its records (six of them).
    std::function<std::vector<IndexRecord>(CommitTest&)> records;
    // Scripts the job's dialogs and questions.
    std::function<void(ScriptedPrompts&, CommitTest&)> answers;
    // The last record as the file must hold it right after a whole run.
    int last;
    std::function<QString(const IndexRecord&)> state;
    QString expected;
};

std::vector<IndexRecord> Pages(CommitTest& t, int16_t rotation, bool enhanced) {
    std::vector<IndexRecord> out;
    for (int n = 1; n <= 6; ++n) {
        const QString page = t.Page(QString("P%1.TIF").arg(n), uint32_t(n));
        QByteArray fix;
        if (enhanced)
            fix = CommitTest::Stored(t.Page(QString("P%1.TIF.fix").arg(n), uint32_t(n + 10)));
        out.push_back(Record(CommitTest::Stored(page), rotation, 0, 0, enhanced ? -1 : 0, fix));
    }
    return out;
}

void Range(ScriptedPrompts& p, CommitTest& t) {
    (void)p;
    t.AnswerRange("1", "6");
}

QString Flags(const IndexRecord& r) {
    return QString("rotation %1, enhanced %2, deleted %3")
        .arg(r.RotationDegrees)
        .arg(r.Enhanced)
        .arg(r.Deleted);
}

std::vector<Job> Jobs() {
    const auto accept = [](ScriptedPrompts& p, CommitTest&) {
        p.OnModal([](QDialog&) { return int(QDialog::Accepted); });
    };
    return {
        {"Batch Rotate", &frmMain::mcBatchRotate_Right, [](CommitTest& t) { return Pages(t, 0, false); },
         Range, 6, Flags, "rotation 90, enhanced 0, deleted 0"},
        {"Batch Enhance, Current Settings", &frmMain::mcEhanceCurrent,
         [](CommitTest& t) { return Pages(t, 0, false); }, Range, 6, Flags,
         "rotation 0, enhanced -1, deleted 0"},
        {"Batch Enhance, Custom Settings", &frmMain::mcEnhanceCusom,
         [](CommitTest& t) { return Pages(t, 0, false); },
         [accept](ScriptedPrompts& p, CommitTest& t) {
             accept(p, t);
             Range(p, t);
         },
         6, Flags, "rotation 0, enhanced -1, deleted 0"},
        {"Batch Convert", &frmMain::mcBatchConvert, [](CommitTest& t) { return Pages(t, 0, false); }, accept,
         6, Flags, "rotation 0, enhanced -1, deleted 0"},
        {"Process Multiple Images", &frmMain::mcCloseIndex, [](CommitTest& t) { return Pages(t, 90, false); },
         Range, 6, Flags, "rotation 0, enhanced 0, deleted 0"},
        {"Process Current Image", &frmMain::mcProcessImage, [](CommitTest& t) { return Pages(t, 90, false); },
         [](ScriptedPrompts& p, CommitTest&) { p.Press(Prompts::Yes); }, 1, Flags,
         "rotation 0, enhanced 0, deleted 0"},
        {"Remove fixed images", &frmMain::mcRemoveFixed, [](CommitTest& t) { return Pages(t, 0, true); },
         Range, 6, Flags, "rotation 0, enhanced 0, deleted 0"},
        {"Replace Images with Enhanced Image", &frmMain::mcReplaceWithFixed,
         [](CommitTest& t) { return Pages(t, 0, true); }, Range, 6, Flags,
         "rotation 0, enhanced 0, deleted 0"},
        {"Remove Blank Pages", &frmMain::mcRemoveBlanks,
         [](CommitTest& t) {
             std::vector<IndexRecord> out = Pages(t, 0, false);
             for (size_t k = 1; k < out.size(); ++k) { // missing images with a small recorded size
                 out[k] = Record(CommitTest::Stored(t.dir.filePath(QString("gone%1.TIF").arg(k))));
                 out[k].FileSize = 10;
             }
             return out;
         },
         [](ScriptedPrompts& p, CommitTest&) { p.Press(Prompts::Yes); }, 6, Flags,
         "rotation 0, enhanced 0, deleted -1"},
        {"Sort Index by name",
         &frmMain::mcSort_Filename,
         [](CommitTest& t) { return Pages(t, 0, false); },
         [](ScriptedPrompts&, CommitTest&) {},
         0,
         nullptr,
         {}},
    };
}

} // namespace

struct JobWindow : CommitTest {
    std::mt19937 random{std::random_device{}()};

    // Runs the job once. At every yield while it runs the main window must be
    // disabled; at the yield numbered `tryKeysAt` a key and a click go to the
    // main window and must change nothing; Pause is clicked at `pauseAt` and
    // again two yields later; Cancel at `cancelAt`. Returns the yields seen.
    long Run(const Job& job, long tryKeysAt, long pauseAt, long cancelAt) {
        Open(job.records(*this));
        window->show();
        prompts.Clear();
        job.answers(prompts, *this);
        long yields = 0;
        events.OnYield = [&](long) {
            frmStatusDialog* d = Progress();
            if (!d || !d->JobRunning || !d->isVisible())
                return;
            ++yields;
            EXPECT_FALSE(window->isEnabled()) << "at yield " << yields;
            if (yields == tryKeysAt || (pauseAt > 0 && yields == pauseAt + 1)) {
                const int32_t current = station->CurrentRecordNumber, held = station->HeldRecordNumber;
                const IndexRecord record = station->CurrentRecord;
                QTest::keyClick(window.get(), '2');
                QTest::keyClick(window.get(), '6');
                QTest::mouseClick(window->Command2, Qt::LeftButton);
                QTest::mouseClick(window->Command5, Qt::LeftButton);
                EXPECT_EQ(station->CurrentRecordNumber, current) << "at yield " << yields;
                EXPECT_EQ(station->HeldRecordNumber, held) << "at yield " << yields;
                EXPECT_EQ(station->CurrentRecord.RotationDegrees, record.RotationDegrees)
                    << "at yield " << yields;
            }
            if (pauseAt > 0 && (yields == pauseAt || yields == pauseAt + 2)) {
                const bool was = d->Paused();
                QTest::mouseClick(d->cmdPause, Qt::LeftButton);
                EXPECT_NE(d->Paused(), was) << "Pause, first click, at yield " << yields;
            }
            if (yields == cancelAt) {
                QTest::mouseClick(d->CancelButton, Qt::LeftButton);
                EXPECT_TRUE(d->Canceled) << "Cancel, first click, at yield " << yields;
            }
        };
        (window.get()->*job.action)->trigger();
        events.OnYield = nullptr;
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(station->JobsRunning, 0);
        // Nothing the job changed waits for a later read. The length is left
        // out: showing the record afresh reads it from the image file, which a
        // commit has just rewritten, and that is stored at the next read anyway.
        const auto decisions = [this] {
            std::vector<IndexRecord> records = fixtures::ReadIndex(index);
            for (IndexRecord& r : records)
                r.FileSize = 0;
            return records;
        };
        const std::vector<IndexRecord> stored = decisions();
        station->StoreHeldRecord();
        EXPECT_TRUE(decisions() == stored);
        return yields;
    }
    long Anywhere(long yields) {
        return std::uniform_int_distribution<long>(1, std::max(yields, 1L))(random);
    }
};

TEST_F(JobWindow, EveryJobOwnsTheWindowAnswersTheFirstClickAndStoresItsLastRecord) {
    const unsigned seed = std::random_device{}();
    random.seed(seed);
    SCOPED_TRACE("random seed " + std::to_string(seed));
    for (const Job& job : Jobs()) {
        SCOPED_TRACE(job.name);
        const long yields = Run(job, 1, 0, 0);
        ASSERT_GT(yields, 0);
        if (job.state) {
            EXPECT_EQ(job.state(fixtures::ReadIndex(index)[size_t(job.last - 1)]), job.expected);
        }
        for (int round = 0; round < 1; ++round) {
            const long pauseAt = Anywhere(yields);
            Run(job, Anywhere(yields), pauseAt, 0);
            Run(job, Anywhere(yields), 0, Anywhere(yields));
        }
    }
}
