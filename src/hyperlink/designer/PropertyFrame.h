#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QTabWidget;
namespace controls {
class ControlHost;
class HostedControl;
class HostedPage;
} // namespace controls

// The property pages a control offers, in its order, under one OK, Cancel
// and Apply: the control's own pages from its library, and the host's
// standard colour and font pages.
class PropertyFrame : public QDialog {
    Q_OBJECT
public:
    PropertyFrame(controls::ControlHost& host, controls::HostedControl& control, QWidget* parent);
    ~PropertyFrame() override;

    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* ApplyButton() const { return m_apply; }
    // Applies every changed page; a refusal is reported and ends the Apply.
    bool Apply();

signals:
    // Some page wrote to the control (also when a later one refused).
    void Applied();

private:
    struct Page {
        std::function<bool()> dirty;
        std::function<void()> apply;
    };
    void UpdateApply();

    QTabWidget* m_tabs;
    QPushButton* m_apply;
    std::vector<std::unique_ptr<controls::HostedPage>> m_hosted;
    std::vector<Page> m_pages;
};
