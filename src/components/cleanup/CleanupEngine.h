#pragma once
#include "components/cleanup/CleanupSettings.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class Prompts;

// The cleanup engine the main window hosts for the life of the program. It
// holds the current settings; the program never stores them itself. Every
// failure is raised as SystemError (number, description, source
// "CleanupLib.CleanupEngine"). Dialogs are shown through the prompt seam; the
// two members that show one are in vantrel_cleanup_dialogs, which a program
// that calls them links.
class CleanupEngine : public QObject {
    Q_OBJECT
public:
    // Dispatch ids of the automation interface the callers were written against.
    static constexpr int DispIdLoadSettings = 180;
    static constexpr int DispIdPrepareOperationDialog = 182;
    static constexpr int DispIdProcessFile = 184;
    static constexpr int DispIdShowSettingsDialog = 186;
    static constexpr int DispIdShowOperationDialog = 187;

    // Operation codes of ShowOperationDialog.
    static constexpr int32_t OperationResolution = 340;
    static constexpr int32_t OperationResize = 460;
    static constexpr int32_t OperationConvert = 540;

    explicit CleanupEngine(Prompts& prompts, QObject* parent = nullptr);

    // The settings dialog; OK keeps what was set, Cancel changes nothing.
    void ShowSettingsDialog();
    // Replaces the settings with those of a settings file. Values that were out
    // of range or unreadable are reported in one message.
    void LoadSettings(const QString& path);
    // Starts the operation dialog from the current settings.
    void PrepareOperationDialog();
    // Lets the operator set up the listed operations; `canceled` is true when
    // the operator cancelled, and then nothing changes.
    void ShowOperationDialog(const std::vector<int32_t>& codes, bool& canceled);
    // Reads `input`, applies the settings to every page and writes `output`
    // (new file, then rename, replacing any file there). `flag` is unused.
    void ProcessFile(const std::string& input, const std::string& output, bool flag = false);
    // ProcessFile on given settings, touching no engine: safe on any thread,
    // several at once (the batch workers each run one).
    static void ProcessFileWith(const std::string& input, const std::string& output,
                                const CleanupSettings& settings);

    const CleanupSettings& Settings() const { return m_settings; }
    void SetSettings(const CleanupSettings& s);
    void SetPrompts(Prompts& prompts) { m_prompts = &prompts; }

private:
    Prompts* m_prompts;
    CleanupSettings m_settings;
    CleanupSettings m_operationBase;
    bool m_prepared = false;
};
