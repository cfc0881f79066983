#pragma once

#include <QAccessible>
#include <QList>
#include <QStringList>
#include <QWidget>

// How many runs the controls of `part` make in one round of Tab over a
// window, `stops` in the order Tab reached them: 1 when they come together,
// as the part shows as one block on the screen; 0 when it has none.
inline int runsIn(const QList<QWidget *> &stops, const QWidget *part)
{
    const auto inside = [part](const QWidget *stop) { return stop && (stop == part || part->isAncestorOf(stop)); };
    int runs = 0;
    // The round closes: the stop before the first is the last.
    for (qsizetype i = 0; i < stops.size(); ++i)
        runs += inside(stops.at(i)) && !inside(stops.at((i + stops.size() - 1) % stops.size())) ? 1 : 0;
    if (runs == 0 && !stops.isEmpty() && inside(stops.first()))
        return 1;
    return runs;
}

// What a screen reader calls `widget`.
inline QString nameOf(QWidget *widget)
{
    QAccessibleInterface *face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// Where a widget is, for a failure's text: its named ancestors and what a
// reader calls it.
inline QString describe(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QStringList path;
    for (QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        if (!at->objectName().isEmpty())
            path.prepend(at->objectName());
    }
    if (path.isEmpty() || path.last() != widget->objectName())
        path.append(QString::fromLatin1(widget->metaObject()->className()));
    return QStringLiteral("%1 \"%2\"").arg(path.join(QLatin1Char('/')), nameOf(widget));
}
