#pragma once

#include "pages/primary/booking/booking_grid_logic.h"

#include <QPersistentModelIndex>
#include <QTableView>

#include <optional>

class BookingGridModel;

// The body of the grid. A click (or Space / Enter on the current cell) on a
// tappable cell runs the selection rules; the clock is read once per paint.
// It is one Tab stop: the arrows move the keyboard's cell, which is framed in
// the kit's focus colour while the keyboard is here and kept in view. To
// assistive technology it is a table of cells, each named as the grid reads
// (cellAccessibleName), selected while it has the badge, and pressed as a
// click taps it. The keyboard's cell stays on its ground and time when the
// grounds or hours change (BookingGridModel::keptCell), framed and told of
// while the keyboard is here. Object name "bookingGridBody".
class BookingGridBody : public QTableView {
    Q_OBJECT
public:
    BookingGridBody(BookingGridModel *model, QWidget *parent = nullptr);

    const CellMoment &moment() const { return m_moment; }
    QModelIndex pressedIndex() const { return m_pressed; }
    BookingGridModel *gridModel() const { return m_model; }
    // What a click on the cell at `index` does: the keyboard goes on from it
    // and a tappable cell runs the selection rules.
    void click(const QModelIndex &index);
    // The child of the body's accessible table that is the cell at `index`:
    // the one its focus event names when the keyboard reaches the cell.
    int accessibleChild(const QModelIndex &index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void tap(const QModelIndex &index);
    // Tells assistive technology of the cells whose badge came or went.
    void announceSelection(const QList<GridCell> &cells);
    // The keyboard's cell found again once the model is reset.
    void keepCurrentCell();

    BookingGridModel *m_model;
    CellMoment m_moment;
    QPersistentModelIndex m_pressed;
    // The keyboard's cell while the model is reset, in the rows and columns before.
    std::optional<GridCell> m_resetCell;
};
