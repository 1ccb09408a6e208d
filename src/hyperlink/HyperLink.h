/*
 * Declares a widget that shows its caption in an inner QLabel and can be driven from two sides. A
 * host calls the ctl::IControl methods by DISPID, while Qt sets the declared properties, most of
 * them through the Design setters. Both sides end in the public Set methods; loading stored state
 * goes around those and uses the Apply methods and the plain fields. Mouse events on the label
 * pass through eventFilter, which recolours the caption and raises the control's events with Fire.
 */
#pragma once
#include "platform/ControlAbi.h"
#include "platform/SystemError.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;

#ifdef RAVELLE_LIBRARY
// RAVELLE_LIBRARY must be defined only while the library itself is built: the class is then
// exported, and programs that include this header without it import the same symbols.
#define RAVELLE_API Q_DECL_EXPORT
#else
#define RAVELLE_API Q_DECL_IMPORT
#endif

// A caption drawn like a web link: underlined, blue, purple while a mouse
// button is held on it. The control surface always hugs its caption. Hosts
// reach it through its dispatch interface; Qt Designer and forms built from
// its .ui files (find_package(Ravelle), target Ravelle::Ravelle) through the
// properties below, set by name.
class RAVELLE_API HyperLink : public QWidget, public ctl::IControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE DesignCaption)
    Q_PROPERTY(QString URL READ URL WRITE DesignURL)
    Q_PROPERTY(QString PopupMessage READ PopupMessage WRITE SetPopupMessage)
    Q_PROPERTY(int Alignment READ Alignment WRITE DesignAlignment)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE DesignBorderStyle)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE DesignMousePointer)
    Q_PROPERTY(bool Enabled READ Enabled WRITE DesignEnabled)
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE DesignAutoRedraw)
    Q_PROPERTY(QColor ForeColor READ ForeQColor WRITE DesignForeColor)
    Q_PROPERTY(QColor BackColor READ BackQColor WRITE DesignBackColor)
    Q_PROPERTY(QFont Font READ Font WRITE DesignFont)

public:
    // Hosts pass these numbers to Invoke, so a number once given must stay with its member. They
    // do not run on without gaps: PopupMessage follows Alignment at 0x68030015. Font uses -512,
    // the standard OLE number for a font property.
    enum Dispid : int32_t {
        DISPID_ForeColor = 0x68030000,
        DISPID_FontUnderline = 0x68030001,
        DISPID_FontSize = 0x68030002,
        DISPID_FontName = 0x68030003,
        DISPID_FontItalic = 0x68030004,
        DISPID_FontBold = 0x68030005,
        DISPID_BackColor = 0x68030006,
        DISPID_URL = 0x68030007,
        DISPID_MousePointer = 0x68030008,
        DISPID_Enabled = 0x68030009,
        DISPID_Caption = 0x6803000A,
        DISPID_BorderStyle = 0x6803000B,
        DISPID_AutoRedraw = 0x6803000C,
        DISPID_Alignment = 0x6803000D,
        DISPID_PopupMessage = 0x68030015,
        DISPID_Font = -512,
        DISPID_Refresh = 0x60030014,
        DISPID_NavigateUrl = 0x60030027,
    };
    // Only the first value is written out and the rest count up from it, ending with GetMouseFocus
    // = 10. GetMember publishes these numbers, so a new event belongs at the end; one inserted
    // earlier would renumber those after it.
    enum EventId : int32_t {
        EVENT_Click = 1,
        EVENT_DblClick,
        EVENT_HitTest,
        EVENT_KeyPress,
        EVENT_MouseDown,
        EVENT_MouseMove,
        EVENT_MouseUp,
        EVENT_Show,
        EVENT_LostMouseFocus,
        EVENT_GetMouseFocus,
    };
    // The red byte is the lowest one, the reverse of the usual RGB notation: 0x00FF0000 is pure
    // blue here, not red.
    static constexpr uint32_t Blue = 0x00FF0000;
    static constexpr uint32_t Navy = 0x00800000;
    static constexpr uint32_t Purple = 0x00800080;
    static constexpr uint32_t DisabledGrey = 0x00808080;
    // The high bit marks a system colour whose index is in the low byte, here 15 for the button
    // face, so this value must not be read as blue, green and red bytes.
    static constexpr uint32_t ButtonFace = 0x8000000F;
    static constexpr int16_t CustomPointer = 99;
    static const char* const NewPopupMessage;

    HyperLink(ctl::IControlSite* site, QWidget* parent);
    // A fresh control on a form of a Qt program, without a host site: its
    // Click and DblClick arrive as the signals below.
    explicit HyperLink(QWidget* parent = nullptr);
    ~HyperLink() override;

    // Properties. Setters announce the change to the host (all but
    // PopupMessage) and raise SystemError for values the control refuses.
    uint32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(uint32_t c);
    bool FontUnderline() const;
    void SetFontUnderline(bool b);
    float FontSize() const;
    void SetFontSize(float size);
    QString FontName() const;
    void SetFontName(const QString& name);
    bool FontItalic() const;
    void SetFontItalic(bool b);
    bool FontBold() const;
    void SetFontBold(bool b);
    uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(uint32_t c);
    QString URL() const { return m_url; }
    void SetURL(const QString& url);
    int16_t MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int16_t pointer);
    bool Enabled() const;
    void SetEnabled(bool b);
    QString Caption() const;
    void SetCaption(const QString& caption);
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t style);
    bool AutoRedraw() const { return m_autoRedraw; }
    void SetAutoRedraw(bool b);
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t alignment);
    QString PopupMessage() const { return m_popupMessage; }
    void SetPopupMessage(const QString& message);
    QFont Font() const;
    void SetFont(const QFont& font);

public slots:
    void Refresh();
    void NavigateUrl();

signals:
    void Click();
    void DblClick();

public:
    // ctl::IControl
    ctl::HRESULT QueryInterface(const ctl::Guid& iid, void** out) override;
    ctl::HRESULT GetIDsOfNames(const char* name, int32_t* dispid) override;
    ctl::HRESULT Invoke(int32_t dispid, int32_t flags, const ctl::Value* args, int32_t argCount,
                        ctl::Value* result, ctl::ErrorInfo* error) override;
    int32_t GetMemberCount() override;
    ctl::HRESULT GetMember(int32_t index, ctl::MemberInfo* info) override;
    // The class has two bases at different addresses, and void* drops the type. The receiver must
    // therefore cast the result back to QWidget*, not to HyperLink* or IControl*.
    void* Widget() override { return static_cast<QWidget*>(this); }
    ctl::HRESULT InitNew() override;
    ctl::HRESULT Load(ctl::IPropertyBag* bag) override;
    ctl::HRESULT Save(ctl::IPropertyBag* bag) override;
    int32_t GetPages(ctl::Guid* pages, int32_t capacity) override;

    static int LiveObjects();
    // 0x00BBGGRR or a system colour as a Qt colour.
    static QColor ToQColor(uint32_t color);
    static uint32_t FromQColor(const QColor& color);

protected:
    // Handles mouse presses, double clicks and releases on Label1 and returns true for them, so
    // the label itself does not get them. Other events, and other watched objects, go on to
    // QWidget.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Clicks on the margin around the caption belong to the control, not to its host.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The persistence table reads and sets private state directly, because the public setters
    // would announce each loaded value to the host.
    friend class HyperLinkPersist;
    // The backing elements, set without announcing.
    void ApplyForeColor(uint32_t c);
    void ApplyLabelFont(const QFont& font);
    void ApplyMousePointer(int16_t pointer);
    void ApplyBorderStyle(int16_t style);
    void ApplyAlignment(int16_t alignment);
    void ApplyCaption(const QString& caption);
    void ApplyEnabled(bool b);
    void ApplyMouseIcon(const QString& path);

    void Fit();
    void Announce(int32_t dispid);
    // The arguments must follow the order that the event table publishes, for example Button,
    // Shift, X, Y for MouseDown.
    void Fire(int32_t event, std::vector<ctl::Value> args = {});
    // For failures that have no caller to throw to: Save and Load finish all entries first, and
    // the Design setters return to Qt.
    void ReportError(const SystemError& e);
    QFont AmbientFont() const;
    // Twips per pixel, which eventFilter uses to scale positions. A twip is 1/1440 inch, so at 96
    // dots per inch one pixel is 15 twips.
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;

    QColor ForeQColor() const { return ToQColor(m_foreColor); }
    QColor BackQColor() const { return ToQColor(m_backColor); }
    // Qt's property writes cannot hand back an error, so each Design setter wraps the public
    // setter and turns a SystemError into a ReportError call.
    void DesignCaption(const QString& v);
    void DesignURL(const QString& v);
    void DesignAlignment(int v);
    void DesignBorderStyle(int v);
    void DesignMousePointer(int v);
    void DesignEnabled(bool v);
    void DesignAutoRedraw(bool v);
    void DesignForeColor(const QColor& v);
    void DesignBackColor(const QColor& v);
    void DesignFont(const QFont& v);
    // Its body is in HyperLinkEvents.cpp, so it can be used only there.
    template <typename F> void Designing(F&& set);

    ctl::IControlSite* m_site;
    // Holds caption, font and enabled state itself: Save reads all three from the label and not
    // from fields.
    QLabel* Label1;
    QString m_url = "http://";
    QString m_popupMessage;
    // Has no DISPID and no Qt property; the stored "MouseIcon" entry carries it in and out.
    QString m_mouseIcon;
    uint32_t m_foreColor = Navy;
    uint32_t m_backColor = ButtonFace;
    int16_t m_mousePointer = CustomPointer;
    int16_t m_borderStyle = 0;
    int16_t m_alignment = 0;
    bool m_autoRedraw = false;
    // Set by a press or double click and cleared by the release, which counts as a click only if
    // this was set.
    bool m_pressed = false;
    // Keeps the release that ends a double click from raising another Click. The next single press
    // resets it; the release does not.
    bool m_doubleClicked = false;
    bool m_fitting = false;
};
