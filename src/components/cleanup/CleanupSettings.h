#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Everything the engine does to a page, with the defaults an operator starts
// from. Sizes are in physical units (millimetres, degrees, dpi) and are
// turned into pixels with each image's own resolution.
struct CleanupSettings {
    enum Format { SameFormat, TiffG4, TiffLzw, Png, Jpeg };
    enum Depth { SameDepth, Bilevel, Grey, Colour };
    enum ResizeMode { ByPercent, ToPageSize };
    enum PageSize { A4, A3, A5, Letter, Legal };

    bool orientationOn = false;

    bool deskewOn = true;
    double deskewMaxAngle = 5.0; // degrees

    bool borderOn = true;

    bool holesOn = false;
    double holeMinDiameter = 4.5; // mm
    double holeMaxDiameter = 9.0; // mm
    double holeMargin = 25.0;     // mm from the page edge

    bool linesOn = false;
    bool linesHorizontal = true;
    bool linesVertical = true;
    double lineMinLength = 30.0;   // mm
    double lineMaxThickness = 0.8; // mm

    bool despeckleOn = true;
    double despeckleSize = 3.0; // pixels at 300 dpi

    bool cropOn = false;
    double cropMargin = 5.0; // mm

    bool binarizeOn = false;
    bool binarizeNormalize = true;
    double binarizeSensitivity = 0.3; // the Sauvola factor k

    bool convertOn = false;
    int convertFormat = SameFormat;
    int convertDepth = SameDepth;
    double jpegQuality = 85;

    bool resizeOn = false;
    int resizeMode = ByPercent;
    double resizePercent = 100;
    int resizePageSize = A4;

    bool resolutionOn = false;
    double resolutionDpi = 300;

    bool operator==(const CleanupSettings&) const = default;
};

// One setting as the settings file and the dialogs know it.
struct CleanupParam {
    enum Kind { Switch, Number, Choice };
    const char* section;
    const char* key;
    const char* label;
    const char* unit; // shown after numbers; empty for none
    Kind kind;
    double min = 0;
    double max = 0;
    int decimals = 0;
    bool CleanupSettings::*flag = nullptr;
    double CleanupSettings::*number = nullptr;
    int CleanupSettings::*choice = nullptr;
    const char* choices = nullptr; // Choice: "Name=Label|Name=Label|..."

    QStringList ChoiceNames() const;
    QStringList ChoiceLabels() const;
};

// One group of the dialogs and one section of the settings file, in the
// order the engine applies them. `code` is the operation code the operation
// dialog shows it for (0 for the cleanup groups).
struct CleanupSection {
    const char* name;
    const char* title;
    int code;
};

const std::vector<CleanupSection>& CleanupSections();
const std::vector<CleanupParam>& CleanupParams();
std::vector<const CleanupParam*> CleanupParamsOf(const char* section);

// Brings every value into its range; returns one line per value changed.
QStringList ClampSettings(CleanupSettings& s);

// The one message that reports the values a settings file had to have adjusted.
QString AdjustedSettingsMessage(const QStringList& notes);

// Settings files: one section per group, named keys. Reading starts from the
// defaults; unknown sections and keys are ignored; a value that is out of range
// is clamped, one that is not a number keeps its default, and each becomes
// one line of *notes. Throws SystemError when the file cannot be read or holds
// no enhancement settings at all.
CleanupSettings ReadSettingsFile(const std::string& path, QStringList* notes);
QByteArray SettingsFileText(const CleanupSettings& s);
void WriteSettingsFile(const std::string& path, const CleanupSettings& s); // atomic
