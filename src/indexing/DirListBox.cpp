/*
 * Shows a directory as an indented list: its ancestors from the root, the directory itself, then
 * its subdirectories. Each row carries its full path under kPathRole; activating one passes that
 * path to SetPath, which stores it, rebuilds the rows through Refresh and then announces a change.
 */
#include "indexing/DirListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace {
constexpr int kPathRole = Qt::UserRole;
}

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetPath(item->data(kPathRole).toString()); });
}

// An empty path or one that is no directory returns false and leaves the list alone. Setting the
// current directory again rereads its children but emits nothing.
bool DirListBox::SetPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    const bool changed = clean != m_path;
    m_path = clean;
    Refresh();
    if (changed)
        emit PathChanged(m_path);
    return true;
}

void DirListBox::Refresh() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [this](const QIcon& icon, const QString& name, const QString& path, int level) {
        // Passing the list as parent appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(icon, QString(level * 2, ' ') + name, this);
        item->setData(kPathRole, path);
        item->setToolTip(path);
        return item;
    };

    // The chain from the root down to the current directory.
    QStringList parts = m_path.split('/', Qt::SkipEmptyParts);
    QString walked = "/";
    add(open, "/", walked, 0);
    for (int i = 0; i < parts.size(); ++i) {
        walked = QDir(walked).filePath(parts[i]);
        add(open, parts[i], walked, i + 1);
    }
    // Must come before the children are added, while the last row is still the current directory:
    // row 2 for /usr/lib.
    setCurrentRow(count() - 1);

    const QDir current(m_path);
    const QStringList children = current.entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                   QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& child : children)
        add(closed, child, current.filePath(child), int(parts.size()) + 1);
}
