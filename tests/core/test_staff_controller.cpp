/*
 * Exercises StaffSettingController, the staff part of SettingController, against a
 * ScriptedHttpServer that answers each path with scripted JSON and records every request, so tests
 * can inspect paths, query strings and form bodies. Before each test, init starts a fresh server
 * whose default answer is a refusal, points NetworkTool at it, registers a new SettingController
 * and takes its staff controller. After each test, cleanup waits for settle and then resets the
 * registry, the feedback recorder and the server. The anonymous-namespace helpers build service
 * replies for employees, departments and role permissions, and decode form-encoded bodies into
 * ordered key-value pairs, so tests check field order as well as values. Data-driven tests pass
 * Step lambdas that alter the form before the action under test.
 */
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/staff_logic.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "session/controller_registry.h"
#include "tools/code_utils.h"
#include "tools/storage_keys.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace {

using Step = std::function<void(StaffSettingController &)>;

// Default answer for any unscripted path: a code 500 reply, so a request a test did not plan for
// fails instead of succeeding by accident.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";
// Password value carried by every listed employee row; the edit tests expect it sent back as it is
// while the password field keeps it.
const QString kListed = QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9");

// Builds a code-200 reply whose info is the given message; tests expect that message as the
// success toast, e.g. ok("添加成功") gives the toast "添加成功".
QByteArray ok(const QByteArray &message)
{
    return R"({"code":200,"info":")" + message + R"("})";
}

// Rows are spliced into the info array unchanged, so departments("") yields a successful reply
// with an empty list.
QByteArray departments(const QByteArray &rows)
{
    return R"({"code":200,"info":[)" + rows + "]}";
}

// Department ids 1 and 2; once loaded they give two form choices and three filter choices, the
// extra one being the leading "all" entry.
const QByteArray kTwoDepartments
    = departments(R"({"id":1,"name":"前台部","desc":""},{"id":2,"name":"教练部","desc":""})");

// A listed employee as the service sends one.
QByteArray employeeRow(const QByteArray &id, const QByteArray &name, const QByteArray &mobile,
    const QByteArray &extra
    = R"("gender":1,"role":3,"statusId":1,"birthMonth":3,"birthDay":5,"joinDate":"2024-03-01 00:00:00")")
{
    // extra is spliced after deptName unchanged, so it must be comma-separated JSON members
    // without braces. The default gives birth month 3, day 5, role 3 and status 1, which the edit
    // test expects back as "03", "05", "3" and "1".
    return R"({"employeeId":)" + id + R"(,"employeeIcon":"assets/images/avatar2.png","employeeName":")" + name
        + R"(","mobile":")" + mobile + R"(","email":"zhou@venue.cn","password":")" + kListed.toLatin1()
        + R"(","deptId":1,"deptName":"前台部",)" + extra + "}";
}

// total is written apart from the rows, so a reply can state a total that differs from the number
// of rows it holds.
QByteArray employees(const QByteArray &rows, int total)
{
    return R"({"code":200,"total":)" + QByteArray::number(total) + R"(,"info":[)" + rows + "]}";
}

EmployeeModel listed(const QByteArray &row)
{
    // Both the parse result and the converted model are dereferenced directly, so the row must be
    // valid JSON that EmployeeModel accepts.
    return *EmployeeModel::fromJson(*JsonUtils::parse(row));
}

// The modules of one role with every status given.
QByteArray roleModules(int role, const QByteArray &moduleStatuses)
{
    // moduleStatuses is inserted as raw JSON, so callers pass a whole array such as kModules or
    // "[]".
    return R"({"role":)" + QByteArray::number(role) + R"(,"modules":)" + moduleStatuses + "}";
}

// Four modules; module 3 has status 3 with functions 301 and 303 ticked and 302 unticked, module 6
// has status 0. In the tick tests, 1 goes with all functions ticked, 0 with none and 3 with some.
const QByteArray kModules = R"([{"module":1,"status":1,"funcs":[]},{"module":2,"status":1,"funcs":[]},
    {"module":3,"status":3,"funcs":[{"func":301,"status":1},{"func":302,"status":0},{"func":303,"status":1}]},
    {"module":6,"status":0,"funcs":[]}])";

// Reply with roles 1 to 5 in order, each holding kModules, which is the shape the save path
// accepts.
QByteArray fiveRoles()
{
    QByteArray roles;
    for (int role = 1; role <= 5; ++role)
        roles += (role > 1 ? "," : "") + roleModules(role, kModules);
    return R"({"code":200,"info":[)" + roles + "]}";
}

// The add form filled so that every check passes.
void fillForm(StaffSettingController &c)
{
    // Every value passes the form checks: an 11-digit mobile, a password of exactly six characters
    // (five is rejected) and a role label for the add form.
    c.employeeNameController.setText(QStringLiteral("周前台"));
    c.employeeMobileController.setText(QStringLiteral("13912345678"));
    c.employeeEmailController.setText(QStringLiteral("zhou@venue.cn"));
    c.employeePasswordController.setText(QStringLiteral("abc123"));
    c.setFormRoleLabel(QStringLiteral("前台"));
}

// Splits a form-encoded body on '&' and each pair at its first '=', keeping order and duplicates.
// An empty body yields one pair of two empty strings; a pair without '=' gives indexOf -1, so
// left(-1) and mid(0) both return the whole pair as key and value.
QList<QPair<QString, QString>> fieldsOf(const QByteArray &encoded)
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : encoded.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // Each part is decoded separately, so an encoded '=' or '&' inside a value does not move
        // the split points.
        fields.append({FormEncoding::decodeComponent(pair.left(eq)), FormEncoding::decodeComponent(pair.mid(eq + 1))});
    }
    return fields;
}

// Returns the first match; the "<absent>" marker differs from an empty value, so a test expecting
// "" still fails when the key was never sent.
QString valueOf(const QList<QPair<QString, QString>> &fields, const QString &key)
{
    for (const auto &[name, value] : fields) {
        if (name == key)
            return value;
    }
    return QStringLiteral("<absent>");
}

// Keys in the order they were sent, so a comparison with a QStringList checks order and count as
// well as names.
QStringList keysOf(const QList<QPair<QString, QString>> &fields)
{
    QStringList keys;
    for (const auto &field : fields)
        keys.append(field.first);
    return keys;
}

} // namespace

// Registers the Step lambda type so QTest data columns can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(Step)

class TestStaffController : public QObject {
    Q_OBJECT
public:
    // QTest calls initMain once, before the application object exists, so the isolation from
    // TestEnv covers the whole run.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init()
    {
        // A new server per test, so requests() only holds what the current test caused.
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        // A script without a path is the fallback for every path a test does not script itself.
        m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        m_feedback = std::make_unique<RecordingFeedback>();
        // The registry owns the controller; m_settings and m_staff are plain pointers that become
        // invalid at resetForTesting in cleanup.
        m_settings = ControllerRegistry::put(std::make_unique<SettingController>());
        m_staff = m_settings->staff();
    }

    void cleanup()
    {
        // Waits for pending work before tearing down, so a late reply never reaches a controller
        // or server that is already gone.
        QVERIFY(settle());
        ControllerRegistry::resetForTesting();
        m_feedback.reset();
        m_server.reset();
    }

    void formChecksStopAtTheFirst_data();
    void formChecksStopAtTheFirst();
    void addRequestInItsOrder_data();
    void addRequestInItsOrder();
    void editSendsTheListedPasswordWhileUntouched_data();
    void editSendsTheListedPasswordWhileUntouched();
    void editFillsTheForm_data();
    void editFillsTheForm();
    void ownRecordUpdatesTheShell_data();
    void ownRecordUpdatesTheShell();
    void listKeysInOrderAndFiltersKeepThePage();
    void olderEmployeeAnswerIsDropped();
    void statusSwitchWaitsForTheService();
    void roleDialogOffersFourAndSendsCodes();
    void departmentLoadsDoNotDoubleTheChoices();
    void departmentLoadKeepsAShownDepartment();
    void departmentDescriptionOnAddAndEdit();
    void roleStringOfTheExample();
    void statusesSentAsTexts();
    void ticksFollowTheirFunctions_data();
    void ticksFollowTheirFunctions();
    void administratorIsReadOnly();
    void saveNeedsFiveRolesInOrder_data();
    void saveNeedsFiveRolesInOrder();
    void avatarPickedOnlyWhenMarked();
    void signOutForgetsTheStaff();

private:
    // Matches the path alone; the query string is kept separately in request.query, so requests to
    // one path with different filters all count.
    QList<ScriptedHttpServer::Request> requestsTo(const QByteArray &path) const
    {
        QList<ScriptedHttpServer::Request> found;
        for (const auto &request : m_server->requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // An empty list when nothing was sent lets a comparison fail with a diff instead of reading
    // past the end.
    QList<QPair<QString, QString>> lastBody(const QByteArray &path)
    {
        const auto found = requestsTo(path);
        return found.isEmpty() ? QList<QPair<QString, QString>>() : fieldsOf(found.last().body);
    }
    // Answers may overtake each other on their connections: wait for the
    // load itself.
    void loadPermissions(const QByteArray &reply)
    {
        // Scripted by path, so repeated loads in one test each get this reply until it is
        // replaced.
        m_server->setScript("/setting/get_role_permission", ScriptedHttpServer::answer(200, reply));
        // The spy exists before the call so an emission during the call is not missed; it waits on
        // the load itself rather than on a request count.
        QSignalSpy loaded(m_staff, &StaffSettingController::rolePermissionsChanged);
        m_staff->getEmployeePermissionList();
        QTRY_VERIFY(loaded.count() > 0);
    }
    void loadDepartments()
    {
        // Created before the call because the first emission happens as the load is asked for,
        // before any answer.
        QSignalSpy changed(m_staff, &StaffSettingController::departmentListChanged);
        m_staff->getDepartmentListData();
        // Once as it asks, once with the answer.
        QTRY_COMPARE(changed.count(), 2);
    }
    // Waits until at least count toasts exist, so a test that already saw one toast passes 2 to
    // wait for the next.
    void waitForToast(qsizetype count = 1) { QTRY_VERIFY(m_feedback->toasts.size() >= count); }

    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<RecordingFeedback> m_feedback;
    SettingController *m_settings = nullptr;
    StaffSettingController *m_staff = nullptr;
};

// Each row fills the form, applies one spoil and names the single warning expected, or an empty
// string when the request must go out; the same rows run for both the add and the edit form.
void TestStaffController::formChecksStopAtTheFirst_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<Step>("spoil");
    QTest::addColumn<QString>("warning");
    // Takes a pointer to one TextController member, so one helper can spoil any text field; an
    // empty value clears it.
    const auto text = [](TextController StaffSettingController::*field, const QString &value) {
        return Step([field, value](StaffSettingController &c) { (c.*field).setText(value); });
    };
    for (const bool edit : {false, true}) {
        const char *form = edit ? "edit" : "add";
        QTest::addRow("%s: no name", form)
            << edit << text(&StaffSettingController::employeeNameController, {}) << "请输入员工姓名";
        QTest::addRow("%s: no mobile", form)
            << edit << text(&StaffSettingController::employeeMobileController, {}) << "请输入员工手机号";
        // Ten digits fails while fillForm's eleven pass, so the length boundary sits between these
        // two.
        QTest::addRow("%s: mobile of 10 digits", form)
            << edit << text(&StaffSettingController::employeeMobileController, "1391234567") << "手机号不正确";
        QTest::addRow("%s: no e-mail", form)
            << edit << text(&StaffSettingController::employeeEmailController, {}) << "请输入员工邮箱";
        QTest::addRow("%s: bad e-mail", form)
            << edit << text(&StaffSettingController::employeeEmailController, "a@b") << "邮箱格式不正确";
        QTest::addRow("%s: no password", form)
            << edit << text(&StaffSettingController::employeePasswordController, {}) << "请输入密码";
        // Five characters gives the warning and the next row's six does not, so six is the
        // shortest accepted password.
        QTest::addRow("%s: password of 5", form)
            << edit << text(&StaffSettingController::employeePasswordController, "abc12") << "密码长度必须大于6位";
        QTest::addRow("%s: password of 6", form)
            << edit << text(&StaffSettingController::employeePasswordController, "abc123") << QString();
        // Only the add form asks for a role.
        QTest::addRow("%s: no role", form)
            << edit << Step([](StaffSettingController &c) { c.setFormRoleLabel(QString()); })
            << (edit ? QString() : QStringLiteral("请设置员工角色"));
    }
    // Name and mobile both cleared: only the name warning is expected, which shows the checks stop
    // at the first failure in form order.
    QTest::addRow("name checked before mobile") << false << Step([](StaffSettingController &c) {
        c.employeeNameController.clear();
        c.employeeMobileController.clear();
    }) << "请输入员工姓名";
}

void TestStaffController::formChecksStopAtTheFirst()
{
    QFETCH(bool, edit);
    QFETCH(Step, spoil);
    QFETCH(QString, warning);
    m_server->setScript("/setting/create_employee", ScriptedHttpServer::answer(200, ok("添加成功")));
    m_server->setScript("/setting/edit_employee_info", ScriptedHttpServer::answer(200, ok("修改成功")));
    fillForm(*m_staff);
    spoil(*m_staff);
    // Chooses the action from the row; both paths are scripted to succeed, so only the form checks
    // can block the request.
    edit ? m_staff->updateEmployee() : m_staff->createEmployee();
    // Settles before checking for absence, so a request sent late would still be counted.
    QVERIFY(settle());
    const QByteArray path = edit ? "/setting/edit_employee_info" : "/setting/create_employee";
    if (warning.isEmpty()) {
        // One request to the chosen path and no check on toasts, since the success toast arrives
        // only with the answer.
        QTRY_COMPARE(requestsTo(path).size(), 1);
    } else {
        QVERIFY(requestsTo(path).isEmpty());
        // Exactly one toast, of kind Warning, confirms that a single check fired and that nothing
        // else reported.
        QCOMPARE(m_feedback->toasts.size(), 1);
        QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Warning);
        QCOMPARE(m_feedback->lastToast(), warning);
    }
}

void TestStaffController::addRequestInItsOrder_data()
{
    // Maps a role label to the roleId sent and a "MM-DD" birthday to the month and day fields;
    // avatarTile -1 means no tile confirmed and an empty icon, otherwise tile n is sent as
    // avatar(n+1), e.g. tile 4 gives avatar5.png.
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<int>("avatarTile");
    QTest::addColumn<QString>("roleId");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("icon");
    QTest::addRow("front desk, no birthday, no avatar") << "前台"
                                                        << "" << -1 << "3"
                                                        << ""
                                                        << ""
                                                        << "";
    // The administrator label is accepted in the add form and sent as code 1; front desk is 3,
    // coach 4 and finance 5.
    QTest::addRow("administrator, 3 May, tile 0") << "系统管理员"
                                                  << "05-03" << 0 << "1"
                                                  << "05"
                                                  << "03"
                                                  << "assets/images/avatar1.png";
    QTest::addRow("coach") << "老师/教练"
                           << "12-31" << 4 << "4"
                           << "12"
                           << "31"
                           << "assets/images/avatar5.png";
    QTest::addRow("finance") << "财务"
                             << "" << -1 << "5"
                             << ""
                             << ""
                             << "";
}

void TestStaffController::addRequestInItsOrder()
{
    QFETCH(QString, role);
    QFETCH(QString, birthday);
    QFETCH(int, avatarTile);
    QFETCH(QString, roleId);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, icon);
    m_server->setScript("/setting/create_employee", ScriptedHttpServer::answer(200, ok("添加成功")));
    m_staff->openAddEmployee();
    // Opening the add form is expected to switch the settings drawer to the add panel and open it.
    QCOMPARE(m_settings->drawerIndex(), int(SettingController::AddEmployeePanel));
    QVERIFY(m_settings->drawerOpen());
    fillForm(*m_staff);
    m_staff->setFormRoleLabel(role);
    m_staff->setEmployeeBirthday(birthday);
    m_staff->setEmployeeGender(0);
    m_staff->setEmployeeJoinDate(QStringLiteral("2024-03-01"));
    // The department choice is a label and an id; only the id "1" goes into the request.
    m_staff->chooseFormDepartment({QStringLiteral("前台部"), QStringLiteral("1")});
    if (avatarTile >= 0) {
        // Marking a tile alone picks nothing; the confirm step makes it the avatar sent.
        m_staff->markAvatar(false, avatarTile);
        m_staff->confirmAvatar(false);
    }
    m_staff->createEmployee();
    waitForToast();
    const auto body = lastBody("/setting/create_employee");
    // Eleven fields in this exact order; unlike the edit request there is no id or statusId.
    QCOMPARE(keysOf(body),
        QStringList({"icon", "name", "gender", "mobile", "birthdayMonth", "birthdayDay", "email", "password",
            "joinDate", "department", "roleId"}));
    QCOMPARE(valueOf(body, "icon"), icon);
    QCOMPARE(valueOf(body, "gender"), QStringLiteral("0"));
    QCOMPARE(valueOf(body, "birthdayMonth"), month);
    QCOMPARE(valueOf(body, "birthdayDay"), day);
    // The password is sent as generateMD5 of the typed text, never as the text itself.
    QCOMPARE(valueOf(body, "password"), generateMD5(QStringLiteral("abc123")));
    QCOMPARE(valueOf(body, "joinDate"), QStringLiteral("2024-03-01"));
    QCOMPARE(valueOf(body, "department"), QStringLiteral("1"));
    QCOMPARE(valueOf(body, "roleId"), roleId);
    // After success the drawer is expected to be closed and the answer's info shown as the toast.
    QVERIFY(!m_settings->drawerOpen());
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("添加成功"));
    // The employee list reloads after the toast, so the test retries until exactly one list
    // request has arrived.
    QTRY_COMPARE(requestsTo("/setting/get_employee_list").size(), 1);
}

void TestStaffController::editSendsTheListedPasswordWhileUntouched_data()
{
    // Rows: untouched and typed away then back both send the listed value, so the controller
    // compares the text rather than noting that it was edited; a new password is sent as its MD5;
    // a confirmed tile 3 changes only the icon to avatar4.png.
    QTest::addColumn<Step>("touch");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("icon");
    QTest::addRow("untouched") << Step([](StaffSettingController &) {}) << kListed << "assets/images/avatar2.png";
    QTest::addRow("typed back") << Step([](StaffSettingController &c) {
        c.employeePasswordController.setText(QStringLiteral("x"));
        c.employeePasswordController.setText(kListed);
    }) << kListed << "assets/images/avatar2.png";
    QTest::addRow("changed") << Step(
        [](StaffSettingController &c) { c.employeePasswordController.setText(QStringLiteral("newpass1")); })
                             << generateMD5(QStringLiteral("newpass1")) << "assets/images/avatar2.png";
    QTest::addRow("new avatar") << Step([](StaffSettingController &c) {
        c.markAvatar(true, 3);
        c.confirmAvatar(true);
    }) << kListed << "assets/images/avatar4.png";
}

void TestStaffController::editSendsTheListedPasswordWhileUntouched()
{
    QFETCH(Step, touch);
    QFETCH(QString, sent);
    QFETCH(QString, icon);
    m_server->setScript("/setting/edit_employee_info", ScriptedHttpServer::answer(200, ok("修改成功")));
    // The listed row has id 7 and the default extras, so every expected value below traces back to
    // employeeRow's defaults.
    m_staff->editEmpBtnDidClick(listed(employeeRow("7", "周前台", "13912345678")));
    touch(*m_staff);
    m_staff->updateEmployee();
    waitForToast();
    const auto body = lastBody("/setting/edit_employee_info");
    // Thirteen fields in this order; id, statusId and roleId appear in the edit request but not in
    // the add request.
    QCOMPARE(keysOf(body),
        QStringList({"id", "name", "gender", "icon", "mobile", "birthdayMonth", "birthdayDay", "email", "password",
            "joinDate", "department", "statusId", "roleId"}));
    QCOMPARE(valueOf(body, "id"), QStringLiteral("7"));
    QCOMPARE(valueOf(body, "password"), sent);
    QCOMPARE(valueOf(body, "icon"), icon);
    QCOMPARE(valueOf(body, "birthdayMonth"), QStringLiteral("03"));
    QCOMPARE(valueOf(body, "birthdayDay"), QStringLiteral("05"));
    QCOMPARE(valueOf(body, "joinDate"), QStringLiteral("2024-03-01"));
    QCOMPARE(valueOf(body, "statusId"), QStringLiteral("1"));
    QCOMPARE(valueOf(body, "roleId"), QStringLiteral("3"));
    // The listed value is nowhere but in the masked field and the request.
    QVERIFY(!m_feedback->lastToast().contains(kListed));
}

void TestStaffController::editFillsTheForm_data()
{
    // Rows show how listed values fill the form: a timestamp joinDate keeps only its date part;
    // month 0 and day 0 give no birthday; a null or unpadded date gives none; a gender that is not
    // a number reads as 1; role 2 shows 店长, role 1 系统管理员, and an unknown role 9 shows 财务.
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<int>("gender");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("joinDate");
    QTest::addColumn<QString>("role");
    QTest::addRow("as listed") << QByteArray(
        R"("gender":0,"role":2,"statusId":1,"birthMonth":11,"birthDay":3,"joinDate":"2023-07-09 08:00:00")")
                               << 0 << "11-03"
                               << "2023-07-09"
                               << "店长";
    QTest::addRow("no birthday, no join date")
        << QByteArray(R"("gender":1,"role":1,"statusId":1,"birthMonth":0,"birthDay":0,"joinDate":null)") << 1 << ""
        << ""
        << "系统管理员";
    // Month 2 and day 29 come out as "02-29": both are zero-padded to two digits, and the date is
    // not checked against a calendar.
    QTest::addRow("gender not a number, short date, unknown role")
        << QByteArray(R"("gender":"男","role":9,"statusId":1,"birthMonth":2,"birthDay":29,"joinDate":"2023-7-9")") << 1
        << "02-29"
        << ""
        << "财务";
}

void TestStaffController::editFillsTheForm()
{
    QFETCH(QByteArray, extra);
    QFETCH(int, gender);
    QFETCH(QString, birthday);
    QFETCH(QString, joinDate);
    QFETCH(QString, role);
    m_staff->editEmpBtnDidClick(listed(employeeRow("7", "周前台", "13912345678", extra)));
    // Clicking edit on a row is expected to switch the drawer to the edit panel.
    QCOMPARE(m_settings->drawerIndex(), int(SettingController::EditEmployeePanel));
    QCOMPARE(m_staff->employeeGender(), gender);
    QCOMPARE(m_staff->employeeBirthday(), birthday);
    QCOMPARE(m_staff->employeeJoinDate(), joinDate);
    QCOMPARE(m_staff->formRoleLabel(), role);
    QCOMPARE(m_staff->formDepartmentLabel(), QStringLiteral("前台部"));
    QCOMPARE(m_staff->formDepartmentId(), QStringLiteral("1"));
    // The listed icon avatar2.png gives tile index 1 (its digit minus one), while the shown edit
    // avatar stays the placeholder until a tile is confirmed.
    QCOMPARE(m_staff->editAvatarIndex(), 1);
    QCOMPARE(m_staff->editAvatar(), StaffLogic::kAvatarPlaceholder);
}

void TestStaffController::ownRecordUpdatesTheShell_data()
{
    // storedMobile stands for the signed-in user. A shellName of "=" means the navigation shell
    // keeps the name it had, and an empty shellIcon means no icon was set.
    QTest::addColumn<QString>("storedMobile");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("avatarTile");
    QTest::addColumn<QString>("shellName");
    QTest::addColumn<QString>("shellIcon");
    QTest::addRow("own name and avatar") << "13912345678"
                                         << "周店长" << 0 << "周店长"
                                         << "assets/images/avatar1.png";
    QTest::addRow("own name only") << "13912345678"
                                   << "周店长" << -1 << "周店长"
                                   << "";
    // "=" : the shell keeps what it showed.
    QTest::addRow("own, unchanged") << "13912345678"
                                    << "周前台" << -1 << "="
                                    << "";
    // The stored mobile differs from the row's listed mobile, so even a changed name and a
    // confirmed avatar leave the shell alone.
    QTest::addRow("another's record") << "13800138000"
                                      << "周店长" << 0 << "="
                                      << "";
}

void TestStaffController::ownRecordUpdatesTheShell()
{
    QFETCH(QString, storedMobile);
    QFETCH(QString, newName);
    QFETCH(int, avatarTile);
    QFETCH(QString, shellName);
    QFETCH(QString, shellIcon);
    // A NavigationController registered as the shell; the staff controller is expected to reach it
    // through the registry after saving one's own record.
    auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
    const QString nameBefore = shell->userName();
    // The row is recognised as one's own by comparing this stored mobile with the listed mobile,
    // not with the one typed in the form.
    StorageKeys::userMobile.setData(storedMobile);
    m_server->setScript("/setting/edit_employee_info", ScriptedHttpServer::answer(200, ok("修改成功")));
    m_staff->editEmpBtnDidClick(listed(employeeRow("7", "周前台", "13912345678")));
    m_staff->employeeNameController.setText(newName);
    // A new mobile number of one's own in the same edit still counts.
    m_staff->employeeMobileController.setText(QStringLiteral("13912340000"));
    if (avatarTile >= 0) {
        m_staff->markAvatar(true, avatarTile);
        m_staff->confirmAvatar(true);
    }
    m_staff->updateEmployee();
    waitForToast();
    QCOMPARE(shell->userName(), shellName == QLatin1String("=") ? nameBefore : shellName);
    // The icon is set only when a tile was confirmed; with the name alone it stays empty.
    QCOMPARE(shell->userIcon(), shellIcon);
    // The stored values are the sign-in's.
    QCOMPARE(StorageKeys::userMobile.value(), storedMobile);
}

void TestStaffController::listKeysInOrderAndFiltersKeepThePage()
{
    // Every list request gets an empty page, so only the requests themselves are checked.
    m_server->setScript("/setting/get_employee_list", ScriptedHttpServer::answer(200, employees("", 0)));
    // Showing a page and each of the three filter choices sends a request of its own, and
    // getEmpList adds one more: five in all.
    m_staff->showEmployeePage(2);
    m_staff->chooseStatusFilter(QStringLiteral("开启"), QStringLiteral("1"));
    m_staff->chooseRoleFilter(QStringLiteral("前台"), QStringLiteral("3"));
    m_staff->chooseDepartmentFilter(QStringLiteral("前台部"), QStringLiteral("1"));
    m_staff->employees().searchInput.setText(QStringLiteral("周 前"));
    m_staff->getEmpList();
    QTRY_COMPARE(requestsTo("/setting/get_employee_list").size(), 5);
    const auto sent = requestsTo("/setting/get_employee_list");
    const auto last = fieldsOf(sent.last().query);
    // Query keys in this order; the search text with a space survives encoding and decoding
    // unchanged.
    QCOMPARE(keysOf(last), QStringList({"page", "pageSize", "status", "roleId", "departmentId", "search"}));
    for (const auto &request : sent)
        QCOMPARE(valueOf(fieldsOf(request.query), "page"), QStringLiteral("2"));
    QCOMPARE(valueOf(last, "pageSize"), QStringLiteral("20"));
    QCOMPARE(valueOf(last, "status"), QStringLiteral("1"));
    QCOMPARE(valueOf(last, "roleId"), QStringLiteral("3"));
    QCOMPARE(valueOf(last, "departmentId"), QStringLiteral("1"));
    QCOMPARE(valueOf(last, "search"), QStringLiteral("周 前"));
    QCOMPARE(m_staff->statusFilterLabel(), QStringLiteral("开启"));
    QCOMPARE(m_staff->employeePage(), 2);
}

// Both scripts are keyed on path plus full query; the first answer's extra argument, 400, holds it
// back so it lands after the second.
void TestStaffController::olderEmployeeAnswerIsDropped()
{
    // The first filter's answer comes last; the second filter's decides.
    m_server->setScript("/setting/get_employee_list?page=0&pageSize=20&status=1&roleId=&departmentId=&search=",
        ScriptedHttpServer::answer(200, employees(employeeRow("1", "旧", "13900000001"), 1), 400));
    m_server->setScript("/setting/get_employee_list?page=0&pageSize=20&status=0&roleId=&departmentId=&search=",
        ScriptedHttpServer::answer(200, employees(employeeRow("2", "新", "13900000002"), 1)));
    m_staff->chooseStatusFilter(QStringLiteral("开启"), QStringLiteral("1"));
    // Two filter changes in a row, so two list requests are in flight at once.
    m_staff->chooseStatusFilter(QStringLiteral("停用"), QStringLiteral("0"));
    QTRY_COMPARE(requestsTo("/setting/get_employee_list").size(), 2);
    // Settles so the late first answer has arrived before the list is checked; the expected row
    // "新" comes from the second filter.
    QVERIFY(settle());
    QCOMPARE(m_staff->employeeList().size(), 1);
    QCOMPARE(m_staff->employeeList().first().employeeName, QStringLiteral("新"));
}

void TestStaffController::statusSwitchWaitsForTheService()
{
    m_server->setScript("/setting/get_employee_list",
        ScriptedHttpServer::answer(200, employees(employeeRow("7", "周前台", "13912345678"), 1)));
    m_staff->getEmpList();
    QTRY_COMPARE(m_staff->employeeList().size(), 1);
    const qsizetype loads = requestsTo("/setting/get_employee_list").size();
    // A copy of the row taken before any status change; both calls below pass this same row with
    // status "1".
    const EmployeeModel row = m_staff->employeeList().first();

    m_server->setScript("/setting/edit_employee_status", ScriptedHttpServer::answer(200, kRefused));
    // The refused answer must leave the row's status at "1" and raise an Error toast, so the
    // status changes only once the service agrees.
    m_staff->editEmployeeStatus(row);
    waitForToast();
    QCOMPARE(m_staff->employeeList().first().statusId, QStringLiteral("1"));
    QCOMPARE(m_feedback->toasts.last().kind, Feedback::ToastKind::Error);

    m_server->setScript("/setting/edit_employee_status", ScriptedHttpServer::answer(200, ok("已停用")));
    m_staff->editEmployeeStatus(row);
    waitForToast(2);
    QVERIFY(settle());
    // Two fields in this order; status "1" is sent as its opposite, "0".
    QCOMPARE(keysOf(lastBody("/setting/edit_employee_status")), QStringList({"statusId", "employeeId"}));
    QCOMPARE(valueOf(lastBody("/setting/edit_employee_status"), "statusId"), QStringLiteral("0"));
    QCOMPARE(m_staff->employeeList().first().statusId, QStringLiteral("0"));
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("已停用"));
    // Changed in place: no reload.
    QCOMPARE(requestsTo("/setting/get_employee_list").size(), loads);
}

void TestStaffController::roleDialogOffersFourAndSendsCodes()
{
    // Four choices offered, without the administrator.
    QCOMPARE(StaffLogic::roleDialogChoices(), QStringList({"店长", "前台", "老师/教练", "财务"}));
    m_server->setScript("/setting/edit_employee_role", ScriptedHttpServer::answer(200, ok("设置成功")));
    // An administrator's row shows its role although it is not offered, and
    // sends it back unchanged.
    const EmployeeModel admin = listed(
        employeeRow("1", "管理员", "13800138000", R"("gender":1,"role":1,"statusId":1,"birthMonth":0,"birthDay":0)"));
    // The administrator row's dialog label is 系统管理员 although that label is not among the choices,
    // and saving it sends roleId 1 back.
    m_staff->openRoleDialog(admin);
    QCOMPARE(m_staff->roleDialogLabel(), QStringLiteral("系统管理员"));
    QObject dialog;
    // The dialog object is handed over so the controller can close it on success; closedDialogs
    // records exactly that pointer.
    m_staff->updateEmployeeRole(admin.employeeId, m_staff->roleDialogLabel(), &dialog);
    waitForToast();
    QCOMPARE(lastBody("/setting/edit_employee_role"),
        (QList<QPair<QString, QString>> {{"employeeId", "1"}, {"roleId", "1"}}));
    QCOMPARE(m_feedback->closedDialogs, QList<const QObject *> {&dialog});
    // A successful role change reloads the employee list once.
    QTRY_COMPARE(requestsTo("/setting/get_employee_list").size(), 1);

    const EmployeeModel odd = listed(
        employeeRow("3", "某人", "13800138003", R"("gender":1,"role":7,"statusId":1,"birthMonth":0,"birthDay":0)"));
    m_staff->openRoleDialog(odd);
    // Unknown role 7 opens the dialog on 财务, its table cell shows "--", and a label outside the
    // choices maps to an empty code.
    QCOMPARE(m_staff->roleDialogLabel(), QStringLiteral("财务"));
    QCOMPARE(StaffLogic::roleCellText(odd.role), QStringLiteral("--"));
    QCOMPARE(StaffLogic::roleDialogCode(QStringLiteral("其他")), QString());
}

void TestStaffController::departmentLoadsDoNotDoubleTheChoices()
{
    // Two loads on their way together, the first answering last.
    m_server->setScript(
        "/setting/get_department_list?searchName=", ScriptedHttpServer::answer(200, kTwoDepartments, 300));
    m_staff->getDepartmentListData();
    m_server->setScript("/setting/get_department_list?searchName=", ScriptedHttpServer::answer(200, kTwoDepartments));
    m_staff->getDepartmentListData();
    QVERIFY(settle());
    // Two form choices and three filter choices after two overlapping loads: the answers replace
    // the lists instead of appending to them.
    QCOMPARE(m_staff->formDepartmentItems().size(), 2);
    QCOMPARE(m_staff->departmentFilterItems().size(), 3);
    // The filter list opens with an "all" entry whose id is empty, which the list request sends as
    // an empty departmentId.
    QCOMPARE(m_staff->departmentFilterItems().first(), (DepartmentChoice {QStringLiteral("所有部门"), QString()}));
    QCOMPARE(
        m_staff->departmentFilterItems().at(2), (DepartmentChoice {QStringLiteral("教练部"), QStringLiteral("2")}));

    // A failed load leaves the choices emptied, the table as it was.
    m_server->setScript("/setting/get_department_list?searchName=", ScriptedHttpServer::answer(200, kRefused));
    m_staff->getDepartmentListData();
    QVERIFY(settle());
    // After a refused load both choice lists are emptied back to the "all" entry, while the
    // department table keeps its two rows.
    QVERIFY(m_staff->formDepartmentItems().isEmpty());
    QCOMPARE(m_staff->departmentFilterItems().size(), 1);
    QCOMPARE(m_staff->departmentList().size(), 2);
}

void TestStaffController::departmentLoadKeepsAShownDepartment()
{
    // An empty department list, so the add form offers a link text in place of a department.
    m_server->setScript("/setting/get_department_list", ScriptedHttpServer::answer(200, departments("")));
    loadDepartments();
    m_staff->openAddEmployee();
    QCOMPARE(m_staff->formDepartmentLabel(), QStringLiteral("暂无可用，前往添加/设置"));
    // Following the link closes the drawer and switches the staff page to segment 2.
    m_staff->goToDepartments();
    QVERIFY(!m_settings->drawerOpen());
    QCOMPARE(m_staff->staffSegmentIndex(), 2);

    // Departments found: the link text goes...
    m_server->setScript("/setting/get_department_list", ScriptedHttpServer::answer(200, kTwoDepartments));
    loadDepartments();
    // Once departments exist the link text is cleared, leaving no department chosen.
    QCOMPARE(m_staff->formDepartmentLabel(), QString());
    // ... while a department shown stays with its id.
    m_staff->chooseFormDepartment(m_staff->formDepartmentItems().at(1));
    loadDepartments();
    QCOMPARE(m_staff->formDepartmentLabel(), QStringLiteral("教练部"));
    QCOMPARE(m_staff->formDepartmentId(), QStringLiteral("2"));
}

void TestStaffController::departmentDescriptionOnAddAndEdit()
{
    m_server->setScript("/setting/create_department", ScriptedHttpServer::answer(200, ok("添加成功")));
    m_server->setScript("/setting/edit_department", ScriptedHttpServer::answer(200, ok("修改成功")));
    // A name of one space passes the empty-name check and is sent as it is.
    m_staff->departmentNameController.setText(QStringLiteral(" "));
    m_staff->departmentDescController.setText(QStringLiteral(" 接待\t来宾\n订场 "));
    m_staff->addDepartment();
    waitForToast();
    QCOMPARE(lastBody("/setting/create_department"),
        (QList<QPair<QString, QString>> {{"name", " "}, {"desc", "接待来宾订场"}}));
    // The struct supplies only the id; name and description come from the text controllers, and on
    // edit the description is sent unchanged.
    m_staff->editDepartment({QStringLiteral("4"), QStringLiteral("前台部"), QString()});
    waitForToast(2);
    QCOMPARE(lastBody("/setting/edit_department"),
        (QList<QPair<QString, QString>> {{"id", "4"}, {"name", " "}, {"desc", " 接待\t来宾\n订场 "}}));
    // Each success reloads the departments.
    QTRY_COMPARE(requestsTo("/setting/get_department_list").size(), 2);

    m_staff->departmentNameController.clear();
    // An empty name stops the add with a toast at once, without waiting for any answer.
    m_staff->addDepartment();
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("请输入部门名称"));
}

void TestStaffController::roleStringOfTheExample()
{
    loadPermissions(fiveRoles());
    QCOMPARE(m_staff->rolePermissionList().size(), 5);
    // Index 3 holds role 4, named 老师/教练.
    QCOMPARE(m_staff->rolePermissionList().at(3).roleStr, QStringLiteral("老师/教练"));
    // One role's group: each module as "id-status" followed by its functions as "func-status", in
    // listed order, e.g. module 3 with status 3 then 301-1, 302-0, 303-1.
    const QString group = QStringLiteral("1-1,2-1,3-3,301-1,302-0,303-1,6-0");
    QCOMPARE(
        StaffLogic::roleString(m_staff->rolePermissionList()), QStringList({group, group, group, group}).join(u'&'));
    m_server->setScript("/setting/save_role_permission", ScriptedHttpServer::answer(200, ok("保存成功")));
    m_staff->saveEmployeePermission();
    waitForToast();
    QCOMPARE(valueOf(lastBody("/setting/save_role_permission"), "roleString"),
        QStringList({group, group, group, group}).join(u'&'));
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("保存成功"));
    // The list is not reloaded.
    QCOMPARE(requestsTo("/setting/get_role_permission").size(), 1);
}

// Statuses sent as numeric texts read as the numbers they hold.
void TestStaffController::statusesSentAsTexts()
{
    QByteArray modules = kModules;
    // Statuses 1 and 3 become JSON strings, including the function statuses; status 0 stays a
    // number.
    modules.replace(R"("status":1)", R"("status":"1")").replace(R"("status":3)", R"("status":"3")");
    QByteArray roles;
    for (int role = 1; role <= 5; ++role)
        roles += (role > 1 ? "," : "") + roleModules(role, modules);
    loadPermissions(R"({"code":200,"info":[)" + roles + "]}");
    const QString group = QStringLiteral("1-1,2-1,3-3,301-1,302-0,303-1,6-0");
    // The string equals the numeric case, so status texts are read as the numbers they hold.
    QCOMPARE(
        StaffLogic::roleString(m_staff->rolePermissionList()), QStringList({group, group, group, group}).join(u'&'));
}

void TestStaffController::ticksFollowTheirFunctions_data()
{
    // Taps on the shown role's module 3 (position 2): "m" the module, a digit
    // its function at that position.
    QTest::addColumn<QString>("taps");
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("funcs");
    // Starting from module status 3 with functions 1,0,1: a module tap on the mixed state ticks
    // all (111, status 1); a second tap unticks all (000, status 0).
    QTest::addRow("mixed module tapped") << "m" << 1 << "111";
    QTest::addRow("checked module tapped") << "mm" << 0 << "000";
    // Ticking the only unticked function makes all three ticked, so the module becomes 1;
    // unticking one of three gives 3.
    QTest::addRow("last unticked function ticked") << "1" << 1 << "111";
    QTest::addRow("one ticked function unticked") << "0" << 3 << "001";
    QTest::addRow("every ticked function unticked") << "02" << 0 << "000";
    // From none ticked, ticking the first function gives 100 and the mixed status 3.
    QTest::addRow("from none to one") << "mm0" << 3 << "100";
}

void TestStaffController::ticksFollowTheirFunctions()
{
    QFETCH(QString, taps);
    QFETCH(int, module);
    QFETCH(QString, funcs);
    loadPermissions(fiveRoles());
    // Index 2 is role 3; taps apply to the selected role only.
    m_staff->selectRole(m_staff->rolePermissionList().at(2));
    QCOMPARE(m_staff->selectedRoleName(), QStringLiteral("前台"));
    for (const QChar tap : taps) {
        if (tap == u'm')
            m_staff->tapModulePermission(2);
        else
            m_staff->tapFunctionPermission(2, tap.digitValue());
    }
    const StaffLogic::ModulePermission &shown = m_staff->rolePermissionList().at(2).modules.at(2);
    QCOMPARE(shown.status, module);
    QString statuses;
    for (const auto &func : shown.funcs)
        statuses += QString::number(func.status);
    QCOMPARE(statuses, funcs);
    // Other roles keep their ticks.
    QCOMPARE(m_staff->rolePermissionList().at(1).modules.at(2).status, 3);
}

void TestStaffController::administratorIsReadOnly()
{
    loadPermissions(fiveRoles());
    // After a load the selected role is 1, the administrator.
    QCOMPARE(m_staff->selectedRole(), 1);
    m_staff->tapModulePermission(2);
    m_staff->tapFunctionPermission(2, 1);
    // Taps on the administrator change nothing: module 3 keeps status 3.
    QCOMPARE(m_staff->rolePermissionList().at(0).modules.at(2).status, 3);
    // Expanders work for every role, but not on the first two modules.
    m_staff->toggleSubFuncs(2);
    m_staff->toggleSubFuncs(0);
    QVERIFY(m_staff->rolePermissionList().at(0).modules.at(2).showSubFuncs);
    QVERIFY(!m_staff->rolePermissionList().at(0).modules.at(0).showSubFuncs);
    // A settings load keeps each module open or folded, and the role chosen.
    m_staff->selectRole(m_staff->rolePermissionList().at(4));
    loadPermissions(fiveRoles());
    QVERIFY(m_staff->rolePermissionList().at(0).modules.at(2).showSubFuncs);
    QVERIFY(!m_staff->rolePermissionList().at(0).modules.at(3).showSubFuncs);
    // Only module 3 of role 1 was opened, so the same module of role 5 stays folded after the
    // reload.
    QVERIFY(!m_staff->rolePermissionList().at(4).modules.at(2).showSubFuncs);
    QCOMPARE(m_staff->selectedRole(), 5);
}

void TestStaffController::saveNeedsFiveRolesInOrder_data()
{
    // Each row breaks one rule the save path needs: four roles, six roles, roles out of order, a
    // role with no modules, or a role given as text.
    QTest::addColumn<QByteArray>("reply");
    QByteArray four;
    for (int role = 1; role <= 4; ++role)
        four += (role > 1 ? "," : "") + roleModules(role, kModules);
    QTest::addRow("four roles") << (R"({"code":200,"info":[)" + four + "]}");
    QTest::addRow("six roles") << (R"({"code":200,"info":[)" + four + "," + roleModules(5, kModules) + ","
        + roleModules(6, kModules) + "]}");
    QByteArray swapped = roleModules(1, kModules) + "," + roleModules(3, kModules) + "," + roleModules(2, kModules)
        + "," + roleModules(4, kModules) + "," + roleModules(5, kModules);
    QTest::addRow("roles out of order") << (R"({"code":200,"info":[)" + swapped + "]}");
    QTest::addRow("a role without modules") << (R"({"code":200,"info":[)" + four + "," + roleModules(5, "[]") + "]}");
    QTest::addRow("role not a number") << (R"({"code":200,"info":[)" + four + R"(,{"role":"5","modules":)" + kModules
        + "}]}");
}

void TestStaffController::saveNeedsFiveRolesInOrder()
{
    QFETCH(QByteArray, reply);
    loadPermissions(reply);
    // The load keeps these rows, so the refusal comes at save time rather than at load time.
    QVERIFY(!m_staff->rolePermissionList().isEmpty());
    // Taps beyond what the list holds read nothing.
    m_staff->selectRole({9, QString(), {}});
    m_staff->tapModulePermission(0);
    m_staff->toggleSubFuncs(40);
    m_staff->saveEmployeePermission();
    QVERIFY(settle());
    // No save request and exactly one Warning toast.
    QVERIFY(requestsTo("/setting/save_role_permission").isEmpty());
    QCOMPARE(m_feedback->toasts.size(), 1);
    QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Warning);
}

void TestStaffController::avatarPickedOnlyWhenMarked()
{
    m_staff->openAddEmployee();
    QObject dialog;
    // Confirming with no tile marked picks nothing, yet the dialog is still closed.
    m_staff->confirmAvatar(false, &dialog);
    QCOMPARE(m_staff->addAvatar(), QString());
    // A tile marked and the dialog cancelled: still marked next time.
    m_staff->markAvatar(false, 2);
    // A marked tile becomes the add avatar only on confirm: tile 2 gives avatar3.png.
    QCOMPARE(m_staff->addAvatar(), QString());
    m_staff->confirmAvatar(false, &dialog);
    QCOMPARE(m_staff->addAvatar(), QStringLiteral("assets/images/avatar3.png"));
    QCOMPARE(m_feedback->dialogsClosed, 2);
    QCOMPARE(m_feedback->closedDialogs, (QList<const QObject *> {&dialog, &dialog}));
    // The edit form: the tile of the listed avatar's digit, or none for "".
    QCOMPARE(StaffLogic::avatarIndexFor(QString(), 3), 10);
    QCOMPARE(StaffLogic::avatarIndexFor(QStringLiteral("assets/images/avatar5.png"), 3), 4);
    QCOMPARE(StaffLogic::avatarIndexFor(QStringLiteral("assets/images/face.png"), 3), 3);
    // The picked avatar is shown when one exists, otherwise the placeholder.
    QCOMPARE(StaffLogic::editAvatarShown(StaffLogic::kAvatarPlaceholder, QString()), StaffLogic::kAvatarPlaceholder);
    QCOMPARE(StaffLogic::editAvatarShown(StaffLogic::kAvatarPlaceholder, QStringLiteral("assets/images/avatar1.png")),
        QStringLiteral("assets/images/avatar1.png"));
}

void TestStaffController::signOutForgetsTheStaff()
{
    m_server->setScript("/setting/get_employee_list",
        ScriptedHttpServer::answer(200, employees(employeeRow("7", "周前台", "13912345678"), 1)));
    m_server->setScript("/setting/get_department_list", ScriptedHttpServer::answer(200, kTwoDepartments));
    // Loads permissions, the employee list and departments, then changes filters, page, edit form,
    // role and segment, so the reset below has state to clear.
    loadPermissions(fiveRoles());
    m_staff->getEmpList();
    loadDepartments();
    QTRY_COMPARE(m_staff->employeeList().size(), 1);
    m_staff->chooseRoleFilter(QStringLiteral("前台"), QStringLiteral("3"));
    m_staff->showEmployeePage(1);
    m_staff->editEmpBtnDidClick(m_staff->employeeList().first());
    m_staff->selectRole(m_staff->rolePermissionList().at(2));
    m_staff->setStaffSegmentIndex(1);
    // Clearing the account state in the registry is expected to put the staff controller back to
    // its starting state: empty lists, page 0, no filters, an empty edit form, role 1 and segment
    // 0.
    ControllerRegistry::clearAccountState();
    QVERIFY(m_staff->employeeList().isEmpty());
    QCOMPARE(m_staff->employeePage(), 0);
    QCOMPARE(m_staff->employeeRoleFilter(), QString());
    QCOMPARE(m_staff->roleFilterLabel(), QString());
    QVERIFY(m_staff->employeePasswordController.text().isEmpty());
    QVERIFY(m_staff->editingEmployee().employeeId.isEmpty());
    QVERIFY(m_staff->departmentList().isEmpty());
    QVERIFY(m_staff->departmentFilterItems().isEmpty());
    QVERIFY(m_staff->rolePermissionList().isEmpty());
    QCOMPARE(m_staff->selectedRole(), 1);
    QCOMPARE(m_staff->staffSegmentIndex(), 0);
}

QTEST_GUILESS_MAIN(TestStaffController)
#include "test_staff_controller.moc"
