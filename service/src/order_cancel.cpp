#include "order_cancel.h"

#include "card_balance.h"
#include "reply_error.h"
#include "service_context.h"

#include <QSqlQuery>

namespace booking {

void cancelOrder(const RequestContext &context, qint64 orderId, const QString &payId)
{
    const ServiceDatabase &db = context.db();
    Transaction transaction(db);
    QSqlQuery order = db.run(
        QStringLiteral("SELECT status, pay_id, card_id, card_debit FROM orders WHERE id = :id AND org_id = :org"),
        {{"id", orderId}, {"org", context.orgId}});
    if (!order.next() || order.value(1).toString() != payId)
        throw ReplyError {CodeNotFound, QStringLiteral("未找到该订单")};
    if (order.value(0).toInt() == -1)
        throw ReplyError {CodeConflict, QStringLiteral("该订单已取消")};
    // Only a paid order took anything from its card; an unpaid card order
    // keeps in card_debit what its payment is to take.
    const bool paid = order.value(0).toInt() == 2;
    const QVariant cardId = order.value(2);
    const double debit = order.value(3).toDouble();
    order.finish();
    const bool givesBack = paid && !cardId.isNull() && debit != 0;
    if (givesBack) {
        QSqlQuery card = db.run(QStringLiteral("SELECT c.status, c.left_num, t.kind FROM cards c "
                                               "LEFT JOIN card_types t ON t.id = c.card_type_id "
                                               "WHERE c.id = :card AND c.org_id = :org"),
            {{"card", cardId.toLongLong()}, {"org", context.orgId}});
        // Money given back to a card returned or deleted since would sit on a
        // card that can no longer be used, refunded or changed, with no
        // operation recording it: the booking stays as it is.
        if (!card.next() || card.value(0).toInt() != 1)
            throw ReplyError {CodeConflict, QStringLiteral("该会员卡已退卡或已删除，无法退回")};
        // Nor may it take the card past what a card holds: the card recharged
        // since would then refuse every recharge and balance change.
        if (!isHoldableBalance(card.value(1).toDouble() + debit))
            throw ReplyError {CodeConflict,
                QStringLiteral("退回后剩余不能超过%1，无法取消").arg(mostHoldable(card.value(2).toInt()))};
    }

    db.run(QStringLiteral("UPDATE orders SET status = -1 WHERE id = :id AND org_id = :org"),
        {{"id", orderId}, {"org", context.orgId}});
    // The status alone keeps a second cancel from paying the card back twice;
    // card_debit stays as the record of what the payment took.
    if (givesBack) {
        db.run(QStringLiteral("UPDATE cards SET left_num = left_num + :debit WHERE id = :card AND org_id = :org"),
            {{"debit", debit}, {"card", cardId.toLongLong()}, {"org", context.orgId}});
    }
    transaction.commit();
}

} // namespace booking
