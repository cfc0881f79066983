#include "json_web_token.h"
#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QSqlQuery>
#include <QStringList>

namespace booking {

namespace {

Json paymentPatterns(RequestContext &context, Json &)
{
    const QString availableOnly = context.params.text(QStringLiteral("availableOnly")).trimmed();
    if (!availableOnly.isEmpty() && availableOnly != QLatin1String("0") && availableOnly != QLatin1String("1"))
        throw ReplyError {CodeBadRequest, QStringLiteral("参数格式错误：availableOnly")};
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

Json employeeList(RequestContext &context, Json &extra)
{
    SqlFilter filter;
    filter.add(QStringLiteral("e.org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    if (const auto status = context.params.optionalInt(QStringLiteral("status")))
        filter.add(QStringLiteral("e.status = :status"), {{QStringLiteral("status"), *status}});
    if (const auto role = context.params.optionalInt(QStringLiteral("roleId")))
        filter.add(QStringLiteral("e.role = :role"), {{QStringLiteral("role"), *role}});
    if (const auto department = context.params.optionalInt(QStringLiteral("departmentId")))
        filter.add(QStringLiteral("e.dept_id = :dept"), {{QStringLiteral("dept"), *department}});
    const QString words = context.params.searchText(QStringLiteral("search"));
    if (!words.isEmpty()) {
        filter.add(QStringLiteral("(e.name LIKE :words ESCAPE '\\' OR e.mobile LIKE :words ESCAPE '\\')"),
            {{QStringLiteral("words"), likePattern(words)}});
    }
    const SqlFilter::Bindings paging = pageBindings(context.params);

    QSqlQuery count
        = context.db().run(QStringLiteral("SELECT count(*) FROM employees e") + filter.where(), filter.bindings());
    const qint64 total = count.next() ? count.value(0).toLongLong() : 0;
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT e.id, e.icon, e.name, e.mobile, e.email, e.password_hash, e.dept_id, d.name, e.gender, "
                       "e.role, e.status, e.birth_year, e.birth_month, e.birth_day, e.join_date "
                       "FROM employees e LEFT JOIN departments d ON d.id = e.dept_id AND d.org_id = e.org_id")
            + filter.where() + QStringLiteral(" ORDER BY e.id LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        Json row = {{"employeeId", id}, {"employeeIcon", str(query.value(1).toString())},
            {"employeeName", str(query.value(2).toString())}, {"mobile", str(query.value(3).toString())},
            {"email", textJson(query.value(4))},
            {"password", str(employeePasswordHandle(context.state.jwtSecret, id, query.value(5).toString()))},
            {"deptId", query.value(6).isNull() ? Json(std::string()) : Json(query.value(6).toLongLong())},
            {"deptName", textJson(query.value(7))}, {"gender", query.value(8).toInt()},
            {"role", query.value(9).toInt()}, {"statusId", query.value(10).toInt()},
            {"birthYear", query.value(11).toInt()}, {"birthMonth", query.value(12).toInt()},
            {"birthDay", query.value(13).toInt()}};
        row["joinDate"] = query.value(14).isNull() ? Json(nullptr) : Json(str(query.value(14).toString()));
        rows.push_back(std::move(row));
    }
    return paged(extra, std::move(rows), total);
}

Json orgInfo(RequestContext &context, Json &)
{
    QSqlQuery query = context.db().run(
        QStringLiteral(
            "SELECT name, org_type, tel, email, province, city, district, address FROM orgs WHERE id = :org"),
        {{"org", context.orgId}});
    if (!query.next())
        throw ReplyError {CodeNotFound, QStringLiteral("场馆不存在")};
    return Json {{"orgName", str(query.value(0).toString())}, {"orgType", query.value(1).toInt()},
        {"tel", str(query.value(2).toString())}, {"email", str(query.value(3).toString())},
        {"province", str(query.value(4).toString())}, {"city", str(query.value(5).toString())},
        {"distinct", str(query.value(6).toString())}, {"address", str(query.value(7).toString())}};
}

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
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT t.id, t.name, t.weeks, t.rule_id FROM price_templates t WHERE t.org_id = :org "
                       "AND t.project_id = :project AND t.status = 1 ORDER BY t.sort, t.id"),
        {{"org", context.orgId}, {"project", projectId}});
    Json templates = Json::array();
    while (query.next()) {
        const qint64 templateId = query.value(0).toLongLong();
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

Json departments(RequestContext &context, Json &)
{
    SqlFilter filter;
    filter.add(QStringLiteral("org_id = :org"), {{QStringLiteral("org"), context.orgId}});
    const QString words = context.params.searchText(QStringLiteral("searchName"));
    if (!words.isEmpty())
        filter.add(QStringLiteral("name LIKE :words ESCAPE '\\'"), {{QStringLiteral("words"), likePattern(words)}});
    QSqlQuery query = context.db().run(QStringLiteral("SELECT id, name, description FROM departments") + filter.where()
            + QStringLiteral(" ORDER BY id"),
        filter.bindings());
    Json rows = Json::array();
    while (query.next()) {
        rows.push_back({{"id", query.value(0).toLongLong()}, {"name", str(query.value(1).toString())},
            {"desc", str(query.value(2).toString())}});
    }
    return rows;
}

Json rolePermissions(RequestContext &context, Json &)
{
    QSqlQuery query = context.db().run(QStringLiteral("SELECT role, module, func, status FROM role_permissions "
                                                      "WHERE org_id = :org ORDER BY role, module, func"),
        {{"org", context.orgId}});
    Json roles = Json::array();
    for (int role = 1; role <= 5; ++role)
        roles.push_back({{"role", role}, {"modules", Json::array()}});
    while (query.next()) {
        const int role = query.value(0).toInt();
        if (role < 1 || role > 5)
            continue;
        Json &modules = roles[std::size_t(role - 1)]["modules"];
        const int module = query.value(1).toInt();
        const int func = query.value(2).toInt();
        const int status = query.value(3).toInt();
        if (func == 0) {
            modules.push_back({{"module", module}, {"status", status}, {"funcs", Json::array()}});
        } else if (!modules.empty() && modules.back()["module"] == module) {
            modules.back()["funcs"].push_back({{"func", func}, {"status", status}});
        }
    }
    return roles;
}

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

Json templates(RequestContext &context, Json &)
{
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT p.id, p.name, t.id, t.name, t.weeks, r.name, t.status FROM price_templates t "
                       "JOIN projects p ON p.id = t.project_id JOIN price_rules r ON r.id = t.rule_id "
                       "WHERE t.org_id = :org ORDER BY p.sort, p.id, t.sort, t.id"),
        {{"org", context.orgId}});
    Json groups = Json::array();
    qint64 currentProject = -1;
    while (query.next()) {
        const qint64 projectId = query.value(0).toLongLong();
        if (projectId != currentProject) {
            groups.push_back({{"projectName", str(query.value(1).toString())}, {"templates", Json::array()}});
            currentProject = projectId;
        }
        groups.back()["templates"].push_back({{"id", query.value(2).toLongLong()},
            {"templateName", str(query.value(3).toString())}, {"weeks", str(query.value(4).toString())},
            {"ruleName", str(query.value(5).toString())}, {"statusId", query.value(6).toInt()}});
    }
    return groups;
}

} // namespace

QString employeePasswordHandle(const QByteArray &secret, qint64 employeeId, const QString &storedHash)
{
    // The employee list hands out this stand-in, never the stored hash: it is
    // tied to the employee and to the current password, so an edit that sends
    // it back unchanged can be told from a new password.
    const QByteArray message
        = QByteArrayLiteral("password-handle:") + QByteArray::number(employeeId) + ':' + storedHash.toUtf8();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256).toHex().left(32));
}

void addSettingRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/setting/get_payment_pattern"), {Method::Get, true, paymentPatterns});
    routes.insert(QStringLiteral("/setting/get_employee_list"), {Method::Get, true, employeeList});
    routes.insert(QStringLiteral("/setting/get_org_info"), {Method::Get, true, orgInfo});
    routes.insert(QStringLiteral("/setting/get_venue_list"), {Method::Get, true, venueList});
    routes.insert(QStringLiteral("/setting/get_project"), {Method::Get, true, projects});
    routes.insert(QStringLiteral("/setting/get_department_list"), {Method::Get, true, departments});
    routes.insert(QStringLiteral("/setting/get_role_permission"), {Method::Get, true, rolePermissions});
    routes.insert(QStringLiteral("/setting/get_rules_list"), {Method::Get, true, rules});
    routes.insert(QStringLiteral("/setting/get_template_list"), {Method::Get, true, templates});
}

} // namespace booking
