/*
 * Builds the settings dialogs from the tables of CleanupSections() and CleanupParams() instead of
 * from hand-made forms. The constructor makes one checkable group per requested section and one
 * widget per parameter, named after its section and key. SetValues and Values later find the
 * widgets by those names, so the three must agree on naming and on which widget class belongs to
 * which kind. Settings that have no widget travel through m_shown or the base the caller passes.
 */
#include "components/cleanup/CleanupSettingsDialog.h"

#include "platform/Prompts.h"
#include "platform/SystemError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The macro only marks the text for translation; tr(Title) translates it where it is used, so the
// context named here must be the class name.
const char* const Title = QT_TRANSLATE_NOOP("CleanupSettingsDialog", "Enhancement Settings");

// Gives "Deskew.MaxAngle", for example. The constructor sets this name and SetValues and Values
// search for it.
QString WidgetName(const CleanupParam& p) {
    return QString(p.section) + '.' + p.key;
}

QString Translated(const char* text) {
    return QCoreApplication::translate("CleanupSettings", text);
}

// The shown names of a choice; the names before '=' are the settings' own and
// must come back unchanged from the translation, else the English labels show.
QStringList ChoiceLabels(const CleanupParam& p) {
    CleanupParam translated = p;
    // `translated` only borrows this buffer, so `text` must live until the labels have been split
    // into strings of their own.
    const QByteArray text = Translated(p.choices).toUtf8();
    translated.choices = text.constData();
    return translated.ChoiceNames() == p.ChoiceNames() ? translated.ChoiceLabels() : p.ChoiceLabels();
}
} // namespace

QString CleanupSettingsDialog::FileFilter() {
    return tr("Enhancement Settings (*.INI)|*.INI|All Files (*.*)|*.*");
}

// Lays the widgets out but fills in no settings; that is left to SetValues.
CleanupSettingsDialog::CleanupSettingsDialog(Kind kind, const QStringList& sections, Prompts& prompts,
                                             QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_sections(sections) {
    setWindowTitle(kind == AllSettings ? tr(Title) : tr("Enhancement Operations"));
    auto* grid = new QGridLayout;
    // Up to four groups stand in a single column, more are spread over three.
    const int columns = sections.size() > 4 ? 3 : 1;
    int index = 0;
    // Walking the table rather than `sections` keeps the groups in the table's order, whatever
    // order the caller lists them in.
    for (const CleanupSection& section : CleanupSections()) {
        if (!sections.contains(section.name))
            continue;
        auto* group = new QGroupBox(Translated(section.title));
        group->setObjectName(section.name);
        // The check box in the group's title stands for the section's "Enabled" switch. Qt
        // disables the widgets of an unchecked group, but they keep their values.
        group->setCheckable(true);
        auto* form = new QFormLayout(group);
        for (const CleanupParam* p : CleanupParamsOf(section.name)) {
            // "Enabled" gets no check box of its own; its label becomes a sentence at the top of
            // the group.
            if (p->kind == CleanupParam::Switch && qstrcmp(p->key, "Enabled") == 0) {
                auto* what = new QLabel(Translated(p->label) + '.');
                what->setWordWrap(true);
                form->addRow(what);
                continue;
            }
            QWidget* w = nullptr;
            if (p->kind == CleanupParam::Switch) {
                w = new QCheckBox;
            } else if (p->kind == CleanupParam::Number) {
                auto* spin = new QDoubleSpinBox;
                // A typed number reads the same in every locale, as in the settings files.
                QLocale c = QLocale::c();
                c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
                spin->setLocale(c);
                spin->setRange(p->min, p->max);
                spin->setDecimals(p->decimals);
                // Any parameter with decimals steps by 0.1, also one with two decimals such as
                // Sensitivity; finer values can be typed.
                spin->setSingleStep(p->decimals > 0 ? 0.1 : 1.0);
                // An empty unit, one that starts with the closing zero, gets no suffix.
                if (*p->unit)
                    spin->setSuffix(QString(" ") + Translated(p->unit));
                w = spin;
            } else {
                auto* combo = new QComboBox;
                combo->addItems(ChoiceLabels(*p));
                w = combo;
            }
            w->setObjectName(WidgetName(*p));
            form->addRow(Translated(p->label) + ':', w);
        }
        // Fills the grid row by row: with three columns, index 4 lands in row 1, column 1.
        grid->addWidget(group, index / columns, index % columns);
        ++index;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("Buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (kind == AllSettings) {
        struct Extra {
            const char* name;
            const char* text;
            void (CleanupSettingsDialog::*slot)();
        };
        // The texts are only marked here and go through tr() in the loop below.
        const Extra extras[] = {{"Load", QT_TR_NOOP("&Load..."), &CleanupSettingsDialog::LoadFromFile},
                                {"Save", QT_TR_NOOP("&Save..."), &CleanupSettingsDialog::SaveToFile}};
        for (const Extra& e : extras) {
            // A button with the action role does not close the dialog, so loading and saving leave
            // it open.
            QPushButton* b = buttons->addButton(tr(e.text), QDialogButtonBox::ActionRole);
            b->setObjectName(e.name);
            connect(b, &QPushButton::clicked, this, e.slot);
        }
        QPushButton* defaults = buttons->addButton(QDialogButtonBox::RestoreDefaults);
        defaults->setObjectName("Defaults");
        // Changes only what the dialog holds; the caller gets the defaults when it asks for
        // Values.
        connect(defaults, &QPushButton::clicked, this, [this] { SetValues(CleanupSettings()); });
    }
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(buttons);
}

void CleanupSettingsDialog::SetValues(const CleanupSettings& s) {
    // Kept whole, so that SaveToFile can also write the settings of groups this dialog does not
    // show.
    m_shown = s;
    for (const CleanupParam& p : CleanupParams()) {
        // Sections that were not asked for have no widgets, and findChild would return null for
        // them.
        if (!m_sections.contains(p.section))
            continue;
        if (p.kind == CleanupParam::Switch && qstrcmp(p.key, "Enabled") == 0) {
            findChild<QGroupBox*>(p.section)->setChecked(s.*p.flag);
        } else if (p.kind == CleanupParam::Switch) {
            findChild<QCheckBox*>(WidgetName(p))->setChecked(s.*p.flag);
        } else if (p.kind == CleanupParam::Number) {
            // The spin box rounds to its decimals: a hole diameter of 4.56 shows, and later reads
            // back, as 4.6.
            findChild<QDoubleSpinBox*>(WidgetName(p))->setValue(s.*p.number);
        } else {
            findChild<QComboBox*>(WidgetName(p))->setCurrentIndex(s.*p.choice);
        }
    }
}

CleanupSettings CleanupSettingsDialog::Values(const CleanupSettings& base) const {
    // Starting from `base` leaves the parameters of hidden groups as the caller had them, apart
    // from the clamping at the end.
    CleanupSettings s = base;
    for (const CleanupParam& p : CleanupParams()) {
        if (!m_sections.contains(p.section))
            continue;
        if (p.kind == CleanupParam::Switch && qstrcmp(p.key, "Enabled") == 0)
            s.*p.flag = findChild<QGroupBox*>(p.section)->isChecked();
        else if (p.kind == CleanupParam::Switch)
            s.*p.flag = findChild<QCheckBox*>(WidgetName(p))->isChecked();
        else if (p.kind == CleanupParam::Number)
            s.*p.number = findChild<QDoubleSpinBox*>(WidgetName(p))->value();
        else
            s.*p.choice = findChild<QComboBox*>(WidgetName(p))->currentIndex();
    }
    // Widgets limit single values but not pairs: a smallest hole of 10 with a largest of 6 comes
    // back as 6 and 6. The notes are dropped, so the user is not told.
    ClampSettings(s);
    return s;
}

// The only group boxes are those of the sections, so this switches on every operation shown and
// leaves the other parameters alone.
void CleanupSettingsDialog::CheckAllGroups() {
    for (QGroupBox* g : findChildren<QGroupBox*>())
        g->setChecked(true);
}

void CleanupSettingsDialog::SaveToFile() {
    const QString path = m_prompts.SaveFileDialog(tr("Save Enhancement Settings"), FileFilter(), QString());
    // Without a path nothing is written and no message appears.
    if (path.isEmpty())
        return;
    try {
        // Saves what the widgets show now, with m_shown supplying the groups that are not
        // displayed.
        WriteSettingsFile(QFile::encodeName(path).toStdString(), Values(m_shown));
    } catch (const SystemError& e) {
        m_prompts.MessageBox(
            tr("The settings could not be saved: %1").arg(QString::fromStdString(e.description())),
            tr(Title));
    }
}

void CleanupSettingsDialog::LoadFromFile() {
    const QString path = m_prompts.OpenFileDialog(tr("Load Enhancement Settings"), FileFilter(), QString());
    if (path.isEmpty())
        return;
    try {
        QStringList notes;
        // When reading throws, SetValues is not reached and the dialog keeps its present values.
        const CleanupSettings loaded = ReadSettingsFile(QFile::encodeName(path).toStdString(), &notes);
        // The adjusted values are put on show before the message that explains them.
        SetValues(loaded);
        if (!notes.isEmpty())
            m_prompts.MessageBox(AdjustedSettingsMessage(notes), tr(Title));
    } catch (const SystemError& e) {
        m_prompts.MessageBox(
            tr("The settings could not be loaded: %1").arg(QString::fromStdString(e.description())),
            tr(Title));
    }
}
