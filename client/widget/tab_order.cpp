#include "widget/tab_order.h"

#include "widget/kit_focus.h"

#include <QLayout>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

const char *const kLastProperty = "kitFocusLast";
const char *const kLeavingProperty = "kitFocusLeaving";
const char *const kAnchorProperty = "kitFocusAnchor";
const QString kFollowersName = QStringLiteral("kitFocusFollowers");

// The widgets placed right after one widget, in the order they were placed;
// a child of that widget, so that it goes with it.
class Followers : public QObject {
public:
    explicit Followers(QWidget *anchor) : QObject(anchor) { setObjectName(kFollowersName); }

    QList<QPointer<QWidget>> widgets;
};

Followers *followersOf(const QWidget *anchor)
{
    return static_cast<Followers *>(anchor->findChild<QObject *>(kFollowersName, Qt::FindDirectChildrenOnly));
}

QWidget *anchorOf(const QWidget *widget)
{
    return widget->property(kAnchorProperty).value<QPointer<QWidget>>().data();
}

void collectLaidOut(QLayout *layout, QList<QWidget *> &order, QSet<const QWidget *> &seen)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget()) {
            if (!seen.contains(widget)) {
                seen.insert(widget);
                order.append(widget);
            }
        } else if (QLayout *inner = item->layout()) {
            collectLaidOut(inner, order, seen);
        }
    }
}

// `parent`'s child widgets in the order they show: as its layouts lay them
// out, then those its layouts do not hold, as they were made. Windows of
// their own (pop-ups) are no part of it.
QList<QWidget *> childrenAsShown(QWidget *parent)
{
    QList<QWidget *> order;
    QSet<const QWidget *> seen;
    if (QLayout *layout = parent->layout())
        collectLaidOut(layout, order, seen);
    // A layout may hold a widget of another parent for a moment (reparented
    // in a later step): only the parent's own children count.
    order.erase(
        std::remove_if(order.begin(), order.end(), [parent](QWidget *w) { return w->parentWidget() != parent; }),
        order.end());
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !seen.contains(widget))
            order.append(widget);
    }
    order.erase(std::remove_if(order.begin(), order.end(), [](QWidget *w) { return w->isWindow(); }), order.end());
    return order;
}

bool placedLast(const QWidget *widget, const QWidget *scope)
{
    for (const QWidget *at = widget; at && at != scope; at = at->parentWidget()) {
        if (at->property(kLastProperty).toBool())
            return true;
    }
    return false;
}

} // namespace

namespace KitFocus {

bool contains(const QWidget *outer, const QWidget *widget)
{
    return outer && widget && (outer == widget || outer->isAncestorOf(widget));
}

bool inLeavingLayer(const QWidget *widget)
{
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        if (at->property(kLeavingProperty).toBool())
            return true;
    }
    return false;
}

bool takesTab(const QWidget *widget)
{
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() || widget->focusProxy())
        return false;
    const QWidget *window = widget->window();
    const bool shown = window->isVisible() ? widget->isVisible() : widget->isVisibleTo(window);
    return shown && !inLeavingLayer(widget);
}

TabOrder::TabOrder(QWidget *scope, bool asShown) : m_scope(scope), m_asShown(asShown)
{
    walk(scope);
    std::stable_sort(
        m_stops.begin(), m_stops.end(), [](const Stop &left, const Stop &right) { return left.place < right.place; });
}

// Every widget of the scope gets its index, hidden ones too, so that a
// control that is hiding still has a place to find its neighbours from.
void TabOrder::walk(QWidget *widget)
{
    if (m_index.contains(widget))
        return;
    const qsizetype index = m_index.size();
    m_index.insert(widget, index);
    const bool stop = m_asShown ? (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy()
            && widget->isVisibleTo(m_scope) && !inLeavingLayer(widget)
                                : takesTab(widget);
    if (widget != m_scope && stop)
        m_stops.append({widget, {placedLast(widget, m_scope), index}});
    for (QWidget *child : childrenAsShown(widget)) {
        // A widget placed after another one comes where that one is walked.
        QWidget *anchor = anchorOf(child);
        if (anchor && anchor != child && contains(m_scope, anchor) && !contains(child, anchor))
            continue;
        walk(child);
    }
    if (const Followers *followers = followersOf(widget)) {
        for (const QPointer<QWidget> &follower : followers->widgets) {
            if (follower && anchorOf(follower) == widget && contains(m_scope, follower))
                walk(follower);
        }
    }
}

QList<QWidget *> TabOrder::stops() const
{
    QList<QWidget *> widgets;
    widgets.reserve(m_stops.size());
    for (const Stop &stop : m_stops)
        widgets.append(stop.widget);
    return widgets;
}

Place TabOrder::placeOf(const QWidget *widget) const
{
    return {placedLast(widget, m_scope), m_index.value(widget, -1)};
}

QWidget *TabOrder::after(const Place &place) const
{
    for (const Stop &stop : m_stops) {
        if (place < stop.place)
            return stop.widget;
    }
    return nullptr;
}

QWidget *TabOrder::before(const Place &place) const
{
    for (auto it = m_stops.crbegin(); it != m_stops.crend(); ++it) {
        if (it->place < place)
            return it->widget;
    }
    return nullptr;
}

void placeLast(QWidget *widget)
{
    widget->setProperty(kLastProperty, true);
}

void placeAfter(QWidget *widget, QWidget *anchor)
{
    if (!widget || !anchor || widget == anchor)
        return;
    if (QWidget *previous = anchorOf(widget); previous && previous != anchor) {
        if (Followers *followers = followersOf(previous))
            followers->widgets.removeAll(widget);
    }
    Followers *followers = followersOf(anchor);
    if (!followers)
        followers = new Followers(anchor);
    followers->widgets.removeAll(nullptr);
    if (!followers->widgets.contains(widget))
        followers->widgets.append(widget);
    widget->setProperty(kAnchorProperty, QVariant::fromValue(QPointer<QWidget>(anchor)));
}

void setLeaving(QWidget *layer, bool leaving)
{
    layer->setProperty(kLeavingProperty, leaving);
}

QList<QWidget *> tabStops(QWidget *scope)
{
    return TabOrder(scope).stops();
}

QWidget *firstStopOnceShown(QWidget *part)
{
    return TabOrder(part, true).first();
}

} // namespace KitFocus
