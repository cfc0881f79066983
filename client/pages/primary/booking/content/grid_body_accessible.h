#pragma once

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/content/booking_grid_body.h"
#include "pages/primary/booking/content/booking_grid_model.h"
#include "pages/primary/booking/content/grid_cell_accessible.h"

#include <QAccessibleWidget>
#include <QHash>

// The child number of the cell at `row` and `column` among the body's
// accessible children: the cells row by row, nothing before them (the header
// row and the ground column are widgets of their own).
inline int gridCellChild(int row, int column, int columnCount)
{
    return row * columnCount + column;
}

// The body to assistive technology: a table whose children are its cells,
// row by row (gridCellChild); its rows are the grounds, its columns the slots.
class GridBodyAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridBodyAccessible(BookingGridBody *body) : QAccessibleWidget(body, QAccessible::Table) { }
    ~GridBodyAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        return index >= 0 && columns > 0 ? cellAt(index / columns, index % columns) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *cell = child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        if (!cell || child->parent() != this || !child->isValid())
            return -1;
        return gridCellChild(cell->rowIndex(), cell->columnIndex(), columnCount());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex index = body()->indexAt(body()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = body()->currentIndex();
        return body()->hasFocus() && current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        // Made once per place and kept while the body lives.
        const QPair<int, int> place(row, column);
        if (const QAccessible::Id id = m_cells.value(place))
            return QAccessible::accessibleInterface(id);
        auto *cell = new GridCellAccessible(body(), row, column);
        m_cells.insert(place, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        const BookingGrid &grid = body()->gridModel()->controller()->grid();
        for (int row = 0; row < rowCount(); ++row) {
            for (int column = 0; column < columnCount(); ++column) {
                if (grid.isSelected(row, column))
                    cells.append(cellAt(row, column));
            }
        }
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return body()->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    QString rowDescription(int row) const override
    {
        return body()->model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    }
    int columnCount() const override { return body()->model()->columnCount(); }
    int rowCount() const override { return body()->model()->rowCount(); }
    // The selection is of cells, never of whole rows or columns.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells read what is at their place when asked: nothing to redo.
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

private:
    BookingGridBody *body() const { return static_cast<BookingGridBody *>(widget()); }

    mutable QHash<QPair<int, int>, QAccessible::Id> m_cells;
};

// Gives BookingGridBody its accessible face.
QAccessibleInterface *gridBodyAccessibleFactory(const QString &className, QObject *object);
