/*
 * Shows tips from a text file one at a time in a fixed-size dialog. The constructor builds the
 * widgets and then loads the file, which puts the first tip on display; the Next button steps
 * through the list and wraps round. The tip list and the 1-based current number are the only
 * state, and DisplayCurrentTip turns them into the label's text.
 */
#include "support/frmQuickHelp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

frmQuickHelp::frmQuickHelp(QWidget* owner, const QString& programFolder)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    // The resources must be registered before the pixmap below is loaded from them.
    Q_INIT_RESOURCE(support);
    setObjectName("frmQuickHelp");
    setWindowTitle(tr("QuickHelp"));
    // Positions and sizes are in twips, 1440 to the inch. At 96 dpi the window is 550 by 240
    // pixels.
    setFixedSize(X(8250), Y(3600));

    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(X(120), Y(120), X(6495), Y(3435));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(QPixmap(":/vantrel/quickhelp.png"));

    // This label and the tip text are children of the picture, so their positions count from its
    // corner.
    Label1 = new QLabel(tr("Did you know..."), Picture1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(X(540), Y(180), X(2655), Y(255));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName("lblTipText");
    lblTipText->setGeometry(X(180), Y(840), X(6135), Y(2355));
    lblTipText->setWordWrap(true);
    // Plain text keeps Qt from reading angle brackets in a tip as markup.
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(X(6840), Y(120), X(1215), Y(375));
    cmdOK->setDefault(true); // Enter; Escape closes every dialog
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    cmdNextTip = new QPushButton(tr("&Next"), this);
    cmdNextTip->setObjectName("cmdNextTip");
    cmdNextTip->setGeometry(X(6840), Y(600), X(1215), Y(375));
    connect(cmdNextTip, &QPushButton::clicked, this, &frmQuickHelp::NextTip);

    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // An existing but empty file counts as loaded, so the label then stays blank and this message
    // is not shown.
    if (!LoadTips(folder + "/QuickHelp.txt"))
        lblTipText->setText(NotFoundText());
}

int frmQuickHelp::X(int twips) const {
    return qRound(twips * logicalDpiX() / 1440.0);
}
int frmQuickHelp::Y(int twips) const {
    return qRound(twips * logicalDpiY() / 1440.0);
}

QString frmQuickHelp::NotFoundText() {
    // The single argument fills both places marked %1.
    return tr("That the %1 file was not found? \r\n\r\n"
              "Create a text file named %1 using NotePad with 1 tip per line. "
              "Then place it in the same directory as the application. ")
        .arg("QuickHelp.txt");
}

bool frmQuickHelp::LoadTips(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The system code page; a line ends at CR LF, or at a lone LF or CR as
    // files written on this system do; a last line without an ending counts.
    QString text = QString::fromLocal8Bit(file.readAll());
    file.close();
    if (!text.isEmpty()) {
        // The pair must come first in the pattern; otherwise CR LF would split twice and put an
        // empty tip after each line.
        QStringList lines = text.split(QRegularExpression("\r\n|\n|\r"));
        // A final line ending leaves one empty piece behind, which is dropped. Further blank lines
        // stay in the list as blank tips.
        if (lines.last().isEmpty())
            lines.removeLast();
        // A second call adds to the list and starts again at tip 1.
        m_tips += lines;
    }
    m_current = 1;
    DisplayCurrentTip();
    return true;
}

void frmQuickHelp::DisplayCurrentTip() {
    // With no tips, the label keeps whatever text it has.
    if (!m_tips.isEmpty() && m_current >= 1 && m_current <= m_tips.size())
        lblTipText->setText(m_tips[m_current - 1]);
}

void frmQuickHelp::NextTip() {
    ++m_current;
    // With three tips, 3 becomes 4 and then 1. With an empty list the number returns to 1 and
    // nothing is shown.
    if (m_current > m_tips.size())
        m_current = 1;
    DisplayCurrentTip();
}
