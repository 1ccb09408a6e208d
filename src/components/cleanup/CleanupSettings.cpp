/*
 * Drives all work on cleanup settings from one table, where an entry holds a setting's section,
 * key, range and the member of CleanupSettings it lives in. Reading starts from the defaults,
 * looks up each line's section and key in the table, stores the value through the member pointer,
 * clamps it and notes what changed. Writing walks the same table, so both directions agree on
 * names and choices. The tables are built on first use and stay until the program ends, which is
 * why pointers into them can be handed out.
 */
#include "components/cleanup/CleanupSettings.h"

#include "imaging/PixChecks.h"
#include "platform/Fs.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <cmath>

namespace {
using S = CleanupSettings;
using P = CleanupParam;

// The kind decides which of the three member pointers is set; the other two stay null, so code
// must look at `kind` before it follows one.
P Switch(const char* section, const char* key, const char* label, bool S::*flag) {
    P p{section, key, label, "", P::Switch};
    p.flag = flag;
    return p;
}
P Number(const char* section, const char* key, const char* label, const char* unit, double min, double max,
         int decimals, double S::*number) {
    // The braces fill the fields in the order CleanupParam declares them, so moving a field there
    // changes what these values mean.
    P p{section, key, label, unit, P::Number, min, max, decimals};
    p.number = number;
    return p;
}
P Choice(const char* section, const char* key, const char* label, const char* choices, int S::*choice) {
    P p{section, key, label, "", P::Choice};
    p.choice = choice;
    p.choices = choices;
    // The highest valid index, since the separators number one less than the choices:
    // "Percent=...|PageSize=..." has one '|', so the indexes run from 0 to 1.
    p.max = QString(choices).count('|');
    return p;
}
} // namespace

// The part before the first '=' is the name that settings files use; its position in the list is
// the value stored in the int member.
QStringList CleanupParam::ChoiceNames() const {
    QStringList out;
    for (const QString& c : QString(choices).split('|'))
        out << c.section('=', 0, 0);
    return out;
}

// Takes everything after the first '=', so a label may itself hold an '='.
QStringList CleanupParam::ChoiceLabels() const {
    QStringList out;
    for (const QString& c : QString(choices).split('|'))
        out << c.section('=', 1);
    return out;
}

// The names must match the `section` texts of CleanupParams() exactly, because CleanupParamsOf
// compares them with case; a name that differs would give a group without parameters.
const std::vector<CleanupSection>& CleanupSections() {
    static const std::vector<CleanupSection> sections = {
        {"Orientation", "Orientation", 0},
        {"Deskew", "Deskew", 0},
        {"BlackBorder", "Black Border Removal", 0},
        {"HolePunch", "Hole-Punch Removal", 0},
        {"LineRemoval", "Line Removal", 0},
        {"Despeckle", "Despeckle", 0},
        {"AutoCrop", "Intelligent Cropping", 0},
        {"Binarize", "Background and Binarisation", 0},
        {"Resize", "Resize", 460},
        {"Resolution", "Change Resolution", 340},
        {"Convert", "Convert", 540},
    };
    return sections;
}

// Entries of one section must stay together, as SettingsFileText starts a new header whenever the
// section changes. The names of a choice must stand in the order of its enum, because the position
// is what gets stored: in "Same|TiffG4|TiffLzw|Png|Jpeg" Png is 3, the same as
// CleanupSettings::Png.
const std::vector<CleanupParam>& CleanupParams() {
    static const std::vector<CleanupParam> params = {
        Switch("Orientation", "Enabled", "Turn sideways and upside-down pages", &S::orientationOn),
        Switch("Deskew", "Enabled", "Straighten skewed pages", &S::deskewOn),
        Number("Deskew", "MaxAngle", "Largest skew", "deg", 0.1, 15, 1, &S::deskewMaxAngle),
        Switch("BlackBorder", "Enabled", "Remove dark borders at the page edges", &S::borderOn),
        Switch("HolePunch", "Enabled", "Remove punched holes", &S::holesOn),
        Number("HolePunch", "MinDiameter", "Smallest hole", "mm", 2, 15, 1, &S::holeMinDiameter),
        Number("HolePunch", "MaxDiameter", "Largest hole", "mm", 2, 15, 1, &S::holeMaxDiameter),
        Number("HolePunch", "Margin", "Search from the edges", "mm", 5, 60, 0, &S::holeMargin),
        Switch("LineRemoval", "Enabled", "Remove long thin lines", &S::linesOn),
        Switch("LineRemoval", "Horizontal", "Horizontal lines", &S::linesHorizontal),
        Switch("LineRemoval", "Vertical", "Vertical lines", &S::linesVertical),
        Number("LineRemoval", "MinLength", "Shortest line", "mm", 5, 500, 0, &S::lineMinLength),
        Number("LineRemoval", "MaxThickness", "Thickest line", "mm", 0.1, 5, 1, &S::lineMaxThickness),
        Switch("Despeckle", "Enabled", "Remove isolated specks", &S::despeckleOn),
        Number("Despeckle", "MaxSize", "Largest speck", "px at 300 dpi", 1, 20, 0, &S::despeckleSize),
        Switch("AutoCrop", "Enabled", "Crop to the content", &S::cropOn),
        Number("AutoCrop", "Margin", "Margin around the content", "mm", 0, 50, 0, &S::cropMargin),
        Switch("Binarize", "Enabled", "Make grey and colour pages black and white", &S::binarizeOn),
        Switch("Binarize", "Normalize", "Even out the background first", &S::binarizeNormalize),
        Number("Binarize", "Sensitivity", "Sensitivity", "", 0.05, 0.8, 2, &S::binarizeSensitivity),
        Switch("Resize", "Enabled", "Resize the image", &S::resizeOn),
        Choice("Resize", "Mode", "Resize", "Percent=By percent|PageSize=To a page size", &S::resizeMode),
        Number("Resize", "Percent", "Scale", "%", 5, 400, 0, &S::resizePercent),
        Choice("Resize", "PageSize", "Page size", "A4=A4|A3=A3|A5=A5|Letter=Letter|Legal=Legal",
               &S::resizePageSize),
        Switch("Resolution", "Enabled", "Change the resolution", &S::resolutionOn),
        Number("Resolution", "Dpi", "New resolution", "dpi", 50, 1200, 0, &S::resolutionDpi),
        Switch("Convert", "Enabled", "Convert the image", &S::convertOn),
        Choice("Convert", "Format", "Format",
               "Same=Same as the input|TiffG4=TIFF G4|TiffLzw=TIFF LZW|Png=PNG|Jpeg=JPEG", &S::convertFormat),
        Choice("Convert", "Depth", "Colours",
               "Same=Same as the input|Bilevel=Black and white|Grey=Grey|Colour=Colour", &S::convertDepth),
        Number("Convert", "JpegQuality", "JPEG quality", "", 10, 100, 0, &S::jpegQuality),
    };
    return params;
}

// The pointers lead into the static table, so they stay valid after the returned vector is gone. A
// section that is not in the table gives an empty list.
std::vector<const CleanupParam*> CleanupParamsOf(const char* section) {
    std::vector<const CleanupParam*> out;
    for (const CleanupParam& p : CleanupParams())
        if (qstrcmp(p.section, section) == 0)
            out.push_back(&p);
    return out;
}

namespace {
// Uses the C locale, so a file written under one locale reads back under another. Six significant
// digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
QString Shown(double v) {
    return QLocale::c().toString(v, 'g', 6);
}
} // namespace

namespace {
// Brings one value into its range; returns the note for a value changed, else empty.
QString ClampParam(const CleanupParam& p, CleanupSettings& s) {
    if (p.kind == P::Number) {
        // A reference to the member itself, so the assignment below changes the caller's settings.
        double& v = s.*p.number;
        // Infinities and NaN go to the minimum, because std::clamp cannot bring a NaN into range.
        // A finite MaxAngle of 40 becomes 15.
        const double c = std::isfinite(v) ? std::clamp(v, p.min, p.max) : p.min;
        const QString note =
            c != v || !std::isfinite(v)
                ? QString("[%1] %2=%3 was set to %4").arg(p.section, p.key, Shown(v), Shown(c))
                : QString();
        // Assigned only after the note is made, since the note quotes the old value.
        v = c;
        return note;
    }
    if (p.kind == P::Choice) {
        int& v = s.*p.choice;
        // Clamping comes before the name is looked up, which keeps the index inside the list:
        // Format=9 becomes 4 and the note says "was set to Jpeg".
        const int c = std::clamp(v, 0, int(p.max));
        const QString note =
            c != v ? QString("[%1] %2=%3 was set to %4").arg(p.section, p.key).arg(v).arg(p.ChoiceNames()[c])
                   : QString();
        v = c;
        return note;
    }
    // A switch has no range to leave.
    return {};
}
} // namespace

QStringList ClampSettings(CleanupSettings& s) {
    QStringList notes;
    for (const CleanupParam& p : CleanupParams()) {
        const QString note = ClampParam(p, s);
        if (!note.isEmpty())
            notes << note;
    }
    // Compared after the loop, when both diameters already lie within 2 to 15 mm; lowering the
    // smaller one to the larger therefore keeps it in range. With 12 and 9 the minimum becomes 9.
    if (s.holeMinDiameter > s.holeMaxDiameter) {
        notes << QString("[HolePunch] MinDiameter=%1 was set to %2")
                     .arg(Shown(s.holeMinDiameter), Shown(s.holeMaxDiameter));
        s.holeMinDiameter = s.holeMaxDiameter;
    }
    return notes;
}

QString AdjustedSettingsMessage(const QStringList& notes) {
    return "Some values in the settings file were adjusted:\n" + notes.join('\n');
}

namespace {
// Besides the words, any number is accepted and everything but zero means on, so the "1" and "0"
// that SettingsFileText writes read back. For other text *ok ends up false and the result means
// nothing.
bool ParseSwitch(const QString& text, bool* ok) {
    const QString t = text.toLower();
    *ok = true;
    if (t == "true" || t == "yes" || t == "on")
        return true;
    if (t == "false" || t == "no" || t == "off")
        return false;
    const double v = QLocale::c().toDouble(t, ok);
    return *ok && v != 0;
}
} // namespace

CleanupSettings ReadSettingsFile(const std::string& path, QStringList* notes) {
    constexpr int64_t MaxBytes = 1 << 20;
    // The length is checked before the read, so that a huge file picked by mistake is not loaded
    // into memory. A file of exactly 1048576 bytes still passes.
    const int64_t length = fs::FileLength(path);
    if (length > MaxBytes)
        cleanup::Fail(cleanup::EngineError::BadSettingsFile,
                      "cannot load enhancement settings: " + path + " is too large to be a settings file");
    const std::vector<uint8_t> bytes = fs::ReadAll(path);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));

    // Keys are lower-case "section/key", such as "convert/format", so the case used in the file
    // does not matter.
    QHash<QString, const CleanupParam*> byKey;
    QHash<QString, bool> knownSection;
    for (const CleanupParam& p : CleanupParams()) {
        byKey.insert(QString(p.section).toLower() + '/' + QString(p.key).toLower(), &p);
        knownSection.insert(QString(p.section).toLower(), true);
    }

    CleanupSettings s;
    QStringList found;
    bool anySection = false;
    QString section;
    for (QString line : text.split('\n')) {
        // Trimming also removes the '\r' that splitting at '\n' leaves on files with CRLF line
        // ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // An unknown section is remembered too, so that its keys find no entry instead of
            // counting towards the section before it.
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            // One known header is enough for the file to be accepted, even with no keys under it.
            anySection = anySection || knownSection.contains(section);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Skips lines without an '=' and lines with nothing before it.
        if (eq <= 0)
            continue;
        // A key that is not in the table gives a null pointer. Keys ahead of the first header are
        // looked up as "/key" and so match nothing.
        const CleanupParam* p = byKey.value(section + '/' + line.left(eq).trimmed().toLower());
        if (!p)
            continue;
        const QString value = line.mid(eq + 1).trimmed();
        bool ok = false;
        if (p->kind == P::Switch) {
            const bool v = ParseSwitch(value, &ok);
            if (ok)
                s.*p->flag = v;
        } else if (p->kind == P::Number) {
            const double v = QLocale::c().toDouble(value, &ok);
            // Text such as "nan" or "inf" can convert to a number, so it is turned down here and
            // reported as invalid rather than clamped.
            ok = ok && std::isfinite(v);
            if (ok)
                s.*p->number = v;
        } else {
            const QStringList names = p->ChoiceNames();
            // Names are tried first and a plain index second: "png" and "3" both select Png.
            int index = -1;
            for (int i = 0; i < names.size() && index < 0; ++i)
                if (names[i].compare(value, Qt::CaseInsensitive) == 0)
                    index = i;
            ok = index >= 0;
            if (!ok)
                index = value.toInt(&ok); // a number out of range is clamped below
            if (ok)
                s.*p->choice = index;
        }
        // Reported in the order of the file: each value is brought into range here.
        if (ok) {
            const QString note = ClampParam(*p, s);
            if (!note.isEmpty())
                found << note;
        }
        if (!ok)
            found << QString("[%1] %2=%3 is not a valid value; %4 is used")
                         .arg(p->section, p->key, value,
                              p->kind == P::Number   ? Shown(CleanupSettings().*p->number)
                              : p->kind == P::Switch ? QString::number(int(CleanupSettings().*p->flag))
                                                     : p->ChoiceNames()[CleanupSettings().*p->choice]);
    }
    // Judged only after the whole file is read, since the first known section may come late.
    if (!anySection)
        cleanup::Fail(cleanup::EngineError::BadSettingsFile,
                      "cannot load enhancement settings: " + path + " holds no enhancement settings");
    // The values were clamped one by one above and the defaults lie in range, so only the
    // comparison of the two hole diameters can add a note here. It has to wait for the end because
    // the file may give them in either order.
    found << ClampSettings(s);
    if (notes)
        *notes = found;
    return s;
}

// The first line starts with ';', which ReadSettingsFile skips as a comment.
QByteArray SettingsFileText(const CleanupSettings& s) {
    QByteArray out = "; Vantrel enhancement settings\r\n";
    const char* section = nullptr;
    for (const CleanupParam& p : CleanupParams()) {
        // The null test comes first because no section is open before the first parameter.
        if (!section || qstrcmp(section, p.section) != 0) {
            section = p.section;
            out += QByteArray("\r\n[") + section + "]\r\n";
        }
        // Choices are written by name rather than by index; value() gives an empty text for an
        // index outside the list.
        QString value;
        if (p.kind == P::Switch)
            value = s.*p.flag ? "1" : "0";
        else if (p.kind == P::Number)
            value = Shown(s.*p.number);
        else
            value = p.ChoiceNames().value(s.*p.choice);
        out += QByteArray(p.key) + '=' + value.toUtf8() + "\r\n";
    }
    return out;
}

void WriteSettingsFile(const std::string& path, const CleanupSettings& s) {
    // The whole text is built before the file is touched.
    const QByteArray text = SettingsFileText(s);
    fs::WriteAtomically(path, text.constData(), size_t(text.size()));
}
