/*
 * Lays out the slices with DoughnutGeometry::layout on every setSlices and every resize, and keeps
 * the result in m_layout. Painting, the accessible parts and the description all read that one
 * cached layout. Painting fills each segment as a ring sector, covers the centre with the theme
 * surface colour, then draws leader lines and labels. Measuring with the same font the labels are
 * drawn in makes the label rectangles the layout returns fit the painted text.
 */
#include "widget/doughnut_chart.h"

#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/kit_accessible.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

DoughnutChart::DoughnutChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("doughnutChart"));
    // The part callbacks read m_layout each time they are asked, so they follow every rebuild. A
    // segment without a label rectangle reports the whole ring as its place.
    KitAccessible::exposeParts(this, QAccessible::Chart,
        {.count = [this] { return int(m_layout.segments.size()); },
            .part =
                [this](int index) {
                    const DoughnutGeometry::Segment &segment = m_layout.segments.at(index);
                    const QRect place
                        = segment.labelRect.isEmpty() ? m_layout.ring.toRect() : segment.labelRect.toRect();
                    return KitAccessible::Part {
                        .name = segmentText(index), .rect = place, .role = QAccessible::StaticText};
                },
            .press = {}});
}

// Joins name and figure with a space, or gives either alone when the other is empty: name "订场" and
// label "80" give "订场 80".
QString DoughnutChart::segmentText(int index) const
{
    const DoughnutGeometry::Segment &segment = m_layout.segments.at(index);
    if (segment.name.isEmpty())
        return segment.label;
    return segment.label.isEmpty() ? segment.name : segment.name + QLatin1Char(' ') + segment.label;
}

QFont DoughnutChart::labelFont()
{
    return TextStyles::captionBold.font();
}

void DoughnutChart::setSlices(QList<DoughnutSlice> slices)
{
    m_slices = std::move(slices);
    rebuild();
}

void DoughnutChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void DoughnutChart::rebuild()
{
    // The layout gets a width function and a line height from these metrics, so its label boxes
    // are sized for labelFont().
    const QFontMetricsF metrics(labelFont());
    m_layout = DoughnutGeometry::layout(
        m_slices, size(), [&metrics](const QString &text) { return metrics.horizontalAdvance(text); },
        metrics.height());
    QStringList texts;
    for (int i = 0; i < m_layout.segments.size(); ++i)
        texts.append(segmentText(i));
    // Nothing is drawn without a segment: it says it holds nothing.
    setAccessibleDescription(texts.isEmpty() ? QStringLiteral("无数据") : texts.join(QStringLiteral("；")));
    // Setting slices or resizing changes the layout, so the widget is repainted.
    update();
}

void DoughnutChart::paintEvent(QPaintEvent *)
{
    if (m_layout.segments.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = m_layout.ring;
    const double r = m_layout.innerRadius;
    const QRectF inner(outer.center() - QPointF(r, r), QSizeF(2 * r, 2 * r));
    // Qt counts angles anticlockwise; the parts follow one another clockwise.
    for (const DoughnutGeometry::Segment &segment : m_layout.segments) {
        QPainterPath part;
        // Each path runs clockwise along the outer arc and back anticlockwise along the inner one,
        // so closing it gives a ring sector. With startAngle 0 and sweep 90, the outer arc goes
        // from 0 to -90 and the inner one from -90 back to 0.
        part.arcMoveTo(outer, -segment.startAngle);
        part.arcTo(outer, -segment.startAngle, -segment.sweep);
        part.arcTo(inner, -(segment.startAngle + segment.sweep), segment.sweep);
        part.closeSubpath();
        painter.fillPath(part, segment.color);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitTheme::surface);
    painter.drawEllipse(inner);

    painter.setFont(labelFont());
    for (const DoughnutGeometry::Segment &segment : m_layout.segments) {
        // A segment with no leader gets no painted label, though segmentText still names it to
        // assistive technology.
        if (segment.leader.isEmpty())
            continue;
        painter.setPen(QPen(segment.color, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(segment.leader);
        painter.setPen(kLabelColor);
        // A label to the right of the ring is left-aligned in its box and one on the left is
        // right-aligned, so the text sits on the side that faces the ring.
        painter.drawText(segment.labelRect, Qt::AlignVCenter | (segment.labelOnRight ? Qt::AlignLeft : Qt::AlignRight),
            segment.label);
    }
}
