/*
 * Serves the staff settings: employee, department and role-permission lists, plus the commands
 * that change them, all bound to context.orgId. Changes to employees pass through checkRoleGiven()
 * and checkEmployeeChange(). These compare the rights of the caller's stored role with those of
 * the target's old and new roles, as read from role_permissions. Stored password hashes are never
 * sent: the list sends employeePasswordHandle(), and an edit that sends it back keeps the
 * password. A new password digest is hashed on a worker by withPasswordHash(), and the write that
 * follows reads the form and checks the rules again inside its transaction.
 */
#include "json_web_token.h"
#include "password_hash.h"
#include "reply_error.h"
#include "service_context.h"
#include "sql_filter.h"
#include "staff_rules.h"

#include <QCryptographicHash>
#include <QDate>
#include <QMessageAuthenticationCode>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace booking {

namespace {

// The role id whose holders pass every rights check and of which the organisation must keep one
// enabled; role ids run from 1 to 5.
constexpr int kSystemAdministrator = 1;
constexpr qsizetype kMaxDepartmentNameLength = 16;
constexpr qsizetype kMaxDepartmentDescLength = 128;
constexpr qsizetype kMaxEmployeeNameLength = 32;
constexpr qsizetype kMaxEmailLength = 64;

// Ends a command with the given error code, bad request unless another is named.
[[noreturn]] void refuse(const QString &message, int code = CodeBadRequest)
{
    throw ReplyError {code, message};
}

// Treats a valid first value as a row found; the queries given here select the constant 1.
bool exists(const RequestContext &context, const QString &sql, SqlBindings bindings)
{
    return context.db().scalar(sql, bindings).isValid();
}

// ---- lists ----

Json employeeList(RequestContext &context, Json &extra)
{
    // Lists employees one page at a time. Each optional filter adds its own clause with its own
    // binding, and an absent parameter adds nothing.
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
    // The count query uses the filter alone, so total counts every match rather than just this
    // page. The page query adds :limit and :offset through bindingsWith().
    const SqlFilter::Bindings paging = pageBindings(context.params);

    QSqlQuery count
        = context.db().run(QStringLiteral("SELECT count(*) FROM employees e") + filter.where(), filter.bindings());
    const qint64 total = count.next() ? count.value(0).toLongLong() : 0;
    // The department join also matches on org_id, so a dept_id pointing at another organisation's
    // department reads as no department.
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT e.id, e.icon, e.name, e.mobile, e.email, e.password_hash, e.dept_id, d.name, e.gender, "
                       "e.role, e.status, e.birth_year, e.birth_month, e.birth_day, e.join_date "
                       "FROM employees e LEFT JOIN departments d ON d.id = e.dept_id AND d.org_id = e.org_id")
            + filter.where() + QStringLiteral(" ORDER BY e.id LIMIT :limit OFFSET :offset"),
        filter.bindingsWith(paging));
    Json rows = Json::array();
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        // A department that is gone shows as none.
        const bool hasDepartment = !query.value(7).isNull();
        Json row = {{"employeeId", id}, {"employeeIcon", str(query.value(1).toString())},
            {"employeeName", str(query.value(2).toString())}, {"mobile", str(query.value(3).toString())},
            {"email", textJson(query.value(4))},
            // Never the stored hash: a handle that only this employee's
            // current password gives (see employeePasswordHandle).
            {"password", str(employeePasswordHandle(context.state.jwtSecret, id, query.value(5).toString()))},
            {"deptId", hasDepartment ? Json(query.value(6).toLongLong()) : Json(std::string())},
            {"deptName", hasDepartment ? textJson(query.value(7)) : Json(std::string())},
            {"gender", query.value(8).toInt()}, {"role", query.value(9).toInt()}, {"statusId", query.value(10).toInt()},
            {"birthYear", query.value(11).toInt()}, {"birthMonth", query.value(12).toInt()},
            {"birthDay", query.value(13).toInt()}};
        // A missing or empty join date is sent as JSON null rather than "".
        row["joinDate"] = query.value(14).isNull() || query.value(14).toString().isEmpty()
            ? Json(nullptr)
            : Json(str(query.value(14).toString()));
        rows.push_back(std::move(row));
    }
    return paged(extra, std::move(rows), total);
}

// Lists the organisation's departments in id order, narrowed by name when searchName is given.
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

// Builds one entry for each role from 1 to 5, each with its modules and their functions, from rows
// sorted by role, module and func.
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
        // Roles outside 1 to 5 are skipped, so the index role - 1 stays within the five entries.
        if (role < 1 || role > 5)
            continue;
        Json &modules = roles[std::size_t(role - 1)]["modules"];
        const int module = query.value(1).toInt();
        const int func = query.value(2).toInt();
        const int status = query.value(3).toInt();
        // A row with func 0 heads a module, and because it sorts first within its module, the func
        // rows after it attach to it. Rows (2, 3, 0, 1) and (2, 3, 4, 0) give role 2 a module 3
        // with status 1 holding func 4 with status 0. A func row whose module has no head row is
        // dropped.
        if (func == 0) {
            modules.push_back({{"module", module}, {"status", status}, {"funcs", Json::array()}});
        } else if (!modules.empty() && modules.back()["module"] == module) {
            modules.back()["funcs"].push_back({{"func", func}, {"status", status}});
        }
    }
    return roles;
}

// ---- employees ----

// The employee of the organisation that a request names, as the rules about
// administrators need it; "员工不存在" for any other id.
struct EmployeeRow {
    qint64 id = 0;
    int role = 0;
    int status = 0;
    // Used to derive the password handle and to tell whether the password changed while a new one
    // was being hashed.
    QString passwordHash;
};

// Reads an employee of the organisation; an unknown id, or one of another organisation, gives a
// not-found error.
EmployeeRow employeeOf(const RequestContext &context, qint64 id)
{
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT id, role, status, password_hash FROM employees WHERE id = :id AND org_id = :org"),
        {{"id", id}, {"org", context.orgId}});
    if (!query.next())
        refuse(QStringLiteral("员工不存在"), CodeNotFound);
    return {query.value(0).toLongLong(), query.value(1).toInt(), query.value(2).toInt(), query.value(3).toString()};
}

int callerRole(const RequestContext &context)
{
    // The caller's role is read from the stored employee row on every call, not from the request.
    // A caller not found as an employee of this organisation is refused as not found.
    return employeeOf(context, context.employeeId).role;
}

// The rights a role holds, each as module * 1000 + func, read as the route
// checks read them: a row allows what it names while its status is not 0.
QSet<int> rightsOfRole(const RequestContext &context, int role)
{
    QSqlQuery query = context.db().run(QStringLiteral("SELECT module, func FROM role_permissions WHERE org_id = :org "
                                                      "AND role = :role AND status != 0"),
        {{"org", context.orgId}, {"role", role}});
    QSet<int> rights;
    // A row with module 3 and func 12 gives the right 3012; a module head row with func 0 gives
    // 3000.
    while (query.next())
        rights.insert(query.value(0).toInt() * 1000 + query.value(1).toInt());
    return rights;
}

// Whether `role` holds no right that the caller's role `caller` lacks. The
// system administrator's role holds every right, whatever rows it has: no
// role goes beyond it, and it goes beyond every other.
bool withinCallersRights(const RequestContext &context, int role, int caller)
{
    // Equal roles pass without reading any rights.
    if (caller == kSystemAdministrator || role == caller)
        return true;
    if (role == kSystemAdministrator)
        return false;
    // QSet::contains(QSet) is true when every right of the role is in the caller's set. With
    // caller rights {3000, 3012}, a role with {3012} passes and a role with {3012, 4000} fails; a
    // role with no rights always passes.
    return rightsOfRole(context, caller).contains(rightsOfRole(context, role));
}

// The rules for a role given to an employee, new or not: only a system
// administrator gives that role, and nobody else gives a role with a right
// their own lacks (they could then sign in as that employee and use it).
void checkRoleGiven(const RequestContext &context, int caller, int newRole)
{
    // This check runs first, so giving role 1 is refused with its own message before any rights
    // are read.
    if (caller != kSystemAdministrator && newRole == kSystemAdministrator)
        refuse(QStringLiteral("只有系统管理员可以设置或修改系统管理员"), CodeForbidden);
    if (!withinCallersRights(context, newRole, caller))
        refuse(QStringLiteral("不能设置权限超出自己的角色"), CodeForbidden);
}

// The rules every change of an employee keeps, whichever path makes it:
// nobody changes their own role or switches off their own account, the
// organisation keeps an enabled system administrator, only a system
// administrator touches one who has that role, and nobody else touches an
// employee whose role, before or after, holds a right their own lacks.
void checkEmployeeChange(const RequestContext &context, const EmployeeRow &target, int newRole, int newStatus)
{
    // The checks run in order: the caller's power over the target as it stands, then the caller's
    // own account, then the new role, then the administrator count. The first one that fails
    // refuses with CodeForbidden.
    const int caller = callerRole(context);
    if (caller != kSystemAdministrator && target.role == kSystemAdministrator)
        refuse(QStringLiteral("只有系统管理员可以设置或修改系统管理员"), CodeForbidden);
    if (target.id == context.employeeId && newRole != target.role)
        refuse(QStringLiteral("不能修改自己的角色"), CodeForbidden);
    if (target.id == context.employeeId && newStatus != 1)
        refuse(QStringLiteral("不能停用自己的账号"), CodeForbidden);
    if (!withinCallersRights(context, target.role, caller))
        refuse(QStringLiteral("不能修改权限超出自己的员工"), CodeForbidden);
    // A role left unchanged needs no check as a role being given; withinCallersRights above has
    // already judged it as the target's current role.
    if (newRole != target.role)
        checkRoleGiven(context, caller, newRole);
    const bool wasEnabledAdministrator = target.role == kSystemAdministrator && target.status == 1;
    const bool staysEnabledAdministrator = newRole == kSystemAdministrator && newStatus == 1;
    // Only a change that takes an enabled administrator out of that state asks the database.
    // Disabling or demoting the only enabled administrator finds no other row and is refused,
    // while editing an administrator who stays enabled runs no query.
    if (wasEnabledAdministrator && !staysEnabledAdministrator
        && !exists(context,
            QStringLiteral("SELECT 1 FROM employees WHERE org_id = :org AND role = 1 AND status = 1 AND id != :id"),
            {{"org", context.orgId}, {"id", target.id}}))
        refuse(QStringLiteral("至少需要保留一名启用的系统管理员"), CodeForbidden);
}

int roleParam(const RequestContext &context, const QString &key)
{
    // A missing role and a role outside 1 to 5 get the same refusal.
    const auto role = context.params.optionalInt(key);
    if (!role || *role < 1 || *role > 5)
        refuse(QStringLiteral("请设置员工角色"));
    return int(*role);
}

int statusParam(const RequestContext &context, const QString &key)
{
    // Only 0 and 1 are accepted; a missing status counts as wrong.
    const auto status = context.params.optionalInt(key);
    if (!status || (*status != 0 && *status != 1))
        refuse(QStringLiteral("状态只能是0或1"));
    return int(*status);
}

// The fields that the add and the edit form share, checked as the service
// keeps them.
struct EmployeeForm {
    QString name;
    QString icon;
    int gender = 1;
    QString mobile;
    int birthMonth = 0;
    int birthDay = 0;
    QString email;
    QString password;
    // joinDate and department stay empty QVariants when the form leaves them blank, and the writes
    // bind them as they are.
    QVariant joinDate;
    QVariant department;
    int role = 0;
};

// Reads and checks the shared fields in form order, refusing at the first bad one, then checks
// that the mobile number and e-mail are free. exceptId is the employee being edited, left out of
// those checks, or 0 for a new one. The password is read here but not checked; each caller checks
// it.
EmployeeForm readEmployeeForm(const RequestContext &context, qint64 exceptId)
{
    const RequestParams &params = context.params;
    EmployeeForm form;
    form.name = params.requiredText(QStringLiteral("name"));
    // The name must hold more than spaces but is stored as typed.
    if (form.name.trimmed().isEmpty())
        refuse(QStringLiteral("请输入员工姓名"));
    RequestParams::checkStoredText(form.name, QStringLiteral("员工姓名"), kMaxEmployeeNameLength);

    form.icon = params.text(QStringLiteral("icon"));
    if (!StaffRules::isAvatar(form.icon))
        refuse(QStringLiteral("头像不正确"));

    const auto gender = params.optionalInt(QStringLiteral("gender"));
    if (!gender || (*gender != 0 && *gender != 1))
        refuse(QStringLiteral("性别不正确"));
    form.gender = int(*gender);

    form.mobile = params.requiredText(QStringLiteral("mobile"));
    if (form.mobile.isEmpty())
        refuse(QStringLiteral("请输入员工手机号"));
    if (!StaffRules::isMobile(form.mobile))
        refuse(QStringLiteral("手机号不正确"));

    const auto birthday = StaffRules::birthday(
        params.text(QStringLiteral("birthdayMonth")), params.text(QStringLiteral("birthdayDay")));
    if (!birthday)
        refuse(QStringLiteral("生日不正确"));
    form.birthMonth = birthday->first;
    form.birthDay = birthday->second;

    // The e-mail is lower-cased before the checks and the uniqueness query, so addresses that
    // differ only in case count as the same.
    form.email = params.requiredText(QStringLiteral("email")).toLower();
    if (form.email.isEmpty())
        refuse(QStringLiteral("请输入员工邮箱"));
    RequestParams::checkStoredText(form.email, QStringLiteral("邮箱"), kMaxEmailLength);
    if (!isEmailAddress(form.email))
        refuse(QStringLiteral("邮箱格式不正确"));

    form.password = params.requiredText(QStringLiteral("password"));

    const QString joinDate = params.text(QStringLiteral("joinDate"));
    if (!joinDate.isEmpty()) {
        if (!StaffRules::isDate(joinDate))
            refuse(QStringLiteral("入职时间不正确"));
        form.joinDate = joinDate;
    }

    const QString department = params.text(QStringLiteral("department"));
    if (!department.isEmpty()) {
        bool ok = false;
        // The department must parse as a number and belong to the organisation; either failure is
        // reported as not found.
        const qint64 id = department.toLongLong(&ok);
        if (!ok
            || !exists(context, QStringLiteral("SELECT 1 FROM departments WHERE id = :id AND org_id = :org"),
                {{"id", id}, {"org", context.orgId}}))
            refuse(QStringLiteral("部门不存在"), CodeNotFound);
        form.department = id;
    }

    form.role = roleParam(context, QStringLiteral("roleId"));

    // Accounts sign in by mobile number or e-mail, across organisations.
    if (exists(context, QStringLiteral("SELECT 1 FROM employees WHERE mobile = :mobile AND id != :id"),
            {{"mobile", form.mobile}, {"id", exceptId}}))
        refuse(QStringLiteral("该手机号已被使用"), CodeConflict);
    if (exists(context, QStringLiteral("SELECT 1 FROM employees WHERE email = :email AND id != :id"),
            {{"email", form.email}, {"id", exceptId}}))
        refuse(QStringLiteral("该邮箱已被使用"), CodeConflict);
    return form;
}

// Runs `write` with the stored form of a new password once it is hashed, on
// a worker (a hash takes milliseconds every other client would wait
// through); with no new password at once, with "".
Answer withPasswordHash(
    RequestContext &context, const QString &digest, std::function<Json(RequestContext &, const QString &hash)> write)
{
    // With no digest, the write runs at once with an empty hash, which editEmployeeInfo takes to
    // mean the stored hash is kept.
    if (digest.isEmpty())
        return write(context, QString());
    // In the share of the caller's organisation.
    return Deferred {passwordHashing(context, digest),
        [write](RequestContext &context, const QVariant &hash, Json &) -> Answer {
            // PasswordHash::made() turns the worker's result into the stored form that is passed
            // to write.
            return write(context, PasswordHash::made(hash));
        },
        {context.orgId, QString()}};
}

// Adds an employee with status 1. The form, the digest format and the role rule are checked before
// hashing, so a bad request never costs a hash. The form and the role rule are checked again
// inside the transaction after hashing.
Answer createEmployee(RequestContext &context, Json &)
{
    const EmployeeForm form = readEmployeeForm(context, 0);
    if (!PasswordHash::isClientDigest(form.password))
        refuse(QStringLiteral("密码格式不正确"));
    checkRoleGiven(context, callerRole(context), form.role);

    return withPasswordHash(context, form.password, [form](RequestContext &context, const QString &hash) -> Json {
        Transaction transaction(context.db());
        // Looked at again: the request may have been overtaken while hashing.
        const EmployeeForm checked = readEmployeeForm(context, 0);
        checkRoleGiven(context, callerRole(context), checked.role);
        context.db().run(
            QStringLiteral("INSERT INTO employees (org_id, name, icon, mobile, email, password_hash, dept_id, gender, "
                           "role, status, birth_month, birth_day, join_date, created_at) VALUES (:org, :name, :icon, "
                           ":mobile, :email, :hash, :dept, :gender, :role, 1, :month, :day, :joined, :at)"),
            {{"org", context.orgId}, {"name", form.name}, {"icon", form.icon}, {"mobile", form.mobile},
                {"email", form.email}, {"hash", hash}, {"dept", form.department}, {"gender", form.gender},
                {"role", form.role}, {"month", form.birthMonth}, {"day", form.birthDay}, {"joined", form.joinDate},
                {"at", context.now().toSecsSinceEpoch()}});
        transaction.commit();
        return str(QStringLiteral("添加成功"));
    });
}

// What employeePasswordHandle() gives: 32 upper-case hexadecimal digits, never
// a client digest (which is lower-case).
bool isPasswordHandle(const QString &text)
{
    // Any text of another length is not a handle. Within the loop only 0-9 and A-F pass, so a
    // lower-case hex string is never taken for one.
    if (text.size() != 32)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

// Edits every field of an employee, status included. The rules are checked before hashing against
// the row as read then, and again after hashing against the row read inside the transaction.
Answer editEmployeeInfo(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));
    const EmployeeRow target = employeeOf(context, id);
    const EmployeeForm form = readEmployeeForm(context, id);
    const int status = statusParam(context, QStringLiteral("statusId"));
    checkEmployeeChange(context, target, form.role, status);

    // The list's handle sent back means "unchanged"; any other value must be
    // a new digest. A handle of an older hash (the password was reset, or its
    // hash renewed at a sign-in, since the list was read) is not taken for one.
    const QString handle = employeePasswordHandle(context.state.jwtSecret, id, target.passwordHash);
    // constantTimeEquals compares the sent value with the handle of the password stored now; a
    // match means the password is kept and no hash is made.
    const bool keepsPassword = constantTimeEquals(form.password.toUtf8(), handle.toUtf8());
    if (!keepsPassword && isPasswordHandle(form.password))
        refuse(QStringLiteral("员工信息已变更，请刷新后重试"), CodeConflict);
    // Anything that is neither the current handle nor shaped like a handle must be a client digest
    // to become the new password.
    if (!keepsPassword && !PasswordHash::isClientDigest(form.password))
        refuse(QStringLiteral("密码格式不正确"));

    // The stored hash seen now is carried into the write, so the write can tell whether the
    // password changed while this request waited.
    const QString storedBefore = target.passwordHash;
    return withPasswordHash(context, keepsPassword ? QString() : form.password,
        [id, form, status, storedBefore](RequestContext &context, const QString &hash) -> Json {
            Transaction transaction(context.db());
            const EmployeeRow now = employeeOf(context, id);
            // A password changed meanwhile is not overwritten by a form that
            // still showed the old one.
            if (hash.isEmpty() && now.passwordHash != storedBefore)
                refuse(QStringLiteral("员工信息已变更，请刷新后重试"), CodeConflict);
            const EmployeeForm checked = readEmployeeForm(context, id);
            // The rules judge the row read in this transaction, not the one read before hashing.
            checkEmployeeChange(context, now, checked.role, status);
            context.db().run(
                QStringLiteral("UPDATE employees SET name = :name, icon = :icon, mobile = :mobile, email = :email, "
                               "password_hash = :hash, dept_id = :dept, gender = :gender, role = :role, "
                               "status = :status, birth_month = :month, birth_day = :day, join_date = :joined "
                               "WHERE id = :id AND org_id = :org"),
                {{"name", form.name}, {"icon", form.icon}, {"mobile", form.mobile}, {"email", form.email},
                    {"hash", hash.isEmpty() ? now.passwordHash : hash}, {"dept", form.department},
                    {"gender", form.gender}, {"role", form.role}, {"status", status}, {"month", form.birthMonth},
                    {"day", form.birthDay}, {"joined", form.joinDate}, {"id", id}, {"org", context.orgId}});
            transaction.commit();
            return str(QStringLiteral("修改成功"));
        });
}

// Changes only an employee's role and keeps their status, so checkEmployeeChange judges the role
// alone.
Json editEmployeeRole(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("employeeId"));
    const int role = roleParam(context, QStringLiteral("roleId"));
    // The transaction opens before the target is read, so the read, the checks and the update all
    // run inside it.
    Transaction transaction(context.db());
    const EmployeeRow target = employeeOf(context, id);
    checkEmployeeChange(context, target, role, target.status);
    context.db().run(QStringLiteral("UPDATE employees SET role = :role WHERE id = :id AND org_id = :org"),
        {{"role", role}, {"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("设置成功"));
}

// Switches an employee on or off and keeps their role; the reply text follows the new status.
Json editEmployeeStatus(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("employeeId"));
    const int status = statusParam(context, QStringLiteral("statusId"));
    Transaction transaction(context.db());
    const EmployeeRow target = employeeOf(context, id);
    checkEmployeeChange(context, target, target.role, status);
    context.db().run(QStringLiteral("UPDATE employees SET status = :status WHERE id = :id AND org_id = :org"),
        {{"status", status}, {"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(status == 1 ? QStringLiteral("已启用") : QStringLiteral("已停用"));
}

// ---- departments ----

struct DepartmentForm {
    QString name;
    QString desc;
};

// Reads a department's name and description. The name must hold more than spaces and be unused in
// the organisation, leaving out exceptId (the department being edited, or 0 for a new one). The
// description may be empty and may span several lines.
DepartmentForm readDepartmentForm(const RequestContext &context, qint64 exceptId)
{
    DepartmentForm form;
    form.name = context.params.requiredText(QStringLiteral("name"));
    if (form.name.trimmed().isEmpty())
        refuse(QStringLiteral("请输入部门名称"));
    RequestParams::checkStoredText(form.name, QStringLiteral("部门名称"), kMaxDepartmentNameLength);
    form.desc = context.params.text(QStringLiteral("desc"));
    RequestParams::checkStoredText(
        form.desc, QStringLiteral("职能说明"), kMaxDepartmentDescLength, RequestParams::Lines::Many);
    if (exists(context, QStringLiteral("SELECT 1 FROM departments WHERE org_id = :org AND name = :name AND id != :id"),
            {{"org", context.orgId}, {"name", form.name}, {"id", exceptId}}))
        refuse(QStringLiteral("部门已存在"), CodeConflict);
    return form;
}

void requireDepartment(const RequestContext &context, qint64 id)
{
    if (!exists(context, QStringLiteral("SELECT 1 FROM departments WHERE id = :id AND org_id = :org"),
            {{"id", id}, {"org", context.orgId}}))
        refuse(QStringLiteral("部门不存在"), CodeNotFound);
}

Json createDepartment(RequestContext &context, Json &)
{
    // The transaction opens before the form is read, so the name check runs inside it together
    // with the insert.
    Transaction transaction(context.db());
    const DepartmentForm form = readDepartmentForm(context, 0);
    context.db().run(QStringLiteral("INSERT INTO departments (org_id, name, description) VALUES (:org, :name, :desc)"),
        {{"org", context.orgId}, {"name", form.name}, {"desc", form.desc}});
    transaction.commit();
    return str(QStringLiteral("添加成功"));
}

Json editDepartment(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));
    Transaction transaction(context.db());
    // The department must exist in the organisation before its form is checked, so an unknown id
    // is reported as not found rather than as a form error.
    requireDepartment(context, id);
    const DepartmentForm form = readDepartmentForm(context, id);
    context.db().run(
        QStringLiteral("UPDATE departments SET name = :name, description = :desc WHERE id = :id AND org_id = :org"),
        {{"name", form.name}, {"desc", form.desc}, {"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("修改成功"));
}

Json deleteDepartment(RequestContext &context, Json &)
{
    const qint64 id = context.params.requiredInt(QStringLiteral("id"));
    Transaction transaction(context.db());
    requireDepartment(context, id);
    // A department is deleted only when it is empty; a single employee of the organisation in it
    // is enough to refuse.
    if (exists(context, QStringLiteral("SELECT 1 FROM employees WHERE dept_id = :id AND org_id = :org LIMIT 1"),
            {{"id", id}, {"org", context.orgId}}))
        refuse(QStringLiteral("该部门下还有员工，不能删除"), CodeConflict);
    context.db().run(QStringLiteral("DELETE FROM departments WHERE id = :id AND org_id = :org"),
        {{"id", id}, {"org", context.orgId}});
    transaction.commit();
    return str(QStringLiteral("删除成功"));
}

// ---- role permissions ----

Json saveRolePermission(RequestContext &context, Json &)
{
    // Saves the permissions of several roles from one role string; a string that does not parse is
    // refused before anything is deleted.
    const auto groups = StaffRules::parseRoleString(context.params.requiredText(QStringLiteral("roleString")));
    if (!groups)
        refuse(QStringLiteral("权限格式不正确"));
    Transaction transaction(context.db());
    // Roles 2 to 5 only: the system administrator's rights are fixed.
    for (qsizetype i = 0; i < groups->size(); ++i) {
        // Group i is written for role i + 2, so the first group is role 2 and a fourth group would
        // be role 5.
        const int role = int(i) + 2;
        // Each role's rows are replaced whole, deleted and then inserted from its group, inside
        // one transaction, so a throw part-way skips the commit.
        context.db().run(QStringLiteral("DELETE FROM role_permissions WHERE org_id = :org AND role = :role"),
            {{"org", context.orgId}, {"role", role}});
        for (const StaffRules::PermissionEntry &entry : groups->at(i)) {
            context.db().run(QStringLiteral("INSERT INTO role_permissions (org_id, role, module, func, status) "
                                            "VALUES (:org, :role, :module, :func, :status)"),
                {{"org", context.orgId}, {"role", role}, {"module", entry.module}, {"func", entry.func},
                    {"status", entry.status}});
        }
    }
    transaction.commit();
    return str(QStringLiteral("保存成功"));
}

} // namespace

QString employeePasswordHandle(const QByteArray &secret, qint64 employeeId, const QString &storedHash)
{
    // The employee list hands out this stand-in, never the stored hash: it is
    // tied to the employee and to the current password, so an edit that sends
    // it back unchanged can be told from a new password. Upper-case, so that
    // no handle reads as a client digest.
    const QByteArray message
        = QByteArrayLiteral("password-handle:") + QByteArray::number(employeeId) + ':' + storedHash.toUtf8();
    // HMAC-SHA-256 gives 32 bytes, or 64 hex digits. The first 32 digits, upper-cased, form the
    // handle, which is the shape isPasswordHandle() accepts.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256).toHex().left(32).toUpper());
}

// Binds each staff path to its HTTP method and handler; every entry passes true as the middle
// flag.
void addStaffRoutes(RouteTable &routes)
{
    routes.insert(QStringLiteral("/setting/get_employee_list"), {Method::Get, true, employeeList});
    routes.insert(QStringLiteral("/setting/get_department_list"), {Method::Get, true, departments});
    routes.insert(QStringLiteral("/setting/get_role_permission"), {Method::Get, true, rolePermissions});
    routes.insert(QStringLiteral("/setting/create_employee"), {Method::Post, true, createEmployee});
    routes.insert(QStringLiteral("/setting/edit_employee_info"), {Method::Post, true, editEmployeeInfo});
    routes.insert(QStringLiteral("/setting/edit_employee_role"), {Method::Post, true, editEmployeeRole});
    routes.insert(QStringLiteral("/setting/edit_employee_status"), {Method::Post, true, editEmployeeStatus});
    routes.insert(QStringLiteral("/setting/create_department"), {Method::Post, true, createDepartment});
    routes.insert(QStringLiteral("/setting/edit_department"), {Method::Post, true, editDepartment});
    routes.insert(QStringLiteral("/setting/delete_department"), {Method::Post, true, deleteDepartment});
    routes.insert(QStringLiteral("/setting/save_role_permission"), {Method::Post, true, saveRolePermission});
}

} // namespace booking
