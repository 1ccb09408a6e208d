#pragma once
#include "platform/Prompts.h"

// Real dialogs for the running program.
class QtPrompts : public Prompts {
public:
    Answer MessageBox(const QString& text, const QString& title, Buttons buttons) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& proposed,
                     bool* cancelled) override;
    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initial) override;
    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initial) override;
    QString FolderDialog(const QString& title, const QString& initial) override;
    int RunModal(QDialog& dialog) override;
};
