/*
 * Holds the current cleanup settings and runs page files through the cleanup library with them.
 * Settings come in through SetSettings or LoadSettings, and ProcessFile passes them on to the
 * static ProcessFileWith, which uses no member.
 */
#include "components/cleanup/CleanupEngine.h"

#include "components/cleanup/PageFile.h"
#include "imaging/PixChecks.h"
#include "platform/Prompts.h"
#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QFile>

CleanupEngine::CleanupEngine(Prompts& prompts, QObject* parent) : QObject(parent), m_prompts(&prompts) {}

void CleanupEngine::SetSettings(const CleanupSettings& s) {
    m_settings = s;
    // Clamped on the engine's own copy, so the caller's object stays as it was.
    ClampSettings(m_settings);
}

void CleanupEngine::LoadSettings(const QString& path) {
    if (path.isEmpty())
        cleanup::Fail(cleanup::EngineError::InvalidArgument,
                      "cannot load enhancement settings: no file was named");
    QStringList notes;
    try {
        // Assigned only once the whole read has succeeded; a throw leaves the previous settings in
        // force.
        m_settings = ReadSettingsFile(QFile::encodeName(path).toStdString(), &notes);
    } catch (const SystemError& e) {
        // Errors that already carry the engine's source pass unchanged; others are raised again
        // under it, keeping their number.
        if (e.source == cleanup::ErrorSource)
            throw;
        cleanup::Fail(e.number, "cannot load enhancement settings: " + e.description());
    }
    if (!notes.isEmpty())
        m_prompts->MessageBox(AdjustedSettingsMessage(notes),
                              QCoreApplication::translate("CleanupSettingsDialog", "Enhancement Settings"));
}

void CleanupEngine::PrepareOperationDialog() {
    // A snapshot: later changes to the settings do not reach the prepared dialog.
    m_operationBase = m_settings;
    m_prepared = true;
}

void CleanupEngine::ProcessFile(const std::string& input, const std::string& output, bool /*flag*/) {
    ProcessFileWith(input, output, m_settings);
}

void CleanupEngine::ProcessFileWith(const std::string& input, const std::string& output,
                                    const CleanupSettings& settings) {
    cleanup::RouteLeptonicaMessages();
    cleanup::ProcessImageFile(input, output, settings);
}
