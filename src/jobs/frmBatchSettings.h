#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Prompts;
class UpDown;

// The range dialog "Setup Batch Processing": the first and last record of a
// job and the special-processing options. Jobs write and read the controls
// directly; the dialog is made once and then only hidden and shown, so the
// options keep their values from one job to the next.
class frmBatchSettings : public QDialog {
    Q_OBJECT
public:
    frmBatchSettings(Prompts& prompts, int recordCount, QWidget* parent = nullptr);

    bool UserCanceled = false;
    bool SpecialProcessing = false;

    QLabel* Label1 = nullptr;
    QLineEdit* txtStartingIndex = nullptr;
    UpDown* UpDown1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtEndingIndex = nullptr;
    UpDown* UpDown2 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QCheckBox* Check1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QComboBox* cmbFileSizeOption = nullptr;
    QLineEdit* txtFileSize = nullptr;
    QLabel* Label4 = nullptr;
    QCheckBox* chkSkipExistingFix = nullptr;

    // Both spinners run from 1 to the record count of the open index.
    void SetRecordCount(int recordCount);

public slots:
    // Cancel, Escape and the close box.
    void reject() override;

private:
    void OnOK();
    Prompts& m_prompts;
};
