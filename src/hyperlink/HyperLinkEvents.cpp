// The HyperLink's mouse feedback, keys and visibility events, and the
// property setters Qt Designer calls.
#include "hyperlink/Coerce.h"
#include "hyperlink/HyperLink.h"
#include "platform/PropertyBag.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Each button has its own bit, which is why the middle one is 4 and not 3. Further buttons, such
// as Back, give 0.
int16_t ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Adds 1 for Shift, 2 for Control and 4 for Alt, so Control with Alt gives 6. Other modifiers are
// dropped.
int16_t ShiftCode(Qt::KeyboardModifiers m) {
    return int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                   (m & Qt::AltModifier ? 4 : 0));
}

} // namespace

// ---- mouse and keys ----

bool HyperLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Label1)
        return QWidget::eventFilter(watched, event);
    // Positions are measured from the label's corner and sent in twips: at 15 twips per pixel, x =
    // 10 goes out as 150.
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    auto mouseArgs = [&](QMouseEvent* me) {
        return std::vector<ctl::Value>{ctl::MakeNumber(ctl::VT_I2, ButtonCode(me->button())),
                                       ctl::MakeNumber(ctl::VT_I2, ShiftCode(me->modifiers())),
                                       ctl::MakeReal(me->position().x() * tx),
                                       ctl::MakeReal(me->position().y() * ty)};
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        ApplyForeColor(Purple);
        // Paints at once, where update() would wait for the event loop. The colour is thus on
        // screen before the host's handler runs, however long it takes.
        Label1->repaint();
        m_pressed = true;
        m_doubleClicked = false;
        Fire(EVENT_MouseDown, mouseArgs(static_cast<QMouseEvent*>(event)));
        return true;
    }
    // Qt replaces the second press of a double click with this event. The whole sequence is
    // MouseDown, MouseUp, Click, then DblClick, MouseUp.
    case QEvent::MouseButtonDblClick:
        ApplyForeColor(Purple);
        Label1->repaint();
        m_pressed = true;
        m_doubleClicked = true;
        Fire(EVENT_DblClick);
        return true;
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        ApplyForeColor(Blue);
        Label1->repaint();
        // Decided before m_pressed is cleared and before MouseUp goes out, as a handler may change
        // the caption and so the label's rectangle. A release outside the label gives MouseUp
        // without Click.
        const bool click = m_pressed && !m_doubleClicked && Label1->rect().contains(me->position().toPoint());
        m_pressed = false;
        Fire(EVENT_MouseUp, mouseArgs(me));
        if (click)
            Fire(EVENT_Click);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void HyperLink::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Fire(EVENT_Show);
}

void HyperLink::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Only the first character counts, and only below 256: "a" sends 97, while arrow keys have no
    // text and send nothing.
    if (!text.isEmpty() && text[0].unicode() < 256)
        Fire(EVENT_KeyPress, {ctl::MakeNumber(ctl::VT_I2, text[0].unicode())});
    event->ignore(); // the window holding the control sees the key too
}

void HyperLink::mousePressEvent(QMouseEvent* event) {
    // An accepted event is not passed on to the parent widget; QWidget's own handler would ignore
    // it and let it through.
    event->accept();
}
void HyperLink::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

// ---- Qt Designer ----

template <typename F> void HyperLink::Designing(F&& set) {
    try {
        set();
    } catch (const SystemError& e) {
        ReportError(e);
    }
}
void HyperLink::DesignCaption(const QString& v) {
    Designing([&] { SetCaption(v); });
}
void HyperLink::DesignURL(const QString& v) {
    Designing([&] { SetURL(v); });
}
void HyperLink::DesignAlignment(int v) {
    // ToInt16 judges the number as it does one from a host. A plain cast would turn 65537 into 1
    // unnoticed.
    Designing([&] { SetAlignment(ravelle::ToInt16(ctl::MakeNumber(ctl::VT_I4, v))); });
}
void HyperLink::DesignBorderStyle(int v) {
    Designing([&] { SetBorderStyle(ravelle::ToInt16(ctl::MakeNumber(ctl::VT_I4, v))); });
}
void HyperLink::DesignMousePointer(int v) {
    Designing([&] { SetMousePointer(ravelle::ToInt16(ctl::MakeNumber(ctl::VT_I4, v))); });
}
void HyperLink::DesignEnabled(bool v) {
    Designing([&] { SetEnabled(v); });
}
void HyperLink::DesignAutoRedraw(bool v) {
    Designing([&] { SetAutoRedraw(v); });
}
void HyperLink::DesignForeColor(const QColor& v) {
    Designing([&] { SetForeColor(FromQColor(v)); });
}
void HyperLink::DesignBackColor(const QColor& v) {
    Designing([&] { SetBackColor(FromQColor(v)); });
}
void HyperLink::DesignFont(const QFont& v) {
    Designing([&] { SetFont(v); });
}
