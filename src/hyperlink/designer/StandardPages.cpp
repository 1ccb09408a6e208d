/*
 * Provides the host's colour and font pages for a control's properties. Each page reads current
 * values from the control, keeps edits to itself and emits DirtyChanged, and writes only in Apply.
 * The colour page collects pending values by property name, so several colours can be edited
 * before one Apply; the font page writes the whole font at once.
 */
#include "hyperlink/designer/StandardPages.h"

#include "platform/Controls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace {

// Red is in the lowest byte: 0x000080FF becomes red 255, green 128, blue 0. A set top bit marks a
// system colour, which has no fixed RGB value and gives an invalid QColor.
QColor ToQColor(uint32_t c) {
    if (c & 0x80000000u)
        return {};
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

// The reverse packing; alpha is dropped and the top byte stays zero, so a chosen colour is never
// taken for a system colour.
uint32_t FromQColor(const QColor& c) {
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

} // namespace

ColorPage::ColorPage(controls::HostedControl& control, QWidget* parent)
    : QWidget(parent), m_control(control), m_properties(new QComboBox(this)),
      m_swatch(new QPushButton(this)) {
    setObjectName("ColorPage");
    for (const controls::Member& m : control.Members())
        if (m.kind == ctl::MEMBER_PROPERTY && m.type == ctl::VT_COLOR)
            m_properties->addItem(m.name);
    auto* form = new QFormLayout(this);
    form->addRow("Property:", m_properties);
    form->addRow("Color:", m_swatch);
    connect(m_properties, &QComboBox::currentIndexChanged, this, &ColorPage::Show);
    connect(m_swatch, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(m_swatch->palette().color(QPalette::Button), this);
        if (chosen.isValid())
            SetColor(chosen);
    });
    // The list was filled before its signal was connected, so the first property has to be shown
    // explicitly.
    Show();
}

void ColorPage::Show() {
    const QString name = m_properties->currentText();
    if (name.isEmpty())
        return;
    // A pending edit takes precedence over the control's value, so switching between properties
    // does not hide unapplied choices.
    auto it = m_changed.find(name);
    const uint32_t value = it != m_changed.end() ? it->second : m_control.Get(name).toUInt();
    const QColor c = ToQColor(value);
    // A system colour is shown by its number without the top bit: 0x80000012 reads "System colour
    // 18".
    m_swatch->setText(c.isValid() ? c.name() : QString("System colour %1").arg(value & 0x7fffffffu));
    QPalette pal = m_swatch->palette();
    if (c.isValid())
        pal.setColor(QPalette::Button, c);
    m_swatch->setPalette(pal);
}

void ColorPage::SetColor(const QColor& color) {
    m_changed[m_properties->currentText()] = FromQColor(color);
    Show();
    emit DirtyChanged();
}

void ColorPage::Apply() {
    for (auto it = m_changed.begin(); it != m_changed.end();) {
        m_control.Put(it->first, uint(it->second)); // a refusal leaves the rest for the next Apply
        // An entry is dropped only after its write succeeded, and erase returns the next one to
        // continue with.
        it = m_changed.erase(it);
    }
    emit DirtyChanged();
}

FontPage::FontPage(controls::HostedControl& control, QWidget* parent)
    : QWidget(parent), m_control(control), m_family(new QFontComboBox(this)),
      m_size(new QDoubleSpinBox(this)), m_bold(new QCheckBox("Bold", this)),
      m_italic(new QCheckBox("Italic", this)), m_underline(new QCheckBox("Underline", this)),
      m_strikeout(new QCheckBox("Strikeout", this)) {
    setObjectName("FontPage");
    const QFont f = control.Get("Font").value<QFont>();
    m_family->setCurrentFont(f);
    // The range must be set before the value, because the spin box clamps to its default maximum
    // of 99.99.
    m_size->setRange(1, 2048);
    m_size->setDecimals(2);
    m_size->setValue(f.pointSizeF());
    m_bold->setChecked(f.bold());
    m_italic->setChecked(f.italic());
    m_underline->setChecked(f.underline());
    m_strikeout->setChecked(f.strikeOut());
    auto* form = new QFormLayout(this);
    form->addRow("Font:", m_family);
    form->addRow("Size:", m_size);
    for (QCheckBox* c : {m_bold, m_italic, m_underline, m_strikeout}) {
        form->addRow(c);
        connect(c, &QCheckBox::toggled, this, [this] {
            m_dirty = true;
            emit DirtyChanged();
        });
    }
    // The change signals are connected after the controls are filled, so loading the font does not
    // mark the page dirty.
    auto changed = [this] {
        m_dirty = true;
        emit DirtyChanged();
    };
    connect(m_family, &QFontComboBox::currentFontChanged, this, changed);
    connect(m_size, &QDoubleSpinBox::valueChanged, this, changed);
}

void FontPage::Apply() {
    // Starts from the font chosen in the family box and overrides size and styles with the page's
    // own fields.
    QFont f = m_family->currentFont();
    f.setPointSizeF(m_size->value());
    f.setBold(m_bold->isChecked());
    f.setItalic(m_italic->isChecked());
    f.setUnderline(m_underline->isChecked());
    f.setStrikeOut(m_strikeout->isChecked());
    m_control.PutRef("Font", f);
    // Reached only if the write did not throw, so a refused font stays dirty and can be applied
    // again.
    m_dirty = false;
    emit DirtyChanged();
}
