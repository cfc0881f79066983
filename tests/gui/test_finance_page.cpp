/*
 * Drives the finance page's statistics tab against a local scripted HTTP server and checks
 * figures, segments, charts, rankings and accessibility output. Each test gets a fresh server
 * whose default script refuses every path, plus a fresh window holding the page. A test scripts
 * the paths it needs, calls a controller loader, and waits with QTRY until the reply has reached
 * the widgets. Cleanup tears down the window, lets events settle, then drops the server and the
 * controller registry so no state leaks into the next test. The fixed clock from initTestCase
 * makes "today" the same for every test.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "pages/primary/finance/content/statistics_view.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_view.h"
#include "session/controller_registry.h"
#include "widget/calendar_card.h"
#include "widget/common_button.h"
#include "widget/doughnut_chart.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/range_date_selector.h"
#include "widget/trend_chart.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <memory>

// The finance page's statistics tab against scripted replies: what it shows
// before and after them, and what its controls do.
namespace {

// A body-level refusal: the HTTP status is 200 but the payload's code is 500. init installs it as
// the default answer, so any path a test does not script gets it.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";

// A reply of "/home/range_report" with `n` days of income and bookings.
QByteArray trendReply(int n, bool withIncome = true)
{
    // Days run from a fixed first day, and each day's income is 100 * (i % 5) with i % 3 bookings.
    // For n = 3 that gives incomes 0, 100, 200 and bookings 0, 1, 2, which the accessibility test
    // expects.
    QByteArray income;
    QByteArray bookings;
    for (int i = 0; i < n; ++i) {
        const QByteArray date = QDate(2026, 2, 1).addDays(i).toString(Qt::ISODate).toLatin1();
        // Only entries after the first get a leading comma, so the JSON arrays stay well formed,
        // and n = 0 gives empty arrays.
        const QByteArray sep = i ? "," : "";
        income += sep + R"({"value":)" + QByteArray::number(100 * (i % 5)) + R"(,"date":")" + date + R"("})";
        bookings += sep + R"({"value":)" + QByteArray::number(i % 3) + R"(,"date":")" + date + R"("})";
    }
    // With withIncome false the income array is sent empty while bookings keep all n entries,
    // which is the "bookings without income" case.
    return R"({"code":200,"info":{"income":[)" + (withIncome ? income : QByteArray()) + R"(],"booking":[)" + bookings
        + "]}}";
}

// `n` days of 400 yuan and 2 bookings each: the axes of any number of days
// are the same, and so is the room left for the bars.
QByteArray evenReply(int n)
{
    // Same date and separator scheme as trendReply, but every day carries identical values, so
    // only the count of days differs between replies.
    QByteArray income;
    QByteArray bookings;
    for (int i = 0; i < n; ++i) {
        const QByteArray date = QDate(2026, 2, 1).addDays(i).toString(Qt::ISODate).toLatin1();
        const QByteArray sep = i ? "," : "";
        income += sep + R"({"value":400,"date":")" + date + R"("})";
        bookings += sep + R"({"value":2,"date":")" + date + R"("})";
    }
    return R"({"code":200,"info":{"income":[)" + income + R"(],"booking":[)" + bookings + "]}}";
}

// Collects the Name text of each accessible child in child order. It assumes child(i) is non-null
// for every index below childCount.
QStringList partNames(QAccessibleInterface *iface)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names.append(iface->child(i)->text(QAccessible::Name));
    return names;
}

// The ranking of a column of "场地统计": the list a reader finds in it.
QAccessibleInterface *rankingIn(const QWidget *column)
{
    // The column itself is checked before its descendants, so a column that is itself the list is
    // found too.
    QList<QWidget *> widgets {const_cast<QWidget *>(column)};
    widgets += column->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        // Returns the first interface whose role is List, or nullptr when nothing in the column is
        // one.
        if (face && face->role() == QAccessible::List)
            return face;
    }
    return nullptr;
}

QColor textColour(const QLabel *label)
{
    // Reads the label's WindowText colour from its palette, which is how the rank colours are
    // compared.
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Each private slot is a QTest case, run between init and cleanup. m_server, m_window and m_page
// are rebuilt for every case.
class TestFinancePage : public QObject {
    Q_OBJECT
public:
    // QTest calls initMain before the application object exists, so the test environment is
    // isolated before any Qt state is created.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The clock is fixed for the whole run, so the page's "today" (the trend calendar's last
        // date, for example) never depends on when the test runs.
        Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(9, 30)); });
    }

    void init()
    {
        // A new server per test keeps request logs and scripts from carrying over. listen must
        // succeed before its URL is handed to NetworkTool.
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        // The window and the page's place in it, as the shell lays it out.
        m_window = std::make_unique<QWidget>();
        // The page is placed at (76, 75), and 1290 x 693 is exactly the rest of the 1366 x 768
        // window, as the shell leaves it.
        m_window->resize(1366, 768);
        m_page = new FinanceIndexPage(m_window.get());
        m_page->setGeometry(76, 75, 1290, 693);
        m_window->show();
        // Waiting for exposure gives layouts real sizes before tests compare heights, widths and
        // chart geometry.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window goes first; the page is its child and goes with it. settle then lets pending
        // replies and deferred work finish while the server still exists.
        m_window.reset();
        QVERIFY(settle());
        m_server.reset();
        // Controllers held in the registry are reset so the next test's page starts from a fresh
        // controller.
        ControllerRegistry::resetForTesting();
    }

    // Before any reply: "0.0" in the four figures, the first segments lit,
    // the chart and the doughnut blank, no grounds.
    void aFreshPage()
    {
        // No request has been scripted, so every load so far got the default refusal. This is the
        // page with no usable reply.
        QCOMPARE(m_page->tabs()->currentIndex(), 0);
        QCOMPARE(m_page->tabPages()->currentWidget(), m_page->statisticsView());
        for (const char *name : {"cardIncomeAmount", "bookingIncomeAmount", "cardConsumeAmount", "refundAmount"})
            QCOMPARE(label(name)->text(), QStringLiteral("0.0"));
        QCOMPARE(segment("businessSegment")->currentIndex(), 0);
        QCOMPARE(segment("trendSegment")->currentIndex(), 0);
        QCOMPARE(segment("ratioSegment")->currentIndex(), 0);
        QVERIFY(chart()->chartLayout().blank);
        QVERIFY(m_page->findChild<DoughnutChart *>()->chartLayout().segments.isEmpty());
        // Two "venueNoData" labels, one per ranking column.
        QCOMPARE(m_page->findChildren<QLabel *>(QStringLiteral("venueNoData")).size(), 2);
        // Panel sizes of the statistics view.
        QCOMPARE(m_page->findChild<QWidget *>(QStringLiteral("operatingDataPanel"))->height(), 191);
        QCOMPARE(m_page->findChild<QWidget *>(QStringLiteral("venueRankPanel"))->height(), 313);
        QCOMPARE(m_page->findChild<QWidget *>(QStringLiteral("incomeRatioPanel"))->height(), 242);
        QCOMPARE(m_page->findChild<QWidget *>(QStringLiteral("financeRightColumn"))->width(), 420);
        // The screenshot is saved only as an artefact; the test passes or fails on its assertions
        // alone.
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("finance_statistics_fresh.png"))));
    }

    // A tap on the tab shown reloads every load of the page.
    void tappingTheShownTabReloads()
    {
        // Tab 0 is already shown, so the click can only reload, not switch.
        QTest::mouseClick(m_page->tabs()->tab(0), Qt::LeftButton);
        QVERIFY(settle());
        QStringList paths;
        for (const auto &request : m_server->requests())
            paths.append(QString::fromUtf8(request.path));
        // The count covers every request this test's server has logged since init, including any
        // the page made before the tap.
        QCOMPARE(paths.size(), 5);
        QTest::mouseClick(m_page->tabs()->tab(1), Qt::LeftButton);
        // The stack and the controller's tabIndex both follow a tab switch right after the click,
        // with no wait.
        QCOMPARE(m_page->tabPages()->currentIndex(), 1);
        QCOMPARE(m_page->controller()->tabIndex(), 1);
    }

    // A reset of the operating data's range lights no segment; a reset of
    // the trend's lights "近7日" again.
    void resetsOfTheTwoRanges()
    {
        pickRange("businessRange", QDate(2026, 3, 2), QDate(2026, 3, 9));
        // After a picked range, the business type is 10; it stays 10 after the reset below.
        QCOMPARE(m_page->controller()->businessType(), 10);
        QCOMPARE(m_page->findChild<RangeDateSelector *>(QStringLiteral("businessRange"))->startText(),
            QStringLiteral("2026-03-02"));
        resetRange("businessRange");
        QCOMPARE(m_page->controller()->businessType(), 10);
        // Index 10 is what the segment reports with no segment lit, as the comment above the test
        // describes for this reset.
        QCOMPARE(segment("businessSegment")->currentIndex(), 10);
        QCOMPARE(m_page->findChild<RangeDateSelector *>(QStringLiteral("businessRange"))->startText(),
            QStringLiteral("开始日期"));

        QTest::mouseClick(segment("trendSegment")->segment(1), Qt::LeftButton);
        QCOMPARE(segment("trendSegment")->currentIndex(), 1);
        pickRange("trendRange", QDate(2026, 3, 2), QDate(2026, 3, 9));
        // Picking a custom trend range also clears the lit segment, taking it from 1 to 10.
        QCOMPARE(segment("trendSegment")->currentIndex(), 10);
        resetRange("trendRange");
        // Unlike the business range, a trend reset returns to type 0 and lights the first segment
        // again.
        QCOMPARE(m_page->controller()->trendType(), 0);
        QCOMPARE(segment("trendSegment")->currentIndex(), 0);
        QVERIFY(settle());
        // lastRequest keeps the final match, so this checks the reload issued after the reset:
        // type 0 with empty dates. "stardDate" is the query key as sent.
        QCOMPARE(QString::fromUtf8(lastRequest("/home/range_report").target),
            QStringLiteral("/home/range_report?type=0&stardDate=&endDate="));
    }

    // The trend's calendar offers nothing after today, by the program's clock.
    void theTrendCalendarEndsToday()
    {
        auto *range = m_page->findChild<RangeDateSelector *>(QStringLiteral("trendRange"));
        CalendarCard *card = range->openCalendar();
        // The trend calendar's last date is the fixed clock's day.
        QCOMPARE(card->lastDate(), QDate(2026, 3, 18));
        // The trend card is cancelled before the business selector opens its own calendar.
        QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
        auto *business = m_page->findChild<RangeDateSelector *>(QStringLiteral("businessRange"));
        // The business range is not capped at today: its calendar reaches past the fixed day.
        QVERIFY(business->openCalendar()->lastDate() > QDate(2026, 3, 18));
    }

    void venueRows()
    {
        // startTime and endTime are seconds into the day: 36000 / 3600 = 10 and 39600 / 3600 = 11,
        // hence "10:00-11:00". last3 is empty, so the cold column has nothing to show.
        m_server->setScript("/finance/venue_rank", ScriptedHttpServer::answer(200, R"({"code":200,"info":{
            "top3":[{"startTime":36000,"endTime":39600,"groundName":"1号场"},{"startTime":72000,"endTime":75600,"groundName":"5号场"}],
            "last3":[]}})"));
        m_page->controller()->getVenueBookingRankList();
        QWidget *hot = m_page->findChild<QWidget *>(QStringLiteral("topVenueList"));
        // The rows are built after the reply arrives, so the test waits for the second row before
        // looking up either.
        QTRY_VERIFY(hot->findChild<QWidget *>(QStringLiteral("venueRow1")));
        QWidget *first = hot->findChild<QWidget *>(QStringLiteral("venueRow0"));
        QWidget *second = hot->findChild<QWidget *>(QStringLiteral("venueRow1"));
        QCOMPARE(first->findChild<QLabel *>(QStringLiteral("venueRank"))->text(), QStringLiteral("1."));
        // The first and second ranks are checked against two different exact colours.
        QCOMPARE(textColour(first->findChild<QLabel *>(QStringLiteral("venueRank"))), QColor(0xF7, 0x00, 0x00));
        QCOMPARE(textColour(second->findChild<QLabel *>(QStringLiteral("venueRank"))), QColor(0xF7, 0x74, 0x00));
        QCOMPARE(first->findChild<QLabel *>(QStringLiteral("venueSpan"))->text(), QStringLiteral("10:00-11:00"));
        QCOMPARE(second->findChild<QLabel *>(QStringLiteral("venueName"))->text(), QStringLiteral("5号场"));
        // The two rows share the column's free height.
        QTRY_VERIFY(qAbs(first->height() - second->height()) <= 1);
        QVERIFY(first->height() > 60);
        // Only the empty column shows "暂无数据".
        QStringList empty;
        for (const QLabel *none : m_page->findChildren<QLabel *>(QStringLiteral("venueNoData"))) {
            if (none->isVisible())
                empty.append(none->parentWidget()->objectName());
        }
        QCOMPARE(empty, QStringList {QStringLiteral("lastVenueColumn")});
    }

    // "百分比" relabels the doughnut at once and asks for the elements again.
    void ratioModeRelabelsAtOnce()
    {
        // percent is a fraction of 1: 0.07 is shown as "7.0%" and 0 as "0.0%". In value mode the
        // first segment's label is its value, "80".
        m_server->setScript("/finance/income_element",
            ScriptedHttpServer::answer(200,
                "{\"code\":200,\"info\":[{\"value\":80,\"percent\":0.07,\"color\":\"#0966F0\"},"
                "{\"value\":0,\"percent\":0,\"color\":\"#6E7CF7\"}]}"));
        m_page->controller()->getIncomeElement();
        auto *doughnut = m_page->findChild<DoughnutChart *>();
        QTRY_COMPARE(doughnut->chartLayout().segments.size(), 2);
        QCOMPARE(doughnut->chartLayout().segments.at(0).label, QStringLiteral("80"));
        // The re-request gets a refusal, so the percentage labels checked right after the click
        // can only come from the data already held.
        m_server->setScript("/finance/income_element", ScriptedHttpServer::answer(200, kRefused, 2000));
        const qsizetype asked = m_server->requests().size();
        QTest::mouseClick(segment("ratioSegment")->segment(1), Qt::LeftButton);
        QCOMPARE(doughnut->chartLayout().segments.at(0).label, QStringLiteral("7.0%"));
        QCOMPARE(doughnut->chartLayout().segments.at(1).label, QStringLiteral("0.0%"));
        // The click also issues exactly one new request, and the last one logged is for the income
        // elements.
        QTRY_COMPARE(m_server->requests().size(), asked + 1);
        QCOMPARE(m_server->requests().last().path, QByteArray("/finance/income_element"));
    }

    // 15 days fill the panel, 16 scroll; the chart is blank without income,
    // whatever the bookings.
    void chartForms_data()
    {
        // Each row gives the day count, whether income is sent, and the expected blank and
        // scrolling states of the chart.
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("withIncome");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("scrolling");
        QTest::addRow("7 days") << 7 << true << false << false;
        QTest::addRow("15 days") << 15 << true << false << false;
        QTest::addRow("16 days") << 16 << true << false << true;
        QTest::addRow("bookings without income") << 7 << false << true << false;
    }
    void chartForms()
    {
        QFETCH(int, days);
        QFETCH(bool, withIncome);
        QFETCH(bool, blank);
        QFETCH(bool, scrolling);
        m_server->setScript("/home/range_report", ScriptedHttpServer::answer(200, trendReply(days, withIncome)));
        m_page->controller()->getBusinessTendencyData();
        // The controller's booking list reaching the day count shows that the reply was handled,
        // even in the blank case.
        QTRY_COMPARE(m_page->controller()->bookingList().size(), qsizetype(days));
        QCOMPARE(chart()->chartLayout().blank, blank);
        QCOMPARE(chart()->chartLayout().scrolling, scrolling);
        // A blank chart is not required to have any bars, so the bar count is only checked when it
        // draws.
        if (!blank)
            QCOMPARE(chart()->chartLayout().bars.size(), days);
        // Only a chart that scrolls takes the keyboard's focus, and its arrows scroll it.
        auto *area = m_page->findChild<TrendChartFrame *>()->scrollArea();
        // The area takes StrongFocus exactly when the chart scrolls, and no other policy counts as
        // scrolling.
        QCOMPARE(area->focusPolicy() == Qt::StrongFocus, scrolling);
        // The chart tells its days, and a chart that scrolls is a Tab stop
        // of the chart's name that tells them too.
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(chart());
        QCOMPARE(shown->text(QAccessible::Name), QStringLiteral("趋势统计"));
        QCOMPARE(shown->childCount(), blank ? 0 : days);
        // Blank, it says so.
        if (blank)
            QCOMPARE(shown->text(QAccessible::Description), QStringLiteral("无数据"));
        // Around it, nothing that a reader would find as a nameless client
        // area: the scrolling area is a pane of the chart's name, and so is
        // the room it scrolls.
        for (QWidget *around : {static_cast<QWidget *>(area), area->viewport()}) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(around);
            // The failure message names the widget's class, so it shows which of the two
            // surrounding widgets came out as a nameless client.
            QVERIFY2(face->role() != QAccessible::Client, around->metaObject()->className());
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("趋势统计"));
        }
        if (scrolling) {
            QAccessibleInterface *stop = QAccessible::queryAccessibleInterface(area);
            QCOMPARE(stop->text(QAccessible::Name), QStringLiteral("趋势统计"));
            QCOMPARE(stop->text(QAccessible::Description), shown->text(QAccessible::Description));
            // With trendReply the first day has income 100 * 0 = 0 and 0 % 3 = 0 bookings. The
            // description parts are joined by "；".
            QVERIFY(stop->text(QAccessible::Description).startsWith(QStringLiteral("02-01 收入 0.00元 订场数 0个；")));
            QCOMPARE(chart()->chartLayout().barWidth, TrendChartGeometry::kScrollingBarWidth);
            // While scrolling, bars take the fixed scrolling width, so the chart grows wider than
            // its frame.
            QVERIFY(chart()->width() > m_page->findChild<TrendChartFrame *>()->width());
            area->setFocus(Qt::TabFocusReason);
            QTest::keyClick(area, Qt::Key_Right);
            // The scroll bar starts at 0, so any positive value after Right shows that the arrow
            // key scrolled.
            QVERIFY(area->horizontalScrollBar()->value() > 0);
        } else {
            // Without scrolling, the chart is exactly as wide as its frame.
            QCOMPARE(chart()->width(), m_page->findChild<TrendChartFrame *>()->width());
        }
    }

    // The charts to assistive technology, from replies of known figures: the
    // trend and the doughnut are charts called by their panels whose parts
    // (days, segments) tell their figures in the charts' words and units,
    // all of them in the description; each ranking is a list of its rows.
    void theChartsTellTheirFigures()
    {
        // Three days give incomes 0, 100, 200 and bookings 0, 1, 2, as listed in `days` below.
        m_server->setScript("/home/range_report", ScriptedHttpServer::answer(200, trendReply(3)));
        m_server->setScript("/finance/income_element",
            ScriptedHttpServer::answer(200,
                "{\"code\":200,\"info\":[{\"value\":80,\"percent\":0.04,\"color\":\"#0966F0\"},"
                "{\"value\":1200,\"percent\":0.6,\"color\":\"#6E7CF7\"},"
                "{\"value\":350,\"percent\":0.18,\"color\":\"#25C5E4\"},"
                "{\"value\":370,\"percent\":0.18,\"color\":\"#5ECFB6\"}]}"));
        // Two hot rows and one cold row; 28800 s is 8:00.
        m_server->setScript("/finance/venue_rank", ScriptedHttpServer::answer(200, R"({"code":200,"info":{
            "top3":[{"startTime":36000,"endTime":39600,"groundName":"1号场"},{"startTime":72000,"endTime":75600,"groundName":"5号场"}],
            "last3":[{"startTime":28800,"endTime":32400,"groundName":"3号场"}]}})"));
        m_page->controller()->getBusinessTendencyData();
        m_page->controller()->getIncomeElement();
        m_page->controller()->getVenueBookingRankList();
        auto *doughnut = m_page->findChild<DoughnutChart *>();
        // The three replies arrive independently, so each form is awaited before any is read.
        QTRY_COMPARE(chart()->chartLayout().bars.size(), 3);
        QTRY_COMPARE(doughnut->chartLayout().segments.size(), 4);
        QWidget *hot = m_page->findChild<QWidget *>(QStringLiteral("topVenueList"));
        QTRY_VERIFY(hot->findChild<QWidget *>(QStringLiteral("venueRow1")));

        QAccessibleInterface *trend = QAccessible::queryAccessibleInterface(chart());
        QCOMPARE(trend->role(), QAccessible::Chart);
        QCOMPARE(trend->text(QAccessible::Name), QStringLiteral("趋势统计"));
        const QStringList days {QStringLiteral("02-01 收入 0.00元 订场数 0个"),
            QStringLiteral("02-02 收入 100.00元 订场数 1个"), QStringLiteral("02-03 收入 200.00元 订场数 2个")};
        QCOMPARE(partNames(trend), days);
        QCOMPARE(trend->text(QAccessible::Description), days.join(QStringLiteral("；")));
        // Three days fit the panel: the chart is no Tab stop.
        QCOMPARE(m_page->findChild<TrendChartFrame *>()->scrollArea()->focusPolicy(), Qt::NoFocus);

        QAccessibleInterface *ratio = QAccessible::queryAccessibleInterface(doughnut);
        QCOMPARE(ratio->role(), QAccessible::Chart);
        QCOMPARE(ratio->text(QAccessible::Name), QStringLiteral("收入占比"));
        // Segment names follow reply order. In value mode each part reads its category and its
        // value.
        const QStringList values {QStringLiteral("订场 80"), QStringLiteral("会员开卡 1200"),
            QStringLiteral("会员充值 350"), QStringLiteral("其他 370")};
        QCOMPARE(partNames(ratio), values);
        QCOMPARE(ratio->text(QAccessible::Description), values.join(QStringLiteral("；")));
        // "百分比" tells the shares at once.
        m_server->setScript("/finance/income_element", ScriptedHttpServer::answer(200, kRefused, 2000));
        QTest::mouseClick(segment("ratioSegment")->segment(1), Qt::LeftButton);
        const QStringList shares {QStringLiteral("订场 4.0%"), QStringLiteral("会员开卡 60.0%"),
            QStringLiteral("会员充值 18.0%"), QStringLiteral("其他 18.0%")};
        QCOMPARE(partNames(ratio), shares);
        QCOMPARE(ratio->text(QAccessible::Description), shares.join(QStringLiteral("；")));

        QAccessibleInterface *top = QAccessible::queryAccessibleInterface(hot);
        QCOMPARE(top->role(), QAccessible::List);
        QCOMPARE(top->text(QAccessible::Name), QStringLiteral("场地统计 热门"));
        QStringList rows;
        // Only ListItem children are collected as rows. Their names join rank, time span and
        // ground name.
        for (int i = 0; i < top->childCount(); ++i) {
            if (top->child(i)->role() == QAccessible::ListItem)
                rows.append(top->child(i)->text(QAccessible::Name));
        }
        QCOMPARE(rows, QStringList({QStringLiteral("1. 10:00-11:00 1号场"), QStringLiteral("2. 20:00-21:00 5号场")}));
        QAccessibleInterface *last
            = QAccessible::queryAccessibleInterface(m_page->findChild<QWidget *>(QStringLiteral("lastVenueList")));
        QCOMPARE(last->role(), QAccessible::List);
        QCOMPARE(last->text(QAccessible::Name), QStringLiteral("场地统计 冷门"));
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("finance_statistics_figures.png"))));
    }

    // A chart or a ranking with nothing to show tells a reader so, and holds
    // nothing else: the ranking says the "暂无数据" it shows, a blank chart
    // that it holds no data.
    void anEmptyFormTellsItIsEmpty_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("told");
        // An empty reply means nothing is scripted or loaded beyond what the fresh page did. A
        // "Column" object is looked up through rankingIn, a chart directly.
        QTest::addRow("trend before any reply") << QString() << "trendChart"
                                                << "无数据";
        QTest::addRow("trend of bookings without income") << "trend"
                                                          << "trendChart"
                                                          << "无数据";
        QTest::addRow("doughnut before any reply") << QString() << "doughnutChart"
                                                   << "无数据";
        QTest::addRow("doughnut of an empty list") << "ratio"
                                                   << "doughnutChart"
                                                   << "无数据";
        QTest::addRow("hot grounds before any reply") << QString() << "topVenueColumn"
                                                      << "暂无数据";
        QTest::addRow("cold grounds of an empty ranking") << "rank"
                                                          << "lastVenueColumn"
                                                          << "暂无数据";
    }
    void anEmptyFormTellsItIsEmpty()
    {
        QFETCH(QString, reply);
        QFETCH(QString, object);
        QFETCH(QString, told);
        if (reply == QLatin1String("trend")) {
            m_server->setScript("/home/range_report", ScriptedHttpServer::answer(200, trendReply(7, false)));
            m_page->controller()->getBusinessTendencyData();
            // The booking list confirms the reply was handled, since the chart itself stays blank.
            QTRY_COMPARE(m_page->controller()->bookingList().size(), qsizetype(7));
        } else if (reply == QLatin1String("ratio")) {
            m_server->setScript(
                "/finance/income_element", ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
            const qsizetype asked = m_server->requests().size();
            m_page->controller()->getIncomeElement();
            // An empty list changes nothing visible, so the test waits for the request to be
            // logged and then settles to let the reply be applied.
            QTRY_COMPARE(m_server->requests().size(), asked + 1);
            QVERIFY(settle());
        } else if (reply == QLatin1String("rank")) {
            m_server->setScript("/finance/venue_rank", ScriptedHttpServer::answer(200, R"({"code":200,"info":{
                "top3":[{"startTime":36000,"endTime":39600,"groundName":"1号场"}],"last3":[]}})"));
            m_page->controller()->getVenueBookingRankList();
            // One hot row arriving shows the ranking reply was applied, while the cold column
            // stays empty.
            QTRY_VERIFY(m_page->findChild<QWidget *>(QStringLiteral("venueRow0")));
        }
        auto *widget = m_page->findChild<QWidget *>(object);
        QVERIFY(widget);
        QAccessibleInterface *face = object.endsWith(QLatin1String("Column"))
            ? rankingIn(widget)
            : QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        // An empty form exposes no parts, carries the expected emptiness text as its description,
        // and still has a name.
        QCOMPARE(face->childCount(), 0);
        QCOMPARE(face->text(QAccessible::Description), told);
        QVERIFY(!face->text(QAccessible::Name).isEmpty());
    }

    // A ranking holds its rows and nothing else: its heading and image stand
    // above it.
    void aRankingHoldsOnlyItsRows()
    {
        m_server->setScript("/finance/venue_rank", ScriptedHttpServer::answer(200, R"({"code":200,"info":{
            "top3":[{"startTime":36000,"endTime":39600,"groundName":"1号场"},{"startTime":72000,"endTime":75600,"groundName":"5号场"},
                    {"startTime":28800,"endTime":32400,"groundName":"3号场"}],
            "last3":[{"startTime":28800,"endTime":32400,"groundName":"3号场"}]}})"));
        m_page->controller()->getVenueBookingRankList();
        // The third hot row is the last row built, so waiting on it covers both columns.
        QTRY_VERIFY(m_page->findChild<QWidget *>(QStringLiteral("venueRow2")));
        for (const auto &[object, rows] : {std::pair {"topVenueColumn", 3}, std::pair {"lastVenueColumn", 1}}) {
            QAccessibleInterface *face = rankingIn(m_page->findChild<QWidget *>(QLatin1String(object)));
            QVERIFY(face);
            QCOMPARE(face->childCount(), rows);
            for (int i = 0; i < face->childCount(); ++i)
                QCOMPARE(face->child(i)->role(), QAccessible::ListItem);
            // A filled ranking has no description; only an empty one says "暂无数据".
            QVERIFY(face->text(QAccessible::Description).isEmpty());
        }
    }

    // A trend of fewer days than a week is drawn with a week's bars in the
    // same room.
    void aShortTrendTakesAWeeksBars_data()
    {
        QTest::addColumn<int>("days");
        QTest::addRow("one day") << 1;
        QTest::addRow("three days") << 3;
    }
    void aShortTrendTakesAWeeksBars()
    {
        QFETCH(int, days);
        // A full week is loaded first to record the bar width a week gets.
        m_server->setScript("/home/range_report", ScriptedHttpServer::answer(200, evenReply(7)));
        m_page->controller()->getBusinessTendencyData();
        QTRY_COMPARE(chart()->chartLayout().bars.size(), 7);
        const double week = chart()->chartLayout().barWidth;
        m_server->setScript("/home/range_report", ScriptedHttpServer::answer(200, evenReply(days)));
        m_page->controller()->getBusinessTendencyData();
        QTRY_COMPARE(chart()->chartLayout().bars.size(), days);
        // The shorter trend keeps the week's bar width both in the layout and in the first bar's
        // rectangle.
        QCOMPARE(chart()->chartLayout().barWidth, week);
        QCOMPARE(chart()->chartLayout().bars.constFirst().rect.width(), week);
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("finance_trend_%1_days.png").arg(days))));
    }

    // The side gaps follow the window's width.
    void aWiderWindowWidensTheGaps()
    {
        m_server->setScript("/home/range_report", ScriptedHttpServer::answer(200, trendReply(7)));
        m_page->controller()->getBusinessTendencyData();
        QTRY_COMPARE(chart()->chartLayout().bars.size(), 7);
        // At 1366 px the expected gap is (1366 - 585 - 210) / 14 = 571 / 14, about 40.79.
        QCOMPARE(chart()->chartLayout().sideGap, (1366 - 585 - 210) / 14.0);
        m_window->resize(1600, 768);
        // The page keeps its (76, 75) offset, so 1600 - 76 = 1524 wide. The gap becomes 805 / 14 =
        // 57.5 once the layout catches up.
        m_page->setGeometry(76, 75, 1524, 693);
        QTRY_COMPARE(chart()->chartLayout().sideGap, (1600 - 585 - 210) / 14.0);
        // After the resize the chart still fits its frame without scrolling.
        QCOMPARE(chart()->width(), m_page->findChild<TrendChartFrame *>()->width());
    }

private:
    // Each of these helpers returns the first descendant of the page that matches, or nullptr when
    // there is none.
    QLabel *label(const char *name) const { return m_page->findChild<QLabel *>(QLatin1String(name)); }
    MySegment *segment(const char *name) const { return m_page->findChild<MySegment *>(QLatin1String(name)); }
    TrendChart *chart() const { return m_page->findChild<TrendChart *>(); }

    ScriptedHttpServer::Request lastRequest(const QByteArray &path) const
    {
        // Returns a default-constructed Request when no request matches. Later matches overwrite
        // earlier ones, so the last one logged wins.
        ScriptedHttpServer::Request found;
        for (const auto &request : m_server->requests())
            if (request.path == path)
                found = request;
        return found;
    }

    void pickRange(const char *selector, const QDate &from, const QDate &to)
    {
        // Picks start and end on the card, then confirms with OK. Dates are picked in the order
        // given.
        CalendarCard *card = m_page->findChild<RangeDateSelector *>(QLatin1String(selector))->openCalendar();
        card->pick(from);
        card->pick(to);
        QTest::mouseClick(card->okButton(), Qt::LeftButton);
    }

    void resetRange(const char *selector)
    {
        // Only the reset button is clicked; the card is opened but not confirmed.
        CalendarCard *card = m_page->findChild<RangeDateSelector *>(QLatin1String(selector))->openCalendar();
        QTest::mouseClick(card->resetButton(), Qt::LeftButton);
    }

    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so it is deleted with the window in cleanup and set again in
    // init.
    FinanceIndexPage *m_page = nullptr;
};

// QTEST_MAIN creates the application, runs initMain first, then runs the slots in order. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFinancePage)
#include "test_finance_page.moc"
