/*
 * Tests for the booking controller, run against a scripted local HTTP server and a clock the test
 * sets. `init` answers every path with a refusal unless a test scripts it, then scripts the
 * projects, grounds and day, and points the network tool at the server. Most tests call `loadDay`
 * first, which waits until the day is loaded and the grid has two rows. They then change scripts,
 * delays or the clock, and check the controller's state, the request targets the server recorded
 * and the signals it emits. `cleanup` waits for all exchanges to finish before it resets the
 * registry and drops the server.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "session/controller_registry.h"
#include "session/venue_catalogue.h"

#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>

// The booking controller against a scripted service: its state, its loads in
// their order and with their keys, the grid they build, the selection made by
// tapping cells, and answers that arrive after the user has moved on.

namespace {

// The HTTP status is 200 but the body's code is 500, so this checks that a failure is read from
// the body and not from the transport.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";

// Project 5: hours 08:00 to 22:00, priced on grounds 1 and 2 at 60 an hour,
// at least two slots. Project 6: half hours 09:00 to 11:00 on grounds 11, 12.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":5,"projectName":"羽毛球","duration":60,"startTime":28800,"endTime":79200,"minNum":2,
     "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":22,"standardPrice":60}]}]},
    {"id":"6","projectName":"网球","duration":30,"startTime":32400,"endTime":39600,"minNum":1,
     "template":[{"grounds":"11,12","items":[{"startTime":8,"endTime":22,"standardPrice":"90"}]}]}]})";

// Ids mix numbers and strings. Ground 3 is in no pricing template, so with project 5 only grounds
// 1 and 2 become rows.
const QByteArray kGrounds = R"({"code":200,"info":[
    {"id":1,"groundName":"1号场"},{"id":3,"groundName":"3号场"},{"id":"2","groundName":"2号场"}]})";

// Ground 1 and 112 are not in project 6's template "11,12", and 12 comes before 11, so the tests
// can check that the service's order is kept.
const QByteArray kOtherGrounds = R"({"code":200,"info":[
    {"id":112,"groundName":"112号场"},{"id":12,"groundName":"12号场"},{"id":11,"groundName":"11号场"},
    {"id":1,"groundName":"1号场"}]})";

// Ground 1: order 31 of 王五 from 12:00 to 14:00, paid; ground 2: a lock at
// 15:00. `name` marks which answer it is.
QByteArray dayOf(const QByteArray &name = "王五")
{
    // Times are seconds after midnight: 43200 is 12:00, 50400 is 14:00 and 54000 is 15:00. The
    // name is swapped in so that a test can tell which answer the grid shows.
    return QByteArray(R"({"code":200,"info":{"occupys":[{"groundId":2,"startTime":54000}],"orders":[
        {"orderId":31,"groundId":1,"startTime":43200,"endTime":50400,"statusId":2,"customerType":1,
         "fixedBooking":0,"fixed_booking":0,"realName":"NAME","mobile":"13900000001"}]}})")
        .replace("NAME", name);
}

// Reduces slots to their time texts so that a whole column list can be compared with a single
// QCOMPARE.
QStringList timesOf(const QList<TimeSlot> &slots)
{
    QStringList times;
    for (const TimeSlot &slot : slots)
        times.append(slot.time);
    return times;
}

// Reduces rows to their ids, in order, so that both filtering and ordering are checked at once.
QStringList groundIdsOf(const QList<GroundRow> &grounds)
{
    QStringList ids;
    for (const GroundRow &ground : grounds)
        ids.append(ground.id);
    return ids;
}

} // namespace

// Lets a Script be a QTest data column; `aReloadGoesOnAsFarAsItsAnswers_data` needs this.
Q_DECLARE_METATYPE(ScriptedHttpServer::Script)

class TestBookingController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test, so the time zone and the clock hook hold for the whole case.
    void initTestCase()
    {
        TestEnv::isolate();
        // Clocks that change in spring and autumn, so that a week counted in
        // 24-hour steps would lose or gain a day.
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library reread TZ; without it, the local time conversions would keep
        // the zone they had at startup.
        tzset();
        // The clock reads m_now through `this` on every call, so a test can move time by assigning
        // m_now, as the sign-out row does.
        Clock::setForTesting([this] { return m_now; });
    }

    void init()
    {
        // A Wednesday at 09:30: the 08:00 column has passed and the 10:00 one has not, which the
        // expired and free cell checks rely on.
        m_now = QDateTime(QDate(2026, 3, 18), QTime(9, 30));
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        // The script without a path is the fallback, so any request a test did not expect gets the
        // refusal.
        m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        m_server->setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kGrounds));
        m_server->setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, dayOf()));
        // Every request the controller makes goes to this server's port for the rest of the test.
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    }

    void cleanup()
    {
        // Waits for pending exchanges before the registry and server are torn down, so a late
        // answer cannot reach a controller or socket that is being destroyed.
        QVERIFY(settle());
        ControllerRegistry::resetForTesting();
        m_server.reset();
    }

    // Clears the clock hook, whose lambda captures this object.
    void cleanupTestCase() { Clock::setForTesting({}); }

    // A new controller, and one whose account signed out, hold today and
    // nothing of any account.
    void theStateOfNoAccount_data()
    {
        // Both rows must end in the same empty state, which shows that a sign-out resets
        // everything a new controller starts without.
        QTest::addColumn<bool>("signedOut");
        QTest::addRow("created") << false;
        QTest::addRow("after a sign-out") << true;
    }

    void theStateOfNoAccount()
    {
        QFETCH(bool, signedOut);
        // The registry takes ownership, so clearAccountState can reach this controller; cleanup's
        // resetForTesting releases it.
        BookingController *booking = ControllerRegistry::put(std::make_unique<BookingController>());
        if (signedOut) {
            // Loads, selects, opens the drawer, types a name and picks another date, so that each
            // of these has something to clear.
            loadDay(*booking);
            booking->tapCell(0, 3);
            booking->setDrawerOpen(true);
            booking->setDrawerIndex(8);
            booking->forms().nameInput.setText(QStringLiteral("张三"));
            booking->pickCalendarDate(QStringLiteral("2026-04-01"));
            QVERIFY(!booking->projectList().isEmpty());
            // Moves time on a day before the sign-out; the selected date must then be the new
            // today, not the one remembered at creation.
            m_now = m_now.addDays(1);
            ControllerRegistry::clearAccountState();
        }
        QCOMPARE(booking->selectedDate(), SlotRules::dateText(m_now.date()));
        QVERIFY(booking->currentProjectId().isEmpty());
        QVERIFY(booking->projectList().isEmpty() && booking->priceTemplates().isEmpty());
        QCOMPARE(booking->slotDuration(), 0);
        QCOMPARE(booking->minBookingCount(), 0);
        QVERIFY(booking->timeSlots().isEmpty() && booking->weekDays().isEmpty());
        QVERIFY(booking->groundList().isEmpty() && booking->occupyList().isEmpty() && booking->orderList().isEmpty());
        QCOMPARE(booking->rowCount(), 0);
        QVERIFY(booking->selectedSlots().isEmpty());
        QVERIFY(!booking->orderInfoVisible());
        QVERIFY(booking->orderInfoName().isEmpty() && booking->orderInfoStatus().isEmpty());
        QStringList titles;
        for (const OperateButtonModel &button : booking->operateButtons())
            titles.append(button.title);
        // The eight operate buttons survive the reset; they are fixed and not account data.
        QCOMPARE(titles, (QStringList {"预约", "取消", "付款", "锁场", "解锁", "加时", "固付", "固订"}));
        QCOMPARE(booking->statusLegend().size(), qsizetype(8));
        // The legend also stays: there are eight entries, and index 5 is checked by its text.
        QCOMPARE(booking->statusLegend().at(5).status, QStringLiteral("人工锁场"));
        QVERIFY(!booking->drawerOpen());
        QCOMPARE(booking->drawerIndex(), 0);
        QCOMPARE(booking->previousDrawerIndex(), 0);
        QCOMPARE(booking->forms().customerTypeLabel(), QStringLiteral("会员"));
        QVERIFY(booking->forms().nameInput.text().isEmpty() && booking->forms().paymentLabel().isEmpty());
        QVERIFY(booking->forms().paymentOptions().isEmpty() && booking->forms().batchGroundOptions().isEmpty());
        QVERIFY(booking->forms().batchStartOptions().isEmpty() && booking->forms().batchGroundId().isEmpty());
        QVERIFY(booking->forms().selectedCustomer().id.isEmpty() && !booking->forms().selectedCustomer().selected);
        QCOMPARE(booking->extendCount(), 0);
        QStringList weekdays;
        for (const WeekdayOption &day : booking->forms().weekdayOptions()) {
            weekdays.append(day.week + day.id);
            QVERIFY(!day.checked);
        }
        // Each option's label is joined to its id; ids run from 1 to 7, Monday first, all
        // unchecked.
        QCOMPARE(weekdays, (QStringList {"周一1", "周二2", "周三3", "周四4", "周五5", "周六6", "周日7"}));
    }

    // The first project becomes current; the grounds and the day are asked
    // for with its id; its pricing decides which grounds are rows.
    void theFirstProjectAndItsGrid()
    {
        // A plain local controller, not put in the registry, is enough when account reset is not
        // under test.
        BookingController booking;
        loadDay(booking);
        QCOMPARE(booking.currentProjectId(), QStringLiteral("5"));
        QCOMPARE(booking.slotDuration(), 60);
        QCOMPARE(booking.minBookingCount(), 2);
        // Hourly columns from 08:00 to 22:00 inclusive: 8 to 22 is 15 columns.
        QCOMPARE(booking.timeSlots().size(), qsizetype(15));
        QCOMPARE(booking.timeSlots().last().time, QStringLiteral("22:00"));
        // The service returned 1, 3 and "2"; only the template's grounds "1,2" remain, and the
        // string id "2" matches.
        QCOMPARE(groundIdsOf(booking.groundList()), (QStringList {"1", "2"}));
        QCOMPARE(booking.groundList().at(1).groundName, QStringLiteral("2号场"));
        QCOMPARE(booking.forms().batchGroundOptions().size(), qsizetype(2));
        QCOMPARE(booking.forms().batchGroundOptions().at(1).label, QStringLiteral("2号场"));
        QCOMPARE(booking.forms().batchStartOptions().size(), qsizetype(15));
        // The ends of the columns, the last one's (22:00 to 23:00) too.
        QCOMPARE(booking.forms().batchEndOptions().size(), qsizetype(15));
        // End options are each column's end: 08:00 plus 60 minutes is 09:00, and the last is 22:00
        // plus 60, 23:00.
        QCOMPARE(booking.forms().batchEndOptions().first().label, QStringLiteral("09:00"));
        QCOMPARE(booking.forms().batchEndOptions().last().label, QStringLiteral("23:00"));
        QStringList asked;
        for (const ScriptedHttpServer::Request &request : m_server->requests())
            asked.append(QString::fromUtf8(request.target));
        // The two paths spell the project key differently (projectid and projectId); both are
        // checked as full targets, so either spelling must stay.
        QVERIFY(asked.contains("/setting/get_venue_list?projectid=5&search="));
        QVERIFY(asked.contains("/booking/get_booking_info?date=2026-03-18&projectId=5"));

        // Ground 1, 12:00 is the order's; ground 2, 15:00 locked; ground 1,
        // 10:00 free at 60; 08:00 has passed.
        const CellMoment now = booking.cellMoment();
        // Column 4 is 08:00 plus four hours, 12:00, the start of order 31.
        const CellInfo booked = booking.cell(0, 4, now);
        QCOMPARE(booked.status, CellStatus::Paid);
        QCOMPARE(booked.text(), QStringLiteral("(会员)王五"));
        // Column 5, 13:00, lies inside the 12:00 to 14:00 order, so it resolves to the same order.
        QCOMPARE(booking.coveringOrder(0, 5)->orderId, QStringLiteral("31"));
        QCOMPARE(booking.cell(1, 7, now).status, CellStatus::Locked);
        // Column 2 is 10:00, free and after 09:30, so it shows the standard price.
        QCOMPARE(booking.cell(0, 2, now).text(), QStringLiteral("￥60.00"));
        // The check is on `shown`, not `status`: 08:00 is before 09:30, so the cell is displayed
        // as expired.
        QCOMPARE(booking.cell(0, 0, now).shown, CellStatus::Expired);
        // Looks up by ground id and time text rather than by row and column; 21:00 is the
        // second-to-last column.
        QCOMPARE(booking.getSelItemString("2", "21:00"), QStringLiteral("￥60.00"));
        QCOMPARE(booking.cellAt("2", "15:00", now)->status, CellStatus::Locked);
        // 23:00 is only an end time and not a column, so the lookup returns nothing.
        QVERIFY(!booking.cellAt("2", "23:00", now));
    }

    // The columns are the current project's hours, also when that project
    // is not the first of the list.
    void theSlotsAreTheCurrentProjects()
    {
        QByteArray noHours = kProjects;
        // Swaps project 6's opening and closing, so it opens at 11:00 and closes at 09:00 and has
        // no columns.
        noHours.replace(R"("startTime":32400,"endTime":39600)", R"("startTime":39600,"endTime":32400)");
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, noHours));
        BookingController booking;
        loadDay(booking);
        // Index 1 is project 6, whose id arrives as the string "6".
        booking.selectProject(1);
        QCOMPARE(booking.currentProjectId(), QStringLiteral("6"));
        // No columns at all, so the grid does not fall back to project 5's hours.
        QVERIFY(booking.timeSlots().isEmpty());
        // The hours of project 6 are set right in settings; the reload builds
        // its columns, not those of project 5.
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        // The reload keeps project 6 current; the wait is needed because the columns are built
        // only when the answer arrives.
        booking.loadProjectList();
        QTRY_COMPARE(timesOf(booking.timeSlots()), (QStringList {"09:00", "09:30", "10:00", "10:30", "11:00"}));
        QCOMPARE(booking.forms().batchStartOptions().size(), qsizetype(5));
        QCOMPARE(booking.slotDuration(), 30);
    }

    // A project tab takes that project's values, its grounds and its slots.
    void aProjectTab()
    {
        BookingController booking;
        loadDay(booking);
        // The scripts change before the tab so that the loads the tab starts get the other grounds
        // and an empty day.
        m_server->setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kOtherGrounds));
        m_server->setScript("/booking/get_booking_info",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"occupys":[],"orders":[]}})"));
        QVERIFY(booking.isGroundListLoaded());
        booking.selectProject(1);
        // Selecting the tab clears the grounds at once, before the new answer arrives, so old rows
        // never sit under new columns.
        QVERIFY(!booking.isGroundListLoaded() && booking.groundList().isEmpty());
        QCOMPARE(booking.currentProjectId(), QStringLiteral("6"));
        QCOMPARE(booking.slotDuration(), 30);
        QCOMPARE(booking.minBookingCount(), 1);
        // The columns come from the project values already held, so they are there without
        // waiting.
        QCOMPARE(timesOf(booking.timeSlots()), (QStringList {"09:00", "09:30", "10:00", "10:30", "11:00"}));
        // Ground 1 and 112 are not in "11,12"; the service's order stays.
        QTRY_COMPARE(groundIdsOf(booking.groundList()), (QStringList {"12", "11"}));
        QVERIFY(booking.isGroundListLoaded());
        QTRY_VERIFY(booking.isDayLoaded());
        // Row 0 is ground 12 and column 4 is 11:00. The expected 45.00 is half of the standard 90
        // for a 30-minute slot.
        QCOMPARE(booking.cell(0, 4, booking.cellMoment()).price, QStringLiteral("￥45.00"));
        QCOMPARE(booking.selectedDate(), QStringLiteral("2026-03-18"));
    }

    // The week strip, Monday to Sunday around the shown day, by calendar
    // days; the chevrons move it a week, and a reload brings it back.
    void theWeekStrip_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("weeksOn");
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QString>("sunday");
        // 2026-03-22 is a Sunday, so the strip runs back to Monday the 16th and that Sunday is its
        // last day.
        QTest::addRow("a Sunday") << "2026-03-22" << 0 << "2026-03-16"
                                  << "2026-03-22";
        QTest::addRow("a Monday") << "2026-03-02" << 0 << "2026-03-02"
                                  << "2026-03-08";
        QTest::addRow("the Monday after the clocks went forward") << "2026-03-30" << 0 << "2026-03-30"
                                                                  << "2026-04-05";
        // These rows fall on the Berlin clock changes, where a day has 23 or 25 hours.
        QTest::addRow("the Sunday they went forward") << "2026-03-29" << 0 << "2026-03-23"
                                                      << "2026-03-29";
        QTest::addRow("the Sunday they went back") << "2026-10-25" << 0 << "2026-10-19"
                                                   << "2026-10-25";
        // From Wednesday 2026-03-18: forward, forward and back nets one week, so the strip starts
        // on Monday the 23rd.
        QTest::addRow("next twice, back once") << "2026-03-18" << 1 << "2026-03-23"
                                               << "2026-03-29";
        QTest::addRow("back over the clocks' change") << "2026-04-01" << -1 << "2026-03-23"
                                                      << "2026-03-29";
        // One week on from the week of 2026-12-30 starts on Monday 2027-01-04 across the year's
        // end.
        QTest::addRow("over the year's end") << "2026-12-30" << 1 << "2027-01-04"
                                             << "2027-01-10";
    }

    void theWeekStrip()
    {
        QFETCH(QString, date);
        QFETCH(int, weeksOn);
        QFETCH(QString, monday);
        QFETCH(QString, sunday);
        BookingController booking;
        // Picking a date from the calendar both selects it and places the strip around it.
        booking.pickCalendarDate(date);
        if (weeksOn > 0) {
            booking.getNextWeek();
            booking.getNextWeek();
            booking.getLastWeek();
        } else if (weeksOn < 0) {
            booking.getLastWeek();
        }
        const QList<WeekModel> &week = booking.weekDays();
        QCOMPARE(week.size(), qsizetype(7));
        QCOMPARE(week.first().date, monday);
        QCOMPARE(week.last().date, sunday);
        QCOMPARE(week.first().weekday, QStringLiteral("周一"));
        QCOMPARE(week.last().weekday, QStringLiteral("周日"));
        for (qsizetype i = 0; i < week.size(); ++i)
            QCOMPARE(week.at(i).day, week.at(i).date.right(2));
        // The chevrons only move the strip; the selected date stays the one picked.
        QCOMPARE(booking.selectedDate(), date);
        if (weeksOn != 0) {
            // After the strip has moved, getCalendar must bring the week that holds the selected
            // date back.
            booking.getCalendar();
            QVERIFY(booking.weekDays().first().date <= date && date <= booking.weekDays().last().date);
        }
    }

    // A ground is wholly locked when the day's locks cover each of its
    // columns; never in a project without columns.
    void wholeGroundLocks_data()
    {
        QTest::addColumn<QByteArray>("locks");
        QTest::addColumn<int>("closing");
        QTest::addColumn<bool>("firstLocked");
        // Closing at 36000 (10:00) gives columns 08:00, 09:00 and 10:00; ground 1 has a lock at
        // each, one of them given as the string "1".
        QTest::addRow("every column of ground 1")
            << QByteArray(R"([{"groundId":1,"startTime":28800},{"groundId":"1","startTime":32400},
                             {"groundId":1,"startTime":36000},{"groundId":2,"startTime":28800}])")
            << 36000 << true;
        // The 09:00 column (32400) has no lock, so the ground is not wholly locked.
        QTest::addRow("one short") << QByteArray(
            R"([{"groundId":1,"startTime":28800},{"groundId":1,"startTime":36000}])")
                                   << 36000 << false;
        // Closing at 25200 (07:00) is before the 08:00 opening, so there are no columns, and an
        // empty set of columns must not count as all locked.
        QTest::addRow("no columns, no locks") << QByteArray("[]") << 25200 << false;
    }

    void wholeGroundLocks()
    {
        QFETCH(QByteArray, locks);
        QFETCH(int, closing);
        QFETCH(bool, firstLocked);
        QByteArray projects = kProjects;
        // Only project 5 has "endTime":79200, so only its closing changes; project 6 and the
        // templates keep theirs.
        projects.replace(QByteArray(R"("endTime":79200)"), QByteArray("\"endTime\":" + QByteArray::number(closing)));
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, projects));
        m_server->setScript("/booking/get_booking_info",
            ScriptedHttpServer::answer(200, R"({"code":200,"info":{"occupys":)" + locks + R"(,"orders":[]}})"));
        BookingController booking;
        loadDay(booking);
        QCOMPARE(booking.groundList().size(), qsizetype(2));
        QCOMPARE(booking.groundList().at(0).allLocked, firstLocked);
        QVERIFY(!booking.groundList().at(1).allLocked);
    }

    // An answer about the day or the project the user has left is dropped,
    // also when it comes before anything was asked for the new one: the
    // grid never shows another day's bookings.
    void answersForADayLeftAreDropped_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addRow("a day of the strip") << "day";
        QTest::addRow("a day of the calendar") << "calendar";
        QTest::addRow("today") << "today";
        QTest::addRow("another project") << "project";
    }

    void answersForADayLeftAreDropped()
    {
        QFETCH(QString, move);
        BookingController booking;
        // Today is 2026-03-18, so the test first moves to the 20th to make "today" a real move
        // away from the loaded day.
        if (move == "today")
            booking.pickCalendarDate(QStringLiteral("2026-03-20"));
        loadDay(booking);
        // The day is asked again; its answer comes late. Meanwhile the user
        // moves on, and the new grounds come later still.
        m_server->setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, dayOf("旧"), 300));
        booking.getGroundOrderInfo();
        // The day request must reach the server before the move, so that the answer that comes
        // back is for the day left.
        QTRY_VERIFY(lastAsked().startsWith("/booking/get_booking_info"));
        // The grounds take 900 ms, so the stale day answer arrives while the new grounds are still
        // pending.
        m_server->setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kOtherGrounds, 900));
        if (move == "day")
            booking.selectDay(QStringLiteral("2026-03-19"));
        else if (move == "calendar")
            booking.pickCalendarDate(QStringLiteral("2026-04-02"));
        else if (move == "today")
            booking.showToday();
        else
            booking.selectProject(1);
        // The move clears the day's bookings at once, before any answer.
        QVERIFY(booking.orderList().isEmpty() && booking.occupyList().isEmpty());
        QVERIFY(!booking.isDayLoaded());
        // The late answer is in; the grounds are still on their way.
        QTRY_COMPARE(NetworkTool::instance().exchangesInFlight(), 1);
        QVERIFY(booking.orderList().isEmpty());
        QVERIFY(!booking.isDayLoaded());
        // Either there are no rows yet, or column 10 (18:00) is not tappable, because the day is
        // not loaded.
        QVERIFY(booking.rowCount() == 0 || !booking.cell(0, 10, booking.cellMoment()).tappable);
        // The new day's own answer is shown.
        m_server->setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, dayOf("新")));
        QTRY_VERIFY(booking.isDayLoaded());
        QCOMPARE(booking.orderList().size(), qsizetype(1));
        QCOMPARE(booking.orderList().first().realName, QStringLiteral("新"));
    }

    // The grounds of a project the user has left do not replace those of the
    // project shown.
    void groundsOfAProjectLeftAreDropped()
    {
        BookingController booking;
        loadDay(booking);
        // Reselecting project 5 asks for its grounds with a 400 ms delay.
        m_server->setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kGrounds, 400));
        booking.selectProject(0);
        // Waits until that request has been sent, so the switch below happens while it is in
        // flight.
        QTRY_VERIFY(lastAsked().startsWith("/setting/get_venue_list"));
        m_server->setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kOtherGrounds));
        booking.selectProject(1);
        QTRY_COMPARE(groundIdsOf(booking.groundList()), (QStringList {"12", "11"}));
        // Lets the slow answer for project 5 arrive; the check after it shows that it was dropped.
        QVERIFY(settle());
        QCOMPARE(groundIdsOf(booking.groundList()), (QStringList {"12", "11"}));
    }

    // A reload of the shown day that fails keeps what the grid shows.
    void aFailedReloadKeepsTheDay()
    {
        BookingController booking;
        loadDay(booking);
        // The reload gets a code 500 body.
        m_server->setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, kRefused));
        booking.getGroundOrderInfo();
        QVERIFY(settle());
        QCOMPARE(booking.orderList().size(), qsizetype(1));
        QVERIFY(booking.isDayLoaded());
        // The row built from the earlier answer keeps its lock state as well as the orders.
        QVERIFY(booking.groundList().at(0).allLocked == false);
    }

    // A reload goes on as far as its answers allow: the grounds of the
    // project current then are asked for whatever the projects' answer, the
    // day after any answer to the grounds but after none when no answer
    // came; and what the grid shows stays.
    void aReloadGoesOnAsFarAsItsAnswers_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<ScriptedHttpServer::Script>("script");
        QTest::addColumn<qsizetype>("daysAsked");
        // The server closes the connection partway through the body, so the client gets no
        // complete answer, unlike a refusal, which is a full answer.
        const auto cut = [](const QByteArray &body) {
            return ScriptedHttpServer::script(ScriptedHttpServer::Behaviour::CloseMidBody, body);
        };
        QTest::addRow("the projects refused")
            << QByteArray("/setting/get_project") << ScriptedHttpServer::answer(200, kRefused) << qsizetype(1);
        QTest::addRow("no answer to the projects")
            << QByteArray("/setting/get_project") << cut(kProjects) << qsizetype(1);
        QTest::addRow("the grounds refused")
            << QByteArray("/setting/get_venue_list") << ScriptedHttpServer::answer(200, kRefused) << qsizetype(1);
        // This is the only row with no day request: a refused grounds answer still leads on to the
        // day, but a cut one does not.
        QTest::addRow("no answer to the grounds")
            << QByteArray("/setting/get_venue_list") << cut(kGrounds) << qsizetype(0);
    }

    void aReloadGoesOnAsFarAsItsAnswers()
    {
        QFETCH(QByteArray, path);
        QFETCH(ScriptedHttpServer::Script, script);
        QFETCH(qsizetype, daysAsked);
        BookingController booking;
        loadDay(booking);
        m_server->setScript(path, script);
        // Clears the requests recorded by loadDay, so the counts below cover only the reload.
        m_server->clearRequests();
        booking.loadProjectList();
        QVERIFY(settle());
        // In each row the grounds are asked once, with the project current before the reload, even
        // when the projects' answer failed.
        QCOMPARE(m_server->requestsTo("/setting/get_venue_list").size(), qsizetype(1));
        QCOMPARE(m_server->requestsTo("/booking/get_booking_info").size(), daysAsked);
        // Whatever failed, the two projects, the two rows and the loaded day from before all stay.
        QCOMPARE(booking.projectList().size(), qsizetype(2));
        QCOMPARE(groundIdsOf(booking.groundList()), (QStringList {"1", "2"}));
        QVERIFY(booking.isDayLoaded());
        QCOMPARE(booking.orderList().size(), qsizetype(1));
    }

    // Every move to another day or project empties the selection.
    void movingOnEmptiesTheSelection_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addRow("a project tab") << "project";
        // Reselecting the project already current still counts as a move.
        QTest::addRow("the current project's tab") << "same project";
        QTest::addRow("a day of the calendar") << "calendar";
        QTest::addRow("a day of the strip") << "day";
        QTest::addRow("today") << "today";
    }

    void movingOnEmptiesTheSelection()
    {
        QFETCH(QString, move);
        BookingController booking;
        loadDay(booking);
        booking.tapCell(0, 3);
        QCOMPARE(booking.selectedSlots().size(), qsizetype(1));
        // The spy starts after the first tap, so it counts only what the move emits.
        QSignalSpy selection(&booking, &BookingController::selectionChanged);
        if (move == "project")
            booking.selectProject(1);
        else if (move == "same project")
            booking.selectProject(0);
        else if (move == "calendar")
            booking.pickCalendarDate(QStringLiteral("2026-03-25"));
        else if (move == "day")
            booking.selectDay(QStringLiteral("2026-03-19"));
        else
            booking.showToday();
        QVERIFY(booking.selectedSlots().isEmpty());
        // Exactly one change signal per move, not one per cleared cell or per step of the move.
        QCOMPARE(selection.count(), 1);
        QCOMPARE(booking.calculatePrice(), QStringLiteral("0.00"));
    }

    // Taps on the grid: the selection rules, their warnings, the order card;
    // a tap tells only the cells it changes.
    void tappingCells()
    {
        RecordingFeedback feedback;
        // The day's answer is delayed 300 ms, which leaves a window where the rows exist but the
        // bookings do not.
        m_server->setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, dayOf(), 300));
        BookingController booking;
        booking.loadData();
        // Rows come from the grounds answer, which is not delayed, so they appear before the day
        // is loaded.
        QTRY_COMPARE(booking.rowCount(), 2);
        // Before the day's bookings are in, nothing can be chosen.
        booking.tapCell(0, 3);
        QVERIFY(booking.selectedSlots().isEmpty());
        QTRY_VERIFY(booking.isDayLoaded());
        QVERIFY(settle());

        // These spies start after loading, so any count they show comes from taps alone.
        QSignalSpy selection(&booking, &BookingController::selectionChanged);
        QSignalSpy day(&booking, &BookingController::dayBookingsChanged);
        QSignalSpy grounds(&booking, &BookingController::groundsChanged);
        QSignalSpy slots(&booking, &BookingController::timeSlotsChanged);
        booking.tapCell(0, 2); // 10:00
        booking.tapCell(0, 3); // 11:00
        QCOMPARE(booking.selectedSlots().size(), qsizetype(2));
        QCOMPARE(booking.selectedSlots().first().price, QStringLiteral("￥60.00"));
        // Two free 60-minute slots at the 60 standard price: 2 times 60 is 120.00.
        QCOMPARE(booking.calculatePrice(), QStringLiteral("120.00"));
        QCOMPARE(selection.count(), 2);
        // The second tap reports only cell (0, 3); cell (0, 2) was already selected.
        QCOMPARE(selection.at(1).at(0).value<QList<GridCell>>(), (QList<GridCell> {{0, 3}}));
        QVERIFY(booking.cell(0, 3, booking.cellMoment()).selected);
        booking.tapCell(0, 5); // 13:00, booked: the whole order
        QCOMPARE(booking.selectedSlots().size(), qsizetype(2));
        QCOMPARE(booking.selectedSlots().at(1).time, QStringLiteral("13:00"));
        // Tapping the booked cell replaces the two free slots with the order's slots. The signal
        // lists the cleared cells at 10:00 and 11:00 and the order's 12:00 and 13:00.
        QCOMPARE(selection.at(2).at(0).value<QList<GridCell>>(), (QList<GridCell> {{0, 2}, {0, 3}, {0, 4}, {0, 5}}));
        QVERIFY(booking.orderInfoVisible());
        QCOMPARE(booking.orderInfoName(), QStringLiteral("王五"));
        QCOMPARE(booking.orderInfoMobile(), QStringLiteral("13900000001"));
        QCOMPARE(booking.orderInfoStatus(), QStringLiteral("已支付"));
        booking.tapCell(1, 7); // ground 2, locked 15:00
        // Tapping the locked cell replaces the order's selection with the lock, and the order card
        // is hidden.
        QCOMPARE(booking.selectedSlots().first().locked(), 1);
        QVERIFY(!booking.orderInfoVisible());
        booking.tapCell(0, 8);
        // Column 8 is 16:00 and column 10 is 18:00; the 17:00 column between them is not chosen,
        // so the tap is refused with a toast.
        booking.tapCell(0, 10); // two hours on from 16:00
        QCOMPARE(feedback.lastToast(), SelectionRules::kChooseAdjacent);
        QCOMPARE(booking.selectedSlots().size(), qsizetype(1));
        // Expired: 08:00 has passed at 09:30.
        booking.tapCell(0, 0);
        // The selection is still 16:00 alone: neither the refused tap nor the expired one changed
        // it.
        QCOMPARE(booking.selectedSlots().first().time, QStringLiteral("16:00"));
        // Taps change only the selection; the day, grounds and columns never signal.
        QCOMPARE(day.count() + grounds.count() + slots.count(), 0);
    }

    // The payment options: "会员卡" first, then the methods switched on.
    void paymentOptions()
    {
        m_server->setScript("/setting/get_payment_pattern", ScriptedHttpServer::answer(200, R"({"code":200,"info":[
                {"id":3,"typeName":"现金","status":1},{"id":"9","typeName":"微信","status":1}]})"));
        BookingController booking;
        booking.forms().getPaymentPatternListData();
        QTRY_COMPARE(booking.forms().paymentOptions().size(), qsizetype(3));
        // The request asks the service for available methods only, through the availableOnly=1
        // query.
        QCOMPARE(lastAsked(), QByteArray("/setting/get_payment_pattern?availableOnly=1"));
        QCOMPARE(booking.forms().paymentOptions().at(0).label, QStringLiteral("会员卡"));
        QCOMPARE(booking.forms().paymentOptions().at(2).label, QStringLiteral("微信"));
        // Loading the options does not choose one; the label stays empty until a choice is made.
        QVERIFY(booking.forms().paymentLabel().isEmpty());
        booking.forms().choosePaymentOption(2);
        QCOMPARE(booking.forms().paymentLabel(), QStringLiteral("微信"));
        // The id arrived as the string "9" and is kept as text.
        QCOMPARE(booking.forms().selectedPayId(), QStringLiteral("9"));
        QCOMPARE(booking.forms().priceUnit(), QStringLiteral("元"));
        // Option 0 is the card entry. Choosing it clears the pay id and the price unit set by the
        // previous choice.
        booking.forms().choosePaymentOption(0);
        QCOMPARE(booking.forms().paymentLabel(), QStringLiteral("会员卡"));
        QVERIFY(booking.forms().selectedPayId().isEmpty() && booking.forms().priceUnit().isEmpty());
        QVERIFY(booking.forms().cardLabel().isEmpty() && booking.forms().selectedCardId().isEmpty());
    }

    // The payment choices follow the catalogue's list once they were asked
    // for, and not before; a refused load leaves them as they were.
    void paymentChoicesFollowTheCatalogue()
    {
        BookingController booking;
        VenueCatalogue &catalogue = VenueCatalogue::instance();
        // The catalogue already holds a method before anything was asked, yet the options stay
        // empty.
        catalogue.setAvailablePaymentMethodsForTesting({PaymentPatternModel {"3", "现金", "1"}});
        QVERIFY(booking.forms().paymentOptions().isEmpty());
        // This path is not scripted, so the fallback refusal answers it.
        booking.forms().getPaymentPatternListData();
        QVERIFY(settle());
        // After the refused answer, the options are still empty and not filled from the catalogue.
        QVERIFY(booking.forms().paymentOptions().isEmpty());
        // Once asked for, the options follow a change in the catalogue without another request.
        catalogue.setAvailablePaymentMethodsForTesting(
            {PaymentPatternModel {"3", "现金", "1"}, PaymentPatternModel {"9", "微信", "1"}});
        QStringList labels;
        for (const PaymentOption &option : booking.forms().paymentOptions())
            labels.append(option.label);
        QCOMPARE(labels, (QStringList {"会员卡", "现金", "微信"}));
        QCOMPARE(booking.forms().paymentOptions().at(2).id, QStringLiteral("9"));
    }

    // The fixed-booking forms' ground and time choices.
    void fixedBookingChoices()
    {
        BookingController booking;
        loadDay(booking);
        // Ground index 1 is ground 2. Start index 2 is 10:00 (08:00, 09:00, 10:00). End index 1 is
        // labelled 10:00, yet the expected end is 12:00, the 10:00 start plus the project's two
        // 60-minute slots.
        booking.forms().chooseBatchGround(1);
        booking.forms().chooseBatchStartTime(2);
        booking.forms().chooseBatchEndTime(1);
        QCOMPARE(booking.forms().batchGroundName(), QStringLiteral("2号场"));
        QCOMPARE(booking.forms().batchGroundId(), QStringLiteral("2"));
        QCOMPARE(booking.forms().batchStartTime(), QStringLiteral("10:00"));
        QCOMPARE(booking.forms().batchEndTime(), QStringLiteral("12:00"));
    }

private:
    // Both waits are needed: the day and the rows come from separate answers, either of which can
    // finish first. settle then lets the remaining exchanges finish.
    void loadDay(BookingController &booking)
    {
        booking.loadData();
        QTRY_VERIFY(booking.isDayLoaded());
        QTRY_COMPARE(booking.rowCount(), 2);
        QVERIFY(settle());
    }

    // Returns an empty array when nothing was asked, so callers can use startsWith without
    // checking for empty.
    QByteArray lastAsked() const
    {
        const QList<ScriptedHttpServer::Request> requests = m_server->requests();
        return requests.isEmpty() ? QByteArray() : requests.last().target;
    }

    // Read by the clock hook installed in initTestCase and reset by init before each test.
    QDateTime m_now;
    // Recreated for each test so that scripts and recorded requests never carry over between
    // tests.
    std::unique_ptr<ScriptedHttpServer> m_server;
};

// Runs the tests under a non-GUI application; the moc include below is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBookingController)
#include "test_booking_controller.moc"
