/*
 * Records in the test program the accessibility events Qt hands out. start waits for QAccessible
 * to become active, then installs a handler and switches recording on. While recording is on, each
 * event is copied into one static list, together with the role, texts, state and ancestors read at
 * that moment. stop switches recording off and removes the handler. The queries read that same
 * list, or a slice or filtered copy of it, and Event::toString turns one entry into a line for a
 * failure message.
 */
#include "gui/reader_events.h"

#include "core/wait_bounds.h"

#include <QMetaEnum>
#include <QTest>
#include <QWidget>

namespace ReaderEvents {

namespace {

// A function-local static, shared by the handler and every query. It outlives start and stop, so
// events stay readable after recording ends, until clear or the next start empties the list.
QList<Event> &recorded()
{
    static QList<Event> list;
    return list;
}

bool &recording()
{
    static bool on = false;
    return on;
}

// Falls back to the bare number when the enum has no key for the value, so an unexpected role
// still shows up in a listing.
QString enumText(QAccessible::Role role)
{
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(role);
}

QString enumText(QAccessible::Event type)
{
    const char *key = QMetaEnum::fromType<QAccessible::Event>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString::number(type);
}

void takeDown(QAccessibleEvent *event)
{
    Event taken;
    taken.type = event->type();
    taken.object = event->object();
    taken.child = event->child();
    QAccessibleInterface *face = event->accessibleInterface();
    // A face on its way out is not asked anything: the bridge does not ask it either.
    if (face && face->isValid() && event->type() != QAccessible::ObjectDestroyed) {
        taken.role = face->role();
        taken.name = face->text(QAccessible::Name);
        taken.description = face->text(QAccessible::Description);
        taken.value = face->text(QAccessible::Value);
        taken.state = face->state();
        // Walks up nearest first and stops after adding the first Window or Application ancestor,
        // so the chain ends with the window itself and leaves out anything above it.
        for (QAccessibleInterface *at = face->parent(); at && at->isValid(); at = at->parent()) {
            taken.ancestors.append({at->role(), at->text(QAccessible::Name), at->text(QAccessible::Description)});
            if (at->role() == QAccessible::Window || at->role() == QAccessible::Application)
                break;
        }
    }
    // Only for these event types is the event object known to be the matching subclass, which is
    // why the static_cast is chosen by type.
    switch (event->type()) {
    case QAccessible::StateChanged:
        taken.changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
        break;
    case QAccessible::TextInserted:
        taken.text = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
        break;
    case QAccessible::TextRemoved:
        taken.text = static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved();
        break;
    case QAccessible::TextUpdated: {
        auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        // Removed text comes before inserted text: replacing "ab" with "c" records "abc".
        taken.text = update->textRemoved() + update->textInserted();
        break;
    }
    case QAccessible::ValueChanged:
        taken.text = static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
        break;
    default:
        break;
    }
    recorded().append(taken);
}

// Events arriving while recording is off are dropped.
void handler(QAccessibleEvent *event)
{
    if (recording())
        takeDown(event);
}

} // namespace

std::optional<Around> Event::within(QAccessible::Role wanted) const
{
    for (const Around &around : ancestors) {
        if (around.role == wanted)
            return around;
    }
    return std::nullopt;
}

QString Event::toString() const
{
    // Only the nearest ancestor with a non-empty name is named. A checked or unchecked word
    // appears only for a state change that touched the checked flag.
    QString line = QStringLiteral("%1 %2 \"%3\"").arg(enumText(type), enumText(role), name);
    if (!description.isEmpty())
        line += QStringLiteral(" (%1)").arg(description);
    if (!value.isEmpty())
        line += QStringLiteral(" = \"%1\"").arg(value);
    if (!text.isEmpty())
        line += QStringLiteral(" text \"%1\"").arg(text);
    if (type == QAccessible::StateChanged && changed.checked)
        line += state.checked ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
    for (const Around &around : ancestors) {
        if (!around.name.isEmpty()) {
            line += QStringLiteral(" in %1 \"%2\"").arg(enumText(around.role), around.name);
            break;
        }
    }
    return line;
}

// Returns false without installing anything when the bridge is not live within kWaitBoundMs. The
// list is cleared after the handler goes in, so only events from this start on remain.
bool start()
{
    // The bridge comes up a moment after the application: it asks the
    // session bus for the accessibility bus and connects to it.
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, kWaitBoundMs))
        return false;
    QAccessible::installUpdateHandler(&handler);
    recording() = true;
    recorded().clear();
    return true;
}

void stop()
{
    // The flag goes off before the handler is removed, so an event arriving in between is ignored.
    recording() = false;
    QAccessible::installUpdateHandler(nullptr);
}

const QList<Event> &events()
{
    return recorded();
}

void clear()
{
    recorded().clear();
}

QList<Event> since(qsizetype mark)
{
    // The mark is clamped. A negative mark gives the whole list, and mark 10 on four events gives
    // an empty list.
    return recorded().mid(qBound<qsizetype>(0, mark, recorded().size()));
}

std::optional<Event> lastFocus(const QList<Event> &list)
{
    // Searches from the end, so the most recent focus event wins.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (it->isFocus())
            return *it;
    }
    return std::nullopt;
}

std::optional<Event> lastFocus()
{
    return lastFocus(recorded());
}

QList<Event> matching(const QList<Event> &list, const std::function<bool(const Event &)> &match)
{
    QList<Event> found;
    for (const Event &event : list) {
        if (match(event))
            found.append(event);
    }
    return found;
}

QString typedText(const QList<Event> &list)
{
    QString text;
    for (const Event &event : list) {
        if (event.type == QAccessible::TextInserted || event.type == QAccessible::TextRemoved
            || event.type == QAccessible::TextUpdated)
            text += event.text;
    }
    return text;
}

QString listing(const QList<Event> &list)
{
    QStringList lines;
    for (const Event &event : list)
        lines.append(event.toString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace ReaderEvents
