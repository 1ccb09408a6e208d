/*
 * Builds a dialog with a read-only, two-column table of keys and commands. The rows are taken from
 * KeyTable::Rows once, in the constructor, so their order and translation are those of that
 * moment.
 */
#include "review/KeyListWindow.h"

#include "review/KeyTable.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

KeyListWindow::KeyListWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("KeyListWindow");
    setWindowTitle(tr("Keys"));
    const auto rows = KeyTable::Rows();
    m_table = new QTableWidget(int(rows.size()), 2, this);
    m_table->setHorizontalHeaderLabels({tr("Key"), tr("Command")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    for (int i = 0; i < rows.size(); ++i) {
        m_table->setItem(i, 0, new QTableWidgetItem(rows[i].key));
        m_table->setItem(i, 1, new QTableWidgetItem(rows[i].action));
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so clicking it emits rejected, not accepted. The dialog
    // is only hidden and can be shown again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(360, 480);
}
