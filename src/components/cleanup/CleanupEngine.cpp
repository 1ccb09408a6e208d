#include "components/cleanup/CleanupEngine.h"

#include "components/cleanup/CleanupSettingsDialog.h"
#include "components/cleanup/PageFile.h"
#include "imaging/PixChecks.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QFile>

CleanupEngine::CleanupEngine(Prompts& prompts, QObject* parent) : QObject(parent), m_prompts(&prompts) {}

void CleanupEngine::SetSettings(const CleanupSettings& s) {
    m_settings = s;
    ClampSettings(m_settings);
}

void CleanupEngine::ShowSettingsDialog() {
    QStringList all;
    for (const CleanupSection& s : CleanupSections())
        all << s.name;
    CleanupSettingsDialog dialog(CleanupSettingsDialog::AllSettings, all, *m_prompts,
                                 m_prompts->ParentWidget());
    dialog.SetValues(m_settings);
    if (m_prompts->RunModal(dialog) == QDialog::Accepted)
        m_settings = dialog.Values(m_settings);
}

void CleanupEngine::LoadSettings(const QString& path) {
    if (path.isEmpty())
        cleanup::Fail(cleanup::EngineError::InvalidArgument,
                      "cannot load enhancement settings: no file was named");
    QStringList notes;
    try {
        m_settings = ReadSettingsFile(QFile::encodeName(path).toStdString(), &notes);
    } catch (const SystemError& e) {
        if (e.source == cleanup::ErrorSource)
            throw;
        cleanup::Fail(e.number, "cannot load enhancement settings: " + e.description());
    }
    if (!notes.isEmpty())
        m_prompts->MessageBox(AdjustedSettingsMessage(notes),
                              QCoreApplication::translate("CleanupSettingsDialog", "Enhancement Settings"));
}

void CleanupEngine::PrepareOperationDialog() {
    m_operationBase = m_settings;
    m_prepared = true;
}

void CleanupEngine::ShowOperationDialog(const std::vector<int32_t>& codes, bool& canceled) {
    canceled = false;
    QStringList sections;
    for (int32_t code : codes) {
        bool known = false;
        for (const CleanupSection& s : CleanupSections())
            if (s.code != 0 && s.code == code) {
                sections << s.name;
                known = true;
            }
        if (!known)
            cleanup::Fail(cleanup::EngineError::InvalidArgument,
                          "cannot show the operation dialog: unknown operation code " + std::to_string(code));
    }
    if (sections.isEmpty())
        cleanup::Fail(cleanup::EngineError::InvalidArgument,
                      "cannot show the operation dialog: no operation was named");
    if (!m_prepared)
        PrepareOperationDialog();
    m_prepared = false;
    CleanupSettingsDialog dialog(CleanupSettingsDialog::Operations, sections, *m_prompts,
                                 m_prompts->ParentWidget());
    dialog.SetValues(m_operationBase);
    dialog.CheckAllGroups(); // the job asked for these operations
    if (m_prompts->RunModal(dialog) != QDialog::Accepted) {
        canceled = true;
        return;
    }
    m_settings = dialog.Values(m_settings);
}

void CleanupEngine::ProcessFile(const std::string& input, const std::string& output, bool /*flag*/) {
    ProcessFileWith(input, output, m_settings);
}

void CleanupEngine::ProcessFileWith(const std::string& input, const std::string& output,
                                    const CleanupSettings& settings) {
    cleanup::RouteLeptonicaMessages();
    cleanup::ProcessImageFile(input, output, settings);
}
