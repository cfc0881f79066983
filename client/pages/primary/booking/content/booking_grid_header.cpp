/*
 * Draws and drives the two fixed headers beside the booking grid body: a horizontal row of slot
 * times and a vertical column of ground names, each with a lock icon. Both take their sections
 * from the shared BookingGridModel and their position from a ScrollOffset. Wheeling over either
 * writes a clamped offset back to that ScrollOffset, whose moved signal then scrolls the header.
 * Only the ground column takes the keyboard: Up and Down move m_focusRow and scroll it into view,
 * and a work key or a click on an icon hands the row to onLockTap. The icons are also exposed to
 * assistive technology as pressable parts, and after a model reset the focused row is carried over
 * with keptRow.
 */
#include "pages/primary/booking/content/booking_grid_header.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_grid_logic.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "pages/primary/booking/content/booking_grid_model.h"
#include "pages/primary/booking/content/booking_grid_painting.h"
#include "pages/primary/booking/content/scroll_offset.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_accessible.h"
#include "widget/kit_focus.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

using namespace BookingGridPainting;

namespace {

// The lock icon sits 10 pixels in from the left and top of its ground row and is 20 wide.
// lockIconRect takes it as a 20 by 20 square for hits, while paintSection draws it 20 wide in the
// image's own proportions.
constexpr int kGroundIconWidth = 20;
constexpr int kGroundIconInset = 10;

const QColor kGroundFill = KitTheme::pageArea;

// Keeps an offset between 0 and maximum. A negative maximum (content shorter than the viewport) is
// raised to 0 first, because std::clamp needs lo <= hi; so value 50 with maximum -30 gives 0.
int clampScroll(int value, int maximum)
{
    return std::clamp(value, 0, std::max(0, maximum));
}

} // namespace

// Horizontal builds the time row and Vertical the ground column. Both share the model and follow
// `scroll`, but only the column takes focus, tracks the mouse and exposes its lock icons.
BookingGridHeader::BookingGridHeader(Qt::Orientation orientation, BookingGridModel *model, ScrollOffset *scroll,
    std::function<void(int row)> onLockTap, QWidget *parent)
    : QHeaderView(orientation, parent), m_scroll(scroll), m_onLockTap(std::move(onLockTap))
{
    const bool row = orientation == Qt::Horizontal;
    setObjectName(row ? QStringLiteral("bookingGridHeader") : QStringLiteral("bookingGroundColumn"));
    setModel(model);
    setMinimumSectionSize(1);
    // Section sizes equal the body's cell width (100) and row height (40), so each time and ground
    // lines up with its column or row of cells.
    setDefaultSectionSize(row ? BookingGridFrame::kCellWidth : BookingGridFrame::kRowHeight);
    setSectionResizeMode(QHeaderView::Fixed);
    // Clicks never select or sort sections; the only press handled is one on a lock icon, in
    // mousePressEvent.
    setSectionsClickable(false);
    setHighlightSections(false);
    setFrameShape(QFrame::NoFrame);
    if (row) {
        setFixedHeight(BookingGridFrame::kHeaderHeight);
        // The time row never takes focus; the keyboard reaches grounds through the column and
        // slots through the body.
        setFocusPolicy(Qt::NoFocus);
    } else {
        setFixedWidth(BookingGridFrame::kColumnWidth);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("场地"));
        // Tracking lets mouseMoveEvent switch to the hand cursor over an icon with no button held.
        setMouseTracking(true);
        KitAccessible::Parts locks;
        // Without a callback there is nothing to press, so no parts are exposed. Otherwise the
        // count is the smaller of the sections and the grounds, which keeps part's
        // groundList().at(row) in range whenever the two lengths differ.
        locks.count = [this, model] {
            return m_onLockTap ? int(std::min<qsizetype>(count(), model->controller()->groundList().size())) : 0;
        };
        locks.part = [this, model](int row) {
            KitAccessible::Part part;
            part.name = groundLockAccessibleName(model->controller()->groundList().at(row));
            part.rect = lockIconRect(row);
            part.current = row == m_focusRow;
            return part;
        };
        locks.press = [this](int row) { m_onLockTap(row); };
        KitAccessible::exposeParts(this, QAccessible::Grouping, std::move(locks));
        // The keyboard stays on its ground when the grounds change, and a
        // reader on it hears what its icon asks for now (a ground locked
        // meanwhile is unlocked by it).
        connect(model, &QAbstractItemModel::modelReset, this, [this, model] {
            // keptRow maps the focused row from the layout before the reset to where that ground
            // is now; if it has none, focus falls back to row 0.
            m_focusRow = model->keptRow(m_focusRow).value_or(0);
            viewport()->update();
            KitAccessible::notifyPartsChanged(this);
        });
        // Only vertical header changes (names, whole-ground locks) alter what an icon's accessible
        // name says.
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation changed) {
            if (changed == Qt::Vertical)
                KitAccessible::notifyPartsChanged(this);
        });
    }
    // The ScrollOffset is the one position: the header only follows it, whoever moved it.
    connect(scroll, &ScrollOffset::moved, this, [this](int offset) { setOffset(offset); });
    // New rows or columns lay the sections out afresh; the position stays.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { setOffset(m_scroll->offset()); });
    // Starts at the current position, so a header made while the body is already scrolled lines up
    // at once.
    setOffset(scroll->offset());
}

// Uses the viewport position, so the square moves with the scroll. For example, row 2 at offset 30
// has its top at 2*40-30 = 50, giving the icon (10, 60, 20, 20). The time row, or a row out of
// range, gives an empty rect, which contains no point.
QRect BookingGridHeader::lockIconRect(int row) const
{
    if (orientation() != Qt::Vertical || row < 0 || row >= count())
        return {};
    const int top = sectionViewportPosition(row);
    return {kGroundIconInset, top + kGroundIconInset, kGroundIconWidth, kGroundIconWidth};
}

// Every section asks for one fixed size whatever its text, matching the Fixed resize mode.
QSize BookingGridHeader::sectionSizeFromContents(int) const
{
    return orientation() == Qt::Horizontal ? QSize(defaultSectionSize(), BookingGridFrame::kHeaderHeight)
                                           : QSize(BookingGridFrame::kColumnWidth, BookingGridFrame::kRowHeight);
}

void BookingGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Saved and restored because the header reuses the painter for each section, while this code
    // changes font, pen, brush and render hints.
    painter->save();
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    if (orientation() == Qt::Horizontal) {
        box(painter, rect, kHeaderFill);
        // The font is built on first use and kept for the program's life.
        static const QFont font = TextStyles::bodyBold.font();
        painter->setFont(font);
        painter->setPen(KitTheme::text);
        painter->drawText(rect, Qt::AlignCenter, text);
    } else {
        box(painter, rect, kGroundFill);
        static const QFont font = TextStyles::bodyMedium.font();
        painter->setFont(font);
        painter->setPen(KitTheme::text);
        // The name is drawn right of the icon's 30 pixels and elided to the width less 30 on both
        // sides, which leaves 60 pixels of text in a 120 column.
        painter->drawText(rect.adjusted(kGroundIconInset + kGroundIconWidth, 0, 0, 0), Qt::AlignCenter,
            painter->fontMetrics().elidedText(
                text, Qt::ElideRight, rect.width() - 2 * (kGroundIconInset + kGroundIconWidth)));
        const bool allLocked
            = model()->headerData(logicalIndex, Qt::Vertical, BookingGridModel::AllLockedRole).toBool();
        const QPixmap &pixmap
            = lockImage(allLocked ? QStringLiteral("locked_orange.png") : QStringLiteral("unlock.png"));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF icon = imageBox(
            pixmap, QPointF(rect.left() + kGroundIconInset, rect.top() + kGroundIconInset), kGroundIconWidth);
        image(painter, pixmap, icon);
        // The ring marks the focused row's icon only when KitFocus says this widget should show
        // one.
        if (KitFocus::showsRing(this) && logicalIndex == m_focusRow) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(KitTheme::focusRing, KitTheme::focusRingWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(icon.adjusted(-2, -2, 2, 2), 3, 3);
        }
    }
    painter->restore();
}

// A point counts only inside a row's icon square. The rest of the row, or anywhere in the time
// row, gives -1.
int BookingGridHeader::lockRowAt(const QPoint &pos) const
{
    if (orientation() != Qt::Vertical)
        return -1;
    const int row = logicalIndexAt(pos);
    return row >= 0 && lockIconRect(row).contains(pos) ? row : -1;
}

// The base class's press handling is never run. A left press on an icon reaches onLockTap only
// when a callback was given.
void BookingGridHeader::mousePressEvent(QMouseEvent *event)
{
    const int row = lockRowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0 && m_onLockTap)
        m_onLockTap(row);
    event->accept();
}

// Hand cursor over an icon, arrow elsewhere; the time row leaves its cursor alone.
void BookingGridHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (orientation() == Qt::Vertical)
        viewport()->setCursor(lockRowAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    event->accept();
}

void BookingGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

// The second press of a double click is one more press, so onLockTap is called again.
void BookingGridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void BookingGridHeader::wheelEvent(QWheelEvent *event)
{
    // Pixel deltas are used as they are. Otherwise a 120-unit notch moves 40 pixels, so angle 120
    // at offset 100 gives 60. A vertical wheel scrolls even the time row, and x is read only when
    // y is 0.
    const QPoint pixels = event->pixelDelta();
    const QPoint degrees = event->angleDelta();
    // Either direction of the wheel moves a row along its own axis.
    int delta = pixels.isNull() ? (degrees.y() != 0 ? degrees.y() : degrees.x()) * 40 / 120
                                : (pixels.y() != 0 ? pixels.y() : pixels.x());
    const int extent = orientation() == Qt::Horizontal ? viewport()->width() : viewport()->height();
    // The new offset is written to the shared ScrollOffset, never to this header, so the body and
    // the other header follow through moved. The maximum is the sections' length less the
    // viewport.
    m_scroll->jumpTo(clampScroll(m_scroll->offset() - delta, length() - extent));
    event->accept();
}

void BookingGridHeader::keyPressEvent(QKeyEvent *event)
{
    // The time row, and a column with no rows, leave keys to QHeaderView.
    if (orientation() != Qt::Vertical || count() == 0) {
        QHeaderView::keyPressEvent(event);
        return;
    }
    // A work key presses the focused icon. Auto-repeats are dropped, so holding the key asks once,
    // and the row is capped at count()-1 in case the rows shrank below m_focusRow.
    if (KitFocus::isWorkKey(event)) {
        if (m_onLockTap && !event->isAutoRepeat())
            m_onLockTap(std::min(m_focusRow, count() - 1));
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // One row per key, stopping at the ends: Down on the last row stays there.
        m_focusRow = std::clamp(m_focusRow + (event->key() == Qt::Key_Down ? 1 : -1), 0, count() - 1);
        const int top = sectionPosition(m_focusRow);
        const int extent = viewport()->height();
        // Scrolls only as far as needed to show the whole row. For example, row 5 (top 200, size
        // 40) in a 150-high view at offset 0 jumps to 200+40-150 = 90.
        if (top < offset())
            m_scroll->jumpTo(top);
        else if (top + sectionSize(m_focusRow) > offset() + extent)
            m_scroll->jumpTo(top + sectionSize(m_focusRow) - extent);
        viewport()->update();
        // Tells assistive technology which icon is current now.
        KitAccessible::notifyCurrentPart(this, m_focusRow);
        break;
    }
    default:
        QHeaderView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void BookingGridHeader::focusInEvent(QFocusEvent *event)
{
    QHeaderView::focusInEvent(event);
    // Repaints so the focus ring appears as focus arrives.
    viewport()->update();
}

void BookingGridHeader::focusOutEvent(QFocusEvent *event)
{
    QHeaderView::focusOutEvent(event);
    // Repaints so the focus ring goes away with focus.
    viewport()->update();
}
