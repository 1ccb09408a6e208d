/*
 * Builds the range dialog by hand and keeps its controls and flags in step. Arrow clicks flow from
 * a spinner into its text box, and the first check box switches the options group and the
 * SpecialProcessing flag together. OK closes the dialog only when the range is in order, while
 * every way of cancelling ends in reject; both record the result in UserCanceled, which callers
 * can read after the dialog has closed.
 */
#include "jobs/frmBatchSettings.h"

#include "jobs/UpDown.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Returns the widget with its own type, so that creating, naming and assigning fit in one
// expression.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}
} // namespace

// The prompts are kept by reference and must outlive the dialog.
frmBatchSettings::frmBatchSettings(Prompts& prompts, int recordCount, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompts(prompts) {
    setObjectName("frmBatchSettings");
    setWindowTitle(tr("Setup Batch Processing"));

    Label1 = Named(new QLabel(tr("Starting Index:"), this), "Label1");
    txtStartingIndex = Named(new QLineEdit("1", this), "txtStartingIndex");
    UpDown1 = Named(new UpDown(this), "UpDown1");
    Label2 = Named(new QLabel(tr("Ending Index:"), this), "Label2");
    txtEndingIndex = Named(new QLineEdit("EOF", this), "txtEndingIndex");
    UpDown2 = Named(new UpDown(this), "UpDown2");
    OKButton = Named(new QPushButton(tr("OK"), this), "OKButton");
    CancelButton = Named(new QPushButton(tr("Cancel"), this), "CancelButton");
    Check1 = Named(new QCheckBox(tr("Special Processing"), this), "Check1");
    // The option controls below are children of this group, so enabling or disabling it covers
    // them all. Check1 stays outside, or it could not be ticked to enable the group.
    Frame1 = Named(new QGroupBox(tr("Special Processing Options:"), this), "Frame1");
    Check2 = Named(new QCheckBox(tr("Image size is:"), Frame1), "Check2");
    cmbFileSizeOption = Named(new QComboBox(Frame1), "cmbFileSizeOption");
    txtFileSize = Named(new QLineEdit("0", Frame1), "txtFileSize");
    Label4 = Named(new QLabel(tr("kbytes."), Frame1), "Label4");
    chkSkipExistingFix =
        Named(new QCheckBox(tr("Skip images with existing enhancements."), Frame1), "chkSkipExistingFix");

    // Enter presses OK. Cancel gives up autoDefault, or it would become the default button
    // whenever it had the focus.
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    CancelButton->setAutoDefault(false);
    // In the alphabetical order of the English names, kept in every language;
    // the job reads the English name from the item data.
    for (const char* option : {QT_TR_NOOP("equal to"), QT_TR_NOOP("less then"), QT_TR_NOOP("more then")})
        cmbFileSizeOption->addItem(tr(option), QString(option));
    // Selects "less then", the second entry; reordering the list would change this default.
    cmbFileSizeOption->setCurrentIndex(1);
    txtFileSize->setAlignment(Qt::AlignRight);
    // Matches the unticked Check1 and SpecialProcessing = false, as toggled does not fire for the
    // initial state.
    Frame1->setEnabled(false);

    auto* range = new QGridLayout;
    range->addWidget(Label1, 0, 0);
    range->addWidget(txtStartingIndex, 0, 1);
    range->addWidget(UpDown1, 0, 2);
    range->addWidget(Label2, 1, 0);
    range->addWidget(txtEndingIndex, 1, 1);
    range->addWidget(UpDown2, 1, 2);
    range->setHorizontalSpacing(2);
    range->setVerticalSpacing(2);

    auto* size = new QHBoxLayout;
    size->addWidget(Check2);
    size->addWidget(cmbFileSizeOption);
    size->addWidget(txtFileSize);
    size->addWidget(Label4);
    auto* frame = new QVBoxLayout(Frame1);
    frame->setContentsMargins(6, 2, 6, 2);
    frame->setSpacing(2);
    frame->addLayout(size);
    frame->addWidget(chkSkipExistingFix);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    left->addLayout(range);
    left->addWidget(Check1);
    left->addWidget(Frame1);
    auto* right = new QVBoxLayout;
    right->addWidget(OKButton);
    right->addWidget(CancelButton);
    right->addStretch();
    // Constructed on the dialog, this layout takes ownership of the nested ones added to it, which
    // were created without a parent.
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(6, 6, 6, 6);
    all->addLayout(left, 1);
    all->addLayout(right);

    // The size is given in 1440ths of a logical inch and so follows the screen's resolution: at 96
    // dpi, 6030 by 2625 becomes 402 by 175 pixels.
    const double dpiX = logicalDpiX() / 1440.0, dpiY = logicalDpiY() / 1440.0;
    setFixedSize(qRound(6030 * dpiX), qRound(2625 * dpiY));

    // The range comes first, because SetValue clamps to it. Neither call emits Change, so the
    // ending text keeps its "EOF" until an arrow is clicked.
    SetRecordCount(recordCount);
    UpDown1->SetValue(1);
    UpDown2->SetValue(1);

    // The spinner writes its own value over whatever text stands in the box.
    connect(UpDown1, &UpDown::Change, this,
            [this] { txtStartingIndex->setText(QString::number(UpDown1->Value())); });
    connect(UpDown2, &UpDown::Change, this,
            [this] { txtEndingIndex->setText(QString::number(UpDown2->Value())); });
    // toggled also fires when code changes the tick, so a job that sets Check1 keeps the flag and
    // the group in step.
    connect(Check1, &QCheckBox::toggled, this, [this](bool checked) {
        SpecialProcessing = checked;
        Frame1->setEnabled(checked);
        update();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmBatchSettings::OnOK);
    connect(CancelButton, &QPushButton::clicked, this, &frmBatchSettings::reject);
}

// A count of 0 gives the range 1..1. A smaller count pulls the spinner values down with it but
// leaves the texts as they are.
void frmBatchSettings::SetRecordCount(int recordCount) {
    UpDown1->SetRange(1, recordCount);
    UpDown2->SetRange(1, recordCount);
}

void frmBatchSettings::OnOK() {
    // Only the order is checked here: 5 to 5 passes, while 7 to 5 shows the message and keeps the
    // dialog open for correction.
    if (Val(txtStartingIndex->text()) > Val(txtEndingIndex->text())) {
        m_prompts.MessageBox(
            tr("The ending index must be larger then the starting index.  Please change one of them."),
            QCoreApplication::translate("BatchJob", "Batch Processing - Error"), Prompts::OkOnly);
        return;
    }
    // Cleared on each OK, since the dialog is reused and may still carry true from an earlier
    // cancel.
    UserCanceled = false;
    accept();
}

void frmBatchSettings::reject() {
    // Set before the base call, so that whatever reacts to the dialog's closing already finds the
    // flag.
    UserCanceled = true;
    QDialog::reject();
}
