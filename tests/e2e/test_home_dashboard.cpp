/*
 * Exercises the home dashboard and the bills tab across one venue's first day. initTestCase pins
 * both clocks at 10:00 on 2024-03-05, starts the service, creates a single empty organisation
 * whose id is kept in m_org, and swaps the link opener for one that records URLs. The test slots
 * share one shell and build on each other in declaration order: aNewVenue opens the shell, the
 * next slot adds project 7001, and the last adds a ground under that project plus an order, a
 * customer, a card and a recharge. Rows go in through exec on the "ledger" connection, after which
 * a controller is asked to reload and labels, controller lists and the bills table are compared.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "common/link_opener.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "pages/primary/finance/content/bill_view.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_view.h"
#include "pages/primary/home/content/dashboard_panels.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/home/home_view.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "report_ledger.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "widget/record_table.h"
#include "widget/trend_chart.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <memory>

// The dashboard and the bills tab against the stand-in: a new venue whose
// rows are put straight into the service's tables as its first day goes by
// (a project, then a booking paid with money and a card recharged), seen
// through the shell of a role with the home and finance sections.
namespace {

// Shared by the application's Clock and the service, so today's figures and the expiry reminders
// both count from this moment.
const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 0));

// Sends the login request, keeps the token of a successful reply and waits up to 10000 ms for
// success; a rejected sign-in returns false only after that wait.
bool signIn(const QString &mobile)
{
    bool done = false;
    QObject context;
    const FormData query {{QStringLiteral("account"), mobile},
        {QStringLiteral("password"), ServiceFixture::passwordDigest(ReportLedger::kPassword)}};
    NetworkTool::instance().get(
        QStringLiteral("/account/login"), query, &context, [&](std::optional<BaseEntity> reply) {
            if (reply && reply->isSuccess() && reply->token)
                StorageKeys::token.set(*reply->token);
            done = reply && reply->isSuccess();
        });
    return QTest::qWaitFor([&done] { return done; }, 10000);
}

// Takes a C string and wraps it as Latin-1 for the lookup; a missing label comes back as "<no
// name>" text, so a failure message names it.
QString shown(const QWidget *page, const char *name)
{
    const auto *label = page->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

class TestHomeDashboard : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        Clock::setForTesting([] { return kNow; });
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        m_service.service().setClockForTesting([] { return kNow; });
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ledger"));
        db.setDatabaseName(m_service.databasePath());
        QVERIFY(db.open());
        ReportLedger ledger(db);
        // m_org feeds every insert in the later slots; the organisation starts with no projects,
        // bookings or cards.
        m_org = ledger.makeOrganisation(QStringLiteral("新开场馆"), QStringLiteral("13700000021"));
        QVERIFY2(ledger.error().isEmpty(), qPrintable(ledger.error()));
        // Records each URL and reports success, so clicking the advertisement opens nothing and
        // the test can read what would have been opened.
        LinkOpener::setForTesting([this](const QUrl &url) {
            m_opened.append(url.toString());
            return true;
        });
    }

    void cleanupTestCase()
    {
        // The shell is destroyed and its pending events run before the registry is cleared; the
        // connection and both overrides are then put back.
        m_shell.reset();
        QVERIFY(settle());
        ControllerRegistry::resetForTesting();
        QSqlDatabase::removeDatabase(QStringLiteral("ledger"));
        LinkOpener::setForTesting({});
        Clock::setForTesting({});
    }

    // A new venue: no step done, everything nought, the seeded news and the
    // service's own promotional image, fetched without a token.
    void aNewVenue()
    {
        QVERIFY(openShell());
        HomeIndexPage *home = homePage();
        // The banner at full height, with setupLink1 present, means no setup step is done yet.
        QTRY_COMPARE(home->setupBanner()->height(), SetupBanner::kHeight);
        QVERIFY(home->findChild<QWidget *>(QStringLiteral("setupLink1")));
        QTRY_VERIFY(home->industryNews()->cards().size() >= 3);
        // Polled because the image comes from the service after the page is shown.
        QTRY_VERIFY(!home->advertisement()->image().isNull());
        QCOMPARE(shown(home, "todayBookings"), QStringLiteral("0"));
        QCOMPARE(shown(home, "todayCardIncome"), QStringLiteral("0.00"));
        QTRY_COMPARE(shown(home, "remindLine30"), QStringLiteral("30天内无即将到期的会员"));
        QTRY_COMPARE(home->sevenDays()->chartFrame()->chart()->chartLayout().bars.size(), 7);
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("home_e2e_new_venue.png"))));
        QTest::mouseClick(home->advertisement(), Qt::LeftButton);
        // The recording opener collected exactly one URL from the click.
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.constFirst().startsWith(QLatin1String("https://")));
    }

    // A project made on the settings page (here straight in the table, then
    // the recount the settings page asks for) shows step 1 done without a
    // visit to the dashboard.
    void aNewProjectCountsAsStepOne()
    {
        // Needs the shell opened by aNewVenue; run on its own, this slot fails here.
        QVERIFY(m_shell);
        // Switching away hides the home page, so the step count below is seen to update without
        // the dashboard on screen.
        m_shell->controller()->selectModule(5);
        QVERIFY(!homePage()->isVisible());
        exec(QStringLiteral("INSERT INTO projects (id, org_id, name, duration, start_secs, end_secs, created_at) "
                            "VALUES (7001, %1, '羽毛球', 60, 28800, 79200, %2)")
                 .arg(m_org)
                 .arg(kNow.toSecsSinceEpoch()));
        // The insert bypasses the service, so the recount is asked for directly.
        ControllerRegistry::find<HomeController>()->getSettingStep();
        QTRY_COMPARE(ControllerRegistry::find<HomeController>()->settingStep(), 1);
        QTRY_VERIFY(homePage()->findChild<QLabel *>(QStringLiteral("setupDone1")));
        m_shell->controller()->selectModule(1);
        // Widgets removed with deleteLater stay children until their deferred-delete events run.
        // Flushing them lets findChild see only the rebuilt banner, where setupLink2 has replaced
        // setupLink1.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(homePage()->findChild<QWidget *>(QStringLiteral("setupLink2")));
        QVERIFY(!homePage()->findChild<QWidget *>(QStringLiteral("setupLink1")));
    }

    // A walk-in's booking paid with money and a recharge of a member's card:
    // today's figures, the chart's last day and the day's bills follow.
    void aBookingAndARechargeShowEverywhere()
    {
        QVERIFY(m_shell);
        const QString o = QString::number(m_org);
        const QString now = QString::number(kNow.toSecsSinceEpoch());
        // Ground 7002 hangs off project 7001 from the previous slot; %1 and %2 take the
        // organisation id and the pinned time in seconds.
        exec(QStringLiteral("INSERT INTO grounds (id, org_id, project_id, name, sort, created_at) "
                            "VALUES (7002, %1, 7001, '1号场', 1, %2)")
                 .arg(o, now));
        // The order is paid at the pinned time for 80, and its start and end seconds are 3600
        // apart, one hour.
        exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_type, customer_name, customer_mobile, "
                            "date, start_secs, end_secs, price, real_price, status, created_at, paid_at) VALUES "
                            "(%1, 7002, 0, '散客', '13911110000', '2024-03-05', 64800, 68400, 80, 80, 2, %2, %2)")
                 .arg(o, now));
        exec(QStringLiteral("INSERT INTO customers (id, org_id, realname, mobile, created_at) "
                            "VALUES (7003, %1, '张三', '13911112222', %2)")
                 .arg(o, now));
        exec(QStringLiteral("INSERT INTO card_types (id, org_id, kind, name, created_at) "
                            "VALUES (7004, %1, 1, '储值卡', %2)")
                 .arg(o, now));
        // The card ends on 2024-03-20, fifteen days after the pinned date, which puts it inside
        // the 30-day reminder checked below.
        exec(QStringLiteral("INSERT INTO cards (id, org_id, card_no, card_type_id, customer_id, start_date, end_date, "
                            "left_num, created_at) VALUES (7005, %1, 'F7005', 7004, 7003, '2024-01-01', '2024-03-20', "
                            "200, %2)")
                 .arg(o, now));
        // This 200 and the booking's 80 make the 280.00 checked both as today's income and as the
        // day's bill income.
        exec(QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, status, created_at) "
                            "VALUES (%1, 7005, 2, 200, 1, %2)")
                 .arg(o, now));

        HomeIndexPage *home = homePage();
        // The rows went straight into the tables, so the dashboard is told to reload.
        ControllerRegistry::find<HomeController>()->loadData();
        QTRY_COMPARE(shown(home, "todayBookings"), QStringLiteral("1"));
        QCOMPARE(shown(home, "todayWalkIns"), QStringLiteral("1"));
        QCOMPARE(shown(home, "todayNewMembers"), QStringLiteral("0"));
        QTRY_COMPARE(shown(home, "todayCardIncome"), QStringLiteral("200.00"));
        QTRY_COMPARE(shown(home, "remindLine30"), QStringLiteral("有1名会员即将在30天内到期"));
        const auto *home_ = ControllerRegistry::find<HomeController>();
        QTRY_VERIFY(!home_->incomeList().isEmpty() && !home_->bookingList().isEmpty());
        // The first income entry holds nothing; the last holds 80 + 200 = 280.00, the booking and
        // the recharge of today.
        QCOMPARE(home_->incomeList().constFirst().value.cents(), qint64(0));
        QCOMPARE(home_->incomeList().constLast().value.toString(), QStringLiteral("280.00"));
        QCOMPARE(home_->bookingList().constLast().value, qint64(1));
        QCOMPARE(home_->axisStep(), 100.0);
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("home_e2e_first_day.png"))));

        // The bills of today: the recharge and the booking, newest first.
        m_shell->controller()->selectSection(1);
        auto *finance = m_shell->findChild<FinanceIndexPage *>();
        finance->controller()->chooseTab(1);
        finance->controller()->chooseBillPeriod(0);
        // The choices above start requests, so the checks wait on billTotal before reading the
        // table.
        QTRY_COMPARE(finance->controller()->billTotal(), qint64(2));
        BillContentView *bills = finance->billView();
        QCOMPARE(bills->incomeLabel()->text(), QStringLiteral("收入：280.00元"));
        QCOMPARE(bills->expendLabel()->text(), QStringLiteral("支出：0.00元"));
        // Both rows share the same created_at, so their order cannot be relied on; sorting the
        // kind column makes the check independent of it.
        QStringList kinds;
        for (int row = 0; row < bills->table()->model()->rowCount(); ++row)
            kinds.append(bills->table()->model()->index(row, 2).data().toString());
        kinds.sort();
        QCOMPARE(kinds, (QStringList {"充值", "订场"}));
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("finance_bills_e2e.png"))));
    }

private:
    HomeIndexPage *homePage() const { return m_shell->findChild<HomeIndexPage *>(); }

    // Wraps the "ledger" connection opened in initTestCase. A failed statement records the failure
    // but returns only from this helper, so the caller carries on.
    void exec(const QString &sql)
    {
        ReportLedger ledger(QSqlDatabase::database(QStringLiteral("ledger")));
        ledger.exec(sql);
        QVERIFY2(ledger.error().isEmpty(), qPrintable(ledger.error()));
    }

    // Role "1,5" is stored before the shell is built; success means the home page is the current
    // page after loadData.
    bool openShell()
    {
        if (!signIn(QStringLiteral("13700000021")))
            return false;
        StorageKeys::roleId.setData(QStringLiteral("1,5"));
        m_shell = std::make_unique<NavigationPage>();
        m_shell->resize(1366, 768);
        m_shell->show();
        if (!QTest::qWaitForWindowExposed(m_shell.get()) || !homePage())
            return false;
        m_shell->controller()->loadData();
        return m_shell->pages()->currentWidget() == homePage();
    }

    ServiceFixture m_service;
    std::unique_ptr<NavigationPage> m_shell;
    // Stays 0 until initTestCase creates the organisation.
    qint64 m_org = 0;
    // URLs collected by the link-opener override, in the order they were opened.
    QStringList m_opened;
};

QTEST_MAIN(TestHomeDashboard)
#include "test_home_dashboard.moc"
