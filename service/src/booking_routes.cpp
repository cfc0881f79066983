#include "booking_operations.h"
#include "reply_error.h"
#include "service_context.h"

#include <QSqlQuery>

namespace booking {

namespace {

// A whole number from the database, or "" where it is NULL (a walk-in has no
// customer, a booking paid otherwise no card).
Json idOrEmpty(const QVariant &value)
{
    return value.isNull() ? Json(std::string()) : Json(value.toLongLong());
}

// The project of a request, one of the organisation's; another
// organisation's project is as unknown as one that does not exist.
qint64 projectOf(const RequestContext &context, const QString &key)
{
    const qint64 projectId = context.params.requiredInt(key);
    if (!context.db()
             .scalar(QStringLiteral("SELECT 1 FROM projects WHERE id = :project AND org_id = :org"),
                 {{"project", projectId}, {"org", context.orgId}})
             .isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("项目不存在")};
    return projectId;
}

// The grid of one day of one project: the slots locked by hand, and the orders
// still standing (cancelled ones leave their slots free).
Json bookingInfo(RequestContext &context, Json &)
{
    const std::optional<QString> date = context.params.optionalDate(QStringLiteral("date"));
    if (!date)
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择日期")};
    const qint64 projectId = projectOf(context, QStringLiteral("projectId"));
    const SqlBindings day = {{"org", context.orgId}, {"project", projectId}, {"date", *date}};

    QSqlQuery locks = context.db().run(
        QStringLiteral("SELECT l.ground_id, l.start_secs FROM ground_locks l JOIN grounds g ON g.id = l.ground_id "
                       "WHERE l.org_id = :org AND g.org_id = :org AND g.project_id = :project AND l.date = :date "
                       "ORDER BY l.ground_id, l.start_secs"),
        day);
    Json occupys = Json::array();
    while (locks.next())
        occupys.push_back({{"groundId", locks.value(0).toLongLong()}, {"startTime", locks.value(1).toLongLong()}});

    enum Column {
        Id,
        Ground,
        Start,
        End,
        Fixed,
        Status,
        CustomerType,
        Name,
        Mobile,
        Customer,
        CardNo,
        CardType,
        CardTypeName,
        CardKind,
        LeftNum,
        RealPrice,
        Remark,
        Icon,
        CreatedAt,
        Payment,
        CardDebit,
    };
    QSqlQuery query = context.db().run(
        QStringLiteral(
            "SELECT o.id, o.ground_id, o.start_secs, o.end_secs, o.fixed_booking, o.status, o.customer_type, "
            "COALESCE(u.realname, o.customer_name), COALESCE(u.mobile, o.customer_mobile), u.id, c.card_no, "
            "t.id, t.name, t.kind, c.left_num, o.real_price, o.remark, COALESCE(u.icon, ''), o.created_at, "
            "o.payment_id, o.card_debit "
            "FROM orders o JOIN grounds g ON g.id = o.ground_id "
            "LEFT JOIN customers u ON u.id = o.customer_id AND u.org_id = o.org_id "
            "LEFT JOIN cards c ON c.id = o.card_id AND c.org_id = o.org_id "
            "LEFT JOIN card_types t ON t.id = c.card_type_id AND t.org_id = o.org_id "
            "WHERE o.org_id = :org AND g.org_id = :org AND g.project_id = :project AND o.date = :date "
            "AND o.status IN (1, 2, 3) ORDER BY o.start_secs, o.id"),
        day);
    Json orders = Json::array();
    while (query.next()) {
        const bool hasCard = !query.value(CardNo).isNull();
        const int fixed = query.value(Fixed).toInt();
        // The method an order was paid (or is to be paid) by; "" for a member card.
        const Json payment = idOrEmpty(query.value(Payment));
        orders.push_back({{"orderId", query.value(Id).toLongLong()}, {"groundId", query.value(Ground).toLongLong()},
            {"startTime", query.value(Start).toLongLong()}, {"endTime", query.value(End).toLongLong()},
            {"fixedBooking", fixed}, {"fixed_booking", fixed}, {"statusId", query.value(Status).toInt()},
            {"customerType", query.value(CustomerType).toInt()}, {"realName", str(query.value(Name).toString())},
            {"mobile", str(query.value(Mobile).toString())}, {"customerId", idOrEmpty(query.value(Customer))},
            {"cardId", textJson(query.value(CardNo))}, {"cardTypeId", idOrEmpty(query.value(CardType))},
            {"cardTypeName", textJson(query.value(CardTypeName))},
            {"unit", hasCard ? str(unitOfCardKind(query.value(CardKind).toInt())) : std::string()},
            {"leftNum", hasCard ? numberJson(query.value(LeftNum)) : Json(std::string())},
            // A card order's fee is in the card's unit: what its payment takes (or took) from the card.
            {"realPrice", numberJson(query.value(hasCard ? CardDebit : RealPrice))},
            {"remark", str(query.value(Remark).toString())}, {"icon", str(query.value(Icon).toString())},
            {"createTime", str(stampText(query.value(CreatedAt).toLongLong()))}, {"payid", payment},
            {"payType", payment}});
    }
    return Json {{"occupys", std::move(occupys)}, {"orders", std::move(orders)}};
}

} // namespace

void addBookingRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/booking/get_booking_info"), {Method::Get, true, bookingInfo});
    // Extensions are single bookings of status 3, booked by the forms' route.
    addBookingFormRoutes(routes);
    addBookingOperationRoutes(routes);
}

} // namespace booking
