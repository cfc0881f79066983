/*
 * Paints the kit's shapes and icons with QPainter and wraps them in small widgets and label
 * helpers. roundedRect builds the corner path that shadow reuses for each of its rings. The five
 * icon functions each save the painter, draw with antialiasing at sizes proportional to the box,
 * and restore it, so a caller's pen, brush and hints survive. KitGlyph keeps a kind and a colour
 * and, on each repaint, hands its whole rectangle to the matching icon function. The label helpers
 * take font and text colour from a TextStyle, and kitImage loads from the Qt resource root.
 */
#include "widget/kit_painting.h"

#include <QPainter>
#include <QPixmap>

namespace KitPaint {

QPainterPath roundedRect(const QRectF &r, const BorderRadius &radius)
{
    // Radii are capped at half the shorter side so that two arcs on one edge cannot overlap: a
    // 100×20 rect asked for radius 15 gets 10 on every corner.
    const qreal maxR = qMin(r.width(), r.height()) / 2.0;
    const qreal tl = qMin(radius.topLeft, maxR);
    const qreal tr = qMin(radius.topRight, maxR);
    const qreal br = qMin(radius.bottomRight, maxR);
    const qreal bl = qMin(radius.bottomLeft, maxR);
    // The outline runs clockwise from the end of the top-left arc. Each arc sits in a square of
    // twice its radius in its corner, and a zero radius skips the arc so the lines meet at a sharp
    // corner.
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void shadow(
    QPainter &painter, const QRectF &rect, qreal radius, const QColor &color, qreal spread, qreal blur, QPointF offset)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const QRectF base = rect.translated(offset).adjusted(-spread, -spread, spread, spread);
    // Concentric rings of falling opacity approximate a blurred edge.
    const int steps = qMax(1, qRound(blur * 2));
    for (int i = steps; i >= 1; --i) {
        const qreal grow = blur * i / steps;
        QColor c = color;
        c.setAlphaF(color.alphaF() / steps);
        painter.setBrush(c);
        // Each ring's radius grows with it, so the corners stay concentric with the shape.
        painter.drawPath(roundedRect(base.adjusted(-grow, -grow, grow, grow), BorderRadius::all(radius + grow)));
    }
    QColor core = color;
    core.setAlphaF(color.alphaF() / steps);
    painter.setBrush(core);
    painter.drawPath(roundedRect(base, BorderRadius::all(radius)));
    painter.restore();
}

void chevronDown(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width();
    // The stroke scales with the box and is at least 1 pixel. In an 18-pixel box it is 2 pixels
    // wide, and the V spans about 15.1 pixels across and 7.9 down.
    QPen pen(color, qMax(1.0, w / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF c = box.center();
    const qreal half = w * 0.42;
    const qreal rise = w * 0.22;
    QPainterPath path;
    path.moveTo(c.x() - half, c.y() - rise);
    path.lineTo(c.x(), c.y() + rise);
    path.lineTo(c.x() + half, c.y() - rise);
    painter.drawPath(path);
    painter.restore();
}

void infoCircle(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = qMin(box.width(), box.height());
    const qreal stroke = qMax(1.0, w / 13.0);
    const QPointF c = box.center();
    // The radius is pulled in by half the stroke so the ring's outer edge stays inside the box.
    const qreal r = w / 2.0 - stroke / 2.0;
    painter.setPen(QPen(color, stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, r, r);
    painter.setPen(QPen(color, stroke * 1.2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(c.x(), c.y() - r * 0.05), QPointF(c.x(), c.y() + r * 0.55));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(c.x(), c.y() - r * 0.42), stroke * 0.75, stroke * 0.75);
    painter.restore();
}

void closeCross(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = qMin(box.width(), box.height());
    painter.setPen(QPen(color, qMax(1.0, w / 14.0), Qt::SolidLine, Qt::RoundCap));
    const QPointF c = box.center();
    const qreal h = w * 0.36;
    painter.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
    painter.drawLine(QPointF(c.x() + h, c.y() - h), QPointF(c.x() - h, c.y() + h));
    painter.restore();
}

void magnifier(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = qMin(box.width(), box.height());
    const qreal stroke = qMax(1.2, w / 9.0);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // The lens is placed from the box's top-left using the shorter side, so in a non-square box
    // the icon keeps to the top-left square.
    const QPointF c(box.left() + w * 0.43, box.top() + w * 0.43);
    const qreal r = w * 0.32;
    painter.drawEllipse(c, r, r);
    // The handle starts about on the lens's edge (0.72r along each axis is about 1.02r out) and
    // runs to near the corner.
    painter.drawLine(QPointF(c.x() + r * 0.72, c.y() + r * 0.72), QPointF(box.left() + w * 0.92, box.top() + w * 0.92));
    painter.restore();
}

void calendarIcon(QPainter &painter, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = qMin(box.width(), box.height());
    const qreal stroke = qMax(1.0, w / 12.0);
    // The body is inset by the stroke at the sides so its outline is not clipped; the two binding
    // rings drawn below straddle its top edge.
    const QRectF body(box.left() + stroke, box.top() + w * 0.16, w - 2 * stroke, w * 0.78);
    painter.setPen(QPen(color, stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body, w * 0.1, w * 0.1);
    painter.drawLine(QPointF(body.left(), body.top() + w * 0.22), QPointF(body.right(), body.top() + w * 0.22));
    painter.setPen(QPen(color, stroke * 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(
        QPointF(box.left() + w * 0.32, box.top() + w * 0.05), QPointF(box.left() + w * 0.32, box.top() + w * 0.26));
    painter.drawLine(
        QPointF(box.left() + w * 0.68, box.top() + w * 0.05), QPointF(box.left() + w * 0.68, box.top() + w * 0.26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Two rows of three small squares sit under the header line.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawRect(
                QRectF(body.left() + w * (0.16 + col * 0.24), body.top() + w * (0.34 + row * 0.2), w * 0.12, w * 0.1));
    painter.restore();
}

} // namespace KitPaint

KitGlyph::KitGlyph(Kind kind, int size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_color(color)
{
    // The fixed square size is what the icon functions scale from.
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
}

void KitGlyph::setColor(const QColor &color)
{
    m_color = color;
    // Repaint so the new colour shows at once.
    update();
}

void KitGlyph::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = rect();
    switch (m_kind) {
    case Kind::ChevronDown:
        KitPaint::chevronDown(painter, box, m_color);
        break;
    case Kind::Info:
        KitPaint::infoCircle(painter, box, m_color);
        break;
    case Kind::Close:
        KitPaint::closeCross(painter, box, m_color);
        break;
    case Kind::Magnifier:
        KitPaint::magnifier(painter, box, m_color);
        break;
    case Kind::Calendar:
        KitPaint::calendarIcon(painter, box, m_color);
        break;
    }
}

void applyTextStyle(QLabel *label, const TextStyle &style)
{
    label->setFont(style.font());
    QPalette palette = label->palette();
    // Text, WindowText and ButtonText all get the style's colour, so the label reads the same
    // whatever role it is painted with; the rest of its palette is kept.
    palette.setColor(QPalette::WindowText, style.color);
    palette.setColor(QPalette::Text, style.color);
    palette.setColor(QPalette::ButtonText, style.color);
    label->setPalette(palette);
    // Inside a button a label would otherwise take the button's text role.
    label->setForegroundRole(QPalette::WindowText);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    // Only the text is drawn, elided to the contents width, in WindowText, the role applyTextStyle
    // sets.
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

QLabel *kitText(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    applyTextStyle(label, style);
    label->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the control under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QPixmap kitImage(const QString &assetPath)
{
    // Assets are read from the Qt resource root; a path not compiled in yields a null pixmap.
    return QPixmap(QStringLiteral(":/") + assetPath);
}
