/*
 * Builds days of locks and orders from JSON text, lays them over a BookingGrid and checks what
 * each cell answers, and tests the rule functions the grid and the booking operations share. The
 * helpers write JSON by hand, with "HH:mm" times turned into seconds of the day, decode it through
 * the types' own fromJson, and stop the run with qFatal when test input will not decode, so a bad
 * row cannot pass as an empty grid. gridOf lays out the grid, then sets its prices, then its
 * bookings, and the tests that build grids of their own keep that order. The rest call the price,
 * extension, total, whole-ground lock, keyboard-cell and naming rules directly.
 */
#include "common/json.h"
#include "common/time_utils.h"
#include "extension/hex_color.h"
#include "pages/primary/booking/booking_grid_logic.h"
#include "pages/primary/booking/booking_operations_logic.h"

#include <QTest>

#include <optional>

// The cells of the booking grid: status by locks and orders, what a cell
// shows at a given time, labels, prices, badges and totals.

namespace {

// Test JSON that does not parse stops the whole run, so a typo in a table shows at once instead of
// reading as an empty day.
Json parsed(const QByteArray &text)
{
    std::optional<Json> json = JsonUtils::parse(text);
    if (!json)
        qFatal("test JSON does not parse: %s", text.constData());
    return *json;
}

// An order of the day: ground, "HH:mm" span, and the fields the cells read;
// a value of -1 leaves that key out.
QByteArray order(const QByteArray &id, const QByteArray &ground, const QString &from, const QString &to, int status,
    int customerType, int fixedBooking = 0, int fixedMark = 0, const QByteArray &name = "张三")
{
    // Times go in as seconds of the day: "09:00" becomes 32400 and "10:00" 36000, the numbers the
    // hand-written rows further down use.
    QByteArray text = "{\"orderId\":" + id + ",\"groundId\":" + ground + ",\"startTime\":"
        + QByteArray::number(getTimeSecs(from)) + ",\"endTime\":" + QByteArray::number(getTimeSecs(to));
    // A negative value leaves the key out, so -1 makes an order with no status or no customer
    // type; 0 is still written out.
    const auto add = [&text](const char *key, int value) {
        if (value >= 0)
            text += QByteArray(",\"") + key + "\":" + QByteArray::number(value);
    };
    add("statusId", status);
    add("customerType", customerType);
    // Both spellings of the fixed flag are written, each from its own argument; the rows below
    // show that the status reads fixedBooking and the label reads fixed_booking.
    add("fixedBooking", fixedBooking);
    add("fixed_booking", fixedMark);
    return text + ",\"realName\":\"" + name + "\"}";
}

// The ground is spliced in as raw JSON, so passing "\"1\"" gives a ground id sent as text instead
// of a number.
QByteArray lock(const QByteArray &ground, const QString &at)
{
    return "{\"groundId\":" + ground + ",\"startTime\":" + QByteArray::number(getTimeSecs(at)) + "}";
}

// A refused day stops the run, as every day built here is meant to be valid; the refusal rows go
// to DayBookings::fromJson directly.
DayBookings day(const QList<QByteArray> &locks, const QList<QByteArray> &orders)
{
    const QByteArray text = "{\"occupys\":[" + QByteArrayList(locks).join(',') + "],\"orders\":["
        + QByteArrayList(orders).join(',') + "]}";
    std::optional<DayBookings> bookings = DayBookings::fromJson(parsed(text));
    if (!bookings)
        qFatal("test day is refused: %s", text.constData());
    return *bookings;
}

// Each ground is taken as decoded; the lists here are all well formed.
QList<GroundRow> grounds(const QByteArray &list)
{
    QList<GroundRow> rows;
    for (const Json &ground : parsed(list))
        rows.append(*GroundRow::fromJson(ground));
    return rows;
}

QList<TemplateEntry> templates(const QByteArray &list)
{
    QList<TemplateEntry> entries;
    // The list is walked as JsonViews, and TemplateEntry::fromJson gives each entry itself, not an
    // optional.
    for (const JsonView entry : static_cast<const JsonView &>(parsed(list)))
        entries.append(TemplateEntry::fromJson(entry));
    return entries;
}

// Grounds 1 ("A"), "2" ("B") and 5 ("C"), half-hour slots from 08:00 to
// 12:00, priced 8-12 at 50 an hour.
BookingGrid gridOf(const DayBookings &bookings, int duration = 30)
{
    BookingGrid grid;
    // Slots include their end, as the 24:00 rows below rely on, so 08:00 to 12:00 by half hours
    // makes nine columns, 08:00 at column 0 and 10:00 at column 4.
    grid.setLayout(grounds(R"([{"id":1,"groundName":"A"},{"id":"2","groundName":"B"},{"id":5,"groundName":"C"}])"),
        SlotRules::buildTimeSlots(8 * 3600, 12 * 3600, duration));
    // 50 an hour over a 30-minute slot is the ￥25.00 a free cell shows.
    grid.setPrices(
        templates(R"([{"grounds":"1,2,5","items":[{"startTime":8,"endTime":12,"standardPrice":50}]}])"), duration);
    grid.setBookings(bookings.occupys, bookings.orders);
    return grid;
}

} // namespace

class TestBookingCells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What a cell's status and label are, by the locks and orders covering it.
    void statusAndLabel_data()
    {
        QTest::addColumn<QList<QByteArray>>("locks");
        QTest::addColumn<QList<QByteArray>>("orders");
        QTest::addColumn<QString>("ground");
        QTest::addColumn<QString>("time");
        QTest::addColumn<CellStatus>("status");
        QTest::addColumn<QString>("label");
        // The orderId of the order the grid counts as covering the cell; empty when none does.
        QTest::addColumn<QString>("coveringOrder");

        // Order 7 on ground 1 from 09:00 to 11:00, status 2, customer type 0: it covers the slots
        // 09:00 to 10:30, and its end is excluded.
        const QByteArray paid = order("7", "1", "09:00", "11:00", 2, 0);
        QTest::addRow("an order covers its first slot") << QList<QByteArray> {} << QList<QByteArray> {paid} << "1"
                                                        << "09:00" << CellStatus::Paid << "(散客)张三"
                                                        << "7";
        QTest::addRow("and its last") << QList<QByteArray> {} << QList<QByteArray> {paid} << "1"
                                      << "10:30" << CellStatus::Paid << "(散客)张三"
                                      << "7";
        QTest::addRow("but not the slot at its end") << QList<QByteArray> {} << QList<QByteArray> {paid} << "1"
                                                     << "11:00" << CellStatus::Free << ""
                                                     << "";
        QTest::addRow("nor a slot of another ground") << QList<QByteArray> {} << QList<QByteArray> {paid} << "2"
                                                      << "09:00" << CellStatus::Free << ""
                                                      << "";
        // A lock on a booked slot makes it Locked, while the label and covering order still come
        // from the order.
        QTest::addRow("a lock beats an order")
            << QList<QByteArray> {lock("1", "10:00")} << QList<QByteArray> {paid} << "1"
            << "10:00" << CellStatus::Locked << "(散客)张三"
            << "7";
        QTest::addRow("a lock alone") << QList<QByteArray> {lock("\"1\"", "08:30")} << QList<QByteArray> {} << "1"
                                      << "08:30" << CellStatus::Locked << ""
                                      << "";
        // Ground ids compare as text: "5" sent as a string matches the row of the numeric id 5;
        // status 1 with customer type 1 gives Unpaid with the (会员) label.
        QTest::addRow("ground ids compare as text")
            << QList<QByteArray> {} << QList<QByteArray> {order("8", "\"5\"", "08:00", "09:00", 1, 1)} << "5"
            << "08:00" << CellStatus::Unpaid << "(会员)张三"
            << "8";
        // Status 3 gives ExtendTimeUnpaid.
        QTest::addRow("extension unpaid, member")
            << QList<QByteArray> {} << QList<QByteArray> {order("9", "1", "09:00", "10:00", 3, 1)} << "1"
            << "09:30" << CellStatus::ExtendTimeUnpaid << "(会员)张三"
            << "9";
        // With both fixed flags set, status 2 becomes LongTimePaid and status 1 LongTimeUnpaid,
        // with the (固) label; status 3 stays ExtendTimeUnpaid and takes (加时) instead.
        QTest::addRow("fixed and paid") << QList<QByteArray> {}
                                        << QList<QByteArray> {order("10", "1", "09:00", "10:00", 2, 0, 1, 1)} << "1"
                                        << "09:00" << CellStatus::LongTimePaid << "(固)张三"
                                        << "10";
        QTest::addRow("fixed and unpaid")
            << QList<QByteArray> {} << QList<QByteArray> {order("10", "1", "09:00", "10:00", 1, 1, 1, 1)} << "1"
            << "09:00" << CellStatus::LongTimeUnpaid << "(固)张三"
            << "10";
        QTest::addRow("fixed, extension unpaid")
            << QList<QByteArray> {} << QList<QByteArray> {order("10", "1", "09:00", "10:00", 3, 1, 1, 1)} << "1"
            << "09:00" << CellStatus::ExtendTimeUnpaid << "(加时)张三"
            << "10";
        // The two flags act apart: fixedBooking alone gives the fixed colour with the customer
        // label, fixed_booking alone gives the (固) label over the plain Paid colour.
        QTest::addRow("the colour reads fixedBooking")
            << QList<QByteArray> {} << QList<QByteArray> {order("11", "1", "09:00", "10:00", 2, 0, 1, 0)} << "1"
            << "09:00" << CellStatus::LongTimePaid << "(散客)张三"
            << "11";
        QTest::addRow("the label reads fixed_booking")
            << QList<QByteArray> {} << QList<QByteArray> {order("11", "1", "09:00", "10:00", 2, 0, 0, 1)} << "1"
            << "09:00" << CellStatus::Paid << "(固)张三"
            << "11";
        // Status 5 gives no booked colour: the cell is Free though the order covers it; with the
        // fixed flags it has no label either, without them it keeps the customer label.
        QTest::addRow("a fixed booking of another status has no label")
            << QList<QByteArray> {} << QList<QByteArray> {order("12", "1", "09:00", "10:00", 5, 1, 1, 1)} << "1"
            << "09:00" << CellStatus::Free << ""
            << "12";
        QTest::addRow("another status is free")
            << QList<QByteArray> {} << QList<QByteArray> {order("13", "1", "09:00", "10:00", 5, 1)} << "1"
            << "09:00" << CellStatus::Free << "(会员)张三"
            << "13";
        // A status sent as the text "2" reads as 2; a text that is no number reads as no status,
        // leaving the cell Free.
        QTest::addRow("a status sent as text reads as its number")
            << QList<QByteArray> {}
            << QList<
                   QByteArray> {R"({"orderId":14,"groundId":1,"startTime":32400,"endTime":36000,"statusId":"2","customerType":0,"realName":"李四"})"}
            << "1"
            << "09:00" << CellStatus::Paid << "(散客)李四"
            << "14";
        QTest::addRow("a status of a text that is no number is none")
            << QList<QByteArray> {}
            << QList<
                   QByteArray> {R"({"orderId":16,"groundId":1,"startTime":32400,"endTime":36000,"statusId":"已付","customerType":0,"realName":"李四"})"}
            << "1"
            << "09:00" << CellStatus::Free << "(散客)李四"
            << "16";
        // A customer type outside the known ones gives no label, though the status still colours
        // the cell.
        QTest::addRow("a customer type of no kind gives no label")
            << QList<QByteArray> {} << QList<QByteArray> {order("15", "1", "09:00", "10:00", 2, 7)} << "1"
            << "09:00" << CellStatus::Paid << ""
            << "15";
        // Where orders overlap, the later one in the list decides status, label and covering
        // order: at 09:30 order 21 wins over order 20.
        QTest::addRow("the later covering order decides")
            << QList<QByteArray> {}
            << QList<QByteArray> {order("20", "1", "09:00", "10:00", 2, 0, 0, 0, "甲"),
                   order("21", "1", "09:30", "10:30", 1, 1, 0, 0, "乙")}
            << "1"
            << "09:30" << CellStatus::Unpaid << "(会员)乙"
            << "21";
        // A later order whose status gives no colour still becomes the covering order, while the
        // cell keeps the earlier order's colour and label.
        QTest::addRow("a later order of another status keeps the colour")
            << QList<QByteArray> {}
            << QList<QByteArray> {order("20", "1", "09:00", "10:00", 2, 0, 0, 0, "甲"),
                   order("22", "1", "09:00", "10:00", 5, -1, 0, 0, "乙")}
            << "1"
            << "09:00" << CellStatus::Paid << "(散客)甲"
            << "22";
    }

    void statusAndLabel()
    {
        QFETCH(QList<QByteArray>, locks);
        QFETCH(QList<QByteArray>, orders);
        QFETCH(QString, ground);
        QFETCH(QString, time);
        QFETCH(CellStatus, status);
        QFETCH(QString, label);
        QFETCH(QString, coveringOrder);
        const DayBookings bookings = day(locks, orders);
        const BookingGrid grid = gridOf(bookings);
        // rowOf and columnOf find the ground and slot by their text, and each row here names a
        // ground and time that the grid has.
        const int row = grid.rowOf(ground);
        const int column = grid.columnOf(time);
        QVERIFY(row >= 0 && column >= 0);
        QCOMPARE(grid.status(row, column), status);
        QCOMPARE(grid.label(row, column), label);
        const int covering = grid.coveringOrder(row, column);
        // coveringOrder gives an index into the grid's orders, or a negative number for none.
        QCOMPARE(covering < 0 ? QString() : grid.orders().at(covering).orderId, coveringOrder);
        // What the cell shows on a later day: the label when booked or locked,
        // the price when free.
        const CellInfo info = grid.cell(row, column, CellMoment {});
        QCOMPARE(info.shown, status);
        // A free cell shows its price; booked and locked cells show their label.
        QCOMPARE(info.text(), status == CellStatus::Free ? QStringLiteral("￥25.00") : label);
        // The lock image appears on locked cells and on no others.
        QCOMPARE(info.showsLockImage(), status == CellStatus::Locked);
    }

    // What a cell shows by the clock: free slots of earlier days and those of
    // today that began before the current minute are expired.
    void shownByTheClock_data()
    {
        QTest::addColumn<QString>("shownDate");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("time");
        QTest::addColumn<CellStatus>("shown");
        QTest::addColumn<QString>("text");

        const QDate today(2026, 3, 18);
        const auto at = [today](int h, int m, int s) { return QDateTime(today, QTime(h, m, s)); };
        // A free slot turns Expired once the current minute passes its start: the 10:00 slot is
        // still free at 10:00:40 and expired at 10:01:00, while 10:30 stays free.
        QTest::addRow("today's 10:00 at 10:00:40")
            << "2026-03-18" << at(10, 0, 40) << "10:00" << CellStatus::Free << "￥25.00";
        QTest::addRow("today's 10:00 at 10:01:00")
            << "2026-03-18" << at(10, 1, 0) << "10:00" << CellStatus::Expired << "";
        QTest::addRow("today's 10:30 at 10:01:00")
            << "2026-03-18" << at(10, 1, 0) << "10:30" << CellStatus::Free << "￥25.00";
        // Booked and locked cells keep their status after their time; a locked cell shows no text,
        // as the lock image stands there.
        QTest::addRow("today's booked 09:00 at 10:01")
            << "2026-03-18" << at(10, 1, 0) << "09:00" << CellStatus::Paid << "(散客)张三";
        QTest::addRow("today's locked 08:00 at 10:01")
            << "2026-03-18" << at(10, 1, 0) << "08:00" << CellStatus::Locked << "";
        // Every free slot of an earlier day is expired, even just after midnight, and a later
        // day's slot is still free late at night.
        QTest::addRow("yesterday's free 11:30 in the morning")
            << "2026-03-17" << at(0, 5, 0) << "11:30" << CellStatus::Expired << "";
        QTest::addRow("yesterday's booked 09:30")
            << "2026-03-17" << at(0, 5, 0) << "09:30" << CellStatus::Paid << "(散客)张三";
        QTest::addRow("tomorrow's 08:30 late at night")
            << "2026-03-19" << at(23, 59, 0) << "08:30" << CellStatus::Free << "￥25.00";
        QTest::addRow("a day of last year") << "2025-12-31" << at(10, 0, 0) << "11:00" << CellStatus::Expired << "";
    }

    void shownByTheClock()
    {
        QFETCH(QString, shownDate);
        QFETCH(QDateTime, now);
        QFETCH(QString, time);
        QFETCH(CellStatus, shown);
        QFETCH(QString, text);
        // Ground 1, the grid's row 0, is locked at 08:00 and has a paid order from 09:00 to 10:00.
        const BookingGrid grid = gridOf(day({lock("1", "08:00")}, {order("1", "1", "09:00", "10:00", 2, 0)}));
        const CellInfo info = grid.cell(0, grid.columnOf(time), CellMoment::at(shownDate, now));
        QCOMPARE(info.shown, shown);
        // Only expired cells refuse a tap.
        QCOMPARE(info.tappable, shown != CellStatus::Expired);
        QCOMPARE(info.text(), text);
    }

    // The price of a slot, by the rule and as the grid lays it out: a period
    // runs from its start up to its end, so the slot on an hour two periods
    // share is the later one's, and the slot at the end of the day's last
    // period is that period's.
    void prices_data()
    {
        QTest::addColumn<QByteArray>("templates");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("ground");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("price");

        // Grounds 1 and 2 as the demo's badminton (50, 80 from noon, 100 from
        // six), ground 3 by a template of its own with other edges, ground 4
        // by one period over the whole day.
        const QByteArray day = R"([
            {"grounds":"1,2","items":[{"startTime":0,"endTime":12,"standardPrice":50},
                {"startTime":12,"endTime":18,"standardPrice":80},{"startTime":18,"endTime":24,"standardPrice":100}]},
            {"grounds":"3","items":[{"startTime":0,"endTime":9,"standardPrice":30},
                {"startTime":9,"endTime":20,"standardPrice":60},{"startTime":20,"endTime":24,"standardPrice":90}]},
            {"grounds":"4","items":[{"startTime":0,"endTime":24,"standardPrice":70}]}])";
        // One row of the boundary table; every row shares the same template text.
        struct Edge {
            const char *name;
            int duration;
            const char *ground;
            const char *time;
            const char *price;
        };
        // A slot's price is the hourly price scaled to its length: a half-hour slot of an 80
        // period costs 40.00, one of a 100 period 50.00.
        const Edge edges[] = {
            {"hourly: the day's first slot", 60, "1", "00:00", "￥50.00"},
            {"hourly: just before noon", 60, "1", "11:00", "￥50.00"},
            {"hourly: at noon, the afternoon's", 60, "2", "12:00", "￥80.00"},
            {"hourly: just after noon", 60, "1", "13:00", "￥80.00"},
            {"hourly: just before six", 60, "1", "17:00", "￥80.00"},
            {"hourly: at six, the evening's", 60, "1", "18:00", "￥100.00"},
            {"hourly: just after six", 60, "2", "19:00", "￥100.00"},
            {"hourly: the last hour", 60, "1", "23:00", "￥100.00"},
            {"hourly: 24:00 takes the last period", 60, "1", "24:00", "￥100.00"},
            {"half-hourly: just before noon", 30, "1", "11:30", "￥25.00"},
            {"half-hourly: at noon", 30, "1", "12:00", "￥40.00"},
            {"half-hourly: just after noon", 30, "2", "12:30", "￥40.00"},
            {"half-hourly: just before six", 30, "1", "17:30", "￥40.00"},
            {"half-hourly: at six", 30, "1", "18:00", "￥50.00"},
            {"half-hourly: just after six", 30, "1", "18:30", "￥50.00"},
            {"half-hourly: 24:00 takes the last period", 30, "2", "24:00", "￥50.00"},
            {"own template: just before nine", 60, "3", "08:00", "￥30.00"},
            {"own template: at nine", 60, "3", "09:00", "￥60.00"},
            {"own template: noon is no edge of it", 60, "3", "12:00", "￥60.00"},
            {"own template: six is no edge of it", 60, "3", "18:00", "￥60.00"},
            {"own template: at eight", 60, "3", "20:00", "￥90.00"},
            {"own template, half-hourly: just before nine", 30, "3", "08:30", "￥15.00"},
            {"own template, half-hourly: at nine", 30, "3", "09:00", "￥30.00"},
            {"own template, half-hourly: just after eight", 30, "3", "20:30", "￥45.00"},
            {"one period: the first slot", 60, "4", "00:00", "￥70.00"},
            {"one period: noon", 60, "4", "12:00", "￥70.00"},
            {"one period: 24:00", 60, "4", "24:00", "￥70.00"},
            {"one period, half-hourly: 23:30", 30, "4", "23:30", "￥35.00"},
        };
        for (const Edge &edge : edges)
            QTest::addRow("%s", edge.name) << day << edge.duration << edge.ground << edge.time << edge.price;

        // Periods that leave hours of the day unpriced.
        const QByteArray part = R"([{"grounds":"1,2","items":[{"startTime":8,"endTime":12,"standardPrice":50},
                                   {"startTime":14,"endTime":18,"standardPrice":80}]}])";
        // Where no period covers the slot, the price is the bare "￥": before the first period, in
        // the gap, and after the last.
        QTest::addRow("before every period") << part << 60 << "1"
                                             << "07:00"
                                             << "￥";
        // 12:00 ends the morning period, but as a gap follows it gets no price; only the end of
        // the day's last period, 18:00 here, takes that period's price.
        QTest::addRow("the end of a period followed by a gap") << part << 60 << "1"
                                                               << "12:00"
                                                               << "￥";
        QTest::addRow("in the gap") << part << 60 << "1"
                                    << "13:00"
                                    << "￥";
        QTest::addRow("the end of the last period") << part << 60 << "1"
                                                    << "18:00"
                                                    << "￥80.00";
        QTest::addRow("after the last period") << part << 60 << "1"
                                               << "19:00"
                                               << "￥";
        // A ground no entry lists has no price.
        QTest::addRow("a ground no entry lists") << part << 60 << "3"
                                                 << "09:00"
                                                 << "￥";
        // The grounds field is matched id by id, so "1" is not found in "11,12".
        QTest::addRow("ground 1 is not in 11,12")
            << QByteArray(R"([{"grounds":"11,12","items":[{"startTime":8,"endTime":22,"standardPrice":50}]}])") << 60
            << "1"
            << "09:00"
            << "￥";
        // The last entry that prices the slot wins: the second entry's 65.5, sent as text, beats
        // the first, and the third does not cover 10:00 and so leaves it.
        QTest::addRow("the last entry that prices wins")
            << QByteArray(R"([{"grounds":"1","items":[{"startTime":8,"endTime":22,"standardPrice":50}]},
                             {"grounds":"2,1","items":[{"startTime":8,"endTime":22,"standardPrice":"65.5"}]},
                             {"grounds":"1","items":[{"startTime":20,"endTime":22,"standardPrice":99}]}])")
            << 60 << "1"
            << "10:00"
            << "￥65.50";
        QTest::addRow("a later entry that ends before the slot leaves it")
            << QByteArray(R"([{"grounds":"1","items":[{"startTime":0,"endTime":24,"standardPrice":50}]},
                             {"grounds":"1","items":[{"startTime":8,"endTime":12,"standardPrice":99}]}])")
            << 60 << "1"
            << "13:00"
            << "￥50.00";
        // A price text that is no number gives no price, as having no template at all does.
        QTest::addRow("a price that is no number gives none")
            << QByteArray(R"([{"grounds":"1","items":[{"startTime":8,"endTime":22,"standardPrice":"免费"}]}])") << 60
            << "1"
            << "10:00"
            << "￥";
        QTest::addRow("no template at all") << QByteArray("[]") << 60 << "1"
                                            << "10:00"
                                            << "￥";
        // A 45-minute slot takes the hourly price unchanged, 45.01, while a 30-minute slot halves
        // it.
        QTest::addRow("another slot length takes the hourly price")
            << QByteArray(R"([{"grounds":"1","items":[{"startTime":8,"endTime":22,"standardPrice":45.01}]}])") << 45
            << "1"
            << "10:00"
            << "￥45.01";
    }

    void prices()
    {
        QFETCH(QByteArray, templates);
        QFETCH(int, duration);
        QFETCH(QString, ground);
        QFETCH(QString, time);
        QFETCH(QString, price);
        const QList<TemplateEntry> entries = ::templates(templates);
        // The rule is checked on its own, then through a grid whose columns are half-hourly from
        // 00:00 to 24:00 whatever the duration, so every time in the table has a column.
        QCOMPARE(PriceRules::slotPrice(entries, ground, getTimeSecs(time), duration), price);
        BookingGrid grid;
        grid.setLayout(::grounds(R"([{"id":1},{"id":2},{"id":3},{"id":4}])"), SlotRules::buildTimeSlots(0, 86400, 30));
        grid.setPrices(entries, duration);
        QCOMPARE(grid.price(grid.rowOf(ground), grid.columnOf(time)), price);
    }

    // An extension's slots are priced as the grid prices them: each by the
    // period it starts in, also where the extension crosses a period's edge.
    void extensionPrices_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("ground");
        QTest::addColumn<QString>("lastSlot");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("total");
        // extensionTimes gives the `count` slots after lastSlot, each priced by the period it
        // starts in: from 11:00 one hour is 12:00 at 80, and from 16:00 two hours are 17:00 at 80
        // and 18:00 at 100, 180.00.
        QTest::addRow("hourly: from 11:00 into the afternoon") << 60 << "1"
                                                               << "11:00" << 1 << "80.00";
        QTest::addRow("hourly: from 16:00 across six") << 60 << "1"
                                                       << "16:00" << 2 << "180.00";
        QTest::addRow("hourly: from 17:00 over the evening") << 60 << "2"
                                                             << "17:00" << 2 << "200.00";
        // Three half-hours after 17:00 are 17:30 at 40, 18:00 at 50 and 18:30 at 50, 140.00;
        // ground 3's 19:00 and 20:00 give 60 and 90, 150.00.
        QTest::addRow("half-hourly: from 17:00 across six") << 30 << "1"
                                                            << "17:00" << 3 << "140.00";
        QTest::addRow("own template: from 18:00 across eight") << 60 << "3"
                                                               << "18:00" << 2 << "150.00";
        // After 22:00 one hour remains before 24:00, 23:00 at 70.
        QTest::addRow("one period: the day's last hour") << 60 << "4"
                                                         << "22:00" << 1 << "70.00";
    }

    void extensionPrices()
    {
        QFETCH(int, duration);
        QFETCH(QString, ground);
        QFETCH(QString, lastSlot);
        QFETCH(int, count);
        QFETCH(QString, total);
        const QList<TemplateEntry> entries = ::templates(R"([
            {"grounds":"1,2","items":[{"startTime":0,"endTime":12,"standardPrice":50},
                {"startTime":12,"endTime":18,"standardPrice":80},{"startTime":18,"endTime":24,"standardPrice":100}]},
            {"grounds":"3","items":[{"startTime":0,"endTime":9,"standardPrice":30},
                {"startTime":9,"endTime":20,"standardPrice":60},{"startTime":20,"endTime":24,"standardPrice":90}]},
            {"grounds":"4","items":[{"startTime":0,"endTime":24,"standardPrice":70}]}])");
        BookingGrid grid;
        // Here the columns are as long as the duration, so each extension time has its column.
        grid.setLayout(
            ::grounds(R"([{"id":1},{"id":2},{"id":3},{"id":4}])"), SlotRules::buildTimeSlots(0, 86400, duration));
        grid.setPrices(entries, duration);

        SelectionItem last;
        last.ground = ground;
        last.time = lastSlot;
        // extensionTimes answers with an optional, and each row here expects an answer.
        const std::optional<QStringList> times = OperationRules::extensionTimes(lastSlot, count, duration);
        QVERIFY(times);
        // The price lookup asks the grid, so the extension and the grid price each slot the same
        // way.
        const QList<SelectionItem> slots = OperationRules::extensionSlots(
            last, *times, QStringLiteral("2024-03-06"), [&grid](const QString &groundId, const QString &time) {
                return grid.price(grid.rowOf(groundId), grid.columnOf(time));
            });
        QCOMPARE(slots.size(), qsizetype(count));
        // calculatePriceNew gives the sum with two decimals and no ￥ sign.
        QCOMPARE(OperationRules::calculatePriceNew(slots), total);
    }

    // The sum of the selection's prices; an item without a price counts 0.
    void totals_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("total");
        QTest::addRow("two at 40") << QStringList {"￥40.00", "￥40.00"} << "80.00";
        QTest::addRow("none") << QStringList {} << "0.00";
        // The bare "￥" of an unpriced slot counts as 0, and an empty selection totals 0.00.
        QTest::addRow("one without a price") << QStringList {"￥", "￥40.00"} << "40.00";
        QTest::addRow("only slots without a price") << QStringList {"￥", "￥"} << "0.00";
        // 0.10 and 0.20 must total "0.30" as text.
        QTest::addRow("tenths add up exactly") << QStringList {"￥0.10", "￥0.20"} << "0.30";
    }

    void totals()
    {
        QFETCH(QStringList, prices);
        QFETCH(QString, total);
        QList<SelectionItem> items;
        // Only the price differs between items; the other fields are the same for each.
        for (const QString &price : prices)
            items.append(SelectionItem {"2026-03-18", "10:00", "1", "A", price, SlotKind::Free, std::nullopt});
        QCOMPARE(SelectionRules::calculatePrice(items), total);
    }

    // The ground column reads a ground as locked when the service's
    // whole-ground lock would take no more of it: that lock takes every slot
    // no standing order (unpaid, paid, an unpaid extension) touches, past
    // slots too, so every such slot is locked; and one slot at least is, for
    // with none an unlock has nothing to free. Ground 1 here, hours 08:00 to
    // 10:00; ground 2 beside it.
    void wholeGroundLocks_data()
    {
        // The end of the slot range in seconds; with hourly slots from 08:00 and the end included,
        // 10:00 gives the three slots 08:00, 09:00 and 10:00, and 07:00 gives none.
        QTest::addColumn<double>("closing");
        QTest::addColumn<QList<QByteArray>>("locks");
        QTest::addColumn<QList<QByteArray>>("orders");
        QTest::addColumn<bool>("wholly");
        // The day is looked at once 08:00 and 09:00 have gone by.
        QTest::addColumn<bool>("morningPassed");
        // Locks on all three slots of ground 1, one of them with its ground id as text.
        const QList<QByteArray> three = {lock("1", "08:00"), lock("\"1\"", "09:00"), lock("1", "10:00")};
        const QList<QByteArray> none;
        const QList<QByteArray> lastTwo = {lock("1", "09:00"), lock("1", "10:00")};
        QTest::addRow("no bookings, every slot locked") << 10.0 * 3600 << three << none << true << false;
        QTest::addRow("no bookings, one slot short") << 10.0 * 3600 << three.mid(0, 2) << none << false << false;
        // Three locks on two slots: a repeated lock counts once, so 10:00 is still unlocked.
        QTest::addRow("as many locks, one twice")
            << 10.0 * 3600 << QList<QByteArray> {lock("1", "08:00"), lock("1", "08:00"), lock("1", "09:00")} << none
            << false << false;
        // Statuses 1, 2 and 3, fixed or not, are standing orders: their slot needs no lock for the
        // ground to read as locked.
        QTest::addRow("an unpaid booking, the other slots locked")
            << 10.0 * 3600 << lastTwo << QList<QByteArray> {order("7", "1", "08:00", "09:00", 1, 0)} << true << false;
        QTest::addRow("a paid booking, the other slots locked")
            << 10.0 * 3600 << lastTwo << QList<QByteArray> {order("7", "1", "08:00", "09:00", 2, 1)} << true << false;
        QTest::addRow("an unpaid extension, the other slots locked")
            << 10.0 * 3600 << lastTwo << QList<QByteArray> {order("7", "1", "08:00", "09:00", 3, 0)} << true << false;
        QTest::addRow("a fixed booking, the other slots locked")
            << 10.0 * 3600 << lastTwo << QList<QByteArray> {order("7", "1", "08:00", "09:00", 2, 1, 1, 1)} << true
            << false;
        QTest::addRow("a booking, a free slot not locked")
            << 10.0 * 3600 << QList<QByteArray> {lock("1", "10:00")}
            << QList<QByteArray> {order("7", "1", "08:00", "09:00", 1, 0)} << false << false;
        // An order from 08:30 to 09:00 touches the hourly 08:00 slot, so that slot is spared
        // though the grid shows it free.
        QTest::addRow("a booking over part of a slot the grid shows free")
            << 10.0 * 3600 << lastTwo << QList<QByteArray> {order("7", "1", "08:30", "09:00", 1, 0)} << true << false;
        // An order ending at 08:00 does not touch the 08:00 slot, which then needs a lock.
        QTest::addRow("a booking ending as a slot starts")
            << 10.0 * 3600 << lastTwo << QList<QByteArray> {order("7", "1", "07:00", "08:00", 1, 0)} << false << false;
        // An order without a status is not standing, so its slot needs a lock.
        QTest::addRow("an order with no status")
            << 10.0 * 3600 << lastTwo << QList<QByteArray> {order("7", "1", "08:00", "09:00", -1, 0)} << false << false;
        QTest::addRow("a booked slot locked too, the others locked")
            << 10.0 * 3600 << three << QList<QByteArray> {order("7", "1", "08:00", "09:00", 1, 0)} << true << false;
        // With every slot booked and none locked there is nothing to unlock, so the ground does
        // not read as locked; one lock changes that.
        QTest::addRow("every slot booked, none locked")
            << 10.0 * 3600 << none << QList<QByteArray> {order("7", "1", "08:00", "11:00", 2, 0)} << false << false;
        QTest::addRow("every slot booked, one locked too")
            << 10.0 * 3600 << QList<QByteArray> {lock("1", "09:00")}
            << QList<QByteArray> {order("7", "1", "08:00", "11:00", 2, 0)} << true << false;
        // Past slots are not spared: a free 08:00 and 09:00 leave the ground unlocked once they
        // have gone by, and they show as Expired.
        QTest::addRow("past slots free, the later one locked")
            << 10.0 * 3600 << QList<QByteArray> {lock("1", "10:00")} << none << false << true;
        QTest::addRow("past slots locked with the others") << 10.0 * 3600 << three << none << true << true;
        // Locks and orders of ground 2 count nothing for ground 1.
        QTest::addRow("locks of another ground")
            << 10.0 * 3600 << QList<QByteArray> {lock("2", "08:00"), lock("2", "09:00"), lock("2", "10:00")} << none
            << false << false;
        QTest::addRow("a booking of another ground")
            << 10.0 * 3600 << lastTwo << QList<QByteArray> {order("7", "2", "08:00", "09:00", 1, 0)} << false << false;
        // With no slot at all the ground never reads as locked, even with a lock of the day on it.
        QTest::addRow("no slot at all") << 7.0 * 3600 << none << none << false << false;
        QTest::addRow("no slot at all, locks of the day")
            << 7.0 * 3600 << QList<QByteArray> {lock("1", "08:00")} << none << false << false;
    }

    void wholeGroundLocks()
    {
        QFETCH(double, closing);
        QFETCH(QList<QByteArray>, locks);
        QFETCH(QList<QByteArray>, orders);
        QFETCH(bool, wholly);
        QFETCH(bool, morningPassed);
        const DayBookings bookings = day(locks, orders);
        const QList<TimeSlot> slots = SlotRules::buildTimeSlots(8 * 3600, closing, 60);
        BookingGrid grid;
        grid.setLayout(::grounds(R"([{"id":1},{"id":2}])"), slots);
        // No templates: prices play no part in reading the lock.
        grid.setPrices({}, 60);
        grid.setBookings(bookings.occupys, bookings.orders);
        QCOMPARE(grid.isGroundLocked(0), wholly);
        if (morningPassed) {
            // The moment is 10:00 of the day shown, so the 08:00 and 09:00 cells, columns 0 and 1,
            // are past.
            const CellMoment moment
                = CellMoment::at(QStringLiteral("2026-03-18"), QDateTime(QDate(2026, 3, 18), QTime(10, 0)));
            // A past slot shows Locked when the whole ground is locked and Expired otherwise; the
            // rows that reach here have those two slots either both locked or both free.
            QCOMPARE(grid.cell(0, 0, moment).shown, wholly ? CellStatus::Locked : CellStatus::Expired);
            QCOMPARE(grid.cell(0, 1, moment).shown, wholly ? CellStatus::Locked : CellStatus::Expired);
        }
    }

    // Where the keyboard's cell goes when the grid is laid out afresh: the
    // same ground and time; else the same time of the nearest ground that
    // stays (the following one of two as near) and the nearest time of the
    // same ground (the later of two as near). Before: grounds A to E, hours
    // 08:00 to 12:00; the keyboard on C at 10:00 (row 2, column 2).
    void theKeyboardsCellThroughANewLayout_data()
    {
        QTest::addColumn<QStringList>("grounds"); // after
        QTest::addColumn<QList<int>>("hours"); // after
        QTest::addColumn<int>("row"); // before
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("keptRow"); // -1: no cell
        QTest::addColumn<int>("keptColumn");
        const QStringList grounds {"A", "B", "C", "D", "E"};
        const QList<int> hours {8, 9, 10, 11, 12};
        QTest::addRow("the same layout") << grounds << hours << 2 << 2 << 2 << 2;
        // A ground added before C moves it from row 2 to row 3; one added after leaves it at row
        // 2.
        QTest::addRow("a ground added before it")
            << QStringList {"A", "Z", "B", "C", "D", "E"} << hours << 2 << 2 << 3 << 2;
        QTest::addRow("a ground added after it")
            << QStringList {"A", "B", "C", "Z", "D", "E"} << hours << 2 << 2 << 2 << 2;
        // Starting from A at row 0, the reversed order finds A at row 4.
        QTest::addRow("the grounds in another order")
            << QStringList {"E", "D", "C", "B", "A"} << hours << 0 << 2 << 4 << 2;
        // With C gone, D, the following ground, takes row 2.
        QTest::addRow("its ground removed: the one that took its place")
            << QStringList {"A", "B", "D", "E"} << hours << 2 << 2 << 2 << 2;
        // With C, D and E gone, B is the nearest that stays, now at row 1.
        QTest::addRow("its ground and the next two removed: the one above")
            << QStringList {"A", "B"} << hours << 2 << 2 << 1 << 2;
        // With B and C gone, D is one away and A two, so D wins, now at row 1.
        QTest::addRow("its ground and the one above removed: the one below")
            << QStringList {"A", "D", "E"} << hours << 2 << 2 << 1 << 2;
        QTest::addRow("the last ground removed") << QStringList {"A", "B", "C", "D"} << hours << 4 << 2 << 3 << 2;
        // When no old ground stays, row 4 becomes 2, the last of the three new rows.
        QTest::addRow("every ground another: the same place")
            << QStringList {"V", "W", "X"} << hours << 4 << 2 << 2 << 2;
        QTest::addRow("no ground left") << QStringList {} << hours << 2 << 2 << -1 << -1;
        // An hour added before 10:00 moves it from column 2 to 3.
        QTest::addRow("an hour added before it") << grounds << QList<int> {7, 8, 9, 10, 11, 12} << 2 << 2 << 2 << 3;
        // With 10:00 gone, 9:00 one hour away beats 12:00 two hours away; in the next row 11:00 at
        // one hour beats 8:00 at two.
        QTest::addRow("its hour gone, an earlier one nearer") << grounds << QList<int> {8, 9, 12} << 2 << 2 << 2 << 1;
        QTest::addRow("its hour gone, a later one nearer") << grounds << QList<int> {8, 11, 12} << 2 << 2 << 2 << 1;
        // 9:00 and 11:00 are one hour away each, and the later, 11:00 at column 1, wins.
        QTest::addRow("its hour gone, two as near: the later") << grounds << QList<int> {9, 11} << 2 << 2 << 2 << 1;
        // When the hours end before 10:00, the last one, 8:00 at column 1, is the nearest.
        QTest::addRow("the hours end before it") << grounds << QList<int> {7, 8} << 2 << 2 << 2 << 1;
        // No hour left, like no ground left or no cell before, leaves no cell.
        QTest::addRow("no hour left") << grounds << QList<int> {} << 2 << 2 << -1 << -1;
        // Both rules apply together: D takes row 2, and 11:00, one hour away against 9:00's two,
        // takes column 2.
        QTest::addRow("its ground and its hour gone")
            << QStringList {"A", "B", "D"} << QList<int> {8, 9, 11} << 2 << 2 << 2 << 2;
        QTest::addRow("no cell before") << grounds << hours << -1 << -1 << -1 << -1;
    }

    void theKeyboardsCellThroughANewLayout()
    {
        QFETCH(QStringList, grounds);
        QFETCH(QList<int>, hours);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, keptRow);
        QFETCH(int, keptColumn);
        const auto layout = [](const QStringList &ids, const QList<int> &starts) {
            GridLayout made;
            made.groundIds = ids;
            // Hours become seconds of the day, the unit slotStarts holds.
            for (int hour : starts)
                made.slotStarts.append(qint64(hour) * 3600);
            return made;
        };
        const GridLayout before = layout({"A", "B", "C", "D", "E"}, {8, 9, 10, 11, 12});
        const std::optional<GridCell> kept = keptCell(before, GridCell {row, column}, layout(grounds, hours));
        QCOMPARE(kept.has_value(), keptRow >= 0);
        if (kept)
            QCOMPARE(*kept, (GridCell {keptRow, keptColumn}));
    }

    // A new selection tells exactly the cells whose badge it changes.
    void badgesOfANewSelection()
    {
        BookingGrid grid = gridOf(day({}, {}));
        const auto item = [](const QString &ground, const QString &time, SlotKind kind = SlotKind::Free) {
            return SelectionItem {"2026-03-18", time, ground, "A", "￥25.00", kind, std::nullopt};
        };
        // The first selection badges ground 1 at 10:00 and 10:30, columns 4 and 5, and reports
        // both.
        QCOMPARE(grid.setSelection({item("1", "10:00"), item("1", "10:30")}), (QList<GridCell> {{0, 4}, {0, 5}}));
        QVERIFY(grid.isSelected(0, 4) && grid.isSelected(0, 5) && !grid.isSelected(0, 6));
        // Moving to 10:30 and 11:00 reports only 10:00, which loses its badge, and 11:00, which
        // gains one; 10:30 keeps its badge and is not reported.
        QCOMPARE(grid.setSelection({item("1", "10:30"), item("1", "11:00")}), (QList<GridCell> {{0, 4}, {0, 6}}));
        // A locked slot chosen twice, then once: its badge stays.
        QCOMPARE(grid.setSelection({item("2", "08:00", SlotKind::Locked), item("2", "08:00", SlotKind::Locked)}),
            (QList<GridCell> {{0, 5}, {0, 6}, {1, 0}}));
        // The two copies of ground 2's locked 08:00 were reported once, with the two ground 1
        // slots losing their badge; dropping one copy reports nothing, so a badge shows whether a
        // slot is chosen, not how often.
        QCOMPARE(grid.setSelection({item("2", "08:00", SlotKind::Locked)}), QList<GridCell> {});
        // An item of no cell of the grid marks nothing.
        QCOMPARE(grid.setSelection({item("9", "08:00")}), (QList<GridCell> {{1, 0}}));
        // The item on ground 9 has no cell, so only ground 2's 08:00, losing its badge, is
        // reported, and the cell's info agrees it is no longer selected.
        QVERIFY(grid.cell(1, 0, CellMoment {}).selected == false);
    }

    // A day is taken whole or not at all.
    void aDayWithAnUnplaceableRecordIsRefused_data()
    {
        QTest::addColumn<QByteArray>("info");
        // One unplaceable record refuses the whole day: an order without an end or a ground, a
        // lock without a start, a list missing or of another type, or an entry that is no map.
        QTest::addRow("order without an end")
            << QByteArray(R"({"occupys":[],"orders":[{"groundId":1,"startTime":0}]})");
        // Times must be numbers: unlike statusId, a start sent as text is refused.
        QTest::addRow("order with a text time")
            << QByteArray(R"({"occupys":[],"orders":[{"groundId":1,"startTime":"0","endTime":3600}]})");
        QTest::addRow("order without a ground")
            << QByteArray(R"({"occupys":[],"orders":[{"startTime":0,"endTime":3600}]})");
        QTest::addRow("lock without a start") << QByteArray(R"({"occupys":[{"groundId":1}],"orders":[]})");
        QTest::addRow("orders missing") << QByteArray(R"({"occupys":[]})");
        QTest::addRow("locks not a list") << QByteArray(R"({"occupys":{},"orders":[]})");
        QTest::addRow("an order that is no map") << QByteArray(R"({"occupys":[],"orders":[3]})");
    }

    void aDayWithAnUnplaceableRecordIsRefused()
    {
        QFETCH(QByteArray, info);
        QVERIFY(!DayBookings::fromJson(parsed(info)));
    }

    // What assistive technology calls a cell: the ground, the slot, the
    // legend's word for the colour and the text the cell shows.
    void accessibleNames_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("name");
        // Statuses pass through the table as ints and are turned back into CellStatus in the test.
        const auto row = [](const char *name, CellStatus status, CellStatus shown, const char *label, const char *price,
                             const char *spoken) {
            QTest::addRow("%s", name) << int(status) << int(shown) << QString::fromUtf8(label)
                                      << QString::fromUtf8(price) << QString::fromUtf8(spoken);
        };
        row("free", CellStatus::Free, CellStatus::Free, "", "￥50.00", "A 08:00 可预订 ￥50.00");
        row("free without a price", CellStatus::Free, CellStatus::Free, "", "￥", "A 08:00 可预订 ￥");
        // The name follows the shown status: an expired cell gives only its legend word, with no
        // price.
        row("expired", CellStatus::Free, CellStatus::Expired, "", "￥50.00", "A 08:00 已过期");
        row("booked", CellStatus::Paid, CellStatus::Paid, "(会员)张三", "￥50.00", "A 08:00 线下已付 (会员)张三");
        // Without a label, a booked cell's name ends with the legend word.
        row("booked without a label", CellStatus::Unpaid, CellStatus::Unpaid, "", "￥50.00", "A 08:00 线下未付");
        // The lock image stands where a label would.
        row("locked under an order", CellStatus::Locked, CellStatus::Locked, "(散客)张三", "￥50.00",
            "A 08:00 人工锁场");
    }

    void accessibleNames()
    {
        QFETCH(int, status);
        QFETCH(int, shown);
        QFETCH(QString, label);
        QFETCH(QString, price);
        QFETCH(QString, name);
        // The CellInfo is filled in by hand, so the name is tested apart from how a grid fills it.
        CellInfo info;
        info.status = CellStatus(status);
        info.shown = CellStatus(shown);
        info.label = label;
        info.price = price;
        QCOMPARE(cellAccessibleName(QStringLiteral("A"), QStringLiteral("08:00"), info), name);
    }

    // A lock icon says what a press asks for.
    void groundLockNames()
    {
        // With GroundRow's third member false the name ends in 锁场, with it true in 解锁.
        QCOMPARE(groundLockAccessibleName(GroundRow {QStringLiteral("1"), QStringLiteral("A"), false}),
            QStringLiteral("A 锁场"));
        QCOMPARE(groundLockAccessibleName(GroundRow {QStringLiteral("1"), QStringLiteral("A"), true}),
            QStringLiteral("A 解锁"));
    }

    // The legend: each status with its colour and text, in order.
    void legend()
    {
        QStringList colours;
        QStringList texts;
        QList<CellStatus> statuses;
        for (const LegendEntry &entry : statusLegendEntries()) {
            colours.append(entry.color);
            texts.append(entry.status);
            statuses.append(entry.cellStatus);
            // statusColor agrees with each entry's hex colour, compared as RGBA values.
            QCOMPARE(statusColor(entry.cellStatus).rgba(), HexColor(entry.color).rgba());
        }
        QCOMPARE(colours,
            (QStringList {"#539CED", "#CDDDEF", "#1EBD73", "#4F44FF", "#C00FE4", "#086BFF", "#FE931F", "#FFC972"}));
        QCOMPARE(texts,
            (QStringList {"可预订", "已过期", "线下已付", "线下未付", "加时未付", "人工锁场", "固定已付", "固定未付"}));
        QCOMPARE(statuses,
            (QList<CellStatus> {CellStatus::Free, CellStatus::Expired, CellStatus::Paid, CellStatus::Unpaid,
                CellStatus::ExtendTimeUnpaid, CellStatus::Locked, CellStatus::LongTimePaid,
                CellStatus::LongTimeUnpaid}));
        // statusText gives the legend's text for each status, so the cells and the legend use the
        // same words.
        for (const LegendEntry &entry : statusLegendEntries())
            QCOMPARE(statusText(entry.cellStatus), entry.status);
    }
};

// No application object is needed, as nothing here runs an event loop.
QTEST_APPLESS_MAIN(TestBookingCells)
#include "test_booking_cells.moc"
