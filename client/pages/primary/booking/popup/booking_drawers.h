#pragma once

#include <QList>
#include <QString>

#include <functional>

class BookingController;
class QWidget;

// One side drawer of the booking page: its index (BookingController's
// drawerIndex), title, content and footer. The page stacks them in this
// list's order (1, 8, 7, 9), each 640 wide.
struct BookingDrawerPlan {
    int index;
    QString title;
    // The form; an empty panel without one.
    std::function<QWidget *(BookingController *)> content;
    // A footer of the form's own in place of "取消" and "确定"; none without.
    std::function<QWidget *(BookingController *)> footer;
    // What "确定" of the standard footer runs (the member picker).
    std::function<void(BookingController *)> confirm;
};

QList<BookingDrawerPlan> bookingDrawerPlans();
