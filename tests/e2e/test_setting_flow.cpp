/*
 * Drives the whole application window through its widgets. It starts the service without area demo
 * data, writes a second organisation straight into the database, builds the main window, signs in
 * through the login form and opens the settings page. The four tests then share that session in
 * declaration order. They cover creating a project and ground, ground refusals, edits and removal,
 * saving the organisation profile, and switching payment methods. Each checks the effect on the
 * recorded feedback, the booking and home controllers, the app bar or the shell's payment list.
 * Helpers wrap lookups by object name, the select drop-downs, the time-picker flyout and the
 * topmost dialog.
 */
#include "api/network_tool.h"
#include "app/gui_feedback.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "gui/tee_feedback.h"
#include "gui/window_driver.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/setting/content/ground_setting_view.h"
#include "pages/primary/setting/content/payment_setting_view.h"
#include "pages/primary/setting/org_profile_setting_controller.h"
#include "pages/primary/setting/payment_setting_controller.h"
#include "pages/primary/setting/popup/payment_methods_panel.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/setting_view.h"
#include "pages/primary/setting/venue_setting_controller.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/kit_flyout.h"
#include "widget/kit_popup_list.h"
#include "widget/my_drawer.h"
#include "widget/record_table.h"
#include "widget/time_picker.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <memory>

namespace {

// Another organisation's project and ground, straight into the database.
bool seedAnotherOrganisation(const QString &databasePath, qint64 *groundId)
{
    // The value runSql returns through `ground` is kept as the ground's id; the ground insert runs
    // last. max(id) picks the organisation just inserted, and 28800–79200 is 08:00–22:00 in
    // seconds.
    QVariant ground;
    const bool ok = ServiceFixture::runSql(databasePath,
        {QStringLiteral("INSERT INTO orgs (name, created_at) VALUES ('别家场馆', 0)"),
            QStringLiteral("INSERT INTO projects (org_id, name, duration, start_secs, end_secs, created_at) "
                           "SELECT max(id), '网球', 60, 28800, 79200, 0 FROM orgs"),
            QStringLiteral("INSERT INTO grounds (org_id, project_id, name, created_at) "
                           "SELECT org_id, id, '别家1号场', 0 FROM projects WHERE org_id != 1")},
        &ground);
    *groundId = ground.toLongLong();
    return ok;
}

// Returns a pointer into `projects`, or nullptr when no project has that name.
const ProjectRecord *findProject(const QList<ProjectRecord> &projects, const QString &name)
{
    for (const ProjectRecord &project : projects) {
        if (project.projectName == name)
            return &project;
    }
    return nullptr;
}

// Method names in list order, so callers can use contains() or first().
QStringList paymentNames(const QList<PaymentPatternModel> &methods)
{
    QStringList names;
    for (const PaymentPatternModel &method : methods)
        names.append(method.typeName);
    return names;
}

} // namespace

// The settings section against the stand-in: what it changes reaches the
// service, the booking grid, the dashboard and the shell.
class TestSettingFlow : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    TeeFeedback m_feedback;
    // The driver receives a lambda rather than a widget, because m_window is only built in
    // initTestCase, after this member is constructed.
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};
    qint64 m_foreignGround = 0;

    SettingController *settings() const { return ControllerRegistry::find<SettingController>(); }
    DialogLayer *topmost() const { return AlertDialogUtil::topmost(m_window.get()); }
    RecordTableView *groundRows() const { return m_ui.find<RecordTableView>("groundRows"); }
    // What the project column's row says, or nothing while it has no such row.
    QString projectRow(int row) const
    {
        auto *rows = m_ui.find<RecordTableView>("projectRows");
        // Returns an empty string while the table is absent or has too few rows, so QTRY_COMPARE
        // keeps polling instead of dereferencing null.
        return rows && row < rows->model()->rowCount() ? rows->model()->index(row, 0).data().toString() : QString();
    }
    RecordTableView *paymentRows() const { return m_ui.find<RecordTableView>("paymentMethodRows"); }
    void shoot(const QString &name)
    {
        // Pending events are processed so queued repaints appear in the grab.
        QApplication::processEvents();
        QVERIFY(m_window->grab().save(screenshotPath(name)));
    }
    // Picks `label` from the drop-down of the select called `name`.
    void choose(const QString &name, const QString &label)
    {
        auto *select = m_ui.find<CommonSelectButton>(name);
        QVERIFY2(select, qPrintable(name));
        // The drop-down popup only exists after the click, hence the wait before reading its rows.
        QVERIFY(m_ui.click(name));
        QTRY_VERIFY(select->popup());
        for (int row = 0; row < select->popup()->count(); ++row) {
            if (select->popup()->label(row) == label) {
                select->popup()->choose(row);
                return;
            }
        }
        QFAIL(qPrintable(name + QStringLiteral(" offers no ") + label));
    }
    void pickTime(const QString &button, int hour, int minuteRow)
    {
        QVERIFY(m_ui.click(button));
        QTRY_VERIFY(KitFlyout::current(m_window.get()));
        auto *picker = qobject_cast<TimePickerCard *>(KitFlyout::current(m_window.get())->card());
        QVERIFY(picker);
        // Rows are picked by index: hour 8 selects row 8, and minuteRow 0 is the first minute
        // entry. This produces the 28800 (8 × 3600) checked later.
        picker->hours()->setCurrentRow(hour);
        picker->minutes()->setCurrentRow(minuteRow);
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        // Waits for the flyout to close so the next click is not swallowed by it.
        QTRY_VERIFY(!KitFlyout::current(m_window.get()));
    }
    void confirmTopmost()
    {
        QTRY_VERIFY(topmost());
        QTest::mouseClick(topmost()->findChild<QWidget *>("dialogConfirm"), Qt::LeftButton);
    }
    void openTab(int index)
    {
        // Tabs are found by the object name "tab" plus their index; settling lets the tab's loads
        // finish.
        QVERIFY(m_ui.click(QStringLiteral("tab%1").arg(index)));
        QVERIFY(settle());
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        // The organisation starts without projects: the one made here is its first.
        m_service.setAreaDemoData(false);
        QVERIFY2(m_service.start(&error), qPrintable(error));
        // m_foreignGround keeps the seeded ground's id for the cross-organisation check in
        // groundRefusalsAndScoping.
        QVERIFY(seedAnotherOrganisation(m_service.databasePath(), &m_foreignGround));
        // The network layer is pointed at the service before the window is built and starts its
        // requests.
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        // build() returns a raw window that m_window then owns.
        m_window.reset(MyProgram().build());
        // Feedback is routed to m_feedback so tests can read the last message; cleanup uninstalls
        // it after the window is gone.
        Feedback::install(&m_feedback);
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        // The sign-in screen comes once the credential store has answered.
        QTRY_VERIFY(m_ui.find("loginCard"));
        auto *login = ControllerRegistry::find<LoginController>();
        QVERIFY(m_ui.type("loginAccount", m_service.adminAccount()));
        QVERIFY(m_ui.type("loginPassword", m_service.adminPassword()));
        // The captcha answer comes from the login controller's own state, not from the screen.
        QVERIFY(m_ui.type("loginCode", login->captchaController.code()));
        // Return in the code field submits the form; success routes to /home, and the shell screen
        // follows.
        QTest::keyClick(m_ui.editor("loginCode"), Qt::Key_Return);
        QTRY_COMPARE(Router::instance().location(), QStringLiteral("/home"));
        QTRY_VERIFY(m_ui.find<NavigationPage>("shellScreen"));
        QVERIFY(m_ui.click("navTile_setting"));
        QTRY_VERIFY(m_ui.find<SettingIndexPage>("settingPage")->isVisible());
        QVERIFY(settle());
    }

    void cleanupTestCase()
    {
        // The window is destroyed first, before Feedback is uninstalled and the registry is
        // cleared.
        m_window.reset();
        Feedback::install(nullptr);
        ControllerRegistry::resetForTesting();
    }

    void projectAndGroundReachSettingsAndBooking();
    void groundRefusalsAndScoping();
    void profileRenamesTheAppBar();
    void switchedOffMethodLeavesThePaymentSelects();
};

void TestSettingFlow::projectAndGroundReachSettingsAndBooking()
{
    auto *booking = ControllerRegistry::find<BookingController>();
    auto *home = ControllerRegistry::find<HomeController>();
    QVERIFY(booking && home);
    // The demo organisation starts without projects.
    QTRY_COMPARE(home->settingStep(), 0);
    QVERIFY(settings()->venue()->projectList().empty());

    QVERIFY(m_ui.click("addProjectLink"));
    QTRY_VERIFY(topmost());
    // The board is configured as tennis, 60-minute scale, 08:00 to 22:00, minimum 1.
    choose(QStringLiteral("projectTypeSelect"), QStringLiteral("网球"));
    choose(QStringLiteral("boardScaleSelect"), QStringLiteral("60"));
    pickTime(QStringLiteral("boardStartButton"), 8, 0);
    pickTime(QStringLiteral("boardEndButton"), 22, 0);
    choose(QStringLiteral("minNumSelect"), QStringLiteral("1"));
    confirmTopmost();
    QTRY_VERIFY(!topmost());
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("创建成功"));

    // Settings shows it, current as the organisation's first; booking and
    // the dashboard follow without being opened.
    QTRY_COMPARE(settings()->venue()->currentProjectName(), QStringLiteral("网球"));
    // The project row shows the name with its ground count in parentheses: (0) now, (1) after the
    // ground is added.
    QTRY_COMPARE(projectRow(0), QStringLiteral("网球  (0)"));
    QTRY_VERIFY(findProject(booking->projectList(), QStringLiteral("网球")));
    QTRY_COMPARE(home->settingStep(), 1);

    QVERIFY(m_ui.click("addGroundButton"));
    QTRY_VERIFY(topmost());
    // Typing "1" exercises the field, while the controller text set next is what gets saved, as
    // the row "1号场" shows.
    QVERIFY(m_ui.type("groundNameField", QStringLiteral("1")));
    settings()->venue()->groundNameController.setText(QStringLiteral("1号场"));
    choose(QStringLiteral("groundProjectSelect"), QStringLiteral("网球"));
    // The sort field drops non-digits: typing "3a" leaves "3".
    QVERIFY(m_ui.type("groundSortField", QStringLiteral("3a")));
    QCOMPARE(settings()->venue()->groundSortController.text(), QStringLiteral("3"));
    confirmTopmost();
    QTRY_VERIFY(!topmost());
    QTRY_VERIFY(groundRows() && groundRows()->model()->rowCount() == 1);
    // Row cells are name, sort, project and the edit and remove actions.
    QCOMPARE(RecordTableDriver::shownTexts(groundRows(), 0), QStringList({"1号场", "3", "网球", "修改", "删除"}));
    QTRY_COMPARE(projectRow(0), QStringLiteral("网球  (1)"));
    shoot(QStringLiteral("setting_flow_venue.png"));

    // Booking's project carries the board as it was created.
    const ProjectRecord *tennis = findProject(booking->projectList(), QStringLiteral("网球"));
    QVERIFY(tennis);
    // These equal 8 × 3600 and 22 × 3600, from the times picked in the dialog.
    QCOMPARE(tennis->startTime, 28800.0);
    QCOMPARE(tennis->endTime, 79200.0);
}

void TestSettingFlow::groundRefusalsAndScoping()
{
    // Relies on the ground created by the previous test.
    QTRY_VERIFY(groundRows() && groundRows()->model()->rowCount() > 0);
    // The same name again in the project: refused, and the dialog stays with it.
    QVERIFY(m_ui.click("addGroundButton"));
    QTRY_VERIFY(topmost());
    settings()->venue()->groundNameController.setText(QStringLiteral("1号场"));
    choose(QStringLiteral("groundProjectSelect"), QStringLiteral("网球"));
    confirmTopmost();
    // The refusal keeps the dialog open with its input intact, so it has to be closed by hand.
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("该项目下已有同名场地"));
    QVERIFY(topmost());
    QCOMPARE(m_ui.find<CommonTextField>("groundNameField")->text(), QStringLiteral("1号场"));
    AlertDialogUtil::closeTopmost(m_window.get());
    QTRY_VERIFY(!topmost());

    // Another organisation's ground is unknown here.
    const GroundModel foreign {
        QString::number(m_foreignGround), QStringLiteral("别家1号场"), QStringLiteral("null"), QStringLiteral("1")};
    settings()->venue()->editGroundNameController.setText(QStringLiteral("占用"));
    settings()->venue()->updateGround(foreign);
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("场地不存在"));

    // Renamed, then removed through its confirmation.
    QVERIFY(RecordTableDriver::click(groundRows(), 0, GroundTableModel::kEdit));
    QTRY_VERIFY(topmost());
    // The edit dialog shows the ground's project only as a placeholder.
    QCOMPARE(m_ui.find<CommonTextField>("editGroundProjectField")->params().placeholder, QStringLiteral("网球"));
    settings()->venue()->editGroundNameController.setText(QStringLiteral("中心场"));
    confirmTopmost();
    QTRY_VERIFY(!topmost());
    QTRY_COMPARE(groundRows()->model()->index(0, GroundTableModel::Name).data().toString(), QStringLiteral("中心场"));
    QVERIFY(RecordTableDriver::click(groundRows(), 0, GroundTableModel::kRemove));
    QTRY_VERIFY(topmost());
    // The confirmation message carries the new name, which shows the rename reached the table.
    QCOMPARE(topmost()->findChild<QLabel *>("dialogMessage")->text(), QStringLiteral("确定删除中心场吗?"));
    confirmTopmost();
    QTRY_VERIFY(!topmost());
    // Checked through the screen's own table; the project's count drops back to 0.
    QTRY_COMPARE(m_ui.find<GroundSettingScreen>("groundSettingScreen")->groundTable()->model()->rowCount(), 0);
    QTRY_COMPARE(projectRow(0), QStringLiteral("网球  (0)"));
}

void TestSettingFlow::profileRenamesTheAppBar()
{
    // Tab 3 holds the profile form whose fields are read below.
    openTab(3);
    QTRY_COMPARE(m_ui.find<CommonTextField>("orgNameField")->text(), QStringLiteral("星河体育中心"));
    auto *appBarName = m_ui.find<QLabel>("navOrgName");
    QCOMPARE(appBarName->text(), QStringLiteral("星河体育中心"));

    // A malformed e-mail is the service's to refuse; nothing is renamed.
    settings()->orgProfile()->orgNameController.setText(QStringLiteral("星河网球中心"));
    settings()->orgProfile()->orgEmailController.setText(QStringLiteral("desk@venue"));
    QVERIFY(m_ui.click("saveOrgProfile"));
    // The service refuses the e-mail, so the app bar keeps the old name.
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("邮箱格式不正确"));
    QCOMPARE(appBarName->text(), QStringLiteral("星河体育中心"));

    settings()->orgProfile()->orgEmailController.setText(QStringLiteral("desk@venue.example"));
    choose(QStringLiteral("industrySelect"), QStringLiteral("网球"));
    QVERIFY(m_ui.click("saveOrgProfile"));
    QTRY_COMPARE(appBarName->text(), QStringLiteral("星河网球中心"));
    // A successful save also updates the locally stored organisation name.
    QCOMPARE(StorageKeys::orgName.value(), QStringLiteral("星河网球中心"));
    QCOMPARE(m_feedback.last(), QStringLiteral("保存成功"));
    shoot(QStringLiteral("setting_flow_profile.png"));

    // Another tab and back: the stored profile, as saved.
    openTab(0);
    openTab(3);
    // Coming back reloads the stored profile; choosing the 网球 industry stored type code "2".
    QTRY_COMPARE(settings()->orgProfile()->industryName(), QStringLiteral("网球"));
    QCOMPARE(settings()->orgProfile()->orgTypeCode(), QStringLiteral("2"));
    QCOMPARE(m_ui.find<CommonTextField>("orgEmailField")->text(), QStringLiteral("desk@venue.example"));
}

void TestSettingFlow::switchedOffMethodLeavesThePaymentSelects()
{
    auto *shell = ControllerRegistry::find<NavigationController>();
    // The shell starts with 现金 among its payment methods.
    QTRY_VERIFY(paymentNames(shell->paymentTypeList()).contains(QStringLiteral("现金")));
    openTab(2);
    QTRY_VERIFY(m_ui.find("paymentTile3"));
    QVERIFY(m_ui.click("addPaymentTile"));
    // The add tile opens drawer 3, the methods panel, which lists the existing method.
    QTRY_COMPARE(settings()->drawerIndex(), 3);
    QTRY_VERIFY(paymentRows() && paymentRows()->model()->rowCount() > 0);
    QCOMPARE(RecordTableDriver::shownTexts(paymentRows(), 0), QStringList {"现金"});
    // The method starts switched on.
    QVERIFY(RecordTableDriver::switchOn(paymentRows(), 0, PaymentMethodTableModel::Status));
    // The panel slides in: the switch is clicked once it shows.
    QTRY_VERIFY(RecordTableDriver::shows(paymentRows(), {0, PaymentMethodTableModel::Status, 0}));
    // Sub-widget 0 of the status cell is the switch, clicked only once the sliding panel shows it.
    QVERIFY(RecordTableDriver::click(paymentRows(), {0, PaymentMethodTableModel::Status, 0}));
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("修改成功"));
    // Switching off removes the method from the shell's list, but settings still lists it.
    QTRY_VERIFY(!paymentNames(shell->paymentTypeList()).contains(QStringLiteral("现金")));
    // The method keeps its tile and its row, switched off.
    QTRY_VERIFY(!RecordTableDriver::switchOn(paymentRows(), 0, PaymentMethodTableModel::Status));
    QCOMPARE(RecordTableDriver::shownTexts(paymentRows(), 0), QStringList {"现金"});
    QCOMPARE(paymentNames(settings()->payments()->paymentPatternList()).first(), QStringLiteral("现金"));

    // A new method is on at once and joins the shell's list.
    QVERIFY(m_ui.click("addPaymentMethod"));
    // Drawer 4 is the add form; saving returns to drawer 3.
    QTRY_COMPARE(settings()->drawerIndex(), 4);
    QVERIFY(m_ui.type("paymentNameField", QStringLiteral("POS")));
    QTest::mouseClick(m_ui.find<MyDrawer>("settingPanel4")->confirmButton(), Qt::LeftButton);
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("添加成功"));
    QTRY_COMPARE(settings()->drawerIndex(), 3);
    QTRY_VERIFY(paymentNames(shell->paymentTypeList()).contains(QStringLiteral("POS")));
    QTRY_VERIFY(paymentNames(settings()->payments()->paymentPatternList()).contains(QStringLiteral("POS")));
    QVERIFY(settle());
    shoot(QStringLiteral("setting_flow_payment_panel.png"));
}

// QTEST_MAIN supplies main(), and the moc include compiles the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestSettingFlow)
#include "test_setting_flow.moc"
