#pragma once
#include "platform/Prompts.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Answers prompts from a script and records each one with its exact text and
// title. An unscripted prompt gets the first button's answer (OK or Yes), an
// empty input and a cancelled file dialog, and is counted in Unexpected.
class ScriptedPrompts : public Prompts {
public:
    struct Record {
        QString kind; // "MessageBox", "InputBox", "OpenFile", "SaveFile", "Folder", "Modal"
        QString text;
        QString title;
        int buttons = 0;
        QString proposed;
    };
    struct Reply {
        Answer answer = Ok;
        QString text;
        bool cancelled = false;
    };

    void Press(Answer a) { m_replies.push_back({a, {}, false}); }
    void Type(const QString& text) { m_replies.push_back({Ok, text, false}); }
    void CancelInput() { m_replies.push_back({Cancel, {}, true}); }
    void ChooseFile(const QString& path) { m_replies.push_back({Ok, path, path.isEmpty()}); }
    void OnModal(std::function<int(QDialog&)> handler) { m_modal.push_back(std::move(handler)); }

    Answer MessageBox(const QString& text, const QString& title, Buttons buttons) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& proposed,
                     bool* cancelled) override;
    QString OpenFileDialog(const QString& title, const QString& filter, const QString& initial) override;
    QString SaveFileDialog(const QString& title, const QString& filter, const QString& initial) override;
    QString FolderDialog(const QString& title, const QString& initial) override;
    int RunModal(QDialog& dialog) override;

    std::vector<Record> records;
    // Runs as each prompt is recorded, before it is answered: what the
    // program shows at that moment can be looked at.
    std::function<void(const Record&)> OnPrompt;
    int Unexpected = 0;
    size_t PendingReplies() const { return m_replies.size(); }
    QStringList Texts() const;
    void Clear() { records.clear(); }

private:
    void Note(Record record);
    Reply Next(bool* had);
    std::deque<Reply> m_replies;
    std::deque<std::function<int(QDialog&)>> m_modal;
};
