// Reaching the controls the kit paints itself from the keyboard: the ring that
// shows which one has the focus, the keys that work them, and which input
// moved the focus last (see kit_focus.h).
#include "widget/kit_focus.h"

#include "theme/kit_theme.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

// Drawn over the control while it has the keyboard focus.
class FocusRing : public QWidget {
public:
    FocusRing(QWidget *control, qreal radius) : QWidget(control), m_radius(radius)
    {
        setObjectName(QStringLiteral("kitFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Blue on light controls, and a white line inside it that shows on
        // the blue ones.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        const qreal outer = KitTheme::focusRingWidth / 2.0;
        painter.setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
        painter.drawPath(
            KitPaint::roundedRect(QRectF(rect()).adjusted(outer, outer, -outer, -outer), BorderRadius::all(m_radius)));
        const qreal inner = KitTheme::focusRingWidth + 0.5;
        painter.setPen(QPen(KitTheme::focusHalo, 1));
        painter.drawPath(KitPaint::roundedRect(QRectF(rect()).adjusted(inner, inner, -inner, -inner),
            BorderRadius::all(qMax<qreal>(0, m_radius - inner))));
    }

private:
    qreal m_radius;
};

bool worksControls(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool plain(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Watched over the whole program, for three things:
// - which input moved the focus last: the focus a widget gets while the
//   keyboard is in use is the keyboard's, the focus it gets after a press of
//   the mouse is not, whatever reason Qt gives (hiding the control that had it
//   passes the focus on "by Tab");
// - a key that works controls, held down: the control it pressed works once,
//   and when that press moved the focus (it opened a dialog), the key's
//   repeats reach nothing until it is let go: they would type spaces into the
//   dialog's first field, or work its buttons;
// - Space with a modifier, which works no button.
class FocusOrigin : public QObject {
public:
    static FocusOrigin &instance()
    {
        static FocusOrigin *origin = [] {
            auto *made = new FocusOrigin(qApp);
            qApp->installEventFilter(made);
            return made;
        }();
        return *origin;
    }

    bool fromKeyboard(const QWidget *widget) const { return widget && widget == m_keyboardFocus; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            return modifiedSpaceOnAButton(watched, key) || heldKey(watched, key);
        }
        case QEvent::ShortcutOverride:
            m_keyboard = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            m_keyboard = false;
            break;
        case QEvent::FocusIn:
            if (auto *widget = qobject_cast<QWidget *>(watched)) {
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                m_keyboardFocus = m_keyboard && reason != Qt::MouseFocusReason ? widget : nullptr;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    // A button of Qt presses itself on Space with whatever modifier is held;
    // with one, the key works no button here (the release of a Space that
    // did press the button still lets it go).
    static bool modifiedSpaceOnAButton(QObject *receiver, const QKeyEvent *key)
    {
        if (key->key() != Qt::Key_Space || plain(key))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(receiver);
        return button && !(key->type() == QEvent::KeyRelease && button->isDown());
    }

    // True for a repeat of a held key that is to reach nothing. A key goes
    // first to the control with the focus, then up its parents while none
    // takes it: the press is taken down as it reaches the first of them.
    bool heldKey(const QObject *receiver, const QKeyEvent *key)
    {
        if (key->type() == QEvent::KeyPress)
            m_keyboard = true;
        if (!worksControls(key->key()))
            return false;
        QWidget *focus = QApplication::focusWidget();
        if (!key->isAutoRepeat()) {
            if (key->type() == QEvent::KeyRelease) {
                if (key->key() == m_held)
                    m_held = 0;
            } else if (receiver == focus || !focus) {
                m_held = key->key();
                m_heldOn = focus;
                m_heldOnNothing = !focus;
            }
            return false;
        }
        if (key->key() != m_held)
            return false;
        // The control the press went to is gone, or another one has the focus.
        return m_heldOnNothing ? focus != nullptr : (!m_heldOn || focus != m_heldOn);
    }

    bool m_keyboard = false;
    QPointer<QWidget> m_keyboardFocus;
    int m_held = 0;
    QPointer<QWidget> m_heldOn;
    bool m_heldOnNothing = false;
};

class KeyboardReach : public QObject {
public:
    KeyboardReach(QWidget *control, std::function<void()> activate, bool ownSpace, qreal radius)
        : QObject(control), m_control(control), m_activate(std::move(activate)), m_ownSpace(ownSpace),
          m_ring(new FocusRing(control, radius))
    {
        // Watching from the first control on, before any focus moves.
        FocusOrigin::instance();
        control->setFocusPolicy(Qt::TabFocus);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_control)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // A button presses itself on Space.
            if (key->key() == Qt::Key_Space && m_ownSpace)
                break;
            if (KitFocus::isWorkKey(key)) {
                if (!key->isAutoRepeat() && m_activate) {
                    // The action may rebuild the view and delete the control.
                    auto action = m_activate;
                    action();
                }
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            m_ring->setGeometry(m_control->rect());
            m_ring->raise();
            m_ring->setVisible(FocusOrigin::instance().fromKeyboard(m_control));
            break;
        case QEvent::FocusOut:
            m_ring->hide();
            break;
        case QEvent::Resize:
            m_ring->setGeometry(m_control->rect());
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_control;
    std::function<void()> m_activate;
    bool m_ownSpace;
    FocusRing *m_ring;
};

} // namespace

namespace KitFocus {

bool showsRing(const QWidget *widget)
{
    return widget && widget->hasFocus() && FocusOrigin::instance().fromKeyboard(widget);
}

bool isWorkKey(const QKeyEvent *event)
{
    return worksControls(event->key()) && plain(event);
}

void watchInput()
{
    FocusOrigin::instance();
}

void makeReachable(QWidget *control, std::function<void()> activate, qreal radius)
{
    // What Space or Enter does, a screen reader's press does too.
    KitAccessible::expose(control, QAccessible::Button, activate);
    new KeyboardReach(control, std::move(activate), false, radius);
}

void makeReachable(QAbstractButton *button, qreal radius)
{
    const QPointer<QAbstractButton> alive(button);
    auto click = [alive] {
        if (alive)
            alive->click();
    };
    KitAccessible::expose(button, QAccessible::Button, click);
    new KeyboardReach(button, click, true, radius);
}

} // namespace KitFocus
