/*
 * Checks the finance statistics tab from sign-in down to the numbers drawn. initTestCase pins both
 * the application's clock and the service's to 10:00 on 2024-03-05, starts the service, and writes
 * two organisations into its database through ReportLedger: one with a seeded week and one left
 * empty. Each test signs in over the login request, stores the token, sets role id 5 and builds a
 * fresh NavigationPage. It then reads labels by object name and the layouts the charts computed.
 * cleanup destroys the shell, lets pending events run and empties the controller registry, so the
 * next test starts from new controllers.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "pages/primary/finance/content/statistics_view.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_view.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "report_ledger.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "widget/calendar_card.h"
#include "widget/common_button.h"
#include "widget/doughnut_chart.h"
#include "widget/my_segment.h"
#include "widget/range_date_selector.h"
#include "widget/trend_chart.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <memory>

// The statistics tab of the finance page against the stand-in, its figures
// computed from rows put straight into the service's tables: the shell of a
// finance-only role at 1366 x 768, as a member of the finance staff sees it.
namespace {

// Used by both the application's Clock and the service, so both agree that today is 03-05 and the
// seven-day trend ends on that day.
const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 0));

// Sends the login request with the account and the digest of ReportLedger's password, keeps the
// token from a successful reply, and spins the event loop for up to 10000 ms until done is set. A
// failed reply leaves done false, so a rejected sign-in also returns false, but only after the
// full 10 s wait.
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

// A missing label yields "<no name>" text instead of a null dereference, so a failed comparison
// names the label that was not found.
QString shown(const QWidget *page, const QString &name)
{
    const auto *label = page->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

} // namespace

class TestFinanceStatistics : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before the application object exists, so isolation is in place before
    // anything else starts.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the service starts, and the service gets the same time right after, so no
        // request is answered under the real clock.
        Clock::setForTesting([] { return kNow; });
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        m_service.service().setClockForTesting([] { return kNow; });
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));

        // The connection stays registered under "ledger" until cleanupTestCase removes it; the
        // local handle ends with this method.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ledger"));
        db.setDatabaseName(m_service.databasePath());
        QVERIFY(db.open());
        ReportLedger ledger(db);
        const qint64 busy = ledger.makeOrganisation(QStringLiteral("账目场馆"), QStringLiteral("13700000001"));
        // Only the first organisation gets activity; the second stays empty for
        // statisticsOfANewVenue.
        ledger.seedWeek(busy, 1000);
        ledger.makeOrganisation(QStringLiteral("新开场馆"), QStringLiteral("13700000003"));
        // ReportLedger keeps its error instead of failing, so this one check after all the writes
        // catches a failure in any of them.
        QVERIFY2(ledger.error().isEmpty(), qPrintable(ledger.error()));
    }

    void cleanupTestCase()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("ledger"));
        Clock::setForTesting({});
    }

    void cleanup()
    {
        // The shell goes first, settle lets its pending events run, and only then is the registry
        // cleared.
        m_shell.reset();
        QVERIFY(settle());
        ControllerRegistry::resetForTesting();
    }

    // Today's figures, the seven days, the ranking and the ratio of an
    // organisation with a week of activity.
    void statisticsOfABusyWeek()
    {
        QVERIFY(openFinance(QStringLiteral("13700000001")));
        // Polls until the first figures arrive; the checks after it read without waiting.
        QTRY_COMPARE(shown(page(), "cardIncomeAmount"), QStringLiteral("500.00"));
        QCOMPARE(shown(page(), "bookingIncomeAmount"), QStringLiteral("80.00"));
        QCOMPARE(shown(page(), "cardConsumeAmount"), QStringLiteral("50.00"));
        QCOMPARE(shown(page(), "refundAmount"), QStringLiteral("30.00"));

        auto *chart = page()->findChild<TrendChart *>();
        QTRY_COMPARE(chart->chartLayout().bars.size(), 7);
        QVERIFY(!chart->chartLayout().scrolling);
        // The largest day, 580, makes the step 200.
        QCOMPARE(page()->controller()->axisStep(), 200.0);
        QCOMPARE(chart->chartLayout().days.last().text, QStringLiteral("03-05"));

        auto *doughnut = page()->findChild<DoughnutChart *>();
        QTRY_COMPARE(doughnut->chartLayout().segments.size(), 4);
        // In the amount view the second segment's label matches the card income of 500 shown
        // above.
        QCOMPARE(doughnut->chartLayout().segments.at(1).label, QStringLiteral("500"));

        QWidget *hot = page()->findChild<QWidget *>(QStringLiteral("topVenueColumn"));
        QTRY_COMPARE(shown(hot, "venueName"), QStringLiteral("1号场"));
        QCOMPARE(shown(hot, "venueSpan"), QStringLiteral("18:00-19:00"));
        QWidget *cold = page()->findChild<QWidget *>(QStringLiteral("lastVenueColumn"));
        QCOMPARE(shown(cold, "venueName"), QStringLiteral("3号场"));
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("finance_statistics_data.png"))));

        // "本月": the booking paid on the 1st joins in; "百分比" the shares.
        QTest::mouseClick(
            page()->findChild<MySegment *>(QStringLiteral("businessSegment"))->segment(2), Qt::LeftButton);
        // Polling on the booking figure waits for the month's answer before the card figure is
        // read.
        QTRY_COMPARE(shown(page(), "bookingIncomeAmount"), QStringLiteral("170.00"));
        QCOMPARE(shown(page(), "cardIncomeAmount"), QStringLiteral("600.00"));
        QTest::mouseClick(page()->findChild<MySegment *>(QStringLiteral("ratioSegment"))->segment(1), Qt::LeftButton);
        QTRY_COMPARE(doughnut->chartLayout().segments.at(1).label, QStringLiteral("64.94%"));
        // The other panels' answers leave the ranking shown as it was.
        QVERIFY(hot->findChild<QWidget *>(QStringLiteral("venueRow0"))->isVisible());
        QVERIFY(cold->findChild<QWidget *>(QStringLiteral("venueRow2"))->isVisible());
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("finance_statistics_month_percent.png"))));
    }

    // 31 days picked in the trend's calendar: the bars keep 21.72 px and the
    // chart scrolls under the slim scrollbar.
    void aMonthLongRangeScrolls()
    {
        QVERIFY(openFinance(QStringLiteral("13700000001")));
        auto *range = page()->findChild<RangeDateSelector *>(QStringLiteral("trendRange"));
        CalendarCard *card = range->openCalendar();
        // The last date the calendar offers comes from the pinned clock, which is today.
        QCOMPARE(card->lastDate(), kNow.date());
        // 2024-02-04 to 2024-03-05 inclusive is 26 February days (2024 is a leap year) plus 5 in
        // March, 31 in all, which is the bar count checked below.
        card->pick(QDate(2024, 2, 4));
        card->pick(QDate(2024, 3, 5));
        QTest::mouseClick(card->okButton(), Qt::LeftButton);
        QCOMPARE(page()->controller()->trendType(), 10);

        auto *chart = page()->findChild<TrendChart *>();
        QTRY_COMPARE(chart->chartLayout().bars.size(), 31);
        QVERIFY(chart->chartLayout().scrolling);
        // While scrolling, the bars keep this fixed width rather than shrinking to fit.
        QCOMPARE(chart->chartLayout().barWidth, TrendChartGeometry::kScrollingBarWidth);
        auto *area = page()->findChild<QScrollArea *>(QStringLiteral("trendChartArea"));
        // The maximum turns positive only once layout has given the chart more width than the
        // area, so it is polled.
        QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QCOMPARE(range->startText(), QStringLiteral("2024-02-04"));
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("finance_statistics_31_days.png"))));
        // Scrolls to the far end for a second screenshot showing the latest days.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("finance_statistics_31_days_end.png"))));
    }

    // A venue with nothing yet: every figure 0.00, a flat week on a scale of
    // one step, four equal quarters labelled 0 and no grounds to rank.
    void statisticsOfANewVenue()
    {
        QVERIFY(openFinance(QStringLiteral("13700000003")));
        QTRY_COMPARE(shown(page(), "cardIncomeAmount"), QStringLiteral("0.00"));
        auto *chart = page()->findChild<TrendChart *>();
        QTRY_COMPARE(chart->chartLayout().bars.size(), 7);
        QCOMPARE(chart->chartLayout().axis.top, 1000.0);
        auto *doughnut = page()->findChild<DoughnutChart *>();
        QTRY_COMPARE(doughnut->chartLayout().segments.size(), 4);
        // Four equal quarters of 360 degrees give 90 degrees each.
        QCOMPARE(doughnut->chartLayout().segments.at(0).sweep, 90.0);
        QTRY_COMPARE(shown(page()->findChild<QWidget *>(QStringLiteral("topVenueColumn")), "venueNoData"),
            QStringLiteral("暂无数据"));
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("finance_statistics_empty.png"))));
    }

private:
    // Null until a shell exists, or when the shell holds no finance page; the tests call
    // openFinance first.
    FinanceIndexPage *page() const { return m_shell->findChild<FinanceIndexPage *>(); }

    // Signs in as `mobile` and shows the shell of a finance-only role.
    bool openFinance(const QString &mobile)
    {
        if (!signIn(mobile))
            return false;
        // Role 5 is stored before the shell is created. The final check requires the finance page
        // to be the stack's current page, that is, the page this role lands on.
        StorageKeys::roleId.setData(QStringLiteral("5"));
        m_shell = std::make_unique<NavigationPage>();
        m_shell->resize(1366, 768);
        m_shell->show();
        if (!QTest::qWaitForWindowExposed(m_shell.get()) || !page())
            return false;
        m_shell->controller()->loadData();
        return m_shell->pages()->currentWidget() == page();
    }

    ServiceFixture m_service;
    std::unique_ptr<NavigationPage> m_shell;
};

QTEST_MAIN(TestFinanceStatistics)
#include "test_finance_statistics.moc"
