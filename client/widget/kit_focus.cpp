#include "widget/kit_focus.h"

#include "theme/kit_theme.h"
#include "widget/kit_accessible.h"
#include "widget/kit_painting.h"
#include "widget/layer_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <optional>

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
            if (KitFocus::isWorkKey(key) && !(key->key() == Qt::Key_Space && m_spaceIsOwn)) {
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

const char *const kScopeProperty = "kitFocusScope";
const char *const kLastProperty = "kitFocusLast";
const char *const kEntryProperty = "kitFocusEntry";
const char *const kLeavingProperty = "kitFocusLeaving";

std::optional<KitFocus::Scope> scopeOf(const QWidget *widget)
{
    const QVariant value = widget->property(kScopeProperty);
    if (!value.isValid())
        return std::nullopt;
    return static_cast<KitFocus::Scope>(value.toInt());
}

bool contains(const QWidget *outer, const QWidget *widget)
{
    return outer && widget && (outer == widget || outer->isAncestorOf(widget));
}

// Whether `widget` can keep the focus it has.
bool canHold(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

bool inLeavingLayer(const QWidget *widget)
{
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        if (at->property(kLeavingProperty).toBool())
            return true;
    }
    return false;
}

// Whether Tab stops at `widget`; before its window is shown, whether it will
// once the window is.
bool takesTab(const QWidget *widget)
{
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() || widget->focusProxy())
        return false;
    const QWidget *window = widget->window();
    const bool shown = window->isVisible() ? widget->isVisible() : widget->isVisibleTo(window);
    return shown && !inLeavingLayer(widget);
}

bool placedLast(const QWidget *widget, const QWidget *scope)
{
    for (const QWidget *at = widget; at && at != scope; at = at->parentWidget()) {
        if (at->property(kLastProperty).toBool())
            return true;
    }
    return false;
}

// Whether Qt keeps `widget` in Tab order itself: it takes the focus, not
// through a proxy.
bool ordered(const QWidget *widget)
{
    return widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy();
}

// The last control of `part` (itself included) in `chain`, the window's focus chain.
QWidget *lastOrderedIn(const QWidget *part, const QList<QWidget *> &chain)
{
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        if (ordered(*it) && contains(part, *it))
            return *it;
    }
    return nullptr;
}

void collectLaidOut(QLayout *layout, QList<QWidget *> &order)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            order.append(widget);
        else if (QLayout *inner = item->layout())
            collectLaidOut(inner, order);
    }
}

// `parent`'s child widgets in the order they show: as its layouts lay them
// out (a widget inserted between two stands between them, whenever it was
// made), then those its layouts do not hold, as they were made.
QList<QWidget *> childrenAsShown(QWidget *parent)
{
    QList<QWidget *> order;
    if (QLayout *layout = parent->layout())
        collectLaidOut(layout, order);
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && !order.contains(widget))
            order.append(widget);
    }
    return order;
}

// Where a widget stands in Tab order: those placed last after the others,
// each group in the order of the window's focus chain (which starts at the
// window, index -1).
struct Place {
    bool last = false;
    qsizetype index = -1;

    bool operator<(const Place &other) const { return last != other.last ? other.last : index < other.index; }
};

// The controls Tab stops at inside one scope (not the scope itself: a layer
// that holds the focus for lack of a control is no stop), in Tab order.
class TabOrder {
public:
    explicit TabOrder(QWidget *scope) : m_scope(scope)
    {
        QWidget *window = scope->window();
        qsizetype index = 0;
        for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain(), ++index) {
            m_index.insert(w, index);
            if (w != scope && takesTab(w) && scope->isAncestorOf(w))
                m_stops.append({w, {placedLast(w, scope), index}});
        }
        std::stable_sort(m_stops.begin(), m_stops.end(),
            [](const Stop &left, const Stop &right) { return left.place < right.place; });
    }

    bool isEmpty() const { return m_stops.isEmpty(); }
    QWidget *first() const { return m_stops.isEmpty() ? nullptr : m_stops.first().widget; }
    QWidget *last() const { return m_stops.isEmpty() ? nullptr : m_stops.last().widget; }
    Place placeOf(const QWidget *widget) const { return {placedLast(widget, m_scope), m_index.value(widget, -1)}; }
    // The first stop after `place`, and the last one before it.
    QWidget *after(const Place &place) const
    {
        for (const Stop &stop : m_stops) {
            if (place < stop.place)
                return stop.widget;
        }
        return nullptr;
    }
    QWidget *before(const Place &place) const
    {
        for (auto it = m_stops.crbegin(); it != m_stops.crend(); ++it) {
            if (it->place < place)
                return it->widget;
        }
        return nullptr;
    }

private:
    struct Stop {
        QWidget *widget;
        Place place;
    };

    QWidget *m_scope;
    QHash<const QWidget *, qsizetype> m_index;
    QList<Stop> m_stops;
};

// The scope `widget` lies in, nearest first, up to its window.
QList<QWidget *> scopesAround(QWidget *widget)
{
    QList<QWidget *> scopes;
    for (QWidget *at = widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        if (scopeOf(at))
            scopes.append(at);
    }
    return scopes;
}

// A control with the focus that is deleted takes it along: Qt gives it to
// nobody. Its neighbours are known from when it got the focus, so the focus
// goes to the one that is still there, as it does for a control hidden or
// disabled (which Qt asks the scopes about while the control still exists).
class FocusKeeper : public QObject {
public:
    static void ensure()
    {
        static FocusKeeper *keeper = [] {
            auto *made = new FocusKeeper(qApp);
            QObject::connect(qApp, &QApplication::focusChanged, made, &FocusKeeper::changed);
            KitAccessible::followFocusedParts();
            return made;
        }();
        Q_UNUSED(keeper);
    }

private:
    using QObject::QObject;

    void changed(QWidget *, QWidget *now)
    {
        if (!now) {
            QMetaObject::invokeMethod(this, &FocusKeeper::recover, Qt::QueuedConnection);
            return;
        }
        m_focus = now;
        m_window = now->window();
        m_neighbours.clear();
        m_scopes.clear();
        const QList<QWidget *> scopes = scopesAround(now);
        for (QWidget *scope : scopes)
            m_scopes.append(scope);
        if (!scopes.isEmpty() && scopeOf(scopes.first()) != KitFocus::Scope::Window) {
            const TabOrder order(scopes.first());
            const Place place = order.placeOf(now);
            m_neighbours = {order.after(place), order.before(place)};
        }
    }

    void recover()
    {
        if (QApplication::focusWidget() || !m_window || !m_window->isActiveWindow() || m_window->focusWidget())
            return;
        // Taken away on purpose (clearFocus) from a control that is still
        // there: nobody is to have it.
        if (m_focus && canHold(m_focus))
            return;
        for (const QPointer<QWidget> &neighbour : std::as_const(m_neighbours)) {
            if (neighbour && takesTab(neighbour)) {
                neighbour->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        for (const QPointer<QWidget> &scope : std::as_const(m_scopes)) {
            if (!scope || !scope->isVisible())
                continue;
            if (KitFocus::enter(scope))
                return;
            if (scopeOf(scope) != KitFocus::Scope::Panel) {
                scope->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_neighbours;
    QList<QPointer<QWidget>> m_scopes;
};

// Shows and hides a side panel's focus as a layer does: see makeSidePanel.
class SidePanelFocus : public QObject {
public:
    explicit SidePanelFocus(QWidget *panel) : QObject(panel), m_panel(panel) { panel->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_panel)
            return false;
        // Shown or hidden itself, not with its page (ShowToParent comes only
        // then; a hidden panel is hidden before its Hide event).
        if (event->type() == QEvent::ShowToParent && m_panel->window()->isVisible()) {
            QWidget *now = KitFocus::focused(m_panel);
            if (!contains(m_panel, now)) {
                m_opener = KitFocus::Opener(now);
                KitFocus::enter(m_panel);
            }
        } else if (event->type() == QEvent::Hide && m_panel->isHidden()
            && contains(m_panel, KitFocus::focused(m_panel))) {
            m_opener.giveBack(m_panel);
        }
        return false;
    }

private:
    QWidget *m_panel;
    KitFocus::Opener m_opener;
};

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

void makeScope(QWidget *widget, Scope scope)
{
    FocusKeeper::ensure();
    widget->setProperty(kScopeProperty, int(scope));
}

bool moveWithin(QWidget *scope, bool next)
{
    const std::optional<Scope> kind = scopeOf(scope);
    if (!kind)
        return false;
    QWidget *window = scope->window();
    QWidget *current = window->focusWidget();
    if (current && current != window && contains(scope, current) && !canHold(current)) {
        // The control with the focus is going: to its nearest neighbour, in
        // the nearest scope around it that has one.
        for (QWidget *around : scopesAround(current)) {
            if (!contains(scope, around))
                break;
            if (!around->isVisible())
                continue;
            const TabOrder order(around);
            const Place place = order.placeOf(current);
            QWidget *to = order.after(place);
            if (!to)
                to = order.before(place);
            if (to) {
                to->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        switch (*kind) {
        case Scope::Panel:
            return false;
        case Scope::Page:
        case Scope::Layer:
            if (!canHold(scope))
                return false;
            scope->setFocus(Qt::OtherFocusReason);
            return true;
        case Scope::Window:
            window->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    if (*kind == Scope::Panel || *kind == Scope::Page)
        return false;
    QWidget *within = scope;
    if (*kind == Scope::Window) {
        // A dialog or flyout over the window keeps Tab whatever has the focus.
        if (LayerHost *host = LayerHost::of(window); host && host->topmost(LayerHost::Band::Dialog))
            within = host->topmost(LayerHost::Band::Dialog);
    }
    const TabOrder order(within);
    if (order.isEmpty()) {
        // A layer takes the focus that is outside it, and keeps what it has.
        if (*kind == Scope::Layer && canHold(scope) && !contains(scope, current))
            scope->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const Place place = contains(within, current) ? order.placeOf(current) : Place {};
    QWidget *to = next ? order.after(place) : order.before(place);
    if (!to)
        to = next ? order.first() : order.last();
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void makeSidePanel(QWidget *panel)
{
    makeScope(panel, Scope::Panel);
    new SidePanelFocus(panel);
}

void setLeaving(QWidget *layer, bool leaving)
{
    layer->setProperty(kLeavingProperty, leaving);
}

void takePlace(QWidget *widget)
{
    QWidget *window = widget->window();
    if (window == widget)
        return;
    QList<QWidget *> chain;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        chain.append(w);
    QList<QWidget *> moving;
    for (QWidget *w : std::as_const(chain)) {
        if (ordered(w) && contains(widget, w))
            moving.append(w);
    }
    if (moving.isEmpty())
        return;
    // The control before it where it stands: the last one of the nearest
    // sibling before it that has one, else its parent itself, up the parents.
    QWidget *before = nullptr;
    for (QWidget *at = widget; !before && at != window; at = at->parentWidget()) {
        QWidget *parent = at->parentWidget();
        const QList<QWidget *> siblings = childrenAsShown(parent);
        for (qsizetype i = siblings.indexOf(at) - 1; !before && i >= 0; --i)
            before = lastOrderedIn(siblings.at(i), chain);
        if (!before && parent != window && ordered(parent))
            before = parent;
    }
    // Nothing before it in the window: it stays where Qt put it.
    if (!before)
        return;
    for (QWidget *control : std::as_const(moving)) {
        QWidget::setTabOrder(before, control);
        before = control;
    }
}

void placeLast(QWidget *widget)
{
    widget->setProperty(kLastProperty, true);
}

bool enter(QWidget *scope)
{
    // An entry names a part of the scope, which may name a part of its own.
    for (int hops = 0; scope && hops < 8; ++hops) {
        const auto entry = scope->property(kEntryProperty).value<QPointer<QWidget>>();
        if (!entry)
            break;
        scope = entry;
    }
    if (!scope)
        return false;
    QWidget *first = TabOrder(scope).first();
    if (!first)
        return false;
    first->setFocus(Qt::OtherFocusReason);
    return true;
}

void setEntry(QWidget *scope, QWidget *entry)
{
    scope->setProperty(kEntryProperty, QVariant::fromValue(QPointer<QWidget>(entry)));
}

QWidget *focused(const QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    return window ? window->focusWidget() : QApplication::focusWidget();
}

bool isWorkKey(const QKeyEvent *event)
{
    const int key = event->key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void holdInWindow(QWidget *closing)
{
    QWidget *window = closing->window();
    if (!window || window == closing)
        return;
    // Rather than Qt's passing the focus on to the next control (as by Tab,
    // or to the first one when the window is activated), the window holds it.
    QWidget *current = window->focusWidget();
    if (!current || current == closing || closing->isAncestorOf(current))
        window->setFocus(Qt::OtherFocusReason);
}

Opener::Opener(QWidget *widget)
{
    for (QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        m_trail.append(at);
        const std::optional<Scope> kind = scopeOf(at);
        if (kind == Scope::Page || kind == Scope::Layer)
            break;
    }
}

void Opener::giveBack(QWidget *closing) const
{
    QWidget *opener = widget();
    if (opener && canHold(opener) && !contains(closing, opener)) {
        opener->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (qsizetype i = 1; i < m_trail.size(); ++i) {
        QWidget *part = m_trail.at(i);
        if (part && part->isVisible() && !contains(closing, part) && enter(part))
            return;
    }
    holdInWindow(closing);
}

} // namespace KitFocus
