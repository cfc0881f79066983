/*
 * Drives the built main window end to end against a service fixture with its own database. It
 * signs in on the login screen, opens the staff section of settings, and checks employees, role
 * permissions, departments and account switches. Each result is checked three ways: through the
 * widgets, through raw status codes fetched straight from the service, and through the stored
 * rows. All slots share one window, one fixture and one feedback sink, and QtTest runs them in
 * declared order, so later slots rely on the front-desk employee the first one creates. The signIn
 * helper signs out first whenever the route is not /login, so each slot can start from whatever
 * screen the previous one left.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/accessible_controls.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "gui/sign_in_screen.h"
#include "gui/tee_feedback.h"
#include "gui/window_driver.h"
#include "pages/primary/setting/content/department_list_view.h"
#include "pages/primary/setting/content/employee_list_view.h"
#include "pages/primary/setting/content/permission_tree.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/setting_view.h"
#include "pages/primary/setting/staff_logic.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/dialog_utils.h"
#include "widget/kit_popup_list.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"
#include "widget/record_table.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// Credentials of the employee the first slot creates; every later slot signs in with them, so they
// must match what that slot types.
const QString kDeskMobile = QStringLiteral("13912345678");
const QString kDeskPassword = QStringLiteral("desk123");

} // namespace

// Staff against the stand-in: an employee added here signs in to the
// sections of their role; what the permissions and the role change, and a
// switched-off account, reach the service and the next sign-in.
class TestStaffFlow : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    // Once installed, it collects the user-facing messages; the tests wait on last() to learn that
    // a save, refusal or switch has come back from the service.
    TeeFeedback m_feedback;
    // A lambda rather than a pointer, because m_window is still null when this member is built and
    // only gets its window in initTestCase.
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};

    // Looked up on every call; shell() can return null, which signIn checks before signing out.
    SettingController *settings() const { return ControllerRegistry::find<SettingController>(); }
    NavigationController *shell() const { return ControllerRegistry::find<NavigationController>(); }
    // Null when no dialog is shown; tests poll it to wait for a dialog to open or close.
    DialogLayer *topmost() const { return AlertDialogUtil::topmost(m_window.get()); }
    void shoot(const QString &name)
    {
        // Lets pending repaints land before the grab, so the screenshot shows the latest state.
        QApplication::processEvents();
        QVERIFY(m_window->grab().save(screenshotPath(name)));
    }
    // Picks `label` in the select `name` inside `scope` (both employee panels
    // have the same selects), or anywhere.
    void choose(const QString &name, const QString &label, QWidget *scope = nullptr)
    {
        // A window-wide find could return the same-named select of the other, hidden panel, so
        // callers pass the open form as scope.
        auto *select = scope ? scope->findChild<CommonSelectButton *>(name) : m_ui.find<CommonSelectButton>(name);
        QVERIFY2(select, qPrintable(name));
        QTest::mouseClick(select->face(), Qt::LeftButton);
        // The popup exists only after the face is clicked, so it is polled for.
        QTRY_VERIFY(select->popup());
        // Takes the first row whose label matches exactly, then returns without recording a
        // failure.
        for (int row = 0; row < select->popup()->count(); ++row) {
            if (select->popup()->label(row) == label) {
                select->popup()->choose(row);
                return;
            }
        }
        // Reached only when no row matches; QFAIL marks the test failed and returns from this
        // helper only.
        QFAIL(qPrintable(name + QStringLiteral(" offers no ") + label));
    }
    void confirmTopmost()
    {
        // Waits for a dialog, then clicks the child named dialogConfirm in whichever dialog is on
        // top.
        QTRY_VERIFY(topmost());
        QTest::mouseClick(topmost()->findChild<QWidget *>("dialogConfirm"), Qt::LeftButton);
    }
    void confirmPanel(int number)
    {
        // number is a SettingController panel constant such as AddEmployeePanel; the panel must
        // already be open before its confirm is clicked.
        auto *panel = m_ui.find<SettingIndexPage>("settingPage")->panel(number);
        QVERIFY(panel && panel->isOpen());
        QTest::mouseClick(panel->findChild<QWidget *>("drawerConfirm"), Qt::LeftButton);
    }
    void signIn(const QString &account, const QString &password)
    {
        // Signs out only when a shell exists and the route is elsewhere, then waits for /login so
        // the login fields exist before typing.
        if (shell() && Router::instance().location() != QLatin1String("/login")) {
            shell()->signOut();
            QTRY_COMPARE(Router::instance().location(), QStringLiteral("/login"));
        }
        signInOnScreen(m_ui, account, password);
    }
    void openStaff(int segment)
    {
        // Indices used below: segment 0 holds the employee rows, 1 the role rows and 2 the
        // department rows.
        QVERIFY(m_ui.click("navTile_setting"));
        QTRY_VERIFY(m_ui.find<SettingIndexPage>("settingPage")->isVisible());
        // Other pages have tabs and segments of the same names.
        auto *page = m_ui.find<SettingIndexPage>("settingPage");
        QWidget *tab = page->tabBar()->findChild<QWidget *>(QStringLiteral("tab1"));
        QVERIFY(tab);
        QTest::mouseClick(tab, Qt::LeftButton);
        // Lets the tab change finish before the staff segment is searched for inside the page.
        QVERIFY(settle());
        QWidget *choice = page->findChild<QWidget *>(QStringLiteral("staffSegment"))
                              ->findChild<QWidget *>(QStringLiteral("segment%1").arg(segment));
        QVERIFY(choice);
        QTest::mouseClick(choice, Qt::LeftButton);
        // Waits on the controller's index rather than the widget, which confirms the click reached
        // the staff logic.
        QTRY_COMPARE(settings()->staff()->staffSegmentIndex(), segment);
    }
    RecordTableView *employees() const { return m_ui.find<RecordTableView>("employeeRows"); }
    RecordTableView *departments() const { return m_ui.find<RecordTableView>("departmentRows"); }
    // The row of the employee table that lists `mobile`, or -1.
    int employeeRow(const QString &mobile) const
    {
        // Returns -1 while the table is missing or not yet loaded; QTRY callers poll it until the
        // row arrives.
        const QAbstractItemModel *model = employees() ? employees()->model() : nullptr;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            // Exact match on the Mobile column text, so a partial number never matches.
            if (model->index(row, EmployeeTableModel::Mobile).data().toString() == mobile)
                return row;
        }
        return -1;
    }
    bool clickEmployee(const QString &mobile, const QString &link)
    {
        // A -1 row from employeeRow is passed on to the driver as it is.
        return RecordTableDriver::click(employees(), employeeRow(mobile), link);
    }
    RecordControl employeeSwitch(const QString &mobile) const
    {
        // Addresses the switch in the Status cell of that employee's row, for
        // RecordTableDriver::click.
        return {employeeRow(mobile), EmployeeTableModel::Status, 0};
    }
    bool employeeOn(const QString &mobile) const
    {
        // Reads the switch state in the Status column of that employee's row.
        return RecordTableDriver::switchOn(employees(), employeeRow(mobile), EmployeeTableModel::Status);
    }
    // What the service answers `path` with for a token, past the client.
    int codeWith(const QByteArray &token, const QString &path)
    {
        // A private manager goes round NetworkTool, so the code in the JSON body is what the
        // service itself answers; the slots assert 200, 403 and 401.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(m_service.baseUrl() + path));
        request.setRawHeader("authorization", token);
        QNetworkReply *reply = manager.get(request);
        // Gives up after kWaitBoundMs and returns -1, as it also does below when the body is not
        // JSON.
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitBoundMs))
            return -1;
        const auto json = JsonUtils::parse(reply->readAll());
        reply->deleteLater();
        return json ? int(JsonUtils::field(*json, "code").toInt()) : -1;
    }
    QString storedHashOf(const QString &mobile)
    {
        QString hash;
        {
            // A separately named connection leaves any default one alone; the inner scope destroys
            // db before removeDatabase, which Qt needs for the connection to be released.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(m_service.databasePath());
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT password_hash FROM employees WHERE mobile = ?"));
                query.addBindValue(mobile);
                // The hash stays empty when the open fails or no employee has that mobile.
                if (query.exec() && query.next())
                    hash = query.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return hash;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Isolated first, then the service is started and NetworkTool is pointed at it, all before
        // the window is built, so the controllers it creates talk to this service.
        TestEnv::isolate();
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        m_window.reset(MyProgram().build());
        Feedback::install(&m_feedback);
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Starts signed in as the admin, which the first slot relies on to open settings straight
        // away.
        signInOnScreen(m_ui, m_service.adminAccount(), m_service.adminPassword());
    }

    void cleanupTestCase()
    {
        // The window goes first; then the feedback sink is uninstalled and the registry cleared,
        // so nothing still points at them.
        m_window.reset();
        Feedback::install(nullptr);
        ControllerRegistry::resetForTesting();
    }

    // Declared order is run order: these slots edit, re-role and switch off the employee the first
    // one adds.
    void frontDeskAddedSignsInToItsSections();
    void untouchedEditKeepsThePasswordAndOwnNameShowsAtOnce();
    void permissionAndRoleReachTheNextSignIn();
    void departmentsKeepTheirEmployees();
    void switchedOffAccountIsRefused();
};

void TestStaffFlow::frontDeskAddedSignsInToItsSections()
{
    openStaff(0);
    // The admin's own row appearing shows the employee list has loaded.
    QTRY_VERIFY(employeeRow(m_service.adminAccount()) >= 0);
    shoot(QStringLiteral("staff_flow_employees.png"));
    // The model keeps Qt's contract as the list comes in again with the new employee.
    auto tester = std::make_unique<QAbstractItemModelTester>(
        employees()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m_ui.click("addEmployeeButton"));
    QTRY_VERIFY(m_ui.find<SettingIndexPage>("settingPage")->panel(SettingController::AddEmployeePanel)->isOpen());
    settings()->staff()->employeeNameController.setText(QStringLiteral("周前台"));
    QVERIFY(m_ui.type("employeeMobileField", kDeskMobile));
    QVERIFY(m_ui.type("employeeEmailField", QStringLiteral("zhou@venue.example")));
    QVERIFY(m_ui.type("employeePasswordField", kDeskPassword));
    MyDrawer *form = m_ui.find<SettingIndexPage>("settingPage")->panel(SettingController::AddEmployeePanel);
    // form is passed as scope because the edit panel has selects with the same names.
    choose(QStringLiteral("employeeDepartmentSelect"), QStringLiteral("前台部"), form);
    choose(QStringLiteral("employeeRoleSelect"), QStringLiteral("前台"), form);
    // The panel slides in.
    QTRY_VERIFY(!form->isAnimating() && form->panelWidth() == form->openWidth());
    shoot(QStringLiteral("staff_flow_add_employee.png"));
    confirmPanel(SettingController::AddEmployeePanel);
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("添加成功"));
    QTRY_VERIFY(employeeRow(kDeskMobile) >= 0);
    // A successful add also closes the drawer.
    QVERIFY(!settings()->drawerOpen());
    // Cells expected in order: name, mobile, role, department, "--", then the two links.
    QCOMPARE(RecordTableDriver::shownTexts(employees(), employeeRow(kDeskMobile)),
        QStringList({"周前台", kDeskMobile, "前台", "前台部", "--", "角色设置", "管理"}));
    QVERIFY(employeeOn(kDeskMobile));
    // Detached before the model is used again in later slots.
    tester.reset();

    // The list never holds what the database keeps.
    const QString stored = storedHashOf(kDeskMobile);
    // The database keeps an argon2id hash, never the typed password.
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    for (const EmployeeModel &employee : settings()->staff()->employeeList()) {
        QVERIFY(!stored.contains(employee.password));
        QVERIFY(!employee.password.startsWith(QStringLiteral("$argon2")));
    }

    signIn(kDeskMobile, kDeskPassword);
    // A front-desk sign-in yields modules 1, 2 and 3: the member tile shows and the settings tile
    // is gone.
    QCOMPARE(shell()->moduleList(), QList<int>({1, 2, 3}));
    QTRY_VERIFY(m_ui.find("navTile_member"));
    QVERIFY(!m_ui.find("navTile_setting"));
}

void TestStaffFlow::untouchedEditKeepsThePasswordAndOwnNameShowsAtOnce()
{
    signIn(m_service.adminAccount(), m_service.adminPassword());
    openStaff(0);
    QTRY_VERIFY(employeeRow(kDeskMobile) >= 0);
    // Hash taken before the edit; the save below never touches the password field, so the stored
    // hash must come back the same.
    const QString stored = storedHashOf(kDeskMobile);
    QVERIFY(clickEmployee(kDeskMobile, EmployeeTableModel::kManage));
    QTRY_VERIFY(m_ui.find<SettingIndexPage>("settingPage")->panel(SettingController::EditEmployeePanel)->isOpen());
    settings()->staff()->employeeNameController.setText(QStringLiteral("周前台二"));
    confirmPanel(SettingController::EditEmployeePanel);
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("修改成功"));
    QCOMPARE(storedHashOf(kDeskMobile), stored);
    // Another's record leaves the app bar alone.
    QVERIFY(shell()->userName() != QStringLiteral("周前台二"));

    // One's own record: the new name and avatar show at once.
    QTRY_VERIFY(employeeRow(m_service.adminAccount()) >= 0);
    QVERIFY(clickEmployee(m_service.adminAccount(), EmployeeTableModel::kManage));
    // The same edit panel serves every employee, so the drawer opening is enough to wait on.
    QTRY_VERIFY(settings()->drawerOpen());
    settings()->staff()->employeeNameController.setText(QStringLiteral("馆长"));
    QWidget *editForm = m_ui.find<SettingIndexPage>("settingPage")->panel(SettingController::EditEmployeePanel);
    // The avatar row opens a dialog; as asserted below, avatarTile2 ends up as avatar3.png.
    QTest::mouseClick(editForm->findChild<QWidget *>("employeeAvatarRow"), Qt::LeftButton);
    QTRY_VERIFY(topmost());
    QVERIFY(m_ui.click("avatarTile2"));
    shoot(QStringLiteral("staff_flow_avatar_dialog.png"));
    confirmTopmost();
    QTRY_VERIFY(!topmost());
    confirmPanel(SettingController::EditEmployeePanel);
    // Polled, because the shell's name changes only after the save reply arrives.
    QTRY_COMPARE(shell()->userName(), QStringLiteral("馆长"));
    QCOMPARE(shell()->userIcon(), QStringLiteral("assets/images/avatar3.png"));
    QTRY_COMPARE(m_ui.find<QLabel>("navUserName")->text(), QStringLiteral("馆长"));

    // The edited employee still signs in with the old password.
    signIn(kDeskMobile, kDeskPassword);
    QCOMPARE(shell()->moduleList(), QList<int>({1, 2, 3}));
}

void TestStaffFlow::permissionAndRoleReachTheNextSignIn()
{
    // Signed in as front desk first: that token outlives what follows.
    signIn(kDeskMobile, kDeskPassword);
    // Read from storage right after the front-desk sign-in; codeWith sends it directly, so it
    // stays usable after later sign-ins replace the stored token.
    const QByteArray deskToken = StorageKeys::token.value().toUtf8();
    QCOMPARE(codeWith(deskToken,
                 QStringLiteral("/member/get_customer_card_list?cardTypeId=&statusId=&startTime="
                                "&endTime=&searchType=1&searchWords=&page=0&pageSize=20")),
        200);

    signIn(m_service.adminAccount(), m_service.adminPassword());
    openStaff(1);
    // Five roles are expected; table row 2 is then expected to select the role named 前台.
    QTRY_COMPARE(settings()->staff()->rolePermissionList().size(), 5);
    auto *roles = m_ui.find<RecordTableView>("roleRows");
    QTest::mouseClick(roles->viewport(), Qt::LeftButton, {}, roles->visualRect(roles->model()->index(2, 0)).center());
    QTRY_COMPARE(settings()->staff()->selectedRoleName(), QStringLiteral("前台"));
    auto *tree = m_ui.find<PermissionTreeView>("permissionTree");
    // Tree row 2 is a module that starts checked for this role; clicking its check control
    // unchecks it.
    const QModelIndex members = tree->model()->index(2, 0);
    QCOMPARE(members.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->controlRect({members, false}).center());
    QTRY_COMPARE(members.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // To assistive technology the roles are named (the rows of their
    // table), and so are a module's chevron and check, by the module.
    const QStringList names = AccessibleControls::names(m_ui.find("rolePermissionPanel"));
    QVERIFY2(!names.contains(QString()), qPrintable(names.join(QLatin1Char('|'))));
    QStringList roleNames;
    QAccessibleInterface *roleTable = QAccessible::queryAccessibleInterface(roles);
    for (int i = 0; roleTable && i < roleTable->childCount(); ++i)
        roleNames.append(roleTable->child(i)->text(QAccessible::Name));
    for (const StaffLogic::RolePermission &role : settings()->staff()->rolePermissionList())
        QVERIFY2(roleNames.contains(role.roleStr), qPrintable(role.roleStr));
    const int module = settings()->staff()->rolePermissionList().at(2).modules.at(2).module;
    // The module's label is the accessible name of two controls, its chevron and its check, so it
    // appears exactly twice.
    QCOMPARE(names.count(StaffLogic::moduleLabel(module)), 2);
    shoot(QStringLiteral("staff_flow_role_permissions.png"));
    QVERIFY(m_ui.click("savePermissionButton"));
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("保存成功"));

    // The earlier token still works, but no longer for members.
    QCOMPARE(codeWith(deskToken, QStringLiteral("/home/today_report")), 200);
    QCOMPARE(codeWith(deskToken,
                 QStringLiteral("/member/get_customer_card_list?cardTypeId=&statusId=&startTime="
                                "&endTime=&searchType=1&searchWords=&page=0&pageSize=20")),
        403);
    signIn(kDeskMobile, kDeskPassword);
    // After the save, modules drop from 1, 2, 3 to 1, 2 and the member tile is gone.
    QCOMPARE(shell()->moduleList(), QList<int>({1, 2}));
    QVERIFY(!m_ui.find("navTile_member"));

    // A new role through the role dialog: at the next sign-in too.
    signIn(m_service.adminAccount(), m_service.adminPassword());
    openStaff(0);
    QTRY_VERIFY(employeeRow(kDeskMobile) >= 0);
    // The role link opens a dialog whose select starts on the employee's current role.
    QVERIFY(clickEmployee(kDeskMobile, EmployeeTableModel::kRole));
    QTRY_VERIFY(topmost());
    QCOMPARE(m_ui.find<CommonSelectButton>("roleDialogSelect")->faceText(), QStringLiteral("前台"));
    choose(QStringLiteral("roleDialogSelect"), QStringLiteral("财务"));
    shoot(QStringLiteral("staff_flow_role_dialog.png"));
    confirmTopmost();
    QTRY_VERIFY(!topmost());
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("设置成功"));
    // A role change leaves the old token valid; only the next sign-in gets the new modules, 1, 4
    // and 5.
    QCOMPARE(codeWith(deskToken, QStringLiteral("/home/today_report")), 200);
    signIn(kDeskMobile, kDeskPassword);
    QCOMPARE(shell()->moduleList(), QList<int>({1, 4, 5}));
}

void TestStaffFlow::departmentsKeepTheirEmployees()
{
    signIn(m_service.adminAccount(), m_service.adminPassword());
    openStaff(2);
    // Two departments are expected at the start; the add below makes three.
    QTRY_VERIFY(departments() && departments()->model()->rowCount() == 2);
    auto tester = std::make_unique<QAbstractItemModelTester>(
        departments()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m_ui.click("addDepartmentButton"));
    QTRY_VERIFY(topmost());
    settings()->staff()->departmentNameController.setText(QStringLiteral("保洁部"));
    // The description goes in with a space and a newline; the check below expects it stored as
    // 场地清洁与维护 with both removed.
    settings()->staff()->departmentDescController.setText(QStringLiteral("场地 清洁\n与维护"));
    shoot(QStringLiteral("staff_flow_add_department.png"));
    confirmTopmost();
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("添加成功"));
    QTRY_COMPARE(departments()->model()->rowCount(), 3);
    tester.reset();
    QCOMPARE(settings()->staff()->departmentList().at(2).desc, QStringLiteral("场地清洁与维护"));
    QCOMPARE(
        RecordTableDriver::shownTexts(departments(), 2), QStringList({"保洁部", "场地清洁与维护", "编辑", "删除"}));
    // Every text of a row stands in its middle, the description's too: the
    // ink of each cell is one line, its middle within a pixel of the middle
    // of the row above its bottom line (both counted in half pixels).
    QTRY_VERIFY(departments()->isVisible());
    // Worked case: if row 2 is 40 pixels high, middle is 38; an ink band from 17 to 21 sums to 38
    // and passes, and the tolerance of 2 half pixels is one pixel.
    const int middle = departments()->rowHeight(2) - 2;
    for (int column = 0; column < departments()->model()->columnCount(); ++column) {
        const QList<QPair<int, int>> ink = RecordTableDriver::inkBands(departments(), 2, column);
        QCOMPARE(ink.size(), 1);
        QVERIFY2(qAbs(ink.first().first + ink.first().second - middle) <= 2, qPrintable(QString::number(column)));
    }
    shoot(QStringLiteral("staff_flow_departments.png"));
    // The first department has employees: it stays.
    QVERIFY(RecordTableDriver::click(departments(), 0, DepartmentTableModel::kRemove));
    QTRY_VERIFY(topmost());
    confirmTopmost();
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("该部门下还有员工，不能删除"));
    QVERIFY(topmost());
    AlertDialogUtil::closeTopmost(m_window.get());
    QTRY_VERIFY(!topmost());
}

void TestStaffFlow::switchedOffAccountIsRefused()
{
    signIn(kDeskMobile, kDeskPassword);
    // Token taken before the switch-off, to show that it is refused afterwards.
    const QByteArray deskToken = StorageKeys::token.value().toUtf8();
    signIn(m_service.adminAccount(), m_service.adminPassword());
    openStaff(0);
    QTRY_VERIFY(employeeRow(kDeskMobile) >= 0);
    QVERIFY(employeeOn(kDeskMobile));
    QVERIFY(RecordTableDriver::click(employees(), employeeSwitch(kDeskMobile)));
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("已停用"));
    QTRY_VERIFY(!employeeOn(kDeskMobile));
    // A switched-off account's old token gets 401, where a missing permission got 403.
    QCOMPARE(codeWith(deskToken, QStringLiteral("/home/today_report")), 401);

    // One's own switch is refused by the service and stays on.
    QVERIFY(RecordTableDriver::click(employees(), employeeSwitch(m_service.adminAccount())));
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("不能停用自己的账号"));
    QVERIFY(employeeOn(m_service.adminAccount()));

    // The sign-in is typed by hand here, so the refusal message and staying on /login can be
    // checked.
    shell()->signOut();
    QTRY_COMPARE(Router::instance().location(), QStringLiteral("/login"));
    auto *login = ControllerRegistry::find<LoginController>();
    // Clears whatever the earlier sign-ins left in the fields.
    login->clearInput();
    QVERIFY(m_ui.type("loginAccount", kDeskMobile));
    QVERIFY(m_ui.type("loginPassword", kDeskPassword));
    // The captcha answer is read from the login controller, so typing it passes the check.
    QVERIFY(m_ui.type("loginCode", login->captchaController.code()));
    QTest::keyClick(m_ui.editor("loginCode"), Qt::Key_Return);
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("账号已停用，请联系管理员"));
    QCOMPARE(Router::instance().location(), QStringLiteral("/login"));
}

QTEST_MAIN(TestStaffFlow)
#include "test_staff_flow.moc"
