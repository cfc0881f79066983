/*
 * Runs section controllers against a scripted local HTTP server and checks what they ask and what
 * they keep. Before each test, init starts a new server that answers every path with a refusal and
 * points NetworkTool at it; tests then script answers for single paths. After each test, cleanup
 * waits for pending work with settle, resets the controller registry and drops the server. Helpers
 * look a section up by name to build, register, use and read its controller, so one data-driven
 * test covers every section. The tests cover the sign-out reset, the targets of each first load,
 * when the booking grid is asked for, how replies are taken in, and whether a superseded reply can
 * win.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_logic.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "session/controller_registry.h"
#include "session/venue_catalogue.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A reply with code 500. init scripts it as the answer for every path, so any request a test has
// not scripted is refused.
const QByteArray refused = R"({"code":500,"info":"服务异常"})";
// One hourly project open from 08:00 to 22:00, priced by no template.
const QByteArray kOneProject = R"({"code":200,"info":[{"id":5,"projectName":"羽毛球","duration":60,"minNum":1,
    "startTime":28800,"endTime":79200,"templates":[]}]})";

// Starts one section's loadData on a fresh controller; the controller lives
// until the next call.
std::unique_ptr<Controller> startLoad(const QString &section)
{
    // Each branch calls loadData before returning, so the requests are already on their way when
    // the caller gets the controller.
    if (section == "home") {
        auto c = std::make_unique<HomeController>();
        c->loadData();
        return c;
    }
    if (section == "booking") {
        auto c = std::make_unique<BookingController>();
        c->loadData();
        return c;
    }
    if (section == "member") {
        auto c = std::make_unique<MemberController>();
        c->loadData();
        return c;
    }
    if (section == "statement") {
        auto c = std::make_unique<StatementController>();
        c->loadData();
        return c;
    }
    if (section == "finance") {
        auto c = std::make_unique<FinanceController>();
        c->loadData();
        return c;
    }
    // Any name not matched above, "setting" among them, gets a settings controller.
    auto c = std::make_unique<SettingController>();
    c->loadData();
    return c;
}

// The controller of `section` as the shell registers it; "shell" is the
// app bar's, "catalogue" the venue catalogue the sections share.
Controller *registerSection(const QString &section)
{
    // Unlike startLoad and makeFresh, this goes through ControllerRegistry, so the controller
    // returned is the one that clearAccountState later reaches.
    if (section == "home")
        return ControllerRegistry::putIfAbsent<HomeController>();
    if (section == "booking")
        return ControllerRegistry::putIfAbsent<BookingController>();
    if (section == "member")
        return ControllerRegistry::putIfAbsent<MemberController>();
    if (section == "statement")
        return ControllerRegistry::putIfAbsent<StatementController>();
    if (section == "finance")
        return ControllerRegistry::putIfAbsent<FinanceController>();
    if (section == "setting")
        return ControllerRegistry::putIfAbsent<SettingController>();
    if (section == "staff")
        return ControllerRegistry::putIfAbsent<StaffSettingController>();
    if (section == "shell")
        return ControllerRegistry::putIfAbsent<NavigationController>();
    // Every other name, "catalogue" among them, gives the shared VenueCatalogue instance and not a
    // new object.
    return &VenueCatalogue::instance();
}

// A controller of `section` as it is made, before any account used it.
std::unique_ptr<Controller> makeFresh(const QString &section)
{
    // The caller owns the controller and it stays out of the registry; the sign-out test uses it
    // only to take a snapshot of the fresh state.
    if (section == "home")
        return std::make_unique<HomeController>();
    if (section == "booking")
        return std::make_unique<BookingController>();
    if (section == "member")
        return std::make_unique<MemberController>();
    if (section == "statement")
        return std::make_unique<StatementController>();
    if (section == "finance")
        return std::make_unique<FinanceController>();
    if (section == "setting")
        return std::make_unique<SettingController>();
    if (section == "staff")
        return std::make_unique<StaffSettingController>();
    if (section == "shell")
        return std::make_unique<NavigationController>();
    // For the catalogue this is a new VenueCatalogue, kept apart from the shared instance that the
    // sections read.
    return std::make_unique<VenueCatalogue>();
}

// What a user leaves in the section: its loads taken in, and choices that
// need no answer.
void useSection(Controller *controller)
{
    // Each branch changes state that shownOf reads, so that a reset afterwards shows up as a
    // change in the snapshot.
    if (auto *home = qobject_cast<HomeController *>(controller)) {
        home->loadData();
    } else if (auto *booking = qobject_cast<BookingController *>(controller)) {
        booking->loadData();
        // The date, the open drawer at index 8 and the typed name all differ from what a new
        // booking controller holds.
        booking->setSelectedDate(QStringLiteral("2026-03-20"));
        booking->setDrawerOpen(true);
        booking->setDrawerIndex(8);
        booking->forms().nameInput.setText(QStringLiteral("赵一"));
    } else if (auto *member = qobject_cast<MemberController *>(controller)) {
        member->loadData();
        member->setTabIndex(MemberController::CardTypesTab);
        member->openDrawer(MemberController::EditCardTypeDrawer);
        member->setSelectedCustomerId(7);
        member->chooseCardKind(QStringLiteral("次卡"));
    } else if (auto *statement = qobject_cast<StatementController *>(controller)) {
        statement->tapTab(1);
        statement->tapSegment(2);
        statement->setCardTypeLabel(StatementList::Issuing, QStringLiteral("10次卡"));
    } else if (auto *finance = qobject_cast<FinanceController *>(controller)) {
        finance->setTabIndex(1);
        finance->chooseRatioMode(1);
        finance->setBillPagerIndex(2);
    } else if (auto *setting = qobject_cast<SettingController *>(controller)) {
        setting->setTabIndex(2);
        setting->setVenueSegmentIndex(1);
        setting->openSidePanel(SettingController::PricingTemplatePanel);
    } else if (auto *staff = qobject_cast<StaffSettingController *>(controller)) {
        staff->setStaffSegmentIndex(2);
        staff->setEmployeeGender(2);
    } else if (auto *shell = qobject_cast<NavigationController *>(controller)) {
        shell->setOrgName(QStringLiteral("星河体育中心"));
        shell->setUserName(QStringLiteral("李四"));
        shell->setSelectedIndex(2);
    } else {
        // With kOneProject scripted in the sign-out test, this load fills the shared catalogue;
        // the injected card type also makes its enabled list non-empty.
        VenueCatalogue::instance().loadProjects();
        VenueCatalogue::instance().setEnabledCardTypesForTesting(
            {CardTypeModel(QStringLiteral("3"), QStringLiteral("10次卡"), QString(), QString(), QString(), QString(),
                QString(), QString(), QString(), QString())});
    }
}

// What the section's views read of its controller.
QStringList shownOf(Controller *controller)
{
    // Turns any value into text through QVariant, so fields of different types fit in one
    // comparable list; for example, true becomes "true" and 8 becomes "8".
    const auto text = [](auto value) { return QVariant::fromValue(value).toString(); };
    if (auto *home = qobject_cast<HomeController *>(controller))
        return {text(home->industryNewsList().size()), home->advertisement().title.value_or(QString()),
            text(home->todayBookings()), text(home->trend().income.size())};
    if (auto *booking = qobject_cast<BookingController *>(controller))
        return {booking->currentProjectId(), text(booking->projectList().size()), booking->selectedDate(),
            text(booking->drawerOpen()), text(booking->drawerIndex()), text(booking->timeSlots().size()),
            booking->forms().nameInput.text(), booking->forms().customerTypeLabel()};
    if (auto *member = qobject_cast<MemberController *>(controller))
        return {text(member->tabIndex()), text(member->drawerOpen()), text(member->drawerIndex()),
            text(member->selectedCustomerId()), text(member->cardTypeKind()), text(member->customers().rows().size()),
            text(member->customers().total())};
    if (auto *statement = qobject_cast<StatementController *>(controller))
        return {text(statement->tabIndex()), text(statement->cardOperateIndex()),
            statement->cardTypeFilter(StatementList::Issuing).cardTypeLabel};
    if (auto *finance = qobject_cast<FinanceController *>(controller))
        return {text(finance->tabIndex()), text(finance->ratioMode()), text(finance->billPagerIndex())};
    if (auto *setting = qobject_cast<SettingController *>(controller))
        return {text(setting->tabIndex()), text(setting->venueSegmentIndex()), text(setting->drawerOpen()),
            text(setting->drawerIndex())};
    if (auto *staff = qobject_cast<StaffSettingController *>(controller))
        return {text(staff->staffSegmentIndex()), text(staff->employeeGender())};
    if (auto *shell = qobject_cast<NavigationController *>(controller))
        return {shell->orgName(), shell->userName(), text(shell->selectedIndex())};
    // Only a VenueCatalogue reaches this point, since every other section returned above; the cast
    // result is dereferenced without a check.
    const VenueCatalogue &catalogue = *qobject_cast<VenueCatalogue *>(controller);
    return {
        text(catalogue.projects().size()), text(catalogue.enabledCardTypes().size()), text(catalogue.settingStep())};
}

} // namespace

class TestSectionLoads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The clock is fixed for every test, so the booking day asked for by default is always the
        // clock's day.
        TestEnv::isolate();
        Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(9, 30)); });
    }

    void init()
    {
        // Each test gets a new server, so scripts and recorded requests never carry over from one
        // test to the next.
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        m_server->setScript(ScriptedHttpServer::answer(200, refused));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    }

    void cleanup()
    {
        // Waits for outstanding replies before the registry is reset and the server destroyed; if
        // the work does not settle, the test fails here.
        QVERIFY(settle());
        // The venue catalogue the sections share starts afresh for each test.
        ControllerRegistry::resetForTesting();
        m_server.reset();
    }

    // A sign-out leaves every section's controller as a fresh one is; the
    // one signal of it, accountStateCleared, comes once from each controller,
    // and only when the section and the catalogue it reads are both clear.
    void signOutLeavesTheSectionAsNew_data()
    {
        QTest::addColumn<QString>("section");
        for (const char *section :
            {"home", "booking", "member", "statement", "finance", "setting", "staff", "shell", "catalogue"})
            QTest::addRow("%s", section) << QString::fromLatin1(section);
    }
    void signOutLeavesTheSectionAsNew()
    {
        QFETCH(QString, section);
        // These answers give the section data to take in, so that using it makes its state differ
        // from the fresh snapshot.
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kOneProject));
        m_server->setScript("/member/get_customer_list",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":[{"id":7,"realname":"赵一"}],"total":41})"));
        m_server->setScript("/home/industry_news",
            ScriptedHttpServer::answer(
                200, R"({"code":200,"info":{"news":[{"title":"一"}],"ad":[{"title":"广告"}]}})"));
        m_server->setScript(
            "/home/today_report", ScriptedHttpServer::answer(200, R"({"code":200,"info":{"bookingNum":4}})"));
        Controller *controller = registerSection(section);
        VenueCatalogue &catalogue = VenueCatalogue::instance();
        // Lets any load started when the controller was registered finish before the snapshots are
        // taken.
        QVERIFY(settle());
        // The controllers made here are temporaries, destroyed once their snapshot is taken.
        const QStringList fresh = shownOf(makeFresh(section).get());
        const QStringList freshCatalogue = shownOf(makeFresh(QStringLiteral("catalogue")).get());
        useSection(controller);
        QVERIFY(settle());
        // Makes sure the section really changed; otherwise the later comparison with fresh would
        // prove nothing. On failure it prints the fresh values joined by "|".
        QVERIFY2(shownOf(controller) != fresh, qPrintable(fresh.join(QLatin1Char('|'))));

        // Told by the section and by the catalogue, whichever comes first.
        QList<QStringList> seen;
        QList<QMetaObject::Connection> listening;
        // For the "catalogue" row, controller and &catalogue are the same object, so its single
        // emission reaches both connections.
        for (Controller *told : {controller, static_cast<Controller *>(&catalogue)}) {
            listening.append(connect(told, &Controller::accountStateCleared, this,
                [&seen, controller, &catalogue] { seen.append(shownOf(controller) + shownOf(&catalogue)); }));
        }
        ControllerRegistry::clearAccountState();
        // Disconnecting before the later settle keeps any further emission from adding to `seen`.
        for (const QMetaObject::Connection &connection : listening)
            disconnect(connection);
        QCOMPARE(shownOf(controller), fresh);
        QCOMPARE(shownOf(&catalogue), freshCatalogue);
        // Exactly two entries means one per connection; a repeated emission would make it more.
        QCOMPARE(seen.size(), qsizetype(2));
        for (const QStringList &shown : seen)
            QCOMPARE(shown, fresh + freshCatalogue);
        // What the old account still had on its way stays out.
        QVERIFY(settle());
        QCOMPARE(shownOf(controller), fresh);
    }

    // What a section's first load asks, with its keys and empty filters. The
    // requests travel over parallel connections, so their arrival order is
    // not compared.
    void firstLoadAsks_data()
    {
        // Each target is the full path with its query, so empty filters are compared too, as keys
        // with no value.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("requests");
        QTest::addRow("home") << "home"
                              << QStringList {"/home/get_setting_step", "/home/industry_news", "/home/message_remind",
                                     "/home/today_report", "/home/range_report?type=0"};
        // No grounds and no day while no project is current (the projects
        // were refused).
        QTest::addRow("booking")
            << "booking"
            << QStringList {"/setting/get_project", "/setting/get_payment_pattern?availableOnly=1",
                   "/member/get_customer_list?statusId=1&gender=&searchType=5&searchWords=&page=0&pageSize=99999"};
        QTest::addRow("member")
            << "member"
            << QStringList {"/member/get_customer_list?statusId=&gender=&searchType=&searchWords=&page=0&pageSize=20",
                   "/member/"
                   "get_customer_card_list?cardTypeId=&statusId=&startTime=&endTime=&searchType=1&searchWords=&page=0&"
                   "pageSize=20",
                   "/member/get_card_type_list?cardType=&status=&cardTypeName=&page=0&pageSize=20"};
        // The five card lists share this query, and the booking statement list has its own.
        const QString cardFilters
            = "?page=0&pageSize=20&startDate=&endDate=&search=&cardTypeId=&searchType=&searchText=";
        QTest::addRow("statement") << "statement"
                                   << QStringList {"/statement/get_issuing_card_list" + cardFilters,
                                          "/statement/get_recharge_card_list" + cardFilters,
                                          "/statement/get_account_changed_list" + cardFilters,
                                          "/statement/get_extend_card_list" + cardFilters,
                                          "/statement/get_return_card_list" + cardFilters,
                                          "/statement/"
                                          "get_booking_statement_list?page=0&pageSize=20&startDate=&endDate=&search=&"
                                          "status=&searchType=&searchText="};
        QTest::addRow("finance") << "finance"
                                 << QStringList {
                                        "/finance/business_data?type=0&startDate=&endDate=", "/finance/income_element",
                                        "/home/range_report?type=0&stardDate=&endDate=", "/finance/venue_rank",
                                        "/finance/get_bill_list?type=1&startDate=&endDate=&page=0&pageSize=20"};
        // No grounds until the organisation's own first project is current.
        QTest::addRow("setting")
            << "setting"
            << QStringList {"/setting/get_employee_list?page=0&pageSize=20&status=&roleId=&departmentId=&search=",
                   "/setting/get_org_info", "/setting/get_project",
                   "/setting/get_department_list?searchName=", "/setting/get_payment_pattern",
                   "/setting/get_role_permission", "/setting/get_rules_list?search=",
                   "/member/get_card_type_list?cardType=&status=1&cardTypeName=&page=0&pageSize=9999",
                   "/setting/get_template_list"};
    }

    void firstLoadAsks()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, requests);
        auto controller = startLoad(section);
        // Waits for the expected number of requests. settle then lets any extra ones arrive, and
        // those would make the sorted comparison below fail.
        QTRY_COMPARE(m_server->requests().size(), requests.size());
        QVERIFY(settle());
        QStringList asked;
        for (const auto &request : m_server->requests()) {
            // Every request of a first load must be a GET.
            QCOMPARE(request.method, QByteArray("GET"));
            asked.append(QString::fromUtf8(request.target));
        }
        // Both lists are sorted because the requests run over parallel connections and can arrive
        // in any order.
        std::sort(asked.begin(), asked.end());
        std::sort(requests.begin(), requests.end());
        QCOMPARE(asked, requests);
    }

    // Once the projects have made one current, the grounds and then the day
    // are asked for once each, for that project; a load while one is current
    // asks for them once again, not once per step of the load.
    void theGridIsAskedOnceForItsProject()
    {
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kOneProject));
        BookingController booking;
        booking.loadData();
        // Waits for the request for the day, since it comes after the projects and then the
        // grounds.
        QTRY_COMPARE(m_server->requestsTo("/booking/get_booking_info").size(), 1);
        QVERIFY(settle());
        const auto targets = [this](const QByteArray &path) {
            QStringList out;
            for (const auto &request : m_server->requestsTo(path))
                out.append(QString::fromUtf8(request.target));
            return out;
        };
        // projectid=5 is the id given in kOneProject, and the day asked for is the fixed clock's
        // day.
        QCOMPARE(targets("/setting/get_venue_list"), QStringList {"/setting/get_venue_list?projectid=5&search="});
        QCOMPARE(targets("/booking/get_booking_info"),
            QStringList {"/booking/get_booking_info?date=2026-03-18&projectId=5"});
        QCOMPARE(m_server->requestsTo("/setting/get_payment_pattern").size(), 1);

        // After clearing, each count below covers the second load alone, which must ask each
        // endpoint exactly once.
        m_server->clearRequests();
        booking.loadData();
        QTRY_COMPARE(m_server->requestsTo("/booking/get_booking_info").size(), 1);
        QVERIFY(settle());
        QCOMPARE(m_server->requestsTo("/setting/get_project").size(), 1);
        QCOMPARE(m_server->requestsTo("/setting/get_venue_list").size(), 1);
        QCOMPARE(m_server->requestsTo("/booking/get_booking_info").size(), 1);
        QCOMPARE(m_server->requestsTo("/setting/get_payment_pattern").size(), 1);
    }

    // Settings may change the venue before booking has a current project
    // (its projects not yet answered, or refused): booking follows the change
    // without asking for a project's grounds or day with no project named.
    void aVenueChangeBeforeAnyProjectAsksNothingOfNoProject_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addRow("a template saved") << int(VenueChange::Kind::PricingEdited);
        QTest::addRow("a project created") << int(VenueChange::Kind::ProjectAdded);
    }
    void aVenueChangeBeforeAnyProjectAsksNothingOfNoProject()
    {
        QFETCH(int, kind);
        BookingController *booking = ControllerRegistry::putIfAbsent<BookingController>();
        // Marks booking as the shown section, the state in which the test expects it to act on
        // venue changes.
        ControllerRegistry::setShownSections({std::type_index(typeid(BookingController))});
        QVERIFY(booking->isSectionShown());
        QVERIFY(booking->currentProjectId().isEmpty());
        // The kind from the data row is cast back to the enum it was stored from.
        VenueCatalogue::instance().changedBy(VenueChange::of(VenueChange::Kind(kind)));
        // The change leads to a new projects request. The default refusal answers it, so no
        // project becomes current.
        QTRY_VERIFY(!m_server->requestsTo("/setting/get_project").isEmpty());
        QVERIFY(settle());
        QVERIFY(booking->currentProjectId().isEmpty());
        QCOMPARE(m_server->requestsTo("/setting/get_venue_list").size(), 0);
        QCOMPARE(m_server->requestsTo("/booking/get_booking_info").size(), 0);
    }

    void settingsReadTheSignedInEmployee()
    {
        // The stored employee id must already be readable once loadData has run.
        StorageKeys::employeeId.setData(QStringLiteral("17"));
        SettingController settings;
        settings.loadData();
        QCOMPARE(settings.myEmployeeId(), QStringLiteral("17"));
    }

    void pagedListsTakeRowsAndTotal()
    {
        // A total of 41 with a single row: the total comes from the reply's own field, not from
        // counting rows.
        m_server->setScript("/member/get_customer_list",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":[{"id":7,"realname":"赵一"}],"total":41})"));
        // A statement reply without a total is not applied.
        m_server->setScript("/statement/get_issuing_card_list",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":[{"cardId":"A1"}]})"));
        // Two rows with a total of 2, mixing a count unit and a money unit.
        m_server->setScript("/statement/get_recharge_card_list",
            ScriptedHttpServer::answer(200,
                R"({"code":200,"info":[{"cardId":"B1","oldNum":1,"rechargeNum":2,"unit":"次"},{"cardId":"B2","oldNum":0,"rechargeNum":5,"unit":"元"}],"total":2})"));
        MemberController members;
        StatementController statements;
        members.loadData();
        statements.loadData();
        QTRY_COMPARE(members.customers().total(), 41);
        QCOMPARE(members.customers().rows().size(), size_t(1));
        QTRY_COMPARE(statements.recharge().total(), 2);
        QVERIFY(settle());
        QCOMPARE(statements.recharge().rows().size(), qsizetype(2));
        // The issuing reply had no total, so it was dropped: the total stays 0 and the list stays
        // empty.
        QCOMPARE(statements.issuing().total(), 0);
        QVERIFY(statements.issuing().rows().empty());
        // Refused lists keep what they had.
        QCOMPARE(members.cards().total(), 0);
    }

    void figuresTakeTheirForm()
    {
        m_server->setScript("/home/get_setting_step", ScriptedHttpServer::answer(200, R"({"code":200,"info":1})"));
        // cardIncome arrives as the text "128.5" and cardConsume as the number 3, and both are
        // shown with two decimals, as "128.50" and "3.00".
        m_server->setScript("/home/today_report",
            ScriptedHttpServer::answer(200,
                R"({"code":200,"info":{"bookingNum":4,"addMemberNum":1,"addCustomerNum":2,"cardIncome":"128.5","cardConsume":3,"return":0}})"));
        m_server->setScript("/finance/business_data",
            ScriptedHttpServer::answer(200,
                R"({"code":200,"info":{"cardIncome":7.5,"bookingIncome":"12","cardConsume":0,"returnCard":1.005}})"));
        HomeController home;
        FinanceController finance;
        // Before any load the setting step is 3.
        QCOMPARE(home.settingStep(), 3);
        QCOMPARE(FinanceLogic::figureText(finance.cardIncomeAmount()), QStringLiteral("0.0"));
        home.loadData();
        finance.loadData();
        QTRY_COMPARE(home.settingStep(), 1);
        QTRY_COMPARE(home.todayCardIncome().toString(), QStringLiteral("128.50"));
        QCOMPARE(home.todayBookings(), qint64(4));
        QCOMPARE(home.todayCardConsume().toString(), QStringLiteral("3.00"));
        QTRY_COMPARE(FinanceLogic::figureText(finance.cardIncomeAmount()), QStringLiteral("7.50"));
        QCOMPARE(FinanceLogic::figureText(finance.bookingIncomeAmount()), QStringLiteral("12.00"));
    }

    void settingStepMustBeAnInteger()
    {
        // The step arrives as the text "2". It is not taken, so after the reply the step is still
        // the starting 3.
        m_server->setScript("/home/get_setting_step", ScriptedHttpServer::answer(200, R"({"code":200,"info":"2"})"));
        HomeController home;
        home.getSettingStep();
        // Waits for the single request, and settle then lets its reply be handled before the
        // check.
        QTRY_COMPARE(m_server->requests().size(), 1);
        QVERIFY(settle());
        QCOMPARE(home.settingStep(), 3);
    }

    // A load asked again before its first answer came (another day, another
    // search) keeps the newer answer when the older one arrives last.
    void aSupersededAnswerNeverOverwritesANewerOne_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addRow("booking: another day") << "booking";
        QTest::addRow("members: another search") << "member";
        QTest::addRow("statements: another search") << "statement";
    }
    void aSupersededAnswerNeverOverwritesANewerOne()
    {
        QFETCH(QString, section);
        // All three controllers are built in every row; the lambdas chosen below work on only one
        // of them.
        BookingController booking;
        MemberController members;
        StatementController statements;
        QByteArray path;
        std::function<QByteArray(const QString &)> body;
        std::function<void(const QString &)> ask;
        std::function<QString()> shown;
        if (section == "booking") {
            path = "/booking/get_booking_info";
            body = [](const QString &which) {
                // The reply's name field carries "older" or "newer", so shown() tells which of the
                // two answers was applied.
                return QByteArray(
                    R"({"code":200,"info":{"occupys":[],"orders":[{"groundId":1,"startTime":0,"endTime":3600,"realName":"WHICH"}]}})")
                    .replace("WHICH", which.toUtf8());
            };
            // The day is asked for only while a project is current.
            m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kOneProject));
            // Waits until a project is current, since only then is the day asked for. Clearing the
            // requests afterwards leaves the count at the end covering only the two asks for the
            // day.
            booking.loadProjectList();
            QTRY_VERIFY(!booking.currentProjectId().isEmpty());
            QVERIFY(settle());
            m_server->clearRequests();
            ask = [&booking](const QString &which) {
                booking.setSelectedDate(which == "older" ? QStringLiteral("2026-03-18") : QStringLiteral("2026-03-19"));
                booking.getGroundOrderInfo();
            };
            shown
                = [&booking] { return booking.orderList().empty() ? QString() : booking.orderList().front().realName; };
        } else {
            path = section == "member" ? "/member/get_customer_list" : "/statement/get_booking_statement_list";
            body = [](const QString &which) {
                return QByteArray(R"({"code":200,"info":[{"id":1,"realname":"WHICH","realName":"WHICH",
                    "date":"2026-03-18","startTime":32400,"endTime":36000,"realPrice":50}],"total":1})")
                    .replace("WHICH", which.toUtf8());
            };
            // Points at the search input that the chosen list sends; changing its text is what
            // makes the second request differ from the first.
            TextController *search = section == "member"
                ? &members.customers().searchInput
                : statements.searchInput(StatementController::List::VenueBooking);
            ask = [&members, &statements, search, section](const QString &which) {
                search->setText(which);
                if (section == "member")
                    members.getCustomerListData();
                else
                    statements.getBookingListData();
            };
            shown = [&members, &statements, section] {
                if (section != "member") {
                    const auto &rows = statements.venueBooking().rows();
                    return rows.empty() ? QString() : rows.front().realName;
                }
                return members.customers().rows().isEmpty() ? QString() : members.customers().rows().front().realname;
            };
        }

        // The 300 is given only to the older answer, and the test relies on it to make that answer
        // arrive after the newer one.
        m_server->setScript(path, ScriptedHttpServer::answer(200, body("older"), 300));
        ask("older");
        // Waits until the older request has gone out before scripting again, so that request still
        // gets the older answer.
        QTRY_COMPARE(m_server->requests().size(), 1);
        m_server->setScript(path, ScriptedHttpServer::answer(200, body("newer")));
        ask("newer");
        QTRY_COMPARE(shown(), QStringLiteral("newer"));
        // Once the older one is in too, the newer still shows.
        QVERIFY(settle());
        // Exactly two requests: the newer ask did not set off any further requests.
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(shown(), QStringLiteral("newer"));
    }

private:
    // Created anew in init and destroyed in cleanup.
    std::unique_ptr<ScriptedHttpServer> m_server;
};

// Runs with a QCoreApplication, whose event loop carries the network replies that QTRY_* and
// settle wait for.
QTEST_GUILESS_MAIN(TestSectionLoads)
#include "test_section_loads.moc"
