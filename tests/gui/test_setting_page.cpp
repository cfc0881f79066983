/*
 * Checks the settings section, SettingIndexPage, placed in a bare 1366×768 window, against a
 * scripted HTTP server, a region picker that answers at once and an installed GuiFeedback. init
 * builds a fresh page for every test and waits until projects, grounds, payment methods and the
 * organisation have loaded; cleanup restores the payment script, closes any dialogs, destroys the
 * window and empties the controller registry. Tests find widgets through WindowDriver by object
 * name, work tables with RecordTableDriver and read accessibility interfaces, then compare what is
 * shown with the controllers' state and with the requests the server recorded.
 */
#include "api/form_data.h"
#include "api/network_tool.h"
#include "app/gui_feedback.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/accessible_controls.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "gui/window_driver.h"
#include "pages/primary/setting/content/ground_setting_view.h"
#include "pages/primary/setting/content/payment_setting_view.h"
#include "pages/primary/setting/content/permission_tree.h"
#include "pages/primary/setting/content/setting_screen.h"
#include "pages/primary/setting/org_profile_setting_controller.h"
#include "pages/primary/setting/payment_setting_controller.h"
#include "pages/primary/setting/popup/payment_methods_panel.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/setting_view.h"
#include "pages/primary/setting/staff_logic.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "pages/primary/setting/venue_setting_controller.h"
#include "pages/secondary/login/region_logic.h"
#include "session/controller_registry.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/content_mask.h"
#include "widget/dialog_utils.h"
#include "widget/kit_flyout.h"
#include "widget/kit_popup_list.h"
#include "widget/layer_host.h"
#include "widget/my_drawer.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/no_data_list.h"
#include "widget/record_table.h"
#include "widget/time_picker.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Two projects: 7 with two grounds, and 9 with markup in its name and no grounds, used to check
// that names stay literal text.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":7,"projectName":"羽毛球","groundCount":2,"duration":60,"startTime":28800,"endTime":79200,"minNum":1,"template":[]},
    {"id":9,"projectName":"<b>网球</b>","groundCount":0,"duration":30,"startTime":28800,"endTime":79200,"minNum":1,"template":[]}]})";
// The grounds of project 7, with sort values 1 and 2 that the edit dialog and table show.
const QByteArray kGroundsOf7 = R"({"code":200,"info":[
    {"id":21,"groundName":"1号场","sort":1,"projectId":7},{"id":22,"groundName":"2号场","sort":2,"projectId":7}]})";
// The organisation shown on the profile tab; the district is under the key "distinct", and it
// forms the third part of the region face.
const QByteArray kOrgInfo = R"({"code":200,"info":{"orgName":"星河体育中心","orgType":3,"tel":"13800138000",
    "email":"admin@korvel.example","province":"广东省","city":"深圳市","distinct":"南山区","address":"科技园路 1 号"}})";
// Five roles with the same modules: two without a chevron, 会员 with three
// functions, 设置 with none.
const QByteArray kRolePermissions = []() -> QByteArray {
    // Roles 1 to 5, each with the same four modules; module 3's status 3 goes with its mixed funcs
    // 1, 0 and 1.
    QByteArray roles;
    // Only the first role goes without a leading comma.
    for (int role = 1; role <= 5; ++role)
        roles += (role > 1 ? "," : "") + QByteArray(R"({"role":)") + QByteArray::number(role)
            + R"(,"modules":[{"module":1,"status":1,"funcs":[]},{"module":2,"status":1,"funcs":[]},
            {"module":3,"status":3,"funcs":[{"func":301,"status":1},{"func":302,"status":0},{"func":303,"status":1}]},
            {"module":6,"status":0,"funcs":[]}]})";
    // The roles wrapped as the info array of a code-200 reply; the lambda runs once, when the
    // constant is initialised.
    return R"({"code":200,"info":[)" + roles + "]}";
}();
// Four methods, with 银行卡 off (status 0); cleanup restores this list after the tests that change
// it.
const QByteArray kPayments = R"({"code":200,"info":[{"id":1,"typeName":"现金","status":1},
    {"id":2,"typeName":"微信","status":1},{"id":3,"typeName":"支付宝","status":1},{"id":4,"typeName":"银行卡","status":0}]})";

// Answers at once with a place whose district is empty.
class PickerStandIn final : public RegionPicker {
public:
    // Ignores the owner and calls done before returning, so the region face changes within the
    // click that opened it.
    void pick(const QObject *, Done done) override
    {
        done(RegionChoice {QStringLiteral("浙江省"), QStringLiteral("杭州市"), QString()});
    }
};

// A null popup gives an empty list.
QStringList popupLabels(KitPopupList *popup)
{
    QStringList labels;
    for (int row = 0; popup && row < popup->count(); ++row)
        labels.append(popup->label(row));
    return labels;
}

QStringList listLabels(const QListWidget *list)
{
    QStringList labels;
    for (int row = 0; row < list->count(); ++row)
        labels.append(list->item(row)->text());
    return labels;
}

} // namespace

// Holds the window and page, rebuilt for each test, and the server, picker and feedback that last
// for the whole case.
class TestSettingPage : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it constructs the application, so whatever TestEnv::isolate
    // sets is in place from the start.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // Any path not scripted below is answered with code 500 and a message, so a page that
        // depends on an unscripted path gets an error reply.
        m_server.setScript(ScriptedHttpServer::answer(200, R"({"code":500,"info":"服务异常"})"));
        m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
        // A script for the full target, query included: project 7's grounds come from here, while
        // project 9's target falls back to the plain path's empty list, as
        // projectTapShowsItsGroundsAndServiceTextsStayText expects.
        m_server.setScript("/setting/get_venue_list?projectid=7&search=", ScriptedHttpServer::answer(200, kGroundsOf7));
        m_server.setScript("/setting/get_org_info", ScriptedHttpServer::answer(200, kOrgInfo));
        m_server.setScript("/setting/get_payment_pattern", ScriptedHttpServer::answer(200, kPayments));
        m_server.setScript("/setting/get_role_permission", ScriptedHttpServer::answer(200, kRolePermissions));
        m_server.setScript(
            "/setting/create_project", ScriptedHttpServer::answer(200, R"({"code":200,"info":"创建成功"})"));
        m_server.setScript(
            "/setting/edit_payment_status", ScriptedHttpServer::answer(200, R"({"code":200,"info":"修改成功"})"));
        NetworkTool::instance().setBaseUrlForTesting(m_server.url());
        RegionPicker::install(&m_picker);
        Feedback::install(&m_feedback);
    }

    void cleanupTestCase()
    {
        Feedback::install(nullptr);
        RegionPicker::install(nullptr);
    }

    void init()
    {
        // A fresh window for each test; dialogs and flyouts are placed in it through LayerHost's
        // default window.
        m_window = std::make_unique<QWidget>();
        m_window->resize(1366, 768);
        LayerHost::setDefaultWindow(m_window.get());
        // Where the shell puts a section: right of the 76 px pane, under the
        // 75 px app bar.
        m_page = new SettingIndexPage(m_window.get());
        m_page->setGeometry(76, 75, 1290, 693);
        m_window->show();
        // The page loads only after the window is exposed; loadData starts every request.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_page->controller()->loadData();
        // Two grounds means project 7, the first project, is current and its grounds have arrived;
        // the industry comes from the organisation reply.
        QTRY_COMPARE(m_page->controller()->venue()->groundList().size(), std::size_t(2));
        QTRY_COMPARE(m_page->controller()->payments()->paymentPatternList().size(), 4);
        QTRY_COMPARE(m_page->controller()->orgProfile()->industryName(), QStringLiteral("羽毛球"));
    }

    void cleanup()
    {
        // The list a test changed is the others' again.
        m_server.setScript("/setting/get_payment_pattern", ScriptedHttpServer::answer(200, kPayments));
        // Closes dialogs from the top down until none is left, so a stacked dialog cannot outlive
        // its window.
        while (AlertDialogUtil::closeTopmost(m_window.get())) { }
        m_window.reset();
        // Lets events posted during the teardown run before the registry is emptied.
        QVERIFY(settle());
        // The next init then builds a page that registers new controllers, which
        // everyScreenShowsARegisteredController compares against.
        ControllerRegistry::resetForTesting();
    }

    void everyScreenShowsARegisteredController_data();
    void everyScreenShowsARegisteredController();
    void venueTabShowsProjectsBesideGrounds();
    void projectTapShowsItsGroundsAndServiceTextsStayText();
    void newProjectDialogPicksHalfHours();
    void customTypeJoinsTheTypes();
    void groundDialogs();
    void venueControlsAreNamed();
    void paymentTabAndItsPanels();
    void maskCoversTheTabsToo();
    void escClosesThePanelAsTheMaskDoes();
    void profileShowsTheLoadedOrganisation();
    void permissionTreeFollowsTheControllerInPlace();
    // Last: the keys they press leave the keyboard's focus ring on for the tests after them.
    void groundTableWorksFromTheKeyboard();
    void spaceOnAProjectLeavesTheKeyboardOnIt();
    void paymentTilesStayThroughReloads();
    void permissionKeysLeaveTheFocusOnTheControl_data();
    void permissionKeysLeaveTheFocusOnTheControl();

private:
    // The lambda reads m_window on every lookup, so the driver follows the window that init
    // replaces.
    WindowDriver ui() const
    {
        return WindowDriver([this] { return m_window.get(); });
    }
    void shoot(const QString &name)
    {
        // Runs pending events, layouts and repaints before the window is grabbed; the save must
        // succeed or the test fails.
        QApplication::processEvents();
        QVERIFY(m_window->grab().save(screenshotPath(name)));
    }
    // Waits until every animation of the panels has ended.
    void settlePanels()
    {
        // Panels 1 to 5 are every panel number the page is asked for in these tests.
        for (int n = 1; n <= 5; ++n)
            QTRY_VERIFY(!m_page->panel(n)->isAnimating());
    }
    // What has the keyboard, to assistive technology: "<role>:<name>" of the
    // focused widget, or of the part inside it that has the focus.
    static QString focusedControl()
    {
        // Descends at most four levels of focusChild, stopping when there is none or it returns
        // the same interface; the role is printed as the integer of QAccessible::Role, e.g. a
        // module's check shows as that number, a colon and 会员. With no focus widget the result is
        // empty.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        for (int depth = 0; iface && depth < 4; ++depth) {
            QAccessibleInterface *inner = iface->focusChild();
            if (!inner || inner == iface)
                break;
            iface = inner;
        }
        return iface ? QString::number(iface->role()) + u':' + iface->text(QAccessible::Name) : QString();
    }
    // Opens 员工设置 → 角色权限 with the role 前台 (whose ticks can change) shown.
    void openRolePermissions()
    {
        // Five roles must have loaded before index 2 can be chosen.
        StaffSettingController *staff = m_page->controller()->staff();
        QTRY_COMPARE(staff->rolePermissionList().size(), 5);
        QVERIFY(ui().click("tab1"));
        // segment1 of the staff segment shows the role-permission panel, which must then be
        // visible.
        QTest::mouseClick(ui().find("staffSegment")->findChild<QWidget *>("segment1"), Qt::LeftButton);
        QVERIFY(ui().find("rolePermissionPanel")->isVisible());
        // Index 2 is the third of the five roles.
        staff->selectRole(staff->rolePermissionList().at(2));
        // Shown once the events it posted have run.
        QVERIFY(settle());
    }
    // Null when no dialog is open.
    DialogLayer *topmost() const { return AlertDialogUtil::topmost(m_window.get()); }
    RecordTableView *groundRows() const { return ui().find<RecordTableView>("groundRows"); }
    // Compares the path without its query, so every target for a path counts, whatever its query.
    int requestsTo(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_server.requests())
            count += request.path == path;
        return count;
    }

    ScriptedHttpServer m_server;
    PickerStandIn m_picker;
    GuiFeedback m_feedback;
    std::unique_ptr<QWidget> m_window;
    SettingIndexPage *m_page = nullptr;
};

// Eleven rows: each names a screen by its title, the object name its widget must carry, and the
// class of its controller.
void TestSettingPage::everyScreenShowsARegisteredController_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("widgetName");
    QTest::addColumn<QString>("controllerClass");
    QTest::addRow("venue tab") << "场馆设置"
                               << "venueSettingScreen"
                               << "SettingController";
    QTest::addRow("staff tab") << "员工设置"
                               << "staffSettingScreen"
                               << "StaffSettingController";
    QTest::addRow("payment tab") << "支付设置"
                                 << "paymentSettingScreen"
                                 << "PaymentSettingController";
    QTest::addRow("profile tab") << "我的场馆"
                                 << "orgProfileScreen"
                                 << "OrgProfileSettingController";
    QTest::addRow("grounds segment") << "场地设置"
                                     << "groundSettingScreen"
                                     << "VenueSettingController";
    QTest::addRow("rules segment") << "计费规则"
                                   << "chargeRuleScreen"
                                   << "PricingSettingController";
    QTest::addRow("templates segment") << "定价设置"
                                       << "pricingTemplateScreen"
                                       << "PricingSettingController";
    QTest::addRow("panel 1") << "添加定价模版"
                             << "pricingTemplateForm"
                             << "PricingSettingController";
    QTest::addRow("panel 2") << "添加员工"
                             << "addEmployeePanel"
                             << "StaffSettingController";
    QTest::addRow("panel 3") << "支付方式"
                             << "paymentMethodsPanel"
                             << "PaymentSettingController";
    QTest::addRow("panel 4") << "新增支付方式"
                             << "newPaymentMethodPanel"
                             << "PaymentSettingController";
    QTest::addRow("panel 5") << "管理员工"
                             << "editEmployeePanel"
                             << "StaffSettingController";
}

// Each screen is there once, its widget built once and placed in the page,
// and it shows the registered controller of its kind: the one the sign-out
// empties.
void TestSettingPage::everyScreenShowsARegisteredController()
{
    // Exactly one screen may carry the title; a second match fails at once.
    QFETCH(QString, title);
    QFETCH(QString, widgetName);
    QFETCH(QString, controllerClass);
    // The page always lists twelve screens, whichever row runs.
    QCOMPARE(m_page->screens().size(), 12);
    SettingScreen *found = nullptr;
    for (SettingScreen *screen : m_page->screens()) {
        if (screen->title() == title) {
            QVERIFY(!found);
            found = screen;
        }
    }
    QVERIFY(found);
    QWidget *widget = found->widget();
    // A second call must return the same widget, so widget() builds it only once.
    QCOMPARE(found->widget(), widget);
    QCOMPARE(widget->objectName(), widgetName);
    QVERIFY(m_page->isAncestorOf(widget));
    // The controller's class is read from its metaObject, so it is the class the object was
    // created as.
    QCOMPARE(QString::fromLatin1(found->controller()->metaObject()->className()), controllerClass);
    const QHash<QString, Controller *> registered {
        {"SettingController", ControllerRegistry::find<SettingController>()},
        {"VenueSettingController", ControllerRegistry::find<VenueSettingController>()},
        {"PricingSettingController", ControllerRegistry::find<PricingSettingController>()},
        {"StaffSettingController", ControllerRegistry::find<StaffSettingController>()},
        {"PaymentSettingController", ControllerRegistry::find<PaymentSettingController>()},
        {"OrgProfileSettingController", ControllerRegistry::find<OrgProfileSettingController>()},
    };
    // The screen's controller must be the very instance the registry holds for that class, not a
    // copy of the same class.
    QCOMPARE(found->controller(), registered.value(controllerClass));
}

void TestSettingPage::venueTabShowsProjectsBesideGrounds()
{
    MyTab *tabs = m_page->tabBar();
    // The four tabs and their titles, in order.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tabs->titleLabel(i)->text(), QStringList({"场馆设置", "员工设置", "支付设置", "我的场馆"}).at(i));
    auto *segment = ui().find<MySegment>("venueSegment");
    QVERIFY(segment && segment->isVisible());
    QCOMPARE(segment->currentIndex(), 0);

    QWidget *column = ui().find("projectColumn");
    // The project column has the width the screen declares, and the ground table sits to its
    // right.
    QCOMPARE(column->width(), GroundSettingScreen::kProjectColumnWidth);
    auto *screen = ui().find<GroundSettingScreen>("groundSettingScreen");
    RecordTableView *projects = screen->projectRows();
    QCOMPARE(projects->model()->rowCount(), 2);
    // CurrentRole marks project 7, the first row, as current after loading.
    QVERIFY(projects->model()->index(0, 0).data(ProjectListModel::CurrentRole).toBool());
    QVERIFY(!projects->model()->index(1, 0).data(ProjectListModel::CurrentRole).toBool());
    // A project row shows the project name, two spaces and its ground count in parentheses.
    QCOMPARE(RecordTableDriver::shownTexts(projects, 0), QStringList {"羽毛球  (2)"});
    QCOMPARE(projects->rowHeight(0), 45);

    QCOMPARE(screen->groundTable()->view(), groundRows());
    QCOMPARE(groundRows()->model()->rowCount(), 2);
    // Row 1's cells: name, sort, project, then the edit and remove links.
    QCOMPARE(RecordTableDriver::shownTexts(groundRows(), 1), QStringList({"2号场", "2", "羽毛球", "修改", "删除"}));
    QCOMPARE(groundRows()->rowHeight(1), 45);
    // The ground table takes the rest of the width beside the column.
    QVERIFY(ui().find("groundTable")->x() > column->x() + column->width());
    shoot(QStringLiteral("setting_venue_tab.png"));

    // The dashboard sets the segment: it shows at once, and nothing loads.
    const int asked = int(m_server.requests().size());
    // Set through the controller, the segment and the stacked panels change within the call, with
    // no wait.
    m_page->controller()->setVenueSegmentIndex(1);
    QCOMPARE(segment->currentIndex(), 1);
    QCOMPARE(ui().find<QStackedWidget>("venuePanels")->currentIndex(), 1);
    QVERIFY(ui().click("segment0"));
    QCOMPARE(m_page->controller()->venueSegmentIndex(), 0);
    QVERIFY(settle());
    // After the round trip back to segment 0, the server has still received no new request.
    QCOMPARE(int(m_server.requests().size()), asked);
}

void TestSettingPage::projectTapShowsItsGroundsAndServiceTextsStayText()
{
    auto *screen = ui().find<GroundSettingScreen>("groundSettingScreen");
    RecordTableView *projects = screen->projectRows();
    // Painted as it stands: the row's one control is named by the text.
    QCOMPARE(projects->controlText(projects->controls(1).value(0)), QStringLiteral("<b>网球</b>  (0)"));
    // The models keep Qt's contract as the current project and its grounds change.
    QAbstractItemModelTester tester(
        screen->groundTable()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Both testers stay alive to the end of the function and check every model signal that the
    // project change emits.
    QAbstractItemModelTester projectTester(projects->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A QPointer: if the view were destroyed and rebuilt, the comparison below would fail.
    const QPointer<QWidget> shown = projects;
    // Anywhere on the row, not only on its text.
    QTest::mouseClick(projects->viewport(), Qt::LeftButton, {},
        projects->visualRect(projects->model()->index(1, 0)).topRight() + QPoint(-4, 4));
    // The current project changes within the click, while its grounds arrive later.
    QCOMPARE(m_page->controller()->venue()->currentProjectId(), QStringLiteral("9"));
    // Project 9's grounds come from the plain path's empty list, so the table hides and the
    // empty-state list shows instead.
    QTRY_COMPARE(groundRows()->model()->rowCount(), 0);
    QTRY_VERIFY(screen->groundTable()->noDataList()->isVisible());
    QVERIFY(!groundRows()->isVisible());
    QVERIFY(projects->model()->index(1, 0).data(ProjectListModel::CurrentRole).toBool());
    QVERIFY(!projects->model()->index(0, 0).data(ProjectListModel::CurrentRole).toBool());
    // The rows changed in place.
    QCOMPARE(shown.data(), projects);
    QCOMPARE(projects->model()->rowCount(), 2);
    // The last request is the grounds fetch for project 9, with an empty search.
    QCOMPARE(m_server.requests().last().target, QByteArray("/setting/get_venue_list?projectid=9&search="));
}

void TestSettingPage::newProjectDialogPicksHalfHours()
{
    QVERIFY(ui().click("addProjectLink"));
    QTRY_VERIFY(topmost());
    // The new-project dialog's card is 700×399.
    QCOMPARE(topmost()->card()->size(), QSize(700, 399));
    QCOMPARE(topmost()->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("新建项目"));
    shoot(QStringLiteral("setting_new_project_dialog.png"));

    // Unfilled, "确定" stops at the first check and sends nothing.
    QVERIFY(ui().click("dialogConfirm"));
    QCOMPARE(requestsTo("/setting/create_project"), 0);

    auto *type = ui().find<CommonSelectButton>("projectTypeSelect");
    QVERIFY(ui().click("projectTypeSelect"));
    QTRY_VERIFY(type->popup());
    // The type list offers nineteen types, 高尔夫 first.
    QCOMPARE(popupLabels(type->popup()).size(), 19);
    QCOMPARE(popupLabels(type->popup()).first(), QStringLiteral("高尔夫"));
    // The list is named as its select, which its label names.
    QCOMPARE(type->accessibleLabel(), QStringLiteral("项目类型"));
    QCOMPARE(type->popup()->list()->accessibleName(), type->accessibleLabel());
    QCOMPARE(QAccessible::queryAccessibleInterface(type->face())->text(QAccessible::Name), type->accessibleLabel());
    // choose(1) picks the second type, 网球, the name that is sent.
    type->popup()->choose(1);
    QCOMPARE(type->faceText(), QStringLiteral("网球"));

    auto *scale = ui().find<CommonSelectButton>("boardScaleSelect");
    QVERIFY(ui().click("boardScaleSelect"));
    QTRY_VERIFY(scale->popup());
    // The board scale offers 30 and 60; choose(1) picks 60, sent as duration=60.
    QCOMPARE(popupLabels(scale->popup()), QStringList({"30", "60"}));
    scale->popup()->choose(1);

    auto *start = ui().find<CommonSelectButton>("boardStartButton");
    QCOMPARE(start->faceText(), QStringLiteral("开始时间"));
    QVERIFY(ui().click("boardStartButton"));
    auto *picker = ui().find<TimePickerCard>("timePicker");
    QTRY_VERIFY(picker && picker->isVisible());
    // The time picker is 200 px wide, with hours 00 to 23 and minutes 00 and 30, and starts at
    // 00:00.
    QCOMPARE(picker->width(), 200);
    QCOMPARE(picker->hours()->count(), 24);
    QCOMPARE(picker->hours()->item(23)->text(), QStringLiteral("23"));
    QCOMPARE(listLabels(picker->minutes()), QStringList({"00", "30"}));
    QCOMPARE(picker->chosenTime(), QStringLiteral("00:00"));
    // Its columns are named with the select they choose for.
    QCOMPARE(start->accessibleLabel(), QStringLiteral("看板时间 开始时间"));
    QCOMPARE(picker->hours()->accessibleName(), start->accessibleLabel() + QStringLiteral(" 小时"));
    QCOMPARE(picker->minutes()->accessibleName(), start->accessibleLabel() + QStringLiteral(" 分钟"));
    // Row 8 of the hours and row 1 of the minutes make 08:30, which the confirm button writes to
    // the face and to the controller.
    picker->hours()->setCurrentRow(8);
    picker->minutes()->setCurrentRow(1);
    shoot(QStringLiteral("setting_new_project_time_picker.png"));
    QVERIFY(ui().click("timePickerConfirm"));
    QTRY_COMPARE(start->faceText(), QStringLiteral("08:30"));
    QCOMPARE(m_page->controller()->venue()->boardStartTime(), QStringLiteral("08:30"));

    // The picker opens at 00:00 again, whatever the button shows.
    QVERIFY(ui().click("boardEndButton"));
    QTRY_VERIFY(KitFlyout::current(m_window.get()));
    picker = qobject_cast<TimePickerCard *>(KitFlyout::current(m_window.get())->card());
    QVERIFY(picker);
    QCOMPARE(picker->chosenTime(), QStringLiteral("00:00"));
    // Return on hour 22, with the minutes left at 00, picks 22:00.
    picker->hours()->setCurrentRow(22);
    QTest::keyClick(picker->hours(), Qt::Key_Return);
    QTRY_COMPARE(ui().find<CommonSelectButton>("boardEndButton")->faceText(), QStringLiteral("22:00"));

    auto *minimum = ui().find<CommonSelectButton>("minNumSelect");
    QVERIFY(ui().click("minNumSelect"));
    QTRY_VERIFY(minimum->popup());
    QCOMPARE(popupLabels(minimum->popup()), QStringList({"1", "2", "3"}));
    // choose(1) of 1, 2 and 3 picks 2, sent as minNum=2.
    minimum->popup()->choose(1);
    shoot(QStringLiteral("setting_new_project_filled.png"));

    QVERIFY(ui().click("dialogConfirm"));
    QTRY_COMPARE(requestsTo("/setting/create_project"), 1);
    for (const auto &request : m_server.requests()) {
        if (request.path == "/setting/create_project") {
            // startSecs is 8×3600 + 30×60 = 30600 for 08:30, endSecs 22×3600 = 79200 for 22:00,
            // and sort is sent empty.
            QCOMPARE(request.body,
                QByteArray("projectName=%E7%BD%91%E7%90%83&duration=60&startSecs=30600&endSecs=79200&minNum=2&sort="));
        }
    }
    // The dialog closes once the create reply is in.
    QTRY_VERIFY(!topmost());
}

void TestSettingPage::customTypeJoinsTheTypes()
{
    QVERIFY(ui().click("addProjectLink"));
    QTRY_VERIFY(topmost());
    QVERIFY(ui().click("customProjectTypeLink"));
    // The custom-type dialog opens on top of the new-project dialog, so two are open.
    QTRY_COMPARE(AlertDialogUtil::count(m_window.get()), 2);
    QCOMPARE(topmost()->card()->size(), QSize(500, 200));
    QCOMPARE(topmost()->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("自定义项目类型"));
    auto *field = ui().find<CommonTextField>("customProjectTypeField");
    QCOMPARE(field->counterText(), QStringLiteral("0/10"));
    // The field keeps at most ten characters: of the fourteen typed, "Squash Cou" stays and the
    // counter shows 10/10.
    QTest::keyClicks(field->editor(), QStringLiteral("Squash Court X"));
    QCOMPARE(field->text(), QStringLiteral("Squash Cou"));
    QCOMPARE(field->counterText(), QStringLiteral("10/10"));
    shoot(QStringLiteral("setting_custom_project_type_dialog.png"));
    QTest::mouseClick(topmost()->findChild<QWidget *>("dialogConfirm"), Qt::LeftButton);
    // Confirm closes only the custom-type dialog and appends the type to the end of the type list.
    QTRY_COMPARE(AlertDialogUtil::count(m_window.get()), 1);
    QCOMPARE(m_page->controller()->venue()->projectTypeItems().last(), QStringLiteral("Squash Cou"));

    auto *type = ui().find<CommonSelectButton>("projectTypeSelect");
    QVERIFY(ui().click("projectTypeSelect"));
    QTRY_VERIFY(type->popup());
    QCOMPARE(popupLabels(type->popup()).last(), QStringLiteral("Squash Cou"));
    // Offered, not chosen.
    QCOMPARE(type->faceText(), QStringLiteral("请选择"));
}

void TestSettingPage::groundDialogs()
{
    QVERIFY(ui().click("addGroundButton"));
    QTRY_VERIFY(topmost());
    // The add-ground dialog's card is 500×289.
    QCOMPARE(topmost()->card()->size(), QSize(500, 289));
    QCOMPARE(topmost()->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("添加场地"));
    auto *project = ui().find<CommonSelectButton>("groundProjectSelect");
    QCOMPARE(project->width(), 200);
    QVERIFY(ui().click("groundProjectSelect"));
    QTRY_VERIFY(project->popup());
    // The project select lists names as they are, markup included; choose(1) makes project 9 the
    // new ground's project.
    QCOMPARE(popupLabels(project->popup()), QStringList({"羽毛球", "<b>网球</b>"}));
    project->popup()->choose(1);
    QCOMPARE(m_page->controller()->venue()->groundProjectId(), QStringLiteral("9"));
    shoot(QStringLiteral("setting_add_ground_dialog.png"));
    AlertDialogUtil::closeTopmost(m_window.get());

    // Clicks row 0's edit link, which opens the change dialog filled from 1号场.
    QVERIFY(RecordTableDriver::click(groundRows(), 0, GroundTableModel::kEdit));
    QTRY_VERIFY(topmost());
    QCOMPARE(topmost()->card()->size(), QSize(500, 289));
    QCOMPARE(topmost()->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("修改场地"));
    QCOMPARE(ui().find<CommonTextField>("editGroundNameField")->text(), QStringLiteral("1号场"));
    QCOMPARE(ui().find<CommonTextField>("editGroundSortField")->text(), QStringLiteral("1"));
    auto *owner = ui().find<CommonTextField>("editGroundProjectField");
    // The project cannot be edited here: its field is disabled and shows the project name as its
    // placeholder.
    QVERIFY(!owner->editor()->isEnabled());
    QCOMPARE(owner->params().placeholder, QStringLiteral("羽毛球"));
    shoot(QStringLiteral("setting_change_ground_dialog.png"));
    AlertDialogUtil::closeTopmost(m_window.get());

    // Clicks row 1's remove link; the confirmation names the ground of that row.
    QVERIFY(RecordTableDriver::click(groundRows(), 1, GroundTableModel::kRemove));
    QTRY_VERIFY(topmost());
    QCOMPARE(topmost()->card()->size(), QSize(500, 190));
    QCOMPARE(topmost()->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("删除场地"));
    QCOMPARE(topmost()->findChild<QLabel *>("dialogMessage")->text(), QStringLiteral("确定删除2号场吗?"));
    shoot(QStringLiteral("setting_remove_ground_dialog.png"));
}

// Tab reaches the ground table from "添加项目" (past the project column); the
// arrows go along its links and Enter works the one that has the keyboard,
// for its own ground.
void TestSettingPage::groundTableWorksFromTheKeyboard()
{
    // Also checked by the remove dialog at the end: the row the keyboard is on picks the ground.
    RecordTableView *rows = groundRows();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget *add = ui().find("addProjectLink");
    add->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), add);
    // At most five Tabs, stopping as soon as the ground table has the focus; the comparison below
    // fails if it never gets it.
    for (int tabs = 0; tabs < 5 && QApplication::focusWidget() != rows; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rows);
    // Entering the table puts the keyboard on row 0's edit link.
    QCOMPARE(rows->focusedControl(), rows->control(0, GroundTableModel::kEdit));
    // Down moves to row 1 and Right to its remove link, which also selects row 1.
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Right);
    QCOMPARE(rows->focusedControl(), rows->control(1, GroundTableModel::kRemove));
    QVERIFY(rows->selectionModel()->isRowSelected(1, {}));
    // Return works the link that has the keyboard, so the dialog asks about 2号场.
    QTest::keyClick(rows, Qt::Key_Return);
    QTRY_VERIFY(topmost());
    QCOMPARE(topmost()->findChild<QLabel *>("dialogMessage")->text(), QStringLiteral("确定删除2号场吗?"));
}

// Space on the project that has the keyboard makes it the current one,
// however often the current project changes; the keyboard stays on it.
void TestSettingPage::spaceOnAProjectLeavesTheKeyboardOnIt()
{
    // The controller is read directly to compare the current project and its grounds.
    VenueSettingController *venue = m_page->controller()->venue();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget *add = ui().find("addProjectLink");
    add->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), add);
    // The first project's row is ahead.
    for (int tabs = 0; tabs < 3 && !QApplication::focusWidget()->objectName().startsWith(QLatin1String("projectRow"));
         ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A QPointer, so a row rebuilt by a change of current project would show up as null below.
    QPointer<QWidget> focused = QApplication::focusWidget();
    QVERIFY(focused && ui().find("projectColumn")->isAncestorOf(focused));

    // Two rounds show that the focused row survives repeated changes of the current project.
    for (int round = 0; round < 2; ++round) {
        // The other project is made current (its grounds are none).
        venue->selectProject(venue->projectList().at(1));
        QTRY_COMPARE(venue->groundList().size(), std::size_t(0));
        QVERIFY(focused);
        QCOMPARE(QApplication::focusWidget(), focused.data());
        // Space on project 7's row makes it current within the key press, and its two grounds
        // arrive afterwards.
        QTest::keyClick(focused, Qt::Key_Space);
        QCOMPARE(venue->currentProjectId(), QStringLiteral("7"));
        QTRY_COMPARE(venue->groundList().size(), std::size_t(2));
        QVERIFY(focused);
        QCOMPARE(QApplication::focusWidget(), focused.data());
    }
}

// The project rows are buttons named by what they show, the ground table's
// links by what they show after their ground's name.
void TestSettingPage::venueControlsAreNamed()
{
    // Collects the accessible names of every control under the ground screen.
    const QStringList names = AccessibleControls::names(ui().find("groundSettingScreen"));
    for (const QString &name : QStringList {"羽毛球  (2)", "<b>网球</b>  (0)", "添加项目", "添加场地", "1号场 修改",
             "1号场 删除", "2号场 修改", "2号场 删除"})
        QVERIFY2(names.contains(name), qPrintable(name));
    // A link named only by its own text, without the ground's name, must not appear.
    QVERIFY(!names.contains(GroundTableModel::kEdit));
    // No control may be left without a name; on failure the message lists every name, joined by
    // bars.
    QVERIFY2(!names.contains(QString()), qPrintable(names.join(QLatin1Char('|'))));
}

void TestSettingPage::paymentTabAndItsPanels()
{
    // Counted first, so the reloads the tab taps cause can be told apart from the load in init.
    const int projectsAsked = requestsTo("/setting/get_project");
    QVERIFY(ui().click("tab2"));
    QCOMPARE(m_page->controller()->tabIndex(), 2);
    QCOMPARE(m_page->tabScreens()->currentIndex(), 2);
    // A tab tap reloads the page; so does a tap on the tab already chosen,
    // once the first reload is in (a load on its way serves a second ask).
    QTRY_COMPARE(requestsTo("/setting/get_project"), projectsAsked + 1);
    // The second tap waits until the first reload has finished, since a second request made while
    // a load is still on its way would be served by that load.
    QVERIFY(settle());
    QVERIFY(ui().click("tab2"));
    QTRY_COMPARE(requestsTo("/setting/get_project"), projectsAsked + 2);

    QWidget *tiles = ui().find("paymentTiles");
    // Fifteen tiles to a row with fourteen 10 px gaps: a 1000 px row, for example, gives (1000 −
    // 140) / 15 = 57 px, rounded down, and tile i sits at i × 67.
    const int side = (tiles->width() - 14 * 10) / 15;
    for (int i = 0; i < 4; ++i) {
        QWidget *tile = ui().find(QStringLiteral("paymentTile%1").arg(i));
        QCOMPARE(tile->size(), QSize(side, side));
        QCOMPARE(tile->x(), i * (side + 10));
    }
    QCOMPARE(ui().find("paymentTile0")->findChild<QLabel *>()->text(), QStringLiteral("现金"));
    // "+" takes the next place after the four tiles.
    QCOMPARE(ui().find("addPaymentTile")->x(), 4 * (side + 10));
    shoot(QStringLiteral("setting_payment_tab.png"));

    QVERIFY(ui().click("addPaymentTile"));
    // The "+" tile opens panel 3.
    QCOMPARE(m_page->controller()->drawerIndex(), 3);
    QVERIFY(m_page->controller()->drawerOpen());
    settlePanels();
    MyDrawer *methods = m_page->panel(3);
    QCOMPARE(methods->panelWidth(), 640);
    // Panel 3 has no footer.
    QVERIFY(!methods->footer());
    auto *rows = ui().find<RecordTableView>("paymentMethodRows");
    QCOMPARE(rows->model()->rowCount(), 4);
    QList<bool> switches;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rows->rowHeight(i), 45);
        // The switches follow the statuses 1, 1, 1, 0 of kPayments.
        switches.append(RecordTableDriver::switchOn(rows, i, PaymentMethodTableModel::Status));
    }
    QCOMPARE(switches, QList<bool>({true, true, true, false}));
    QCOMPARE(RecordTableDriver::shownTexts(rows, 3), QStringList {"银行卡"});
    // Each switch says which method it turns.
    QStringList switchNames;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(rows);
    // The switches are CheckBox children of the table's accessibility interface, and each is named
    // by its method and 状态.
    for (int i = 0; i < table->childCount(); ++i) {
        if (table->child(i)->role() == QAccessible::CheckBox)
            switchNames.append(table->child(i)->text(QAccessible::Name));
    }
    QCOMPARE(switchNames, QStringList({"现金 状态", "微信 状态", "支付宝 状态", "银行卡 状态"}));
    // As tall as its rows, nothing to scroll of its own.
    QCOMPARE(rows->height(), 4 * 45);
    shoot(QStringLiteral("setting_payment_methods_panel.png"));

    // The switch asks; it stays until the reloaded list says otherwise.
    QAbstractItemModelTester tester(rows->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Clicks row 0's switch, for 现金, which is on; the request asks for status 0.
    QVERIFY(RecordTableDriver::click(rows, {0, PaymentMethodTableModel::Status, 0}));
    QTRY_COMPARE(requestsTo("/setting/edit_payment_status"), 1);
    for (const auto &request : m_server.requests()) {
        if (request.path == "/setting/edit_payment_status")
            QCOMPARE(request.body, QByteArray("id=1&status=0"));
    }
    // After the reload, which sends kPayments again with 现金 still at 1, the switch stays on.
    QVERIFY(settle());
    QVERIFY(RecordTableDriver::switchOn(rows, 0, PaymentMethodTableModel::Status));

    // The add-method button moves from panel 3 to panel 4; panel 3 closes to 0 px width and panel
    // 4 opens at 640 px.
    QVERIFY(ui().click("addPaymentMethod"));
    QCOMPARE(m_page->controller()->drawerIndex(), 4);
    settlePanels();
    QCOMPARE(methods->panelWidth(), 0);
    QCOMPARE(m_page->panel(4)->panelWidth(), 640);
    QVERIFY(m_page->panel(4)->confirmButton());
    // The new method's name field is limited to ten characters.
    QCOMPARE(ui().find<CommonTextField>("paymentNameField")->params().maxLength, 10);
    shoot(QStringLiteral("setting_new_payment_method_panel.png"));

    // Closing panel 4 closes the panels; it does not go back to panel 3.
    QTest::mouseClick(m_page->panel(4)->closeButton(), Qt::LeftButton);
    // drawerOpen turns false while drawerIndex keeps 4, so closing panel 4 does not reopen panel
    // 3.
    QVERIFY(!m_page->controller()->drawerOpen());
    QCOMPARE(m_page->controller()->drawerIndex(), 4);
    settlePanels();
    QCOMPARE(m_page->panel(3)->panelWidth(), 0);
    QCOMPARE(m_page->panel(4)->panelWidth(), 0);
    QVERIFY(!m_page->mask()->isVisible());
}

// The tiles follow the list in place, each method's tile by its id: a
// reload with the keyboard on "+" leaves it there, and a switch worked by
// Space in panel 3 reloads the list behind the panel without building a
// tile again, so the "+" that opened the panel is there to have the focus back.
void TestSettingPage::paymentTilesStayThroughReloads()
{
    // paymentTile3 being visible means the list of four methods has been laid out.
    QVERIFY(ui().click("tab2"));
    QTRY_VERIFY(ui().find("paymentTile3") && ui().find("paymentTile3")->isVisible());
    QVERIFY(settle());
    // QPointers: a tile that is destroyed and rebuilt would show up below as null, or as a
    // different widget.
    QList<QPointer<QWidget>> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.append(ui().find(QStringLiteral("paymentTile%1").arg(i)));
    const QPointer<QWidget> plus = ui().find("addPaymentTile");
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    plus->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), plus.data());
    // Reads the name label of tile i by object name; an absent tile gives an empty string.
    const auto tileName = [this](int i) {
        QWidget *tile = ui().find(QStringLiteral("paymentTile%1").arg(i));
        return tile ? tile->findChild<QLabel *>("paymentTileName")->text() : QString();
    };

    // 微信 renamed, a fifth method added at the end.
    m_server.setScript("/setting/get_payment_pattern", ScriptedHttpServer::answer(200, R"({"code":200,"info":[
        {"id":1,"typeName":"现金","status":1},{"id":2,"typeName":"微信支付","status":1},
        {"id":3,"typeName":"支付宝","status":1},{"id":4,"typeName":"银行卡","status":0},
        {"id":5,"typeName":"会员卡","status":1}]})"));
    // Reloads through the controller while the keyboard stays on "+".
    m_page->controller()->payments()->getPaymentPatternListData();
    QTRY_COMPARE(tileName(4), QStringLiteral("会员卡"));
    QCOMPARE(tileName(1), QStringLiteral("微信支付"));
    // The four existing tiles are the same widgets, in the same order; 微信 has only been renamed.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(tiles.at(i));
        QCOMPARE(ui().find(QStringLiteral("paymentTile%1").arg(i)), tiles.at(i).data());
    }
    QVERIFY(plus);
    QCOMPARE(ui().find("addPaymentTile"), plus.data());
    QCOMPARE(QApplication::focusWidget(), plus.data());
    const int side = tiles.at(0)->width();
    // With five tiles, "+" moves to 5 × (side + 10).
    QTRY_COMPARE(plus->x(), 5 * (side + 10));

    // Space on "+" opens panel 3; Space on 支付宝's switch there: the service
    // agrees and the list comes again with it off.
    QTest::keyClick(plus, Qt::Key_Space);
    QTRY_VERIFY(m_page->controller()->drawerOpen());
    settlePanels();
    auto *rows = ui().find<RecordTableView>("paymentMethodRows");
    rows->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), rows);
    // The table starts on row 0; two Downs reach row 2, 支付宝.
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Down);
    const int asked = requestsTo("/setting/get_payment_pattern");
    const int switched = requestsTo("/setting/edit_payment_status");
    // The reload that follows the switch request will report 支付宝 as off.
    m_server.setScript("/setting/get_payment_pattern", ScriptedHttpServer::answer(200, R"({"code":200,"info":[
        {"id":1,"typeName":"现金","status":1},{"id":2,"typeName":"微信支付","status":1},
        {"id":3,"typeName":"支付宝","status":0},{"id":4,"typeName":"银行卡","status":0},
        {"id":5,"typeName":"会员卡","status":1}]})"));
    // Space on row 2's switch sends one status request, then the list is reloaded.
    QTest::keyClick(rows, Qt::Key_Space);
    QTRY_COMPARE(requestsTo("/setting/edit_payment_status"), switched + 1);
    QTRY_VERIFY(requestsTo("/setting/get_payment_pattern") > asked);
    // The status is a string in the controller's list; "0" means the reload has been applied.
    QTRY_COMPARE(m_page->controller()->payments()->paymentPatternList().at(2).status, QStringLiteral("0"));
    QVERIFY(settle());
    for (int i = 0; i < 4; ++i) {
        QVERIFY(tiles.at(i));
        QCOMPARE(ui().find(QStringLiteral("paymentTile%1").arg(i)), tiles.at(i).data());
    }
    QVERIFY(plus);
    QCOMPARE(ui().find("addPaymentTile"), plus.data());
    QCOMPARE(tileName(2), QStringLiteral("支付宝"));
}

// Opens panel 3 directly through the controller, without any tap on a tile.
void TestSettingPage::maskCoversTheTabsToo()
{
    m_page->controller()->openSidePanel(SettingController::PaymentMethodsPanel);
    settlePanels();
    QVERIFY(m_page->mask()->isVisible());
    // The mask covers the whole setting area, tabs included, so a click on a tab lands on the
    // mask.
    QCOMPARE(m_page->mask()->geometry(), ui().find("settingArea")->rect());
    // A click on "我的场馆" lands on the mask: the panel goes, the tab stays.
    const QPoint onTab = ui().find("tab3")->mapTo(ui().find("settingArea"), ui().find("tab3")->rect().center());
    QTest::mouseClick(m_page->mask(), Qt::LeftButton, {}, onTab);
    QVERIFY(!m_page->controller()->drawerOpen());
    QCOMPARE(m_page->controller()->tabIndex(), 0);
    // The panel closes but drawerIndex keeps 3, and the tab stays 0.
    QCOMPARE(m_page->controller()->drawerIndex(), 3);
}

void TestSettingPage::escClosesThePanelAsTheMaskDoes()
{
    m_page->controller()->openSidePanel(SettingController::PaymentMethodsPanel);
    settlePanels();
    QVERIFY(m_page->mask()->isVisible());
    m_page->window()->activateWindow();
    QTRY_VERIFY(m_page->window()->isActiveWindow());
    QWidget *focused = QApplication::focusWidget();
    // Escape goes to whatever has the focus, or to the window itself when nothing does.
    QTest::keyClick(focused ? focused : m_page->window(), Qt::Key_Escape);
    QVERIFY(!m_page->controller()->drawerOpen());
    // As with the mask, the index keeps 3 while the panel closes and the mask hides.
    QCOMPARE(m_page->controller()->drawerIndex(), 3);
    settlePanels();
    QCOMPARE(m_page->panel(3)->panelWidth(), 0);
    QVERIFY(!m_page->mask()->isVisible());
}

void TestSettingPage::profileShowsTheLoadedOrganisation()
{
    // The profile tab shows the fields filled from kOrgInfo.
    QVERIFY(ui().click("tab3"));
    QCOMPARE(ui().find<CommonTextField>("orgNameField")->text(), QStringLiteral("星河体育中心"));
    QCOMPARE(ui().find<CommonTextField>("orgTelField")->text(), QStringLiteral("13800138000"));
    auto *industry = ui().find<CommonSelectButton>("industrySelect");
    QCOMPARE(industry->faceText(), QStringLiteral("羽毛球"));
    QCOMPARE(industry->size(), QSize(200, 30));
    auto *region = ui().find<CommonSelectButton>("regionSelect");
    QCOMPARE(region->size(), QSize(260, 30));
    // The region face joins province, city and district with slashes.
    QCOMPARE(region->faceText(), QStringLiteral("广东省/深圳市/南山区"));
    auto *address = ui().find<CommonTextField>("orgAddressField");
    QCOMPARE(address->size(), QSize(260, 100));
    QCOMPARE(address->text(), QStringLiteral("科技园路 1 号"));
    QVERIFY(ui().click("industrySelect"));
    QTRY_VERIFY(industry->popup());
    const QStringList industries = popupLabels(industry->popup());
    // Twenty industries, from 高尔夫 to 其他.
    QCOMPARE(industries.size(), 20);
    QCOMPARE(industries.first(), QStringLiteral("高尔夫"));
    QCOMPARE(industries.last(), QStringLiteral("其他"));
    // The popup is closed before the screenshot so it does not cover the tab.
    KitFlyout::closeFlyoutOf(industry->popup());
    shoot(QStringLiteral("setting_org_profile_tab.png"));

    // A place without a district names its city twice.
    QVERIFY(ui().click("regionSelect"));
    QCOMPARE(region->faceText(), QStringLiteral("浙江省/杭州市/杭州市"));
}

// The roles and the permission tree are made once: a tick, an expander or
// another role of the same shape changes their items in place; the mouse
// works the tree's controls; "保存" sends every role's ticks.
void TestSettingPage::permissionTreeFollowsTheControllerInPlace()
{
    openRolePermissions();
    // openRolePermissions fails through QVERIFY inside itself, which only returns from the helper,
    // so the test checks for a failure and stops here.
    if (QTest::currentTestFailed())
        return;
    StaffSettingController *staff = m_page->controller()->staff();
    auto *roles = ui().find<RecordTableView>("roleRows");
    auto *tree = ui().find<PermissionTreeView>("permissionTree");
    QAbstractItemModel *model = tree->model();
    // The testers and spies stay alive for the whole function; the spies count any resets and tick
    // changes that follow.
    QAbstractItemModelTester roleTester(roles->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester treeTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy treeResets(model, &QAbstractItemModel::modelReset);
    QSignalSpy roleResets(roles->model(), &QAbstractItemModel::modelReset);
    QSignalSpy ticks(model, &QAbstractItemModel::dataChanged);

    // The selected role, index 2, is shown with the Link tone and its row is selected.
    QCOMPARE(roles->model()->index(2, 0).data(RecordTableModel::ToneRole).toInt(), int(CellTone::Link));
    QVERIFY(roles->selectionModel()->isRowSelected(2, {}));
    QCOMPARE(model->rowCount(), 4);
    const QModelIndex members = model->index(2, 0);
    QCOMPARE(members.data().toString(), QStringLiteral("会员"));
    // 会员 is partly ticked, since its functions are 1, 0 and 1.
    QCOMPARE(members.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    QVERIFY(members.flags() & Qt::ItemIsUserCheckable);
    // Module 0 has no functions, so it has no chevron.
    QVERIFY(!model->index(0, 0).data(PermissionTreeModel::ExpandableRole).toBool());
    QCOMPARE(model->rowCount(members), 1);
    // 会员 has one child row; column 1 of that row is 会员卡, the unticked function, which the saved
    // ticks show as 302.
    const QModelIndex cards = model->index(0, 1, members);
    QCOMPARE(cards.data().toString(), QStringLiteral("会员卡"));
    QCOMPARE(cards.parent(), members);
    QCOMPARE(cards.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // The chevron opens the module: its functions' line shows under it.
    const int closedHeight = tree->height();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->controlRect({members, true}).center());
    // The chevron sets showSubFuncs on the controller's module 2 of role 2, and the tree follows
    // it.
    QVERIFY(staff->rolePermissionList().at(2).modules.at(2).showSubFuncs);
    QVERIFY(tree->isExpanded(members));
    QCOMPARE(tree->height(), closedHeight + PermissionDelegate::kFunctionHeight);
    const QStringList names = AccessibleControls::names(ui().find("rolePermissionPanel"));
    // The check and the chevron of the module are both named 会员.
    QCOMPARE(names.count(QStringLiteral("会员")), 2);
    QVERIFY2(names.contains(QStringLiteral("会员卡")), qPrintable(names.join(u'|')));
    shoot(QStringLiteral("setting_role_permissions_open.png"));
    // The last function unticked: the module is all on.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->controlRect({cards, false}).center());
    QCOMPARE(cards.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(members.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(ticks.count() >= 3);

    // Another role of the same shape: the same items, its ticks.
    QTest::mouseClick(roles->viewport(), Qt::LeftButton, {}, roles->visualRect(roles->model()->index(3, 0)).center());
    QCOMPARE(staff->selectedRoleName(), QStringLiteral("老师/教练"));
    QCOMPARE(ui().find<QLabel>("roleMatrixTitle")->text(), QStringLiteral("老师/教练"));
    QVERIFY(members.isValid());
    QCOMPARE(members.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    QVERIFY(!tree->isExpanded(members));
    QCOMPARE(roles->model()->index(3, 0).data(RecordTableModel::ToneRole).toInt(), int(CellTone::Link));
    QCOMPARE(roles->model()->index(2, 0).data(RecordTableModel::ToneRole).toInt(), int(CellTone::Ordinary));
    // The tree and the role table changed their data in place, with no model reset.
    QCOMPARE(treeResets.count(), 0);
    QCOMPARE(roleResets.count(), 0);

    m_server.setScript(
        "/setting/save_role_permission", ScriptedHttpServer::answer(200, R"({"code":200,"info":"保存成功"})"));
    QVERIFY(ui().click("savePermissionButton"));
    QTRY_COMPARE(requestsTo("/setting/save_role_permission"), 1);
    QByteArray body;
    for (const auto &request : m_server.requests()) {
        if (request.path == "/setting/save_role_permission")
            body = request.body;
    }
    // Each role is encoded as module-status and function-status pairs in order; the edited role
    // has 3-1 and 302-1 where the others have 3-3 and 302-0.
    const QString group = QStringLiteral("1-1,2-1,3-3,301-1,302-0,303-1,6-0");
    const QString ticked = QStringLiteral("1-1,2-1,3-1,301-1,302-1,303-1,6-0");
    QVERIFY(body.startsWith("roleString="));
    // body.mid(11) skips "roleString=", which is eleven characters, before decoding.
    QCOMPARE(FormEncoding::decodeComponent(body.mid(11)), QStringList({group, ticked, group, group}).join(u'&'));

    // Another shape (a role without modules): the tree starts again.
    staff->selectRole({9, QStringLiteral("其他"), {}});
    QCOMPARE(treeResets.count(), 1);
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(tree->height(), 0);
    QVERIFY(!roles->selectionModel()->hasSelection());
}

void TestSettingPage::permissionKeysLeaveTheFocusOnTheControl_data()
{
    // The role is stored as an int: the QAccessible::Role of the control that focusedControl must
    // report.
    QTest::addColumn<int>("role");
    QTest::addRow("a module's check") << int(QAccessible::CheckBox);
    QTest::addRow("a module's chevron") << int(QAccessible::Button);
}

// Space on a module's check or chevron works it, and the keyboard stays
// where it was: on the same control of the same module.
void TestSettingPage::permissionKeysLeaveTheFocusOnTheControl()
{
    QFETCH(int, role);
    openRolePermissions();
    if (QTest::currentTestFailed())
        return;
    StaffSettingController *staff = m_page->controller()->staff();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Read anew on every call, since the controller's list holds module 2 of role 2 by value.
    const auto shown = [staff] { return staff->rolePermissionList().at(2).modules.at(2); };
    // The target string is formed the way focusedControl prints it: the role number, a colon and
    // the module's label.
    const QString target = QString::number(role) + u':' + StaffLogic::moduleLabel(shown().module);
    // Tab from control to control; in a list that is one Tab stop, Down to
    // the module's line and Left or Right to the control in it.
    QWidget *panel = ui().find("rolePermissionPanel");
    ui().find("staffSegment")->findChild<QWidget *>("segment1")->setFocus(Qt::TabFocusReason);
    // At most 80 keys. Tab moves between widgets and past the role table; inside a list in the
    // panel, Down moves until the module's line has the keyboard, then Left moves to its chevron
    // or Right to its check.
    for (int keys = 0; keys < 80 && focusedControl() != target; ++keys) {
        QWidget *focus = QApplication::focusWidget();
        auto *list = qobject_cast<QAbstractItemView *>(focus);
        if (!list || !panel->isAncestorOf(list) || list->objectName() == QLatin1String("roleRows"))
            QTest::keyClick(focus, Qt::Key_Tab);
        else if (!focusedControl().endsWith(u':' + StaffLogic::moduleLabel(shown().module)))
            QTest::keyClick(list, Qt::Key_Down);
        else
            QTest::keyClick(list, role == QAccessible::Button ? Qt::Key_Left : Qt::Key_Right);
    }
    QCOMPARE(focusedControl(), target);
    // A QPointer, so a focus widget destroyed by the change would show up as null.
    const QPointer<QWidget> holder = QApplication::focusWidget();
    // Two presses: the first turns the control on, the second off again.
    for (const bool on : {true, false}) {
        QTest::keyClick(holder, Qt::Key_Space);
        // Space on the chevron opens or closes the module; Space on its check sets its status to 1
        // or 0.
        if (role == QAccessible::Button)
            QTRY_COMPARE(shown().showSubFuncs, on);
        else
            QTRY_COMPARE(shown().status, on ? 1 : 0);
        QVERIFY(settle());
        QVERIFY(holder);
        // The same widget keeps the focus, and inside it the same control of the same module.
        QCOMPARE(QApplication::focusWidget(), holder.data());
        QCOMPARE(focusedControl(), target);
    }
}

QTEST_MAIN(TestSettingPage)
#include "test_setting_page.moc"
