/*
 * Builds one tab for each page identifier the control reports and reduces every page, whatever its
 * kind, to two closures in m_pages: one asks whether it is dirty, the other writes it. Apply and
 * the button state work on these pairs alone. A page announces edits through DirtyChanged, which
 * re-evaluates the Apply button, while OK applies first and closes the dialog only on success.
 */
#include "hyperlink/designer/PropertyFrame.h"

#include "hyperlink/designer/StandardPages.h"
#include "platform/Controls.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PropertyFrame::PropertyFrame(controls::ControlHost& host, controls::HostedControl& control, QWidget* parent)
    : QDialog(parent), m_tabs(new QTabWidget(this)) {
    setObjectName("PropertyFrame");
    setWindowTitle("Property Pages");
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    for (const ctl::Guid& clsid : control.PropertyPages()) {
        if (clsid == ctl::CLSID_StandardColorPage) {
            auto* page = new ColorPage(control, m_tabs);
            connect(page, &ColorPage::DirtyChanged, this, &PropertyFrame::UpdateApply);
            m_tabs->addTab(page, "Color");
            m_pages.push_back({[page] { return page->IsDirty(); }, [page] { page->Apply(); }});
        } else if (clsid == ctl::CLSID_StandardFontPage) {
            auto* page = new FontPage(control, m_tabs);
            connect(page, &FontPage::DirtyChanged, this, &PropertyFrame::UpdateApply);
            m_tabs->addTab(page, "Font");
            m_pages.push_back({[page] { return page->IsDirty(); }, [page] { page->Apply(); }});
        } else {
            // A page that cannot be created or bound to the control is reported and left out, and
            // the remaining pages still get their tabs.
            try {
                std::unique_ptr<controls::HostedPage> page = host.CreatePage(clsid, m_tabs);
                controls::HostedPage* raw = page.get();
                page->SetObjects(std::vector<controls::HostedControl*>{&control});
                connect(raw, &controls::HostedPage::DirtyChanged, this, &PropertyFrame::UpdateApply);
                m_tabs->addTab(raw->Widget(), raw->Widget()->windowTitle());
                // The closures hold a plain pointer, valid because m_hosted keeps the page until
                // the destructor runs.
                m_pages.push_back({[raw] { return raw->IsDirty(); }, [raw] { raw->Apply(); }});
                m_hosted.push_back(std::move(page));
            } catch (const SystemError& e) {
                QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(e.what()));
            }
        }
    }
    connect(m_apply, &QPushButton::clicked, this, &PropertyFrame::Apply);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Apply())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateApply();
}

// The library pages are destroyed by their own library, while the tabs still hold them.
PropertyFrame::~PropertyFrame() {
    // The tab widget is a child of the dialog and is deleted only after this body, in the base
    // class destructor.
    m_hosted.clear();
}

// Pages are written in tab order up to the first refusal. If the second of three dirty pages
// refuses, the first stays written, the third is not tried, and the result is false, which keeps
// the dialog open after OK.
bool PropertyFrame::Apply() {
    bool wrote = false;
    for (Page& page : m_pages) {
        if (!page.dirty())
            continue;
        // A page that refuses a value may have written the properties before it.
        wrote = true;
        try {
            page.apply();
        } catch (const SystemError& e) {
            // Emitted before the message box blocks, so listeners show the values already written
            // while the warning is open.
            emit Applied();
            QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(e.what()));
            UpdateApply();
            return false;
        }
    }
    if (wrote)
        emit Applied();
    UpdateApply();
    return true;
}

void PropertyFrame::UpdateApply() {
    bool dirty = false;
    for (Page& page : m_pages)
        dirty |= page.dirty();
    m_apply->setEnabled(dirty);
}
