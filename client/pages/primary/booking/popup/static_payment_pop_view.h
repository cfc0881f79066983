#pragma once

class BookingController;
class QWidget;

// The fixed-booking form: drawer 7 ("固付/批量付款", paid at once) and drawer
// 8 ("固订/批量预订"); the same rows, each form with its own date selects.
// Object names "staticPaymentPopView" / "staticPaymentPopView2"; the fields
// "bookingName", "bookingMobile", "bookingPrice", "bookingRemark", the
// selects "batchStartDate", "batchEndDate", "batchGround", "batchStartTime",
// "batchEndTime", "paymentSelect", "cardSelect", the weekdays "weekday1" …
// "weekday7".
QWidget *staticPaymentPopView(BookingController *controller);
QWidget *staticPaymentPopView2(BookingController *controller);
// The footers: "取消" and "直接付款" ("batchPayButton") of drawer 7, "取消"
// and "预订场地" ("batchBookButton") of drawer 8.
QWidget *staticPaymentBottomWidget(BookingController *controller);
QWidget *staticPaymentBottomWidget2(BookingController *controller);
