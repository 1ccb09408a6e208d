#pragma once
#include "app/frmMain.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "jobs/BatchJob.h"
#include "jobs/RangeAnswer.h"
#include "jobs/frmBatchSettings.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Fs.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SystemError.h"
#include "store/Station.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <allheaders.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Decoded pictures for comparing files by their pixels.
struct PixHolder {
    PIX* pix = nullptr;
    explicit PixHolder(PIX* p = nullptr) : pix(p) {}
    PixHolder(PixHolder&& o) noexcept : pix(o.pix) { o.pix = nullptr; }
    PixHolder& operator=(PixHolder&& o) noexcept {
        std::swap(pix, o.pix);
        return *this;
    }
    ~PixHolder() {
        if (pix)
            pixDestroy(&pix);
    }
    explicit operator bool() const { return pix != nullptr; }
};

inline PixHolder Decode(const QString& path) {
    if (QFileInfo(path).size() == 0)
        return PixHolder();
    return PixHolder(pixRead(fixtures::Native(path).c_str()));
}

inline bool SamePixels(const PixHolder& a, const PixHolder& b) {
    l_int32 same = 0;
    return a && b && pixEqual(a.pix, b.pix, &same) == 0 && same;
}

// The picture turned clockwise by quarter turns.
inline PixHolder Turned(const PixHolder& pix, int quarterTurns) {
    return PixHolder(pixRotateOrth(pix.pix, quarterTurns));
}

// Makes every changing file call fail whose number (counted from 1) is `failAt`,
// or whose call and path match; removed with the fixture.
struct FaultInjection {
    int calls = 0;
    int failAt = 0; // 0: count only
    int error = EIO;
    std::string onlyCall; // when set, only calls of this kind count
    std::string lastCall, lastPath;
    std::vector<std::string> seen; // "call path" of every counted call
    bool fired = false;

    void Install() {
        fs::SetFaultHook([this](const std::string& call, const std::string& path) {
            if (!onlyCall.empty() && call != onlyCall)
                return;
            ++calls;
            seen.push_back(call + " " + path);
            if (calls == failAt) {
                fired = true;
                lastCall = call;
                lastPath = path;
                fs::ThrowErrno(error, "injected " + call, path);
            }
        });
    }
    ~FaultInjection() { fs::SetFaultHook(nullptr); }
};

// A station on a temporary folder with an offscreen main window (or none),
// yielding at every step so that a test can act at an exact record.
struct CommitTest : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    std::unique_ptr<frmMain> window;
    QString index;

    // A small scanned-looking page, different for each seed.
    QString Page(const QString& name, uint32_t seed, PageMaker::Format format = PageMaker::Format::TiffG4) {
        PageMaker::PageSpec spec;
        spec.width = 240 + int(seed % 7) * 8;
        spec.height = 320;
        spec.textLines = 5;
        spec.specks = 20;
        spec.seed = seed;
        spec.dpi = 200;
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        PageMaker::WritePage(PageMaker::DrawPage(spec), fixtures::Native(path), format, 200);
        return path;
    }
    static QByteArray Stored(const QString& path) { return QFile::encodeName(path); }

    // Opens the index at record 1, with a main window unless `headless`.
    void Open(const std::vector<IndexRecord>& records, bool headless = false) {
        index = dir.filePath("job.idx");
        fixtures::WriteIndex(index, records);
        if (!station) {
            station = std::make_unique<Station>(prompts, events, clock, dir.filePath("prog"),
                                                dir.filePath("registry.reg").toStdString());
            station->YieldIntervalMs = 0;
            // The display falls back to the default picture for missing images.
            QDir().mkpath(dir.filePath("prog"));
            PageMaker::PageSpec blank;
            blank.width = 64;
            blank.height = 64;
            blank.textLines = 0;
            PageMaker::WritePage(PageMaker::DrawPage(blank),
                                 fixtures::Native(dir.filePath("prog/default.bmp")), PageMaker::Format::Bmp,
                                 72, false);
            if (!headless)
                window = std::make_unique<frmMain>(*station);
        }
        station->ClearRecordState();
        station->OpenIndexPath = index;
        station->RecordCount = Station::CountRecords(index);
        station->LoadRecord(1);
        station->ShowCurrentRecord();
    }
    void TearDown() override {
        if (window)
            window->ForceClose = true;
        else if (station)
            UnloadBatchDialogs(*station);
    }

    // The operator types a range into the range dialog and presses OK.
    void AnswerRange(const QString& start, const QString& end) { AnswerRangeDialog(prompts, start, end); }
    // The message boxes shown, in order (modal dialogs left out).
    QStringList Messages() const {
        QStringList out;
        for (const auto& r : prompts.records)
            if (r.kind == "MessageBox")
                out << r.text;
        return out;
    }
    const ScriptedPrompts::Record& Message(int i) const {
        int seen = 0;
        for (const auto& r : prompts.records)
            if (r.kind == "MessageBox" && seen++ == i)
                return r;
        static ScriptedPrompts::Record none;
        return none;
    }
    frmStatusDialog* Progress() { return qobject_cast<frmStatusDialog*>(station->StatusDialog.data()); }
    std::vector<IndexRecord> IndexNow() {
        station->LoadRecord(0); // the held record reaches the file
        return fixtures::ReadIndex(index);
    }
    // Names in the test folder other than the index, the registry and the program folder.
    QStringList Files(const QString& sub = {}) {
        QStringList out =
            QDir(sub.isEmpty() ? dir.path() : dir.filePath(sub)).entryList(QDir::Files, QDir::Name);
        out.removeAll("job.idx");
        out.removeAll("registry.reg");
        return out;
    }
};
