#pragma once
#include <QListWidget>
#include <QString>

// The directory list Dir1: the folders from the root down to the current
// directory, then the current directory's own sub-folders (hidden ones not
// shown). Double-click or Enter on a folder makes it the current directory.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    // The current directory, an absolute native path.
    const QString& Path() const { return m_path; }
    // Moves to a directory; false (and no move) when it is not one.
    bool SetPath(const QString& path);
    // Lists the current directory again.
    void Refresh();

signals:
    void PathChanged(const QString& path);

private:
    QString m_path;
};
