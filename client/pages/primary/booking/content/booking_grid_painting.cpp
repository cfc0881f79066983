/*
 * Drawing helpers shared by the grid's cells and headers: a by-name cache of images from
 * assets/images, a filled box with a thin border kept inside it, and sizing and drawing of an
 * image scaled to a given width.
 */
#include "pages/primary/booking/content/booking_grid_painting.h"

#include "widget/kit_painting.h"

#include <QHash>
#include <QPainter>

namespace BookingGridPainting {

namespace {

constexpr qreal kBorderWidth = 0.5;

} // namespace

const QPixmap &lockImage(const QString &name)
{
    // Filled on the first request for each name and kept for the program's life.
    static QHash<QString, QPixmap> images;
    auto found = images.find(name);
    if (found == images.end())
        found = images.insert(name, kitImage(QStringLiteral("assets/images/") + name));
    return *found;
}

void box(QPainter *painter, const QRect &rect, const QColor &fill)
{
    painter->fillRect(rect, fill);
    QPen pen(KitTheme::line, kBorderWidth);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The half-pixel pen is inset a quarter pixel on each side, so its stroke lies wholly inside
    // rect.
    painter->drawRect(QRectF(rect).adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2));
}

void image(QPainter *painter, const QPixmap &pixmap, const QRectF &target)
{
    if (pixmap.isNull())
        return;
    painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

QRectF imageBox(const QPixmap &pixmap, QPointF topLeft, qreal width)
{
    // A null or zero-width image gets a square box. For example, a 40 by 30 image at width 20 gets
    // height 15.
    const qreal height = pixmap.isNull() || pixmap.width() == 0 ? width : width * pixmap.height() / pixmap.width();
    return {topLeft, QSizeF(width, height)};
}

} // namespace BookingGridPainting
