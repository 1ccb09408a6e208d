/*
 * Shows a link as one label inside a widget that sizes itself to fit, and lets a host drive it
 * through properties and events. The Apply methods change the label and the stored values without
 * telling the host; the setters add the Announce call, except for the popup message. A new
 * caption, font or border ends in Fit, which sizes the widget round the label. The site may be
 * null: announcements are then dropped, while clicks still go out as Qt signals.
 */
#include "hyperlink/HyperLink.h"

#include "hyperlink/Coerce.h"
#include "hyperlink/EventScope.h"
#include "hyperlink/RavelleIds.h"
#include "platform/PropertyBag.h"
#include "platform/QtPrompts.h"
#include "platform/Shell.h"
#include "support/modDebugLog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <atomic>

namespace {

// Counts controls from construction to destruction, for LiveObjects; atomic, so the count holds
// even if threads overlap.
std::atomic<int> g_live{0};

// The control reports its errors in the host's message boxes.
class SitePrompts : public Prompts {
public:
    explicit SitePrompts(ctl::IControlSite* site) : m_site(site) {}
    // With a site, the requested buttons are not passed on and the answer is Ok whatever the host
    // shows. Without one, an ordinary Qt box asks the question.
    Answer MessageBox(const QString& text, const QString& title, Buttons buttons) override {
        if (!m_site)
            return QtPrompts().MessageBox(text, title, buttons);
        m_site->ShowMessage(text.toUtf8().constData(), title.toUtf8().constData());
        return Ok;
    }
    // The control only reports errors, so the input and file dialogs answer at once as if the
    // operator had cancelled.
    QString InputBox(const QString&, const QString&, const QString&, bool* cancelled) override {
        if (cancelled)
            *cancelled = true;
        return {};
    }
    QString OpenFileDialog(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileDialog(const QString&, const QString&, const QString&) override { return {}; }
    QString FolderDialog(const QString&, const QString&) override { return {}; }
    int RunModal(QDialog&) override { return 0; }

private:
    ctl::IControlSite* m_site;
};

// Maps a system colour index to a palette role: index 5 gives Base. An index above 24 falls back
// to entry 15, Button.
QPalette::ColorRole SystemRole(uint32_t index) {
    static const QPalette::ColorRole roles[25] = {
        QPalette::Button,
        QPalette::Window,
        QPalette::Highlight,
        QPalette::Mid,
        QPalette::Window,
        QPalette::Base,
        QPalette::Shadow,
        QPalette::WindowText,
        QPalette::Text,
        QPalette::HighlightedText,
        QPalette::Mid,
        QPalette::Mid,
        QPalette::Dark,
        QPalette::Highlight,
        QPalette::HighlightedText,
        QPalette::Button,
        QPalette::Dark,
        QPalette::PlaceholderText,
        QPalette::ButtonText,
        QPalette::Text,
        QPalette::Light,
        QPalette::Shadow,
        QPalette::Midlight,
        QPalette::ToolTipText,
        QPalette::ToolTipBase,
    };
    return roles[index < 25 ? index : 15];
}

Qt::CursorShape PointerShape(int16_t pointer) {
    switch (pointer) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    case HyperLink::CustomPointer:
        return Qt::PointingHandCursor;
    // Reached for 1 and 4, and for 0 if it were passed; ApplyMousePointer handles 0 itself by
    // removing the cursor.
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

const char* const HyperLink::NewPopupMessage = "There is no help associated with this command\\link";

HyperLink::HyperLink(ctl::IControlSite* site, QWidget* parent) : QWidget(parent), m_site(site) {
    ++g_live;
    setObjectName("HyperLink");
    setFocusPolicy(Qt::StrongFocus);
    // The label must exist before the calls below, since the Apply methods and Fit use it without
    // a null check.
    Label1 = new QLabel("Hyperlink", this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAutoFillBackground(false);
    Label1->installEventFilter(this);
    Label1->setGeometry(0, 0, qRound(660 / TwipsPerPixelX()), qRound(195 / TwipsPerPixelY()));
    resize(qRound(1365 / TwipsPerPixelX()), qRound(420 / TwipsPerPixelY()));
    ApplyForeColor(Navy);
    ApplyMousePointer(CustomPointer);
}

// With no host to call InitNew, the standalone control sets its own defaults.
HyperLink::HyperLink(QWidget* parent) : HyperLink(nullptr, parent) {
    InitNew();
}

HyperLink::~HyperLink() {
    --g_live;
}

int HyperLink::LiveObjects() {
    return g_live;
}

// A twip is 1/1440 inch. At 96 dpi a pixel is 15 twips, so the starting width of 1365 twips
// becomes 91 pixels.
double HyperLink::TwipsPerPixelX() const {
    return 1440.0 / logicalDpiX();
}
double HyperLink::TwipsPerPixelY() const {
    return 1440.0 / logicalDpiY();
}

QColor HyperLink::ToQColor(uint32_t c) {
    // The top bit marks a system colour, looked up in the application palette at the time of the
    // call; the other bits are its index.
    if (c & 0x80000000u)
        return QApplication::palette().color(SystemRole(c & 0x7fffffffu));
    // Red is in the lowest byte, so 0x00FF0000 is pure blue.
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

// Reverses ToQColor for plain colours only: a system colour comes back as its RGB value, not its
// index, and alpha is dropped.
uint32_t HyperLink::FromQColor(const QColor& c) {
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

QFont HyperLink::AmbientFont() const {
    // The parent's or application's font is the starting point and stays in use when there is no
    // site or the site does not answer S_OK.
    QFont f = parentWidget() ? parentWidget()->font() : QApplication::font();
    ctl::Value v;
    if (m_site && m_site->GetAmbientFont(&v) == ctl::S_OK)
        ctl::FontFromText(ctl::TextOf(v), &f);
    ctl::ValueClear(&v);
    return f;
}

void HyperLink::Announce(int32_t dispid) {
    if (m_site)
        m_site->OnChanged(dispid);
}

// Takes over the arguments: they are cleared here once the host has had the event, so the caller
// must not clear them as well.
void HyperLink::Fire(int32_t event, std::vector<ctl::Value> args) {
    if (m_site)
        m_site->FireEvent(event, args.data(), int32_t(args.size()));
    if (event == EVENT_Click)
        emit Click();
    else if (event == EVENT_DblClick)
        emit DblClick();
    for (ctl::Value& v : args)
        ctl::ValueClear(&v);
}

void HyperLink::ReportError(const SystemError& e) {
    SitePrompts prompts(m_site);
    modDebugLog::ShowSystemError(prompts, e.number, QString::fromLocal8Bit(e.what()),
                                 QString::fromStdString(e.source));
}

// ---- backing elements ----

void HyperLink::ApplyForeColor(uint32_t c) {
    m_foreColor = c;
    QPalette pal = Label1->palette();
    // Setting the disabled group too keeps the style from choosing its own grey, so the colour
    // SetEnabled picks is the one shown.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText, ToQColor(c));
    Label1->setPalette(pal);
}

void HyperLink::ApplyLabelFont(const QFont& font) {
    Label1->setFont(font);
    Fit();
}

void HyperLink::ApplyMousePointer(int16_t pointer) {
    // Checked before anything is stored, so a refused value leaves the old pointer in force.
    if (!(pointer >= 0 && pointer <= 15) && pointer != CustomPointer)
        ravelle::Raise(ravelle::InvalidPropertyValue);
    m_mousePointer = pointer;
    QPixmap icon;
    // The icon is used only with CustomPointer and only if it loads; otherwise PointerShape
    // supplies the pointing hand. With 0 the label takes the cursor of the widget around it.
    if (pointer == CustomPointer && !m_mouseIcon.isEmpty() && icon.load(m_mouseIcon))
        Label1->setCursor(QCursor(icon));
    else if (pointer == 0)
        Label1->unsetCursor();
    else
        Label1->setCursor(PointerShape(pointer));
}

void HyperLink::ApplyMouseIcon(const QString& path) {
    m_mouseIcon = path;
    // Applied again so that a new icon shows at once when the pointer is already CustomPointer;
    // for other pointers the path is just kept.
    ApplyMousePointer(m_mousePointer);
}

void HyperLink::ApplyBorderStyle(int16_t style) {
    if (style != 0 && style != 1)
        ravelle::Raise(ravelle::InvalidPropertyValue);
    m_borderStyle = style;
    Label1->setFrameStyle(style ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    Fit();
}

void HyperLink::ApplyAlignment(int16_t alignment) {
    // Indexed by the property value: 0 left, 1 right, 2 centred. The range check below must come
    // before the lookup.
    static const Qt::Alignment flags[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    if (alignment < 0 || alignment > 2)
        ravelle::Raise(ravelle::InvalidPropertyValue);
    m_alignment = alignment;
    Label1->setAlignment(flags[alignment] | Qt::AlignTop);
}

void HyperLink::ApplyCaption(const QString& caption) {
    Label1->setText(caption);
    Fit();
}

void HyperLink::ApplyEnabled(bool b) {
    Label1->setEnabled(b);
}

// ---- fitting ----

void HyperLink::Fit() {
    // Setting the size below can bring a resize event, which calls Fit again; the flag ends that
    // loop.
    if (m_fitting)
        return;
    m_fitting = true;
    EventScope scope("Hyperlink.Resize()");
    try {
        Label1->adjustSize();
        const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
        // The label sits 5 twips in, and the widget is 60 twips larger than the label each way. At
        // 96 dpi the offset rounds to 0 pixels and a label 44 pixels wide gives a widget of 48.
        Label1->move(qRound(5 / tx), qRound(5 / ty));
        // A fixed size: the host cannot make the control larger or smaller.
        setFixedSize(qRound((Label1->width() * tx + 60) / tx), qRound((Label1->height() * ty + 60) / ty));
    } catch (const SystemError& e) {
        ReportError(e);
    }
    m_fitting = false;
}

void HyperLink::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Fit();
}

// ---- properties ----

void HyperLink::SetForeColor(uint32_t c) {
    ApplyForeColor(c);
    Announce(DISPID_ForeColor);
}

bool HyperLink::FontUnderline() const {
    return Label1->font().underline();
}
void HyperLink::SetFontUnderline(bool b) {
    // The font setters change one trait on a copy of the label's font, so the others survive, and
    // refit because the text may take a different space.
    QFont f = Label1->font();
    f.setUnderline(b);
    ApplyLabelFont(f);
    Announce(DISPID_FontUnderline);
}

float HyperLink::FontSize() const {
    // Qt gives -1 here when the font's size was set in pixels.
    return float(Label1->font().pointSizeF());
}
void HyperLink::SetFontSize(float size) {
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(size > 0 && size <= 2048))
        ravelle::Raise(ravelle::InvalidPropertyValue);
    QFont f = Label1->font();
    f.setPointSizeF(size);
    ApplyLabelFont(f);
    Announce(DISPID_FontSize);
}

QString HyperLink::FontName() const {
    return Label1->font().family();
}
void HyperLink::SetFontName(const QString& name) {
    if (name.trimmed().isEmpty())
        ravelle::Raise(ravelle::InvalidPropertyValue);
    QFont f = Label1->font();
    f.setFamily(name);
    ApplyLabelFont(f);
    Announce(DISPID_FontName);
}

bool HyperLink::FontItalic() const {
    return Label1->font().italic();
}
void HyperLink::SetFontItalic(bool b) {
    QFont f = Label1->font();
    f.setItalic(b);
    ApplyLabelFont(f);
    Announce(DISPID_FontItalic);
}

bool HyperLink::FontBold() const {
    return Label1->font().bold();
}
void HyperLink::SetFontBold(bool b) {
    QFont f = Label1->font();
    f.setBold(b);
    ApplyLabelFont(f);
    Announce(DISPID_FontBold);
}

void HyperLink::SetBackColor(uint32_t c) {
    m_backColor = c; // the label is transparent: kept and saved only
    Announce(DISPID_BackColor);
}

void HyperLink::SetURL(const QString& url) {
    m_url = url;
    Announce(DISPID_URL);
}

void HyperLink::SetMousePointer(int16_t pointer) {
    ApplyMousePointer(pointer);
    Announce(DISPID_MousePointer);
}

bool HyperLink::Enabled() const {
    return Label1->isEnabled();
}
void HyperLink::SetEnabled(bool b) {
    ApplyEnabled(b);
    Announce(DISPID_Enabled);
    // The fore colour follows the enabled state: ApplyForeColor stores Blue or DisabledGrey over
    // the colour set before, and only Enabled is announced.
    ApplyForeColor(b ? Blue : DisabledGrey);
}

QString HyperLink::Caption() const {
    return Label1->text();
}
void HyperLink::SetCaption(const QString& caption) {
    // Set directly rather than through ApplyCaption, so the control is fitted once, by
    // ApplyLabelFont below. A new caption also turns the underline back on, even after
    // FontUnderline was set to false.
    Label1->setText(caption);
    Announce(DISPID_Caption);
    QFont f = Label1->font();
    f.setUnderline(true);
    ApplyLabelFont(f); // refits to the new caption
}

void HyperLink::SetBorderStyle(int16_t style) {
    ApplyBorderStyle(style);
    Announce(DISPID_BorderStyle);
}

void HyperLink::SetAutoRedraw(bool b) {
    m_autoRedraw = b; // Qt widgets always repaint from their paint handler
    Announce(DISPID_AutoRedraw);
}

void HyperLink::SetAlignment(int16_t alignment) {
    ApplyAlignment(alignment);
    Announce(DISPID_Alignment);
}

void HyperLink::SetPopupMessage(const QString& message) {
    m_popupMessage = message;
}

QFont HyperLink::Font() const {
    return Label1->font();
}
void HyperLink::SetFont(const QFont& font) {
    ApplyLabelFont(font);
    Announce(DISPID_Font);
}

void HyperLink::Refresh() {
    Label1->repaint();
}

void HyperLink::NavigateUrl() {
    EventScope scope("Hyperlink.NavigateUrl()");
    if (m_url.isEmpty())
        return;
    try {
        setCursor(Qt::WaitCursor);
        // Handed to the desktop as a URL, never through a command shell; a
        // target that cannot be opened fails silently.
        shell::OpenUrl(m_url);
        unsetCursor();
    } catch (const SystemError& e) {
        // The wait cursor goes before the report, so it is not left showing while the message box
        // is open.
        unsetCursor();
        ReportError(e);
    }
}

// Gives a new control its defaults: the surrounding font with an underline, a URL prefix and the
// standard popup message. Nothing is announced, as these are starting values and not changes.
ctl::HRESULT HyperLink::InitNew() {
    ApplyLabelFont([&] {
        QFont f = AmbientFont();
        f.setUnderline(true);
        return f;
    }());
    m_url = "http://";
    m_popupMessage = NewPopupMessage;
    Fit();
    return ctl::S_OK;
}

int32_t HyperLink::GetPages(ctl::Guid* pages, int32_t capacity) {
    const ctl::Guid all[] = {ravelle::CLSID_PropertyPage1, ctl::CLSID_StandardColorPage,
                             ctl::CLSID_StandardFontPage};
    // Writes no more than the caller has room for but returns the full count: a capacity of 2 gets
    // two pages and the answer 3, and 0 just asks for the count.
    for (int32_t i = 0; i < 3 && i < capacity; ++i)
        pages[i] = all[i];
    return 3;
}
