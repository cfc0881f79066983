/*
 * Presents one cell of the booking grid body to assistive technology as a table cell with press
 * and toggle actions. It holds only a row and a column. Each query rebuilds the model index from
 * the owner's current model, so text, geometry, state and selection follow what the grid shows
 * now. Every answer turns empty or invalid once the place falls outside the model's size.
 */
#pragma once

#include "pages/primary/booking/content/booking_grid_body.h"
#include "pages/primary/booking/content/booking_grid_model.h"
#include "widget/kit_accessible.h"

#include <QAccessibleActionInterface>

// One cell of the body to assistive technology. It reads the cell at its
// place each time it is asked, so that it follows what the grid shows now
// (another day, new bookings, another selection).
class GridCellAccessible : public KitAccessible::PaintedPart<BookingGridBody>,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    GridCellAccessible(BookingGridBody *body, int row, int column) : PaintedPart(body), m_row(row), m_column(column) { }

    bool isValid() const override
    {
        // Valid only while the owner exists and the place lies within the model's current row and
        // column counts. Negative places are not checked here; GridBodyAccessible::cellAt refuses
        // them before making a cell.
        return owner() && m_row < owner()->model()->rowCount() && m_column < owner()->model()->columnCount();
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? index().data(Qt::AccessibleTextRole).toString() : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = owner()->visualRect(index());
        // visualRect is in viewport coordinates, so it is mapped through the viewport to screen
        // coordinates.
        return QRect(owner()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !owner()->isVisible();
        // Offscreen when the cell's rectangle misses the visible viewport, for example when it is
        // scrolled out of view.
        state.offscreen = !owner()->viewport()->rect().intersects(owner()->visualRect(index()));
        state.focusable = owner()->focusPolicy() != Qt::NoFocus;
        // Focused only when the body has focus and its current index is this cell.
        state.focused = owner()->hasFocus() && owner()->currentIndex() == index();
        state.selectable = tappable();
        state.selected = isSelected();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // A press and a toggle both tap the cell, as a click does: a free slot
    // comes into the selection or leaves it, a booked one selects its order.
    QStringList actionNames() const override
    {
        // A cell that cannot be tapped offers no actions.
        return tappable() ? QStringList {pressAction(), toggleAction()} : QStringList();
    }
    void doAction(const QString &action) override
    {
        if (tappable() && (action == pressAction() || action == toggleAction()))
            owner()->click(index());
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        // Space is given as the key for either action; no key is given when the cell cannot be
        // tapped.
        return actionNames().contains(action) ? QStringList {QStringLiteral("Space")} : QStringList();
    }

    bool isSelected() const override { return isValid() && index().data(BookingGridModel::SelectedRole).toBool(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The table is the parent interface, the body's GridBodyAccessible.
    QAccessibleInterface *table() const override { return parent(); }

private:
    QModelIndex index() const { return owner()->model()->index(m_row, m_column); }
    // Whether the cell reacts to a tap comes from the model's TappableRole at the moment of
    // asking.
    bool tappable() const { return isValid() && index().data(BookingGridModel::TappableRole).toBool(); }

    int m_row;
    int m_column;
};
