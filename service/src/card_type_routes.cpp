/*
 * Serves the card-type endpoints of the member area: a paged, filtered list, and the create, edit
 * and status change of one card type, each kept to the token's organisation. readCardTypeFields
 * checks the form the same way for create and edit. Each write opens a Transaction, runs its
 * database checks inside it and reaches commit only after its statement has run. addCardTypeRoutes
 * registers the handlers, and unitOfCardKind gives other code the unit label of a card kind.
 */
#include "member_routes.h"
#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace booking {

namespace {

// Unit label by kind: 1 gives 元 and 2 gives 次. Every other value, 3 as well as any unknown kind,
// falls to 小时.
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

Json cardTypeList(RequestContext &context, Json &extra)
{
    // The organisation condition is added before any optional one, so a request with no filters
    // still lists only its own card types. Absent optional parameters add no condition.
    SqlFilter filter;
    filter.add(QStringLiteral("org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    if (const auto kind = context.params.optionalInt(QStringLiteral("cardType")))
        filter.add(QStringLiteral("kind = :kind"), {{QStringLiteral("kind"), *kind}});
    if (const auto status = context.params.optionalInt(QStringLiteral("status")))
        filter.add(QStringLiteral("status = :status"), {{QStringLiteral("status"), *status}});
    // An empty search adds no LIKE. The ESCAPE clause makes backslash the escape character inside
    // the pattern that likePattern builds.
    const QString name = context.params.searchText(QStringLiteral("cardTypeName"));
    if (!name.isEmpty())
        filter.add(QStringLiteral("name LIKE :name ESCAPE '\\'"), {{QStringLiteral("name"), likePattern(name)}});
    // Paging bindings stay out of the filter, so the count below gets the same conditions without
    // :limit and :offset.
    const SqlFilter::Bindings paging = pageBindings(context.params);

    const QString from = QStringLiteral("card_types");
    // Sorting on sort and then id keeps page boundaries stable when sort values tie. Card types
    // left with sort 0 come first.
    QSqlQuery query = context.db().run(
        QStringLiteral(
            "SELECT id, kind, name, validity_days, value, price, sort, status, initial_quantity, description "
            "FROM card_types")
            + filter.where() + QStringLiteral(" ORDER BY sort, id LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next()) {
        // The indexes 0 to 9 follow the SELECT's column order. The JSON uses the client's keys, so
        // kind goes out as type, validity_days as validityDate and description as desc.
        rows.push_back({{"id", query.value(0).toLongLong()}, {"type", query.value(1).toInt()},
            {"cardTypeName", str(query.value(2).toString())}, {"validityDate", query.value(3).toInt()},
            {"value", numberJson(query.value(4))}, {"price", numberJson(query.value(5))},
            {"sort", query.value(6).toInt()}, {"status", query.value(7).toInt()},
            {"initialQuantity", numberJson(query.value(8))}, {"desc", str(query.value(9).toString())}});
    }
    // The same filter is handed to countRows, so the total counts every matching card type, not
    // just this page.
    return paged(extra, std::move(rows), countRows(context, from, filter));
}

// The organisation a command names must be the one of its token: staff
// work in their own organisation only.
void checkOrganisation(const RequestContext &context)
{
    // A mismatch is refused before any field is read or any transaction is opened.
    if (context.params.requiredInt(QStringLiteral("orgId")) != context.orgId)
        throw ReplyError {CodeForbidden, QStringLiteral("无权操作其他场馆的卡种")};
}

// What the create and the edit of a card type carry, checked.
struct CardTypeFields {
    QString name;
    // Holds 1, 2 or 3 after readCardTypeFields. The 0 is only its value before that.
    int kind = 0;
    // Whole for kind 2, decimal for the others.
    double initialQuantity;
    double price;
    double value;
    // Days, always greater than 0.
    qint64 validityDays;
    // 0 when the form left it empty, and never negative.
    qint64 sort;
    QString description;
};

// Throws CodeBadRequest at the first bad field, so a reply names one problem at a time.
CardTypeFields readCardTypeFields(const RequestContext &context)
{
    CardTypeFields fields;
    fields.name = context.params.nonEmptyText(QStringLiteral("cardTypeName"), QStringLiteral("卡种名称"), 20);
    // A missing btype and one outside 1 to 3 get the same refusal.
    const std::optional<qint64> kind = wholeParam(context, QStringLiteral("btype"));
    if (!kind || *kind < 1 || *kind > 3)
        throw ReplyError {CodeBadRequest, QStringLiteral("卡片类型须为储值卡、次卡或小时卡")};
    fields.kind = int(*kind);
    // A stored-value card type's form shows one field, 价格, and sends it under
    // all three keys: a refusal names the field that was typed. A count card
    // type's cards start with whole visits.
    const bool storedValue = fields.kind == 1;
    // Example: kind 2 with initialQuantity 10 passes as whole. For kind 1 a bad value is reported
    // under 价格, the one field that form shows.
    fields.initialQuantity = decimalParam(context, QStringLiteral("initialQuantity"),
        storedValue ? QStringLiteral("价格") : QStringLiteral("初始数量"),
        fields.kind == 2 ? AmountForm::Whole : AmountForm::Decimal);
    fields.price
        = decimalParam(context, QStringLiteral("price"), storedValue ? QStringLiteral("价格") : QStringLiteral("单价"));
    fields.value = decimalParam(context, QStringLiteral("value"), QStringLiteral("价格"));
    const std::optional<qint64> validity = wholeParam(context, QStringLiteral("validityDate"));
    // A missing value, 0 and negatives are all refused. 365, for example, passes.
    if (!validity || *validity <= 0)
        throw ReplyError {CodeBadRequest, QStringLiteral("有效期须为大于0的整数天数")};
    fields.validityDays = *validity;
    // The display order may stay empty: it then sorts first.
    const std::optional<qint64> sort = wholeParam(context, QStringLiteral("sort"));
    // Only a negative order is refused. A missing one becomes 0 below.
    if (sort && *sort < 0)
        throw ReplyError {CodeBadRequest, QStringLiteral("显示顺序须为整数")};
    fields.sort = sort.value_or(0);
    // The description may be empty. checkStoredText caps it at 256 and allows several lines.
    fields.description = context.params.text(QStringLiteral("info"));
    RequestParams::checkStoredText(fields.description, QStringLiteral("会员卡介绍"), 256, RequestParams::Lines::Many);
    return fields;
}

// Names tell the card types of an organisation apart in every select.
void checkNameIsFree(const RequestContext &context, const QString &name, qint64 exceptId)
{
    // exceptId leaves out the row being edited. Create passes 0, so every card type of the
    // organisation counts. Any id returned means the name is taken.
    const QVariant taken = context.db().scalar(
        QStringLiteral("SELECT id FROM card_types WHERE org_id = :org AND name = :name AND id <> :id"),
        {{"org", context.orgId}, {"name", name}, {"id", exceptId}});
    if (taken.isValid())
        throw ReplyError {CodeConflict, QStringLiteral("卡种名称已存在")};
}

// The kind of the organisation's card type `id`; another organisation's is unknown here.
int cardTypeKind(const RequestContext &context, qint64 id)
{
    // Also serves as the existence check for edit and status change. The org_id condition makes
    // another organisation's id look missing, so it gets CodeNotFound.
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
    // Only 0 and 1 pass. A missing status is refused too.
    if (!status || (*status != 0 && *status != 1))
        throw ReplyError {CodeBadRequest, QStringLiteral("状态须为启用或停用")};
    return int(*status);
}

Json createCardType(RequestContext &context, Json &)
{
    checkOrganisation(context);
    // The form is checked before the transaction opens. The name check then runs inside it,
    // together with the insert it guards.
    const CardTypeFields fields = readCardTypeFields(context);
    Transaction transaction(context.db());
    checkNameIsFree(context, fields.name, 0);
    // A new card type always starts with status 1. created_at holds seconds since the epoch.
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
    // The kind is read before the form, so an unknown id is reported as not found ahead of any
    // field error.
    const int storedKind = cardTypeKind(context, id);
    const CardTypeFields fields = readCardTypeFields(context);
    // The kind is fixed once created: a different btype is refused rather than ignored.
    if (fields.kind != storedKind)
        throw ReplyError {CodeBadRequest, QStringLiteral("卡片类型不可修改")};
    // Unlike create, edit writes the status as well, so the form must send a valid one.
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
    // This route reads no orgId parameter. The org_id condition in each statement keeps it to the
    // token's organisation.
    const int status = statusParam(context);
    Transaction transaction(context.db());
    // The result is unused: the call is here only to throw CodeNotFound for an id outside the
    // organisation.
    cardTypeKind(context, id);
    context.db().run(QStringLiteral("UPDATE card_types SET status = :status WHERE id = :id AND org_id = :org"),
        {{"status", status}, {"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(status == 1 ? QStringLiteral("已启用") : QStringLiteral("已停用"));
}

} // namespace

// Public access to the kind-to-unit mapping above.
QString unitOfCardKind(int kind)
{
    return unitOfKind(kind);
}

void addCardTypeRoutes(RouteTable &routes)
{
    // The list is registered as GET and the three writes as POST, each with its handler.
    routes.insert(QStringLiteral("/member/get_card_type_list"), {Method::Get, true, cardTypeList});
    routes.insert(QStringLiteral("/member/create_card_type"), {Method::Post, true, createCardType});
    routes.insert(QStringLiteral("/member/edit_card_type"), {Method::Post, true, editCardType});
    routes.insert(QStringLiteral("/member/edit_card_type_status"), {Method::Post, true, editCardTypeStatus});
}

} // namespace booking
