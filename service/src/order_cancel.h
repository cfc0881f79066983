#pragma once

#include <QString>

namespace booking {

struct RequestContext;

// Cancels one booking of the token's organisation, in one transaction: the
// order's status becomes -1, which frees its slot on the day's grid and takes
// it out of every figure and bill, and a booking paid from a member card gives
// the card back what its payment took from it (orders.card_debit).
//
// `payId` must be the order's own payment id: the client names an order by
// both. Refused, as a ReplyError: an order that is unknown, of another
// organisation or of another payment ("未找到该订单"), one cancelled already
// ("该订单已取消"), one whose payment would go back to a card that has been
// returned or deleted since ("该会员卡已退卡或已删除，无法退回"), and one whose
// payment would take the card past the most it holds ("退回后剩余不能超过
// 99999999.99元，无法取消", card_balance.h).
void cancelOrder(const RequestContext &context, qint64 orderId, const QString &payId);

} // namespace booking
