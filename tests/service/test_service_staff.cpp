/*
 * Exercises the staff commands of the booking service over HTTP: adding and editing employees,
 * departments, role permissions, and the rights every route checks. Each test starts a fresh
 * service in init, signs in the seeded administrator and registers a second organisation with its
 * own department, and cleanup stops the service again. Most tests post a command, then compare a
 * snapshot of the employees, departments and role_permissions tables taken before and after, so a
 * refusal must leave every row as it was. The helpers post with the administrator's token unless
 * another token is given. They also read the database directly and build add and edit forms in the
 * client's field order.
 */
#include "service_fixture.h"
#include "service_test_client.h"
#include "staff_rules.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// The role strings of the seeded permissions (roles 2 to 5) with one
// change: front desk (role 3) without members.
const QString kAllowAll = QStringLiteral("1-1,2-1,3-1,301-1,302-1,303-1,4-1,401-1,402-1,5-1,501-1,502-1,6-1,601-1,"
                                         "602-1,603-1,604-1");
// Each role string is a comma-separated list of "id-status" pairs: one-digit ids are modules and
// three-digit ids are that module's functions (301 to 303 under 3). Status 1 ticks an entry and 0
// clears it. The rows below show 3 as the status of a module whose functions are partly ticked.
const QString kDeskWithoutMembers = QStringLiteral("1-1,2-1,3-0,301-0,302-0,303-0,4-0,401-0,402-0,5-0,501-0,502-0,6-0,"
                                                   "601-0,602-0,603-0,604-0");
// Home and module 2 only, with every other module and function cleared.
const QString kCoach = QStringLiteral("1-1,2-1,3-0,301-0,302-0,303-0,4-0,401-0,402-0,5-0,501-0,502-0,6-0,601-0,602-0,"
                                      "603-0,604-0");
// Home plus modules 4 and 5 with all their functions, and nothing from modules 2, 3 or 6.
const QString kFinance = QStringLiteral("1-1,2-0,3-0,301-0,302-0,303-0,4-1,401-1,402-1,5-1,501-1,502-1,6-0,601-0,"
                                        "602-0,603-0,604-0");

// Home and staff management, nothing else; and home alone.
const QString kStaffManagement = QStringLiteral("1-1,2-0,3-0,301-0,302-0,303-0,4-0,401-0,402-0,5-0,501-0,502-0,6-3,"
                                                "601-0,602-1,603-0,604-0");
// Only module 1 is ticked. At sign-in this role's list of modules comes back as just "1".
const QString kHomeOnly
    = QStringLiteral("1-1,2-0,3-0,301-0,302-0,303-0,4-0,401-0,402-0,5-0,501-0,502-0,6-0,601-0,602-0,"
                     "603-0,604-0");

// Joins four role strings with '&' in the order of roles 2 to 5. The administrator's role 1 never
// appears in it. The manager gets every right, `desk` goes to the front desk (role 3), and the
// coach and finance strings go to roles 4 and 5.
QString roleString(const QString &desk)
{
    return QStringList {kAllowAll, desk, kCoach, kFinance}.join(QLatin1Char('&'));
}

// The add form's body, in the client's order; `changes` replaces values.
Fields employeeFields(const Fields &changes = {})
{
    // The password field carries the client-side digest, never the clear text. An empty department
    // means the employee belongs to none, and role 3 is the front desk.
    Fields fields {{"icon", ""}, {"name", "周前台"}, {"gender", "0"}, {"mobile", "13912345678"},
        {"birthdayMonth", "03"}, {"birthdayDay", "15"}, {"email", "zhou@venue.example"},
        {"password", ServiceTestClient::digest("desk123")}, {"joinDate", "2024-03-01"}, {"department", ""},
        {"roleId", "3"}};
    // Only keys already in the form are replaced; a key in `changes` that the form lacks is
    // dropped, so a misspelt key leaves the default in place.
    for (const auto &[key, value] : changes) {
        for (auto &field : fields) {
            if (field.first == key)
                field.second = value;
        }
    }
    return fields;
}

} // namespace

// Registers Fields with the meta-type system, which QTest::addColumn<Fields> and QFETCH need to
// carry forms through the data tables.
Q_DECLARE_METATYPE(Fields)

// The staff commands of the stand-in: employees, departments and role
// permissions, the rules that keep an organisation its administrator, and the
// rights that every route checks.
class ServiceStaffTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    // Starts the service, signs in the administrator, and registers the second organisation with
    // one department in each organisation.
    void init();
    // Stops the service so the next test starts from freshly seeded data.
    void cleanup();

    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void administratorsAreKept_data();
    void administratorsAreKept();
    void noRightIsTakenThatWasNotGiven_data();
    void noRightIsTakenThatWasNotGiven();
    void listedPasswordIsAHandleThatKeepsThePassword();
    void departmentWithEmployeesStays();
    void roleStringIsReadWhole_data();
    void roleStringIsReadWhole();
    void permissionsReachTheNextSignInAndEveryRoute();
    void onlyTheSystemAdministratorSavesPermissions_data();
    void onlyTheSystemAdministratorSavesPermissions();
    void aHandleOfAnOlderHashIsNoNewPassword();
    void switchedOffEmployeeIsRefusedAtOnce();
    void aCommandLooksAtItsCallerAgainAfterHashing_data();
    void aCommandLooksAtItsCallerAgainAfterHashing();

private:
    // An empty token falls back to the administrator's token, so only callers acting as another
    // employee pass one.
    Json post(const QString &path, const Fields &fields, const QByteArray &token = {})
    {
        return m_client->post(path, fields, token.isEmpty() ? m_token : token);
    }
    // Posts a command that setup depends on and returns the reply's info text. A code other than
    // 200 records a failure that names the path and the reply's message.
    QString accepted(const QString &path, const Fields &fields, const QByteArray &token = {})
    {
        const Json reply = post(path, fields, token);
        // QVERIFY2 returns from the function it sits in, which cannot compile in a function
        // returning QString, so it runs inside a void lambda. After a failure is recorded the
        // caller keeps running and still returns the text.
        [&] { QVERIFY2(codeOf(reply) == 200, qPrintable(path + QLatin1Char(' ') + infoText(reply))); }();
        return infoText(reply);
    }
    // Reads the first column of the first row as text. A failed query or an empty result both give
    // an empty string, which callers compare like any other value.
    QString scalar(const QString &sql)
    {
        // Queries go straight to the database, bypassing the service, so assertions see what was
        // stored rather than what a route reports.
        QSqlQuery query(directDatabase());
        if (!query.exec(sql) || !query.next())
            return QString();
        return query.value(0).toString();
    }
    void exec(const QString &sql)
    {
        QSqlQuery query(directDatabase());
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }
    // Concatenates every listed column of every row of the three tables into one string, so any
    // change to any of them makes it differ. The nullable columns are wrapped in coalesce because
    // in SQL `||` with a NULL yields NULL, which would drop that row from group_concat.
    QString snapshot()
    {
        return scalar(QStringLiteral("SELECT group_concat(id || name || icon || mobile || coalesce(email, '') || "
                                     "password_hash || coalesce(dept_id, '') || gender || role || status || "
                                     "birth_month || birth_day || coalesce(join_date, ''), ';') FROM employees"))
            + scalar(QStringLiteral("SELECT group_concat(id || name || description, ';') FROM departments"))
            + scalar(
                QStringLiteral("SELECT group_concat(role || module || func || status, ';') FROM role_permissions"));
    }
    // The listed row of the employee with `mobile`.
    Json listedEmployee(const QString &mobile)
    {
        // The search term is the mobile itself and the page holds up to 100 rows. Status, role and
        // department filters are left empty so no employee is filtered out.
        const Json list = m_client->get(QStringLiteral("/setting/get_employee_list"),
            {{"page", "0"}, {"pageSize", "100"}, {"status", ""}, {"roleId", ""}, {"departmentId", ""},
                {"search", mobile}},
            m_token);
        // More than one row can match the search, so the loop picks the row whose mobile is
        // exactly the one asked for.
        for (const Json &row : list["info"]) {
            if (row["mobile"] == mobile.toStdString())
                return row;
        }
        // Returns a null Json when no row matches; callers that need a row check is_object first.
        return Json();
    }
    // The edit form's body for a listed row, with `changes`.
    Fields editFields(const Json &row, const Fields &changes = {})
    {
        // String values are taken as they are, and any other JSON value is written out as text. A
        // numeric role of 3 becomes "3" and a null becomes "null".
        const auto text = [&row](const char *key) {
            const Json &value = row[key];
            return value.is_string() ? QString::fromStdString(value.get<std::string>())
                                     : QString::fromStdString(value.dump());
        };
        // Maps the list's keys to the edit form's keys. Birthday and join date go back blank, and
        // "password" carries the listed value back unchanged, which the tests below show the
        // service takes as "keep the stored password".
        Fields fields {{"id", text("employeeId")}, {"name", text("employeeName")}, {"gender", text("gender")},
            {"icon", text("employeeIcon")}, {"mobile", text("mobile")}, {"birthdayMonth", ""}, {"birthdayDay", ""},
            {"email", text("email")}, {"password", text("password")}, {"joinDate", ""}, {"department", text("deptId")},
            {"statusId", text("statusId")}, {"roleId", text("role")}};
        for (const auto &[key, value] : changes) {
            for (auto &field : fields) {
                if (field.first == key)
                    field.second = value;
            }
        }
        return fields;
    }

    // The administrator's token from init; post uses it whenever no other token is given.
    QByteArray m_token;
    // Token of the second organisation's account, used to create that organisation's department.
    QByteArray m_otherToken;
    // Id of the department created in init for the first organisation.
    QString m_department;
    // Id of the second organisation's department, used by rows that must be refused as not found.
    QString m_otherDepartment;
};

// Every test relies on this order: the service must run before signing in, and the second
// organisation's token is needed to create its department.
void ServiceStaffTest::init()
{
    startService();
    // If startService recorded a failure there is no service to talk to, so the rest of setup is
    // skipped.
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
    m_otherToken = registerOrganisation(QStringLiteral("第二场馆"), QStringLiteral("13600000002"),
        QStringLiteral("second@venue.example"), QStringLiteral("second2"));
    QVERIFY(!m_otherToken.isEmpty());
    accepted(QStringLiteral("/setting/create_department"), {{"name", "保洁部"}, {"desc", "场地清洁"}});
    // The department id is read back by name because the create reply's info text is a message,
    // not the id.
    m_department = scalar(QStringLiteral("SELECT id FROM departments WHERE name = '保洁部'"));
    accepted(QStringLiteral("/setting/create_department"), {{"name", "别家部门"}, {"desc", ""}}, m_otherToken);
    // The lookup is by name alone; it finds the second organisation's row because only that
    // organisation has a department with this name.
    m_otherDepartment = scalar(QStringLiteral("SELECT id FROM departments WHERE name = '别家部门'"));
}

void ServiceStaffTest::cleanup()
{
    stopService();
}

// Each row is a command that must be refused with a given code and message, leaving the snapshot
// unchanged.
void ServiceStaffTest::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // "$D" is the organisation's department, "$O" the other organisation's.
    const QString add = QStringLiteral("/setting/create_employee");
    QTest::addRow("empty name") << add << employeeFields({{"name", ""}}) << 400 << "请输入员工姓名";
    QTest::addRow("bad mobile") << add << employeeFields({{"mobile", "1391234567"}}) << 400 << "手机号不正确";
    // This mobile belongs to the seeded manager, so the add must be refused as a duplicate.
    QTest::addRow("mobile in use") << add << employeeFields({{"mobile", "13800138001"}}) << 409 << "该手机号已被使用";
    // The second organisation's account mobile. Mobiles are unique across organisations, not only
    // within one.
    QTest::addRow("mobile of another organisation")
        << add << employeeFields({{"mobile", "13600000002"}}) << 409 << "该手机号已被使用";
    QTest::addRow("bad e-mail") << add << employeeFields({{"email", "zhou@venue"}}) << 400 << "邮箱格式不正确";
    // A case-changed copy of the seeded administrator's e-mail: the row expects e-mails to be
    // compared without regard to case.
    QTest::addRow("e-mail in use, other case")
        << add << employeeFields({{"email", "Admin@Korvel.example"}}) << 409 << "该邮箱已被使用";
    QTest::addRow("gender 2") << add << employeeFields({{"gender", "2"}}) << 400 << "性别不正确";
    QTest::addRow("role 0") << add << employeeFields({{"roleId", "0"}}) << 400 << "请设置员工角色";
    // Roles run from 1 to 5, so both 0 and 6 count as no role set.
    QTest::addRow("role 6") << add << employeeFields({{"roleId", "6"}}) << 400 << "请设置员工角色";
    // February has no 30th, so the month and day are checked together rather than each against its
    // own range.
    QTest::addRow("30 February") << add << employeeFields({{"birthdayMonth", "02"}, {"birthdayDay", "30"}}) << 400
                                 << "生日不正确";
    // The default month stays "03" while the day is cleared; a birthday needs both or neither.
    QTest::addRow("month without day") << add << employeeFields({{"birthdayDay", ""}}) << 400 << "生日不正确";
    QTest::addRow("join date 2024-13-01")
        << add << employeeFields({{"joinDate", "2024-13-01"}}) << 400 << "入职时间不正确";
    QTest::addRow("icon of a path") << add << employeeFields({{"icon", "../../etc/passwd"}}) << 400 << "头像不正确";
    // An icon under the assets folder is still refused when it names an avatar outside the
    // accepted set.
    QTest::addRow("avatar6") << add << employeeFields({{"icon", "assets/images/avatar6.png"}}) << 400 << "头像不正确";
    QTest::addRow("another organisation's department")
        << add << employeeFields({{"department", "$O"}}) << 404 << "部门不存在";
    QTest::addRow("clear password") << add << employeeFields({{"password", "desk123"}}) << 400 << "密码格式不正确";
    // Only the digest exactly as ServiceTestClient::digest produces it is taken; an upper-case
    // copy of the same digest is refused like clear text.
    QTest::addRow("upper-case digest") << add
                                       << employeeFields({{"password", ServiceTestClient::digest("desk123").toUpper()}})
                                       << 400 << "密码格式不正确";

    const QString department = QStringLiteral("/setting/create_department");
    QTest::addRow("department without name")
        << department << Fields {{"name", ""}, {"desc", ""}} << 400 << "请输入部门名称";
    QTest::addRow("department name of blanks")
        << department << Fields {{"name", "   "}, {"desc", ""}} << 400 << "请输入部门名称";
    QTest::addRow("department name taken")
        << department << Fields {{"name", "保洁部"}, {"desc", ""}} << 409 << "部门已存在";
    // Seventeen copies of one CJK character: the limit of 16 counts characters, not bytes.
    QTest::addRow("department name past 16") << department << Fields {{"name", QString(17, QChar(u'部'))}, {"desc", ""}}
                                             << 400 << "部门名称不能超过16个字符";
    QTest::addRow("description past 128")
        << department << Fields {{"name", "新部门"}, {"desc", QString(129, QChar(u'字'))}} << 400
        << "职能说明不能超过128个字符";
    // Departments of another organisation are reported as not existing, so a caller learns nothing
    // about them.
    QTest::addRow("edit another organisation's department")
        << QStringLiteral("/setting/edit_department") << Fields {{"id", "$O"}, {"name", "改名"}, {"desc", ""}} << 404
        << "部门不存在";
    QTest::addRow("delete another organisation's department")
        << QStringLiteral("/setting/delete_department") << Fields {{"id", "$O"}} << 404 << "部门不存在";
    // "$E" becomes the id of the second organisation's account employee.
    QTest::addRow("role of another organisation's employee")
        << QStringLiteral("/setting/edit_employee_role") << Fields {{"employeeId", "$E"}, {"roleId", "2"}} << 404
        << "员工不存在";
    QTest::addRow("status of another organisation's employee")
        << QStringLiteral("/setting/edit_employee_status") << Fields {{"statusId", "0"}, {"employeeId", "$E"}} << 404
        << "员工不存在";
}

void ServiceStaffTest::refusalsChangeNothing()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Read before the loop so each placeholder is replaced with a real id from this run's
    // database.
    const QString otherEmployee = scalar(QStringLiteral("SELECT id FROM employees WHERE mobile = '13600000002'"));
    // Ids are only known at run time, so the rows carry "$D", "$O" and "$E" and the ids are put in
    // here.
    for (auto &field : fields) {
        field.second.replace(QStringLiteral("$D"), m_department);
        field.second.replace(QStringLiteral("$O"), m_otherDepartment);
        field.second.replace(QStringLiteral("$E"), otherEmployee);
    }
    // Taken after the placeholders are filled, so the only writes between the two snapshots are
    // those of the command itself.
    const QString before = snapshot();
    const Json reply = post(path, fields);
    QCOMPARE(codeOf(reply), code);
    QCOMPARE(infoText(reply), message);
    QCOMPARE(snapshot(), before);
}

// Rows check that an organisation never loses its last enabled administrator and that a manager
// cannot touch administrators or create them.
void ServiceStaffTest::administratorsAreKept_data()
{
    // "$A" is the seeded administrator, "$M" the seeded manager (role 2),
    // "$S" a second administrator; `as` who asks: "admin" or "manager".
    QTest::addColumn<QString>("as");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<bool>("withSecondAdministrator");
    QTest::addColumn<int>("code");
    const QString role = QStringLiteral("/setting/edit_employee_role");
    const QString status = QStringLiteral("/setting/edit_employee_status");
    // The administrator may not switch off their own account, even when a second administrator
    // exists.
    QTest::addRow("switching oneself off")
        << "admin" << status << Fields {{"statusId", "0"}, {"employeeId", "$A"}} << true << 403;
    QTest::addRow("last administrator made manager")
        << "admin" << role << Fields {{"employeeId", "$A"}, {"roleId", "2"}} << false << 403;
    // Having a second administrator does not let the caller change their own role.
    QTest::addRow("one of two administrators changes own role")
        << "admin" << role << Fields {{"employeeId", "$A"}, {"roleId", "2"}} << true << 403;
    QTest::addRow("the other administrator made manager")
        << "admin" << role << Fields {{"employeeId", "$S"}, {"roleId", "2"}} << true << 200;
    QTest::addRow("the other administrator switched off")
        << "admin" << status << Fields {{"statusId", "0"}, {"employeeId", "$S"}} << true << 200;
    // A manager cannot hand out role 1, not even to themselves.
    QTest::addRow("manager gives role 1")
        << "manager" << role << Fields {{"employeeId", "$M"}, {"roleId", "1"}} << false << 403;
    QTest::addRow("manager changes an administrator's role")
        << "manager" << role << Fields {{"employeeId", "$S"}, {"roleId", "3"}} << true << 403;
    QTest::addRow("manager switches an administrator off")
        << "manager" << status << Fields {{"statusId", "0"}, {"employeeId", "$S"}} << true << 403;
    QTest::addRow("manager adds an administrator")
        << "manager" << QStringLiteral("/setting/create_employee") << employeeFields({{"roleId", "1"}}) << false << 403;
    QTest::addRow("manager adds front desk")
        << "manager" << QStringLiteral("/setting/create_employee") << employeeFields() << false << 200;
    // The front desk is below the manager, so the manager may switch a front-desk employee off.
    QTest::addRow("manager switches front desk off")
        << "manager" << status << Fields {{"statusId", "0"}, {"employeeId", "$D"}} << false << 200;
}

void ServiceStaffTest::administratorsAreKept()
{
    QFETCH(QString, as);
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(bool, withSecondAdministrator);
    QFETCH(int, code);
    // The manager gets a password to sign in with.
    const Json manager = listedEmployee(QStringLiteral("13800138001"));
    // The seeded manager has no password the test knows, so the administrator sets one through the
    // edit form. The listed row is reused so that every other field keeps its value.
    accepted(QStringLiteral("/setting/edit_employee_info"),
        editFields(manager, {{"password", ServiceTestClient::digest("manager1")}}));
    // The second administrator is added only for rows that need one, so rows without it test the
    // case of a single administrator.
    if (withSecondAdministrator) {
        accepted(QStringLiteral("/setting/create_employee"),
            employeeFields(
                {{"name", "副管理员"}, {"mobile", "13912340000"}, {"email", "second@admin.example"}, {"roleId", "1"}}));
    }
    // When the manager is the caller, the manager signs in with the password set above.
    const QByteArray token = as == QLatin1String("admin")
        ? m_token
        : m_client->signIn(QStringLiteral("13800138001"), QStringLiteral("manager1"));
    QVERIFY(!token.isEmpty());
    for (auto &field : fields) {
        // The seeded administrator is employee id 1; the query only confirms that the row exists.
        field.second.replace(QStringLiteral("$A"), scalar(QStringLiteral("SELECT id FROM employees WHERE id = 1")));
        // scalar takes the first row, which is the seeded manager as long as only one employee
        // holds role 2.
        field.second.replace(QStringLiteral("$M"), scalar(QStringLiteral("SELECT id FROM employees WHERE role = 2")));
        // When no second administrator was added this lookup gives an empty string, and no row
        // without one uses "$S".
        field.second.replace(
            QStringLiteral("$S"), scalar(QStringLiteral("SELECT id FROM employees WHERE mobile = '13912340000'")));
        field.second.replace(
            QStringLiteral("$D"), scalar(QStringLiteral("SELECT id FROM employees WHERE mobile = '13800138002'")));
    }
    const QString before = snapshot();
    const Json reply = post(path, fields, token);
    QCOMPARE(codeOf(reply), code);
    // On success the snapshot is expected to change, so it is compared only when the command was
    // refused.
    if (code != 200)
        QCOMPARE(snapshot(), before);
    // Whatever was asked, the organisation keeps an enabled administrator.
    QVERIFY(
        scalar(QStringLiteral("SELECT count(*) FROM employees WHERE org_id = 1 AND role = 1 AND status = 1")).toInt()
        >= 1);
}

// Rows check that a staff manager cannot hand out rights it lacks, or change employees whose
// rights exceed its own, including its own role.
void ServiceStaffTest::noRightIsTakenThatWasNotGiven_data()
{
    // Who asks is 周前台 of role 3, which may manage staff and see home
    // only; 王前台 shares that role, 赵教练 (role 4) sees home only, 李店长
    // (role 2) holds every right and 陈财务 (role 5) statements and
    // finance. `target` is the mobile of the employee changed, "" for a new
    // one; `changes` go into the form the path takes.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("target");
    QTest::addColumn<Fields>("changes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString add = QStringLiteral("/setting/create_employee");
    const QString edit = QStringLiteral("/setting/edit_employee_info");
    const QString role = QStringLiteral("/setting/edit_employee_role");
    const QString status = QStringLiteral("/setting/edit_employee_status");
    const QString self = QStringLiteral("13912345678");
    const QString peer = QStringLiteral("13800138002");
    const QString poorer = QStringLiteral("13800138003");
    const QString richer = QStringLiteral("13800138001");
    const QString other = QStringLiteral("13800138004");
    const QString newPassword = ServiceTestClient::digest(QStringLiteral("taken123"));
    const QString ownRole = QStringLiteral("不能修改自己的角色");
    const QString richerRole = QStringLiteral("不能设置权限超出自己的角色");
    const QString richerEmployee = QStringLiteral("不能修改权限超出自己的员工");

    // Changing one's own role is refused in either direction, and through either form.
    QTest::addRow("own role up") << role << self << Fields {{"roleId", "2"}} << 403 << ownRole;
    QTest::addRow("own role up by the edit form") << edit << self << Fields {{"roleId", "2"}} << 403 << ownRole;
    QTest::addRow("own role down") << role << self << Fields {{"roleId", "4"}} << 403 << ownRole;
    QTest::addRow("a richer employee created") << add << "" << Fields {{"roleId", "2"}} << 403 << richerRole;
    // Role 5 has modules that role 3 lacks, so it counts as richer although role 3 has staff
    // management, which role 5 lacks.
    QTest::addRow("an employee of other rights created") << add << "" << Fields {{"roleId", "5"}} << 403 << richerRole;
    QTest::addRow("a richer employee's password")
        << edit << richer << Fields {{"password", newPassword}} << 403 << richerEmployee;
    QTest::addRow("a richer employee's details")
        << edit << richer << Fields {{"name", "李店长二"}} << 403 << richerEmployee;
    QTest::addRow("the password of an employee of other rights")
        << edit << other << Fields {{"password", newPassword}} << 403 << richerEmployee;
    QTest::addRow("a poorer employee moved to a richer role")
        << role << poorer << Fields {{"roleId", "2"}} << 403 << richerRole;
    QTest::addRow("a peer moved to a richer role by the edit form")
        << edit << peer << Fields {{"roleId", "5"}} << 403 << richerRole;
    QTest::addRow("a richer employee moved down")
        << role << richer << Fields {{"roleId", "4"}} << 403 << richerEmployee;
    QTest::addRow("a richer employee switched off")
        << status << richer << Fields {{"statusId", "0"}} << 403 << richerEmployee;

    // Giving exactly one's own role is allowed, so "richer" means rights the caller lacks, not
    // rights equal to the caller's.
    QTest::addRow("an employee of the same role created") << add << "" << Fields {{"roleId", "3"}} << 200 << "添加成功";
    QTest::addRow("a poorer employee created") << add << "" << Fields {{"roleId", "4"}} << 200 << "添加成功";
    QTest::addRow("a peer's password") << edit << peer << Fields {{"password", newPassword}} << 200 << "修改成功";
    QTest::addRow("a poorer employee's details")
        << edit << poorer << Fields {{"name", "赵教练二"}} << 200 << "修改成功";
    QTest::addRow("own details") << edit << self << Fields {{"name", "周前台二"}} << 200 << "修改成功";
    QTest::addRow("a poorer employee moved to the same role")
        << role << poorer << Fields {{"roleId", "3"}} << 200 << "设置成功";
    // Moving a peer down to the home-only role is allowed.
    QTest::addRow("a peer moved to a poorer role") << role << peer << Fields {{"roleId", "4"}} << 200 << "设置成功";
    QTest::addRow("a poorer employee switched off")
        << status << poorer << Fields {{"statusId", "0"}} << 200 << "已停用";
}

void ServiceStaffTest::noRightIsTakenThatWasNotGiven()
{
    QFETCH(QString, path);
    QFETCH(QString, target);
    QFETCH(Fields, changes);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Sets role 3 to home plus staff management and role 4 to home only, so each row's outcome
    // depends on these rights alone.
    accepted(QStringLiteral("/setting/save_role_permission"),
        {{"roleString", QStringList {kAllowAll, kStaffManagement, kHomeOnly, kFinance}.join(QLatin1Char('&'))}});
    // Creates the front-desk employee of role 3 who makes every request in this test.
    accepted(QStringLiteral("/setting/create_employee"), employeeFields());
    const QByteArray staff = m_client->signIn(QStringLiteral("13912345678"), QStringLiteral("desk123"));
    QVERIFY(!staff.isEmpty());

    Fields fields;
    // Adds take a fresh employee's form with a new mobile and e-mail. Edits take the target's
    // listed row, and role and status commands take the target's id joined with the row's changes
    // by `with`.
    if (target.isEmpty()) {
        fields = employeeFields(
            with({{"name", "新员工"}, {"mobile", "13912349999"}, {"email", "new@venue.example"}}, changes));
    } else if (path.endsWith(QLatin1String("edit_employee_info"))) {
        const Json row = listedEmployee(target);
        QVERIFY(row.is_object());
        fields = editFields(row, changes);
    } else {
        fields
            = with({{"employeeId", scalar(QStringLiteral("SELECT id FROM employees WHERE mobile = '%1'").arg(target))}},
                changes);
    }
    const QString before = snapshot();
    const Json reply = post(path, fields, staff);
    QCOMPARE(codeOf(reply), code);
    QCOMPARE(infoText(reply), message);
    // A success must change something in the tables; a refusal must change nothing.
    if (code == 200)
        QVERIFY(snapshot() != before);
    else
        QCOMPARE(snapshot(), before);
    // Whatever was asked, the one who asked holds what they were given.
    QCOMPARE(scalar(QStringLiteral("SELECT role FROM employees WHERE mobile = '13912345678'")), QStringLiteral("3"));
    // Role 3 has module 3 cleared, so whatever happened above, the caller still cannot use a
    // member command.
    QCOMPARE(codeOf(post(QStringLiteral("/member/recharge_card"),
                 {{"customerId", "1"}, {"cardId", "1600000001"}, {"rechargeNum", "100"}, {"rechargeMoney", "100"},
                     {"payTypeId", "1"}, {"remark", ""}},
                 staff)),
        403);
}

// Checks that the list shows a handle, not the stored hash or the digest. Sending the handle back
// keeps the password, clear text is refused, and a new digest replaces it.
void ServiceStaffTest::listedPasswordIsAHandleThatKeepsThePassword()
{
    // The employee goes into the first organisation's department so that the listed department
    // name can be checked too.
    accepted(QStringLiteral("/setting/create_employee"), employeeFields({{"department", m_department}}));
    const QString stored = scalar(QStringLiteral("SELECT password_hash FROM employees WHERE mobile = '13912345678'"));
    Json row = listedEmployee(QStringLiteral("13912345678"));
    const QString handle = QString::fromStdString(row["password"].get<std::string>());
    // The edit field (letters and digits, at most 32) holds it whole.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{1,32}$")).match(handle).hasMatch());
    // The handle appears nowhere in the stored hash, so the list does not reveal the hash.
    QVERIFY(!stored.contains(handle));
    QVERIFY(handle != ServiceTestClient::digest(QStringLiteral("desk123")));
    QCOMPARE(QString::fromStdString(row["deptName"].get<std::string>()), QStringLiteral("保洁部"));

    // An edit that sends the handle back keeps the stored hash...
    accepted(QStringLiteral("/setting/edit_employee_info"), editFields(row, {{"name", "周前台二"}}));
    // The hash is unchanged, and the old password still signs in.
    QCOMPARE(scalar(QStringLiteral("SELECT password_hash FROM employees WHERE mobile = '13912345678'")), stored);
    QVERIFY(!m_client->signIn(QStringLiteral("13912345678"), QStringLiteral("desk123")).isEmpty());
    // ... a clear text is refused ...
    const Json refused
        = post(QStringLiteral("/setting/edit_employee_info"), editFields(row, {{"password", "desk1234"}}));
    QCOMPARE(infoText(refused), QStringLiteral("密码格式不正确"));
    // ... and a new digest replaces the password.
    row = listedEmployee(QStringLiteral("13912345678"));
    accepted(QStringLiteral("/setting/edit_employee_info"),
        editFields(row, {{"password", ServiceTestClient::digest(QStringLiteral("newpass1"))}}));
    const QString replaced = scalar(QStringLiteral("SELECT password_hash FROM employees WHERE mobile = '13912345678'"));
    QVERIFY(replaced != stored);
    // The new stored value is an Argon2id hash of the digest, not the digest itself.
    QVERIFY(replaced.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(m_client->signIn(QStringLiteral("13912345678"), QStringLiteral("desk123")).isEmpty());
    QVERIFY(!m_client->signIn(QStringLiteral("13912345678"), QStringLiteral("newpass1")).isEmpty());
    // After the password changes, the list gives a different handle.
    QVERIFY(
        QString::fromStdString(listedEmployee(QStringLiteral("13912345678"))["password"].get<std::string>()) != handle);
}

void ServiceStaffTest::departmentWithEmployeesStays()
{
    accepted(QStringLiteral("/setting/create_employee"), employeeFields({{"department", m_department}}));
    // A department that still has employees is refused with 409 and stays in the table.
    const Json refused = post(QStringLiteral("/setting/delete_department"), {{"id", m_department}});
    QCOMPARE(codeOf(refused), 409);
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM departments WHERE id = %1").arg(m_department)),
        QStringLiteral("1"));
    // Descriptions stay as typed: blanks and line breaks included.
    accepted(QStringLiteral("/setting/create_department"), {{"name", "空部门"}, {"desc", "一 二\n三"}});
    QCOMPARE(scalar(QStringLiteral("SELECT description FROM departments WHERE name = '空部门'")),
        QStringLiteral("一 二\n三"));
    const QString empty = scalar(QStringLiteral("SELECT id FROM departments WHERE name = '空部门'"));
    // A department with no employees can be deleted.
    accepted(QStringLiteral("/setting/delete_department"), {{"id", empty}});
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM departments WHERE name = '空部门'")), QStringLiteral("0"));
}

// Each row is a role string and whether it must be taken. The same string is checked by
// parseRoleString and by the save route.
void ServiceStaffTest::roleStringIsReadWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addRow("the four seeded roles") << roleString(kDeskWithoutMembers) << true;
    // Module 3 with status 3 and one cleared function is a valid mix; both replacements are needed
    // for the string to be taken.
    QTest::addRow("a mixed module") << roleString(
        QString(kAllowAll).replace("302-1", "302-0").replace(",3-1,", ",3-3,"))
                                    << true;
    // The string must have exactly four groups, one for each of roles 2 to 5.
    QTest::addRow("three groups") << QStringList {kAllowAll, kAllowAll, kAllowAll}.join('&') << false;
    QTest::addRow("five groups") << QStringList {kAllowAll, kAllowAll, kAllowAll, kAllowAll, kAllowAll}.join('&')
                                 << false;
    // A module's status is 0, 1 or 3, so 2 is refused.
    QTest::addRow("module status 2") << roleString(QString(kCoach).replace("1-1,2-1", "1-2,2-1")) << false;
    QTest::addRow("function status 3") << roleString(QString(kAllowAll).replace("301-1", "301-3")) << false;
    QTest::addRow("module 7") << roleString(kAllowAll + ",7-1") << false;
    QTest::addRow("module missing") << roleString(QString(kCoach).replace("1-1,", "")) << false;
    QTest::addRow("module twice") << roleString(kCoach + ",1-1") << false;
    // Function 401 belongs to module 4, so putting it where 301 stood leaves module 3 short of a
    // function and module 4 with one twice.
    QTest::addRow("another module's function") << roleString(QString(kAllowAll).replace("301-1", "401-1")) << false;
    QTest::addRow("function missing") << roleString(QString(kAllowAll).replace(",303-1", "")) << false;
    // A ticked module (status 1) must have every function ticked.
    QTest::addRow("ticked module with an unticked function")
        << roleString(QString(kAllowAll).replace("302-1", "302-0")) << false;
    // Status 3 is refused when all of the module's functions are ticked.
    QTest::addRow("mixed module without a mix") << roleString(QString(kAllowAll).replace(",3-1,", ",3-3,")) << false;
    // Module 2 has no functions, so it cannot be mixed.
    QTest::addRow("status 3 without functions") << roleString(QString(kCoach).replace(",2-1,", ",2-3,")) << false;
    // Ids are read as written: "01" is not module 1.
    QTest::addRow("leading zero") << roleString(QString(kCoach).replace("1-1,", "01-1,")) << false;
    QTest::addRow("blank") << roleString(QString(kCoach).replace("1-1,", "1- 1,")) << false;
    // A trailing comma leaves an empty entry, which is refused.
    QTest::addRow("trailing comma") << roleString(kCoach + ",") << false;
    QTest::addRow("empty") << QString() << false;
}

void ServiceStaffTest::roleStringIsReadWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, taken);
    // The parser alone must agree with the row before the route is tried.
    QCOMPARE(booking::StaffRules::parseRoleString(text).has_value(), taken);
    const QString administrator
        = scalar(QStringLiteral("SELECT group_concat(module || '-' || func || '-' || status) FROM role_permissions "
                                "WHERE org_id = 1 AND role = 1"));
    const QString before = snapshot();
    const Json reply = post(QStringLiteral("/setting/save_role_permission"), {{"roleString", text}});
    // The route answers 200 exactly when the parser takes the string, and 400 otherwise with no
    // change to the tables.
    QCOMPARE(codeOf(reply), taken ? 200 : 400);
    if (!taken)
        QCOMPARE(snapshot(), before);
    // Role 1 is never in the string, so its rows stay as they were even after a save that is
    // taken.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(module || '-' || func || '-' || status) FROM role_permissions "
                                   "WHERE org_id = 1 AND role = 1")),
        administrator);
    // The other organisation's permissions are its own.
    QCOMPARE(
        scalar(QStringLiteral("SELECT count(*) FROM role_permissions WHERE org_id != 1 AND status = 0 AND role = 2")),
        QStringLiteral("0"));
}

// Checks that rights come from the role at each request. A saved change or a new role takes effect
// on the next request with the same token, while sign-in reports the role's modules anew.
void ServiceStaffTest::permissionsReachTheNextSignInAndEveryRoute()
{
    accepted(QStringLiteral("/setting/create_employee"), employeeFields());
    const Json signedIn = m_client->get(QStringLiteral("/account/login"),
        {{"account", "13912345678"}, {"password", ServiceTestClient::digest("desk123")}});
    // Sign-in lists the modules with a nonzero status: the seeded front desk has modules 1, 2 and
    // 3.
    QCOMPARE(QString::fromStdString(signedIn["roleStr"].get<std::string>()), QStringLiteral("1,2,3"));
    const QByteArray desk = QByteArray::fromStdString(signedIn["token"].get<std::string>());
    const Fields customers {
        {"statusId", ""}, {"gender", ""}, {"searchType", "1"}, {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}};
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/member/get_customer_card_list"),
                 {{"cardTypeId", ""}, {"statusId", ""}, {"startTime", ""}, {"endTime", ""}, {"searchType", "1"},
                     {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}},
                 desk)),
        200);
    // What the role lacks the service refuses, whatever the client shows.
    QCOMPARE(
        codeOf(m_client->get(QStringLiteral("/setting/get_employee_list"), {{"page", "0"}, {"pageSize", "20"}}, desk)),
        403);
    QCOMPARE(codeOf(post(QStringLiteral("/setting/create_department"), {{"name", "越权"}, {"desc", ""}}, desk)), 403);
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/finance/get_bill_list"), {}, desk)), 403);
    // The shell's caches are every role's.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_payment_pattern"), {}, desk)), 200);

    // After the save, role 3 has module 3 cleared (kDeskWithoutMembers).
    accepted(QStringLiteral("/setting/save_role_permission"), {{"roleString", roleString(kDeskWithoutMembers)}});
    // The token stays good; members are refused from now on; the sections
    // change at the next sign-in.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/home/today_report"), {}, desk)), 200);
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/member/get_customer_card_list"),
                 {{"cardTypeId", ""}, {"statusId", ""}, {"startTime", ""}, {"endTime", ""}, {"searchType", "1"},
                     {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}},
                 desk)),
        403);
    // Booking's member picker still reads customers.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/member/get_customer_list"), customers, desk)), 200);
    const Json again = m_client->get(QStringLiteral("/account/login"),
        {{"account", "13912345678"}, {"password", ServiceTestClient::digest("desk123")}});
    // Module 3 is now gone from the list of modules.
    QCOMPARE(QString::fromStdString(again["roleStr"].get<std::string>()), QStringLiteral("1,2"));

    // A new role: the token keeps working, with the new role's rights.
    const QString id = scalar(QStringLiteral("SELECT id FROM employees WHERE mobile = '13912345678'"));
    // Role 5 is kFinance from the seeded permissions, with modules 1, 4 and 5.
    accepted(QStringLiteral("/setting/edit_employee_role"), {{"employeeId", id}, {"roleId", "5"}});
    // (Past the rights, the list asks for its dates.)
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/finance/get_bill_list"), {}, desk)), 400);
    const Json finance = m_client->get(QStringLiteral("/account/login"),
        {{"account", "13912345678"}, {"password", ServiceTestClient::digest("desk123")}});
    // Sign-in now reports role 5's modules.
    QCOMPARE(QString::fromStdString(finance["roleStr"].get<std::string>()), QStringLiteral("1,4,5"));
}

void ServiceStaffTest::onlyTheSystemAdministratorSavesPermissions_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("deskRights");
    // Staff management is all the front desk may do, which is what the list
    // of permissions sits in.
    const QString staffOnly = QStringLiteral("1-0,2-0,3-0,301-0,302-0,303-0,4-0,401-0,402-0,5-0,501-0,502-0,6-3,601-0,"
                                             "602-1,603-0,604-0");
    // The staff-only rights even clear home; the front desk still reads the permission list
    // through module 6.
    QTest::addRow("front desk managing staff") << QStringLiteral("3") << staffOnly;
    // The manager holds every right in roleString's first group, yet must still be refused.
    QTest::addRow("shop manager with every right") << QStringLiteral("2") << kDeskWithoutMembers;
}

void ServiceStaffTest::onlyTheSystemAdministratorSavesPermissions()
{
    QFETCH(QString, role);
    QFETCH(QString, deskRights);
    accepted(QStringLiteral("/setting/save_role_permission"), {{"roleString", roleString(deskRights)}});
    accepted(QStringLiteral("/setting/create_employee"), employeeFields({{"roleId", role}}));
    const QByteArray staff = m_client->signIn(QStringLiteral("13912345678"), QStringLiteral("desk123"));
    QVERIFY(!staff.isEmpty());
    // It may manage staff...
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_role_permission"), {}, staff)), 200);

    // ...but not give itself, or any role, more rights.
    const QString before = snapshot();
    // A save that would grant every right to every role, sent by an employee who is not the system
    // administrator.
    const Json refused = post(QStringLiteral("/setting/save_role_permission"),
        {{"roleString", QStringList {kAllowAll, kAllowAll, kAllowAll, kAllowAll}.join(QLatin1Char('&'))}}, staff);
    QCOMPARE(codeOf(refused), 403);
    QCOMPARE(infoText(refused), QStringLiteral("没有该功能的权限"));
    QCOMPARE(snapshot(), before);
    // Only the front-desk row lacks member rights; the manager keeps them.
    if (role == QLatin1String("3")) {
        QCOMPARE(codeOf(post(QStringLiteral("/member/recharge_card"),
                     {{"customerId", "1"}, {"cardId", "1600000001"}, {"rechargeNum", "100"}, {"rechargeMoney", "100"},
                         {"payTypeId", "1"}, {"remark", ""}},
                     staff)),
            403);
    }
    // The system administrator still saves them.
    accepted(QStringLiteral("/setting/save_role_permission"), {{"roleString", roleString(kAllowAll)}});
}

// Checks that a listed handle stops working once the stored hash changes, so a stale edit form
// cannot keep or overwrite the password.
void ServiceStaffTest::aHandleOfAnOlderHashIsNoNewPassword()
{
    accepted(QStringLiteral("/setting/create_employee"), employeeFields());
    const Json listed = listedEmployee(QStringLiteral("13912345678"));
    // The password changes after the list was read (here a new hash of the
    // same password, as a sign-in renews an older one).
    exec(QStringLiteral("UPDATE employees SET password_hash = password_hash || 'x' WHERE mobile = '13912345678'"));
    // Taken after the direct update, so only the command's own writes are compared.
    const QString before = snapshot();
    const Json refused
        = post(QStringLiteral("/setting/edit_employee_info"), editFields(listed, {{"name", "周前台二"}}));
    // The handle no longer matches the stored hash, so the edit is refused with 409 and nothing
    // changes.
    QCOMPARE(codeOf(refused), 409);
    QCOMPARE(infoText(refused), QStringLiteral("员工信息已变更，请刷新后重试"));
    QCOMPARE(snapshot(), before);
    // A fresh list gives the handle that keeps it.
    accepted(QStringLiteral("/setting/edit_employee_info"),
        editFields(listedEmployee(QStringLiteral("13912345678")), {{"name", "周前台二"}}));
    QCOMPARE(
        scalar(QStringLiteral("SELECT name FROM employees WHERE mobile = '13912345678'")), QStringLiteral("周前台二"));
}

// Checks that switching an employee off ends their session at once and blocks sign-in, and that
// switching them on again does not revive the old token.
void ServiceStaffTest::switchedOffEmployeeIsRefusedAtOnce()
{
    accepted(QStringLiteral("/setting/create_employee"), employeeFields());
    const QByteArray desk = m_client->signIn(QStringLiteral("13912345678"), QStringLiteral("desk123"));
    QVERIFY(!desk.isEmpty());
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/home/today_report"), {}, desk)), 200);
    const QString id = scalar(QStringLiteral("SELECT id FROM employees WHERE mobile = '13912345678'"));
    accepted(QStringLiteral("/setting/edit_employee_status"), {{"statusId", "0"}, {"employeeId", id}});
    // The token that worked a moment ago is refused with 401 at once.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/home/today_report"), {}, desk)), 401);
    const Json refused = m_client->get(QStringLiteral("/account/login"),
        {{"account", "13912345678"}, {"password", ServiceTestClient::digest("desk123")}});
    // Sign-in with the right password is refused with 403 while the account is switched off.
    QCOMPARE(codeOf(refused), 403);
    // Switched on again, a new sign-in works; the old token stays spent.
    accepted(QStringLiteral("/setting/edit_employee_status"), {{"statusId", "1"}, {"employeeId", id}});
    // The old token stays refused; only a new sign-in works.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/home/today_report"), {}, desk)), 401);
    QVERIFY(!m_client->signIn(QStringLiteral("13912345678"), QStringLiteral("desk123")).isEmpty());
}

// Each row changes the caller, the caller's role or the target's role directly in the database
// while the command waits on password hashing. The command must judge by what holds after hashing.
void ServiceStaffTest::aCommandLooksAtItsCallerAgainAfterHashing_data()
{
    // Who asks is 周前台 of role 3, which may manage staff and see home; the
    // command adds an employee of role 4 (home only) or gives 赵教练 (role 4)
    // a new password, and `meanwhile` runs while the password is hashed.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString add = QStringLiteral("/setting/create_employee");
    const QString edit = QStringLiteral("/setting/edit_employee_info");
    // A query that changes nothing, for the rows that must succeed.
    const QString nothing = QStringLiteral("SELECT 1");
    const QString rightTaken
        = QStringLiteral("UPDATE role_permissions SET status = 0 WHERE org_id = 1 AND role = 3 AND module = 6");
    const QString movedDown = QStringLiteral("UPDATE employees SET role = 4 WHERE mobile = '13912345678'");
    const QString switchedOff = QStringLiteral("UPDATE employees SET status = 0 WHERE mobile = '13912345678'");
    const QString roleRaised
        = QStringLiteral("UPDATE role_permissions SET status = 1 WHERE org_id = 1 AND role = 4 AND module = 3");
    const QString passwordReset
        = QStringLiteral("UPDATE employees SET password_hash = password_hash || 'x' WHERE mobile = '13912345678'");
    const QString noRight = QStringLiteral("没有该功能的权限");
    const QString off = QStringLiteral("账号已停用，请联系管理员");
    QTest::addRow("an employee added") << add << nothing << 200 << "添加成功";
    QTest::addRow("an employee added by one whose right is taken") << add << rightTaken << 403 << noRight;
    QTest::addRow("an employee added by one moved to a role without it") << add << movedDown << 403 << noRight;
    QTest::addRow("an employee added by one switched off") << add << switchedOff << 403 << off;
    // Role 4 gains module 3, which the caller's role 3 lacks, so adding an employee of role 4 now
    // exceeds the caller's rights.
    QTest::addRow("an employee added in a role raised past the caller's")
        << add << roleRaised << 403 << "不能设置权限超出自己的角色";
    QTest::addRow("an employee added by one whose sessions ended")
        << add << passwordReset << 401 << "登录已失效，请重新登录";
    QTest::addRow("a password given") << edit << nothing << 200 << "修改成功";
    QTest::addRow("a password given by one whose right is taken") << edit << rightTaken << 403 << noRight;
    QTest::addRow("a password given by one switched off") << edit << switchedOff << 403 << off;
    // The edit's target holds role 4, so raising role 4 makes the target richer than the caller.
    QTest::addRow("a password given to a role raised past the caller's")
        << edit << roleRaised << 403 << "不能修改权限超出自己的员工";
}

void ServiceStaffTest::aCommandLooksAtItsCallerAgainAfterHashing()
{
    QFETCH(QString, path);
    QFETCH(QString, meanwhile);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Same permissions as in noRightIsTakenThatWasNotGiven: role 3 manages staff and sees home,
    // and role 4 sees home only.
    accepted(QStringLiteral("/setting/save_role_permission"),
        {{"roleString", QStringList {kAllowAll, kStaffManagement, kHomeOnly, kFinance}.join(QLatin1Char('&'))}});
    accepted(QStringLiteral("/setting/create_employee"), employeeFields());
    const QByteArray staff = m_client->signIn(QStringLiteral("13912345678"), QStringLiteral("desk123"));
    QVERIFY(!staff.isEmpty());
    const QString newPassword = ServiceTestClient::digest(QStringLiteral("taken123"));
    // The add sends a new role-4 employee. The edit gives the role-4 coach a new digest, and both
    // commands hash a password.
    const Fields fields = path.endsWith(QLatin1String("create_employee"))
        ? employeeFields(
            {{"name", "新员工"}, {"mobile", "13912349999"}, {"email", "new@venue.example"}, {"roleId", "4"}})
        : editFields(listedEmployee(QStringLiteral("13800138003")), {{"password", newPassword}});

    // The request is sent through its own QNetworkAccessManager because it will not finish until
    // hashing is let through.
    holdHashingBack();
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(m_fixture->baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader(QByteArrayLiteral("authorization"), staff);
    // The reply is declared after the manager, so it is destroyed first.
    const std::unique_ptr<QNetworkReply> reply(manager.post(request, ServiceTestClient::encode(fields)));
    // Waits until the service is actually hashing, so the `meanwhile` query lands after the
    // command's first checks and before its writes.
    QTRY_COMPARE(m_fixture->service().passwordChecksPending(), 1);
    exec(meanwhile);
    // Taken after `meanwhile`, so only the command's own writes can change it.
    const QString before = snapshot();
    letHashingThrough();
    // The reply finishes only once hashing goes on, and QTRY_VERIFY keeps the event loop turning
    // until then.
    QTRY_VERIFY(reply->isFinished());
    const QByteArray body = reply->readAll();
    // The body is parsed with exceptions turned off, so the code and message checks below report a
    // body that isn't JSON instead of the parse throwing.
    const Json answer = Json::parse(body.begin(), body.end(), nullptr, false);
    QCOMPARE(codeOf(answer), code);
    QCOMPARE(infoText(answer), message);
    // A command that goes through must write; one refused after hashing must leave every table as
    // `meanwhile` left it.
    if (code == 200)
        QVERIFY(snapshot() != before);
    else
        QCOMPARE(snapshot(), before);
}

// Runs the test object with a QCoreApplication and no GUI; the network and QTRY macros need its
// event loop.
QTEST_GUILESS_MAIN(ServiceStaffTest)
#include "test_service_staff.moc"
