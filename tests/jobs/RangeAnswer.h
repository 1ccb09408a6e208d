#pragma once
#include "jobs/frmBatchSettings.h"
#include "platform/ScriptedPrompts.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

// The operator answers the next range dialog: types the range (a null text
// leaves that box as the dialog proposed it), sets what `options` sets and
// presses OK.
inline void AnswerRangeDialog(ScriptedPrompts& prompts, const QString& start, const QString& end,
                              std::function<void(frmBatchSettings&)> options = nullptr) {
    prompts.OnModal([=](QDialog& d) {
        auto& range = static_cast<frmBatchSettings&>(d);
        if (!start.isNull())
            range.txtStartingIndex->setText(start);
        if (!end.isNull())
            range.txtEndingIndex->setText(end);
        if (options)
            options(range);
        range.OKButton->click();
        return d.result();
    });
}

// The special-processing boxes all cleared, and the skip-enhanced box as given.
inline void PlainRange(frmBatchSettings& range, bool skipEnhanced = false) {
    range.Check1->setChecked(false);
    range.Check2->setChecked(false);
    range.chkSkipExistingFix->setChecked(skipEnhanced);
}
