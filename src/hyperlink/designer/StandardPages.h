#pragma once
#include <QColor>
#include <QFont>
#include <QWidget>
#include <map>

class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QCheckBox;
class QPushButton;
namespace controls {
class HostedControl;
}

// The host's standard pages: the control's colour properties and its font
// properties, read and written by name through its dispatch interface.
class ColorPage : public QWidget {
    Q_OBJECT
public:
    ColorPage(controls::HostedControl& control, QWidget* parent);
    bool IsDirty() const { return !m_changed.empty(); }
    void Apply();
    // Chooses a colour for the property shown (the dialog is skipped in tests).
    void SetColor(const QColor& color);
    QComboBox* Properties() const { return m_properties; }

signals:
    void DirtyChanged();

private:
    void Show();
    controls::HostedControl& m_control;
    QComboBox* m_properties;
    QPushButton* m_swatch;
    std::map<QString, uint32_t> m_changed;
};

class FontPage : public QWidget {
    Q_OBJECT
public:
    FontPage(controls::HostedControl& control, QWidget* parent);
    bool IsDirty() const { return m_dirty; }
    void Apply();

signals:
    void DirtyChanged();

private:
    controls::HostedControl& m_control;
    QFontComboBox* m_family;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QCheckBox* m_strikeout;
    bool m_dirty = false;
};
