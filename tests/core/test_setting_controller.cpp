/*
 * Tests SettingController and its venue, pricing, profile and payment parts against a
 * ScriptedHttpServer, which answers request targets with scripted replies, some of them delayed.
 * Before every test, and before every data row, init builds a fresh server, a RecordingFeedback
 * that records toasts and closed dialogs, and a SettingController placed in ControllerRegistry.
 * Tests call the controllers' public methods, then check the requests the server logged (path,
 * target, body, method) and the feedback that was recorded. Data-driven tests pass Step callables,
 * so filling a form and sending it run only after QFETCH hands them to the test body.
 */
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/setting/org_profile_setting_controller.h"
#include "pages/primary/setting/payment_setting_controller.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/venue_setting_controller.h"
#include "pages/secondary/login/region_logic.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Step = std::function<void(SettingController &)>;

// Stands for the dialog a form is confirmed in.
QObject *formDialog()
{
    // A function-local static: the Step lambdas built in a _data function run later, so the dialog
    // object they pass must still exist when they do.
    static QObject dialog;
    return &dialog;
}

// The fallback reply from init: a code-500 refusal whose info text is what the controllers show as
// the error toast (paymentSwitchAsksForTheOtherStatus waits for that text).
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";
// Project 7 comes first, so after loadProjects it is the current project and its grounds are
// requested; both rows feed the ground and template project selects.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":7,"projectName":"羽毛球","groundCount":2,"duration":60,"startTime":28800,"endTime":79200,"minNum":1,"template":[]},
    {"id":9,"projectName":"网球","groundCount":1,"duration":30,"startTime":28800,"endTime":79200,"minNum":1,"template":[]}]})";
// The two projects plus 11, sharing 9's name. newProjectCallsTheShownSections scripts this as the
// reload after a create, so the list grows from 2 to 3 and the new project is last.
const QByteArray kProjectsAndANewOne = R"({"code":200,"info":[
    {"id":7,"projectName":"羽毛球","groundCount":2,"duration":60,"startTime":28800,"endTime":79200,"minNum":1,"template":[]},
    {"id":9,"projectName":"网球","groundCount":1,"duration":30,"startTime":28800,"endTime":79200,"minNum":1,"template":[]},
    {"id":11,"projectName":"网球","groundCount":0,"duration":60,"startTime":30600,"endTime":79200,"minNum":1,"template":[]}]})";
// Each ground carries its own projectId, so staleGroundReplyIsDropped can tell which project's
// reply ended up in the table.
const QByteArray kGroundsOf7 = R"({"code":200,"info":[{"id":21,"groundName":"1号场","sort":1,"projectId":7}]})";
const QByteArray kGroundsOf9 = R"({"code":200,"info":[{"id":31,"groundName":"A场","sort":1,"projectId":9}]})";

// A record as a reply would carry it.
ProjectRecord projectOf(const QByteArray &json)
{
    // Both the parse result and the record are dereferenced unchecked, so callers pass literal
    // JSON that both accept.
    return *ProjectRecord::fromJson(*JsonUtils::parse(json));
}

GroundModel groundOf(const QByteArray &json)
{
    // Built the same way as projectOf; tests use it to give updateGround a ground that has only an
    // id and a project.
    return *GroundModel::fromJson(*JsonUtils::parse(json));
}

QByteArray ok(const QByteArray &message)
{
    // The message is inserted without escaping, so it must contain no quote; ok("创建成功") gives
    // {"code":200,"info":"创建成功"}.
    return R"({"code":200,"info":")" + message + R"("})";
}

QByteArray orgInfo(const QByteArray &orgType)
{
    // orgType is inserted as a raw JSON value, so "3" sends a number, R"("5")" a string and "null"
    // a null; the province, city and distinct fields produce the region text 广东省/深圳市/南山区.
    return R"({"code":200,"info":{"orgName":"星河体育中心","orgType":)" + orgType
        + R"(,"tel":"0755","email":"a@b.cn","province":"广东省","city":"深圳市","distinct":"南山区","address":"科技园路"}})";
}

// The new-project form filled the way the dialog fills it.
void fillProjectForm(SettingController &settings)
{
    // Resetting first means earlier input cannot leak into the form. The values below pass every
    // check addProject runs, and the two times are sent as seconds: 08:30 gives 8*3600+30*60 =
    // 30600, and 22:00 gives 79200.
    settings.venue()->resetProjectForm();
    settings.venue()->setProjectType(QStringLiteral("网球"));
    settings.venue()->setBoardScale(QStringLiteral("60"));
    settings.venue()->setBoardStartTime(QStringLiteral("08:30"));
    settings.venue()->setBoardEndTime(QStringLiteral("22:00"));
    settings.venue()->setProjectMinNum(QStringLiteral("1"));
}

void fillProfile(SettingController &settings)
{
    // Fills the four text fields editVenue checks; checksStopAtTheFirstFailure clears some of them
    // to see which warning comes first.
    settings.orgProfile()->orgNameController.setText(QStringLiteral("湖畔球馆"));
    settings.orgProfile()->orgTelController.setText(QStringLiteral("0571"));
    settings.orgProfile()->orgEmailController.setText(QStringLiteral("a@b.cn"));
    settings.orgProfile()->orgAddressController.setText(QStringLiteral("湖滨路"));
}

// Hands back a chosen place at once, or nothing for a cancelled picker.
class PickerStandIn final : public RegionPicker {
public:
    // Left as nullopt, pick behaves like a dismissed picker.
    std::optional<RegionChoice> choice;
    // done is called synchronously, so getResult has already applied or ignored the choice when it
    // returns, and tests compare straight after it.
    void pick(const QObject *, Done done) override { done(choice); }
};

} // namespace

// Registers Step with Qt's meta-type system so QTest::addColumn<Step> and QFETCH can store and
// return the callables.
Q_DECLARE_METATYPE(Step)

class TestSettingController : public QObject {
    Q_OBJECT
public:
    // QTest calls initMain before the application object is created, so TestEnv::isolate runs
    // once, ahead of every test.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init()
    {
        // A new server for each test or row keeps the request log to this test only, so
        // requestsSince(0) and bodyOf see nothing older.
        m_server = std::make_unique<ScriptedHttpServer>();
        // listen must succeed before url() is handed to NetworkTool.
        QVERIFY(m_server->listen());
        // A script set without a path; tests then script the targets they care about, and the rest
        // get this refusal.
        m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        m_feedback = std::make_unique<RecordingFeedback>();
        // put returns a raw pointer; the registry owns the controller and destroys it in
        // resetForTesting.
        m_settings = ControllerRegistry::put(std::make_unique<SettingController>());
    }

    void cleanup()
    {
        // Lets outstanding exchanges finish while the controllers and feedback still exist; the
        // test fails here if settle reports false.
        QVERIFY(settle());
        // Controllers go before the feedback and server they depend on.
        ControllerRegistry::resetForTesting();
        m_feedback.reset();
        m_server.reset();
    }

    void startHookBuildsTheChoices();
    void tabTapReloadsEveryList();
    void panelNumberComesBeforeTheOpenFlag();
    void firstProjectBecomesCurrentOnce();
    void noGroundsAskedBeforeAProjectIsCurrent();
    void staleGroundReplyIsDropped();
    void boardTimesTravelAsSeconds();
    // Each row of a _data function runs the test of the same name once, with its own init and
    // cleanup around it.
    void checksStopAtTheFirstFailure_data();
    void checksStopAtTheFirstFailure();
    void newProjectCallsTheShownSections_data();
    void newProjectCallsTheShownSections();
    void refusedCommandKeepsItsDialog();
    void commandGoesOnceWhileOnItsWay();
    void commandAnsweredAfterSignOutIsDropped();
    void customTypeIsOfferedNotChosen();
    void groundCommandsReloadWhatTheyChanged();
    void industryOfTheProfile_data();
    void industryOfTheProfile();
    void placeWithoutDistrictNamesTheCity();
    void savedProfileRenamesTheShell();
    void paymentSwitchAsksForTheOtherStatus_data();
    void paymentSwitchAsksForTheOtherStatus();
    void newPaymentMethodGoesBackToTheList();
    void signOutForgetsTheSettings();

private:
    // Collects the logged requests from index start on and keeps those whose path equals path; an
    // empty path keeps them all. Targets like "/setting/get_venue_list?projectid=7&search=" still
    // match "/setting/get_venue_list", so the path is compared without its query.
    QList<ScriptedHttpServer::Request> requestsSince(qsizetype start, const QByteArray &path = {}) const
    {
        QList<ScriptedHttpServer::Request> found;
        const auto all = m_server->requests();
        for (qsizetype i = start; i < all.size(); ++i) {
            if (path.isEmpty() || all.at(i).path == path)
                found.append(all.at(i));
        }
        return found;
    }
    // Body of the latest request to path, or an empty array if none has arrived; tests wait with
    // QTRY for a non-empty body before they compare.
    QByteArray bodyOf(const QByteArray &path) const
    {
        const auto found = requestsSince(0, path);
        return found.isEmpty() ? QByteArray() : found.last().body;
    }
    // Scripts the project list and both projects' ground lists, then loads. One ground row means
    // the whole chain has finished: the list arrived, project 7 became current and its grounds
    // came back.
    void loadProjects()
    {
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        m_server->setScript(
            "/setting/get_venue_list?projectid=7&search=", ScriptedHttpServer::answer(200, kGroundsOf7));
        m_server->setScript(
            "/setting/get_venue_list?projectid=9&search=", ScriptedHttpServer::answer(200, kGroundsOf9));
        m_settings->venue()->getOrgProjectList();
        QTRY_COMPARE(m_settings->venue()->groundList().size(), std::size_t(1));
    }

    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<RecordingFeedback> m_feedback;
    // Owned by ControllerRegistry; tests that reset the registry must reassign it to the new
    // controller.
    SettingController *m_settings = nullptr;
};

// Checks what the controller builds on creation, before any reply: 20 industries from 高尔夫 to 其他,
// 19 project types ending with 游泳, no current project, and board times showing the placeholder
// texts that the checks treat as unchosen.
void TestSettingController::startHookBuildsTheChoices()
{
    QCOMPARE(m_settings->orgProfile()->industryList().size(), 20);
    QCOMPARE(m_settings->orgProfile()->industryList().first(), QStringLiteral("高尔夫"));
    QCOMPARE(m_settings->orgProfile()->industryList().last(), QStringLiteral("其他"));
    QCOMPARE(m_settings->venue()->projectTypeItems().size(), 19);
    QCOMPARE(m_settings->venue()->projectTypeItems().first(), QStringLiteral("高尔夫"));
    QCOMPARE(m_settings->venue()->projectTypeItems().last(), QStringLiteral("游泳"));
    QCOMPARE(m_settings->venue()->currentProjectId(), QString());
    QCOMPARE(m_settings->venue()->boardStartTime(), QStringLiteral("开始时间"));
    QCOMPARE(m_settings->venue()->boardEndTime(), QStringLiteral("结束时间"));
}

void TestSettingController::tabTapReloadsEveryList()
{
    loadProjects();
    // Tab 2 is already selected, so tapTab taps the tab that is showing; the index stays 2 and
    // every list still reloads.
    m_settings->setTabIndex(2);
    const qsizetype start = m_server->requests().size();
    m_settings->tapTab(2);
    QCOMPARE(m_settings->tabIndex(), 2);
    // Ten requests: nine list paths plus the ground list, which is requested because project 7 is
    // still current.
    QTRY_COMPARE(requestsSince(start).size(), 10);
    QStringList paths;
    for (const auto &request : requestsSince(start))
        paths.append(QString::fromLatin1(request.path));
    // Sorted because the loads go out together and can arrive in any order.
    paths.sort();
    QCOMPARE(paths,
        QStringList({"/member/get_card_type_list", "/setting/get_department_list", "/setting/get_employee_list",
            "/setting/get_org_info", "/setting/get_payment_pattern", "/setting/get_project",
            "/setting/get_role_permission", "/setting/get_rules_list", "/setting/get_template_list",
            "/setting/get_venue_list"}));
    // The reload keeps the tab, the segment, the panels and the current project.
    QCOMPARE(m_settings->venue()->currentProjectId(), QStringLiteral("7"));
}

void TestSettingController::panelNumberComesBeforeTheOpenFlag()
{
    QList<QPair<int, bool>> seen;
    // Records the index and the open flag at every emission, so the order of the two changes can
    // be seen.
    connect(m_settings, &SettingController::drawerChanged, this, [&] {
        seen.append({m_settings->drawerIndex(), m_settings->drawerOpen()});
    });
    m_settings->openSidePanel(SettingController::PaymentMethodsPanel);
    // openSidePanel emits twice: first the new number while the drawer is still closed, then the
    // open flag.
    QCOMPARE(seen, (QList<QPair<int, bool>> {{3, false}, {3, true}}));
    // With a panel out, another number puts the other panel in its place.
    m_settings->setDrawerIndex(SettingController::NewPaymentMethodPanel);
    QVERIFY(m_settings->drawerOpen());
    m_settings->closeSidePanel();
    QVERIFY(!m_settings->drawerOpen());
    // Closing clears only the open flag, so the last number, 4, remains.
    QCOMPARE(m_settings->drawerIndex(), 4);
}

void TestSettingController::firstProjectBecomesCurrentOnce()
{
    loadProjects();
    QCOMPARE(m_settings->venue()->currentProjectId(), QStringLiteral("7"));
    QCOMPARE(m_settings->venue()->currentProjectName(), QStringLiteral("羽毛球"));
    QCOMPARE(m_settings->venue()->groundList().front().groundName, QStringLiteral("1号场"));
    // One select entry per project; the pricing template select is filled from the same list, with
    // 9 at index 1.
    QCOMPARE(m_settings->venue()->groundProjectItems().size(), 2);
    QCOMPARE(m_settings->pricing()->templateProjectItems().at(1).projectName, QStringLiteral("网球"));
    QCOMPARE(m_settings->pricing()->templateProjectItems().at(1).id, QStringLiteral("9"));

    // A later list leaves the current project, also when it is no longer first.
    m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, R"({"code":200,"info":[
        {"id":12,"projectName":"篮球","groundCount":0},{"id":7,"projectName":"羽毛球","groundCount":3}]})"));
    const qsizetype start = m_server->requests().size();
    m_settings->venue()->getOrgProjectList();
    // Waiting for 篮球 to head the select shows that the new list has been applied.
    QTRY_COMPARE(m_settings->venue()->groundProjectItems().first().projectName, QStringLiteral("篮球"));
    QVERIFY(settle());
    QCOMPARE(m_settings->venue()->currentProjectId(), QStringLiteral("7"));
    // The current project is kept, so its grounds are not requested again.
    QVERIFY(requestsSince(start, "/setting/get_venue_list").isEmpty());

    // A tap on a row makes it current and asks its grounds, search text and all.
    m_settings->venue()->groundSearchController.setText(QStringLiteral("A 场"));
    m_server->setScript(
        "/setting/get_venue_list?projectid=9&search=A+%E5%9C%BA", ScriptedHttpServer::answer(200, kGroundsOf9));
    // Selecting makes 12 current at once; its ground request has no script of its own and gets
    // init's refusal.
    m_settings->venue()->selectProject(m_settings->venue()->projectList().front());
    QCOMPARE(m_settings->venue()->currentProjectId(), QStringLiteral("12"));
    // A record holding only an id and a name is enough to make 9 current and request its grounds.
    m_settings->venue()->selectProject(projectOf(R"({"id":9,"projectName":"网球"})"));
    QTRY_COMPARE(m_settings->venue()->currentProjectName(), QStringLiteral("网球"));
    QTRY_COMPARE(m_settings->venue()->groundList().front().groundName, QStringLiteral("A场"));
}

void TestSettingController::noGroundsAskedBeforeAProjectIsCurrent()
{
    // An empty project list leaves nothing to make current.
    m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
    m_settings->loadData();
    // Nine list loads and nothing more.
    QTRY_COMPARE(requestsSince(0).size(), 9);
    QVERIFY(settle());
    // Without a current id no ground request is sent.
    QVERIFY(requestsSince(0, "/setting/get_venue_list").isEmpty());
    QCOMPARE(m_settings->venue()->currentProjectId(), QString());
    QCOMPARE(m_settings->venue()->currentProjectName(), QString());
}

// Two ground loads in flight, the older one answering last: the table keeps
// the newer request's grounds under the project they belong to.
void TestSettingController::staleGroundReplyIsDropped()
{
    loadProjects();
    m_server->setScript(
        "/setting/get_venue_list?projectid=7&search=", ScriptedHttpServer::answer(200, kGroundsOf7, 400));
    // Requests the current project's grounds again; this is the slow request.
    m_settings->venue()->getGroundList();
    m_settings->venue()->selectProject(projectOf(R"({"id":9,"projectName":"网球"})"));
    QTRY_COMPARE(m_settings->venue()->groundList().front().groundName, QStringLiteral("A场"));
    // Three ground requests: the one from loadProjects, the slow one for 7 and the one for 9.
    QTRY_COMPARE(requestsSince(0, "/setting/get_venue_list").size(), 3);
    // settle lets the late reply for 7 arrive, so the checks below show it was dropped.
    QVERIFY(settle());
    QCOMPARE(m_settings->venue()->currentProjectId(), QStringLiteral("9"));
    QCOMPARE(m_settings->venue()->groundList().size(), std::size_t(1));
    QCOMPARE(m_settings->venue()->groundList().front().projectId, QStringLiteral("9"));
}

void TestSettingController::boardTimesTravelAsSeconds()
{
    m_server->setScript("/setting/create_project", ScriptedHttpServer::answer(200, ok("创建成功")));
    fillProjectForm(*m_settings);
    // A local dialog; on success its address is recorded in closedDialogs.
    QObject dialog;
    m_settings->venue()->addProject(&dialog);
    QTRY_VERIFY(!bodyOf("/setting/create_project").isEmpty());
    // Field order is fixed: duration is the board scale 60, the times are seconds, minNum is 1,
    // and an empty sort field is sent as an empty value.
    QCOMPARE(bodyOf("/setting/create_project"),
        QByteArray("projectName=%E7%BD%91%E7%90%83&duration=60&startSecs=30600&endSecs=79200&minNum=1&sort="));
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("创建成功"));
    QCOMPARE(m_feedback->closedDialogs, QList<const QObject *> {&dialog});
    // A start after the end is sent as chosen; the order goes as typed.
    fillProjectForm(*m_settings);
    // 23:30 gives 23*3600+30*60 = 84600 and 00:00 gives 0; no check on start before end blocks the
    // send.
    m_settings->venue()->setBoardStartTime(QStringLiteral("23:30"));
    m_settings->venue()->setBoardEndTime(QStringLiteral("00:00"));
    // The sort text is sent as typed, leading zeros included.
    m_settings->venue()->projectSortController.setText(QStringLiteral("007"));
    m_settings->venue()->addProject();
    QTRY_COMPARE(requestsSince(0, "/setting/create_project").size(), 2);
    QCOMPARE(bodyOf("/setting/create_project"),
        QByteArray("projectName=%E7%BD%91%E7%90%83&duration=60&startSecs=84600&endSecs=0&minNum=1&sort=007"));
}

void TestSettingController::checksStopAtTheFirstFailure_data()
{
    QTest::addColumn<Step>("fill");
    QTest::addColumn<Step>("send");
    QTest::addColumn<QString>("warning");
    const Step addProject = [](SettingController &s) { s.venue()->addProject(formDialog()); };
    // Fills the complete form, then runs undo to clear the fields for that row.
    const auto without = [](std::function<void(SettingController &)> undo) {
        return Step([undo](SettingController &s) {
            fillProjectForm(s);
            undo(s);
        });
    };
    // Each row clears the field under test and the next one checked, so a check that did not stop
    // would add a second toast.
    QTest::addRow("no project type") << without([](SettingController &s) {
        s.venue()->setProjectType({});
        s.venue()->setBoardScale({});
    }) << addProject << "请选择项目类型";
    QTest::addRow("no board scale") << without([](SettingController &s) {
        s.venue()->setBoardScale({});
        // Setting the placeholder text counts as having no start time.
        s.venue()->setBoardStartTime(QStringLiteral("开始时间"));
    }) << addProject << "请选择看板刻度";
    QTest::addRow("no start time") << without([](SettingController &s) {
        s.venue()->setBoardStartTime(QStringLiteral("开始时间"));
        s.venue()->setBoardEndTime(QStringLiteral("结束时间"));
    }) << addProject << "请选择开始时间";
    QTest::addRow("no end time") << without([](SettingController &s) {
        s.venue()->setBoardEndTime(QStringLiteral("结束时间"));
        s.venue()->setProjectMinNum({});
    }) << addProject << "请选择结束时间";
    QTest::addRow("no minimum") << without([](SettingController &s) { s.venue()->setProjectMinNum({}); }) << addProject
                                << "请选择单次起订数量";

    const Step createGround = [](SettingController &s) { s.venue()->createGround(formDialog()); };
    QTest::addRow("ground without a name")
        << Step([](SettingController &s) { s.venue()->resetGroundForm(); }) << createGround << "请输入场地名称";
    // With no project at all, the select is empty and nothing can be chosen.
    QTest::addRow("ground without a project") << Step([](SettingController &s) {
        s.venue()->resetGroundForm();
        s.venue()->groundNameController.setText(QStringLiteral("1号场"));
    }) << createGround << "请选择所属项目";
    // The edit name field is cleared directly, and updateGround receives ground 21 of project 7.
    QTest::addRow("ground renamed to nothing") << Step([](SettingController &s) {
        s.venue()->editGroundNameController.clear();
    }) << Step([](SettingController &s) {
        s.venue()->updateGround(groundOf(R"({"id":21,"projectId":7})"), formDialog());
    }) << "请输入场地名称";

    const Step save = [](SettingController &s) { s.orgProfile()->editVenue(); };
    // The profile with some fields emptied: only the first empty one warns.
    const auto profileWithout = [](QList<TextController OrgProfileSettingController::*> fields) {
        return Step([fields](SettingController &s) {
            fillProfile(s);
            for (TextController OrgProfileSettingController::*field : fields)
                (s.orgProfile()->*field).clear();
        });
    };
    using S = OrgProfileSettingController;
    QTest::addRow("profile without a name")
        << profileWithout({&S::orgNameController, &S::orgTelController}) << save << "请输入门店名称";
    QTest::addRow("profile without a telephone")
        << profileWithout({&S::orgTelController, &S::orgEmailController}) << save << "请输入联系电话";
    QTest::addRow("profile without an e-mail")
        << profileWithout({&S::orgEmailController, &S::orgAddressController}) << save << "请输入邮箱";
    QTest::addRow("profile without an address")
        << profileWithout({&S::orgAddressController}) << save << "请输入详细地址";

    // Sent without a dialog; the warning is the only result.
    QTest::addRow("payment method without a name")
        << Step([](SettingController &s) { s.payments()->paymentNameController.clear(); })
        << Step([](SettingController &s) { s.payments()->addPaymentPattern(); }) << "请输入支付名称";
    QTest::addRow("custom type without a name")
        << Step([](SettingController &s) { s.venue()->customProjectTypeController.clear(); })
        << Step([](SettingController &s) { s.venue()->addCustomProjectType(formDialog()); }) << "请输入项目类型名称";
}

void TestSettingController::checksStopAtTheFirstFailure()
{
    QFETCH(Step, fill);
    QFETCH(Step, send);
    QFETCH(QString, warning);
    fill(*m_settings);
    send(*m_settings);
    // Exactly one toast, of the warning kind, means the checks stopped at the first failure.
    QCOMPARE(m_feedback->toasts.size(), 1);
    QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Warning);
    QCOMPARE(m_feedback->lastToast(), warning);
    QCOMPARE(m_feedback->dialogsClosed, 0);
    // Lets any request sent by mistake reach the log before it is inspected.
    QVERIFY(settle());
    // Only GET list loads may appear; a command that went out despite the warning would not be
    // GET.
    for (const auto &request : m_server->requests())
        QCOMPARE(request.method, QByteArray("GET"));
}

void TestSettingController::newProjectCallsTheShownSections_data()
{
    // modules is given to the shell; stepRecounts and bookingFollows are what that list should
    // cause after a create.
    QTest::addColumn<QList<int>>("modules");
    QTest::addColumn<int>("stepRecounts");
    QTest::addColumn<bool>("bookingFollows");
    // The settings page shows the new project in every case.
    QTest::addRow("home and booking shown") << QList<int> {1, 2, 6} << 1 << true;
    QTest::addRow("home shown") << QList<int> {1, 6} << 1 << false;
    QTest::addRow("booking shown") << QList<int> {2, 6} << 0 << true;
    QTest::addRow("neither shown") << QList<int> {6} << 0 << false;
}

// However many identical project loads serve them, settings' column and a
// shown booking page both hold the new project afterwards.
void TestSettingController::newProjectCallsTheShownSections()
{
    QFETCH(QList<int>, modules);
    QFETCH(int, stepRecounts);
    QFETCH(bool, bookingFollows);
    // The shell first, with its sections; the other controllers exist either
    // way, so that only the shell's modules decide.
    ControllerRegistry::resetForTesting();
    auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
    shell->setModuleList(modules);
    m_settings = ControllerRegistry::put(std::make_unique<SettingController>());
    ControllerRegistry::put(std::make_unique<HomeController>());
    auto *booking = ControllerRegistry::put(std::make_unique<BookingController>());
    m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
    m_settings->venue()->getOrgProjectList();
    // The first load finishes and settles so its requests are not counted as part of the create.
    QTRY_COMPARE(m_settings->venue()->projectList().size(), 2);
    QVERIFY(settle());

    m_server->setScript("/setting/create_project", ScriptedHttpServer::answer(200, ok("创建成功")));
    // The reload after a successful create returns the third project.
    m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjectsAndANewOne));
    const qsizetype start = m_server->requests().size();
    fillProjectForm(*m_settings);
    m_settings->venue()->addProject();
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("创建成功"));
    QVERIFY(settle());
    // Only requests sent after start count, so the step recount is checked against the row.
    QCOMPARE(requestsSince(start, "/home/get_setting_step").size(), stepRecounts);
    QCOMPARE(m_settings->venue()->projectList().size(), 3);
    QCOMPARE(m_settings->venue()->projectList().last().projectName, QStringLiteral("网球"));
    // A booking page that does not follow keeps its empty list of 0.
    QCOMPARE(booking->projectList().size(), bookingFollows ? 3 : 0);
}

void TestSettingController::refusedCommandKeepsItsDialog()
{
    m_server->setScript(
        "/setting/create_project", ScriptedHttpServer::answer(200, R"({"code":409,"info":"项目已存在"})"));
    fillProjectForm(*m_settings);
    m_settings->venue()->addProject(formDialog());
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("项目已存在"));
    QCOMPARE(m_feedback->toasts.last().kind, Feedback::ToastKind::Error);
    QCOMPARE(m_feedback->dialogsClosed, 0);
    QVERIFY(settle());
    // A refused create triggers no project reload.
    QVERIFY(requestsSince(0, "/setting/get_project").isEmpty());
    // The form keeps its input, and the command can be sent again.
    QCOMPARE(m_settings->venue()->projectType(), QStringLiteral("网球"));
    m_settings->venue()->addProject();
    // The earlier command has finished, so the second send is not blocked.
    QTRY_COMPARE(requestsSince(0, "/setting/create_project").size(), 2);
    // Its refusal is in before the next exchange is watched.
    QVERIFY(settle());
    QCOMPARE(m_feedback->toasts.size(), 2);
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("项目已存在"));

    // Without any answer nothing is shown.
    m_server->setScript(
        "/setting/edit_org_info", ScriptedHttpServer::script(ScriptedHttpServer::Behaviour::CloseMidBody, "{}"));
    fillProfile(*m_settings);
    // Clears the feedback recorded so far, so only toasts from this save are checked.
    m_feedback->clear();
    m_settings->orgProfile()->editVenue();
    QTRY_COMPARE(requestsSince(0, "/setting/edit_org_info").size(), 1);
    QVERIFY(settle());
    QVERIFY(m_feedback->toasts.isEmpty());
}

void TestSettingController::commandGoesOnceWhileOnItsWay()
{
    // The 300 delay keeps the first create in flight while the second call is made.
    m_server->setScript("/setting/create_project", ScriptedHttpServer::answer(200, ok("创建成功"), 300));
    fillProjectForm(*m_settings);
    m_settings->venue()->addProject();
    // Ignored, because the first create has not been answered yet.
    m_settings->venue()->addProject();
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("创建成功"));
    QVERIFY(settle());
    QCOMPARE(requestsSince(0, "/setting/create_project").size(), 1);
    // Free again once answered.
    m_settings->venue()->addProject();
    QTRY_COMPARE(requestsSince(0, "/setting/create_project").size(), 2);
}

void TestSettingController::commandAnsweredAfterSignOutIsDropped()
{
    m_server->setScript("/setting/create_project", ScriptedHttpServer::answer(200, ok("创建成功"), 300));
    fillProjectForm(*m_settings);
    m_settings->venue()->addProject(formDialog());
    QTRY_COMPARE(requestsSince(0, "/setting/create_project").size(), 1);
    // Signing out while the create reply is still pending.
    ControllerRegistry::clearAccountState();
    QVERIFY(settle());
    // The late reply is dropped: no toast, no dialog closed and no reload.
    QVERIFY(m_feedback->toasts.isEmpty());
    QCOMPARE(m_feedback->dialogsClosed, 0);
    QVERIFY(requestsSince(0, "/setting/get_project").isEmpty());
}

void TestSettingController::customTypeIsOfferedNotChosen()
{
    // A name made only of spaces passes the check and is not trimmed.
    m_settings->venue()->customProjectTypeController.setText(QStringLiteral("  "));
    QObject dialog;
    m_settings->venue()->addCustomProjectType(&dialog);
    // No request is made: the toast and the dialog close happen during the call.
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("添加成功"));
    QCOMPARE(m_feedback->closedDialogs, QList<const QObject *> {&dialog});
    // Appended after the 19 built-in types.
    QCOMPARE(m_settings->venue()->projectTypeItems().size(), 20);
    QCOMPARE(m_settings->venue()->projectTypeItems().last(), QStringLiteral("  "));
    QCOMPARE(m_settings->venue()->customProjectTypeController.text(), QString());
    // Offered in the select but not chosen as the project type.
    QCOMPARE(m_settings->venue()->projectType(), QString());
    // The same name twice is offered twice; a new project's form keeps them.
    m_settings->venue()->customProjectTypeController.setText(QStringLiteral("  "));
    // A duplicate is appended again, and resetProjectForm keeps both custom entries, giving 21.
    m_settings->venue()->addCustomProjectType();
    m_settings->venue()->resetProjectForm();
    QCOMPARE(m_settings->venue()->projectTypeItems().size(), 21);
}

void TestSettingController::groundCommandsReloadWhatTheyChanged()
{
    loadProjects();
    m_server->setScript("/setting/create_venue", ScriptedHttpServer::answer(200, ok("添加成功")));
    m_server->setScript("/setting/remove_ground", ScriptedHttpServer::answer(200, ok("删除成功")));
    m_server->setScript("/setting/update_ground", ScriptedHttpServer::answer(200, ok("修改成功")));

    // Into another project: the column reloads (its count), the table not.
    m_settings->venue()->resetGroundForm();
    m_settings->venue()->groundNameController.setText(QStringLiteral("B场"));
    // Index 1 is project 9, not current project 7; the body below carries projectId=9.
    m_settings->venue()->chooseGroundProject(m_settings->venue()->groundProjectItems().at(1));
    qsizetype start = m_server->requests().size();
    m_settings->venue()->createGround();
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("添加成功"));
    QVERIFY(settle());
    // An empty sort field is sent as an empty value.
    QCOMPARE(bodyOf("/setting/create_venue"), QByteArray("groundName=B%E5%9C%BA&projectId=9&sort="));
    // The project list is reloaded once to update its ground count; the ground table is not, since
    // it shows project 7.
    QCOMPARE(requestsSince(start, "/setting/get_project").size(), 1);
    QCOMPARE(requestsSince(start, "/setting/get_venue_list").size(), 0);
    // Into the current project: both.
    m_settings->venue()->chooseGroundProject(m_settings->venue()->groundProjectItems().at(0));
    start = m_server->requests().size();
    m_settings->venue()->createGround();
    QTRY_COMPARE(requestsSince(start, "/setting/get_venue_list").size(), 1);

    const GroundModel ground = m_settings->venue()->groundList().front();
    // Copies the row's name and sort into the edit fields.
    m_settings->venue()->fillGroundEditForm(ground);
    QCOMPARE(m_settings->venue()->editGroundNameController.text(), QStringLiteral("1号场"));
    QCOMPARE(m_settings->venue()->editGroundSortController.text(), QStringLiteral("1"));
    m_settings->venue()->editGroundSortController.clear();
    start = m_server->requests().size();
    m_settings->venue()->updateGround(ground);
    QTRY_COMPARE(requestsSince(start, "/setting/get_venue_list").size(), 1);
    // The cleared sort is sent empty rather than as the old 1.
    QCOMPARE(bodyOf("/setting/update_ground"), QByteArray("id=21&groundName=1%E5%8F%B7%E5%9C%BA&sort="));

    // The rename's reloads are in before the removal's are counted.
    QVERIFY(settle());
    start = m_server->requests().size();
    m_settings->venue()->removeGround(ground);
    // The removal and its two reloads.
    QTRY_COMPARE(requestsSince(start).size(), 3);
    QVERIFY(settle());
    // The removal body carries the ground id and its project, 7.
    QCOMPARE(bodyOf("/setting/remove_ground"), QByteArray("id=21&projectId=7"));
    // After the removal, the table and the column (its count) are asked for
    // again, on connections of their own.
    const auto after = requestsSince(start);
    QCOMPARE(after.size(), 3);
    QCOMPARE(after.at(0).path, QByteArray("/setting/remove_ground"));
    QStringList reloads {QString::fromLatin1(after.at(1).path), QString::fromLatin1(after.at(2).path)};
    reloads.sort();
    QCOMPARE(reloads, QStringList({"/setting/get_project", "/setting/get_venue_list"}));
}

void TestSettingController::industryOfTheProfile_data()
{
    QTest::addColumn<QByteArray>("orgType");
    QTest::addColumn<QString>("industry");
    QTest::addColumn<QString>("sent");
    // Code 0 maps to the list's last entry, 其他.
    QTest::addRow("0 is 其他") << QByteArray("0") << "其他"
                               << "0";
    QTest::addRow("3") << QByteArray("3") << "羽毛球"
                       << "3";
    // 19 is the highest code that shows an industry.
    QTest::addRow("19") << QByteArray("19") << "游泳"
                        << "19";
    // Outside the table: no industry shows, and the code goes back unchanged.
    QTest::addRow("20") << QByteArray("20") << ""
                        << "20";
    QTest::addRow("-1") << QByteArray("-1") << ""
                        << "-1";
    QTest::addRow("huge") << QByteArray("18446744073709551615") << ""
                          << "18446744073709551615";
    // A quoted code shows no industry but is sent back as its digits.
    QTest::addRow("a text") << QByteArray(R"("5")") << ""
                            << "5";
    // null leaves both the industry and the code empty, so orgType is sent with no value.
    QTest::addRow("null") << QByteArray("null") << ""
                          << "";
}

void TestSettingController::industryOfTheProfile()
{
    QFETCH(QByteArray, orgType);
    QFETCH(QString, industry);
    QFETCH(QString, sent);
    m_server->setScript("/setting/get_org_info", ScriptedHttpServer::answer(200, orgInfo(orgType)));
    m_settings->orgProfile()->getOrgInfo();
    // The name arriving in its field shows that the reply has been applied.
    QTRY_COMPARE(m_settings->orgProfile()->orgNameController.text(), QStringLiteral("星河体育中心"));
    QCOMPARE(m_settings->orgProfile()->industryName(), industry);
    QCOMPARE(m_settings->orgProfile()->orgTypeCode(), sent);
    // Province, city and distinct are joined with '/'.
    QCOMPARE(m_settings->orgProfile()->regionText(), QStringLiteral("广东省/深圳市/南山区"));
    // Saving straight away sends what was loaded.
    m_settings->orgProfile()->editVenue();
    QTRY_VERIFY(!bodyOf("/setting/edit_org_info").isEmpty());
    // The body is percent-decoded before comparing, so the field order and values are checked as
    // plain text.
    QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(bodyOf("/setting/edit_org_info"))),
        QStringLiteral(
            "orgName=星河体育中心&orgType=%1&tel=0755&email=a@b.cn&province=广东省&city=深圳市&distinct=南山区"
            "&address=科技园路")
            .arg(sent));
    // A choice writes the name and its code.
    m_settings->orgProfile()->chooseIndustry(QStringLiteral("其他"));
    QCOMPARE(m_settings->orgProfile()->orgTypeCode(), QStringLiteral("0"));
}

void TestSettingController::placeWithoutDistrictNamesTheCity()
{
    PickerStandIn picker;
    RegionPicker::install(&picker);
    picker.choice = RegionChoice {QStringLiteral("浙江省"), QStringLiteral("杭州市"), QString()};
    m_settings->orgProfile()->getResult();
    // With no district, the city is repeated in its place, both in the text and in orgDistrict.
    QCOMPARE(m_settings->orgProfile()->regionText(), QStringLiteral("浙江省/杭州市/杭州市"));
    QCOMPARE(m_settings->orgProfile()->orgDistrict(), QStringLiteral("杭州市"));
    // Dismissed: nothing changes.
    picker.choice.reset();
    m_settings->orgProfile()->getResult();
    QCOMPARE(m_settings->orgProfile()->orgProvince(), QStringLiteral("浙江省"));
    // Uninstalled before the local picker is destroyed.
    RegionPicker::install(nullptr);
}

void TestSettingController::savedProfileRenamesTheShell()
{
    ControllerRegistry::resetForTesting();
    // The shell is registered first so that a saved profile can rename it.
    auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
    m_settings = ControllerRegistry::put(std::make_unique<SettingController>());
    // The stored name and the shell's name both start as 旧名, so a change to either would show.
    StorageKeys::orgName.set(QStringLiteral("旧名"));
    shell->setOrgName(QStringLiteral("旧名"));

    m_server->setScript(
        "/setting/edit_org_info", ScriptedHttpServer::answer(200, R"({"code":400,"info":"邮箱格式不正确"})"));
    fillProfile(*m_settings);
    m_settings->orgProfile()->editVenue();
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("邮箱格式不正确"));
    QCOMPARE(shell->orgName(), QStringLiteral("旧名"));
    QCOMPARE(StorageKeys::orgName.value(), QStringLiteral("旧名"));

    m_server->setScript("/setting/edit_org_info", ScriptedHttpServer::answer(200, ok("保存成功")));
    // The spaces are kept; the name is stored untrimmed.
    m_settings->orgProfile()->orgNameController.setText(QStringLiteral("  湖畔  "));
    m_settings->orgProfile()->editVenue();
    // The name saved, as typed, even when the field changes meanwhile.
    m_settings->orgProfile()->orgNameController.setText(QStringLiteral("另一个"));
    QTRY_COMPARE(shell->orgName(), QStringLiteral("  湖畔  "));
    QCOMPARE(StorageKeys::orgName.value(), QStringLiteral("  湖畔  "));
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("保存成功"));
}

void TestSettingController::paymentSwitchAsksForTheOtherStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QByteArray>("sent");
    // "1" is sent as 0; any other status, 2 included, is sent as 1.
    QTest::addRow("on switches off") << "1" << QByteArray("id=4&status=0");
    QTest::addRow("off switches on") << "0" << QByteArray("id=4&status=1");
    QTest::addRow("any other status switches on") << "2" << QByteArray("id=4&status=1");
}

void TestSettingController::paymentSwitchAsksForTheOtherStatus()
{
    QFETCH(QString, status);
    QFETCH(QByteArray, sent);
    ControllerRegistry::resetForTesting();
    // The shell is needed for its reload of available methods; settle lets its startup requests
    // finish first.
    ControllerRegistry::put(std::make_unique<NavigationController>());
    m_settings = ControllerRegistry::put(std::make_unique<SettingController>());
    QVERIFY(settle());
    // Method id 4, with the status taken from the row.
    const PaymentPatternModel method {QStringLiteral("4"), QStringLiteral("银行卡"), status};

    m_server->setScript("/setting/edit_payment_status", ScriptedHttpServer::answer(200, kRefused));
    qsizetype start = m_server->requests().size();
    m_settings->payments()->editPaymentPatternStatus(method);
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("服务异常"));
    QVERIFY(settle());
    // A refused switch reloads neither list.
    QCOMPARE(requestsSince(start, "/setting/get_payment_pattern").size(), 0);

    m_server->setScript("/setting/edit_payment_status", ScriptedHttpServer::answer(200, ok("修改成功")));
    start = m_server->requests().size();
    m_settings->payments()->editPaymentPatternStatus(method);
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("修改成功"));
    QVERIFY(settle());
    // The other status is sent in the body, next to id 4.
    QCOMPARE(bodyOf("/setting/edit_payment_status"), sent);
    // Its own list (every method) and the shell's (the available ones).
    QStringList reloads;
    for (const auto &request : requestsSince(start, "/setting/get_payment_pattern"))
        reloads.append(QString::fromLatin1(request.target));
    reloads.sort();
    QCOMPARE(reloads, QStringList({"/setting/get_payment_pattern", "/setting/get_payment_pattern?availableOnly=1"}));
}

void TestSettingController::newPaymentMethodGoesBackToTheList()
{
    m_server->setScript("/setting/create_payment_pattern", ScriptedHttpServer::answer(200, ok("添加成功")));
    m_server->setScript("/setting/get_payment_pattern",
        ScriptedHttpServer::answer(200, R"({"code":200,"info":[{"id":1,"typeName":"现金","status":1},
            {"id":5,"typeName":" 抖音 ","status":1}]})"));
    // The methods panel, 3, then the new-method panel, 4, on top of it.
    m_settings->openSidePanel(SettingController::PaymentMethodsPanel);
    m_settings->setDrawerIndex(SettingController::NewPaymentMethodPanel);
    m_settings->payments()->paymentNameController.setText(QStringLiteral(" 抖音 "));
    m_settings->payments()->addPaymentPattern();
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("添加成功"));
    // The name is not trimmed: its leading and trailing spaces travel as '+'.
    QCOMPARE(bodyOf("/setting/create_payment_pattern"), QByteArray("paymentTypeName=+%E6%8A%96%E9%9F%B3+"));
    QCOMPARE(m_settings->payments()->paymentNameController.text(), QString());
    // Success clears the name and returns to panel 3 with the drawer still open.
    QCOMPARE(m_settings->drawerIndex(), 3);
    QVERIFY(m_settings->drawerOpen());
    // The list is reloaded with the scripted two methods.
    QTRY_COMPARE(m_settings->payments()->paymentPatternList().size(), 2);
    QCOMPARE(m_settings->payments()->paymentPatternList().last().status, QStringLiteral("1"));

    // A refusal keeps panel 4 and its name.
    m_server->setScript(
        "/setting/create_payment_pattern", ScriptedHttpServer::answer(200, R"({"code":409,"info":"支付方式已存在"})"));
    // Back to panel 4, since the last success moved the drawer to 3.
    m_settings->setDrawerIndex(SettingController::NewPaymentMethodPanel);
    m_settings->payments()->paymentNameController.setText(QStringLiteral("现金"));
    m_settings->payments()->addPaymentPattern();
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("支付方式已存在"));
    // A refusal leaves panel 4 open and keeps the typed name.
    QCOMPARE(m_settings->drawerIndex(), 4);
    QCOMPARE(m_settings->payments()->paymentNameController.text(), QStringLiteral("现金"));
}

void TestSettingController::signOutForgetsTheSettings()
{
    loadProjects();
    m_server->setScript("/setting/get_org_info", ScriptedHttpServer::answer(200, orgInfo("3")));
    m_server->setScript("/setting/get_payment_pattern",
        ScriptedHttpServer::answer(200, R"({"code":200,"info":[{"id":1,"typeName":"现金","status":1}]})"));
    m_settings->orgProfile()->getOrgInfo();
    m_settings->payments()->getPaymentPatternListData();
    QTRY_COMPARE(m_settings->payments()->paymentPatternList().size(), 1);
    QTRY_COMPARE(m_settings->orgProfile()->industryName(), QStringLiteral("羽毛球"));
    m_settings->tapTab(3);
    m_settings->setVenueSegmentIndex(2);
    m_settings->openSidePanel(SettingController::PaymentMethodsPanel);
    // Fills every kind of state the controllers hold, so each reset below has something to undo.
    fillProjectForm(*m_settings);
    m_settings->venue()->projectSortController.setText(QStringLiteral("3"));
    m_settings->venue()->customProjectTypeController.setText(QStringLiteral("壁球"));
    m_settings->venue()->addCustomProjectType();
    m_settings->venue()->chooseGroundProject(m_settings->venue()->groundProjectItems().first());
    m_settings->pricing()->chooseTemplateProject(m_settings->pricing()->templateProjectItems().last());
    m_settings->venue()->groundNameController.setText(QStringLiteral("B场"));
    m_settings->venue()->groundSortController.setText(QStringLiteral("2"));
    m_settings->venue()->fillGroundEditForm(m_settings->venue()->groundList().front());
    m_settings->venue()->groundSearchController.setText(QStringLiteral("场"));
    m_settings->payments()->paymentNameController.setText(QStringLiteral("抖音"));
    PickerStandIn picker;
    picker.choice = RegionChoice {QStringLiteral("浙江省"), QStringLiteral("杭州市"), QStringLiteral("西湖区")};
    RegionPicker::install(&picker);
    m_settings->orgProfile()->getResult();
    // getResult applied the choice synchronously, so the picker can be uninstalled right away.
    RegionPicker::install(nullptr);

    // Signing out resets every part of the settings, checked field by field below.
    ControllerRegistry::clearAccountState();

    SettingController &s = *m_settings;
    QCOMPARE(s.tabIndex(), 0);
    QCOMPARE(s.venueSegmentIndex(), 0);
    QVERIFY(!s.drawerOpen());
    QCOMPARE(s.drawerIndex(), 0);
    QVERIFY(s.venue()->projectList().empty());
    QCOMPARE(s.venue()->currentProjectName(), QString());
    QCOMPARE(s.venue()->currentProjectId(), QString());
    QVERIFY(s.venue()->groundList().empty());
    QCOMPARE(s.venue()->groundSearchController.text(), QString());
    // The custom type 壁球 is dropped, leaving the 19 built-in types.
    QCOMPARE(s.venue()->projectTypeItems().size(), 19);
    QCOMPARE(s.venue()->projectType(), QString());
    QCOMPARE(s.venue()->boardScale(), QString());
    QCOMPARE(s.venue()->boardStartTime(), QStringLiteral("开始时间"));
    QCOMPARE(s.venue()->boardEndTime(), QStringLiteral("结束时间"));
    QCOMPARE(s.venue()->projectMinNum(), QString());
    QCOMPARE(s.venue()->projectSortController.text(), QString());
    QCOMPARE(s.venue()->customProjectTypeController.text(), QString());
    QVERIFY(s.venue()->groundProjectItems().isEmpty());
    QCOMPARE(s.venue()->groundProjectName(), QString());
    QCOMPARE(s.venue()->groundProjectId(), QString());
    QCOMPARE(s.venue()->groundNameController.text(), QString());
    QCOMPARE(s.venue()->groundSortController.text(), QString());
    QCOMPARE(s.venue()->editGroundNameController.text(), QString());
    QCOMPARE(s.venue()->editGroundSortController.text(), QString());
    QVERIFY(s.pricing()->templateProjectItems().isEmpty());
    QCOMPARE(s.pricing()->templateProjectName(), QString());
    QCOMPARE(s.pricing()->templateProjectId(), QString());
    QVERIFY(!s.pricing()->allGroundsSelected());
    QCOMPARE(s.orgProfile()->orgNameController.text(), QString());
    QCOMPARE(s.orgProfile()->industryName(), QString());
    QCOMPARE(s.orgProfile()->orgTypeCode(), QString());
    QCOMPARE(s.orgProfile()->orgTelController.text(), QString());
    QCOMPARE(s.orgProfile()->orgEmailController.text(), QString());
    QCOMPARE(s.orgProfile()->regionText(), QString());
    QCOMPARE(s.orgProfile()->orgProvince(), QString());
    QCOMPARE(s.orgProfile()->orgCity(), QString());
    QCOMPARE(s.orgProfile()->orgDistrict(), QString());
    QCOMPARE(s.orgProfile()->orgAddressController.text(), QString());
    QVERIFY(s.payments()->paymentPatternList().isEmpty());
    QCOMPARE(s.payments()->paymentNameController.text(), QString());
    // The industry list is built once and survives the sign-out.
    QCOMPARE(s.orgProfile()->industryList().size(), 20);
}

// Runs the tests with a QCoreApplication and no GUI; the moc include that follows compiles this
// file's Q_OBJECT class.
QTEST_GUILESS_MAIN(TestSettingController)
#include "test_setting_controller.moc"
