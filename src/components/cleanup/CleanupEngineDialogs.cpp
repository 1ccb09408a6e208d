// The two dialog members of the engine, apart from the rest so that a program
// that only cleans pages links the engine without Qt Widgets.
#include "components/cleanup/CleanupEngine.h"
#include "components/cleanup/CleanupSettingsDialog.h"
#include "imaging/PixChecks.h"
#include "platform/Prompts.h"

#include <QStringList>
#include <string>

// Offers every section. The current settings fill the dialog and are also the base that Values
// starts from on OK.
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

// Checks all codes before any dialog is built, so one unknown code fails the whole call and leaves
// a prepared snapshot unused.
void CleanupEngine::ShowOperationDialog(const std::vector<int32_t>& codes, bool& canceled) {
    canceled = false;
    QStringList sections;
    for (int32_t code : codes) {
        bool known = false;
        // Sections with code 0 cannot be requested, so passing 0 fails as an unknown code.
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
    // Without an earlier PrepareOperationDialog call, the snapshot is taken now. It serves one
    // dialog only: the flag is cleared even if the operator then cancels.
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
    // The dialog was filled from the snapshot, but its result is built on the settings current at
    // this moment.
    m_settings = dialog.Values(m_settings);
}
