#include "pages/primary/booking/popup/booking_drawers.h"

#include "pages/primary/booking/booking_controller.h"

QList<BookingDrawerPlan> bookingDrawerPlans()
{
    return {
        {1, QStringLiteral("预订"), {}, {}, {}},
        {8, QStringLiteral("固订/批量预订"), {}, {}, {}},
        {7, QStringLiteral("固付/批量付款"), {}, {}, {}},
        {9, QStringLiteral("选择会员"), {}, {}, {}},
    };
}
