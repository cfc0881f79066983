/*
 * Reads a card issue from a request and writes the new card with its opening history row; openCard
 * joins both steps under /member/open_card. readCardIssue validates the chosen card type, the
 * expiry it gives, the card number, the fee and the payment method, and throws a ReplyError at the
 * first one that fails. issueCard trusts those checks and writes two rows, so it must run inside
 * the caller's transaction for both rows to land together.
 */
#include "member_routes.h"
#include "reply_error.h"
#include "service_context.h"

#include <QDate>
#include <QSqlQuery>

namespace booking {

CardIssue readCardIssue(const RequestContext &context, const QString &feeKey, const QString &remark)
{
    CardIssue issue;
    issue.remark = notNull(remark);
    // Left out altogether is a malformed form; left empty is a card type not chosen.
    context.params.requiredText(QStringLiteral("cardTypeId"));
    // The type query runs even when the id is missing or malformed, binding -1 so that it matches
    // no row; a missing, negative or unknown type all end in the same 404.
    const std::optional<qint64> type = wholeParam(context, QStringLiteral("cardTypeId"));
    QSqlQuery cardType = context.db().run(
        QStringLiteral(
            "SELECT status, validity_days, initial_quantity FROM card_types WHERE id = :id AND org_id = :org"),
        {{"id", type.value_or(-1)}, {"org", context.orgId}});
    if (!type || *type < 0 || !cardType.next())
        throw ReplyError {CodeNotFound, QStringLiteral("请选择卡种名称")};
    // Only status 1 lets a type be issued; any other value refuses it.
    if (cardType.value(0).toInt() != 1)
        throw ReplyError {CodeBadRequest, QStringLiteral("该卡种已停用")};
    issue.cardTypeId = *type;
    issue.validityDays = cardType.value(1).toLongLong();
    issue.quantity = cardType.value(2).toDouble();
    // The expiry is today plus the type's validity_days; when it passes kLastStorableDate the
    // issue is refused before anything is written.
    if (!isStorableDate(context.now().date().addDays(issue.validityDays)))
        throw ReplyError {
            CodeBadRequest, QStringLiteral("该卡种的有效期过长，到期日期不能晚于%1").arg(dateText(kLastStorableDate))};
    // Trimmed first, so surrounding spaces neither count toward the 32-character limit nor get
    // past the uniqueness check.
    issue.cardNo = context.params.text(QStringLiteral("cardId")).trimmed();
    if (issue.cardNo.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("请输入卡号")};
    RequestParams::checkStoredText(issue.cardNo, QStringLiteral("卡号"), 32);
    // Numbers must be unique within the organisation across every card row: the query has no
    // status filter, so returned and deleted cards still hold their numbers.
    if (context.db()
            .scalar(QStringLiteral("SELECT id FROM cards WHERE org_id = :org AND card_no = :no"),
                {{"org", context.orgId}, {"no", issue.cardNo}})
            .isValid())
        throw ReplyError {CodeConflict, QStringLiteral("卡号已存在")};
    issue.fee = decimalParam(context, feeKey, QStringLiteral("办卡费用"));
    const std::optional<qint64> payment = wholeParam(context, QStringLiteral("paymentType"));
    const QVariant paymentStatus
        = context.db().scalar(QStringLiteral("SELECT status FROM payment_patterns WHERE id = :id AND org_id = :org"),
            {{"id", payment.value_or(-1)}, {"org", context.orgId}});
    // The same -1 binding as for the card type: the method must exist in this organisation and
    // have status 1.
    if (!payment || *payment < 0 || !paymentStatus.isValid() || paymentStatus.toInt() != 1)
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择可用的支付方式")};
    issue.paymentId = *payment;
    return issue;
}

void issueCard(const RequestContext &context, qint64 customerId, const CardIssue &issue)
{
    // One reading of the clock serves as the start date, the end date and both created_at values,
    // so they agree.
    const QDateTime now = context.now();
    const QString start = dateText(now.date());
    const QString end = dateText(now.date().addDays(issue.validityDays));
    const qint64 cardId
        = context.db()
              .run(QStringLiteral("INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, start_date, "
                                  "end_date, left_num, created_at) VALUES (:org, :no, :type, :customer, 1, :start, "
                                  ":end, :left, :at)"),
                  {{"org", context.orgId}, {"no", issue.cardNo}, {"type", issue.cardTypeId}, {"customer", customerId},
                      {"start", start}, {"end", end}, {"left", issue.quantity}, {"at", now.toSecsSinceEpoch()}})
              .lastInsertId()
              .toLongLong();
    // Kind 1 records the issue: num_before 0, with num_after and change_num both the type's
    // initial quantity and money the issue fee.
    context.db().run(
        QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, num_before, num_after, change_num, "
                       "expiry_after, payment_id, operator_id, remark, status, created_at) VALUES (:org, :card, 1, "
                       ":money, 0, :left, :left, :end, :payment, :operator, :remark, 1, :at)"),
        {{"org", context.orgId}, {"card", cardId}, {"money", issue.fee}, {"left", issue.quantity}, {"end", end},
            {"payment", issue.paymentId}, {"operator", context.employeeId}, {"remark", issue.remark},
            {"at", now.toSecsSinceEpoch()}});
}

namespace {

Json openCard(RequestContext &context, Json &)
{
    context.params.requiredText(QStringLiteral("customerId"));
    const std::optional<qint64> customerId = wholeParam(context, QStringLiteral("customerId"));
    const QString remark = context.params.text(QStringLiteral("remark"));
    RequestParams::checkStoredText(remark, QStringLiteral("备注"), 128, RequestParams::Lines::Many);
    // Commit is reached only after every check and both inserts have passed without throwing.
    Transaction transaction(context.db());
    if (!customerId || *customerId < 0)
        throw ReplyError {CodeNotFound, QStringLiteral("客户不存在")};
    checkCustomer(context, *customerId);
    // The fee is read from the "payment" key.
    issueCard(context, *customerId, readCardIssue(context, QStringLiteral("payment"), remark));
    transaction.commit();
    return str(QStringLiteral("办卡成功"));
}

} // namespace

void addCardIssueRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/member/open_card"), {Method::Post, true, openCard});
}

} // namespace booking
