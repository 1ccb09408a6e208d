/*
 * Stands in for the user: each prompt is first recorded through Note, then answered from one of
 * two queues. Message boxes, inputs and file dialogs share a single reply queue, so replies must
 * be queued in the order the prompts will appear; modal dialogs take theirs from a queue of
 * handlers.
 */
#include "platform/ScriptedPrompts.h"

#include <QDialog>
#include <utility>

void ScriptedPrompts::Note(Record record) {
    records.push_back(std::move(record));
    // The callback gets a reference into records, good only until the vector next changes.
    if (OnPrompt)
        OnPrompt(records.back());
}

ScriptedPrompts::Reply ScriptedPrompts::Next(bool* had) {
    *had = !m_replies.empty();
    // The reply given for an empty queue has answer Ok, no text and cancelled false.
    if (!*had) {
        ++Unexpected;
        return {};
    }
    Reply r = m_replies.front();
    m_replies.pop_front();
    return r;
}

Prompts::Answer ScriptedPrompts::MessageBox(const QString& text, const QString& title, Buttons buttons) {
    Note({"MessageBox", text, title, buttons, {}});
    bool had;
    Reply r = Next(&had);
    if (!had)
        return buttons == YesNo || buttons == YesNoCancel ? Yes : Ok;
    return r.answer;
}

QString ScriptedPrompts::InputBox(const QString& prompt, const QString& title, const QString& proposed,
                                  bool* cancelled) {
    Note({"InputBox", prompt, title, 0, proposed});
    bool had;
    Reply r = Next(&had);
    if (cancelled)
        *cancelled = r.cancelled;
    return r.cancelled ? QString() : r.text;
}

QString ScriptedPrompts::OpenFileDialog(const QString& title, const QString& filter, const QString& initial) {
    Note({"OpenFile", filter, title, 0, initial});
    bool had;
    return Next(&had).text;
}

QString ScriptedPrompts::SaveFileDialog(const QString& title, const QString& filter, const QString& initial) {
    Note({"SaveFile", filter, title, 0, initial});
    bool had;
    return Next(&had).text;
}

QString ScriptedPrompts::FolderDialog(const QString& title, const QString& initial) {
    Note({"Folder", {}, title, 0, initial});
    bool had;
    return Next(&had).text;
}

int ScriptedPrompts::RunModal(QDialog& dialog) {
    Note({"Modal", dialog.windowTitle(), dialog.windowTitle(), 0, {}});
    if (m_modal.empty()) {
        ++Unexpected;
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a dialog opened from inside the handler gets the next
    // one.
    auto handler = std::move(m_modal.front());
    m_modal.pop_front();
    return handler(dialog);
}

QStringList ScriptedPrompts::Texts() const {
    QStringList out;
    for (const Record& r : records)
        out << r.text;
    return out;
}
