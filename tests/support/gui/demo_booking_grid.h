#pragma once

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/content/booking_grid_body.h"

#include <QTest>

// The booking grid of the stand-in's demo hourly project, whose first column
// is its opening hour, 08:00: the end-to-end tests name a cell by its row
// and hour.
namespace DemoBookingGrid {

inline constexpr int kOpeningHour = 8;

inline int column(int hour)
{
    return hour - kOpeningHour;
}

// What the grid shows now in `row` at `hour`.
inline CellStatus statusAt(const BookingController *booking, int row, int hour)
{
    return booking->cell(row, column(hour), booking->cellMoment()).status;
}

// With the keyboard on `grid`: Ctrl+Home and the arrows to the cell of `row`
// at `hour`, and Space chooses it. False, with nothing chosen, when the
// arrows did not get there.
[[nodiscard]] inline bool chooseByKeys(BookingGridBody *grid, int row, int hour)
{
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    for (int i = kOpeningHour; i < hour; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    if (grid->currentIndex() != grid->model()->index(row, column(hour)))
        return false;
    QTest::keyClick(grid, Qt::Key_Space);
    return true;
}

} // namespace DemoBookingGrid
