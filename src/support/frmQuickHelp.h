#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

// One tip at a time from QuickHelp.txt in the program folder. Each window
// starts from an empty list and loads the file once.
class frmQuickHelp : public QDialog {
    Q_OBJECT
public:
    // An empty program folder means the folder of the program file.
    explicit frmQuickHelp(QWidget* owner = nullptr, const QString& programFolder = {});

    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNextTip = nullptr;

    // Appends the file's lines to the tip list and shows tip 1; false when
    // the path is empty or names no file.
    bool LoadTips(const QString& path);
    void DisplayCurrentTip();
    void NextTip();

    const QStringList& Tips() const { return m_tips; }
    int CurrentTip() const { return m_current; }
    static QString NotFoundText();

private:
    int X(int twips) const;
    int Y(int twips) const;

    QStringList m_tips;
    int m_current = 0; // 1-based; 0 before any tip was loaded
};
