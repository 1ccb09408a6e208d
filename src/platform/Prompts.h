#pragma once
#include <QString>

class QDialog;
class QWidget;

// Every message box, question, input box, file dialog and modal exec() of the
// program goes through this interface, so tests answer from a script and see
// the exact texts and titles.
class Prompts {
public:
    enum Buttons { OkOnly = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~Prompts() = default;

    virtual Answer MessageBox(const QString& text, const QString& title, Buttons buttons = OkOnly) = 0;
    // Returns the typed text; a cancelled box returns an empty text and sets *cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& proposed,
                             bool* cancelled = nullptr) = 0;
    // Returns the chosen path, or an empty text when the dialog was cancelled.
    // The filter is given in the "Text|*.ext|Text|*.*" form.
    virtual QString OpenFileDialog(const QString& title, const QString& filter, const QString& initial) = 0;
    virtual QString SaveFileDialog(const QString& title, const QString& filter, const QString& initial) = 0;
    virtual QString FolderDialog(const QString& title, const QString& initial) = 0;
    // Shows a dialog modally and returns its result code.
    virtual int RunModal(QDialog& dialog) = 0;

    // The parent for real dialogs.
    void SetParentWidget(QWidget* parent) { m_parent = parent; }
    QWidget* ParentWidget() const { return m_parent; }

private:
    QWidget* m_parent = nullptr;
};

// "Index Files (*.idx)|*.idx|All Files (*.*)|*.*" -> "Index Files (*.idx);;All Files (*.*)"
QString QtFilterFromPattern(const QString& filter);
