#include "booking_form_rules.h"
#include "reply_error.h"
#include "service_context.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

// The booking forms' paths: a member's cards, a booking of the selected
// slots (also an extension of one), and a fixed booking by weekday over a
// date range. Every order is written with the columns the statements, bills
// and figures read: status with paid_at when paid, real_price, payment_id or
// card_id with card_debit, operator_id and created_at.

namespace booking {

namespace {

using namespace forms;

constexpr int kNameLength = 30;
constexpr int kMobileLength = 11;
constexpr int kRemarkLength = 256;

// The organisation's customer; "未找到该会员" for another's or an unknown one.
void checkCustomer(const RequestContext &context, qint64 customerId)
{
    if (!context.db()
             .scalar(QStringLiteral("SELECT 1 FROM customers WHERE id = :id AND org_id = :org"),
                 {{"id", customerId}, {"org", context.orgId}})
             .isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("未找到该会员")};
}

// "1" unpaid, "2" paid at once, and "3" (an extension, unpaid) where allowed.
int statusParam(const RequestContext &context, bool extensionAllowed)
{
    const QString status = context.params.text(QStringLiteral("statusId")).trimmed();
    if (status == QLatin1String("1") || status == QLatin1String("2")
        || (extensionAllowed && status == QLatin1String("3")))
        return status.toInt();
    throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：statusId")};
}

// A fee as staff type it, an amount (RequestParams::amount), or nothing when
// left empty.
std::optional<double> feeParam(const RequestContext &context, const QString &key)
{
    if (context.params.text(key).trimmed().isEmpty())
        return std::nullopt;
    return context.params.amount(key, QStringLiteral("预订费用"));
}

QDate dateParam(const RequestContext &context, const QString &key, const QString &missing)
{
    const std::optional<QString> date = context.params.optionalDate(key);
    if (!date)
        throw ReplyError {CodeBadRequest, missing};
    return QDate::fromString(*date, QStringLiteral("yyyy-MM-dd"));
}

// The project, ground, slot length and slots of a booking: the ground one of
// the project's, "duration" the project's own, and the slots from
// "startTime" to "endTime" columns of its grid.
struct BookedSlots {
    ProjectColumns columns;
    qint64 groundId = 0;
    QList<int> starts;
    int start = 0;
    int end = 0;
};

BookedSlots bookedSlots(const RequestContext &context)
{
    BookedSlots booked;
    booked.columns = projectColumns(context, context.params.requiredInt(QStringLiteral("projectid")));
    booked.groundId = context.params.requiredInt(QStringLiteral("groundId"));
    checkGroundOfProject(context, booked.groundId, booked.columns.projectId);
    if (context.params.requiredInt(QStringLiteral("duration")) != booked.columns.duration)
        throw ReplyError {CodeBadRequest, QStringLiteral("时段长度与项目不符")};
    booked.start = int(std::clamp<qint64>(context.params.requiredInt(QStringLiteral("startTime")), -1, 1 << 20));
    booked.end = int(std::clamp<qint64>(context.params.requiredInt(QStringLiteral("endTime")), -1, 1 << 20));
    const std::optional<QList<int>> starts = booked.columns.slotsBetween(booked.start, booked.end);
    if (!starts)
        throw ReplyError {CodeBadRequest, QStringLiteral("预订时段不在场地的可预订时段内")};
    booked.starts = *starts;
    if (booked.end == 0)
        booked.end = 24 * 3600;
    return booked;
}

// Who a booking is for and how it is paid. A member ("customerType" 1) is
// the organisation's customer and may pay from one of the cards it holds; a
// walk-in ("0") is a name and a mobile number only.
struct Payer {
    std::optional<qint64> customerId;
    QString name;
    QString mobile;
    std::optional<MemberCard> card;
    std::optional<qint64> paymentId;
};

Payer payerOf(const RequestContext &context, bool member)
{
    Payer payer;
    payer.name = context.params.text(QStringLiteral("name")).trimmed();
    payer.mobile = context.params.text(QStringLiteral("mobile")).trimmed();
    RequestParams::checkStoredText(payer.name, QStringLiteral("姓名"), kNameLength);
    RequestParams::checkStoredText(payer.mobile, QStringLiteral("手机号"), kMobileLength);
    if (member) {
        const std::optional<qint64> customer = context.params.optionalInt(QStringLiteral("customerId"));
        if (!customer)
            throw ReplyError {CodeBadRequest, QStringLiteral("请选择会员")};
        checkCustomer(context, *customer);
        payer.customerId = customer;
    } else {
        if (payer.name.isEmpty())
            throw ReplyError {CodeBadRequest, QStringLiteral("请输入姓名")};
        if (payer.mobile.isEmpty())
            throw ReplyError {CodeBadRequest, QStringLiteral("请输入手机号")};
    }
    return payer;
}

// The member's card named by "cardId" (its number), when one is named.
void takeCard(const RequestContext &context, Payer &payer)
{
    const QString cardNo = context.params.text(QStringLiteral("cardId")).trimmed();
    if (!payer.customerId || cardNo.isEmpty())
        return;
    payer.card = memberCard(context, *payer.customerId, cardNo);
    checkCardUsable(context, *payer.card);
}

// One order row. A card order keeps its fee, in the card's unit, in
// card_debit and its worth in yuan in real_price; any other its fee in
// real_price.
struct NewOrder {
    qint64 groundId = 0;
    QDate date;
    int start = 0;
    int end = 0;
    double standard = 0;
    double fee = 0;
    int status = 1;
    bool fixed = false;
    QString remark;
};

void insertOrder(const RequestContext &context, const Payer &payer, const NewOrder &order)
{
    const qint64 at = context.now().toSecsSinceEpoch();
    const QVariant none(QMetaType::fromType<qint64>());
    const bool paid = order.status == 2;
    context.db().run(
        QStringLiteral(
            "INSERT INTO orders (org_id, ground_id, customer_id, customer_type, customer_name, customer_mobile, date, "
            "start_secs, end_secs, price, real_price, status, payment_id, card_id, card_debit, operator_id, "
            "created_at, paid_at, fixed_booking, remark) VALUES (:org, :ground, :customer, :type, :name, :mobile, "
            ":date, :start, :end, :price, :real, :status, :payment, :card, :debit, :operator, :at, :paid, :fixed, "
            ":remark)"),
        {{"org", context.orgId}, {"ground", order.groundId}, {"customer", payer.customerId ? *payer.customerId : none},
            {"type", payer.customerId ? 1 : 0}, {"name", payer.name}, {"mobile", payer.mobile},
            {"date", dateText(order.date)}, {"start", order.start}, {"end", order.end}, {"price", order.standard},
            {"real", payer.card ? cents(payer.card->yuanWorth(order.fee)) : order.fee}, {"status", order.status},
            {"payment", payer.paymentId ? *payer.paymentId : none}, {"card", payer.card ? payer.card->id : none},
            {"debit", payer.card ? order.fee : 0.0}, {"operator", context.employeeId}, {"at", at},
            {"paid", paid ? QVariant(at) : none}, {"fixed", order.fixed ? 1 : 0}, {"remark", order.remark}});
}

// Takes `total` (in the card's unit) from the card, which must hold it.
void debitCard(const RequestContext &context, const MemberCard &card, double total)
{
    if (card.leftNum + 1e-9 < total)
        throw ReplyError {CodeConflict, QStringLiteral("会员卡余额不足")};
    context.db().run(QStringLiteral("UPDATE cards SET left_num = left_num - :total WHERE id = :id AND org_id = :org"),
        {{"total", total}, {"id", card.id}, {"org", context.orgId}});
}

QString remarkParam(const RequestContext &context)
{
    const QString remark = context.params.text(QStringLiteral("remark"));
    RequestParams::checkStoredText(remark, QStringLiteral("备注"), kRemarkLength, RequestParams::Lines::Many);
    return remark;
}

// The member's cards that can pay today: in use, unexpired, with something left.
Json customerCardList(RequestContext &context, Json &)
{
    const qint64 customerId = context.params.requiredInt(QStringLiteral("id"));
    checkCustomer(context, customerId);
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT c.card_no, c.card_type_id, t.name, t.kind, c.left_num, c.start_date, c.end_date "
                       "FROM cards c JOIN card_types t ON t.id = c.card_type_id AND t.org_id = c.org_id "
                       "WHERE c.org_id = :org AND c.customer_id = :customer AND c.status = 1 "
                       "AND c.end_date >= :today AND c.left_num > 0 ORDER BY c.id"),
        {{"org", context.orgId}, {"customer", customerId}, {"today", dateText(context.now().date())}});
    Json cards = Json::array();
    while (query.next()) {
        cards.push_back({{"cardId", str(query.value(0).toString())}, {"cardTypeId", query.value(1).toLongLong()},
            {"cardTypeName", str(query.value(2).toString())}, {"unit", str(unitOfCardKind(query.value(3).toInt()))},
            {"leftNum", numberJson(query.value(4))}, {"startTime", str(query.value(5).toString())},
            {"endTime", str(query.value(6).toString())}});
    }
    return cards;
}

// The selected slots of one ground and day, for a walk-in or a member, paid
// at once ("2", by the method named or from the card) or at checkout ("1");
// also an extension ("3", unpaid), which starts where a standing order of the
// ground ends and is not bound by the project's fewest slots.
Json singleBooking(RequestContext &context, Json &)
{
    const int status = statusParam(context, true);
    const BookedSlots booked = bookedSlots(context);
    const QDate date = dateParam(context, QStringLiteral("date"), QStringLiteral("请选择日期"));
    if (context.params.requiredInt(QStringLiteral("count")) != booked.starts.size())
        throw ReplyError {CodeBadRequest, QStringLiteral("预订场次与时段不符")};
    if (status != 3 && booked.starts.size() < booked.columns.minNum)
        throw ReplyError {CodeBadRequest, QStringLiteral("所选时段未达到最低起订场数")};
    const QString type = context.params.text(QStringLiteral("customerType")).trimmed();
    if (type != QLatin1String("0") && type != QLatin1String("1"))
        throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：customerType")};
    const QString remark = remarkParam(context);
    const std::optional<double> fee = feeParam(context, QStringLiteral("realPrice"));

    Transaction transaction(context.db());
    Payer payer = payerOf(context, type == QLatin1String("1"));
    const QString payId = context.params.text(QStringLiteral("payId")).trimmed();
    if (!payId.isEmpty()) {
        // A method pays; a card the form still names plays no part.
        bool ok = false;
        const qint64 method = payId.toLongLong(&ok);
        if (!ok
            || !context.db()
                    .scalar(QStringLiteral("SELECT 1 FROM payment_patterns WHERE id = :id AND org_id = :org AND "
                                           "status = 1"),
                        {{"id", method}, {"org", context.orgId}})
                    .isValid())
            throw ReplyError {CodeBadRequest, QStringLiteral("请选择支付方式")};
        payer.paymentId = method;
    } else {
        takeCard(context, payer);
        if (!payer.card)
            throw ReplyError {CodeBadRequest, QStringLiteral("请选择支付方式")};
        if (context.params.optionalInt(QStringLiteral("cardTypeId")) != payer.card->typeId)
            throw ReplyError {CodeBadRequest, QStringLiteral("会员卡与会员不符")};
    }
    checkSlotsFree(context, booked.groundId, date, booked.starts, booked.columns.step);
    if (status == 3
        && !context.db()
                .scalar(QStringLiteral("SELECT 1 FROM orders WHERE org_id = :org AND ground_id = :ground AND date = "
                                       ":date AND status IN (1, 2, 3) AND end_secs = :start"),
                    {{"org", context.orgId}, {"ground", booked.groundId}, {"date", dateText(date)},
                        {"start", booked.start}})
                .isValid())
        throw ReplyError {CodeBadRequest, QStringLiteral("加时须紧接在该场地的订单之后")};

    const SlotCharges charges
        = slotCharges(context, booked.columns, booked.groundId, booked.starts, payer.card ? &*payer.card : nullptr);
    NewOrder order {booked.groundId, date, booked.start, booked.end, charges.standard,
        fee.value_or(payer.card ? charges.forCard : charges.standard), status, false, remark};
    if (status == 2 && payer.card)
        debitCard(context, *payer.card, order.fee);
    insertOrder(context, payer, order);
    transaction.commit();
    if (status == 3)
        return str(QStringLiteral("加时成功"));
    return str(status == 2 ? QStringLiteral("预订并付款成功") : QStringLiteral("预订成功"));
}

// The weekdays of "weeks" ("1_3_5", Monday 1 to Sunday 7).
QSet<int> weekdaysParam(const RequestContext &context)
{
    QSet<int> days;
    const QStringList parts = context.params.text(QStringLiteral("weeks")).split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int day = part.trimmed().toInt(&ok);
        if (!ok || day < 1 || day > 7)
            throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：weeks")};
        days.insert(day);
    }
    if (days.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择星期")};
    return days;
}

// One ground at the same hours on the chosen weekdays of every week from
// "startDate" to "endDate": one fixed order per day, all or none. Paid at
// once ("2") from the member's card for the whole, or otherwise with no
// method; else ("1") left for checkout.
Json batchBooking(RequestContext &context, Json &)
{
    const int status = statusParam(context, false);
    const BookedSlots booked = bookedSlots(context);
    if (booked.starts.size() < booked.columns.minNum)
        throw ReplyError {CodeBadRequest, QStringLiteral("所选时段未达到最低起订场数")};
    const QDate from = dateParam(context, QStringLiteral("startDate"), QStringLiteral("请设置开始日期"));
    const QDate to = dateParam(context, QStringLiteral("endDate"), QStringLiteral("请设置结束日期"));
    if (from < context.now().date())
        throw ReplyError {CodeBadRequest, QStringLiteral("开始日期不能早于今天")};
    if (to < from)
        throw ReplyError {CodeBadRequest, QStringLiteral("结束日期不能早于开始日期")};
    if (to > from.addYears(1))
        throw ReplyError {CodeBadRequest, QStringLiteral("日期范围不能超过一年")};
    const QSet<int> weekdays = weekdaysParam(context);
    QList<QDate> days;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        if (weekdays.contains(day.dayOfWeek()))
            days.append(day);
    }
    if (days.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("所选日期范围内没有所选星期")};
    const QString remark = remarkParam(context);
    const std::optional<double> fee = feeParam(context, QStringLiteral("price"));

    Transaction transaction(context.db());
    Payer payer = payerOf(context, context.params.text(QStringLiteral("customerType")).trimmed() == QLatin1String("1"));
    takeCard(context, payer);
    for (const QDate &day : days)
        checkSlotsFree(
            context, booked.groundId, day, booked.starts, booked.columns.step, dateText(day) + QLatin1Char(' '));
    const SlotCharges charges
        = slotCharges(context, booked.columns, booked.groundId, booked.starts, payer.card ? &*payer.card : nullptr);
    NewOrder order {booked.groundId, QDate(), booked.start, booked.end, charges.standard,
        fee.value_or(payer.card ? charges.forCard : charges.standard), status, true, remark};
    if (status == 2 && payer.card)
        debitCard(context, *payer.card, cents(order.fee * days.size()));
    for (const QDate &day : days) {
        order.date = day;
        insertOrder(context, payer, order);
    }
    transaction.commit();
    return str(QStringLiteral("固定预订成功，共%1场").arg(days.size()));
}

} // namespace

void addBookingFormRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/booking/get_customer_cardlist"), {Method::Get, true, customerCardList});
    routes.insert(QStringLiteral("/booking/single_booking"), {Method::Post, true, singleBooking});
    routes.insert(QStringLiteral("/booking/batch_booking"), {Method::Post, true, batchBooking});
}

} // namespace booking
