#pragma once
#include "indexing/IndexMakerUi.h"

// A run of the index maker with nothing on show (the command line, the
// benchmarks); never cancelled unless a subclass says so.
class SilentIndexMakerUi : public IndexMakerUi {
public:
    void RunStarting() override {}
    void ShowProgress() override {}
    void RunEnded() override {}
    void HideProgress() override {}
    void SetDoing(const QString&) override {}
    void SetFile(const QString&) override {}
    void SetTimeTook(const QString&) override {}
    void SetEstTime(const QString&) override {}
    void SetBar(double, double) override {}
    bool TextsDue() override { return false; }
    bool Canceled() override { return false; }
    void YieldEvents() override {}
};
