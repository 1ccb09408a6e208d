#pragma once
#include "fixtures/Fixtures.h"
#include "jobs/BatchJob.h"
#include "jobs/RangeAnswer.h"
#include "jobs/frmBatchSettings.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/Station.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A station on a temporary folder, without a main window, yielding at every
// step so that a test can act at an exact record.
struct BatchTest : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    QString index;

    void SetUp() override {
        station = std::make_unique<Station>(prompts, events, clock, dir.filePath("prog"),
                                            dir.filePath("registry.reg").toStdString());
        station->YieldIntervalMs = 0;
        index = dir.filePath("job.idx");
    }
    void TearDown() override { UnloadBatchDialogs(*station); }

    // Writes the index and opens it at record 1, as opening an index does.
    void Open(const std::vector<IndexRecord>& records, const QByteArray& trailing = {}) {
        fixtures::WriteIndex(index, records, trailing);
        station->ClearRecordState();
        station->OpenIndexPath = index;
        station->RecordCount = Station::CountRecords(index);
        station->LoadRecord(0);
    }
    // The operator types a range into the range dialog and presses OK.
    void AnswerRange(const QString& start, const QString& end) { AnswerRangeDialog(prompts, start, end); }
    // The operator presses OK on what the job proposed.
    void AcceptRange() {
        prompts.OnModal([](QDialog& d) {
            static_cast<frmBatchSettings&>(d).OKButton->click();
            return d.result();
        });
    }
    QByteArray Bytes() { return fixtures::ReadBytes(index); }
};
