#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QSqlQuery>

namespace booking {

namespace {

QString unitOfKind(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("元");
    case 2:
        return QStringLiteral("次");
    default:
        return QStringLiteral("小时");
    }
}

qint64 countRows(const RequestContext &context, const QString &from, const SqlFilter &filter)
{
    QSqlQuery query
        = context.db().run(QStringLiteral("SELECT count(*) FROM ") + from + filter.where(), filter.bindings());
    return query.next() ? query.value(0).toLongLong() : 0;
}

Json cardTypeList(RequestContext &context, Json &extra)
{
    SqlFilter filter;
    filter.add(QStringLiteral("org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    if (const auto kind = context.params.optionalInt(QStringLiteral("cardType")))
        filter.add(QStringLiteral("kind = :kind"), {{QStringLiteral("kind"), *kind}});
    if (const auto status = context.params.optionalInt(QStringLiteral("status")))
        filter.add(QStringLiteral("status = :status"), {{QStringLiteral("status"), *status}});
    const QString name = context.params.searchText(QStringLiteral("cardTypeName"));
    if (!name.isEmpty())
        filter.add(QStringLiteral("name LIKE :name ESCAPE '\\'"), {{QStringLiteral("name"), likePattern(name)}});
    const SqlFilter::Bindings paging = pageBindings(context.params);

    const QString from = QStringLiteral("card_types");
    QSqlQuery query = context.db().run(
        QStringLiteral(
            "SELECT id, kind, name, validity_days, value, price, sort, status, initial_quantity, description "
            "FROM card_types")
            + filter.where() + QStringLiteral(" ORDER BY sort, id LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next()) {
        rows.push_back({{"id", query.value(0).toLongLong()}, {"type", query.value(1).toInt()},
            {"cardTypeName", str(query.value(2).toString())}, {"validityDate", query.value(3).toInt()},
            {"value", numberJson(query.value(4))}, {"price", numberJson(query.value(5))},
            {"sort", query.value(6).toInt()}, {"status", query.value(7).toInt()},
            {"initialQuantity", numberJson(query.value(8))}, {"desc", str(query.value(9).toString())}});
    }
    return paged(extra, std::move(rows), countRows(context, from, filter));
}

Json customerList(RequestContext &context, Json &extra)
{
    SqlFilter filter;
    filter.add(QStringLiteral("u.org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    const QString holds
        = QStringLiteral("EXISTS (SELECT 1 FROM cards c WHERE c.customer_id = u.id AND c.org_id = u.org_id)");
    if (const auto status = context.params.optionalInt(QStringLiteral("statusId"))) {
        if (*status != 0 && *status != 1)
            throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：statusId")};
        filter.add(*status == 1 ? holds : QStringLiteral("NOT ") + holds);
    }
    if (const auto gender = context.params.optionalInt(QStringLiteral("gender")))
        filter.add(QStringLiteral("u.gender = :gender"), {{QStringLiteral("gender"), *gender}});
    const QString words = context.params.searchText(QStringLiteral("searchWords"));
    addConditionSearch(filter, context.params.text(QStringLiteral("searchType")), words, QStringLiteral("u.realname"),
        QStringLiteral("u.mobile"),
        QStringLiteral("EXISTS (SELECT 1 FROM cards c WHERE c.customer_id = u.id AND c.org_id = u.org_id "
                       "AND c.card_no LIKE :words ESCAPE '\\')"),
        likePattern(words));
    const SqlFilter::Bindings paging = pageBindings(context.params);

    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT u.id, u.realname, u.icon, u.mobile, u.gender, u.birth_year, u.birth_month, u.birth_day, "
                       "(SELECT count(*) FROM cards c WHERE c.customer_id = u.id AND c.org_id = u.org_id), u.remark "
                       "FROM customers u")
            + filter.where() + QStringLiteral(" ORDER BY u.id DESC LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next()) {
        const int cardCount = query.value(8).toInt();
        rows.push_back({{"id", query.value(0).toLongLong()}, {"realname", str(query.value(1).toString())},
            {"icon", str(query.value(2).toString())}, {"mobile", str(query.value(3).toString())},
            {"gender", query.value(4).toInt()}, {"year", query.value(5).toInt()}, {"month", query.value(6).toInt()},
            {"day", query.value(7).toInt()}, {"cardCount", cardCount}, {"statusId", cardCount > 0 ? 1 : 0},
            {"remark", str(query.value(9).toString())}});
    }
    return paged(extra, std::move(rows), countRows(context, QStringLiteral("customers u"), filter));
}

Json customerCardList(RequestContext &context, Json &extra)
{
    const QString today = dateText(context.now().date());
    SqlFilter filter;
    filter.add(QStringLiteral("c.org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    if (const auto type = context.params.optionalInt(QStringLiteral("cardTypeId")))
        filter.add(QStringLiteral("c.card_type_id = :type"), {{QStringLiteral("type"), *type}});
    if (const auto status = context.params.optionalInt(QStringLiteral("statusId"))) {
        // 1 in use (not expired, something left), 2 used up, 3 expired.
        switch (*status) {
        case 1:
            filter.add(QStringLiteral("c.end_date >= :today AND c.left_num > 0"), {{QStringLiteral("today"), today}});
            break;
        case 2:
            filter.add(QStringLiteral("c.left_num <= 0"));
            break;
        case 3:
            filter.add(QStringLiteral("c.end_date < :today"), {{QStringLiteral("today"), today}});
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
            {"gender", query.value(6).toInt()}, {"unit", str(unitOfKind(query.value(7).toInt()))},
            {"leftNum", numberJson(query.value(8))}, {"realName", str(query.value(9).toString())},
            {"mobile", str(query.value(10).toString())}, {"icon", str(query.value(11).toString())},
            {"cardTypeName", str(query.value(12).toString())}});
    }
    return paged(extra, std::move(rows), countRows(context, from, filter));
}

} // namespace

QString unitOfCardKind(int kind)
{
    return unitOfKind(kind);
}

void addMemberRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/member/get_card_type_list"), {Method::Get, true, cardTypeList});
    routes.insert(QStringLiteral("/member/get_customer_list"), {Method::Get, true, customerList});
    routes.insert(QStringLiteral("/member/get_customer_card_list"), {Method::Get, true, customerCardList});
}

} // namespace booking
