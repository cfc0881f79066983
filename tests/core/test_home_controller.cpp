/*
 * Drives the dashboard and finance controllers against a local scripted HTTP server, and also
 * checks the pure HomeLogic and FinanceLogic helpers directly. Before each test, init starts a
 * fresh server that refuses every path, points NetworkTool at it and clears RemoteImage; after
 * each test, cleanup drops the link-opener hook, the registry and the server. Tests that need
 * controllers to reach each other register them through ControllerRegistry::put, script answers
 * per path, trigger a load, and wait with QTRY_ macros or settle() for the replies. The server's
 * request log then shows what went out, which lets tests assert that a step sent nothing or sent
 * exactly one query.
 */
#include "api/network_tool.h"
#include "common/link_opener.h"
#include "common/remote_image.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/signal_record.h"
#include "core/test_env.h"
#include "model/report_figures.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_logic.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/home/home_logic.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The dashboard's controller: its banner and jump tables, its loads and
// what they keep, the reminder wordings, the link rule, the promotional
// image's fetch, and the bill list's controls on the finance controller.
namespace {

// A service error reply. It is the default answer in init, so any path a test does not script gets
// this refusal. Tests also reuse it to check that a refused reply leaves the earlier state in
// place.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";

using HomeLogic::Jump;
using HomeAct = std::function<void(HomeController &)>;

// Non-owning pointers returned by ControllerRegistry::put, which is handed each unique_ptr. The
// struct only bundles them for one test.
struct Controllers {
    NavigationController *navigation;
    MemberController *members;
    SettingController *settings;
    FinanceController *finance;
    HomeController *home;
};

} // namespace

// These metatypes let Jump, the lambda type and QList<int> be QTest columns.
Q_DECLARE_METATYPE(Jump)
Q_DECLARE_METATYPE(HomeAct)
Q_DECLARE_METATYPE(QList<int>)

class TestHomeController : public QObject {
    Q_OBJECT
public:
    // QTest calls initMain before the application object exists, so TestEnv::isolate applies to
    // the whole run.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    // Runs before each test function. A new server per test keeps request logs from mixing, and
    // clearing RemoteImage stops addresses it already holds from carrying over into the next image
    // test.
    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        // The default answer refuses everything; tests override single paths with setScript(path,
        // ...).
        m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        RemoteImage::instance().clearForTesting();
    }
    // Hooks set on process-wide objects are cleared here so the next test starts without them.
    void cleanup()
    {
        LinkOpener::setForTesting({});
        ControllerRegistry::resetForTesting();
        m_server.reset();
    }

    // The banner for each number of completed steps.
    void bannerFollowsTheSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QList<bool>>("stepDone");
        QTest::addColumn<QList<bool>>("circleDone");
        QTest::addColumn<QList<bool>>("dotsDone");
        using B = QList<bool>;
        // stepDone and circleDone hold three flags and dotsDone holds the two links between the
        // steps. Step n marks the first n entries as done; for example, step 2 gives {true, true,
        // false} and both dots done.
        QTest::addRow("0: nothing set") << 0 << true << B {false, false, false} << B {false, false, false}
                                        << B {false, false};
        QTest::addRow("1: grounds set") << 1 << true << B {true, false, false} << B {true, false, false}
                                        << B {true, false};
        QTest::addRow("2: charge rules set")
            << 2 << true << B {true, true, false} << B {true, true, false} << B {true, true};
        // Step 3 hides the banner, and its flags are then expected exactly as listed, not as all
        // done.
        QTest::addRow("3: hidden") << 3 << false << B {true, true, false} << B {true, true, false} << B {true, false};
    }
    void bannerFollowsTheSteps()
    {
        QFETCH(int, step);
        QFETCH(bool, shown);
        QFETCH(QList<bool>, stepDone);
        QFETCH(QList<bool>, circleDone);
        QFETCH(QList<bool>, dotsDone);
        // setupBanner is a pure function of the step count, so no controller or server is involved
        // here.
        const HomeLogic::SetupBanner banner = HomeLogic::setupBanner(step);
        QCOMPARE(banner.shown, shown);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(banner.stepDone[i], stepDone[i]);
            QCOMPARE(banner.circleDone[i], circleDone[i]);
        }
        // The dots are checked outside the loop because there are two, not three.
        QCOMPARE(banner.dotsDone[0], dotsDone[0]);
        QCOMPARE(banner.dotsDone[1], dotsDone[1]);
    }

    // Every jump of the dashboard, against the registered controllers: the
    // section selected among those shown, the tab and segment set, nothing
    // loaded.
    void jumpsSelectTheSectionAndItsTab_data()
    {
        QTest::addColumn<Jump>("jump");
        QTest::addColumn<int>("step");
        // modules lists the section ids that navigation shows. selected is a position within that
        // list, not a section id.
        QTest::addColumn<QList<int>>("modules");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("memberTab");
        QTest::addColumn<int>("settingTab");
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("financeTab");
        // With all six shown, position equals id minus one. So selected 1 is section 2, 2 is
        // section 3, 4 is section 5 and 5 is section 6.
        const QList<int> all {1, 2, 3, 4, 5, 6};
        // Before the jump: members on card types (2), settings on tab 3 segment
        // 2, finance on the bills (1); -1 below means "as before".
        QTest::addRow("场地预定") << Jump::VenueBooking << 3 << all << 1 << -1 << -1 << -1 << -1;
        QTest::addRow("会员办卡 from the card types") << Jump::MemberCard << 3 << all << 2 << 0 << -1 << -1 << -1;
        QTest::addRow("场地管理") << Jump::VenueManagement << 3 << all << 5 << -1 << 0 << 0 << -1;
        // Setup-step jumps open the first unfinished step rather than the clicked one. SetupStep3
        // with the count at 1 sets segment 1, and at 0 it sets segment 0.
        QTest::addRow("step 1 at 0") << Jump::SetupStep1 << 0 << all << 5 << -1 << 0 << 0 << -1;
        QTest::addRow("step 2 at 0") << Jump::SetupStep2 << 0 << all << 5 << -1 << 0 << 0 << -1;
        QTest::addRow("step 3 at 0") << Jump::SetupStep3 << 0 << all << 5 << -1 << 0 << 0 << -1;
        QTest::addRow("step 2 at 1") << Jump::SetupStep2 << 1 << all << 5 << -1 << 0 << 1 << -1;
        QTest::addRow("step 3 at 1") << Jump::SetupStep3 << 1 << all << 5 << -1 << 0 << 1 << -1;
        QTest::addRow("step 3 at 2") << Jump::SetupStep3 << 2 << all << 5 << -1 << 0 << 2 << -1;
        QTest::addRow("查看更多") << Jump::SeeMore << 3 << all << 4 << -1 << -1 << -1 << 0;
        QTest::addRow("a reminder line") << Jump::Reminder << 3 << all << 2 << 1 << -1 << -1 << -1;
        // Only three sections are shown here, so section 5 sits at position 1 and SeeMore selects
        // 1 rather than 4.
        QTest::addRow("positions count the sections shown")
            << Jump::SeeMore << 3 << QList<int> {1, 5, 6} << 1 << -1 << -1 << -1 << 0;
        // Without section 3, member jumps leave the selection at its initial 0 and every tab as
        // before. The same holds for settings jumps without section 6.
        QTest::addRow("a role without members: the card shortcut does nothing")
            << Jump::MemberCard << 3 << QList<int> {1, 2, 4, 5, 6} << 0 << -1 << -1 << -1 << -1;
        QTest::addRow("a role without members: the reminders do nothing")
            << Jump::Reminder << 3 << QList<int> {1, 2, 4, 5, 6} << 0 << -1 << -1 << -1 << -1;
        QTest::addRow("a role without settings")
            << Jump::SetupStep1 << 0 << QList<int> {1, 2, 3} << 0 << -1 << -1 << -1 << -1;
    }
    void jumpsSelectTheSectionAndItsTab()
    {
        QFETCH(Jump, jump);
        QFETCH(int, step);
        QFETCH(QList<int>, modules);
        QFETCH(int, selected);
        QFETCH(int, memberTab);
        QFETCH(int, settingTab);
        QFETCH(int, segment);
        QFETCH(int, financeTab);
        const Controllers c = registerAll(modules);
        // The step count comes from a scripted reply. QTRY waits until the controller has applied
        // it before the jump is tried.
        m_server->setScript("/home/get_setting_step",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":)" + QByteArray::number(step) + "}"));
        c.home->getSettingStep();
        QTRY_COMPARE(c.home->settingStep(), step);
        // These pre-jump values differ from the defaults, so a field the jump leaves alone can be
        // told apart from one it resets.
        c.members->setTabIndex(2);
        c.settings->setTabIndex(3);
        c.settings->setVenueSegmentIndex(2);
        c.finance->setTabIndex(1);
        // Any requests the setters start finish before the count is taken. Otherwise a late one
        // would be blamed on the jump.
        QVERIFY(settle());
        const qsizetype asked = m_server->requests().size();

        // The jump acts at once, so the checks that follow need no waiting.
        c.home->jump(jump);
        QCOMPARE(c.navigation->selectedIndex(), selected);
        // A -1 in the row stands for the value set before the jump.
        QCOMPARE(c.members->tabIndex(), memberTab < 0 ? 2 : memberTab);
        QCOMPARE(c.settings->tabIndex(), settingTab < 0 ? 3 : settingTab);
        QCOMPARE(c.settings->venueSegmentIndex(), segment < 0 ? 2 : segment);
        QCOMPARE(c.finance->tabIndex(), financeTab < 0 ? 1 : financeTab);
        // After settling, the request count is unchanged, so a jump only switches views and loads
        // nothing.
        QVERIFY(settle());
        // Nothing went out.
        QCOMPARE(m_server->requests().size(), asked);
    }

    void reminderWordings_data()
    {
        QTest::addColumn<QByteArray>("counts");
        QTest::addColumn<QString>("within30");
        QTest::addColumn<QString>("within7");
        QTest::addRow("none") << QByteArray("[0,0]") << "30天内无即将到期的会员"
                              << "7天内无即将到期的会员";
        QTest::addRow("3 and 1") << QByteArray("[3,1]") << "有3名会员即将在30天内到期"
                                 << "有1名会员即将在7天内到期";
        // Counts may arrive as text. "12" reads as 12, while "0" gives the wording for none.
        QTest::addRow("as texts") << QByteArray(R"(["12","0"])") << "有12名会员即将在30天内到期"
                                  << "7天内无即将到期的会员";
        // A one-element array supplies both counts.
        QTest::addRow("one count reads as both") << QByteArray("[2]") << "有2名会员即将在30天内到期"
                                                 << "有2名会员即将在7天内到期";
    }
    void reminderWordings()
    {
        QFETCH(QByteArray, counts);
        QFETCH(QString, within30);
        QFETCH(QString, within7);
        // The parse result is dereferenced directly because these literals are valid JSON.
        const std::optional<MessageRemindModel> read = MessageRemindModel::fromJson(*JsonUtils::parse(counts));
        QVERIFY(read);
        const HomeLogic::ReminderLines lines = HomeLogic::reminderLines(*read);
        QCOMPARE(lines.within30, within30);
        QCOMPARE(lines.within7, within7);
        // An empty array yields no model at all, rather than zero counts.
        QVERIFY(!MessageRemindModel::fromJson(*JsonUtils::parse(QByteArray("[]"))));
    }

    // Today's figures: counts as whole numbers, amounts to the cent from
    // their text, shown with two decimals; the seven-day request asks for
    // "type" 0 alone.
    void loadsApplyTheirReplies()
    {
        // Counts and amounts are mixed numbers and texts on purpose. The "return" amount 1.005 is
        // expected as 1.01, which reading the number's text gives, whereas rounding the binary
        // double, which lies just below 1.005, would give 1.00.
        m_server->setScript("/home/today_report",
            ScriptedHttpServer::answer(200,
                R"({"code":200,"info":{"bookingNum":7,"addMemberNum":"2","addCustomerNum":0,"cardIncome":12,"cardConsume":"12.5","return":1.005}})"));
        m_server->setScript("/home/message_remind", ScriptedHttpServer::answer(200, R"({"code":200,"info":[3,1]})"));
        HomeController home;
        // Before any load the amounts read 0.00, the counts read 0 and there is no reminder model.
        QCOMPARE(home.todayCardIncome().toString(), QStringLiteral("0.00"));
        QCOMPARE(home.todayBookings(), qint64(0));
        QVERIFY(!home.messageRemindList());
        // loadData sends several requests. The seven-day path is left unscripted, so it is
        // refused, but its query is still logged and checked at the end.
        home.loadData();
        QTRY_COMPARE(home.todayBookings(), qint64(7));
        QCOMPARE(home.todayNewMembers(), qint64(2));
        QCOMPARE(home.todayWalkIns(), qint64(0));
        QCOMPARE(home.todayCardIncome().toString(), QStringLiteral("12.00"));
        QCOMPARE(home.todayCardConsume().toString(), QStringLiteral("12.50"));
        QCOMPARE(home.todayRefunds().toString(), QStringLiteral("1.01"));
        // The reminder reply is waited for separately, since it is its own request and may arrive
        // after the figures.
        QTRY_VERIFY(home.messageRemindList());
        QCOMPARE(home.messageRemindList()->within30Days, qint64(3));
        QCOMPARE(home.messageRemindList()->within7Days, qint64(1));
        QCOMPARE(m_server->requestsTo("/home/range_report").constFirst().query, QByteArray("type=0"));
    }

    // Each answer tells the panel that shows it, and no other; a sign-out
    // tells every panel at once, by the one signal they all refresh on.
    void eachAnswerTellsItsPanel_data()
    {
        QTest::addColumn<HomeAct>("act");
        QTest::addColumn<QStringList>("told");
        // Each row names the signals its call must raise. The news load raises both the news and
        // the advertisement signals.
        QTest::addRow("the set-up steps")
            << HomeAct([](HomeController &h) { h.getSettingStep(); }) << QStringList {"settingStep"};
        QTest::addRow("the news") << HomeAct([](HomeController &h) { h.getIndustryNews(); })
                                  << QStringList {"news", "advertisement"};
        QTest::addRow("the reminders") << HomeAct([](HomeController &h) { h.getMessageRemindList(); })
                                       << QStringList {"reminders"};
        QTest::addRow("today's figures") << HomeAct([](HomeController &h) { h.getTodayReportInfo(); })
                                         << QStringList {"todayReport"};
        QTest::addRow("the seven days") << HomeAct([](HomeController &h) { h.getHomepageRangeReportInfo(); })
                                        << QStringList {"trend"};
        // The lambda ignores the controller: clearAccountState goes through the registry. Only the
        // common signal is expected, not one per panel.
        QTest::addRow("a sign-out") << HomeAct([](HomeController &) { ControllerRegistry::clearAccountState(); })
                                    << QStringList {"accountStateCleared"};
    }
    void eachAnswerTellsItsPanel()
    {
        QFETCH(HomeAct, act);
        QFETCH(QStringList, told);
        // Every home path gets a successful answer, so each act really applies a reply. A signal
        // raised for the wrong panel then shows up in fired().
        m_server->setScript("/home/get_setting_step", ScriptedHttpServer::answer(200, R"({"code":200,"info":2})"));
        m_server->setScript("/home/industry_news",
            ScriptedHttpServer::answer(
                200, R"({"code":200,"info":{"news":[{"title":"一"}],"ad":[{"title":"广告"}]}})"));
        m_server->setScript("/home/message_remind", ScriptedHttpServer::answer(200, R"({"code":200,"info":[1,0]})"));
        m_server->setScript("/home/today_report",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"bookingNum":1,"cardIncome":2}})"));
        m_server->setScript("/home/range_report",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"income":[{"value":5}],"booking":[]}})"));
        // The controller is put in the registry so that the sign-out row reaches it.
        auto *home = ControllerRegistry::put(std::make_unique<HomeController>());
        SignalRecord record;
        record.watch(home, QStringLiteral("settingStep"), &HomeController::settingStepChanged);
        record.watch(home, QStringLiteral("news"), &HomeController::newsChanged);
        record.watch(home, QStringLiteral("advertisement"), &HomeController::advertisementChanged);
        record.watch(home, QStringLiteral("reminders"), &HomeController::remindersChanged);
        record.watch(home, QStringLiteral("todayReport"), &HomeController::todayReportChanged);
        record.watch(home, QStringLiteral("trend"), &HomeController::trendChanged);
        record.watch(home, QStringLiteral("accountStateCleared"), &Controller::accountStateCleared);
        act(*home);
        QVERIFY(settle());
        // sentTwice lists any watched signal raised more than once for a single act, and it must
        // be empty.
        QVERIFY2(record.sentTwice().isEmpty(), qPrintable(record.sentTwice()));
        // fired() must equal the listed names exactly, so any extra signal fails the row.
        QCOMPARE(record.fired(), told);
    }

    // Loading the dashboard twice with the same news shows each item once;
    // an empty "ad" keeps the promotional item, a refused reply everything.
    void newsReplaceTheList()
    {
        const QByteArray news
            = R"({"code":200,"info":{"news":[)"
              R"({"id":1,"type":1,"title":"一","imgs":"","desc":"甲","link":"https://a.example/1","date":"2024-03-05"},)"
              R"({"id":2,"type":1,"title":"二","imgs":"","desc":"乙","link":"https://a.example/2","date":"2024-03-04"}],)"
              R"("ad":[{"id":3,"type":2,"title":"广告","imgs":"https://a.example/ad.png","desc":"","link":"https://a.example/ad","date":""}]}})";
        m_server->setScript("/home/industry_news", ScriptedHttpServer::answer(200, news));
        HomeController home;
        // Before any load, the advertisement's link is an empty text rather than absent.
        QCOMPARE(home.advertisement().link, std::optional<QString>(QString()));
        // Two loads of the same reply still leave two items, so each reply replaces the list
        // instead of appending to it.
        home.getIndustryNews();
        home.getIndustryNews();
        QVERIFY(settle());
        QCOMPARE(home.industryNewsList().size(), qsizetype(2));
        QCOMPARE(home.industryNewsList().at(1).title, std::optional<QString>(QStringLiteral("二")));
        QCOMPARE(home.advertisement().link, std::optional<QString>(QStringLiteral("https://a.example/ad")));

        // A reply with an empty "ad" array replaces the news but keeps the earlier advertisement.
        m_server->setScript("/home/industry_news",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"news":[{"title":"三"}],"ad":[]}})"));
        home.getIndustryNews();
        QVERIFY(settle());
        QCOMPARE(home.industryNewsList().size(), qsizetype(1));
        QCOMPARE(home.advertisement().link, std::optional<QString>(QStringLiteral("https://a.example/ad")));

        // A refused reply keeps the one-item list from before.
        m_server->setScript("/home/industry_news", ScriptedHttpServer::answer(200, kRefused));
        home.getIndustryNews();
        QVERIFY(settle());
        QCOMPARE(home.industryNewsList().size(), qsizetype(1));
    }

    // Only absolute http and https addresses with a host reach the browser.
    void linksOpenOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::addRow("https") << "https://news.example.com/a?b=1" << true;
        QTest::addRow("http") << "http://news.example.com/" << true;
        // Surrounding blanks are trimmed and the scheme is matched without regard to case.
        QTest::addRow("spaces around") << "  https://news.example.com/  " << true;
        QTest::addRow("upper-case scheme") << "HTTPS://news.example.com/" << true;
        QTest::addRow("file") << "file:///etc/passwd" << false;
        QTest::addRow("file with a host") << "file://server/share/run.exe" << false;
        QTest::addRow("javascript") << "javascript:alert(1)" << false;
        QTest::addRow("a registered handler") << "ms-settings:privacy" << false;
        QTest::addRow("relative") << "/articles/1" << false;
        QTest::addRow("no scheme") << "news.example.com/a" << false;
        // An http scheme alone is not enough; the address must also have a host.
        QTest::addRow("http without a host") << "http:///a" << false;
        QTest::addRow("empty") << "" << false;
    }
    void linksOpenOnlyWebAddresses()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        QList<QUrl> asked;
        // The hook replaces the real opener, records each URL it is given and reports success.
        LinkOpener::setForTesting([&asked](const QUrl &url) {
            asked.append(url);
            return true;
        });
        HomeController home;
        QCOMPARE(home.linkToBrowser(link), opened);
        // Rejected links never reach the opener.
        QCOMPARE(asked.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(asked.constFirst().host(), QStringLiteral("news.example.com"));
    }

    // A browser that does not open the address fails quietly.
    void aFailedOpenIsNotReported()
    {
        // An opener that returns false makes linkToBrowser return false. Nothing else is asserted.
        LinkOpener::setForTesting([](const QUrl &) { return false; });
        HomeController home;
        QVERIFY(!home.linkToBrowser(QStringLiteral("https://news.example.com/")));
    }

    // The promotional image is fetched without the service's token, once
    // per address; a redirect to anything but http(s) is not followed.
    void theImageFetchCarriesNoToken()
    {
        // A stored token would show up as an authorization header if the image fetch attached one.
        StorageKeys::token.set(QStringLiteral("secret-token"));
        m_server->setScript("/ad.png", ScriptedHttpServer::answer(200, "PNGBYTES"));
        const QString address = m_server->url().toString() + QStringLiteral("/ad.png");
        QObject context;
        QList<QByteArray> bodies;
        // Both loads start before any reply arrives. The single logged fetch below shows that they
        // share one request.
        for (int i = 0; i < 2; ++i)
            RemoteImage::instance().load(address, &context, [&bodies](const QByteArray &body) { bodies.append(body); });
        QTRY_COMPARE(bodies.size(), 2);
        QCOMPARE(bodies, (QList<QByteArray> {"PNGBYTES", "PNGBYTES"}));
        // The third load is checked without waiting, so bytes already fetched for this address are
        // handed back at once.
        RemoteImage::instance().load(address, &context, [&bodies](const QByteArray &body) { bodies.append(body); });
        QCOMPARE(bodies.size(), 3);
        const QList<ScriptedHttpServer::Request> fetches = m_server->requestsTo("/ad.png");
        QCOMPARE(fetches.size(), 1);
        // The fetch must carry no authorization header.
        QVERIFY(!fetches.constFirst().hasHeader("authorization"));
        // The token is removed so it does not remain in storage for later tests.
        StorageKeys::token.remove();
    }

    void imageRedirectsStayOnTheWeb_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("followed");
        // A relative location resolves against the test server, which is http, so the redirect is
        // followed.
        QTest::addRow("to http") << QByteArray("/final.png") << true;
        QTest::addRow("to file") << QByteArray("file:///etc/passwd") << false;
    }
    void imageRedirectsStayOnTheWeb()
    {
        QFETCH(QByteArray, location);
        QFETCH(bool, followed);
        ScriptedHttpServer::Script redirect = ScriptedHttpServer::answer(302, "");
        redirect.location = location;
        m_server->setScript("/moved.png", redirect);
        m_server->setScript("/final.png", ScriptedHttpServer::answer(200, "FINAL"));
        QObject context;
        std::optional<QByteArray> body;
        RemoteImage::instance().load(m_server->url().toString() + QStringLiteral("/moved.png"), &context,
            [&body](const QByteArray &bytes) { body = bytes; });
        // The callback runs even when the redirect is not followed. It then receives an empty byte
        // array, which is what the test waits for.
        QTRY_VERIFY(body.has_value());
        QCOMPARE(*body, followed ? QByteArray("FINAL") : QByteArray());
    }

    void imageAddressesOtherThanTheWebAreNotFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addRow("file") << "file:///etc/hosts";
        QTest::addRow("relative") << "/home/promotion.svg";
        QTest::addRow("empty") << "";
    }
    void imageAddressesOtherThanTheWebAreNotFetched()
    {
        QFETCH(QString, address);
        QObject context;
        std::optional<QByteArray> body;
        // Non-web addresses are answered at once with empty bytes: the checks below do not wait,
        // and the server sees no request.
        RemoteImage::instance().load(address, &context, [&body](const QByteArray &bytes) { body = bytes; });
        QVERIFY(body.has_value());
        QVERIFY(body->isEmpty());
        QVERIFY(m_server->requests().isEmpty());
    }

    // The bills' first query, a period tap on a later page with a range set,
    // and a range on a later page.
    void billControlsAskOnce()
    {
        FinanceController finance;
        finance.getBillList();
        // The first bill query asks for type 1, empty dates, page 0 and 20 rows.
        QTRY_COMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().constFirst().target,
            QByteArray("/finance/get_bill_list?type=1&startDate=&endDate=&page=0&pageSize=20"));

        // The page bar on its third page, as a click reports it.
        finance.setBillPagerIndex(2);
        finance.chooseBillPage(2);
        finance.chooseBillRange(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-15"));
        // A range set on page 2 keeps the page and switches the type to 10 with both dates.
        QTRY_COMPARE(m_server->requests().size(), 3);
        QCOMPARE(m_server->requests().last().target,
            QByteArray("/finance/get_bill_list?type=10&startDate=2024-03-01&endDate=2024-03-15&page=2&pageSize=20"));

        QList<int> silentMoves;
        connect(&finance.billPager(), &PageBarController::pageMovedSilently, this,
            [&silentMoves](int page) { silentMoves.append(page); });
        int reported = 0;
        connect(&finance.billPager(), &PageBarController::pageRequested, this, [&reported] { ++reported; });
        // A period tap sends type 3, clears the dates and returns to page 0. The bar is moved back
        // silently, so pageRequested never fires and no second load follows: four requests in all.
        finance.chooseBillPeriod(3);
        QVERIFY(settle());
        QCOMPARE(m_server->requests().size(), 4); // the period's load was the last
        QCOMPARE(m_server->requestsTo("/finance/get_bill_list").last().target,
            QByteArray("/finance/get_bill_list?type=3&startDate=&endDate=&page=0&pageSize=20"));
        QCOMPARE(finance.billPagerIndex(), 0);
        QCOMPARE(finance.billPager().page(), 0);
        QCOMPARE(silentMoves, QList<int> {0});
        QCOMPARE(reported, 0);
        QVERIFY(finance.billStartDate().isEmpty());

        // Clearing the range still uses type 10, now with empty dates and page 0.
        finance.chooseBillRange(QString(), QString());
        QTRY_COMPARE(m_server->requestsTo("/finance/get_bill_list").last().target,
            QByteArray("/finance/get_bill_list?type=10&startDate=&endDate=&page=0&pageSize=20"));
    }

    // A bill reply: the count, the totals with two decimals, the rows; a
    // refused one keeps them.
    void billReplyIsApplied()
    {
        // The total comes from the top-level "total" field. Amounts may be numbers or texts, and
        // the second row's money is text.
        m_server->setScript("/finance/get_bill_list",
            ScriptedHttpServer::answer(200,
                R"({"code":200,"total":41,"info":{"income":15,"expend":"20.5","list":[)"
                R"({"time":"2024-03-05T10:00:00+08:00","orderId":"KP000001","orderType":2,"money":100,"payTypeName":"微信","realname":"张三","mobile":"13911112222","operator":"管理员"},)"
                R"({"time":"2024-03-05T09:00:00+08:00","orderId":"KP000002","orderType":5,"money":"100","payTypeName":"","realname":"李四","mobile":"13911113333","operator":"前台"}]}})"));
        FinanceController finance;
        finance.getBillList();
        QTRY_COMPARE(finance.billTotal(), qint64(41));
        QCOMPARE(finance.billIncome().toString(), QStringLiteral("15.00"));
        QCOMPARE(finance.billExpend().toString(), QStringLiteral("20.50"));
        QCOMPARE(finance.billList().size(), qsizetype(2));
        // billCells gives nine columns: time, order id, kind, direction, signed amount, pay type,
        // name, mobile and operator.
        QCOMPARE(FinanceLogic::billCells(finance.billList().at(0)),
            (QStringList {
                "2024-03-05 10:00", "KP000001", "充值", "收入", "+100.00", "微信", "张三", "13911112222", "管理员"}));
        QCOMPARE(
            FinanceLogic::billCells(finance.billList().at(1)).mid(2, 3), (QStringList {"退卡", "支出", "-100.00"}));

        // A refused reply leaves the count and the rows as they were.
        m_server->setScript("/finance/get_bill_list", ScriptedHttpServer::answer(200, kRefused));
        finance.getBillList();
        QVERIFY(settle());
        QCOMPARE(finance.billTotal(), qint64(41));
        QCOMPARE(finance.billList().size(), qsizetype(2));
    }

    void billKinds_data()
    {
        QTest::addColumn<int>("orderType");
        QTest::addColumn<QStringList>("cells");
        QTest::addRow("issue") << 1 << QStringList {"办卡", "收入", "+8.00"};
        QTest::addRow("recharge") << 2 << QStringList {"充值", "收入", "+8.00"};
        QTest::addRow("extension") << 3 << QStringList {"延期", "收入", "+8.00"};
        QTest::addRow("booking") << 4 << QStringList {"订场", "收入", "+8.00"};
        QTest::addRow("return") << 5 << QStringList {"退卡", "支出", "-8.00"};
        // Any type other than 1 to 4 falls through to the return wording and an expense sign.
        QTest::addRow("any other kind") << 9 << QStringList {"退卡", "支出", "-8.00"};
    }
    void billKinds()
    {
        QFETCH(int, orderType);
        QFETCH(QStringList, cells);
        // Each row builds one bill with money 8, so only the kind decides the three cells
        // compared.
        const QByteArray json = R"({"time":"2024-03-05T10:00:00+08:00","orderId":"A","orderType":)"
            + QByteArray::number(orderType) + R"(,"money":8,"payTypeName":"","realname":"","mobile":"","operator":""})";
        const std::optional<BillListModel> bill = BillListModel::fromJson(*JsonUtils::parse(json));
        QVERIFY(bill);
        // Columns 2 to 4 are the kind, the direction and the signed amount.
        QCOMPARE(FinanceLogic::billCells(*bill).mid(2, 3), cells);
    }

    // Sign-out puts the bills' page bar back with the rest.
    void signOutForgetsTheBills()
    {
        auto *finance = ControllerRegistry::put(std::make_unique<FinanceController>());
        auto *home = ControllerRegistry::put(std::make_unique<HomeController>());
        finance->setBillPagerIndex(4);
        // The bar is moved silently so that no request goes out before the sign-out.
        finance->billPager().setPageSilently(4);
        finance->chooseBillRange(QStringLiteral("2024-01-01"), QString());
        // The step count is first moved away from its cleared value so that the reset can be seen.
        m_server->setScript("/home/get_setting_step", ScriptedHttpServer::answer(200, R"({"code":200,"info":1})"));
        home->getSettingStep();
        QTRY_COMPARE(home->settingStep(), 1);
        // clearAccountState reaches every registered controller, and the checks run right after it
        // without waiting.
        ControllerRegistry::clearAccountState();
        QCOMPARE(finance->billPagerIndex(), 0);
        QCOMPARE(finance->billPager().page(), 0);
        // The bill type returns to 1, the type of the first query.
        QCOMPARE(finance->billType(), 1);
        QVERIFY(finance->billStartDate().isEmpty());
        // After sign-out the step count reads 3, the value that hides the banner, rather than 0.
        QCOMPARE(home->settingStep(), 3);
        QCOMPARE(home->advertisement().link, std::optional<QString>(QString()));
    }

private:
    // Puts all five controllers in the registry and then sets the module list, which fixes the
    // positions that jumps select.
    Controllers registerAll(const QList<int> &modules)
    {
        Controllers c {};
        c.navigation = ControllerRegistry::put(std::make_unique<NavigationController>());
        c.members = ControllerRegistry::put(std::make_unique<MemberController>());
        c.settings = ControllerRegistry::put(std::make_unique<SettingController>());
        c.finance = ControllerRegistry::put(std::make_unique<FinanceController>());
        c.home = ControllerRegistry::put(std::make_unique<HomeController>());
        c.navigation->setModuleList(modules);
        return c;
    }

    // Held by pointer so that init and cleanup can start and drop a server for each test.
    std::unique_ptr<ScriptedHttpServer> m_server;
};

// A core application without a GUI supplies the event loop that network replies and the QTRY_
// macros need.
QTEST_GUILESS_MAIN(TestHomeController)
#include "test_home_controller.moc"
