#pragma once

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

// One part of a doughnut: its weight, colour and label, and what the part
// is (the legend's name for it; empty when none is known).
struct DoughnutSlice {
    double weight = 0;
    QColor color;
    QString label;
    QString name {};
};

// Where the parts of a doughnut chart go: a ring of a fixed size centred in
// its area, the parts clockwise from three o'clock, each label outside the
// ring at the end of a leader line. The widget that paints it is
// widget/doughnut_chart.h.
namespace DoughnutGeometry {

inline constexpr double kRingSize = 130;
inline constexpr double kRingWidth = 30;
// The leader leaves the ring outwards, then runs sideways to its label.
inline constexpr double kLeaderOut = 10;
inline constexpr double kLeaderRun = 10;
inline constexpr double kLabelGap = 4;

struct Segment {
    // Degrees clockwise from three o'clock.
    double startAngle = 0;
    double sweep = 0;
    QColor color;
    QString label;
    QString name;
    // From the ring's edge to the label; empty when there is no label.
    QPolygonF leader;
    QRectF labelRect;
    bool labelOnRight = true;
};

struct Layout {
    QRectF ring;
    double innerRadius = 0;
    // None when the weights leave nothing to share out: then neither ring
    // nor labels are drawn.
    QList<Segment> segments;
};

// Nothing is drawn when the weights sum to nothing or less. Else a part's
// angle is its weight's share of all weights, a weight below zero counting as
// none; a part of no weight takes no room and has no label.
// Labels on one side that would overlap are moved apart and kept inside
// `area`.
Layout layout(const QList<DoughnutSlice> &slices, const QSizeF &area,
    const std::function<double(const QString &)> &textWidth, double textHeight);

} // namespace DoughnutGeometry
