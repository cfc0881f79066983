#include "booking_operations.h"

#include "booking_operation_rules.h"
#include "order_cancel.h"
#include "reply_error.h"
#include "service_context.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace booking {

namespace {

using namespace operations;

constexpr qint64 kDaySeconds = 86400;
constexpr qsizetype kMaxRemarkLength = 256;

// The keys both lock paths carry: the ground (one of the project's), the day
// and the slots of "times", pairs of start and end seconds ("28800-30600";
// an end at midnight is 0), each a slot of the project's grid. A slot listed
// twice counts once.
struct LockRequest {
    qint64 groundId = 0;
    QString date;
    bool lock = false;
    qint64 slotSeconds = 0;
    std::vector<qint64> starts;
};

LockRequest lockRequest(const RequestContext &context)
{
    const RequestParams &params = context.params;
    LockRequest request;
    request.groundId = params.requiredInt(QStringLiteral("groundId"));
    const std::optional<QString> date = params.optionalDate(QStringLiteral("date"));
    if (!date || date->size() != 10)
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择日期")};
    request.date = *date;
    const QString status = params.requiredText(QStringLiteral("statusId")).trimmed();
    if (status != QLatin1String("1") && status != QLatin1String("0"))
        throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：statusId")};
    request.lock = status == QLatin1String("1");
    const ProjectSlots project = projectSlots(context, params.requiredInt(QStringLiteral("projectId")));
    checkGroundOfProject(context, request.groundId, project.projectId);
    request.slotSeconds = project.slotSeconds();

    const QString times = params.requiredText(QStringLiteral("times")).trimmed();
    if (times.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择时段")};
    QSet<qint64> seen;
    for (const QString &pair : times.split(QLatin1Char(','))) {
        const QStringList ends = pair.split(QLatin1Char('-'));
        bool startOk = false;
        bool endOk = false;
        const qint64 start = ends.size() == 2 ? ends.at(0).toLongLong(&startOk) : 0;
        const qint64 end = ends.size() == 2 ? ends.at(1).toLongLong(&endOk) : 0;
        if (!startOk || !endOk || !project.isColumn(start) || end != project.wireEnd(start))
            throw ReplyError {CodeBadRequest, QStringLiteral("可预约时段不符合要求")};
        if (!seen.contains(start)) {
            seen.insert(start);
            request.starts.push_back(start);
        }
    }
    return request;
}

// The end of a slot as stored: 86400 for midnight.
qint64 slotEnd(const LockRequest &request, qint64 start)
{
    return std::min(start + request.slotSeconds, kDaySeconds);
}

void insertLock(const RequestContext &context, const LockRequest &request, qint64 start)
{
    context.db().run(QStringLiteral("INSERT INTO ground_locks (org_id, ground_id, date, start_secs, operator_id, "
                                    "created_at) VALUES (:org, :ground, :date, :start, :operator, :at)"),
        {{"org", context.orgId}, {"ground", request.groundId}, {"date", request.date}, {"start", start},
            {"operator", context.employeeId}, {"at", context.now().toSecsSinceEpoch()}});
}

// The selected slots of one ground, all or nothing: a lock refuses a slot
// locked or booked already, an unlock one that is not locked.
Json lockSlots(RequestContext &context, Json &)
{
    const LockRequest request = lockRequest(context);
    const ServiceDatabase &db = context.db();
    Transaction transaction(db);
    for (const qint64 start : request.starts) {
        const bool locked = isSlotLocked(context, request.groundId, request.date, start);
        if (request.lock) {
            if (locked)
                throw ReplyError {CodeConflict, QStringLiteral("该时段已锁场")};
            if (isSlotBooked(context, request.groundId, request.date, start, slotEnd(request, start)))
                throw ReplyError {CodeConflict, QStringLiteral("该时段已被预订")};
            insertLock(context, request, start);
        } else {
            if (!locked)
                throw ReplyError {CodeConflict, QStringLiteral("该时段未锁场")};
            db.run(QStringLiteral("DELETE FROM ground_locks WHERE org_id = :org AND ground_id = :ground AND date = "
                                  ":date AND start_secs = :start"),
                {{"org", context.orgId}, {"ground", request.groundId}, {"date", request.date}, {"start", start}});
        }
    }
    transaction.commit();
    return str(request.lock ? QStringLiteral("锁场成功") : QStringLiteral("解锁成功"));
}

// A whole ground for the day: a lock takes every listed slot that is neither
// booked nor locked (past ones too), an unlock frees the whole day.
Json lockGround(RequestContext &context, Json &)
{
    const LockRequest request = lockRequest(context);
    const ServiceDatabase &db = context.db();
    Transaction transaction(db);
    if (request.lock) {
        for (const qint64 start : request.starts) {
            if (!isSlotLocked(context, request.groundId, request.date, start)
                && !isSlotBooked(context, request.groundId, request.date, start, slotEnd(request, start)))
                insertLock(context, request, start);
        }
    } else {
        db.run(QStringLiteral("DELETE FROM ground_locks WHERE org_id = :org AND ground_id = :ground AND date = :date"),
            {{"org", context.orgId}, {"ground", request.groundId}, {"date", request.date}});
    }
    transaction.commit();
    return str(request.lock ? QStringLiteral("锁场成功") : QStringLiteral("解锁成功"));
}

// The payment method an order names to the client ("payid", "payType"): the
// method's id, "" for a member card or none.
QString paymentKey(const QVariant &paymentId)
{
    return paymentId.isNull() ? QString() : QString::number(paymentId.toLongLong());
}

// The order of "orderId", one of the organisation's, that "payId" names too.
struct NamedOrder {
    qint64 id = 0;
    int status = 0;
    QVariant cardId;
    QString payNumber;
};

NamedOrder namedOrder(const RequestContext &context)
{
    NamedOrder order;
    order.id = context.params.requiredInt(QStringLiteral("orderId"));
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT status, card_id, payment_id, pay_id FROM orders WHERE id = :id AND org_id = :org"),
        {{"id", order.id}, {"org", context.orgId}});
    if (!query.next() || paymentKey(query.value(2)) != context.params.requiredText(QStringLiteral("payId")).trimmed())
        throw ReplyError {CodeNotFound, QStringLiteral("未找到该订单")};
    order.status = query.value(0).toInt();
    order.cardId = query.value(1);
    order.payNumber = query.value(3).toString();
    return order;
}

// Settles an unpaid booking (or extension) with the fee charged: from its
// member card by the payment rule, else in money under its payment method.
Json checkOut(RequestContext &context, Json &)
{
    const ServiceDatabase &db = context.db();
    Transaction transaction(db);
    const NamedOrder order = namedOrder(context);
    if (order.status == 2)
        throw ReplyError {CodeConflict, QStringLiteral("该订单已结账")};
    if (order.status == -1)
        throw ReplyError {CodeConflict, QStringLiteral("该订单已取消")};
    const double consume = amountOf(context.params.requiredText(QStringLiteral("consume")), QStringLiteral("预订费用"));
    const QString remark = context.params.text(QStringLiteral("newRemark"));
    RequestParams::checkStoredText(remark, QStringLiteral("备注"), kMaxRemarkLength, RequestParams::Lines::Many);

    Charge charge {0, consume};
    if (!order.cardId.isNull())
        charge = chargeCard(context, order.cardId.toLongLong(), consume);
    db.run(QStringLiteral("UPDATE orders SET status = 2, paid_at = :at, real_price = :price, card_debit = :debit, "
                          "remark = :remark, operator_id = :operator WHERE id = :id AND org_id = :org"),
        {{"at", context.now().toSecsSinceEpoch()}, {"price", charge.realPrice}, {"debit", charge.cardDebit},
            {"remark", remark}, {"operator", context.employeeId}, {"id", order.id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("结账成功"));
}

// Cancelling from the grid names the order by its payment method; the
// statements' cancel (which this shares) by its pay number.
Json cancelBooking(RequestContext &context, Json &)
{
    const NamedOrder order = namedOrder(context);
    cancelOrder(context, order.id, order.payNumber);
    return str(QStringLiteral("取消成功"));
}

} // namespace

void addBookingOperationRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/booking/multiple_venue_lock"), {Method::Post, true, lockSlots});
    routes.insert(QStringLiteral("/booking/venue_lock"), {Method::Post, true, lockGround});
    routes.insert(QStringLiteral("/booking/checking_out"), {Method::Post, true, checkOut});
    routes.insert(QStringLiteral("/booking/cancel_booking"), {Method::Post, true, cancelBooking});
}

} // namespace booking
