#pragma once

#include "pages/primary/booking/booking_grid_logic.h"

#include <QAbstractTableModel>

#include <optional>

class BookingController;

// The grid of the shown day as a table: a row per ground, a column per slot.
// It holds nothing itself but which ground and slot each row and column is;
// it tells its views which cells to repaint when the controller says what
// changed (every cell for the day's bookings or the prices, only the touched
// cells for the selection), and is reset when the rows or columns change
// (another ground or slot, or another order of them). A view keeps its place
// through a reset with keptCell.
class BookingGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ShownStatusRole = Qt::UserRole + 1, // int(CellStatus) the cell shows
        TappableRole,
        SelectedRole,
        AllLockedRole, // vertical header: the ground reads as locked (BookingGrid::isGroundLocked)
    };

    explicit BookingGridModel(BookingController *controller, QObject *parent = nullptr);

    BookingController *controller() const { return m_controller; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Where the cell at `cell` before the last reset is now (keptCell).
    std::optional<GridCell> keptCell(const GridCell &cell) const;
    std::optional<int> keptRow(int row) const;

private:
    void layoutChangedOrNot();
    void everyCellChanged();
    int rows() const { return int(m_layout.groundIds.size()); }
    int columns() const { return int(m_layout.slotStarts.size()); }

    BookingController *m_controller;
    GridLayout m_layout;
    GridLayout m_before;
};
