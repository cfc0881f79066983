// The one rule by which the focus moves, kept by the kit's scopes (see
// kit_focus.h); the order Tab goes in is tab_order.cpp's, the keys and the
// ring of the controls the kit paints are kit_reach.cpp's.
#include "widget/kit_focus.h"

#include "widget/kit_accessible.h"
#include "widget/layer_host.h"
#include "widget/tab_order.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace KitFocus {

namespace {

const char *const kScopeProperty = "kitFocusScope";
const char *const kEntryProperty = "kitFocusEntry";

std::optional<Scope> scopeOf(const QWidget *widget)
{
    const QVariant value = widget->property(kScopeProperty);
    if (!value.isValid())
        return std::nullopt;
    return static_cast<Scope>(value.toInt());
}

// Whether `widget` can keep the focus it has.
bool canHold(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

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

// The stops of `order` after `place` (nearest first) or before it (nearest
// first), leaving out those in `inner`, the scope already asked.
QList<QWidget *> neighboursOutside(const TabOrder &order, const Place &place, const QWidget *inner, bool next)
{
    QList<QWidget *> found;
    const QList<QWidget *> stops = order.stops();
    for (QWidget *stop : stops) {
        const Place at = order.placeOf(stop);
        if ((next ? place < at : at < place) && !contains(inner, stop))
            found.append(stop);
    }
    if (!next)
        std::reverse(found.begin(), found.end());
    return found;
}

// Qt gives the focus to nobody when the control with it is deleted, or when
// it is disabled together with the panel it lies in. The control's neighbours
// are known from when it got the focus, in each scope around it from the
// nearest out to its page or layer, so the focus goes to the nearest one that
// is still there: the next control in its panel, else the one before; then
// the next control after the panel in the scope around it, else the one
// before; and so on. A page or layer never lets it go to the app bar, the
// navigation pane or the window: it holds it itself when nothing is left.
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

    struct Level {
        QPointer<QWidget> scope;
        // The controls after the one with the focus and before it, nearest first.
        QList<QPointer<QWidget>> after;
        QList<QPointer<QWidget>> before;
    };

    static QList<QPointer<QWidget>> kept(const QList<QWidget *> &widgets) { return {widgets.cbegin(), widgets.cend()}; }

    void changed(QWidget *, QWidget *now)
    {
        if (!now) {
            QMetaObject::invokeMethod(this, &FocusKeeper::recover, Qt::QueuedConnection);
            return;
        }
        m_focus = now;
        m_window = now->window();
        m_levels.clear();
        const QWidget *inner = nullptr;
        for (QWidget *scope : scopesAround(now)) {
            const Scope kind = *scopeOf(scope);
            if (kind == Scope::Window)
                break;
            const TabOrder order(scope);
            const Place place = order.placeOf(now);
            m_levels.append({scope, kept(neighboursOutside(order, place, inner, true)),
                kept(neighboursOutside(order, place, inner, false))});
            if (kind == Scope::Page || kind == Scope::Layer)
                break;
            inner = scope;
        }
    }

    void recover()
    {
        if (QApplication::focusWidget() || !m_window || !m_window->isActiveWindow() || m_window->focusWidget())
            return;
        if (m_focus) {
            // Taken away on purpose (clearFocus) from a control that is still
            // there: nobody is to have it.
            if (canHold(m_focus))
                return;
            // Disabled with its panel: its neighbours as they are now.
            const QWidget *inner = nullptr;
            for (const Level &level : std::as_const(m_levels)) {
                if (!level.scope || !level.scope->isVisible())
                    continue;
                const TabOrder order(level.scope);
                const Place place = order.placeOf(m_focus);
                QWidget *to = neighboursOutside(order, place, inner, true).value(0);
                if (!to)
                    to = neighboursOutside(order, place, inner, false).value(0);
                if (to) {
                    to->setFocus(Qt::OtherFocusReason);
                    return;
                }
                inner = level.scope;
            }
        } else {
            // Deleted: the nearest of its neighbours still there.
            for (const Level &level : std::as_const(m_levels)) {
                for (const QList<QPointer<QWidget>> *side : {&level.after, &level.before}) {
                    for (const QPointer<QWidget> &neighbour : *side) {
                        if (neighbour && takesTab(neighbour)) {
                            neighbour->setFocus(Qt::OtherFocusReason);
                            return;
                        }
                    }
                }
            }
        }
        for (const Level &level : std::as_const(m_levels)) {
            if (!level.scope || !level.scope->isVisible())
                continue;
            if (enter(level.scope))
                return;
            if (scopeOf(level.scope) != Scope::Panel) {
                level.scope->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_window;
    QList<Level> m_levels;
};

// Shows and hides a side panel's focus as a layer does, and closes it on Esc:
// see makeSidePanel.
class SidePanelFocus : public QObject {
public:
    SidePanelFocus(QWidget *panel, std::function<void()> close)
        : QObject(panel), m_panel(panel), m_close(std::move(close))
    {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_panel)
            return false;
        // Shown or hidden itself, not with its page (ShowToParent comes only
        // then; a hidden panel is hidden before its Hide event).
        if (event->type() == QEvent::ShowToParent && m_panel->window()->isVisible()) {
            QWidget *now = focused(m_panel);
            if (!contains(m_panel, now)) {
                m_opener = Opener(now);
                enter(m_panel);
            }
        } else if (event->type() == QEvent::Hide && m_panel->isHidden() && contains(m_panel, focused(m_panel))) {
            m_opener.giveBack(m_panel);
        } else if (event->type() == QEvent::KeyPress && m_close) {
            // Esc that no control of the panel took closes it, as a layer's does.
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                auto close = m_close;
                close();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_panel;
    std::function<void()> m_close;
    Opener m_opener;
};

} // namespace

void makeScope(QWidget *widget, Scope scope)
{
    FocusKeeper::ensure();
    watchInput();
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

void makeSidePanel(QWidget *panel, std::function<void()> close)
{
    makeScope(panel, Scope::Panel);
    new SidePanelFocus(panel, std::move(close));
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
