#pragma once
#include "app/frmMain.h"
#include "components/pagemaker/PageMaker.h"
#include "fixtures/Fixtures.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/ScriptedPrompts.h"
#include "store/Station.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// An offscreen main window on a station over a temporary folder, whose
// program folder holds the files that go beside the program. Yields after
// every record, so a test can act at an exact step. Not shown yet.
struct MainWindowTest : ::testing::Test {
    QTemporaryDir dir;
    QString programFolder = dir.filePath("prog");
    ScriptedPrompts prompts;
    ScriptedEvents events;
    FakeClock clock;
    std::unique_ptr<Station> station;
    std::unique_ptr<frmMain> window;

    void SetUp() override {
        QDir().mkpath(programFolder);
        for (const char* f : {"help.dat", "default.bmp", "clock.avi"})
            QFile::copy(QString(VANTREL_DATA_DIR) + "/" + f, programFolder + "/" + f);
        station = std::make_unique<Station>(prompts, events, clock, programFolder,
                                            dir.filePath("registry.reg").toStdString());
        station->YieldIntervalMs = 0;
        window = std::make_unique<frmMain>(*station);
    }
    void TearDown() override { window->ForceClose = true; }

    QString Image(int n) { return dir.filePath(QString("P%1.TIF").arg(n)); }
    // Page n as a small G4 TIFF of some text lines, made once.
    QString Page(int n, int width, int height, int textLines) {
        if (!QFile::exists(Image(n))) {
            PageMaker::PageSpec page;
            page.width = width;
            page.height = height;
            page.textLines = textLines;
            page.seed = uint32_t(n);
            PageMaker::WritePage(PageMaker::DrawPage(page), fixtures::Native(Image(n)),
                                 PageMaker::Format::TiffG4, 40);
        }
        return Image(n);
    }
};
