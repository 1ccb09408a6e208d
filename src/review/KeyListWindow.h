#pragma once
#include <QDialog>

class QTableWidget;

// The list of every key of the main window (F1), the keypad keys first.
// Not modal: it can stay open beside the window while the operator works.
class KeyListWindow : public QDialog {
    Q_OBJECT
public:
    explicit KeyListWindow(QWidget* parent = nullptr);
    QTableWidget* Table() const { return m_table; }

private:
    QTableWidget* m_table;
};
