#pragma once
#include "indexing/IndexMaker.h"

#include <QDialog>
#include <QString>
#include <functional>

class DirListBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Station;

// "Index Maker": the operator picks a directory, the file type, optionally
// the companion type, and the index file; OK builds the index. Done only
// hides the window, so its controls and totals live on; closing it by its
// frame destroys it.
class frmCreateIndex : public QDialog {
    Q_OBJECT
public:
    frmCreateIndex(Station& station, QWidget* owner);

    QLabel* Label2 = nullptr; // "Directory:"
    DirListBox* Dir1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QLabel* Label1 = nullptr; // "Index Filename:"
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // Browse
    QCheckBox* cnkAppend = nullptr;
    QCheckBox* Check1 = nullptr; // sub-directories
    QLabel* Label3 = nullptr;    // "File Type:"
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check2 = nullptr; // sub-image type
    QComboBox* Combo2 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr; // "Done"

    QString IndexPath;
    IndexTotals Totals; // TotalFiles and TotalDirectories of every run of this window

    // Fills Drive1 with the mapped drives and the root folder, selecting the
    // one that holds Dir1's directory.
    void FillDrives();
    bool Running() const { return m_running; }

signals:
    // The window was hidden (Done) or closed.
    void Closed();

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Esc is Done

private:
    void DriveChosen(int index);
    void Browse();
    void Run();
    int DriveOf(const QString& path) const;

    Station& m_station;
    bool m_running = false;
    bool m_closeAfterRun = false;
};

// "&Create Index": asks the nag question, closes the open index (closeIndex),
// hides the main window and shows the index maker window without modality;
// the main window comes back when that window is hidden or closed.
void OpenIndexMaker(Station& station, QWidget& mainWindow, const std::function<void()>& closeIndex);
