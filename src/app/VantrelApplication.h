#pragma once
#include <QApplication>

class Prompts;

// The application object. An error that escapes a command's own handler is
// reported in the error box instead of ending the program with the
// operator's unsaved state.
class VantrelApplication : public QApplication {
public:
    VantrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    void SetPrompts(Prompts* prompts) { m_prompts = prompts; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Prompts* m_prompts = nullptr;
    bool m_reporting = false;
};
