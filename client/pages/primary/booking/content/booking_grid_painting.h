#pragma once

#include "theme/kit_theme.h"

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

class QPainter;

// What the cells and the fixed header row and ground column of the booking
// grid draw alike.
namespace BookingGridPainting {

inline const QColor kHeaderFill = KitTheme::lineSoft;

// The image `name` of assets/images, read once.
const QPixmap &lockImage(const QString &name);
// A cell's box with a half-pixel border drawn inside it.
void box(QPainter *painter, const QRect &rect, const QColor &fill);
void image(QPainter *painter, const QPixmap &pixmap, const QRectF &target);
// An image `width` wide, its height in the image's proportions.
QRectF imageBox(const QPixmap &pixmap, QPointF topLeft, qreal width);

} // namespace BookingGridPainting
