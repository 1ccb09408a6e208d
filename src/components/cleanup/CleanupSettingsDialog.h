#pragma once
#include "components/cleanup/CleanupSettings.h"

#include <QDialog>
#include <QStringList>

class Prompts;
class QGroupBox;

// The engine's dialogs: one group per operation with its on/off box and its
// parameters. The settings dialog shows every group and can save the settings
// to a file or load them from one; the operation dialog shows the groups of
// the operations a job asks for. Widgets are named "Section" (the group) and
// "Section.Key" (a parameter) so that tests can drive them.
class CleanupSettingsDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind { AllSettings, Operations };
    CleanupSettingsDialog(Kind kind, const QStringList& sections, Prompts& prompts,
                          QWidget* parent = nullptr);

    void SetValues(const CleanupSettings& s);
    // The values shown, on top of `base` for the groups that are not shown.
    CleanupSettings Values(const CleanupSettings& base) const;
    void CheckAllGroups();

    static QString FileFilter();

private:
    void SaveToFile();
    void LoadFromFile();

    Prompts& m_prompts;
    QStringList m_sections;
    CleanupSettings m_shown;
};
