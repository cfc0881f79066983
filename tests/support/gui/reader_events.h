#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// What a screen reader is sent, recorded in the test program as Qt hands each
// event to the accessibility bridge.
//
// Qt sends accessibility events only while a bridge is live: on Linux, with an
// X display and the session's accessibility bus, which the test runs under
// (tests/support/reader_session.sh). Offscreen it sends none, so a test of
// what a reader is told starts the recorder and fails when no bridge came up.
//
// Each event is taken down as the reader would find it at that moment: the
// object's role, name, description, value and state, and the roles and names
// of the objects around it (the dialog or drawer a focused control lies in).
namespace ReaderEvents {

struct Around {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
};

struct Event {
    QAccessible::Event type = QAccessible::InvalidEvent;
    // The widget the event is of, or that paints the part it is of; null once gone.
    QPointer<QObject> object;
    // The part's place among its widget's children, -1 for the widget itself.
    int child = -1;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString value;
    QAccessible::State state;
    // What a state change changed.
    QAccessible::State changed;
    // The text a text event inserted or removed (both for an update), or the
    // value a value change sent.
    QString text;
    // The objects the event's object lies in, nearest first, up to the window.
    QList<Around> ancestors;

    bool isFocus() const { return type == QAccessible::Focus; }
    // The nearest object around this one with `role`, if any.
    std::optional<Around> within(QAccessible::Role role) const;
    // "Focus PushButton \"取消\" in Dialog \"提示\"", for a failure's text.
    QString toString() const;
};

// Starts recording; true once the bridge is live. Waits for it, as it comes a
// moment after the application starts.
bool start();
// Stops recording; what Qt sends goes to the bridge again.
void stop();

const QList<Event> &events();
void clear();

// The events recorded since `mark` (an index into events()).
QList<Event> since(qsizetype mark);
// The last focus event among `recorded`, or none.
std::optional<Event> lastFocus(const QList<Event> &recorded);
std::optional<Event> lastFocus();
// Every event of `recorded` that `match` takes.
QList<Event> matching(const QList<Event> &recorded, const std::function<bool(const Event &)> &match);

// The text of every text event in `recorded` (what a reader could speak of
// what was typed).
QString typedText(const QList<Event> &recorded);
// `recorded`, one event a line, for a failure's text.
QString listing(const QList<Event> &recorded);

} // namespace ReaderEvents
