/*
 * Paints each grid cell from the controller's CellInfo at the moment the body read at the start of
 * its paint, so every cell in one paint agrees. Layers go status box, press overlay, lock image or
 * elided text, selected badge, then the keyboard frame. The size hint is the frame's fixed cell
 * size.
 */
#include "pages/primary/booking/content/booking_cell_delegate.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/content/booking_grid_body.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "pages/primary/booking/content/booking_grid_model.h"
#include "pages/primary/booking/content/booking_grid_painting.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_focus.h"

#include <QPainter>
#include <QPainterPath>

using namespace BookingGridPainting;

namespace {

constexpr int kLockImageWidth = 22;
constexpr int kBadge = 12;
constexpr int kBadgeInset = 2;

void checkBadge(QPainter *painter, const QRect &cell)
{
    // QRect::right() and bottom() are inclusive, hence the +1. Example: a cell spanning x 0–99
    // puts the 12-pixel disc at 86–97, 2 pixels in from the edge.
    const QRectF disc(
        cell.right() + 1 - kBadgeInset - kBadge, cell.bottom() + 1 - kBadgeInset - kBadge, kBadge, kBadge);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(KitTheme::surface);
    painter->drawEllipse(disc);
    // The check mark, 10 across, in the free slots' blue.
    const QRectF mark = disc.adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.moveTo(mark.left() + mark.width() * 0.18, mark.top() + mark.height() * 0.52);
    path.lineTo(mark.left() + mark.width() * 0.42, mark.top() + mark.height() * 0.76);
    path.lineTo(mark.left() + mark.width() * 0.84, mark.top() + mark.height() * 0.28);
    painter->setPen(QPen(statusColor(CellStatus::Free), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    // Antialiasing is switched back off so that the keyboard frame drawn after the badge is drawn
    // without it.
    painter->setRenderHint(QPainter::Antialiasing, false);
}

// The keyboard's cell: the kit's ring inside the cell's edge, with the
// light line within it that shows the ring on the blue cells too.
void keyboardFrame(QPainter *painter, const QRect &cell)
{
    const qreal ring = KitTheme::focusRingWidth;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(KitTheme::focusRing, ring));
    // The pen is centred on the path, so a half-ring inset keeps the whole ring inside the cell.
    // The 1-pixel halo sits just inside the ring.
    painter->drawRect(QRectF(cell).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    painter->setPen(QPen(KitTheme::focusHalo, 1));
    painter->drawRect(QRectF(cell).adjusted(ring + 0.5, ring + 0.5, -ring - 0.5, -ring - 0.5));
}

} // namespace

void BookingCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *body = qobject_cast<const BookingGridBody *>(option.widget);
    auto *model = qobject_cast<const BookingGridModel *>(index.model());
    // Nothing is painted unless the view is a BookingGridBody and the model is a BookingGridModel.
    if (!body || !model)
        return;
    const CellInfo info = model->controller()->cell(index.row(), index.column(), body->moment());
    const QRect rect = option.rect;
    painter->save();
    box(painter, rect, statusColor(info.shown));
    // The press overlay shows only on a tappable cell that is the one currently held down.
    if (info.tappable && body->pressedIndex() == index)
        painter->fillRect(rect, KitTheme::buttonOverlay);
    if (info.showsLockImage()) {
        const QPixmap &pixmap = lockImage(QStringLiteral("locked.png"));
        QRectF target = imageBox(pixmap, {}, kLockImageWidth);
        target.moveCenter(QRectF(rect).center());
        image(painter, pixmap, target);
    } else {
        // Static, so the font is built once for all cells.
        static const QFont font = TextStyles::captionBold.font();
        painter->setFont(font);
        painter->setPen(KitTheme::textOnFill);
        // The text is elided to the cell width less 4 pixels, so a long label or price ends in an
        // ellipsis.
        const QString text = painter->fontMetrics().elidedText(info.text(), Qt::ElideRight, rect.width() - 4);
        painter->drawText(rect, Qt::AlignCenter, text);
    }
    if (info.selected)
        checkBadge(painter, rect);
    // The frame needs both the cell's focus state and KitFocus's decision to show the ring for the
    // body.
    if ((option.state & QStyle::State_HasFocus) && KitFocus::showsRing(body))
        keyboardFrame(painter, rect);
    painter->restore();
}

QSize BookingCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {BookingGridFrame::kCellWidth, BookingGridFrame::kRowHeight};
}
