#include "card_balance.h"
#include "member_routes.h"
#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace booking {

namespace {

Json customerCardList(RequestContext &context, Json &extra)
{
    const QString today = dateText(context.now().date());
    SqlFilter filter;
    filter.add(QStringLiteral("c.org_id = :org AND c.status >= 0"), {{QStringLiteral("org"), context.orgId}});
    if (const auto type = context.params.optionalInt(QStringLiteral("cardTypeId")))
        filter.add(QStringLiteral("c.card_type_id = :type"), {{QStringLiteral("type"), *type}});
    if (const auto status = context.params.optionalInt(QStringLiteral("statusId"))) {
        // As the rows read: expired from the first moment of the end date on
        // (3), else used up with nothing left (2), else in use (1).
        switch (*status) {
        case 1:
            filter.add(QStringLiteral("c.end_date > :today AND c.left_num > 0"), {{QStringLiteral("today"), today}});
            break;
        case 2:
            filter.add(QStringLiteral("c.end_date > :today AND c.left_num <= 0"), {{QStringLiteral("today"), today}});
            break;
        case 3:
            filter.add(QStringLiteral("c.end_date <= :today"), {{QStringLiteral("today"), today}});
            break;
        default:
            throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：statusId")};
        }
    }
    if (const auto from = context.params.optionalDate(QStringLiteral("startTime")))
        filter.add(QStringLiteral("c.end_date >= :expiryFrom"), {{QStringLiteral("expiryFrom"), *from}});
    if (const auto to = context.params.optionalDate(QStringLiteral("endTime")))
        filter.add(QStringLiteral("c.end_date <= :expiryTo"), {{QStringLiteral("expiryTo"), *to}});
    const QString words = context.params.searchText(QStringLiteral("searchWords"));
    addConditionSearch(filter, context.params.text(QStringLiteral("searchType")), words, QStringLiteral("u.realname"),
        QStringLiteral("u.mobile"), QStringLiteral("c.card_no LIKE :words ESCAPE '\\'"), likePattern(words));
    const SqlFilter::Bindings paging = pageBindings(context.params);

    const QString from = QStringLiteral("cards c JOIN card_types t ON t.id = c.card_type_id "
                                        "JOIN customers u ON u.id = c.customer_id");
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT c.card_no, c.card_type_id, c.customer_id, c.status, c.start_date, c.end_date, u.gender, "
                       "t.kind, c.left_num, u.realname, u.mobile, u.icon, t.name FROM ")
            + from + filter.where() + QStringLiteral(" ORDER BY c.id DESC LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next()) {
        rows.push_back({{"cardId", str(query.value(0).toString())}, {"cardTypeId", query.value(1).toLongLong()},
            {"customerId", query.value(2).toLongLong()}, {"statusId", query.value(3).toInt()},
            {"startTime", str(query.value(4).toString())}, {"endTime", str(query.value(5).toString())},
            {"gender", query.value(6).toInt()}, {"unit", str(unitOfCardKind(query.value(7).toInt()))},
            {"leftNum", numberJson(query.value(8))}, {"realName", str(query.value(9).toString())},
            {"mobile", str(query.value(10).toString())}, {"icon", str(query.value(11).toString())},
            {"cardTypeName", str(query.value(12).toString())}});
    }
    return paged(extra, std::move(rows), countRows(context, from, filter));
}

// Card status: 1 in use, 0 returned, -1 deleted. A deleted card leaves every
// list and count but keeps its row, so that its operations stay in the
// statements.
constexpr int kCardDeleted = -1;

// An extension is of ten years at most: more is a typing slip.
constexpr qint64 kMaxExtensionDays = 3650;

// The card numbered "cardId" held by "customerId" in the token's organisation.
struct HeldCard {
    qint64 id;
    int status;
    QString endDate;
    double left;
    int kind = 0;
};

HeldCard heldCard(const RequestContext &context)
{
    // Keys left out are a malformed form (400); an empty or unknown holder or
    // card is one that is not there (404).
    context.params.requiredText(QStringLiteral("customerId"));
    context.params.requiredText(QStringLiteral("cardId"));
    const std::optional<qint64> customerId = wholeParam(context, QStringLiteral("customerId"));
    if (!customerId || *customerId < 0)
        throw ReplyError {CodeNotFound, QStringLiteral("客户不存在")};
    checkCustomer(context, *customerId);
    QSqlQuery card = context.db().run(
        QStringLiteral("SELECT c.id, c.status, c.end_date, c.left_num, t.kind FROM cards c "
                       "JOIN card_types t ON t.id = c.card_type_id WHERE c.org_id = :org AND c.card_no = :no "
                       "AND c.customer_id = :customer AND c.status <> :deleted"),
        {{"org", context.orgId}, {"no", context.params.text(QStringLiteral("cardId")).trimmed()},
            {"customer", *customerId}, {"deleted", kCardDeleted}});
    if (!card.next())
        throw ReplyError {CodeNotFound, QStringLiteral("会员卡不存在")};
    return {card.value(0).toLongLong(), card.value(1).toInt(), card.value(2).toString(), card.value(3).toDouble(),
        card.value(4).toInt()};
}

// A card that can still be recharged, extended, returned or changed.
HeldCard liveCard(const RequestContext &context)
{
    const HeldCard card = heldCard(context);
    if (card.status != 1)
        throw ReplyError {CodeConflict, QStringLiteral("该卡已退卡")};
    return card;
}

// A quantity of the card's unit: an amount, whole for a count card.
double quantityParam(const RequestContext &context, const HeldCard &card, const QString &key, const QString &label)
{
    return decimalParam(context, key, label, card.kind == 2 ? AmountForm::Whole : AmountForm::Decimal);
}

// What the recharge form calls the quantity of a card of `kind`.
QString rechargeLabel(int kind)
{
    return kind == 1 ? QStringLiteral("充值金额") : kind == 2 ? QStringLiteral("充值次数") : QStringLiteral("充值时长");
}

// An enabled payment method of the organisation.
qint64 paymentParam(const RequestContext &context, const QString &key)
{
    const std::optional<qint64> payment = wholeParam(context, key);
    const QVariant status
        = context.db().scalar(QStringLiteral("SELECT status FROM payment_patterns WHERE id = :id AND org_id = :org"),
            {{"id", payment.value_or(-1)}, {"org", context.orgId}});
    if (!payment || *payment < 0 || !status.isValid() || status.toInt() != 1)
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择可用的支付方式")};
    return *payment;
}

QString remarkParam(const RequestContext &context)
{
    const QString remark = context.params.text(QStringLiteral("remark"));
    RequestParams::checkStoredText(remark, QStringLiteral("备注"), 500, RequestParams::Lines::Many);
    return remark;
}

// One row of a card's history, read by the statements and the figures.
struct CardOperation {
    int kind = 0;
    double money = 0;
    double before = 0;
    double after = 0;
    double change = 0;
    int delayDays = 0;
    QString expiryBefore;
    QString expiryAfter;
    std::optional<qint64> paymentId;
    QString remark;
};

void recordOperation(const RequestContext &context, qint64 cardId, const CardOperation &op)
{
    // The text columns are NOT NULL: a text never set goes as "".
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    context.db().run(
        QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, num_before, num_after, change_num, "
                       "delay_days, expiry_before, expiry_after, payment_id, operator_id, remark, status, created_at) "
                       "VALUES (:org, :card, :kind, :money, :before, :after, :change, :days, :expiryBefore, "
                       ":expiryAfter, :payment, :operator, :remark, 1, :at)"),
        {{"org", context.orgId}, {"card", cardId}, {"kind", op.kind}, {"money", op.money}, {"before", op.before},
            {"after", op.after}, {"change", op.change}, {"days", op.delayDays}, {"expiryBefore", text(op.expiryBefore)},
            {"expiryAfter", text(op.expiryAfter)},
            {"payment", op.paymentId ? QVariant(*op.paymentId) : QVariant(QMetaType(QMetaType::LongLong))},
            {"operator", context.employeeId}, {"remark", text(op.remark)}, {"at", context.now().toSecsSinceEpoch()}});
}

void setCardBalance(const RequestContext &context, qint64 cardId, double left)
{
    context.db().run(QStringLiteral("UPDATE cards SET left_num = :left WHERE id = :id AND org_id = :org"),
        {{"left", left}, {"id", cardId}, {"org", context.orgId}});
}

Json rechargeCard(RequestContext &context, Json &)
{
    Transaction transaction(context.db());
    const HeldCard card = liveCard(context);
    const QString label = rechargeLabel(card.kind);
    const double amount = quantityParam(context, card, QStringLiteral("rechargeNum"), label);
    if (amount <= 0)
        throw ReplyError {CodeBadRequest, QStringLiteral("%1须大于0").arg(label)};
    if (!isHoldableBalance(card.left + amount))
        throw ReplyError {CodeBadRequest, QStringLiteral("充值后剩余不能超过%1").arg(mostHoldable(card.kind))};
    CardOperation op;
    op.kind = 2;
    op.money = decimalParam(context, QStringLiteral("rechargeMoney"), QStringLiteral("充值费用"));
    op.paymentId = paymentParam(context, QStringLiteral("payTypeId"));
    op.remark = remarkParam(context);
    op.before = card.left;
    op.change = amount;
    // Kept to the cent, as the amounts that make it are.
    op.after = std::round((card.left + amount) * 100) / 100;
    op.expiryAfter = card.endDate;
    setCardBalance(context, card.id, op.after);
    recordOperation(context, card.id, op);
    transaction.commit();
    return str(QStringLiteral("充值成功"));
}

// The expiry the client shows: the card's end date, alone or at its midnight.
bool namesExpiry(const QString &sent, const QString &endDate)
{
    const QString text = sent.trimmed();
    if (!text.startsWith(endDate))
        return false;
    const QString time = text.mid(endDate.size()).trimmed();
    return time.isEmpty() || time == QLatin1String("00:00:00") || time == QLatin1String("00:00:00.000");
}

Json extendCard(RequestContext &context, Json &)
{
    Transaction transaction(context.db());
    const HeldCard card = liveCard(context);
    const std::optional<qint64> days = wholeParam(context, QStringLiteral("days"));
    if (!days || *days < 1 || *days > kMaxExtensionDays)
        throw ReplyError {CodeBadRequest, QStringLiteral("延期天数须为1到%1之间的整数").arg(kMaxExtensionDays)};
    if (!namesExpiry(context.params.requiredText(QStringLiteral("oldExpiredDate")), card.endDate))
        throw ReplyError {CodeConflict, QStringLiteral("会员卡到期日期已变更，请刷新后重试")};
    // A date stored before expiries were bounded may be past reading: the
    // card cannot be extended, and the staff are told so.
    const QDate end = QDate::fromString(card.endDate, QStringLiteral("yyyy-MM-dd"));
    if (!isStorableDate(end))
        throw ReplyError {CodeConflict, QStringLiteral("会员卡到期日期无效，无法延期")};
    if (!isStorableDate(end.addDays(*days)))
        throw ReplyError {
            CodeBadRequest, QStringLiteral("延期后的到期日期不能晚于%1").arg(dateText(kLastStorableDate))};
    CardOperation op;
    op.kind = 3;
    op.money = decimalParam(context, QStringLiteral("fee"), QStringLiteral("延卡费用"));
    op.paymentId = paymentParam(context, QStringLiteral("payType"));
    op.remark = remarkParam(context);
    op.delayDays = int(*days);
    op.before = op.after = card.left;
    op.expiryBefore = card.endDate;
    // Calendar days: the client's own new expiry is shown to the user, the
    // card takes the one counted here from what it holds.
    op.expiryAfter = dateText(end.addDays(*days));
    context.db().run(QStringLiteral("UPDATE cards SET end_date = :end WHERE id = :id AND org_id = :org"),
        {{"end", op.expiryAfter}, {"id", card.id}, {"org", context.orgId}});
    recordOperation(context, card.id, op);
    transaction.commit();
    return str(QStringLiteral("延期成功"));
}

// What the card took in, in cents: the money of its issue and recharges,
// less what was refunded of it before. Extensions buy time, not value.
qint64 moneyTakenIn(const RequestContext &context, qint64 cardId)
{
    const double money = context.db()
                             .scalar(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN kind IN (1, 2) THEN money "
                                                    "WHEN kind = 5 THEN -money ELSE 0 END), 0) FROM card_operations "
                                                    "WHERE card_id = :card AND org_id = :org AND status = 1"),
                                 {{"card", cardId}, {"org", context.orgId}})
                             .toDouble();
    return std::max<qint64>(0, std::llround(money * 100));
}

// The whole remainder goes back, whatever the client shows of it. The refund
// is money paid back: no more than the card brought in.
Json returnCard(RequestContext &context, Json &)
{
    Transaction transaction(context.db());
    const HeldCard card = liveCard(context);
    CardOperation op;
    op.kind = 5;
    op.money = decimalParam(context, QStringLiteral("price"), QStringLiteral("退还金额"));
    const qint64 most = moneyTakenIn(context, card.id);
    if (std::llround(op.money * 100) > most)
        throw ReplyError {CodeBadRequest,
            QStringLiteral("退还金额不能超过该卡所收的%1.%2元")
                .arg(most / 100)
                .arg(most % 100, 2, 10, QLatin1Char('0'))};
    op.paymentId = paymentParam(context, QStringLiteral("payType"));
    op.remark = remarkParam(context);
    op.before = card.left;
    op.change = card.left;
    op.after = 0;
    op.expiryBefore = op.expiryAfter = card.endDate;
    context.db().run(QStringLiteral("UPDATE cards SET status = 0, left_num = 0 WHERE id = :id AND org_id = :org"),
        {{"id", card.id}, {"org", context.orgId}});
    recordOperation(context, card.id, op);
    transaction.commit();
    return str(QStringLiteral("退卡成功"));
}

// What the client shows of the card's balance. A balance stored before every
// credit was bounded may lie past the top, and a balance change is the one way
// to bring it back: the figure shown of it is then read past the top as well.
double shownBalance(const RequestContext &context, const HeldCard &card)
{
    const QString label = QStringLiteral("当前剩余");
    if (isHoldableBalance(card.left))
        return decimalParam(context, QStringLiteral("oldLeft"), label);
    static const QRegularExpression figure(QStringLiteral("^[0-9]{1,12}(\\.[0-9]{0,2})?$"));
    const QString text = context.params.text(QStringLiteral("oldLeft")).trimmed();
    if (!figure.match(text).hasMatch())
        throw ReplyError {CodeBadRequest, RequestParams::amountRule(label)};
    return text.toDouble();
}

Json editAccount(RequestContext &context, Json &)
{
    Transaction transaction(context.db());
    const HeldCard card = liveCard(context);
    const double shown = shownBalance(context, card);
    // The client shows two decimals of a stored value: a balance that rounds
    // to what it shows is the one it saw.
    if (std::abs(shown - card.left) >= 0.005)
        throw ReplyError {CodeConflict, QStringLiteral("会员卡余额已变更，请刷新后重试")};
    CardOperation op;
    op.kind = 4;
    op.after = quantityParam(context, card, QStringLiteral("newLeft"), QStringLiteral("变动后剩余"));
    op.remark = remarkParam(context);
    op.before = card.left;
    op.change = op.after - card.left;
    op.expiryBefore = op.expiryAfter = card.endDate;
    setCardBalance(context, card.id, op.after);
    recordOperation(context, card.id, op);
    transaction.commit();
    return str(QStringLiteral("变动成功"));
}

Json deleteCustomerCard(RequestContext &context, Json &)
{
    Transaction transaction(context.db());
    const HeldCard card = heldCard(context);
    context.db().run(QStringLiteral("UPDATE cards SET status = :deleted WHERE id = :id AND org_id = :org"),
        {{"deleted", kCardDeleted}, {"id", card.id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("删除成功"));
}

} // namespace

void addCardOperationRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/member/get_customer_card_list"), {Method::Get, true, customerCardList});
    routes.insert(QStringLiteral("/member/recharge_card"), {Method::Post, true, rechargeCard});
    routes.insert(QStringLiteral("/member/extend_card"), {Method::Post, true, extendCard});
    routes.insert(QStringLiteral("/member/return_card"), {Method::Post, true, returnCard});
    routes.insert(QStringLiteral("/member/edit_account"), {Method::Post, true, editAccount});
    routes.insert(QStringLiteral("/member/delete_customer_card"), {Method::Post, true, deleteCustomerCard});
}

} // namespace booking
