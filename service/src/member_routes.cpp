#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <limits>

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

// The organisation a command names must be the one of its token: staff
// work in their own organisation only.
void checkOrganisation(const RequestContext &context)
{
    if (context.params.requiredInt(QStringLiteral("orgId")) != context.orgId)
        throw ReplyError {CodeForbidden, QStringLiteral("无权操作其他场馆的卡种")};
}

// An amount or a quantity as digits with an optional decimal part; anything
// else ("", "1e3", "-5", "inf") is refused with the field's name.
double decimalParam(const RequestContext &context, const QString &key, const QString &label)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QString text = context.params.text(key).trimmed();
    bool ok = decimal.match(text).hasMatch();
    const double value = ok ? text.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(value))
        throw ReplyError {CodeBadRequest, QStringLiteral("%1须为数字").arg(label)};
    return value;
}

// A whole number of digits only, or nothing for "".
std::optional<qint64> wholeParam(const RequestContext &context, const QString &key)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString text = context.params.text(key).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = digits.match(text).hasMatch();
    const qint64 value = ok ? text.toLongLong(&ok) : 0;
    if (!ok || value > std::numeric_limits<int>::max())
        return -1;
    return value;
}

// What the create and the edit of a card type carry, checked.
struct CardTypeFields {
    QString name;
    int kind;
    double initialQuantity;
    double price;
    double value;
    qint64 validityDays;
    qint64 sort;
    QString description;
};

CardTypeFields readCardTypeFields(const RequestContext &context)
{
    CardTypeFields fields;
    fields.name = context.params.nonEmptyText(QStringLiteral("cardTypeName"), QStringLiteral("卡种名称"), 20);
    const std::optional<qint64> kind = wholeParam(context, QStringLiteral("btype"));
    if (!kind || *kind < 1 || *kind > 3)
        throw ReplyError {CodeBadRequest, QStringLiteral("卡片类型须为储值卡、次卡或小时卡")};
    fields.kind = int(*kind);
    fields.initialQuantity = decimalParam(context, QStringLiteral("initialQuantity"), QStringLiteral("初始数量"));
    fields.price = decimalParam(context, QStringLiteral("price"), QStringLiteral("单价"));
    fields.value = decimalParam(context, QStringLiteral("value"), QStringLiteral("价格"));
    const std::optional<qint64> validity = wholeParam(context, QStringLiteral("validityDate"));
    if (!validity || *validity <= 0)
        throw ReplyError {CodeBadRequest, QStringLiteral("有效期须为大于0的整数天数")};
    fields.validityDays = *validity;
    // The display order may stay empty: it then sorts first.
    const std::optional<qint64> sort = wholeParam(context, QStringLiteral("sort"));
    if (sort && *sort < 0)
        throw ReplyError {CodeBadRequest, QStringLiteral("显示顺序须为整数")};
    fields.sort = sort.value_or(0);
    fields.description = context.params.text(QStringLiteral("info"));
    RequestParams::checkLength(fields.description, QStringLiteral("会员卡介绍"), 256);
    return fields;
}

// Names tell the card types of an organisation apart in every select.
void checkNameIsFree(const RequestContext &context, const QString &name, qint64 exceptId)
{
    const QVariant taken = context.db().scalar(
        QStringLiteral("SELECT id FROM card_types WHERE org_id = :org AND name = :name AND id <> :id"),
        {{"org", context.orgId}, {"name", name}, {"id", exceptId}});
    if (taken.isValid())
        throw ReplyError {CodeConflict, QStringLiteral("卡种名称已存在")};
}

// The kind of the organisation's card type `id`; another organisation's is unknown here.
int cardTypeKind(const RequestContext &context, qint64 id)
{
    const QVariant kind
        = context.db().scalar(QStringLiteral("SELECT kind FROM card_types WHERE id = :id AND org_id = :org"),
            {{"id", id}, {"org", context.orgId}});
    if (!kind.isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("卡种不存在")};
    return kind.toInt();
}

int statusParam(const RequestContext &context)
{
    const std::optional<qint64> status = wholeParam(context, QStringLiteral("status"));
    if (!status || (*status != 0 && *status != 1))
        throw ReplyError {CodeBadRequest, QStringLiteral("状态须为启用或停用")};
    return int(*status);
}

Json createCardType(RequestContext &context, Json &)
{
    checkOrganisation(context);
    const CardTypeFields fields = readCardTypeFields(context);
    Transaction transaction(context.db());
    checkNameIsFree(context, fields.name, 0);
    context.db().run(
        QStringLiteral("INSERT INTO card_types (org_id, kind, name, validity_days, value, price, sort, status, "
                       "initial_quantity, description, created_at) VALUES (:org, :kind, :name, :days, :value, "
                       ":price, :sort, 1, :quantity, :description, :at)"),
        {{"org", context.orgId}, {"kind", fields.kind}, {"name", fields.name}, {"days", fields.validityDays},
            {"value", fields.value}, {"price", fields.price}, {"sort", fields.sort},
            {"quantity", fields.initialQuantity}, {"description", fields.description},
            {"at", context.now().toSecsSinceEpoch()}});
    transaction.commit();
    return str(QStringLiteral("新增卡种成功"));
}

// Cards already issued keep their remainder and expiry: they are not touched.
Json editCardType(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("cardTypeId"));
    checkOrganisation(context);
    Transaction transaction(context.db());
    const int storedKind = cardTypeKind(context, id);
    const CardTypeFields fields = readCardTypeFields(context);
    if (fields.kind != storedKind)
        throw ReplyError {CodeBadRequest, QStringLiteral("卡片类型不可修改")};
    const int status = statusParam(context);
    checkNameIsFree(context, fields.name, id);
    context.db().run(QStringLiteral("UPDATE card_types SET name = :name, validity_days = :days, value = :value, "
                                    "price = :price, sort = :sort, status = :status, initial_quantity = :quantity, "
                                    "description = :description WHERE id = :id AND org_id = :org"),
        {{"name", fields.name}, {"days", fields.validityDays}, {"value", fields.value}, {"price", fields.price},
            {"sort", fields.sort}, {"status", status}, {"quantity", fields.initialQuantity},
            {"description", fields.description}, {"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("保存成功"));
}

Json editCardTypeStatus(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("cardTypeId"));
    const int status = statusParam(context);
    Transaction transaction(context.db());
    cardTypeKind(context, id);
    context.db().run(QStringLiteral("UPDATE card_types SET status = :status WHERE id = :id AND org_id = :org"),
        {{"status", status}, {"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(status == 1 ? QStringLiteral("已启用") : QStringLiteral("已停用"));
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
    routes.insert(QStringLiteral("/member/create_card_type"), {Method::Post, true, createCardType});
    routes.insert(QStringLiteral("/member/edit_card_type"), {Method::Post, true, editCardType});
    routes.insert(QStringLiteral("/member/edit_card_type_status"), {Method::Post, true, editCardTypeStatus});
}

} // namespace booking
