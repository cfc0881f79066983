#pragma once

#include "pages/primary/booking/content/booking_grid_body.h"
#include "pages/primary/booking/content/booking_grid_header.h"
#include "pages/primary/booking/content/booking_grid_model.h"
#include "pages/primary/booking/content/scroll_offset.h"

#include <QWidget>

#include <functional>

class BookingController;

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
