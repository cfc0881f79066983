/*
 * Serves an organisation's settings pages. Read routes turn query rows into JSON arrays. Command
 * routes check their parameters first, then check the stored state and write it inside one
 * Transaction. Every query is bound to context.orgId, so an id from another organisation reads as
 * missing. Pricing is nested: projects() calls projectTemplates() for each project, which reads
 * each template's grounds and calls ruleItems() for its rule, one query per parent row. A command
 * refuses by throwing ReplyError, so the commit() after its checks is reached only when every
 * check has passed.
 */
#include "json_web_token.h"
#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QSqlQuery>
#include <QStringList>

namespace booking {

namespace {

// Lists the organisation's payment methods in id order. The availableOnly parameter is trimmed and
// must then be empty, "0" or "1". Only "1" narrows the list to rows with status 1, so empty and
// "0" both list every method, and any other value is refused as a bad request.
Json paymentPatterns(RequestContext &context, Json &)
{
    const QString availableOnly = context.params.text(QStringLiteral("availableOnly")).trimmed();
    if (!availableOnly.isEmpty() && availableOnly != QLatin1String("0") && availableOnly != QLatin1String("1"))
        throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：availableOnly")};
    // The organisation clause is always added first, so where() is never empty and the optional
    // status clause joins it with AND.
    SqlFilter filter;
    filter.add(QStringLiteral("org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    if (availableOnly == QLatin1String("1"))
        filter.add(QStringLiteral("status = 1"));
    QSqlQuery query = context.db().run(QStringLiteral("SELECT id, name, status FROM payment_patterns") + filter.where()
            + QStringLiteral(" ORDER BY id"),
        filter.bindings());
    Json rows = Json::array();
    while (query.next()) {
        rows.push_back({{"id", query.value(0).toLongLong()}, {"typeName", str(query.value(1).toString())},
            {"status", query.value(2).toInt()}});
    }
    return rows;
}

// Answers with the organisation's profile as one row of orgs read by position; an organisation id
// with no row gives a not-found error.
Json orgInfo(RequestContext &context, Json &)
{
    QSqlQuery query = context.db().run(
        QStringLiteral(
            "SELECT name, org_type, tel, email, province, city, district, address FROM orgs WHERE id = :org"),
        {{"org", context.orgId}});
    if (!query.next())
        throw ReplyError {CodeNotFound, QStringLiteral("场馆不存在")};
    // The district column goes out under the key "distinct", the same key editOrgInfo reads it
    // back from.
    return Json {{"orgName", str(query.value(0).toString())}, {"orgType", query.value(1).toInt()},
        {"tel", str(query.value(2).toString())}, {"email", str(query.value(3).toString())},
        {"province", str(query.value(4).toString())}, {"city", str(query.value(5).toString())},
        {"distinct", str(query.value(6).toString())}, {"address", str(query.value(7).toString())}};
}

// Lists the grounds of one project, required as "projectid", ordered by sort with id breaking
// ties; a non-empty search narrows them by name.
Json venueList(RequestContext &context, Json &)
{
    const qint64 projectId = context.params.requiredInt(QStringLiteral("projectid"));
    SqlFilter filter;
    filter.add(QStringLiteral("org_id = :org AND project_id = :project"),
        {{QStringLiteral("org"), context.orgId}, {QStringLiteral("project"), projectId}});
    const QString words = context.params.searchText(QStringLiteral("search"));
    if (!words.isEmpty())
        filter.add(QStringLiteral("name LIKE :words ESCAPE '\\'"), {{QStringLiteral("words"), likePattern(words)}});
    QSqlQuery query = context.db().run(QStringLiteral("SELECT id, name, sort, project_id FROM grounds") + filter.where()
            + QStringLiteral(" ORDER BY sort, id"),
        filter.bindings());
    Json rows = Json::array();
    while (query.next()) {
        rows.push_back({{"id", query.value(0).toLongLong()}, {"groundName", str(query.value(1).toString())},
            {"sort", query.value(2).toInt()}, {"projectId", query.value(3).toLongLong()}});
    }
    return rows;
}

// Reads the periods of a price rule, ordered by start hour, for both the project list and the rule
// list to embed. Prices pass through numberJson(). The rule id is not checked against the
// organisation here, so both callers pass ids they already read under it.
Json ruleItems(const RequestContext &context, qint64 ruleId)
{
    QSqlQuery query = context.db().run(
        QStringLiteral(
            "SELECT id, price_type, start_hour, end_hour, standard_price, member_price FROM price_rule_items "
            "WHERE rule_id = :rule ORDER BY start_hour, id"),
        {{"rule", ruleId}});
    Json items = Json::array();
    while (query.next()) {
        items.push_back({{"id", query.value(0).toLongLong()}, {"priceType", query.value(1).toInt()},
            {"startTime", query.value(2).toInt()}, {"endTime", query.value(3).toInt()},
            {"standardPrice", numberJson(query.value(4))}, {"memberPrice", numberJson(query.value(5))}});
    }
    return items;
}

// The pricing of a project as the booking grid reads it: one entry per enabled
// template, with the grounds it prices and its rule's periods.
Json projectTemplates(const RequestContext &context, qint64 projectId)
{
    // Only templates with status 1 are read, in their own sort order, so disabled ones never reach
    // the booking grid.
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT t.id, t.name, t.weeks, t.rule_id FROM price_templates t WHERE t.org_id = :org "
                       "AND t.project_id = :project AND t.status = 1 ORDER BY t.sort, t.id"),
        {{"org", context.orgId}, {"project", projectId}});
    Json templates = Json::array();
    while (query.next()) {
        const qint64 templateId = query.value(0).toLongLong();
        // This is a second query per template. Its ground ids come back joined by commas: grounds
        // 3, 7 and 12 give "3,7,12", and a template with no grounds gives "".
        QSqlQuery grounds = context.db().run(
            QStringLiteral(
                "SELECT ground_id FROM price_template_grounds WHERE template_id = :template ORDER BY ground_id"),
            {{"template", templateId}});
        QStringList ids;
        while (grounds.next())
            ids.append(grounds.value(0).toString());
        templates.push_back({{"id", templateId}, {"templateName", str(query.value(1).toString())},
            {"weeks", str(query.value(2).toString())}, {"grounds", str(ids.join(QLatin1Char(',')))},
            {"items", ruleItems(context, query.value(3).toLongLong())}});
    }
    return templates;
}

// Lists every project of the organisation with its ground count from a subquery, its board
// settings and its enabled templates. Each project adds one template query, and each of its
// templates adds a grounds query and a rule-items query.
Json projects(RequestContext &context, Json &)
{
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT p.id, p.name, (SELECT count(*) FROM grounds g WHERE g.project_id = p.id), p.duration, "
                       "p.start_secs, p.end_secs, p.min_num, p.sort FROM projects p WHERE p.org_id = :org "
                       "ORDER BY p.sort, p.id"),
        {{"org", context.orgId}});
    Json rows = Json::array();
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        rows.push_back(
            {{"id", id}, {"projectName", str(query.value(1).toString())}, {"groundCount", query.value(2).toInt()},
                {"duration", query.value(3).toInt()}, {"startTime", query.value(4).toInt()},
                {"endTime", query.value(5).toInt()}, {"minNum", query.value(6).toInt()},
                {"sort", query.value(7).toInt()}, {"template", projectTemplates(context, id)}});
    }
    return rows;
}

// Lists the organisation's price rules, optionally narrowed by name, each with its periods from
// ruleItems().
Json rules(RequestContext &context, Json &)
{
    SqlFilter filter;
    filter.add(QStringLiteral("org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    const QString words = context.params.searchText(QStringLiteral("search"));
    if (!words.isEmpty())
        filter.add(QStringLiteral("name LIKE :words ESCAPE '\\'"), {{QStringLiteral("words"), likePattern(words)}});
    QSqlQuery query = context.db().run(QStringLiteral("SELECT id, name, sort FROM price_rules") + filter.where()
            + QStringLiteral(" ORDER BY sort, id"),
        filter.bindings());
    Json rows = Json::array();
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        rows.push_back({{"id", id}, {"ruleName", str(query.value(1).toString())}, {"sort", query.value(2).toInt()},
            {"items", ruleItems(context, id)}});
    }
    return rows;
}

// Lists all templates, enabled or not, grouped by project. The inner JOINs leave out any template
// whose project or rule row is missing, and a project with no template gets no group.
Json templates(RequestContext &context, Json &)
{
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT p.id, p.name, t.id, t.name, t.weeks, r.name, t.status FROM price_templates t "
                       "JOIN projects p ON p.id = t.project_id JOIN price_rules r ON r.id = t.rule_id "
                       "WHERE t.org_id = :org ORDER BY p.sort, p.id, t.sort, t.id"),
        {{"org", context.orgId}});
    Json groups = Json::array();
    // The grouping relies on the ORDER BY keeping each project's rows together. A new group opens
    // whenever the project id changes, and -1 makes the first row open one. Rows of projects A, A,
    // B give two groups, holding two templates and one.
    qint64 currentProject = -1;
    while (query.next()) {
        const qint64 projectId = query.value(0).toLongLong();
        if (projectId != currentProject) {
            groups.push_back({{"projectName", str(query.value(1).toString())}, {"templates", Json::array()}});
            currentProject = projectId;
        }
        // back() is the group just opened or continued; it always exists here because the first
        // row pushed one.
        groups.back()["templates"].push_back({{"id", query.value(2).toLongLong()},
            {"templateName", str(query.value(3).toString())}, {"weeks", str(query.value(4).toString())},
            {"ruleName", str(query.value(5).toString())}, {"statusId", query.value(6).toInt()}});
    }
    return groups;
}

// ---- commands ----

// Lengths the client's forms hold.
constexpr qsizetype kMaxProjectNameLength = 10;
constexpr qsizetype kMaxPaymentNameLength = 10;
// kMaxOrgNameLength through kMaxAddressLength bound the profile fields that editOrgInfo checks
// through profileText().
constexpr qsizetype kMaxOrgNameLength = 16;
constexpr qsizetype kMaxTelLength = 16;
constexpr qsizetype kMaxEmailLength = 64;
constexpr qsizetype kMaxRegionLength = 20;
constexpr qsizetype kMaxAddressLength = 64;
// The last half hour a board may start or end at: 23:30.
constexpr qint64 kLastBoardSecs = 23 * 3600 + 1800;

// Ends a command with a bad-request error; [[noreturn]] lets callers carry on as if the check had
// passed.
[[noreturn]] void refuse(const QString &message)
{
    throw ReplyError {CodeBadRequest, message};
}

// A display order the form may leave empty, which stores 0.
qint64 sortParam(const RequestContext &context)
{
    return context.params.optionalInt(QStringLiteral("sort")).value_or(0);
}

// A time of a board: a whole or half hour from 00:00 to 23:30, in seconds.
qint64 boardSecs(const RequestContext &context, const QString &key)
{
    const qint64 secs = context.params.requiredInt(key);
    // Refuses negatives, anything past 84600 (23:30) and anything off a half-hour step. For
    // example, 5400 (01:30) passes, 5000 fails because 5000 % 1800 = 1400, and 86400 fails because
    // it is past the last slot.
    if (secs < 0 || secs > kLastBoardSecs || secs % 1800 != 0)
        refuse(QStringLiteral("看板时间须为00:00至23:30之间的整点或半点"));
    return secs;
}

bool exists(const RequestContext &context, const QString &sql, SqlBindings bindings)
{
    // The queries given here select the constant 1, so a matching row yields a valid value and no
    // row yields an invalid one.
    return context.db().scalar(sql, bindings).isValid();
}

// The project of a ground of the organisation; "场地不存在" for any other id.
qint64 groundProject(const RequestContext &context, qint64 groundId)
{
    // Filtering by org_id as well makes a ground of another organisation look the same as a
    // missing one.
    const QVariant project
        = context.db().scalar(QStringLiteral("SELECT project_id FROM grounds WHERE id = :id AND org_id = :org"),
            {{"id", groundId}, {"org", context.orgId}});
    if (!project.isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("场地不存在")};
    return project.toLongLong();
}

// Ground names are told apart within their project.
void refuseTakenGroundName(const RequestContext &context, qint64 projectId, const QString &name, qint64 exceptId = 0)
{
    // exceptId leaves the ground itself out of the search, so a rename that keeps the same name is
    // not a conflict; 0 is passed for a ground not yet stored.
    if (exists(context,
            QStringLiteral("SELECT 1 FROM grounds WHERE org_id = :org AND project_id = :project AND name = :name "
                           "AND id != :except"),
            {{"org", context.orgId}, {"project", projectId}, {"name", name}, {"except", exceptId}}))
        throw ReplyError {CodeConflict, QStringLiteral("该项目下已有同名场地")};
}

// Creates a project after checking every field before touching the database. Duration must be 30
// or 60 minutes, start and end come from boardSecs() with start no later than end (equal is
// allowed), and the minimum order must be at least 1. Names are unique within the organisation.
Json createProject(RequestContext &context, Json &)
{
    const RequestParams &params = context.params;
    const QString name
        = params.nonEmptyText(QStringLiteral("projectName"), QStringLiteral("项目类型"), kMaxProjectNameLength);
    const qint64 duration = params.requiredInt(QStringLiteral("duration"));
    if (duration != 30 && duration != 60)
        refuse(QStringLiteral("看板刻度只能是30或60分钟"));
    const qint64 start = boardSecs(context, QStringLiteral("startSecs"));
    const qint64 end = boardSecs(context, QStringLiteral("endSecs"));
    if (start > end)
        refuse(QStringLiteral("开始时间不能晚于结束时间"));
    const qint64 minimum = params.requiredInt(QStringLiteral("minNum"));
    if (minimum < 1)
        refuse(QStringLiteral("单次起订数量不能小于1"));
    const qint64 sort = sortParam(context);

    // The duplicate check and the insert share one transaction; a throw from the check leaves
    // before commit().
    Transaction transaction(context.db());
    if (exists(context, QStringLiteral("SELECT 1 FROM projects WHERE org_id = :org AND name = :name"),
            {{"org", context.orgId}, {"name", name}}))
        throw ReplyError {CodeConflict, QStringLiteral("项目已存在")};
    context.db().run(
        QStringLiteral("INSERT INTO projects (org_id, name, duration, start_secs, end_secs, min_num, sort, "
                       "created_at) VALUES (:org, :name, :duration, :start, :end, :min, :sort, :at)"),
        {{"org", context.orgId}, {"name", name}, {"duration", duration}, {"start", start}, {"end", end},
            {"min", minimum}, {"sort", sort}, {"at", context.now().toSecsSinceEpoch()}});
    transaction.commit();
    return str(QStringLiteral("创建成功"));
}

// Adds a ground to a project of the organisation. The project is looked up first, so an unknown or
// foreign projectId is reported as not found; then the name must be free within that project.
Json createVenue(RequestContext &context, Json &)
{
    const QString name = context.params.nonEmptyText(
        QStringLiteral("groundName"), QStringLiteral("场地名称"), RequestParams::kMaxTextLength);
    const qint64 projectId = context.params.requiredInt(QStringLiteral("projectId"));
    const qint64 sort = sortParam(context);

    Transaction transaction(context.db());
    if (!exists(context, QStringLiteral("SELECT 1 FROM projects WHERE id = :id AND org_id = :org"),
            {{"id", projectId}, {"org", context.orgId}}))
        throw ReplyError {CodeNotFound, QStringLiteral("项目不存在")};
    refuseTakenGroundName(context, projectId, name);
    context.db().run(QStringLiteral("INSERT INTO grounds (org_id, project_id, name, sort, created_at) "
                                    "VALUES (:org, :project, :name, :sort, :at)"),
        {{"org", context.orgId}, {"project", projectId}, {"name", name}, {"sort", sort},
            {"at", context.now().toSecsSinceEpoch()}});
    transaction.commit();
    return str(QStringLiteral("添加成功"));
}

// Renames or re-sorts a ground. The project used for the name check comes from the stored ground
// through groundProject(), not from the request, so the check cannot be pointed at another
// project's names.
Json updateGround(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));
    const QString name = context.params.nonEmptyText(
        QStringLiteral("groundName"), QStringLiteral("场地名称"), RequestParams::kMaxTextLength);
    const qint64 sort = sortParam(context);

    Transaction transaction(context.db());
    const qint64 projectId = groundProject(context, id);
    refuseTakenGroundName(context, projectId, name, id);
    context.db().run(QStringLiteral("UPDATE grounds SET name = :name, sort = :sort WHERE id = :id AND org_id = :org"),
        {{"name", name}, {"sort", sort}, {"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("修改成功"));
}

// Deletes a ground only when it belongs to the named project and no order of the organisation
// refers to it.
Json removeGround(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));
    const qint64 projectId = context.params.requiredInt(QStringLiteral("projectId"));

    Transaction transaction(context.db());
    if (groundProject(context, id) != projectId)
        refuse(QStringLiteral("场地不属于该项目"));
    // The orders of a ground are the statements' and the figures' rows: a
    // ground that was ever booked stays.
    if (exists(context, QStringLiteral("SELECT 1 FROM orders WHERE ground_id = :id AND org_id = :org LIMIT 1"),
            {{"id", id}, {"org", context.orgId}}))
        throw ReplyError {CodeConflict, QStringLiteral("该场地已有预订，不能删除")};
    // Template links are removed first, so no price template is left listing a ground that no
    // longer exists.
    context.db().run(QStringLiteral("DELETE FROM price_template_grounds WHERE ground_id = :id"), {{"id", id}});
    context.db().run(
        QStringLiteral("DELETE FROM grounds WHERE id = :id AND org_id = :org"), {{"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("删除成功"));
}

// A text of the profile as typed: refused only when empty (blanks count).
QString profileText(const RequestContext &context, const QString &key, const QString &label, qsizetype maxLength)
{
    const QString text = context.params.requiredText(key);
    if (text.isEmpty())
        refuse(QStringLiteral("请输入%1").arg(label));
    // profileText itself only adds the empty check and keeps spaces as typed; the length limit and
    // any further limits come from checkStoredText().
    RequestParams::checkStoredText(text, label, maxLength);
    return text;
}

// Saves the organisation profile. Every field is checked before the transaction opens. The
// industry type must be given and lie between 0 and 19, and the e-mail must pass isEmailAddress().
Json editOrgInfo(RequestContext &context, Json &)
{
    const RequestParams &params = context.params;
    const QString name = profileText(context, QStringLiteral("orgName"), QStringLiteral("门店名称"), kMaxOrgNameLength);
    const auto type = params.optionalInt(QStringLiteral("orgType"));
    if (!type || *type < 0 || *type > 19)
        refuse(QStringLiteral("请选择所属行业"));
    const QString tel = profileText(context, QStringLiteral("tel"), QStringLiteral("联系电话"), kMaxTelLength);
    const QString email = profileText(context, QStringLiteral("email"), QStringLiteral("邮箱"), kMaxEmailLength);
    if (!isEmailAddress(email))
        refuse(QStringLiteral("邮箱格式不正确"));
    QStringList place;
    // The three place fields are optional texts, so each may be empty, but each is held to
    // kMaxRegionLength. Their order here fixes place.at(0), at(1) and at(2) for the update below.
    for (const QString &key : {QStringLiteral("province"), QStringLiteral("city"), QStringLiteral("distinct")}) {
        place.append(params.text(key));
        RequestParams::checkStoredText(place.last(), QStringLiteral("所在地"), kMaxRegionLength);
    }
    const QString address
        = profileText(context, QStringLiteral("address"), QStringLiteral("详细地址"), kMaxAddressLength);

    Transaction transaction(context.db());
    context.db().run(QStringLiteral("UPDATE orgs SET name = :name, org_type = :type, tel = :tel, email = :email, "
                                    "province = :province, city = :city, district = :district, address = :address "
                                    "WHERE id = :org"),
        {{"name", name}, {"type", *type}, {"tel", tel}, {"email", email}, {"province", place.at(0)},
            {"city", place.at(1)}, {"district", place.at(2)}, {"address", address}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("保存成功"));
}

// Adds a payment method whose name must be unused within the organisation.
Json createPaymentPattern(RequestContext &context, Json &)
{
    const QString name = context.params.nonEmptyText(
        QStringLiteral("paymentTypeName"), QStringLiteral("支付名称"), kMaxPaymentNameLength);

    Transaction transaction(context.db());
    if (exists(context, QStringLiteral("SELECT 1 FROM payment_patterns WHERE org_id = :org AND name = :name"),
            {{"org", context.orgId}, {"name", name}}))
        throw ReplyError {CodeConflict, QStringLiteral("支付方式已存在")};
    // A new method is available at once.
    context.db().run(QStringLiteral("INSERT INTO payment_patterns (org_id, name, status, created_at) "
                                    "VALUES (:org, :name, 1, :at)"),
        {{"org", context.orgId}, {"name", name}, {"at", context.now().toSecsSinceEpoch()}});
    transaction.commit();
    return str(QStringLiteral("添加成功"));
}

// Switches a payment method on (1) or off (0); any other status is refused before the transaction
// opens.
Json editPaymentStatus(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));
    const qint64 status = context.params.requiredInt(QStringLiteral("status"));
    if (status != 0 && status != 1)
        refuse(QStringLiteral("状态只能是0或1"));

    Transaction transaction(context.db());
    const QSqlQuery update = context.db().run(
        QStringLiteral("UPDATE payment_patterns SET status = :status WHERE id = :id AND org_id = :org"),
        {{"status", status}, {"id", id}, {"org", context.orgId}});
    // The update is bound to the organisation, so an unknown id or one from another organisation
    // changes no row and is reported as not found before the commit.
    if (update.numRowsAffected() != 1)
        throw ReplyError {CodeNotFound, QStringLiteral("支付方式不存在")};
    transaction.commit();
    return str(QStringLiteral("修改成功"));
}

} // namespace

// Binds each settings path to its HTTP method and handler; every entry here passes true as the
// middle flag.
void addSettingRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/setting/get_payment_pattern"), {Method::Get, true, paymentPatterns});
    routes.insert(QStringLiteral("/setting/get_org_info"), {Method::Get, true, orgInfo});
    routes.insert(QStringLiteral("/setting/get_venue_list"), {Method::Get, true, venueList});
    routes.insert(QStringLiteral("/setting/get_project"), {Method::Get, true, projects});
    routes.insert(QStringLiteral("/setting/get_rules_list"), {Method::Get, true, rules});
    routes.insert(QStringLiteral("/setting/get_template_list"), {Method::Get, true, templates});
    routes.insert(QStringLiteral("/setting/create_project"), {Method::Post, true, createProject});
    routes.insert(QStringLiteral("/setting/create_venue"), {Method::Post, true, createVenue});
    routes.insert(QStringLiteral("/setting/update_ground"), {Method::Post, true, updateGround});
    routes.insert(QStringLiteral("/setting/remove_ground"), {Method::Post, true, removeGround});
    routes.insert(QStringLiteral("/setting/edit_org_info"), {Method::Post, true, editOrgInfo});
    routes.insert(QStringLiteral("/setting/create_payment_pattern"), {Method::Post, true, createPaymentPattern});
    routes.insert(QStringLiteral("/setting/edit_payment_status"), {Method::Post, true, editPaymentStatus});
}

} // namespace booking
