/*
 * Serves the customer endpoints of the member area: a paged, filtered list, one customer's details
 * with spending totals, edit, delete, and adding a member with an optional first card. The list
 * and the details share kCustomerSelect and customerRow, where the live-card count decides whether
 * a customer shows as a card holder. readCustomerFields checks the form, including the mobile's
 * uniqueness in the organisation, for both add and edit. Each write opens a Transaction, makes its
 * checks inside it and commits last, and every query is scoped by the token's organisation.
 */
#include "member_routes.h"
#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

namespace booking {

namespace {

// A customer row as the lists and the details send it. A customer holds a
// card ("statusId" 1) while any card of the organisation names it.
const QString kCustomerSelect = QStringLiteral(
    "SELECT u.id, u.realname, u.icon, u.mobile, u.gender, u.birth_year, u.birth_month, u.birth_day, "
    "(SELECT count(*) FROM cards c WHERE c.customer_id = u.id AND c.org_id = u.org_id AND c.status >= 0), "
    "u.remark "
    "FROM customers u");

Json customerRow(const QSqlQuery &query)
{
    // Index 8 is the card-count subquery. statusId follows from it: a count of 2 gives 1, a count
    // of 0 gives 0.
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
    // Uses the same card condition as the count subquery (status >= 0), so filtering on statusId
    // agrees with the statusId each row shows.
    const QString holds
        = QStringLiteral("EXISTS (SELECT 1 FROM cards c WHERE c.customer_id = u.id AND c.org_id = u.org_id "
                         "AND c.status >= 0)");
    if (const auto status = context.params.optionalInt(QStringLiteral("statusId"))) {
        // 1 keeps card holders; 0 wraps the same EXISTS in NOT. Any other value is refused.
        if (*status != 0 && *status != 1)
            throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：statusId")};
        filter.add(*status == 1 ? holds : QStringLiteral("NOT ") + holds);
    }
    if (const auto gender = context.params.optionalInt(QStringLiteral("gender")))
        filter.add(QStringLiteral("u.gender = :gender"), {{QStringLiteral("gender"), *gender}});
    const QString words = context.params.searchText(QStringLiteral("searchWords"));
    // addConditionSearch gets the search type and words, three candidate conditions (name column,
    // mobile column, and a card-number EXISTS using :words) and the LIKE pattern built from the
    // words.
    addConditionSearch(filter, context.params.text(QStringLiteral("searchType")), words, QStringLiteral("u.realname"),
        QStringLiteral("u.mobile"),
        QStringLiteral("EXISTS (SELECT 1 FROM cards c WHERE c.customer_id = u.id AND c.org_id = u.org_id "
                       "AND c.card_no LIKE :words ESCAPE '\\')"),
        likePattern(words));
    const SqlFilter::Bindings paging = pageBindings(context.params);

    // Newest customers come first, by descending id.
    QSqlQuery query = context.db().run(
        kCustomerSelect + filter.where() + QStringLiteral(" ORDER BY u.id DESC LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next())
        rows.push_back(customerRow(query));
    // The count uses the alias u, so the filter's u.-prefixed conditions still resolve.
    return paged(extra, std::move(rows), countRows(context, QStringLiteral("customers u"), filter));
}

// The numbers the client's forms accept as mobile numbers.
bool isCustomerMobile(const QString &text)
{
    // Accepts exactly 11 digits: one of the listed three-digit prefixes, then eight digits. The
    // anchors reject spaces and a leading plus. The pattern is static and built once.
    static const QRegularExpression pattern(
        QStringLiteral("^(13[0-9]|15[0-35-9]|166|17[0-8]|18[0-9]|19[89]|145|147)[0-9]{8}$"));
    return pattern.match(text).hasMatch();
}

bool holdsCards(const RequestContext &context, qint64 customerId)
{
    // Counts only cards with status >= 0, like the list. LIMIT 1 is enough because only existence
    // matters.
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
    // 0 or 1 after the check.
    int gender;
    // Empty, or one of the avatar paths the check allows.
    QString icon;
    // 0 together with day 0 means no birthday.
    int month;
    int day;
    QString remark;
};

// exceptId leaves the edited customer out of the mobile check, and 0 is passed for a new one.
// maxRemark is 500 on edit and 256 on add.
CustomerFields readCustomerFields(const RequestContext &context, qint64 exceptId, qsizetype maxRemark)
{
    CustomerFields fields;
    fields.name = context.params.nonEmptyText(QStringLiteral("name"), QStringLiteral("姓名"), 10);
    // The mobile is trimmed before both checks, so surrounding spaces are never stored.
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
    // An empty icon passes. Otherwise only avatar1.png to avatar5.png under assets/images pass.
    if (!fields.icon.isEmpty() && !avatar.match(fields.icon).hasMatch())
        throw ReplyError {CodeBadRequest, QStringLiteral("头像无效")};
    const std::optional<qint64> month = wholeParam(context, QStringLiteral("month"));
    const std::optional<qint64> day = wholeParam(context, QStringLiteral("day"));
    // A missing month or day becomes 0.
    fields.month = int(month.value_or(0));
    fields.day = int(day.value_or(0));
    // 2000 is a leap year: 29 February is a birthday.
    const bool none = fields.month == 0 && fields.day == 0;
    // Example: month 2, day 29 passes, while month 2, day 30 fails. Month 0 with day 5 also fails,
    // because only both being 0 means no birthday.
    if (!none && !QDate(2000, fields.month, fields.day).isValid())
        throw ReplyError {CodeBadRequest, QStringLiteral("生日无效")};
    fields.remark = notNull(context.params.text(QStringLiteral("remark")));
    RequestParams::checkStoredText(fields.remark, QStringLiteral("备注"), maxRemark, RequestParams::Lines::Many);
    // The mobile must be unique within the organisation. This query runs after every form check,
    // inside the caller's transaction.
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
    // An unknown id, or a customer of another organisation, gets CodeNotFound.
    if (!customer.next())
        throw ReplyError {CodeNotFound, QStringLiteral("客户不存在")};
    const SqlBindings scope {{"id", id}, {"org", context.orgId}};
    // COALESCE turns a customer with no matching operations into 0 instead of NULL. Only
    // operations of kinds 1 to 3 with status 1 add up.
    const double cardMoney
        = context.db()
              .scalar(QStringLiteral("SELECT COALESCE(SUM(op.money), 0) FROM card_operations op "
                                     "JOIN cards c ON c.id = op.card_id WHERE c.customer_id = :id "
                                     "AND op.org_id = :org AND op.kind IN (1, 2, 3) AND op.status = 1"),
                  scope)
              .toDouble();
    // Only orders with status 2 and no card_id add up here.
    const double bookingMoney
        = context.db()
              .scalar(QStringLiteral("SELECT COALESCE(SUM(real_price), 0) FROM orders WHERE customer_id = :id "
                                     "AND org_id = :org AND status = 2 AND card_id IS NULL"),
                  scope)
              .toDouble();
    // Every order counts except those with status -1.
    const qint64 bookings
        = context.db()
              .scalar(QStringLiteral("SELECT count(*) FROM orders WHERE customer_id = :id AND org_id = :org "
                                     "AND status <> -1"),
                  scope)
              .toLongLong();
    const Json row = customerRow(customer);
    // cardNum repeats the row's cardCount, and pay adds the two sums.
    return {{"pay", numberJson(cardMoney + bookingMoney)}, {"bookingNum", bookings}, {"cardNum", row["cardCount"]},
        {"customer", row}};
}

Json editCustomerInfo(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("customerId"));
    Transaction transaction(context.db());
    // checkCustomer runs before the form, so an unknown id fails ahead of any field error.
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
    // A live card (status >= 0) is refused first with its own message. The next query refuses any
    // card row at all, whatever its status.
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
    // The CASE fills only an empty customer_name or customer_mobile; a value already on the order
    // is kept. customer_id is then cleared, so no order refers to the deleted row.
    context.db().run(QStringLiteral("UPDATE orders SET "
                                    "customer_name = CASE WHEN customer_name = '' THEN :name ELSE customer_name END, "
                                    "customer_mobile = CASE WHEN customer_mobile = '' THEN :mobile "
                                    "ELSE customer_mobile END, customer_id = NULL "
                                    "WHERE customer_id = :id AND org_id = :org"),
        {{"name", customer.value(0)}, {"mobile", customer.value(1)}, {"id", id}, {"org", context.orgId}});
    // Runs after the orders are detached, inside the same transaction.
    context.db().run(
        QStringLiteral("DELETE FROM customers WHERE id = :id AND org_id = :org"), {{"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("删除成功"));
}

Json createMember(RequestContext &context, Json &)
{
    const QString openCard = context.params.text(QStringLiteral("isOpenCard"));
    // Only the exact texts 0 and 1 pass, and the check runs before the transaction opens.
    if (openCard != QLatin1String("0") && openCard != QLatin1String("1"))
        throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：isOpenCard")};
    Transaction transaction(context.db());
    // The customer fields, then the card form, are both checked before any insert, so a bad card
    // field leaves no customer behind.
    const CustomerFields fields = readCustomerFields(context, 0, 256);
    std::optional<CardIssue> issue;
    if (openCard == QLatin1String("1"))
        issue = readCardIssue(context, QStringLiteral("value"), QString());
    // lastInsertId gives the new customer's id, which the card issue needs.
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

} // namespace

void addCustomerRoutes(RouteTable &routes)
{
    // The two reads are registered as GET and the three writes as POST, each with its handler.
    routes.insert(QStringLiteral("/member/get_customer_list"), {Method::Get, true, customerList});
    routes.insert(QStringLiteral("/member/get_customer_info"), {Method::Get, true, customerInfo});
    routes.insert(QStringLiteral("/member/edit_customer_info"), {Method::Post, true, editCustomerInfo});
    routes.insert(QStringLiteral("/member/delete_customer"), {Method::Post, true, deleteCustomer});
    routes.insert(QStringLiteral("/member/create_member"), {Method::Post, true, createMember});
}

} // namespace booking
