/*
 * Answers each prompt at once without waiting for a user, so code written for the window can run
 * unattended. Only message boxes produce output and are counted.
 */
#include "cli/StderrPrompts.h"

#include <QDialog>

Prompts::Answer StderrPrompts::MessageBox(const QString& text, const QString& title, Buttons buttons) {
    ++m_messages;
    m_err << title.toStdString() << ": " << text.toStdString() << "\n";
    // A yes/no question is therefore agreed to, whatever it asks; other button sets get Ok.
    return buttons == YesNo || buttons == YesNoCancel ? Yes : Ok;
}

QString StderrPrompts::InputBox(const QString&, const QString&, const QString&, bool* cancelled) {
    // The flag is optional, and callers may pass null.
    if (cancelled)
        *cancelled = true;
    return {};
}

QString StderrPrompts::OpenFileDialog(const QString&, const QString&, const QString&) {
    return {};
}

QString StderrPrompts::SaveFileDialog(const QString&, const QString&, const QString&) {
    return {};
}

QString StderrPrompts::FolderDialog(const QString&, const QString&) {
    return {};
}

int StderrPrompts::RunModal(QDialog&) {
    return QDialog::Rejected;
}
