#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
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

// A customer row as the lists and the details send it. A customer holds a
// card ("statusId" 1) while any card of the organisation names it.
const QString kCustomerSelect = QStringLiteral(
    "SELECT u.id, u.realname, u.icon, u.mobile, u.gender, u.birth_year, u.birth_month, u.birth_day, "
    "(SELECT count(*) FROM cards c WHERE c.customer_id = u.id AND c.org_id = u.org_id AND c.status >= 0), "
    "u.remark "
    "FROM customers u");

Json customerRow(const QSqlQuery &query)
{
    const int cardCount = query.value(8).toInt();
    return {{"id", query.value(0).toLongLong()}, {"realname", str(query.value(1).toString())},
        {"icon", str(query.value(2).toString())}, {"mobile", str(query.value(3).toString())},
        {"gender", query.value(4).toInt()}, {"year", query.value(5).toInt()}, {"month", query.value(6).toInt()},
        {"day", query.value(7).toInt()}, {"cardCount", cardCount}, {"statusId", cardCount > 0 ? 1 : 0},
        {"remark", str(query.value(9).toString())}};
}

Json customerList(RequestContext &context, Json &extra)
{
    SqlFilter filter;
    filter.add(QStringLiteral("u.org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    const QString holds
        = QStringLiteral("EXISTS (SELECT 1 FROM cards c WHERE c.customer_id = u.id AND c.org_id = u.org_id "
                         "AND c.status >= 0)");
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
        kCustomerSelect + filter.where() + QStringLiteral(" ORDER BY u.id DESC LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next())
        rows.push_back(customerRow(query));
    return paged(extra, std::move(rows), countRows(context, QStringLiteral("customers u"), filter));
}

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

using AmountForm = RequestParams::AmountForm;

// An amount or a quantity, bounded as every amount is (RequestParams::amount).
double decimalParam(
    const RequestContext &context, const QString &key, const QString &label, AmountForm form = AmountForm::Decimal)
{
    return context.params.amount(key, label, form);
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
    int kind = 0;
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
    // A count card type's cards start with whole visits.
    fields.initialQuantity = decimalParam(context, QStringLiteral("initialQuantity"), QStringLiteral("初始数量"),
        fields.kind == 2 ? AmountForm::Whole : AmountForm::Decimal);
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
    RequestParams::checkStoredText(fields.description, QStringLiteral("会员卡介绍"), 256, RequestParams::Lines::Many);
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

// ---- customers ----

// A text to bind to a NOT NULL column: a null QString would bind as NULL.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The numbers the client's forms accept as mobile numbers.
bool isCustomerMobile(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(13[0-9]|15[0-35-9]|166|17[0-8]|18[0-9]|19[89]|145|147)[0-9]{8}$"));
    return pattern.match(text).hasMatch();
}

// The organisation's customer `id`; another organisation's is unknown here.
void checkCustomer(const RequestContext &context, qint64 id)
{
    if (!context.db()
             .scalar(QStringLiteral("SELECT id FROM customers WHERE id = :id AND org_id = :org"),
                 {{"id", id}, {"org", context.orgId}})
             .isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("客户不存在")};
}

bool holdsCards(const RequestContext &context, qint64 customerId)
{
    return context.db()
        .scalar(QStringLiteral("SELECT 1 FROM cards WHERE customer_id = :id AND org_id = :org AND status >= 0 LIMIT 1"),
            {{"id", customerId}, {"org", context.orgId}})
        .isValid();
}

// What the add and the edit of a customer carry, checked. A birthday is a
// month and a day (0 and 0 for none); an avatar one of the application's
// own images or none.
struct CustomerFields {
    QString name;
    QString mobile;
    int gender;
    QString icon;
    int month;
    int day;
    QString remark;
};

CustomerFields readCustomerFields(const RequestContext &context, qint64 exceptId, qsizetype maxRemark)
{
    CustomerFields fields;
    fields.name = context.params.nonEmptyText(QStringLiteral("name"), QStringLiteral("姓名"), 10);
    fields.mobile = context.params.text(QStringLiteral("mobile")).trimmed();
    if (fields.mobile.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("请输入手机号")};
    if (!isCustomerMobile(fields.mobile))
        throw ReplyError {CodeBadRequest, QStringLiteral("无效的手机号")};
    const std::optional<qint64> gender = wholeParam(context, QStringLiteral("gender"));
    if (!gender || (*gender != 0 && *gender != 1))
        throw ReplyError {CodeBadRequest, QStringLiteral("性别须为男或女")};
    fields.gender = int(*gender);
    fields.icon = notNull(context.params.text(QStringLiteral("icon")));
    static const QRegularExpression avatar(QStringLiteral("^assets/images/avatar[1-5]\\.png$"));
    if (!fields.icon.isEmpty() && !avatar.match(fields.icon).hasMatch())
        throw ReplyError {CodeBadRequest, QStringLiteral("头像无效")};
    const std::optional<qint64> month = wholeParam(context, QStringLiteral("month"));
    const std::optional<qint64> day = wholeParam(context, QStringLiteral("day"));
    fields.month = int(month.value_or(0));
    fields.day = int(day.value_or(0));
    // 2000 is a leap year: 29 February is a birthday.
    const bool none = fields.month == 0 && fields.day == 0;
    if (!none && !QDate(2000, fields.month, fields.day).isValid())
        throw ReplyError {CodeBadRequest, QStringLiteral("生日无效")};
    fields.remark = notNull(context.params.text(QStringLiteral("remark")));
    RequestParams::checkStoredText(fields.remark, QStringLiteral("备注"), maxRemark, RequestParams::Lines::Many);
    if (context.db()
            .scalar(QStringLiteral("SELECT id FROM customers WHERE org_id = :org AND mobile = :mobile AND id <> :id"),
                {{"org", context.orgId}, {"mobile", fields.mobile}, {"id", exceptId}})
            .isValid())
        throw ReplyError {CodeConflict, QStringLiteral("该手机号已是本场馆的客户")};
    return fields;
}

// "pay": what the customer paid for its cards (issues, recharges and
// extensions not revoked) and for bookings not paid by card.
Json customerInfo(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("customerId"));
    QSqlQuery customer = context.db().run(kCustomerSelect + QStringLiteral(" WHERE u.id = :id AND u.org_id = :org"),
        {{"id", id}, {"org", context.orgId}});
    if (!customer.next())
        throw ReplyError {CodeNotFound, QStringLiteral("客户不存在")};
    const SqlBindings scope {{"id", id}, {"org", context.orgId}};
    const double cardMoney
        = context.db()
              .scalar(QStringLiteral("SELECT COALESCE(SUM(op.money), 0) FROM card_operations op "
                                     "JOIN cards c ON c.id = op.card_id WHERE c.customer_id = :id "
                                     "AND op.org_id = :org AND op.kind IN (1, 2, 3) AND op.status = 1"),
                  scope)
              .toDouble();
    const double bookingMoney
        = context.db()
              .scalar(QStringLiteral("SELECT COALESCE(SUM(real_price), 0) FROM orders WHERE customer_id = :id "
                                     "AND org_id = :org AND status = 2 AND card_id IS NULL"),
                  scope)
              .toDouble();
    const qint64 bookings
        = context.db()
              .scalar(QStringLiteral("SELECT count(*) FROM orders WHERE customer_id = :id AND org_id = :org "
                                     "AND status <> -1"),
                  scope)
              .toLongLong();
    const Json row = customerRow(customer);
    return {{"pay", numberJson(cardMoney + bookingMoney)}, {"bookingNum", bookings}, {"cardNum", row["cardCount"]},
        {"customer", row}};
}

Json editCustomerInfo(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("customerId"));
    Transaction transaction(context.db());
    checkCustomer(context, id);
    const CustomerFields fields = readCustomerFields(context, id, 500);
    context.db().run(QStringLiteral("UPDATE customers SET realname = :name, mobile = :mobile, gender = :gender, "
                                    "icon = :icon, birth_month = :month, birth_day = :day, remark = :remark "
                                    "WHERE id = :id AND org_id = :org"),
        {{"name", fields.name}, {"mobile", fields.mobile}, {"gender", fields.gender}, {"icon", fields.icon},
            {"month", fields.month}, {"day", fields.day}, {"remark", fields.remark}, {"id", id},
            {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("修改成功"));
}

// Only a prospect goes; its bookings stay in the statements under the name
// and mobile it had.
Json deleteCustomer(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));
    Transaction transaction(context.db());
    checkCustomer(context, id);
    if (holdsCards(context, id))
        throw ReplyError {CodeConflict, QStringLiteral("持卡会员不能删除")};
    // A deleted card's operations stay in the statements, which name its holder.
    if (context.db()
            .scalar(QStringLiteral("SELECT 1 FROM cards WHERE customer_id = :id AND org_id = :org LIMIT 1"),
                {{"id", id}, {"org", context.orgId}})
            .isValid())
        throw ReplyError {CodeConflict, QStringLiteral("该客户有会员卡记录，不能删除")};
    QSqlQuery customer
        = context.db().run(QStringLiteral("SELECT realname, mobile FROM customers WHERE id = :id"), {{"id", id}});
    customer.next();
    context.db().run(QStringLiteral("UPDATE orders SET "
                                    "customer_name = CASE WHEN customer_name = '' THEN :name ELSE customer_name END, "
                                    "customer_mobile = CASE WHEN customer_mobile = '' THEN :mobile "
                                    "ELSE customer_mobile END, customer_id = NULL "
                                    "WHERE customer_id = :id AND org_id = :org"),
        {{"name", customer.value(0)}, {"mobile", customer.value(1)}, {"id", id}, {"org", context.orgId}});
    context.db().run(
        QStringLiteral("DELETE FROM customers WHERE id = :id AND org_id = :org"), {{"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("删除成功"));
}

// ---- card issue ----

// The card block of the add-member and issue forms, checked against the
// database: the card type's validity and initial quantity come from it, not
// from the request.
struct CardIssue {
    qint64 cardTypeId;
    QString cardNo;
    double fee;
    qint64 paymentId;
    qint64 validityDays;
    double quantity;
    QString remark;
};

CardIssue readCardIssue(const RequestContext &context, const QString &feeKey, const QString &remark)
{
    CardIssue issue;
    issue.remark = notNull(remark);
    // Left out altogether is a malformed form; left empty is a card type not chosen.
    context.params.requiredText(QStringLiteral("cardTypeId"));
    const std::optional<qint64> type = wholeParam(context, QStringLiteral("cardTypeId"));
    QSqlQuery cardType = context.db().run(
        QStringLiteral(
            "SELECT status, validity_days, initial_quantity FROM card_types WHERE id = :id AND org_id = :org"),
        {{"id", type.value_or(-1)}, {"org", context.orgId}});
    if (!type || *type < 0 || !cardType.next())
        throw ReplyError {CodeNotFound, QStringLiteral("请选择卡种名称")};
    if (cardType.value(0).toInt() != 1)
        throw ReplyError {CodeBadRequest, QStringLiteral("该卡种已停用")};
    issue.cardTypeId = *type;
    issue.validityDays = cardType.value(1).toLongLong();
    issue.quantity = cardType.value(2).toDouble();
    if (!isStorableDate(context.now().date().addDays(issue.validityDays)))
        throw ReplyError {
            CodeBadRequest, QStringLiteral("该卡种的有效期过长，到期日期不能晚于%1").arg(dateText(kLastStorableDate))};
    issue.cardNo = context.params.text(QStringLiteral("cardId")).trimmed();
    if (issue.cardNo.isEmpty())
        throw ReplyError {CodeBadRequest, QStringLiteral("请输入卡号")};
    RequestParams::checkStoredText(issue.cardNo, QStringLiteral("卡号"), 32);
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
    if (!payment || *payment < 0 || !paymentStatus.isValid() || paymentStatus.toInt() != 1)
        throw ReplyError {CodeBadRequest, QStringLiteral("请选择可用的支付方式")};
    issue.paymentId = *payment;
    return issue;
}

// The card and its "发卡" row of the issue statement, inside the caller's transaction.
void issueCard(const RequestContext &context, qint64 customerId, const CardIssue &issue)
{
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
    context.db().run(
        QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, num_before, num_after, change_num, "
                       "expiry_after, payment_id, operator_id, remark, status, created_at) VALUES (:org, :card, 1, "
                       ":money, 0, :left, :left, :end, :payment, :operator, :remark, 1, :at)"),
        {{"org", context.orgId}, {"card", cardId}, {"money", issue.fee}, {"left", issue.quantity}, {"end", end},
            {"payment", issue.paymentId}, {"operator", context.employeeId}, {"remark", issue.remark},
            {"at", now.toSecsSinceEpoch()}});
}

Json createMember(RequestContext &context, Json &)
{
    const QString openCard = context.params.text(QStringLiteral("isOpenCard"));
    if (openCard != QLatin1String("0") && openCard != QLatin1String("1"))
        throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：isOpenCard")};
    Transaction transaction(context.db());
    const CustomerFields fields = readCustomerFields(context, 0, 256);
    std::optional<CardIssue> issue;
    if (openCard == QLatin1String("1"))
        issue = readCardIssue(context, QStringLiteral("value"), QString());
    const qint64 customerId
        = context.db()
              .run(QStringLiteral("INSERT INTO customers (org_id, realname, icon, mobile, gender, birth_month, "
                                  "birth_day, remark, created_at) VALUES (:org, :name, :icon, :mobile, :gender, "
                                  ":month, :day, :remark, :at)"),
                  {{"org", context.orgId}, {"name", fields.name}, {"icon", fields.icon}, {"mobile", fields.mobile},
                      {"gender", fields.gender}, {"month", fields.month}, {"day", fields.day},
                      {"remark", fields.remark}, {"at", context.now().toSecsSinceEpoch()}})
              .lastInsertId()
              .toLongLong();
    if (issue)
        issueCard(context, customerId, *issue);
    transaction.commit();
    return str(issue ? QStringLiteral("新增会员并开卡成功") : QStringLiteral("新增会员成功"));
}

Json openCard(RequestContext &context, Json &)
{
    context.params.requiredText(QStringLiteral("customerId"));
    const std::optional<qint64> customerId = wholeParam(context, QStringLiteral("customerId"));
    const QString remark = context.params.text(QStringLiteral("remark"));
    RequestParams::checkStoredText(remark, QStringLiteral("备注"), 128, RequestParams::Lines::Many);
    Transaction transaction(context.db());
    if (!customerId || *customerId < 0)
        throw ReplyError {CodeNotFound, QStringLiteral("客户不存在")};
    checkCustomer(context, *customerId);
    issueCard(context, *customerId, readCardIssue(context, QStringLiteral("payment"), remark));
    transaction.commit();
    return str(QStringLiteral("办卡成功"));
}

// ---- card operations ----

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

// A balance the card may hold: no more than any amount may be.
void checkBalance(double left, const QString &refusal)
{
    if (std::llround(left * 100) > std::llround(RequestParams::kMaxAmount * 100))
        throw ReplyError {CodeBadRequest, refusal};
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
    checkBalance(card.left + amount,
        QStringLiteral("充值后剩余不能超过%1%2")
            .arg(card.kind == 2 ? QStringLiteral("99999999") : QStringLiteral("99999999.99"), unitOfKind(card.kind)));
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

Json editAccount(RequestContext &context, Json &)
{
    Transaction transaction(context.db());
    const HeldCard card = liveCard(context);
    const double shown = decimalParam(context, QStringLiteral("oldLeft"), QStringLiteral("当前剩余"));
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

QString unitOfCardKind(int kind)
{
    return unitOfKind(kind);
}

void addMemberRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/member/get_card_type_list"), {Method::Get, true, cardTypeList});
    routes.insert(QStringLiteral("/member/get_customer_list"), {Method::Get, true, customerList});
    routes.insert(QStringLiteral("/member/get_customer_card_list"), {Method::Get, true, customerCardList});
    routes.insert(QStringLiteral("/member/get_customer_info"), {Method::Get, true, customerInfo});
    routes.insert(QStringLiteral("/member/edit_customer_info"), {Method::Post, true, editCustomerInfo});
    routes.insert(QStringLiteral("/member/delete_customer"), {Method::Post, true, deleteCustomer});
    routes.insert(QStringLiteral("/member/create_member"), {Method::Post, true, createMember});
    routes.insert(QStringLiteral("/member/open_card"), {Method::Post, true, openCard});
    routes.insert(QStringLiteral("/member/create_card_type"), {Method::Post, true, createCardType});
    routes.insert(QStringLiteral("/member/edit_card_type"), {Method::Post, true, editCardType});
    routes.insert(QStringLiteral("/member/edit_card_type_status"), {Method::Post, true, editCardTypeStatus});
}

void addCardOperationRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/member/recharge_card"), {Method::Post, true, rechargeCard});
    routes.insert(QStringLiteral("/member/extend_card"), {Method::Post, true, extendCard});
    routes.insert(QStringLiteral("/member/return_card"), {Method::Post, true, returnCard});
    routes.insert(QStringLiteral("/member/edit_account"), {Method::Post, true, editAccount});
    routes.insert(QStringLiteral("/member/delete_customer_card"), {Method::Post, true, deleteCustomerCard});
}

} // namespace booking
