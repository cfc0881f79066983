#include "pages/primary/booking/content/booking_grid_body.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/content/booking_cell_delegate.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "pages/primary/booking/content/booking_grid_model.h"
#include "pages/primary/booking/content/grid_body_accessible.h"
#include "widget/kit_focus.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

BookingGridBody::BookingGridBody(BookingGridModel *model, QWidget *parent) : QTableView(parent), m_model(model)
{
    static const bool accessible = [] {
        QAccessible::installFactory(gridBodyAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("bookingGridBody"));
    setModel(model);
    setItemDelegate(new BookingCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(BookingGridFrame::kCellWidth);
    verticalHeader()->setDefaultSectionSize(BookingGridFrame::kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab reaches the cells and goes on past them, as it does past the kit's
    // tables; a click leaves the keyboard's focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setTabKeyNavigation(false);
    setAccessibleName(QStringLiteral("场地时段"));
    setFrameShape(QFrame::NoFrame);
    setCornerButtonEnabled(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    connect(model->controller(), &BookingController::selectionChanged, this, &BookingGridBody::announceSelection);
    // Connected after the view's own handling of a reset, which forgets the
    // current cell.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = currentIndex();
        m_resetCell = current.isValid() ? std::optional(GridCell {current.row(), current.column()}) : std::nullopt;
    });
    connect(model, &QAbstractItemModel::modelReset, this, &BookingGridBody::keepCurrentCell);
}

void BookingGridBody::keepCurrentCell()
{
    const std::optional<GridCell> before = std::exchange(m_resetCell, std::nullopt);
    const std::optional<GridCell> kept = before ? m_model->keptCell(*before) : std::nullopt;
    if (!kept)
        return;
    const QModelIndex index = model()->index(kept->row, kept->column);
    // The cell is told of as the arrows tell of it (currentChanged) and kept
    // in view while the keyboard is here; elsewhere the view stays where the
    // user scrolled it.
    executeDelayedItemsLayout();
    const bool scrolls = hasAutoScroll();
    setAutoScroll(scrolls && hasFocus());
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
}

void BookingGridBody::paintEvent(QPaintEvent *event)
{
    m_moment = m_model->controller()->cellMoment();
    QTableView::paintEvent(event);
}

void BookingGridBody::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const QModelIndex before = m_pressed;
    m_pressed = index;
    if (before.isValid())
        update(before);
    if (index.isValid()) {
        // The keyboard goes on from the cell pressed, without scrolling the
        // cell into view under the pointer.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        update(index);
    }
    event->accept();
}

void BookingGridBody::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void BookingGridBody::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex pressed = m_pressed;
    m_pressed = QModelIndex();
    if (pressed.isValid()) {
        update(pressed);
        if (indexAt(event->position().toPoint()) == pressed)
            tap(pressed);
    }
    event->accept();
}

void BookingGridBody::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second click of a double click is one more tap.
    mousePressEvent(event);
}

void BookingGridBody::keyPressEvent(QKeyEvent *event)
{
    if (KitFocus::isWorkKey(event)) {
        if (!event->isAutoRepeat())
            tap(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void BookingGridBody::focusInEvent(QFocusEvent *event)
{
    // Tab starts the keyboard from the first cell in view, not from one the
    // view was scrolled away from, and finds its cell where it left it.
    const Qt::FocusReason reason = event->reason();
    const bool byKeyboard
        = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (byKeyboard && !currentIndex().isValid()) {
        const QModelIndex first = indexAt(QPoint(0, 0));
        if (first.isValid())
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    QTableView::focusInEvent(event);
    if (byKeyboard && currentIndex().isValid())
        scrollTo(currentIndex());
}

void BookingGridBody::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // QTableView's own focus event counts its headers as a row and a column
    // of cells, although they are hidden; the table the body shows has the
    // cells alone, so the event is sent here with the table's own number.
    QAbstractItemView::currentChanged(current, previous);
    if (!QAccessible::isActive() || !current.isValid() || !hasFocus())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(accessibleChild(current));
    QAccessible::updateAccessibility(&focus);
}

int BookingGridBody::accessibleChild(const QModelIndex &index) const
{
    return index.isValid() ? gridCellChild(index.row(), index.column(), model()->columnCount()) : -1;
}

void BookingGridBody::click(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    tap(index);
}

void BookingGridBody::announceSelection(const QList<GridCell> &cells)
{
    if (!QAccessible::isActive())
        return;
    auto *table = dynamic_cast<GridBodyAccessible *>(QAccessible::queryAccessibleInterface(this));
    if (!table)
        return;
    for (const GridCell &cell : cells) {
        QAccessibleInterface *face = table->cellAt(cell.row, cell.column);
        if (!face)
            continue;
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent state(face, changed);
        QAccessible::updateAccessibility(&state);
        QAccessibleEvent selection(
            this, face->tableCellInterface()->isSelected() ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        selection.setChild(table->indexOfChild(face));
        QAccessible::updateAccessibility(&selection);
    }
}

void BookingGridBody::tap(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Only a tappable cell reaches the selection rules.
    if (m_model->controller()->cell(index.row(), index.column(), m_model->controller()->cellMoment()).tappable)
        m_model->controller()->tapCell(index.row(), index.column());
}
