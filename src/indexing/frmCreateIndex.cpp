/*
 * Lets the operator choose what to index and runs the index maker on it, with progress on the
 * shared status dialog. Run copies the controls into an IndexRun and hands it to IndexMaker
 * together with a StatusProgress, through which the maker reports and asks about Cancel. Window
 * events are processed during a run, so the window can be clicked or closed in the middle of one;
 * m_running, m_closeAfterRun and the disabled buttons keep that in order. OpenIndexMaker swaps
 * this window for the main one, and the Closed signal swaps them back.
 */
#include "indexing/frmCreateIndex.h"

#include "indexing/DirListBox.h"
#include "indexing/IndexMakerUi.h"
#include "jobs/BatchJob.h"
#include "jobs/OwnedWindow.h"
#include "jobs/ProgressBar.h"
#include "jobs/frmStatusDialog.h"
#include "platform/Events.h"
#include "platform/Fs.h"
#include "platform/Prompts.h"
#include "store/Station.h"
#include "support/modDebugLog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace {
// The order counts: the constructor selects by position, 7 for "*.TIF" and, in Combo2, 10 for the
// "*.FIX" added after these ten.
const QStringList kImageTypes = {"*.ART", "*.BMP", "*.CLP", "*.GIF", "*.JBIG",
                                 "*.JPG", "*.PCX", "*.TIF", "*.WMF", "*.WPG"};

// A run's window side: the index maker's own controls and the progress
// dialog, which the window owns while the run lasts. The lines reach the
// dialog's labels when it next processes window events: only then can they
// be seen, and setting a label for every file would cost more than finding it.
class StatusProgress : public IndexMakerUi {
public:
    StatusProgress(Station& station, frmCreateIndex& form) : m_station(station), m_form(form) {}

    // Comes before the other calls of a run: until m_dialog is set, Canceled() answers true and no
    // line can be shown. The status dialog is shared with other jobs, so a Cancel left over from
    // an earlier one is cleared here.
    void RunStarting() override {
        m_dialog = &StatusDialog(m_station);
        m_dialog->Canceled = false;
        Enable(false);
        m_station.events.SetBusyCursor(true);
    }
    void ShowProgress() override {
        if (!m_dialog)
            return;
        OwnedWindow::StayWith(*m_dialog, &m_form);
        m_dialog->ProgressBar1->SetMin(0);
        m_dialog->JobRunning = true;
        m_dialog->show();
    }
    // Writes out what is still kept whatever the interval says, so the last texts and the final
    // bar position are not lost when the run ends between two showings.
    void RunEnded() override {
        ShowLines();
        m_station.events.SetBusyCursor(false);
        Enable(true);
    }
    // Undoes ShowProgress. The dialog is only hidden, and its tie to this window is dropped
    // because other jobs use the same dialog.
    void HideProgress() override {
        if (!m_dialog)
            return;
        m_dialog->JobRunning = false;
        m_dialog->hide();
        OwnedWindow::StayWith(*m_dialog, nullptr);
    }
    void SetDoing(const QString& text) override { Keep(0, text); }
    void SetFile(const QString& text) override { Keep(1, text); }
    void SetTimeTook(const QString& text) override { Keep(2, text); }
    void SetEstTime(const QString& text) override { Keep(3, text); }
    // Kept with the lines: a bar that moves between two showings would be
    // repainted at every yield.
    void SetBar(double max, double value) override {
        m_bar = {max, value};
        m_barChanged = true;
    }
    // Events are processed every few milliseconds so that Cancel acts at
    // once, but repainting the texts is what costs: they change a few dozen
    // times a second.
    bool TextsDue() override {
        // The timer is invalid until the first showing, so the first texts are due at once. A
        // station interval of 0 or less asks for every step to be seen.
        return !m_dialog || m_station.YieldIntervalMs <= 0 || !m_sinceShown.isValid() ||
               m_sinceShown.elapsed() >= ShowIntervalMs;
    }
    void ShowLatest() override {
        ShowLines();
        m_sinceShown.start();
    }
    // A dialog destroyed during the run counts as a cancel, so the run does not go on with nobody
    // able to stop it.
    bool Canceled() override { return !m_dialog || m_dialog->Canceled; }
    // Two rates apply: YieldDue() limits how often events are processed, TextsDue() how often the
    // labels change. With yields at 0, 15, 30 and 45 ms, the lines are shown at 0 and 45, while a
    // click on Cancel is handled at all four. Without a dialog, events are still processed through
    // the station.
    void YieldEvents() override {
        if (!m_dialog) {
            m_station.events.YieldEvents();
            return;
        }
        if (!m_dialog->YieldDue())
            return;
        if (TextsDue()) {
            ShowLines();
            m_sinceShown.start();
        }
        m_dialog->YieldEvents(true);
    }

private:
    // OK is disabled against a second run. The state of CancelButton is also what reject() looks
    // at, so disabling it here keeps Esc from hiding the window during a run.
    void Enable(bool enabled) {
        m_form.CancelButton->setEnabled(enabled);
        m_form.OKButton->setEnabled(enabled);
        m_form.Check1->setEnabled(enabled);
    }
    // Only the newest text of a line is kept; one replaced before the next showing is never
    // painted.
    void Keep(int line, const QString& text) {
        m_lines[line] = text;
        m_changed[line] = true;
    }
    void ShowLines() {
        if (!m_dialog)
            return;
        // Same order as the line numbers given to Keep(): 0 doing, 1 file, 2 time took, 3
        // estimated time.
        QLabel* labels[] = {m_dialog->lblDoing, m_dialog->lblFile, m_dialog->lblTimeTook,
                            m_dialog->lblEstTime};
        for (int i = 0; i < 4; ++i)
            if (m_changed[i]) {
                labels[i]->setText(m_lines[i]);
                m_changed[i] = false;
            }
        if (m_barChanged) {
            // The maximum goes first so that the value is set against the range it was reported
            // with.
            m_dialog->ProgressBar1->SetMax(m_bar.first);
            m_dialog->ProgressBar1->SetValue(m_bar.second);
            m_barChanged = false;
        }
    }

    Station& m_station;
    frmCreateIndex& m_form;
    // Turns null by itself when the dialog is deleted while events are processed, which is why
    // each use tests it first.
    QPointer<frmStatusDialog> m_dialog;
    QString m_lines[4];
    bool m_changed[4] = {};
    std::pair<double, double> m_bar; // max, value
    bool m_barChanged = false;
    static constexpr int ShowIntervalMs = 40;
    QElapsedTimer m_sinceShown;
};
} // namespace

frmCreateIndex::frmCreateIndex(Station& station, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_station(station) {
    setObjectName("frmCreateIndex");
    setWindowTitle(tr("Index Maker"));
    setAttribute(Qt::WA_DeleteOnClose); // closing by the frame ends this window's life; Done only hides it

    Label2 = new QLabel(tr("Directory:"), this);
    Label2->setObjectName("Label2");
    Dir1 = new DirListBox(this);
    Dir1->setObjectName("Dir1");
    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");

    Label1 = new QLabel(tr("Index Filename:"), this);
    Label1->setObjectName("Label1");
    Text1 = new QLineEdit("MyIndex", this);
    Text1->setObjectName("Text1");
    Text1->setAlignment(Qt::AlignCenter);
    Command1 = new QPushButton(tr("Browse"), this);
    Command1->setObjectName("Command1");
    Command1->setAutoDefault(false);
    cnkAppend = new QCheckBox(tr("Append to index."), this);
    cnkAppend->setObjectName("cnkAppend");
    cnkAppend->setChecked(true);
    Check1 = new QCheckBox(tr("Batch Sub-Directories"), this);
    Check1->setObjectName("Check1");
    Check1->setChecked(true);
    Label3 = new QLabel(tr("File Type:"), this);
    Label3->setObjectName("Label3");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    Combo1->addItems(kImageTypes);
    Combo1->setCurrentIndex(7); // "*.TIF"
    Check2 = new QCheckBox(tr("Sub-Image Type:"), this);
    Check2->setObjectName("Check2");
    Combo2 = new QComboBox(this);
    Combo2->setObjectName("Combo2");
    Combo2->setEditable(true);
    Combo2->addItems(kImageTypes);
    Combo2->addItem("*.FIX");
    Combo2->setCurrentIndex(10); // "*.FIX"
    Combo2->setEnabled(false);
    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(tr("Done"), this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(Label2);
    left->addWidget(Dir1, 1);
    left->addWidget(Drive1);
    auto* right = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Text1, Command1, cnkAppend, Check1, Label3,
                                                      Combo1, Check2, Combo2})
        right->addWidget(w);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    right->addLayout(buttons);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // Combo2 starts disabled to agree with Check2, which starts unchecked; from then on this
    // connection keeps them together.
    connect(Check2, &QCheckBox::toggled, Combo2, &QWidget::setEnabled);
    // activated is sent for the operator's choice only, not for setCurrentIndex, so selecting a
    // drive from code does not change the directory.
    connect(Drive1, &QComboBox::activated, this, &frmCreateIndex::DriveChosen);
    connect(Dir1, &DirListBox::PathChanged, this, [this](const QString& path) {
        const QSignalBlocker block(Drive1);
        Drive1->setCurrentIndex(DriveOf(path));
    });
    connect(Command1, &QPushButton::clicked, this, &frmCreateIndex::Browse);
    connect(OKButton, &QPushButton::clicked, this, &frmCreateIndex::Run);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::hide);

    // The directory is set before the drives are filled, because FillDrives selects the entry that
    // holds Dir1's path.
    Dir1->SetPath(QDir::currentPath());
    FillDrives();

    // A fixed window of 6675 x 3930 twips, grown only where the fonts need more room.
    const QSize twips(qRound(6675 * logicalDpiX() / 1440.0), qRound(3930 * logicalDpiY() / 1440.0));
    // At 96 dpi the twips give 445 x 262 pixels; width and height are each raised to the minimum
    // hint where that is larger.
    setFixedSize(twips.expandedTo(minimumSizeHint()));
}

// Can be called again, as the list is rebuilt from empty. Each item carries its folder as data,
// and "/" must stay the last entry: DriveOf falls back on that position.
void frmCreateIndex::FillDrives() {
    const QSignalBlocker block(Drive1);
    Drive1->clear();
    const QMap<QString, QString> drives = m_station.Paths.Drives();
    for (auto it = drives.begin(); it != drives.end(); ++it)
        Drive1->addItem(it.key().toLower() + " [" + it.value() + "]", it.value());
    Drive1->addItem("/", QString("/"));
    Drive1->setCurrentIndex(DriveOf(Dir1->Path()));
}

// The longest folder that holds the path wins, so a drive mapped inside another is found: with
// "/mnt/a" and "/mnt/a/b", the path "/mnt/a/b/c" selects the second (8 characters against 6). The
// added "/" keeps "/mnt/ab" from matching "/mnt/a". With no entries the result is -1, which
// selects nothing.
int frmCreateIndex::DriveOf(const QString& path) const {
    int best = Drive1->count() - 1; // the root folder
    qsizetype bestLength = 0;
    for (int i = 0; i + 1 < Drive1->count(); ++i) {
        const QString folder = QDir::cleanPath(Drive1->itemData(i).toString());
        if ((path == folder || path.startsWith(folder + "/")) && folder.size() > bestLength) {
            best = i;
            bestLength = folder.size();
        }
    }
    return best;
}

void frmCreateIndex::DriveChosen(int index) {
    // A drive that cannot be reached leaves Dir1 where it was.
    if (!Dir1->SetPath(Drive1->itemData(index).toString())) {
        const QSignalBlocker block(Drive1);
        Drive1->setCurrentIndex(DriveOf(Dir1->Path()));
    }
}

void frmCreateIndex::Browse() {
    Prompts& prompts = m_station.prompts;
    const QString name = prompts.SaveFileDialog(tr("Save index as"), tr("Index Files|*.idx"), Dir1->Path());
    if (!name.isEmpty() && modDebugLog::FileExists(m_station.Native(QFile::encodeName(name)))) {
        const Prompts::Answer append = prompts.MessageBox(
            tr("The selected file already exists, do you wish to append new index to the end "
               "of the selected index?"),
            "", Prompts::YesNoCancel);
        if (append == Prompts::Cancel)
            return;
        // Yes leaves the file in place to be appended to. No needs a second confirmation and then
        // deletes the file here, before any run is started.
        if (append == Prompts::No) {
            if (prompts.MessageBox(tr("Do you wish to overwrite the existing file?"), "Vantrel",
                                   Prompts::YesNo) != Prompts::Yes)
                return;
            try {
                fs::Remove(m_station.Native(QFile::encodeName(name)));
            } catch (const SystemError& e) {
                prompts.MessageBox(
                    tr("The file [%1] could not be deleted.  %2").arg(name, QString::fromLocal8Bit(e.what())),
                    tr("Index Maker"), Prompts::OkOnly);
                // Text1 is written only at the end, so this return, like the ones above, leaves
                // the earlier name standing.
                return;
            }
        }
    }
    Text1->setText(name);
}

// The choices are copied before the run starts, because most controls stay enabled and may be
// changed meanwhile. Totals is passed by the window, not made afresh, so that it lives on from run
// to run.
void frmCreateIndex::Run() {
    if (m_running)
        return;
    m_running = true;
    IndexRun run;
    run.Directory = Dir1->Path();
    run.IndexName = Text1->text();
    run.FileType = Combo1->currentText();
    run.Append = cnkAppend->isChecked();
    run.SubDirectories = Check1->isChecked();
    run.Companions = Check2->isChecked();
    run.CompanionType = Combo2->currentText();
    StatusProgress ui(m_station, *this);
    IndexMaker maker(m_station, ui, Totals);
    maker.Run(run);
    IndexPath = maker.IndexPath();
    // Must be cleared before close(): closeEvent would otherwise take the run as still going and
    // refuse again.
    m_running = false;
    if (m_closeAfterRun)
        close();
}

// A spontaneous event comes from the window system, for instance when the window is minimized, and
// must not bring the main window back.
void frmCreateIndex::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        emit Closed();
}

void frmCreateIndex::closeEvent(QCloseEvent* event) {
    if (m_running) {
        // Closing during a run cancels it; the window goes when the run has ended.
        m_closeAfterRun = true;
        // The run's StatusProgress is local to Run, so the cancel goes through the station's
        // dialog, whose flag StatusProgress::Canceled() reads.
        if (auto* dialog = qobject_cast<frmStatusDialog*>(m_station.StatusDialog.data()))
            dialog->Canceled = true;
        event->ignore();
        return;
    }
    event->accept();
}

void frmCreateIndex::reject() {
    // Esc is Done: hidden, never closed, so that the window keeps its state.
    if (CancelButton->isEnabled())
        hide();
}

void OpenIndexMaker(Station& station, QWidget& mainWindow, const std::function<void()>& closeIndex) {
    if (station.ShowNagMessages &&
        station.prompts.MessageBox(
            frmCreateIndex::tr("This will close the current index file.  Are you sure you want to do this?"),
            frmCreateIndex::tr("Create New Index"), Prompts::YesNo) != Prompts::Yes)
        return;
    closeIndex();
    // A window hidden by Done is found again here with its state. The Closed connection is made
    // only for a new one, so reopening does not add a second handler.
    auto* form = mainWindow.findChild<frmCreateIndex*>(QString(), Qt::FindDirectChildrenOnly);
    if (!form) {
        form = new frmCreateIndex(station, &mainWindow);
        QObject::connect(form, &frmCreateIndex::Closed, &mainWindow, [&station, &mainWindow, form] {
            // Prompts may have been given another parent since; only this window's own claim is
            // taken back.
            if (station.prompts.ParentWidget() == form)
                station.prompts.SetParentWidget(&mainWindow);
            mainWindow.show();
        });
    }
    // Message boxes of the index maker belong to its window while the main window is hidden.
    station.prompts.SetParentWidget(form);
    mainWindow.hide();
    form->show();
    form->raise();
    form->activateWindow();
    StatusDialog(station).Canceled = false;
}
