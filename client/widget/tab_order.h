#pragma once

#include <QHash>
#include <QList>

class QWidget;

// The order Tab goes through the controls of one scope of the kit's focus
// rule (kit_focus.h), kept for the rule's own files.
//
// It is the widget tree as the screen shows it: a widget before what it holds,
// the children of a widget as its layouts lay them out (a widget inserted
// between two stands between them, whenever it was made), then the children no
// layout holds, as they were made. So a widget made or moved once the window
// shows takes its place where it shows without anybody telling Qt's focus
// chain, which puts a late widget after every other control of its window.
// Two kinds of declared order bend it: a widget placed after another
// (KitFocus::placeAfter) comes right after that one and what it holds, and the
// controls placed last (KitFocus::placeLast) come after all the others.
namespace KitFocus {

// Where a widget stands in a scope's Tab order.
struct Place {
    bool last = false;
    // In the scope's tree walk; -1 before every widget of the scope.
    qsizetype index = -1;

    bool operator<(const Place &other) const { return last != other.last ? other.last : index < other.index; }
};

// Whether Tab stops at `widget`; before its window is shown, whether it will
// once the window is.
bool takesTab(const QWidget *widget);
// Whether `widget` lies in a layer on its way out (KitFocus::setLeaving).
bool inLeavingLayer(const QWidget *widget);
// Whether `outer` is `widget` or holds it.
bool contains(const QWidget *outer, const QWidget *widget);

// The controls Tab stops at inside one scope (not the scope itself: a layer
// that holds the focus for lack of a control is no stop), in Tab order.
class TabOrder {
public:
    // `asShown`: the stops `scope` will have once it shows, while it is
    // hidden itself (a page about to be switched to).
    explicit TabOrder(QWidget *scope, bool asShown = false);

    bool isEmpty() const { return m_stops.isEmpty(); }
    QWidget *first() const { return m_stops.isEmpty() ? nullptr : m_stops.first().widget; }
    QWidget *last() const { return m_stops.isEmpty() ? nullptr : m_stops.last().widget; }
    QList<QWidget *> stops() const;
    // Where `widget` stands, also when Tab does not stop at it (hidden,
    // disabled); before everything when it is not in the scope.
    Place placeOf(const QWidget *widget) const;
    // The first stop after `place`, and the last one before it; null when none.
    QWidget *after(const Place &place) const;
    QWidget *before(const Place &place) const;

private:
    struct Stop {
        QWidget *widget;
        Place place;
    };

    void walk(QWidget *widget);

    QWidget *m_scope;
    bool m_asShown;
    QHash<const QWidget *, qsizetype> m_index;
    QList<Stop> m_stops;
};

} // namespace KitFocus
