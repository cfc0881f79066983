#include "api/network_tool.h"
#include "common/link_opener.h"
#include "common/remote_image.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/home_page_replies.h"
#include "gui/screenshots.h"
#include "pages/primary/finance/content/bill_view.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_view.h"
#include "pages/primary/home/content/dashboard_panels.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/home/home_view.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "session/controller_registry.h"
#include "widget/common_button.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/no_data_list.h"
#include "widget/record_table.h"
#include "widget/trend_chart.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The dashboard and the bills tab against scripted replies: what they show
// before and after them, what their links and shortcuts do, and how they
// look at 1366 x 768.
namespace {

using namespace HomePageReplies;

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class TestHomePage : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        RemoteImage::instance().clearForTesting();
        m_opened.clear();
        LinkOpener::setForTesting([this](const QUrl &url) {
            m_opened.append(url.toString());
            return true;
        });
        m_home = ControllerRegistry::put(std::make_unique<HomeController>());
        m_window = std::make_unique<QWidget>();
        m_window->resize(1366, 768);
    }

    void cleanup()
    {
        m_window.reset();
        QVERIFY(settle());
        m_server.reset();
        LinkOpener::setForTesting({});
        ControllerRegistry::resetForTesting();
    }

    // Before any reply: no banner and no gap, the quick functions first,
    // "0" and "0.00", titles alone, the promotional box empty and inert.
    void aFreshDashboard()
    {
        HomeIndexPage *page = showHome();
        QVERIFY(!page->setupBanner()->isVisible());
        QCOMPARE(page->setupBanner()->height(), 0);
        QVERIFY(!page->bannerGap()->isVisible());
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("quickFunctions"))->mapTo(page, QPoint()).y(),
            page->findChild<QWidget *>(QStringLiteral("homeRightColumn"))->mapTo(page, QPoint()).y());
        for (const char *name : {"todayBookings", "todayNewMembers", "todayWalkIns"})
            QCOMPARE(label(page, name)->text(), QStringLiteral("0"));
        for (const char *name : {"todayCardIncome", "todayCardConsume", "todayRefunds"})
            QCOMPARE(label(page, name)->text(), QStringLiteral("0.00"));
        QVERIFY(!page->findChild<QLabel *>(QStringLiteral("remindLine30")));
        QVERIFY(page->industryNews()->cards().isEmpty());
        QVERIFY(page->sevenDays()->chartFrame()->chart()->chartLayout().blank);
        QCOMPARE(page->findChild<QWidget *>(QStringLiteral("homeRightColumn"))->width(), 340);
        QCOMPARE(page->messageRemind()->size(), QSize(340, 120));
        QCOMPARE(page->advertisement()->size(), QSize(340, 122));
        QVERIFY(!page->advertisement()->isClickable());
        QTest::mouseClick(page->advertisement(), Qt::LeftButton);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("home_fresh.png"))));
    }

    // The banner for each step count, with the figures, chart, reminders,
    // news and promotional image of a working day.
    void dashboardPerStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("links");
        QTest::addRow("0") << 0 << QStringList {"setupLink1", "setupLink2", "setupLink3"};
        QTest::addRow("1") << 1 << QStringList {"setupLink2", "setupLink3"};
        QTest::addRow("2") << 2 << QStringList {"setupLink3"};
    }
    void dashboardPerStep()
    {
        QFETCH(int, step);
        QFETCH(QStringList, links);
        scriptWorkingDay(step);
        HomeIndexPage *page = showHome();
        m_home->loadData();
        QTRY_COMPARE(page->setupBanner()->height(), SetupBanner::kHeight);
        QVERIFY(page->bannerGap()->isVisible());
        QStringList shown;
        for (QWidget *link : page->setupBanner()->findChildren<QWidget *>()) {
            if (link->objectName().startsWith(QLatin1String("setupLink")))
                shown.append(link->objectName());
        }
        shown.sort();
        QCOMPARE(shown, links);
        QTRY_VERIFY(!page->advertisement()->image().isNull());
        QCOMPARE(label(page, "todayCardIncome")->text(), QStringLiteral("1280.50"));
        QCOMPARE(label(page, "remindLine30")->text(), QStringLiteral("有3名会员即将在30天内到期"));
        QCOMPARE(label(page, "remindLine7")->text(), QStringLiteral("7天内无即将到期的会员"));
        QCOMPARE(page->industryNews()->cards().size(), 4);
        QCOMPARE(page->industryNews()->cards().constFirst()->size(), QSize(300, 94));
        // Seven bars in a 1366-wide window: (1366 - 700) / 14 on each side.
        const auto &chart = page->sevenDays()->chartFrame()->chart()->chartLayout();
        QVERIFY(!chart.blank);
        QVERIFY(!chart.scrolling);
        QCOMPARE(chart.sideGap, 666.0 / 14);
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("home_step%1.png").arg(step))));
    }

    // The seven-day chart to assistive technology: a chart named by its
    // panel's title whose parts are its days, each telling its figures in
    // the chart's words and units, all of them in its description.
    void theTrendTellsItsFigures()
    {
        scriptWorkingDay(2);
        HomeIndexPage *page = showHome();
        m_home->loadData();
        TrendChart *chart = page->sevenDays()->chartFrame()->chart();
        QTRY_VERIFY(!chart->chartLayout().blank);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(chart);
        QCOMPARE(iface->role(), QAccessible::Chart);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("近7日营业情况"));
        const QStringList days {
            QStringLiteral("03-12 收入 320.00元 订场数 2个"),
            QStringLiteral("03-13 收入 0.00元 订场数 0个"),
            QStringLiteral("03-14 收入 1280.00元 订场数 5个"),
            QStringLiteral("03-15 收入 860.00元 订场数 3个"),
            QStringLiteral("03-16 收入 450.00元 订场数 2个"),
            QStringLiteral("03-17 收入 2400.00元 订场数 8个"),
            QStringLiteral("03-18 收入 1730.00元 订场数 6个"),
        };
        QStringList told;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *day = iface->child(i);
            told.append(day->text(QAccessible::Name));
            // Each day is where its column is drawn.
            QVERIFY(iface->rect().contains(day->rect().center()));
        }
        QCOMPARE(told, days);
        QCOMPARE(iface->text(QAccessible::Description), days.join(QStringLiteral("；")));
        // Seven days fit the panel: the chart is no Tab stop.
        QCOMPARE(page->sevenDays()->chartFrame()->scrollArea()->focusPolicy(), Qt::NoFocus);
    }

    // Before its figures come the chart is blank, and tells a reader that it
    // holds no data rather than its name alone.
    void aBlankTrendSaysItHoldsNoData()
    {
        HomeIndexPage *page = showHome();
        TrendChart *chart = page->sevenDays()->chartFrame()->chart();
        QVERIFY(chart->chartLayout().blank);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(chart);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("近7日营业情况"));
        QCOMPARE(iface->childCount(), 0);
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("无数据"));
    }

    // The area around the news links is no Tab stop of its own: Tab goes
    // from news item to news item.
    void theNewsAreaIsNoStop()
    {
        scriptWorkingDay(2);
        HomeIndexPage *page = showHome();
        m_home->loadData();
        QTRY_COMPARE(page->industryNews()->cards().size(), 4);
        const auto areas = page->industryNews()->findChildren<QScrollArea *>();
        QVERIFY(!areas.isEmpty());
        for (QScrollArea *area : areas)
            QCOMPARE(area->focusPolicy(), Qt::NoFocus);
        for (QWidget *card : page->industryNews()->cards())
            QVERIFY(card->focusPolicy() & Qt::TabFocus);
    }

    // A trend of fewer days than a week is drawn with a week's bars, as on
    // the finance page: one day is no block across the panel. The days
    // shown hold the week's busiest, so that the axes, and with them the
    // room for the bars, are the week's.
    void aShortTrendTakesAWeeksBars_data()
    {
        QTest::addColumn<int>("days");
        QTest::addRow("one day") << 1;
        QTest::addRow("three days") << 3;
    }
    void aShortTrendTakesAWeeksBars()
    {
        QFETCH(int, days);
        scriptWorkingDay(2);
        HomeIndexPage *page = showHome();
        m_home->loadData();
        TrendChart *chart = page->sevenDays()->chartFrame()->chart();
        QTRY_COMPARE(chart->chartLayout().bars.size(), 7);
        const double week = chart->chartLayout().barWidth;
        m_server->setScript("/home/range_report", ScriptedHttpServer::answer(200, weekReply(days, 6 - days)));
        m_home->getHomepageRangeReportInfo();
        QTRY_COMPARE(chart->chartLayout().bars.size(), days);
        QCOMPARE(chart->chartLayout().barWidth, week);
        QCOMPARE(chart->chartLayout().bars.constFirst().rect.width(), week);
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("home_trend_%1_days.png").arg(days))));
    }

    // All three done: the gap goes at once, the banner over 300 ms; a later
    // 2 brings both back.
    void theBannerShrinksAndGrows()
    {
        scriptWorkingDay(2);
        HomeIndexPage *page = showHome();
        m_home->getSettingStep();
        QTRY_COMPARE(page->setupBanner()->height(), SetupBanner::kHeight);
        m_server->setScript("/home/get_setting_step", ScriptedHttpServer::answer(200, stepReply(3)));
        m_home->getSettingStep();
        QTRY_COMPARE(m_home->settingStep(), 3);
        QVERIFY(!page->bannerGap()->isVisible());
        QCOMPARE(page->setupBanner()->targetHeight(), 0);
        // It shrinks over the animation, not at once.
        QVERIFY(page->setupBanner()->isAnimating());
        QVERIFY(page->setupBanner()->height() > 0);
        QTRY_VERIFY(!page->setupBanner()->isAnimating());
        QCOMPARE(page->setupBanner()->height(), 0);
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("home_step3.png"))));

        m_server->setScript("/home/get_setting_step", ScriptedHttpServer::answer(200, stepReply(2)));
        m_home->getSettingStep();
        QTRY_VERIFY(page->bannerGap()->isVisible());
        QTRY_COMPARE(page->setupBanner()->height(), SetupBanner::kHeight);

        // A refused step reply leaves the banner as it is.
        m_server->setScript("/home/get_setting_step", ScriptedHttpServer::answer(200, kRefused));
        m_home->getSettingStep();
        QVERIFY(settle());
        QCOMPARE(m_home->settingStep(), 2);
        QCOMPARE(page->setupBanner()->targetHeight(), SetupBanner::kHeight);
    }

    // The dashboard's controls: a news card and the image open their links,
    // "去设置" of step 3 at 2 opens "定价设置", a reminder line the cards.
    void linksAndShortcuts()
    {
        auto *navigation = ControllerRegistry::put(std::make_unique<NavigationController>());
        auto *settings = ControllerRegistry::put(std::make_unique<SettingController>());
        navigation->setModuleList({1, 2, 3, 4, 5, 6});
        scriptWorkingDay(2);
        HomeIndexPage *page = showHome();
        m_home->loadData();
        QTRY_COMPARE(page->industryNews()->cards().size(), 4);
        QTRY_VERIFY(!page->advertisement()->image().isNull());
        QVERIFY(settle());
        // The banner has grown to show its links whole.
        QTRY_VERIFY(!page->setupBanner()->isAnimating());
        QCOMPARE(page->setupBanner()->height(), SetupBanner::kHeight);
        QTest::mouseClick(page->industryNews()->cards().at(1), Qt::LeftButton);
        QTest::mouseClick(page->advertisement(), Qt::LeftButton);
        QCOMPARE(m_opened, (QStringList {"https://news.example.com/2", "https://www.example.com/promotion"}));
        // The image covers the box: the middle of a 2:1 picture, cropped at the sides.
        const QImage shown = page->advertisement()->grab().toImage();
        QCOMPARE(shown.pixelColor(5, 60), QColor(0x09, 0x66, 0xF0));
        QCOMPARE(shown.pixelColor(334, 60), QColor(0xFF, 0x00, 0x00));

        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("setupLink3")), Qt::LeftButton);
        QCOMPARE(navigation->selectedIndex(), 5);
        QCOMPARE(settings->venueSegmentIndex(), 2);
        QTest::mouseClick(label(page, "remindLine7"), Qt::LeftButton);
        QCOMPARE(navigation->selectedIndex(), 2);
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("seeMoreLink")), Qt::LeftButton);
        QCOMPARE(navigation->selectedIndex(), 4);
        QTest::mouseClick(page->findChild<CommonButton *>(QStringLiteral("quickVenueBooking")), Qt::LeftButton);
        QCOMPARE(navigation->selectedIndex(), 1);
    }

    // An item whose link is empty leaves the box empty and inert, its image
    // not even fetched; a news link that is no web address opens nothing.
    void unsafeOrEmptyLinksStayShut()
    {
        m_server->setScript("/home/industry_news",
            ScriptedHttpServer::answer(200, HomePageReplies::unsafeNews(m_server->url().toString().toUtf8())));
        HomeIndexPage *page = showHome();
        m_home->getIndustryNews();
        QTRY_COMPARE(page->industryNews()->cards().size(), 1);
        QTest::mouseClick(page->industryNews()->cards().constFirst(), Qt::LeftButton);
        QTest::mouseClick(page->advertisement(), Qt::LeftButton);
        QVERIFY(settle());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_server->requestsTo("/ad.svg").isEmpty());
        QVERIFY(page->advertisement()->image().isNull());
    }

    // The image with a link is a link to the keyboard and to assistive
    // tools, named by its item's title: Tab reaches it, Enter and Space open
    // it as a click does, and a click leaves the keyboard where it was.
    void theImageFromTheKeyboard()
    {
        scriptWorkingDay(3);
        HomeIndexPage *page = showHome();
        AdvertisementBox *ad = page->advertisement();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(ad);
        QVERIFY(!(ad->focusPolicy() & Qt::TabFocus));
        QVERIFY(!iface->actionInterface() || iface->actionInterface()->actionNames().isEmpty());
        m_home->loadData();
        QTRY_VERIFY(ad->isClickable());
        QCOMPARE(ad->focusPolicy(), Qt::TabFocus);
        iface = QAccessible::queryAccessibleInterface(ad);
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("会员畅打季"));
        QVERIFY(iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_opened, QStringList {"https://www.example.com/promotion"});

        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        ad->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ad->hasFocus());
        QTest::keyClick(ad, Qt::Key_Return);
        QTest::keyClick(ad, Qt::Key_Space);
        QCOMPARE(m_opened.size(), 3);
        ad->clearFocus();
        QTest::mouseClick(ad, Qt::LeftButton);
        QCOMPARE(m_opened.size(), 4);
        QVERIFY(!ad->hasFocus());
    }

    // The bills tab before and after a reply, and a period tap on page 3.
    void theBillsTab()
    {
        m_server->setScript("/finance/get_bill_list", ScriptedHttpServer::answer(200, billsReply()));
        auto *page = new FinanceIndexPage(m_window.get());
        page->setGeometry(76, 75, 1290, 693);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        FinanceController *finance = page->controller();
        BillContentView *bills = page->billView();
        QCOMPARE(bills->incomeLabel()->text(), QStringLiteral("收入：0.00元"));
        QCOMPARE(bills->expendLabel()->text(), QStringLiteral("支出：0.00元"));
        QVERIFY(bills->table()->noDataList()->isVisibleTo(bills));
        QAbstractItemModelTester tester(
            bills->table()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(bills->table()->model(), &QAbstractItemModel::modelReset);

        QTest::mouseClick(page->tabs()->tab(1), Qt::LeftButton);
        QTRY_COMPARE(finance->billTotal(), qint64(64));
        QCOMPARE(bills->segment()->currentIndex(), 1);
        QCOMPARE(bills->incomeLabel()->text(), QStringLiteral("收入：15.00元"));
        QCOMPARE(bills->expendLabel()->text(), QStringLiteral("支出：20.50元"));
        QCOMPARE(textColour(bills->incomeLabel()), QColor(0x09, 0x66, 0xF0));
        QCOMPARE(textColour(bills->expendLabel()), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(bills->table()->model()->rowCount(), 20);
        QCOMPARE(bills->table()->model()->columnCount(), 9);
        QCOMPARE(bills->table()->model()->index(4, 3).data().toString(), QStringLiteral("支出"));
        QCOMPARE(bills->table()->model()->index(4, 4).data().toString(), QStringLiteral("-30.00"));
        QCOMPARE(bills->table()->model()->index(1, 4).data().toString(), QStringLiteral("+110.00"));
        // The bills are one Tab stop, named by their tab.
        QCOMPARE(bills->table()->view()->focusPolicy(), Qt::TabFocus);
        QCOMPARE(QAccessible::queryAccessibleInterface(bills->table()->view())->text(QAccessible::Name),
            QStringLiteral("收支明细"));
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("finance_bills.png"))));

        // The third page, then "本年": one request, for page 0.
        bills->table()->paginator()->pageBar()->picked(2);
        QTRY_COMPARE(m_server->requestsTo("/finance/get_bill_list").last().query,
            QByteArray("type=1&startDate=&endDate=&page=2&pageSize=20"));
        QCOMPARE(finance->billPagerIndex(), 2);
        QVERIFY(settle());
        // Another page is a new list; the same page again is taken in place.
        QTRY_COMPARE(resets.size(), 2);
        QSignalSpy reloaded(finance, &FinanceController::billListChanged);
        finance->getBillList();
        QVERIFY(reloaded.wait(kWaitBoundMs));
        QCOMPARE(resets.size(), 2);
        const qsizetype before = m_server->requestsTo("/finance/get_bill_list").size();
        QTest::mouseClick(bills->segment()->segment(3), Qt::LeftButton);
        QVERIFY(settle());
        const auto asked = m_server->requestsTo("/finance/get_bill_list");
        QCOMPARE(asked.size(), before + 1);
        QCOMPARE(asked.last().query, QByteArray("type=3&startDate=&endDate=&page=0&pageSize=20"));
        QCOMPARE(finance->billPagerIndex(), 0);
        QCOMPARE(bills->table()->paginator()->currentPage(), 0);
        QCOMPARE(bills->segment()->currentIndex(), 3);
    }

private:
    HomeIndexPage *showHome()
    {
        auto *page = new HomeIndexPage(m_window.get());
        page->setGeometry(76, 75, 1290, 693);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return page;
        return page;
    }

    void scriptWorkingDay(int step)
    {
        m_server->setScript("/home/get_setting_step", ScriptedHttpServer::answer(200, stepReply(step)));
        m_server->setScript("/home/today_report", ScriptedHttpServer::answer(200, todayReply()));
        m_server->setScript("/home/message_remind", ScriptedHttpServer::answer(200, remindReply()));
        m_server->setScript("/home/range_report", ScriptedHttpServer::answer(200, weekReply()));
        m_server->setScript("/ad.svg", ScriptedHttpServer::answer(200, HomePageReplies::kAdSvg));
        m_server->setScript("/home/industry_news",
            ScriptedHttpServer::answer(200, HomePageReplies::workingNews(m_server->url().toString().toUtf8())));
    }

    static QLabel *label(QWidget *page, const char *name) { return page->findChild<QLabel *>(QLatin1String(name)); }

    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<QWidget> m_window;
    HomeController *m_home = nullptr;
    QStringList m_opened;
};

QTEST_MAIN(TestHomePage)
#include "test_home_page.moc"
