#pragma once

#include <QAbstractTableModel>

class BookingController;

// The grid of the shown day as a table: a row per ground, a column per slot.
// It holds nothing itself; it tells its views which cells to repaint when
// the controller says what changed (every cell for the day's bookings or the
// prices, only the touched cells for the selection), and is reset when the
// rows or columns change.
class BookingGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ShownStatusRole = Qt::UserRole + 1, // int(CellStatus) the cell shows
        TappableRole,
        SelectedRole,
        AllLockedRole, // vertical header: every slot of the ground is locked
    };

    explicit BookingGridModel(BookingController *controller, QObject *parent = nullptr);

    BookingController *controller() const { return m_controller; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void layoutChangedOrNot();
    void everyCellChanged();

    BookingController *m_controller;
    int m_rows = 0;
    int m_columns = 0;
};
