#pragma once
#include "platform/ControlAbi.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

// The HyperLink's design-time property page: seven of the control's
// properties as text boxes and check boxes. It always works on the first
// control of the designer's selection and reads and writes it by name
// through its dispatch interface, so every write is announced to the host.
class PropertyPage1 : public QWidget, public ctl::IPropertyPage {
    Q_OBJECT
public:
    explicit PropertyPage1(QWidget* parent);
    ~PropertyPage1() override;

    QCheckBox* chkAutoRedraw;
    QLabel* lblAlignment;
    QLineEdit* txtAlignment;
    QLabel* lblBorderStyle;
    QLineEdit* txtBorderStyle;
    QLabel* lblMousePointer;
    QLineEdit* txtMousePointer;
    QLabel* lblcaption;
    QLineEdit* txtcaption;
    QCheckBox* chkEnabled;
    QLabel* lblURL;
    QLineEdit* txtURL;

    // ctl::IPropertyPage
    void* Widget() override { return static_cast<QWidget*>(this); }
    void SetPageSite(ctl::IPropertyPageSite* site) override { m_site = site; }
    ctl::HRESULT SetObjects(ctl::IDispatch* const* objects, int32_t count) override;
    int32_t IsPageDirty() override { return m_changed ? 1 : 0; }
    ctl::HRESULT Apply(ctl::ErrorInfo* error) override;
    void Destroy() override { delete this; }

    static int LiveObjects();

private:
    void SetChanged(bool changed);
    bool Get(const char* name, ctl::Value* value);
    ctl::HRESULT Put(const char* name, const ctl::Value& value, ctl::ErrorInfo* error);

    ctl::IPropertyPageSite* m_site = nullptr;
    ctl::IDispatch* m_object = nullptr;
    bool m_changed = false;
};
