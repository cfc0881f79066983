/*
 * Tests the range-date selector and the single-date calendar card against a clock pinned to kToday
 * and a Chinese default locale. initTestCase fixes the clock and locale and shows one host window.
 * init builds a fresh RangeDateSelector whose callback logs each report as "start|end" and writes
 * the dates back into the selector. Each test opens a card through the selector or a show…Calendar
 * helper, clicks days with clickDay, then presses OK, cancel or reset and checks what was reported
 * and shown. cleanup deletes the window's direct children and flushes deferred deletes, so no
 * flyout or selector from one test is still there in the next.
 */
#include "common/clock.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "widget/calendar_card.h"
#include "widget/kit_flyout.h"
#include "widget/range_date_selector.h"
#include "widget/single_date_calendar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Every expectation that depends on today comes from this value through the clock override,
// including the booking range's first day, the single card's reset target and the fifty-year
// default upper bound.
const QDate kToday(2026, 3, 18); // a Wednesday

// Switches the card to the day's month before reading its cell, so a day in another month, such as
// 1 April, can still be clicked. A failed QVERIFY here returns only from this helper, so the
// calling test keeps running.
void clickDay(CalendarCard *card, const QDate &day)
{
    card->showMonth(day.year(), day.month());
    const QRect cell = card->grid()->dayRect(day);
    QVERIFY(cell.isValid());
    QTest::mouseClick(card->grid(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestKitCalendar : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it constructs the application object, so TestEnv::isolate
    // runs before any Qt state exists.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The label, weekday and month-title texts compared below assume this locale.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // Every clock read returns 09:30 on kToday. cleanupTestCase passes an empty function to
        // remove the override.
        Clock::setForTesting([] { return QDateTime(kToday, QTime(9, 30)); });
        m_window = std::make_unique<QWidget>();
        // The window is large enough that the point (1200, 700), clicked in
        // clickOutsideClosesWithoutReport, falls inside it.
        m_window->resize(1366, 768);
        m_window->show();
        // Waits until the window is exposed, so synthetic mouse clicks reach the widgets.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { Clock::setForTesting({}); }
    void init()
    {
        m_reports.clear();
        m_start.clear();
        m_end.clear();
        // The callback stores the reported dates and passes them back through setDates, so the
        // selector shows only what its owner stored. rangeReports checks that text afterwards.
        m_selector = new RangeDateSelector({QStringLiteral("到期时间"), QString(), QString(),
                                               [this](const QString &s, const QString &e) {
                                                   m_reports << (s + QStringLiteral("|") + e);
                                                   m_start = s;
                                                   m_end = e;
                                                   m_selector->setDates(s, e);
                                               }},
            m_window.get());
        m_selector->move(40, 40);
        m_selector->show();
    }
    void cleanup()
    {
        // Deletes the selector and any flyout layer parented to the window. Flushing
        // DeferredDelete events destroys objects queued with deleteLater now, so
        // KitFlyout::current cannot find a leftover flyout in the next test.
        qDeleteAll(m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void selectorShowsPlaceholders();
    void cardIsMondayFirstAndSized();
    void rangeReports_data();
    void rangeReports();
    void openingShowsTheHeldDates_data();
    void openingShowsTheHeldDates();
    void clickOutsideClosesWithoutReport();
    void fixedBookingRangeStartsToday();
    void lastDateBoundsTheSelector();
    void singleCardWritesThenActs();
    void singleCardResetMovesToToday();

private:
    // Opens the calendar the way a user does and returns the card of the flyout now open on the
    // window. It returns null if no flyout opened or its card is not a CalendarCard, so callers
    // must QVERIFY the result.
    CalendarCard *openSelector()
    {
        QTest::mouseClick(m_selector->clickArea(), Qt::LeftButton);
        KitFlyout *flyout = KitFlyout::current(m_window.get());
        return flyout ? qobject_cast<CalendarCard *>(flyout->card()) : nullptr;
    }

    std::unique_ptr<QWidget> m_window;
    // A QPointer clears itself when cleanup deletes the selector.
    QPointer<RangeDateSelector> m_selector;
    QStringList m_reports;
    QString m_start;
    QString m_end;
};

void TestKitCalendar::selectorShowsPlaceholders()
{
    QCOMPARE(m_selector->size(), QSize(280, 30));
    QCOMPARE(m_selector->findChild<QLabel *>(QStringLiteral("rangeDateTitle"))->text(), QStringLiteral("到期时间"));
    QCOMPARE(m_selector->startText(), QStringLiteral("开始日期"));
    QCOMPARE(m_selector->findChild<QLabel *>(QStringLiteral("rangeDateTo"))->text(), QStringLiteral("至"));
    QCOMPARE(m_selector->endText(), QStringLiteral("结束日期"));
    // The start and end parts share the click area equally.
    QCOMPARE(m_selector->startLabel()->width(), m_selector->endLabel()->width());
}

void TestKitCalendar::cardIsMondayFirstAndSized()
{
    CalendarCard *card = openSelector();
    QVERIFY(card);
    QCOMPARE(card->size(), QSize(320, 400));
    QCOMPARE(card->findChild<QLabel *>(QStringLiteral("calendarWeekday1"))->text(), QStringLiteral("一"));
    QCOMPARE(card->findChild<QLabel *>(QStringLiteral("calendarWeekday7"))->text(), QStringLiteral("日"));
    QCOMPARE(card->okButton()->text(), QStringLiteral("确定"));
    QCOMPARE(card->cancelButton()->text(), QStringLiteral("取消"));
    QCOMPARE(card->monthTitle()->text(), QStringLiteral("2026年3月"));
    // 1 March 2026 is a Sunday: the last column of the first row.
    QVERIFY(card->grid()->dayRect(QDate(2026, 3, 1)).x() > card->grid()->dayRect(QDate(2026, 3, 7)).x());
    // Monday 2 March sits at x = 0, which confirms that columns start on Monday.
    QCOMPARE(card->grid()->dayRect(QDate(2026, 3, 2)).x(), 0);
    // "重置" sits 15 px in from the left and 13 px up from the bottom.
    QCOMPARE(card->resetButton()->x(), 15);
    QCOMPARE(card->resetButton()->y() + card->resetButton()->height(), 400 - 13);
    // Cancel then OK at the bottom right, 10 px under the grid.
    QVERIFY(card->cancelButton()->x() < card->okButton()->x());
    // QRect::bottom() is top + height - 1, so the + 1 gives the first pixel row under the grid,
    // then the 10 px gap follows.
    QCOMPARE(card->okButton()->y(), card->grid()->geometry().bottom() + 1 + 10);
    // All three on one line: their texts' middles at one height.
    const double resetMiddle = card->resetButton()->geometry().center().y();
    for (QWidget *button : {static_cast<QWidget *>(card->okButton()), static_cast<QWidget *>(card->cancelButton())}) {
        QVERIFY2(qAbs(button->geometry().center().y() - resetMiddle) <= 1,
            qPrintable(QStringLiteral("%1 against %2").arg(button->geometry().center().y()).arg(resetMiddle)));
    }
    QCOMPARE(card->parentWidget()->parentWidget(), m_window.get()); // a layer inside the window
    QVERIFY(card->grab().save(screenshotPath(QStringLiteral("kit_calendar_card.png"))));
}

void TestKitCalendar::rangeReports_data()
{
    QTest::addColumn<QList<QDate>>("picks");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("reports");
    const QDate a(2026, 3, 3);
    const QDate b(2026, 3, 25);
    QTest::addRow("two days report first and last")
        << QList<QDate> {a, b} << "ok" << QStringList({"2026-03-03|2026-03-25"});
    // With one pick, OK reports that day as the start and an empty end.
    QTest::addRow("one day reports an empty end") << QList<QDate> {a} << "ok" << QStringList({"2026-03-03|"});
    // Picking 25 March and then 3 March restarts the range at 3 March, so only a start is
    // reported.
    QTest::addRow("a day before the first starts again") << QList<QDate> {b, a} << "ok" << QStringList({"2026-03-03|"});
    QTest::addRow("a third pick starts a new range")
        << QList<QDate> {a, b, QDate(2026, 4, 1)} << "ok" << QStringList({"2026-04-01|"});
    // OK with nothing picked sends no report, while reset with picks sends "|".
    QTest::addRow("nothing picked reports nothing") << QList<QDate> {} << "ok" << QStringList();
    QTest::addRow("cancel reports nothing") << QList<QDate> {a, b} << "cancel" << QStringList();
    QTest::addRow("reset reports two empty texts") << QList<QDate> {a, b} << "reset" << QStringList({"|"});
}

void TestKitCalendar::rangeReports()
{
    QFETCH(QList<QDate>, picks);
    QFETCH(QString, action);
    QFETCH(QStringList, reports);
    CalendarCard *card = openSelector();
    QVERIFY(card);
    QPointer<KitFlyout> flyout = KitFlyout::current(m_window.get());
    for (const QDate &day : picks)
        clickDay(card, day);
    // Clicking days only changes the pending selection. A report is sent only by OK or reset.
    QVERIFY(m_reports.isEmpty()); // picking reports nothing yet
    if (action == QLatin1String("ok"))
        QTest::mouseClick(card->okButton(), Qt::LeftButton);
    else if (action == QLatin1String("cancel"))
        QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
    else
        QTest::mouseClick(card->resetButton(), Qt::LeftButton);
    QCOMPARE(m_reports, reports);
    // Right after the click, the flyout is either already deleted or marked closed. QTRY_VERIFY
    // then polls until the deferred deletion clears the QPointer.
    QVERIFY(!flyout || flyout->isClosed());
    QTRY_VERIFY(!flyout);

    // The field shows what the owner stored.
    if (!reports.isEmpty()) {
        // An empty stored value shows the placeholder instead of an empty string.
        QCOMPARE(m_selector->startText(), m_start.isEmpty() ? QStringLiteral("开始日期") : m_start);
        QCOMPARE(m_selector->endText(), m_end.isEmpty() ? QStringLiteral("结束日期") : m_end);
    }
}

void TestKitCalendar::openingShowsTheHeldDates_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<QDate>>("selected");
    QTest::addRow("both empty, nothing") << ""
                                         << "" << QList<QDate> {};
    QTest::addRow("start only, the start day") << "2026-02-10"
                                               << "" << QList<QDate> {QDate(2026, 2, 10)};
    QTest::addRow("both, the two days") << "2026-02-10"
                                        << "2026-02-20" << QList<QDate> {QDate(2026, 2, 10), QDate(2026, 2, 20)};
}

void TestKitCalendar::openingShowsTheHeldDates()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<QDate>, selected);
    // Dates set before opening seed the card's pending selection, and the grid opens on the first
    // held date's month: February here, not today's March.
    m_selector->setDates(start, end);
    CalendarCard *card = openSelector();
    QVERIFY(card);
    QCOMPARE(card->pendingSelection(), selected);
    if (!selected.isEmpty())
        QCOMPARE(card->grid()->month(), selected.first().month());
    // OK without a change hands the same dates back.
    QTest::mouseClick(card->okButton(), Qt::LeftButton);
    // With no held dates, OK reports nothing. Otherwise the held strings come back unchanged.
    if (selected.isEmpty())
        QVERIFY(m_reports.isEmpty());
    else
        QCOMPARE(m_reports, QStringList({start + QStringLiteral("|") + end}));
}

void TestKitCalendar::clickOutsideClosesWithoutReport()
{
    m_selector->setDates(QStringLiteral("2026-03-01"), QStringLiteral("2026-03-05"));
    CalendarCard *card = openSelector();
    QVERIFY(card);
    QPointer<KitFlyout> flyout = KitFlyout::current(m_window.get());
    clickDay(card, QDate(2026, 3, 10));
    // The click lands on the flyout layer far from the card. It discards the pending 10 March pick
    // and leaves the held start text unchanged.
    QTest::mouseClick(flyout, Qt::LeftButton, {}, QPoint(1200, 700));
    QTRY_VERIFY(!flyout);
    QVERIFY(m_reports.isEmpty());
    QCOMPARE(m_selector->startText(), QStringLiteral("2026-03-01"));
}

void TestKitCalendar::fixedBookingRangeStartsToday()
{
    QStringList reports;
    // The card is built directly and anchored to m_selector through KitFlyout::open, with no
    // selector click involved.
    CalendarCard *card = showRangeDateCalendar(
        m_window.get(), QString(), QString(), [&](const QString &s, const QString &e) { reports << s + "|" + e; });
    QPointer<KitFlyout> flyout = KitFlyout::open(m_selector, card);
    QVERIFY(flyout);
    QCOMPARE(card->firstDate(), kToday);
    // 2076-01-01 is 1 January fifty years after kToday's year.
    QCOMPARE(card->lastDate(), QDate(2076, 1, 1));
    QVERIFY(!card->grid()->isSelectable(kToday.addDays(-1)));
    // Clicking an unselectable day is ignored, so the pending selection stays empty.
    clickDay(card, kToday.addDays(-1));
    QVERIFY(card->pendingSelection().isEmpty());
    clickDay(card, kToday);
    clickDay(card, QDate(2026, 4, 2));
    QTest::mouseClick(card->okButton(), Qt::LeftButton);
    QCOMPARE(reports, QStringList({"2026-03-18|2026-04-02"}));
    QTRY_VERIFY(!flyout);
}

void TestKitCalendar::lastDateBoundsTheSelector()
{
    // The fifth field, 15:00 on kToday, becomes the card's last date, and the first date falls
    // back to 1 January 1970.
    auto *trend = new RangeDateSelector(
        {QStringLiteral("自定义"), QString(), QString(),
            [this](const QString &s, const QString &e) { m_reports << s + "|" + e; }, QDateTime(kToday, QTime(15, 0))},
        m_window.get());
    trend->show();
    // openCalendar returns the card directly, without a simulated click.
    CalendarCard *card = trend->openCalendar();
    QCOMPARE(card->lastDate(), kToday);
    QCOMPARE(card->firstDate(), QDate(1970, 1, 1));
    QVERIFY(!card->grid()->isSelectable(kToday.addDays(1)));
    QVERIFY(card->grid()->isSelectable(QDate(1970, 1, 1)));

    // Without a last date: 1 January fifty years on.
    CalendarCard *plain = m_selector->openCalendar();
    QCOMPARE(plain->lastDate(), QDate(2076, 1, 1));
}

void TestKitCalendar::singleCardWritesThenActs()
{
    // The write callback updates day before the action callback reads it. The log order and text
    // prove that writing happens first and that the action sees the new value.
    QString day = QStringLiteral("2026-03-20");
    QStringList log;
    CalendarCard *card = showSingleDateCalendar(
        m_window.get(), day,
        [&](const QString &d) {
            day = d;
            log << "write " + d;
        },
        [&] { log << "action " + day; });
    QPointer<KitFlyout> flyout = KitFlyout::open(m_selector, card);
    QCOMPARE(card->pendingSelection(), QList<QDate> {QDate(2026, 3, 20)});
    QVERIFY(card->grid()->isSelectable(QDate(2000, 1, 1)));
    clickDay(card, QDate(2026, 3, 10));
    clickDay(card, QDate(2026, 3, 12));
    // In the single card a second pick replaces the first, so only 12 March is pending.
    QCOMPARE(card->pendingSelection(), QList<QDate> {QDate(2026, 3, 12)});
    QTest::mouseClick(card->okButton(), Qt::LeftButton);
    QCOMPARE(log, QStringList({"write 2026-03-12", "action 2026-03-12"}));
    QTRY_VERIFY(!flyout);

    log.clear();
    // This card is given no action callback. It opens on the day written by the previous OK.
    card = showSingleDateCalendar(m_window.get(), day, [&](const QString &d) {
        day = d;
        log << "write " + d;
    });
    flyout = KitFlyout::open(m_selector, card);
    clickDay(card, QDate(2026, 5, 1));
    QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
    // Cancel calls neither callback, so day keeps the 12 March written earlier.
    QVERIFY(log.isEmpty());
    QCOMPARE(day, QStringLiteral("2026-03-12"));
}

void TestKitCalendar::singleCardResetMovesToToday()
{
    QString day = QStringLiteral("2026-06-01");
    QStringList log;
    CalendarCard *card = showSingleDateCalendar(
        m_window.get(), day,
        [&](const QString &d) {
            day = d;
            log << "write " + d;
        },
        [&] { log << "action " + day; });
    KitFlyout::open(m_selector, card);
    // Reset in the single card writes kToday and runs the action at once, without OK.
    QTest::mouseClick(card->resetButton(), Qt::LeftButton);
    QCOMPARE(log, QStringList({"write 2026-03-18", "action 2026-03-18"}));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestKitCalendar)
#include "test_kit_calendar.moc"
