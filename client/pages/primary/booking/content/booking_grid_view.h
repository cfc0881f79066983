#pragma once

#include "pages/primary/booking/booking_grid_logic.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <functional>

class BookingController;

// A scroll position of the grid that views move and follow: the header row
// and the body share one across, the ground column and the body one down.
class ScrollOffset : public QObject {
    Q_OBJECT
public:
    int offset() const { return m_offset; }
    // Jumps, without animation; nothing when already there.
    void jumpTo(int offset)
    {
        if (offset == m_offset)
            return;
        m_offset = offset;
        Q_EMIT moved(offset);
    }

Q_SIGNALS:
    void moved(int offset);

private:
    int m_offset = 0;
};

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

// Paints one cell: its status colour with a thin border, the press overlay,
// the lock image or the label or price, and the selected badge.
class BookingCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The body of the grid. A click (or Space / Enter on the current cell) on a
// tappable cell runs the selection rules; the clock is read once per paint.
// To assistive technology it is a table of cells, each named as the grid
// reads (cellAccessibleName), selected while it has the badge, and pressed as
// a click taps it. Object name "bookingGridBody".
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tap(const QModelIndex &index);
    // Tells assistive technology of the cells whose badge came or went.
    void announceSelection(const QList<GridCell> &cells);

    BookingGridModel *m_model;
    CellMoment m_moment;
    QPersistentModelIndex m_pressed;
};

// The header row of slot times (object name "bookingGridHeader") and the
// ground column with its whole-ground lock icons (object name
// "bookingGroundColumn"). Both are fixed while the body scrolls and follow
// it; wheeling over either scrolls the body too. To assistive technology each
// lock icon is a button named by what a press asks for
// (groundLockAccessibleName) and pressed as a click is.
class BookingGridHeader : public QHeaderView {
    Q_OBJECT
public:
    // `onLockTap` gets the row of a ground whose lock icon was pressed.
    BookingGridHeader(Qt::Orientation orientation, BookingGridModel *model, ScrollOffset *scroll,
        std::function<void(int row)> onLockTap = {}, QWidget *parent = nullptr);

    // Where the lock icon of `row` lies, in the column's coordinates.
    QRect lockIconRect(int row) const;
    int focusedRow() const { return m_focusRow; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int lockRowAt(const QPoint &pos) const;

    ScrollOffset *m_scroll;
    std::function<void(int)> m_onLockTap;
    int m_focusRow = 0;
};

// The grid block: the corner "场地/时间", the header row, the ground column
// and the body, placed by the window's size, or "该项目无可用场地" when the
// project has no ground the grid can show. It keeps how far it is scrolled
// (a sign-out, which empties the grid, brings it back to the start). Object
// name "bookingGrid".
class BookingGridFrame : public QWidget {
    Q_OBJECT
public:
    // `onLockTap` gets the ground row whose lock icon was pressed.
    BookingGridFrame(BookingController *controller, std::function<void(int row)> onLockTap, QWidget *parent = nullptr);

    BookingGridModel *model() const { return m_model; }
    BookingGridBody *body() const { return m_body; }
    BookingGridHeader *headerRow() const { return m_header; }
    BookingGridHeader *groundColumn() const { return m_column; }
    QWidget *corner() const { return m_corner; }
    // How far the body, with the header row, is scrolled across, and with
    // the ground column down.
    const ScrollOffset &horizontalOffset() const { return m_horizontal; }
    const ScrollOffset &verticalOffset() const { return m_vertical; }

    static constexpr int kCellWidth = 100;
    static constexpr int kHeaderHeight = 32;
    static constexpr int kColumnWidth = 120;
    static constexpr int kRowHeight = 40;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    void showEmptyOrGrid();

    BookingController *m_controller;
    BookingGridModel *m_model;
    ScrollOffset m_horizontal;
    ScrollOffset m_vertical;
    QWidget *m_corner;
    BookingGridHeader *m_header;
    BookingGridHeader *m_column;
    BookingGridBody *m_body;
    QWidget *m_bodyShell;
    QWidget *m_empty;
};
