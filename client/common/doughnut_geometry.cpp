/*
 * layout centres the ring in the area and turns each positive weight into a clockwise arc with a
 * leader that leaves the ring outwards. It then sorts each side's labels by height and spreads
 * them so they sit one label apart, inside the area's height where there is room. Each label's box
 * is then put beside its leader's end.
 */
#include "common/doughnut_geometry.h"

#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DoughnutGeometry {

namespace {

// Places the label centres of one side (ordered top to bottom) at least one
// label apart and inside [half, height - half], as near their leaders as that allows.
void spread(QList<double> &centres, double labelHeight, double height)
{
    if (centres.isEmpty())
        return;
    const double half = labelHeight / 2;
    // Pushes each centre down to at least one label below the one above it.
    for (qsizetype i = 1; i < centres.size(); ++i)
        centres[i] = std::max(centres[i], centres[i - 1] + labelHeight);
    centres.last() = std::min(centres.last(), height - half);
    // With the last centre held above the bottom edge, pulls the ones above it up to keep the
    // spacing.
    for (qsizetype i = centres.size() - 1; i > 0; --i)
        centres[i - 1] = std::min(centres[i - 1], centres[i] - labelHeight);
    centres.first() = std::max(centres.first(), half);
    // After the first centre is held at `half`, this pushes down once more: with labels 10 high in
    // an area 100 high, centres 0 and 5 end as 5 and 15.
    for (qsizetype i = 1; i < centres.size(); ++i)
        centres[i] = std::max(centres[i], centres[i - 1] + labelHeight);
}

} // namespace

Layout layout(const QList<DoughnutSlice> &slices, const QSizeF &area,
    const std::function<double(const QString &)> &textWidth, double textHeight)
{
    Layout out;
    const QPointF centre(area.width() / 2, area.height() / 2);
    const double outer = kRingSize / 2;
    out.ring = QRectF(centre.x() - outer, centre.y() - outer, kRingSize, kRingSize);
    out.innerRadius = outer - kRingWidth;

    // Weights summing to nothing or less leave nothing to share out.
    double sum = 0;
    // sum, negatives included, decides whether anything is drawn; total, of the positive weights
    // only, is the divisor. Weights 3, -1 and 1 give sum 3, total 4 and sweeps of 270 and 90
    // degrees.
    double total = 0;
    for (const DoughnutSlice &slice : slices) {
        if (!std::isfinite(slice.weight))
            continue;
        sum += slice.weight;
        total += std::max(0.0, slice.weight);
    }
    // A total that overflowed to infinity would make every sweep zero.
    if (!(sum > 0) || !std::isfinite(total))
        return out;

    // Where each leader bends, before the labels are moved apart.
    QList<QPointF> bends;
    double start = 0;
    for (const DoughnutSlice &slice : slices) {
        if (!(slice.weight > 0) || !std::isfinite(slice.weight))
            continue;
        Segment segment;
        segment.startAngle = start;
        segment.sweep = slice.weight / total * 360;
        segment.color = slice.color;
        segment.label = slice.label;
        segment.name = slice.name;
        start += segment.sweep;
        // Screen y grows downwards, so the angle turns clockwise.
        const double middle = (segment.startAngle + segment.sweep / 2) * std::numbers::pi / 180;
        const QPointF direction(std::cos(middle), std::sin(middle));
        // The small tolerance sends a label straight up or down, whose cosine is only a rounding
        // error from nought, to the right.
        segment.labelOnRight = direction.x() >= -1e-9;
        segment.leader << centre + direction * outer;
        bends.append(centre + direction * (outer + kLeaderOut));
        out.segments.append(segment);
    }

    // At least one unit, so that spread never stacks labels at a single height.
    const double labelHeight = std::max(1.0, textHeight);
    for (const bool right : {true, false}) {
        QList<qsizetype> side;
        for (qsizetype i = 0; i < out.segments.size(); ++i) {
            if (out.segments[i].labelOnRight == right && !out.segments[i].label.isEmpty())
                side.append(i);
        }
        // Stable, so labels at equal heights keep the order of their slices.
        std::stable_sort(
            side.begin(), side.end(), [&bends](qsizetype a, qsizetype b) { return bends[a].y() < bends[b].y(); });
        QList<double> centres;
        for (qsizetype i : side)
            centres.append(bends[i].y());
        spread(centres, labelHeight, area.height());
        for (qsizetype k = 0; k < side.size(); ++k) {
            Segment &segment = out.segments[side[k]];
            const QPointF bend = bends[side[k]];
            const QPointF end(bend.x() + (right ? kLeaderRun : -kLeaderRun), centres[k]);
            segment.leader << bend << end;
            const double width = textWidth ? textWidth(segment.label) : 0;
            double left = right ? end.x() + kLabelGap : end.x() - kLabelGap - width;
            // A label wider than the area starts at the area's left edge.
            left = std::clamp(left, 0.0, std::max(0.0, area.width() - width));
            segment.labelRect = QRectF(left, centres[k] - labelHeight / 2, width, labelHeight);
        }
    }
    for (Segment &segment : out.segments) {
        // A part without a label holds only the ring point added above; clearing it means no
        // leader is drawn.
        if (segment.label.isEmpty())
            segment.leader.clear();
    }
    return out;
}

} // namespace DoughnutGeometry
