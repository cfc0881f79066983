/*
 * Drives NavigationController, the shell over the app's sections, against a local
 * ScriptedHttpServer that answers each path with a scripted reply and records every request it
 * receives. init resets the controller registry, starts a fresh server with empty-list replies by
 * default plus one card type, one payment method and one project, points NetworkTool at it and
 * signs an account in through the storage keys; cleanup removes the controllers before the server.
 * Tests then count and inspect the recorded requests, using QTRY_ macros for replies still on
 * their way and settle() before counting again so that late requests would show. buildSections
 * repeats the shell's own step of registering a controller for each section the role grants.
 */
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_logic.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <type_traits>

namespace {

// Used both to script the replies and to pick these requests out of the recorded ones.
const QByteArray cardTypePath = "/member/get_card_type_list";
const QByteArray paymentPath = "/setting/get_payment_pattern";

// Builds a success body with one row per name, ids counting from 1 in order and every other field
// fixed, and a total equal to the number of names; a single name gives one row with id 1 and total
// 1.
QByteArray cardTypesBody(const QStringList &names)
{
    QByteArray rows;
    int id = 1;
    for (const QString &name : names) {
        // A comma goes only between rows so the array stays valid JSON.
        if (!rows.isEmpty())
            rows += ',';
        rows += R"({"id":)" + QByteArray::number(id++) + R"(,"type":"1","cardTypeName":")" + name.toUtf8()
            + R"(","validityDate":"365","value":100,"price":"100","sort":"1","status":"1","initialQuantity":"100","desc":""})";
    }
    return R"({"code":200,"info":[)" + rows + R"(],"total":)" + QByteArray::number(names.size()) + "}";
}

// Same shape as the card-type body but without a total field.
QByteArray paymentsBody(const QStringList &names)
{
    QByteArray rows;
    int id = 1;
    for (const QString &name : names) {
        if (!rows.isEmpty())
            rows += ',';
        rows += R"({"id":)" + QByteArray::number(id++) + R"(,"typeName":")" + name.toUtf8() + R"(","status":"1"})";
    }
    return R"({"code":200,"info":[)" + rows + "]}";
}

// Sent with HTTP status 200, so the refusal lies only in the body's code.
const QByteArray refused = R"({"code":500,"info":"服务异常"})";
// Booking asks for its grounds and its day once a project is current.
const QByteArray oneProject = R"({"code":200,"info":[{"id":5,"projectName":"羽毛球","duration":60,"minNum":1,
    "startTime":28800,"endTime":79200}]})";

QStringList cardTypeNames(const NavigationController &shell)
{
    QStringList names;
    for (const CardTypeModel &type : shell.cardTypeList())
        names.append(type.cardTypeName.value_or(QStringLiteral("<none>")));
    return names;
}

QStringList paymentNames(const NavigationController &shell)
{
    QStringList names;
    for (const PaymentPatternModel &method : shell.paymentTypeList())
        names.append(method.typeName);
    return names;
}

// The first path segment of every section's loads.
QString sectionOf(const QByteArray &path)
{
    // Paths not listed, such as the two cache paths, give an empty string, which callers skip. The
    // project list is asked by both booking and settings, so it carries one combined label.
    static const QHash<QByteArray, QString> owners {
        {"/home/get_setting_step", "home"},
        {"/home/industry_news", "home"},
        {"/home/message_remind", "home"},
        {"/home/today_report", "home"},
        {"/setting/get_project", "booking|setting"},
        {"/booking/get_booking_info", "booking"},
        {"/member/get_customer_card_list", "member"},
        {"/statement/get_issuing_card_list", "statement"},
        {"/finance/business_data", "finance"},
        {"/setting/get_employee_list", "setting"},
    };
    return owners.value(path);
}

// Writes the storage keys the shell reads at load; the role is a comma-separated list of module
// numbers.
void signIn(const QString &role, const QString &org, const QString &name, const QString &icon)
{
    StorageKeys::roleId.setData(role);
    StorageKeys::loginStatus.setData(true);
    StorageKeys::orgName.setData(org);
    StorageKeys::userIcon.setData(icon);
    StorageKeys::userName.setData(name);
}

// What the shell does when it builds its section list: the dashboard's
// controller for module 1, the pages' controllers for the others.
QList<int> buildSections()
{
    const QList<int> modules = NavigationSections::modulesForRole(StorageKeys::roleId.value());
    // The callback gets each section with its own type; decay_t strips const and reference so the
    // section's nested Controller type can be named, and only sections whose module the role
    // grants get a controller registered.
    NavigationSections::forEach([&modules](const auto &section) {
        if (modules.contains(section.module))
            ControllerRegistry::putIfAbsent<typename std::decay_t<decltype(section)>::Controller>();
    });
    return modules;
}

} // namespace

class TestNavigationController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole test case, before any init.
    void initTestCase() { TestEnv::isolate(); }

    void init()
    {
        ControllerRegistry::resetForTesting();
        // A new server per test makes each test's request count start at zero, which the exact
        // counts below rely on.
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        // Default reply for any path without its own script; the path-specific scripts that follow
        // override it.
        m_server->setScript(ScriptedHttpServer::answer(200, R"({"code":200,"info":[],"total":0})"));
        m_server->setScript(cardTypePath, ScriptedHttpServer::answer(200, cardTypesBody({"年卡"})));
        m_server->setScript(paymentPath, ScriptedHttpServer::answer(200, paymentsBody({"现金"})));
        // One project makes booking go on to ask for that project's grounds and day.
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, oneProject));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        signIn(QStringLiteral("1,2,3,4,5,6"), QStringLiteral("星河体育"), QStringLiteral("王敏"),
            QStringLiteral("assets/images/avatar2.png"));
    }

    void cleanup()
    {
        // Replies still on their way must not outlive the controllers they fill.
        ControllerRegistry::resetForTesting();
        m_server.reset();
    }

    void sectionsOfRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QList<int>>("modules");
        QTest::addColumn<QStringList>("labels");
        QTest::addRow("all six") << "1,2,3,4,5,6" << QList<int> {1, 2, 3, 4, 5, 6}
                                 << QStringList {"首页", "订场", "会员", "报表", "财务", "设置"};
        QTest::addRow("booking and members") << "2,3" << QList<int> {2, 3} << QStringList {"订场", "会员"};
        // The blank makes " 6" match no module, so only 3 remains.
        QTest::addRow("a blank before 6 matches nothing") << "3, 6" << QList<int> {3} << QStringList {"会员"};
        // Panes follow section order, so "6,1,6" gives 1 then 6, and the repeated 6 appears once.
        QTest::addRow("pane order, not role order, repeats once")
            << "6,1,6" << QList<int> {1, 6} << QStringList {"首页", "设置"};
        // Unknown numbers, zero, empty entries and non-numbers are all dropped.
        QTest::addRow("no module") << "7,0,,x" << QList<int> {} << QStringList {};
        QTest::addRow("empty role") << "" << QList<int> {} << QStringList {};
    }

    void sectionsOfRole()
    {
        QFETCH(QString, role);
        QFETCH(QList<int>, modules);
        QFETCH(QStringList, labels);
        // The module numbers and the shown labels must agree for the same role.
        QCOMPARE(NavigationSections::modulesForRole(role), modules);
        QStringList shown;
        for (const NavigationSection &section : NavigationSections::forRole(role))
            shown.append(section.label);
        QCOMPARE(shown, labels);
    }

    void initialState()
    {
        // A controller made directly, not through ControllerRegistry::put, shows empty values even
        // though init stored a signed-in account; the registry-made controllers in later tests
        // show the stored names.
        NavigationController shell;
        QCOMPARE(shell.orgName(), QString());
        QCOMPARE(shell.selectedIndex(), 0);
        QCOMPARE(shell.userName(), QStringLiteral("--"));
        QCOMPARE(shell.userIcon(), QString());
        QVERIFY(shell.cardTypeList().isEmpty());
        QVERIFY(shell.paymentTypeList().isEmpty());
        QVERIFY(shell.moduleList().isEmpty());
    }

    // The raw query as the service receives it, keys in order.
    void cacheRequestsCarryTheirKeys()
    {
        // Being put into the registry starts the two cache loads without any further call.
        auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
        QTRY_COMPARE(shell->paymentTypeList().size(), 1);
        QTRY_COMPARE(shell->cardTypeList().size(), 1);
        QSet<QByteArray> seen;
        // Requests to other paths are ignored; only the two cache paths are checked.
        for (const auto &request : m_server->requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            if (request.path == cardTypePath) {
                QCOMPARE(request.query, QByteArray("cardType=&status=1&cardTypeName=&page=0&pageSize=9999"));
                seen.insert(request.path);
            } else if (request.path == paymentPath) {
                QCOMPARE(request.query, QByteArray("availableOnly=1"));
                seen.insert(request.path);
            }
        }
        // Both cache paths must have been asked, not only one.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(cardTypeNames(*shell), QStringList {"年卡"});
        QCOMPARE(paymentNames(*shell), QStringList {"现金"});
    }

    void refusedCacheLoads_data()
    {
        // Held as an int and cast back to the enum when the script is built.
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QByteArray>("body");
        QTest::addRow("error code") << int(ScriptedHttpServer::Behaviour::Answer) << refused;
        // The body is valid, but the connection closes partway, so the exchange itself fails
        // rather than the reply's code.
        QTest::addRow("exchange fails") << int(ScriptedHttpServer::Behaviour::CloseMidBody) << cardTypesBody({"新卡"});
    }

    // A refused card-type reload empties the list; a refused payment reload
    // keeps what it had.
    void refusedCacheLoads()
    {
        QFETCH(int, behaviour);
        QFETCH(QByteArray, body);
        NavigationController shell;
        // fresh() fills both caches, one entry each, before the failing scripts are set.
        shell.fresh();
        QTRY_COMPARE(shell.cardTypeList().size(), 1);
        QTRY_COMPARE(shell.paymentTypeList().size(), 1);

        const auto script = ScriptedHttpServer::script(ScriptedHttpServer::Behaviour(behaviour), body);
        m_server->setScript(cardTypePath, script);
        m_server->setScript(paymentPath, script);
        const qsizetype before = m_server->requests().size();
        QSignalSpy payments(&shell, &NavigationController::paymentTypeListChanged);
        shell.getAllCardTypeList();
        // The card-type list is emptied as soon as the reload is asked, before any reply comes.
        QVERIFY(shell.cardTypeList().isEmpty());
        shell.getAllPaymentTypeList();
        QTRY_COMPARE(m_server->requests().size(), before + 2);
        // Once both replies have come, card types stay empty while payment methods keep the
        // earlier entry and signal no change.
        QVERIFY(settle());
        QVERIFY(shell.cardTypeList().isEmpty());
        QCOMPARE(paymentNames(shell), QStringList {"现金"});
        QCOMPARE(payments.count(), 0);
    }

    void refusedCardTypesWithAnEmptyList()
    {
        m_server->setScript(cardTypePath, ScriptedHttpServer::answer(200, R"({"code":200,"info":[],"total":0})"));
        NavigationController shell;
        // The reply is a success with no rows, and the list ends empty just the same; only one
        // request is made because this controller is not in the registry, so only the explicit
        // call asks.
        shell.getAllCardTypeList();
        QTRY_COMPARE(m_server->requests().size(), 1);
        QVERIFY(settle());
        QVERIFY(shell.cardTypeList().isEmpty());
    }

    void fullLoadWaitsForTheSectionList_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QSet<QString>>("sections");
        QTest::addRow("all six") << "1,2,3,4,5,6"
                                 << QSet<QString> {"home", "booking", "booking|setting", "member", "statement",
                                        "finance", "setting"};
        QTest::addRow("booking and members") << "2,3" << QSet<QString> {"booking", "booking|setting", "member"};
        QTest::addRow("members only") << "3, 6" << QSet<QString> {"member"};
    }

    void fullLoadWaitsForTheSectionList()
    {
        QFETCH(QString, role);
        QFETCH(QSet<QString>, sections);
        StorageKeys::roleId.setData(role);
        auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
        QCOMPARE(shell->orgName(), QStringLiteral("星河体育"));
        QCOMPARE(shell->userName(), QStringLiteral("王敏"));
        QCOMPARE(shell->userIcon(), QStringLiteral("assets/images/avatar2.png"));
        QTRY_COMPARE(shell->paymentTypeList().size(), 1);
        QTRY_COMPARE(shell->cardTypeList().size(), 1);
        // Before the shell has built its list nothing of a section is asked.
        QCOMPARE(m_server->requests().size(), 2);

        // Building the list registers the section controllers and starts their loads; the home
        // controller exists only when module 1 is granted.
        shell->setModuleList(buildSections());
        QCOMPARE(ControllerRegistry::find<HomeController>() != nullptr, sections.contains("home"));
        // Collects the owners of every recorded path, skipping paths with no owner.
        const auto asked = [this] {
            QSet<QString> owners;
            for (const auto &request : m_server->requests()) {
                const QString owner = sectionOf(request.path);
                if (!owner.isEmpty())
                    owners.insert(owner);
            }
            return owners;
        };
        // The set must first be reached, then stay the same after settle(), so no section outside
        // the role asks later.
        QTRY_COMPARE(asked(), sections);
        QVERIFY(settle());
        QCOMPARE(asked(), sections);
    }

    void paneClickReloadsAlsoTheSelectedSection()
    {
        StorageKeys::roleId.setData(QStringLiteral("2,3"));
        auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
        shell->setModuleList(buildSections());
        // Caches; booking's projects and members, then the project's grounds
        // and its day, each once (its payment methods are the shell's cache,
        // asked once for both); the members' three lists.
        QTRY_COMPARE(m_server->requests().size(), 2 + 4 + 3);
        QVERIFY(settle());
        QCOMPARE(m_server->requests().size(), 2 + 4 + 3);
        QCOMPARE(m_server->requestsTo("/booking/get_booking_info").size(), 1);
        QCOMPARE(m_server->requestsTo("/setting/get_venue_list").size(), 1);
        // The shell's cache and booking's payment choices: one list.
        QCOMPARE(m_server->requestsTo(paymentPath).size(), 1);

        // Index 0 is booking, the first of the two panes for role "2,3".
        QCOMPARE(shell->selectedIndex(), 0);
        // Two rounds show that clicking the pane already selected reloads it again.
        for (int round = 0; round < 2; ++round) {
            const qsizetype before = m_server->requests().size();
            shell->selectSection(1);
            QCOMPARE(shell->selectedIndex(), 1);
            QTRY_COMPARE(m_server->requests().size(), before + 3);
            QVERIFY(settle());
            QCOMPARE(m_server->requests().size(), before + 3);
            QSet<QByteArray> paths;
            // Only the three newest requests, those caused by this click, are checked.
            for (qsizetype i = before; i < before + 3; ++i)
                paths.insert(m_server->requests().at(i).path);
            QCOMPARE(paths,
                (QSet<QByteArray> {
                    "/member/get_customer_list", "/member/get_customer_card_list", "/member/get_card_type_list"}));
        }
    }

    void selectModule_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("selected");
        // Module 6 is the sixth pane of six, index 5; in the next row module 3 is the second pane
        // of "2,3", index 1.
        QTest::addRow("settings of all six") << "1,2,3,4,5,6" << 6 << 5;
        QTest::addRow("members of booking and members") << "2,3" << 3 << 1;
        QTest::addRow("settings not shown") << "2,3" << 6 << 2;
        QTest::addRow("no such module") << "1,2,3,4,5,6" << 9 << 2;
    }

    // Selecting never loads; a module the role does not show changes nothing.
    void selectModule()
    {
        QFETCH(QString, role);
        QFETCH(int, module);
        QFETCH(int, selected);
        NavigationController shell;
        shell.setModuleList(NavigationSections::modulesForRole(role));
        // Starting at 2 makes a selection that changes nothing visible.
        shell.setSelectedIndex(2);
        shell.selectModule(module);
        QCOMPARE(shell.selectedIndex(), selected);
        QVERIFY(settle());
        // Neither setting the module list nor selecting a module asked the server anything.
        QCOMPARE(m_server->requests().size(), 0);
    }

    // After a sign-out, a sign-in as another account in the same run: the
    // same controller shows the new account's names and caches, and its
    // sections load once the shell has built the new list.
    void signInAsAnotherAccount()
    {
        // Records the routes the shell asks to open, so the move to the login page can be checked.
        RecordingFeedback feedback;
        auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
        shell->setModuleList(buildSections());
        QTRY_COMPARE(cardTypeNames(*shell), QStringList {"年卡"});
        QTRY_COMPARE(paymentNames(*shell), QStringList {"现金"});
        // Selecting pane 3 first lets the reset to 0 at sign-out be seen.
        shell->setSelectedIndex(3);

        shell->signOut();
        QCOMPARE(StorageKeys::loginStatus.data(), QJsonValue(false));
        QCOMPARE(shell->selectedIndex(), 0);
        QCOMPARE(feedback.routes, QList<QString> {"/login"});
        // The stored organisation name outlives the sign-out even though the shell's own copy is
        // cleared, while the token is emptied.
        QCOMPARE(StorageKeys::orgName.value(), QStringLiteral("星河体育"));
        QCOMPARE(StorageKeys::token.data(), QJsonValue(QString()));
        // What the shell held for the account signed out is gone, and answers
        // to its loads still on their way bring none of it back.
        QVERIFY(shell->cardTypeList().isEmpty());
        QVERIFY(shell->paymentTypeList().isEmpty());
        QCOMPARE(shell->orgName(), QString());
        QCOMPARE(shell->userName(), QStringLiteral("--"));
        QVERIFY(shell->moduleList().isEmpty());

        // The loads asked before the sign-out end, and none goes on to the next
        // step of its chain: at most what one account's sections ask in all
        // (caches 2, home 5, booking 6, members 3, statements 6, finance 5,
        // settings 9), however far they had got.
        QVERIFY(settle());
        // The bound is the sum of the counts above: 2 + 5 + 6 + 3 + 6 + 5 + 9 = 36.
        QVERIFY(m_server->requests().size() <= 36);
        QVERIFY(shell->cardTypeList().isEmpty());
        QVERIFY(shell->paymentTypeList().isEmpty());
        // Different names for the second account, so any list left over from the first would show.
        m_server->setScript(cardTypePath, ScriptedHttpServer::answer(200, cardTypesBody({"次卡十次", "月卡"})));
        m_server->setScript(paymentPath, ScriptedHttpServer::answer(200, paymentsBody({"支付宝"})));
        signIn(QStringLiteral("3"), QStringLiteral("北岸球馆"), QStringLiteral("李雷"),
            QStringLiteral("assets/images/avatar5.png"));
        const qsizetype before = m_server->requests().size();
        // loadData reads the new account from storage and reloads both caches on the same
        // controller.
        shell->loadData();
        QCOMPARE(shell->orgName(), QStringLiteral("北岸球馆"));
        QCOMPARE(shell->userName(), QStringLiteral("李雷"));
        QCOMPARE(shell->userIcon(), QStringLiteral("assets/images/avatar5.png"));
        QTRY_COMPARE(cardTypeNames(*shell), (QStringList {"次卡十次", "月卡"}));
        QTRY_COMPARE(paymentNames(*shell), QStringList {"支付宝"});
        // Only the caches so far: the sections wait for the new list.
        QVERIFY(settle());
        QCOMPARE(m_server->requests().size(), before + 2);

        shell->setModuleList(buildSections());
        QCOMPARE(shell->moduleList(), QList<int> {3});
        // Two cache loads plus the three member lists of role "3".
        QTRY_COMPARE(m_server->requests().size(), before + 5);
        QCOMPARE(shell->selectedIndex(), 0);
    }

    // A payment reload refused at a sign-in as another account must not leave
    // the previous account's payment methods on offer.
    void refusedPaymentsAtSignInDropThePreviousAccounts()
    {
        // Being put into the registry already loaded the payment list once.
        auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
        QTRY_COMPARE(paymentNames(*shell), QStringList {"现金"});
        QVERIFY(settle());
        m_server->setScript(paymentPath, ScriptedHttpServer::answer(200, refused));
        const qsizetype before = m_server->requests().size();
        shell->loadData();
        // Unlike getAllPaymentTypeList in refusedCacheLoads, loadData empties the payment list at
        // once, and the refused reply leaves it empty.
        QVERIFY(shell->paymentTypeList().isEmpty());
        // Both caches are asked again by loadData.
        QTRY_COMPARE(m_server->requests().size(), before + 2);
        QVERIFY(settle());
        QVERIFY(shell->paymentTypeList().isEmpty());
    }

private:
    std::unique_ptr<ScriptedHttpServer> m_server;
};

// Starts an event loop without a GUI, which the network replies and QTRY_ waits need.
QTEST_GUILESS_MAIN(TestNavigationController)
#include "test_navigation_controller.moc"
