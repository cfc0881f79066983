#include "widget/kit_focus.h"

#include "theme/kit_theme.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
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

// Which input moved the focus last, watched over the whole program: the
// focus a widget gets while the keyboard is in use is the keyboard's, the
// focus it gets after a press of the mouse is not, whatever reason Qt gives
// (hiding the control that had it passes the focus on "by Tab").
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

    bool m_keyboard = false;
    QPointer<QWidget> m_keyboardFocus;
};

class KeyboardReach : public QObject {
public:
    KeyboardReach(QWidget *control, std::function<void()> activate, bool spaceIsOwn, qreal radius)
        : QObject(control), m_control(control), m_activate(std::move(activate)), m_spaceIsOwn(spaceIsOwn),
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
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            const bool space = key->key() == Qt::Key_Space && !m_spaceIsOwn;
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if ((enter || space) && plain) {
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
    bool m_spaceIsOwn;
    FocusRing *m_ring;
};

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
        && !widget->focusProxy();
}

} // namespace

namespace KitFocus {

bool showsRing(const QWidget *widget)
{
    return widget && widget->hasFocus() && FocusOrigin::instance().fromKeyboard(widget);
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

void placeLastInTabOrder(QWidget *widget)
{
    QWidget *parent = widget ? widget->parentWidget() : nullptr;
    auto *box = parent ? qobject_cast<QBoxLayout *>(parent->layout()) : nullptr;
    if (!box)
        return;
    const int index = box->indexOf(widget);
    const Qt::Alignment alignment = index >= 0 ? box->itemAt(index)->alignment() : Qt::Alignment();
    const bool shown = !widget->isHidden();
    widget->setParent(nullptr);
    widget->setParent(parent);
    box->insertWidget(index, widget, 0, alignment);
    widget->setVisible(shown);
}

bool cycleWithin(QWidget *scope, bool next)
{
    QList<QWidget *> chain;
    for (QWidget *w = scope->nextInFocusChain(); w && w != scope; w = w->nextInFocusChain()) {
        if (scope->isAncestorOf(w) && takesTab(w) && !chain.contains(w))
            chain.append(w);
    }
    if (chain.isEmpty())
        return false;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype count = chain.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget *focused(const QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    return window ? window->focusWidget() : QApplication::focusWidget();
}

void restore(QWidget *widget, QWidget *closing)
{
    if (widget && widget != closing && widget->isVisible() && widget->isEnabled() && !closing->isAncestorOf(widget)) {
        widget->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *window = closing->window();
    if (!window || window == closing)
        return;
    // Rather than Qt's passing the focus on to the next control (as by Tab,
    // or to the first one when the window is activated), the window holds it.
    QWidget *current = window->focusWidget();
    if (!current || current == closing || closing->isAncestorOf(current))
        window->setFocus(Qt::OtherFocusReason);
}

} // namespace KitFocus
