#pragma once
#include "platform/Prompts.h"

#include <memory>

class QFileDialog;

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

// The open or save dialog the prompts show, before it runs: the toolkit's
// own dialog, so that "All Files (*.*)" lists every file, with or without a
// dot in its name, as on the stations such filters were written for.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& filter,
                                            const QString& initial, bool save);
