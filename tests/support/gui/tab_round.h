#pragma once

#include <QList>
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
