/*
 * Both clippers build a fixed path from the size alone and report shouldReclip as false.
 */
#include "widget/clippers.h"

QPainterPath BottomClipper::getClip(const QSizeF &size) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, h);
    // The control point stays at (6, 6) whatever the size, so the curve hugs the top-left corner.
    path.quadTo(6, 6, w, 0);
    path.lineTo(0, 0);
    path.closeSubpath();
    return path;
}

QPainterPath SliderClipper::getClip(const QSizeF &size) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(3, 0);
    path.lineTo(w - 3, 0);
    // Each side curves from a top corner 3 px in down to the bottom corner.
    path.quadTo(w - 1, 1, w, h);
    path.lineTo(0, h);
    path.quadTo(1, 1, 3, 0);
    path.closeSubpath();
    return path;
}
