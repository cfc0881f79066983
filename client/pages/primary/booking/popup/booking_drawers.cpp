/*
 * Lists the booking page's side drawers, each giving a drawer index, title, content builder,
 * optional footer builder and the action of the standard "确定".
 */
#include "pages/primary/booking/popup/booking_drawers.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/popup/appoint_pop_view.h"
#include "pages/primary/booking/popup/select_member_view.h"
#include "pages/primary/booking/popup/static_payment_pop_view.h"

QList<BookingDrawerPlan> bookingDrawerPlans()
{
    // Drawer 9 has no footer of its own, so its standard "确定" runs the lambda, which hands the
    // member pick to the form controller.
    return {
        {1, QStringLiteral("预订"), appointPopView, appointPopViewBottomWidget, {}},
        {8, QStringLiteral("固订/批量预订"), staticPaymentPopView2, staticPaymentBottomWidget2, {}},
        {7, QStringLiteral("固付/批量付款"), staticPaymentPopView, staticPaymentBottomWidget, {}},
        {9, QStringLiteral("选择会员"), selectMemberView, {},
            [](BookingController *c) { c->forms().confirmMemberPicker(); }},
    };
}
