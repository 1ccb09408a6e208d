#pragma once
#include "platform/Prompts.h"

#include <ostream>

// Prompts for a program without a display: messages go to a stream, questions
// take their first answer, and dialogs are never shown (they count as cancelled).
class StderrPrompts : public Prompts {
public:
    explicit StderrPrompts(std::ostream& err) : m_err(err) {}

    Answer MessageBox(const QString& text, const QString& title, Buttons buttons = OkOnly) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& proposed,
                     bool* cancelled = nullptr) override;
    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initial) override;
    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initial) override;
    QString FolderDialog(const QString& title, const QString& initial) override;
    int RunModal(QDialog& dialog) override;

    // Messages written so far.
    int Messages() const { return m_messages; }

private:
    std::ostream& m_err;
    int m_messages = 0;
};
