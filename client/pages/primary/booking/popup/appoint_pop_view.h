#pragma once

class BookingController;
class QWidget;

// The booking form of drawer 1 ("预订") for the selected slots. Object names
// "appointPopView"; "bookedSlots", "bookingAmount", the selects
// "customerTypeSelect", "paymentSelect", "cardSelect", the fields
// "bookingName", "bookingMobile", "bookingPrice", "bookingRemark" and the
// button "selectMemberButton".
QWidget *appointPopView(BookingController *controller);
// Its footer: "取消", "直接付款" ("payNowButton") and "预定场地" ("bookOnlyButton").
QWidget *appointPopViewBottomWidget(BookingController *controller);
