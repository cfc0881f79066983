#pragma once

#include <QString>

class BookingController;
class DialogLayer;
class QWidget;

// The dialogs the operation buttons, the order card and the ground column's
// lock icons open, over `context` (the booking page). Each builds its content
// from the controller's state when it opens. What their confirm buttons send
// belongs to the operations: lock and unlock, extension, checkout and cancel.
namespace BookingPopups {

// The button handlers, in the order of the operation buttons.
void showCancelConfirm(QWidget *context, BookingController *c); // "取消"
DialogLayer *showCheckout(QWidget *context, BookingController *c); // "付款": 800 x 396 "结账"
DialogLayer *showLock(QWidget *context, BookingController *c); // "锁场": 700 x 199
DialogLayer *showUnlock(QWidget *context, BookingController *c); // "解锁": 700 x 199
DialogLayer *showExtend(QWidget *context, BookingController *c); // "加时": 350 x 199

// The lock icon of ground `row`: unlock a wholly locked ground, else lock it.
DialogLayer *showWholeGroundLock(QWidget *context, BookingController *c, int row);

// "查看详情": the order of the first selected slot, 700 x 490. Nothing unless
// that slot is a booked one.
DialogLayer *showOrderDetail(QWidget *context, BookingController *c);

// The contents of the dialogs.
QWidget *lockGroundPopView(BookingController *c);
QWidget *unlockGroundPopView(BookingController *c);
QWidget *paymentPopView(BookingController *c);
QWidget *extendTimePopView(BookingController *c);
// The detail of the first selected slot's order; nullptr unless it is booked.
QWidget *buildOrderInfo(BookingController *c);

inline const QString kLockQuestion = QStringLiteral("锁定后该场地不可进行开场或预订操作，确定锁场吗？");
inline const QString kUnlockGroundQuestion = QStringLiteral("确定解锁场地吗？");

} // namespace BookingPopups
