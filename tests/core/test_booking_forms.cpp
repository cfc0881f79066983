/*
 * Tests the booking form logic and the booking controller's forms against a scripted HTTP server,
 * with the clock fixed at 2026-03-18 07:30. Each test first runs the `loadDay` or
 * `selectThreeSlots` helper, which loads projects, grounds, the day, payments and customers. It
 * then drives the forms as a view would: it opens a drawer, picks a member, chooses a payment or
 * card, fills inputs and sends. It checks the bodies the server received, key by key and in order,
 * along with the toasts recorded and the signals fired. `init` scripts every path afresh, and
 * `cleanup` settles pending replies before the server and the registry are torn down, so each test
 * starts from the same state.
 */
#include "api/form_data.h"
#include "api/network_tool.h"
#include "common/clock.h"
#include "common/time_utils.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/signal_record.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_form_logic.h"
#include "pages/primary/booking/slot_logic.h"
#include "session/controller_registry.h"

#include <QTest>

#include <functional>
#include <memory>

// The booking forms: their checks in order, the bodies they send, the member
// picker, the customer, payment and card choices, and what a booking's answer
// changes; against a scripted service.

namespace {

// The `info` text of an answer is what the form toasts; the tests compare `lastToast` against
// these texts.
const QByteArray kOk = R"({"code":200,"info":"预订成功"})";
// A refusal with code 409: the tests expect its `info` to be toasted, the drawer kept open and the
// selection kept.
const QByteArray kRefused = R"({"code":409,"info":"该时段已被预订"})";

// Project 5: half hours from 08:00 to 12:00 on ground 1, 40 an hour.
// Project 6: hours from 09:00 to 12:00 on ground 1, at least two slots.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":5,"projectName":"网球","duration":30,"startTime":28800,"endTime":43200,"minNum":1,
     "template":[{"grounds":"1","items":[{"startTime":8,"endTime":12,"standardPrice":40}]}]},
    {"id":6,"projectName":"羽毛球","duration":60,"startTime":32400,"endTime":43200,"minNum":2,
     "template":[{"grounds":"1","items":[{"startTime":8,"endTime":12,"standardPrice":60}]}]}]})";
// One ground only, so the grid has a single row and every cell the tests tap is on row 0.
const QByteArray kGrounds = R"({"code":200,"info":[{"id":1,"groundName":"1号场"}]})";
// An empty day: no occupied slots and no orders, so every cell can be selected.
const QByteArray kDay = R"({"code":200,"info":{"occupys":[],"orders":[]}})";
// Two payment methods. For a member the form offers 会员卡 in front of these, giving three options;
// for a walk-in it offers only these two, so index 0 is 现金 with id 3.
const QByteArray kPayments = R"({"code":200,"info":[{"id":3,"typeName":"现金"},{"id":4,"typeName":"微信"}]})";
// Two members; row 0 is id 21 and row 1 is id 22. The member picker lists them in this order.
const QByteArray kCustomers = R"({"code":200,"info":[
    {"id":21,"realname":"陈先生","mobile":"13700003333"},{"id":22,"realname":"林女士","mobile":"13900004444"}]})";
// Two cards with different units: 元 is shown with two decimals and 次 with none. The `cardTypeId`
// of the chosen card is sent as `cardTypeId`.
const QByteArray kCards = R"({"code":200,"info":[
    {"cardId":"VIP0001","cardTypeId":1,"cardTypeName":"500元储值卡","unit":"元","leftNum":8.5,"endTime":"2027-03-05 23:59:59"},
    {"cardId":"C0002","cardTypeId":3,"cardTypeName":"10次卡","unit":"次","leftNum":10,"endTime":"2027-01-01"}]})";

using Body = QList<QPair<QString, QString>>;

// A form body as it travelled, in its order.
Body bodyOf(const QByteArray &encoded)
{
    // Keeps every pair in the order it came, so a `QCOMPARE` on two bodies also checks the order
    // of the keys, not only their values.
    Body body;
    // Splits only on '&' and then decodes each side, so an '&' or '=' that was percent-encoded
    // inside a value survives as content.
    for (const QByteArray &pair : encoded.split('&')) {
        // Only the first '=' separates key from value; any later '=' stays in the value.
        const qsizetype equals = pair.indexOf('=');
        body.append(
            {FormEncoding::decodeComponent(pair.left(equals)), FormEncoding::decodeComponent(pair.mid(equals + 1))});
    }
    // Duplicate keys are all kept; `valueIn` reads only the first of them.
    return body;
}

// Looks a key up in a decoded body and returns the value of its first occurrence.
QString valueIn(const Body &body, const QString &key)
{
    // Linear search in body order, so with repeated keys the earliest one wins.
    for (const auto &[name, value] : body) {
        if (name == key)
            return value;
    }
    // A marker that no real value equals. A comparison with `QString()` therefore proves the key
    // was sent with an empty value, rather than left out.
    return QStringLiteral("<absent>");
}

// A choice made in the open booking form.
using Choice = std::function<void(BookingController &)>;

} // namespace

// Lets a `Choice` stand in a `QTest` data column; the other declarations do the same for the input
// struct, the slot list and the server script.
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(BookingForms::FixedBookingInput)
Q_DECLARE_METATYPE(TimeSlot)
Q_DECLARE_METATYPE(ScriptedHttpServer::Script)

class TestBookingForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests of this class.
    void initTestCase()
    {
        // Isolates the environment before anything reads settings or files.
        TestEnv::isolate();
        // Every date the forms send, such as "2026-03-18" in the bodies, comes from this fixed
        // clock.
        Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(7, 30)); });
    }

    // Runs before every test function and every data row, so no script or recorded request carries
    // over from one test to the next.
    void init()
    {
        // A fresh server per test; `requestsTo` then counts only this test's requests.
        m_server = std::make_unique<ScriptedHttpServer>();
        // Stops the test at once if the server cannot bind a port.
        QVERIFY(m_server->listen());
        // The fallback answer for any path not scripted below: code 500, so an unexpected request
        // shows up as a failure answer rather than as a success.
        m_server->setScript(ScriptedHttpServer::answer(200, R"({"code":500,"info":"服务异常"})"));
        // Per-path scripts override the fallback; a test may call `setScript` again to replace
        // one, as the refusal and delay cases do.
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        m_server->setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kGrounds));
        m_server->setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, kDay));
        m_server->setScript("/setting/get_payment_pattern", ScriptedHttpServer::answer(200, kPayments));
        m_server->setScript("/member/get_customer_list", ScriptedHttpServer::answer(200, kCustomers));
        m_server->setScript("/booking/get_customer_cardlist", ScriptedHttpServer::answer(200, kCards));
        m_server->setScript("/booking/single_booking", ScriptedHttpServer::answer(200, kOk));
        m_server->setScript("/booking/batch_booking", ScriptedHttpServer::answer(200, kOk));
        // Points the shared network tool at this server's URL; it has to be set again each time
        // because the server's URL can change with each new instance.
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        // Records the toasts the forms raise; tests read `lastToast` and `clear` it.
        m_feedback = std::make_unique<RecordingFeedback>();
    }

    // Runs after every test function and data row.
    void cleanup()
    {
        // Lets outstanding replies and queued events finish first, so none of them is delivered
        // after the feedback recorder or the server is gone.
        QVERIFY(settle());
        // Drops the recorder before the registry reset, so later tests start with no toast
        // recorded.
        m_feedback.reset();
        // Clears controllers registered by this test so the next one builds its own.
        ControllerRegistry::resetForTesting();
        // Destroyed last, after nothing can still be waiting for its answers.
        m_server.reset();
    }

    // An empty function hands the clock back to real time once all tests are done.
    void cleanupTestCase() { Clock::setForTesting({}); }

    // The booking form's checks, in their order; blanks are content.
    void bookingFormChecks_data()
    {
        // Each row fills the six fields of the booking form input in this order and names the one
        // warning expected, or "" for none.
        QTest::addColumn<QString>("customerType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("warning");
        // Empty everything as a member: the member check comes first, ahead of the payment and fee
        // checks.
        QTest::addRow("member without a name") << "会员"
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "请选择会员";
        // A member with a name but no mobile still gets 请选择会员: for a member both fields come from
        // the picker, so either blank means no member.
        QTest::addRow("member without a mobile") << "会员"
                                                 << "陈先生"
                                                 << ""
                                                 << "现金"
                                                 << ""
                                                 << "10"
                                                 << "请选择会员";
        // A walk-in is checked by name before mobile; here only the name is blank.
        QTest::addRow("walk-in without a name") << "非会员"
                                                << ""
                                                << "138"
                                                << ""
                                                << ""
                                                << ""
                                                << "请输入姓名";
        // Name filled, mobile blank: the walk-in's second check.
        QTest::addRow("walk-in without a mobile") << "非会员"
                                                  << "赵"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "请输入手机号";
        // 会员卡 as the method needs a card, even though a fee is given.
        QTest::addRow("member card without a card") << "会员"
                                                    << "陈先生"
                                                    << "137"
                                                    << "会员卡"
                                                    << ""
                                                    << "10"
                                                    << "请选择会员卡";
        // Paying by card needs no fee: a member with a card and an empty price passes.
        QTest::addRow("member card, no fee needed") << "会员"
                                                    << "陈先生"
                                                    << "137"
                                                    << "会员卡"
                                                    << "储值卡"
                                                    << ""
                                                    << "";
        // A method other than the card, with no fee, asks for one.
        QTest::addRow("a method without a fee") << "非会员"
                                                << "赵"
                                                << "138"
                                                << "现金"
                                                << ""
                                                << ""
                                                << "请输入预订费用";
        // No method chosen is allowed when a fee is given, so choosing a method is not a check of
        // its own.
        QTest::addRow("no payment chosen, a fee") << "非会员"
                                                  << "赵"
                                                  << "138"
                                                  << ""
                                                  << ""
                                                  << "50"
                                                  << "";
        // Single spaces count as filled in: no field is trimmed before its check.
        QTest::addRow("blanks are content") << "非会员"
                                            << " "
                                            << " "
                                            << "现金"
                                            << ""
                                            << " "
                                            << "";
    }

    // Compares the first warning found, with none mapped to an empty string, against the row's
    // expectation.
    void bookingFormChecks()
    {
        QFETCH(QString, customerType);
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, payment);
        QFETCH(QString, card);
        QFETCH(QString, price);
        QFETCH(QString, warning);
        // The brace list follows the input's field order: customer type, name, mobile, payment,
        // card, price.
        const auto found = BookingForms::bookingFormWarning({customerType, name, mobile, payment, card, price});
        // `value_or` turns "no warning" into "", matching rows that expect none.
        QCOMPARE(found.value_or(QString()), warning);
    }

    // The fixed-booking form's eleven checks, in their order.
    void fixedBookingChecks_data()
    {
        // Each row is a valid input with one change, and some rows break two fields at once so
        // that the earlier check must win.
        QTest::addColumn<BookingForms::FixedBookingInput>("input");
        QTest::addColumn<QString>("warning");
        // A valid input: with 60-minute slots, 08:00 to 10:00 makes two slots, which meets the 2
        // given as the last value.
        const BookingForms::FixedBookingInput good {QStringLiteral("吴女士"), QStringLiteral("13700005555"),
            QStringLiteral("2026-03-18"), QStringLiteral("2026-03-31"), {QStringLiteral("1")}, QStringLiteral("1号场"),
            QStringLiteral("08:00"), QStringLiteral("10:00"), 60, 2};
        // Copies the valid input and applies one row's change to the copy, so rows never affect
        // each other.
        const auto with = [good](auto change) {
            BookingForms::FixedBookingInput input = good;
            change(input);
            return input;
        };
        using In = BookingForms::FixedBookingInput;
        // Name and mobile both blank: the name check is first.
        QTest::addRow("no name") << with([](In &i) {
            i.name.clear();
            i.mobile.clear();
        }) << "请输入姓名";
        // Mobile and start date blank: the mobile check comes before the date checks.
        QTest::addRow("no mobile") << with([](In &i) {
            i.mobile.clear();
            i.startDate.clear();
        }) << "请输入客户手机号";
        // Ten digits: present but not a valid mobile, so the format check runs after the presence
        // check.
        QTest::addRow("a mobile that is none")
            << with([](In &i) { i.mobile = QStringLiteral("1370000555"); }) << "无效的手机号";
        // Both dates blank: the start date is checked before the end date.
        QTest::addRow("no start date") << with([](In &i) {
            i.startDate.clear();
            i.endDate.clear();
        }) << "请设置开始日期";
        // A start date alone is not taken as a single day; the end date is still required.
        QTest::addRow("one day confirmed") << with([](In &i) { i.endDate.clear(); }) << "请设置结束日期";
        QTest::addRow("no weekday") << with([](In &i) { i.checkedWeekdays.clear(); }) << "请选择星期";
        // No ground and no start time: the ground check comes first.
        QTest::addRow("no ground") << with([](In &i) {
            i.groundName.clear();
            i.startTime.clear();
        }) << "请选择场地";
        QTest::addRow("no start time") << with([](In &i) { i.startTime.clear(); }) << "请选择开始时间";
        QTest::addRow("no end time") << with([](In &i) { i.endTime.clear(); }) << "请选择结束时间";
        // An end equal to the start is refused, not treated as an empty span.
        QTest::addRow("start equal to end")
            << with([](In &i) { i.endTime = i.startTime; }) << "结束时间必须大于开始时间";
        // 08:00 to 09:00 at 60 minutes is one slot, below the 2 required; this check comes last.
        QTest::addRow("below the minimum")
            << with([](In &i) { i.endTime = QStringLiteral("09:00"); }) << "所选时段未达到最低起订场数";
        // The unchanged input: all eleven checks pass.
        QTest::addRow("the minimum reached") << good << "";
    }

    void fixedBookingChecks()
    {
        QFETCH(BookingForms::FixedBookingInput, input);
        QFETCH(QString, warning);
        // Compares the first warning from `fixedBookingWarning`, with none as "", against the
        // row's expectation.
        QCOMPARE(BookingForms::fixedBookingWarning(input).value_or(QString()), warning);
    }

    void fixedBookingEndTimes_data()
    {
        // Each row gives the slots, the slot length in minutes, the chosen start ("" for none) and
        // the end labels expected, in order.
        QTest::addColumn<QList<TimeSlot>>("slots");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("ends");
        // Builds columns from hour `from` to hour `to` in seconds. As the rows show, the column at
        // `to` is included, so `hours(8, 22)` yields 08:00 through 22:00.
        const auto hours = [](int from, int to, int duration = 60) {
            return SlotRules::buildTimeSlots(from * 3600.0, to * 3600.0, duration);
        };
        // The ends of the columns 08:00 to 22:00: from 09:00 up to 23:00, the end of the 22:00
        // column.
        QStringList hourEnds;
        for (int hour = 9; hour <= 23; ++hour)
            hourEnds.append(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
        // With no start, every column's end is offered, the last column's included.
        QTest::addRow("no start yet: the end of every column, the last one's too")
            << hours(8, 22) << 60 << "" << hourEnds;
        // Start 18:00: only ends strictly after it, from 19:00 to 23:00.
        QTest::addRow("only the ends after the start")
            << hours(8, 22) << 60 << "18:00" << QStringList {"19:00", "20:00", "21:00", "22:00", "23:00"};
        // The last column as the start still offers its own end, 23:00, so the last column can be
        // booked.
        QTest::addRow("the last column as the start: its own end")
            << hours(8, 22) << 60 << "22:00" << QStringList {"23:00"};
        // Columns 21:00 to 23:00: the last end is written "24:00", not wrapped to "00:00".
        QTest::addRow("a last column ending at midnight")
            << hours(21, 23) << 60 << "21:00" << QStringList {"22:00", "23:00", "24:00"};
        // Half-hour columns 08:00 to 10:00 from 09:00: ends 09:30, 10:00 and 10:30, the last one
        // the end of the 10:00 column.
        QTest::addRow("half-hour columns")
            << hours(8, 10, 30) << 30 << "09:00" << QStringList {"09:30", "10:00", "10:30"};
        // Columns at 08:30, 09:30 and 10:30: the ends keep the half-hour offset, from 09:30 to
        // 11:30.
        QTest::addRow("hour columns on the half hour") << SlotRules::buildTimeSlots(8.5 * 3600, 10.5 * 3600, 60) << 60
                                                       << "08:30" << QStringList {"09:30", "10:30", "11:30"};
        // A start before the first column filters nothing out: all three ends are offered.
        QTest::addRow("a start before the first column")
            << hours(8, 10) << 60 << "07:00" << QStringList {"09:00", "10:00", "11:00"};
        // A zero slot length offers no ends at all.
        QTest::addRow("no slot length") << hours(8, 10) << 0 << "" << QStringList {};
        // No columns: no ends, whatever the duration.
        QTest::addRow("no columns") << QList<TimeSlot> {} << 60 << "" << QStringList {};
    }

    // The end times the fixed-booking forms offer for the start chosen.
    void fixedBookingEndTimes()
    {
        // The list of end labels must match exactly, order included.
        QFETCH(QList<TimeSlot>, slots);
        QFETCH(int, duration);
        QFETCH(QString, start);
        QFETCH(QStringList, ends);
        QCOMPARE(BookingForms::fixedBookingEndTimes(slots, duration, start), ends);
    }

    // A start narrows the ends offered, and lets go of an end that is no
    // longer after it; the last column can be booked up to its end.
    void theEndsFollowTheStart()
    {
        // Default project 5: half-hour columns from 08:00, one ground.
        BookingController booking;
        loadDay(booking);
        // Opens the fixed-booking drawer 8 with no start chosen yet.
        booking.forms().openFixedBookingForm(8);
        // Reduces a list of options to their labels, so lists can be compared as text.
        const auto labels = [](const QList<BookingOption> &options) {
            QStringList out;
            for (const BookingOption &option : options)
                out.append(option.label);
            return out;
        };
        // With no start, the ends run from the end of the first column (08:30) to the end of the
        // last one.
        const QStringList allEnds = labels(booking.forms().batchEndOptions());
        QCOMPARE(allEnds.first(), QStringLiteral("08:30"));
        // The last end is the last column's start plus one slot length, computed by
        // `calculateTime`.
        QCOMPARE(allEnds.last(), calculateTime(booking.timeSlots().last().time, booking.slotDuration()));
        // Start index 2 is 09:00. The ends offered become `allEnds.mid(2)`, from 09:30, so end
        // index 1 picks 10:00, the time of column 4.
        booking.forms().chooseBatchStartTime(2);
        booking.forms().chooseBatchEndTime(1);
        QCOMPARE(booking.forms().batchStartTime(), booking.timeSlots().at(2).time);
        // End indices count within the narrowed list, not within all columns.
        QCOMPARE(booking.forms().batchEndTime(), booking.timeSlots().at(4).time);
        QCOMPARE(labels(booking.forms().batchEndOptions()), allEnds.mid(2));
        // A later start: the end chosen is before it and goes.
        booking.forms().chooseBatchStartTime(4);
        QVERIFY(booking.forms().batchEndTime().isEmpty());
        QCOMPARE(labels(booking.forms().batchEndOptions()), allEnds.mid(4));
        // An earlier start keeps a chosen end that is still after it.
        booking.forms().chooseBatchEndTime(0);
        const QString end = booking.forms().batchEndTime();
        // Moving the start back to 08:00 keeps 10:30, since it is still after the start.
        booking.forms().chooseBatchStartTime(0);
        QCOMPARE(booking.forms().batchEndTime(), end);
    }

    // Pure text helpers, checked without a controller or server.
    void texts()
    {
        // 元 shows two decimals: "8.5" becomes "8.50元".
        QCOMPARE(BookingForms::cardBalanceText(QStringLiteral("元"), QStringLiteral("8.5")), QStringLiteral("8.50元"));
        // 次 shows the count as given, with no decimals added.
        QCOMPARE(BookingForms::cardBalanceText(QStringLiteral("次"), QStringLiteral("10")), QStringLiteral("10次"));
        // Half an hour left is not rounded away.
        QCOMPARE(
            BookingForms::cardBalanceText(QStringLiteral("小时"), QStringLiteral("2.5")), QStringLiteral("2.5小时"));
        // Keeps only the date part of a date-time expiry.
        QCOMPARE(BookingForms::cardValidDate(QStringLiteral("2027-03-05 23:59:59")), QStringLiteral("2027-03-05"));
        // Halving the slot length from 60 to 30 doubles the count, 9000.0 to 18000.0, for the same
        // 08:00 to 10:00.
        QCOMPARE(BookingForms::fixedBookingCount(QStringLiteral("08:00"), QStringLiteral("10:00"), 30), 18000.0);
        QCOMPARE(BookingForms::fixedBookingCount(QStringLiteral("08:00"), QStringLiteral("10:00"), 60), 9000.0);
        // The day's last ends do not wrap to the morning.
        QCOMPARE(BookingForms::fixedBookingCount(QStringLiteral("22:00"), QStringLiteral("23:30"), 30), 14400.0);
        // 22:00 to 24:00 at 60 minutes gives 9000.0, the same as 08:00 to 10:00, so the count
        // depends on the span and not on the time of day.
        QCOMPARE(BookingForms::fixedBookingCount(QStringLiteral("22:00"), QStringLiteral("24:00"), 60), 9000.0);
    }

    // A member paying from a card for three half-hour slots from 08:00: the
    // body in its keys and order.
    void aMemberBooksByCard()
    {
        // Three half-hour slots from 08:00 on ground 1 are selected before the form opens.
        BookingController booking;
        selectThreeSlots(booking);
        // The booking form lists the slots chosen, joined with "、", in column order.
        booking.forms().openBookingForm();
        QCOMPARE(
            booking.forms().bookedSlotsText(), QStringLiteral("1号场：08:00 - 08:30、08:30 - 09:00、09:00 - 09:30"));
        // Picking member row 0 (id 21) fills the name and mobile and starts loading that member's
        // cards.
        pickMember(booking, 0);
        // Waits for the two cards; the member's payment options are 会员卡, 现金 and 微信.
        QTRY_COMPARE(booking.forms().cardOptions().size(), qsizetype(2));
        QTRY_COMPARE(booking.forms().paymentOptions().size(), qsizetype(3));
        // Option 0 for a member is 会员卡, which shows the card row.
        booking.forms().choosePaymentOption(0);
        QVERIFY(booking.forms().bookingCardRowShown());
        // Card 0 is VIP0001 (元, 8.5 left, expiring 2027-03-05).
        booking.forms().chooseCard(0);
        QCOMPARE(booking.forms().cardBalanceText(), QStringLiteral("8.50元"));
        QCOMPARE(booking.forms().cardValidDate(), QStringLiteral("2027-03-05"));
        booking.forms().remarkInput.setText(QStringLiteral("老会员"));
        // Called without an argument this sends `statusId` 2; the walk-in case passing false sends
        // 1.
        booking.forms().payAndBookingGround();
        const Body body = lastBody("/booking/single_booking");
        // Start 28800 is 08:00 and end 34200 is 28800 + 3 × 1800, which is 09:30. The standard
        // price is 40 an hour × 1.5 hours = 60.00. `payId` is empty because the card pays,
        // `realPrice` is empty because no fee was typed, and `count` 3 is the number of slots.
        QCOMPARE(body,
            (Body {{"groundId", "1"}, {"customerType", "1"}, {"customerId", "21"}, {"cardId", "VIP0001"},
                {"projectid", "5"}, {"date", "2026-03-18"}, {"startTime", "28800"}, {"endTime", "34200"}, {"payId", ""},
                {"standardPrice", "60.00"}, {"realPrice", ""}, {"statusId", "2"}, {"name", "陈先生"},
                {"mobile", "13700003333"}, {"fixedBooking", "0"}, {"cardTypeId", "1"}, {"remark", "老会员"},
                {"count", "3"}, {"duration", "30"}}));
        // The card list is asked for by the member's id in the query.
        QCOMPARE(m_server->requestsTo("/booking/get_customer_cardlist").last().query, QByteArray("id=21"));
    }

    // Member, walk-in, member again: the walk-in sends no member, card or
    // card type; "会员" shows the member again, with "会员卡" back first and
    // unchosen.
    void memberWalkInMemberAgain()
    {
        // The same member and three slots as above, then a switch to walk-in and back.
        BookingController booking;
        selectThreeSlots(booking);
        booking.forms().openBookingForm();
        pickMember(booking, 0);
        QTRY_COMPARE(booking.forms().cardOptions().size(), qsizetype(2));
        QTRY_COMPARE(booking.forms().paymentOptions().size(), qsizetype(3));
        booking.forms().choosePaymentOption(0);
        // Card 1 is C0002, the 次 card, before the switch.
        booking.forms().chooseCard(1);

        // Switching to walk-in clears the name and the payment choice and drops 会员卡 from the
        // options.
        booking.forms().chooseCustomerType(QStringLiteral("非会员"));
        QVERIFY(booking.forms().nameInput.text().isEmpty());
        QVERIFY(booking.forms().paymentLabel().isEmpty());
        QCOMPARE(booking.forms().paymentOptions().first().label, QStringLiteral("现金"));
        booking.forms().nameInput.setText(QStringLiteral("赵先生"));
        booking.forms().mobileInput.setText(QStringLiteral("13800001111"));
        // Option 0 for a walk-in is 现金, id 3.
        booking.forms().choosePaymentOption(0);
        booking.forms().priceInput.setText(QStringLiteral("60"));
        // Passing false sends `statusId` 1 rather than 2.
        booking.forms().payAndBookingGround(false);
        const Body walkIn = lastBody("/booking/single_booking");
        QCOMPARE(valueIn(walkIn, "customerType"), QStringLiteral("0"));
        // Compared with `QString()` rather than "<absent>": the walk-in body still carries these
        // keys, each empty.
        QCOMPARE(valueIn(walkIn, "customerId"), QString());
        QCOMPARE(valueIn(walkIn, "cardId"), QString());
        QCOMPARE(valueIn(walkIn, "cardTypeId"), QString());
        QCOMPARE(valueIn(walkIn, "payId"), QStringLiteral("3"));
        QCOMPARE(valueIn(walkIn, "statusId"), QStringLiteral("1"));

        // Back to member: the picked member's name and mobile return, and 会员卡 is first again.
        booking.forms().chooseCustomerType(QStringLiteral("会员"));
        QCOMPARE(booking.forms().nameInput.text(), QStringLiteral("陈先生"));
        QCOMPARE(booking.forms().mobileInput.text(), QStringLiteral("13700003333"));
        QCOMPARE(booking.forms().paymentOptions().first().label, QStringLiteral("会员卡"));
        // The walk-in's 现金 stays chosen; the member's earlier 会员卡 is not restored.
        QCOMPARE(booking.forms().paymentLabel(), QStringLiteral("现金"));
        // The put-back choice leaves the unit as it was.
        booking.forms().choosePaymentOption(0);
        QCOMPARE(booking.forms().priceUnit(), QStringLiteral("元"));
        QVERIFY(booking.forms().selectedPayId().isEmpty());
    }

    // A form opened after another keeps none of its payment: a booking sent
    // without choosing one names no method.
    void openingAFormResetsThePayment_data()
    {
        // 1 is the booking form; 7 and 8 are the two fixed-booking drawers.
        QTest::addColumn<int>("drawer");
        QTest::addRow("booking form") << 1;
        QTest::addRow("固付") << 7;
        QTest::addRow("固订") << 8;
    }

    void openingAFormResetsThePayment()
    {
        QFETCH(int, drawer);
        BookingController booking;
        selectThreeSlots(booking);
        booking.forms().openBookingForm();
        // Member mode before any customer is chosen: three options, so index 2 is 微信 with id 4.
        QTRY_COMPARE(booking.forms().paymentOptions().size(), qsizetype(3));
        booking.forms().choosePaymentOption(2);
        QCOMPARE(booking.forms().selectedPayId(), QStringLiteral("4"));
        // Closes the drawer before reopening, as leaving a form does.
        booking.setDrawerOpen(false);
        if (drawer == 1)
            booking.forms().openBookingForm();
        else
            booking.forms().openFixedBookingForm(drawer);
        // Each open call shows its own drawer index and opens the drawer.
        QCOMPARE(booking.drawerIndex(), drawer);
        QVERIFY(booking.drawerOpen());
        QVERIFY(booking.forms().selectedPayId().isEmpty());
        QVERIFY(booking.forms().paymentLabel().isEmpty());
        // The unit returns to 元 along with the cleared method.
        QCOMPARE(booking.forms().priceUnit(), QStringLiteral("元"));
        if (drawer == 1) {
            booking.forms().chooseCustomerType(QStringLiteral("非会员"));
            booking.forms().nameInput.setText(QStringLiteral("赵先生"));
            booking.forms().mobileInput.setText(QStringLiteral("13800001111"));
            booking.forms().priceInput.setText(QStringLiteral("60"));
            booking.forms().payAndBookingGround();
            // The walk-in booking sent without a method carries `payId` present but empty.
            QCOMPARE(valueIn(lastBody("/booking/single_booking"), "payId"), QString());
        }
    }

    // The answers: success closes the drawer, toasts, reloads the day and
    // empties the selection; a refusal shows it and keeps all; silence shows
    // nothing. A second press while the first is out sends nothing.
    void answersToABooking_data()
    {
        // Each row gives the server's answer, whether the drawer is expected to close, and the
        // toast expected.
        QTest::addColumn<ScriptedHttpServer::Script>("script");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("toast");
        // Success: the drawer closes, the selection empties, the day is asked for once more and
        // `info` is toasted.
        QTest::addRow("accepted") << ScriptedHttpServer::answer(200, kOk, 300) << true << "预订成功";
        // Refusal: its `info` is toasted while drawer, selection and inputs stay.
        QTest::addRow("refused") << ScriptedHttpServer::answer(200, kRefused, 300) << false << "该时段已被预订";
        // A 502 with no JSON envelope: no toast, and nothing changes.
        QTest::addRow("no envelope") << ScriptedHttpServer::answer(502, "<html>", 300) << false << "";
    }

    void answersToABooking()
    {
        QFETCH(ScriptedHttpServer::Script, script);
        QFETCH(bool, closed);
        QFETCH(QString, toast);
        // Replaces the success script for this row only; `init` restores it for the next.
        m_server->setScript("/booking/single_booking", script);
        BookingController booking;
        selectThreeSlots(booking);
        booking.forms().openBookingForm();
        booking.forms().chooseCustomerType(QStringLiteral("非会员"));
        booking.forms().nameInput.setText(QStringLiteral("赵先生"));
        booking.forms().mobileInput.setText(QStringLiteral("13800001111"));
        booking.forms().priceInput.setText(QStringLiteral("60"));
        // Counts day loads so far, so only a reload caused by the answer is measured.
        const qsizetype daysAsked = m_server->requestsTo("/booking/get_booking_info").size();
        // Clears earlier toasts so an empty `toast` row really means none was raised.
        m_feedback->clear();
        booking.forms().payAndBookingGround();
        // A second press while the first request is out must not send again.
        booking.forms().payAndBookingGround();
        QVERIFY(settle());
        // Exactly one request reached the server despite two presses.
        QTRY_COMPARE(m_server->requestsTo("/booking/single_booking").size(), qsizetype(1));
        QVERIFY(settle());
        QCOMPARE(m_feedback->lastToast(), toast);
        QCOMPARE(booking.drawerOpen(), !closed);
        QCOMPARE(booking.selectedSlots().isEmpty(), closed);
        // Only a success reloads the day.
        QCOMPARE(m_server->requestsTo("/booking/get_booking_info").size(), daysAsked + (closed ? 1 : 0));
        // Free again once answered; the form kept what it held.
        if (!closed) {
            // After an answer that did not close the form, pressing again sends a second request
            // with what the form still holds.
            booking.forms().payAndBookingGround();
            QTRY_COMPARE(m_server->requestsTo("/booking/single_booking").size(), qsizetype(2));
        }
    }

    // A failed check sends nothing.
    void aWarningSendsNothing()
    {
        // Nothing entered: the first check's warning is toasted.
        BookingController booking;
        selectThreeSlots(booking);
        booking.forms().openBookingForm();
        booking.forms().payAndBookingGround();
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("请选择会员"));
        // The fixed-booking drawer's first check is the name.
        booking.forms().openFixedBookingForm(8);
        booking.forms().batchBooking();
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("请输入姓名"));
        // Settles so that a request, had one been sent, would be recorded before the counts are
        // read.
        QVERIFY(settle());
        QVERIFY(m_server->requestsTo("/booking/single_booking").isEmpty());
        QVERIFY(m_server->requestsTo("/booking/batch_booking").isEmpty());
    }

    // Opening the picker neither reloads nor unmarks a chosen member; "确定"
    // returns to the form that opened it, "取消" closes everything.
    void theMemberPicker()
    {
        // `loadDay` already loaded the customer list once.
        BookingController booking;
        loadDay(booking);
        booking.forms().openFixedBookingForm(7);
        const qsizetype loads = m_server->requestsTo("/member/get_customer_list").size();
        // Drawer 9 is the member picker.
        booking.forms().openMemberPicker();
        QCOMPARE(booking.drawerIndex(), 9);
        // Confirming with no row marked toasts and stays in the picker.
        booking.forms().confirmMemberPicker();
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("请选择会员"));
        QCOMPARE(booking.drawerIndex(), 9);
        // Tapping row 1 after row 0 unmarks row 0: at most one member is marked.
        booking.forms().tapCustomerRow(0);
        booking.forms().tapCustomerRow(1);
        QCOMPARE(booking.forms().customerList().at(0).selected, false);
        QCOMPARE(booking.forms().customerList().at(1).selected, true);
        // Confirming returns to drawer 7, the one that opened the picker, and fills in member 22.
        booking.forms().confirmMemberPicker();
        QCOMPARE(booking.drawerIndex(), 7);
        QCOMPARE(booking.forms().nameInput.text(), QStringLiteral("林女士"));
        QCOMPARE(booking.forms().selectedCustomerId(), QStringLiteral("22"));

        // Typed search text is cleared each time the picker opens.
        booking.forms().memberSearchInput.setText(QStringLiteral("138"));
        booking.forms().openMemberPicker();
        QVERIFY(booking.forms().memberSearchInput.text().isEmpty());
        QCOMPARE(booking.forms().customerList().at(1).selected, true);
        // Reopening the picker does not ask for the list again.
        QCOMPARE(m_server->requestsTo("/member/get_customer_list").size(), loads);
        // A search whose rows hold the chosen member marks it again.
        booking.forms().memberSearchInput.setText(QStringLiteral("138"));
        // An explicit search with "138" sends the query below; the script answers with the same
        // two rows.
        booking.forms().getCustomerListData();
        QTRY_COMPARE(m_server->requestsTo("/member/get_customer_list").size(), loads + 1);
        QVERIFY(m_server->requestsTo("/member/get_customer_list")
                    .last()
                    .query.startsWith("statusId=1&gender=&searchType=5&searchWords=138&page=0&pageSize=99999"));
        QVERIFY(settle());
        // The answered rows contain id 22, so its mark is set again after the list is replaced.
        QCOMPARE(booking.forms().customerList().at(1).selected, true);
        // Cancelling closes the drawer instead of returning to drawer 7.
        booking.forms().cancelMemberPicker();
        QVERIFY(!booking.drawerOpen());
    }

    // Choosing another member never offers the first one's cards, even when
    // the second one's list does not come.
    void anotherMembersCardsAreNotOffered()
    {
        BookingController booking;
        selectThreeSlots(booking);
        booking.forms().openBookingForm();
        // Member 21's two cards load, and card 0 is chosen.
        pickMember(booking, 0);
        QTRY_COMPARE(booking.forms().cardOptions().size(), qsizetype(2));
        booking.forms().chooseCard(0);
        // The second member's card list answers with code 409, so no list arrives for them.
        m_server->setScript("/booking/get_customer_cardlist", ScriptedHttpServer::answer(200, kRefused));
        booking.forms().openMemberPicker();
        booking.forms().tapCustomerRow(1);
        // Confirming member 22 drops member 21's cards and card choice at once, without waiting
        // for the list.
        booking.forms().confirmMemberPicker();
        QVERIFY(settle());
        QVERIFY(booking.forms().cardOptions().isEmpty());
        // Both the label and the id of the chosen card are cleared.
        QVERIFY(booking.forms().cardLabel().isEmpty() && booking.forms().selectedCardId().isEmpty());
    }

    // 周五, 周一 and 周三 ticked over two weeks: "1_3_5", the count a real
    // number, no member; drawers 7 and 8 differ only in "statusId".
    void aFixedBooking()
    {
        BookingController booking;
        loadDay(booking);
        // Sends the same fixed booking twice: through drawer 7 with `pay` true, then drawer 8 with
        // `pay` false.
        for (const bool pay : {true, false}) {
            booking.forms().openFixedBookingForm(pay ? 7 : 8);
            booking.forms().nameInput.setText(QStringLiteral("吴女士"));
            booking.forms().mobileInput.setText(QStringLiteral("13700005555"));
            booking.forms().setBatchDateRange(QStringLiteral("2026-03-18"), QStringLiteral("2026-03-31"));
            // Indices 4, 0 and 2, toggled in that order, are sent as "1_3_5": index plus one, in
            // ascending order.
            for (const int day : {4, 0, 2})
                booking.forms().toggleWeekday(day);
            booking.forms().chooseBatchGround(0);
            // Start index 0 is 08:00. The ends begin at 08:30, so end index 3 is 10:00.
            booking.forms().chooseBatchStartTime(0);
            booking.forms().chooseBatchEndTime(3);
            booking.forms().priceInput.setText(QStringLiteral("35"));
            booking.forms().batchBooking(pay);
            // Waits for the second form's request before reading bodies; the count reached is 1,
            // then 2.
            QTRY_COMPARE(m_server->requestsTo("/booking/batch_booking").size(), qsizetype(pay ? 1 : 2));
            // Each success closes the drawer, so the next pass opens a fresh one.
            QTRY_VERIFY(!booking.drawerOpen());
        }
        const QList<ScriptedHttpServer::Request> sent = m_server->requestsTo("/booking/batch_booking");
        const Body paid = bodyOf(sent.at(0).body);
        // A body with no member: empty `customerId` and `cardId`, `customerType` 0, times in
        // seconds (28800 to 36000), and `count` 18000.0 as `fixedBookingCount` gives for 08:00 to
        // 10:00 at 30 minutes.
        QCOMPARE(paid,
            (Body {{"customerId", ""}, {"name", "吴女士"}, {"mobile", "13700005555"}, {"startDate", "2026-03-18"},
                {"endDate", "2026-03-31"}, {"customerType", "0"}, {"cardId", ""}, {"weeks", "1_3_5"}, {"groundId", "1"},
                {"startTime", "28800"}, {"endTime", "36000"}, {"price", "35"}, {"remark", ""}, {"projectid", "5"},
                {"statusId", "2"}, {"count", "18000.0"}, {"duration", "30"}}));
        Body unpaid = bodyOf(sent.at(1).body);
        QCOMPARE(valueIn(unpaid, "statusId"), QStringLiteral("1"));
        // Index 14 is `statusId`; with only that value matched, the two bodies must be equal in
        // every other key and in order.
        unpaid.replace(14, {"statusId", "2"});
        QCOMPARE(unpaid, paid);
        QVERIFY(settle());
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("预订成功"));
    }

    // A member chosen for a fixed booking: its id, "customerType" 1 and the
    // edited name; the card chosen.
    void aFixedBookingForAMember()
    {
        BookingController booking;
        loadDay(booking);
        // One cell, column 2, is selected on the grid before the fixed form opens.
        booking.tapCell(0, 2);
        booking.forms().openFixedBookingForm(8);
        pickMember(booking, 0);
        QTRY_COMPARE(booking.forms().cardOptions().size(), qsizetype(2));
        QTRY_COMPARE(booking.forms().paymentOptions().size(), qsizetype(3));
        // Option 0 for a member is 会员卡, which shows the fixed form's card row.
        booking.forms().choosePaymentOption(0);
        QVERIFY(booking.forms().fixedCardRowShown());
        // Card 1 is C0002, the 次 card.
        booking.forms().chooseCard(1);
        // The name can be edited after picking, and the edited text is what gets sent.
        booking.forms().nameInput.setText(QStringLiteral("陈总"));
        booking.forms().setBatchDateRange(QStringLiteral("2026-03-18"), QStringLiteral("2026-03-31"));
        booking.forms().toggleWeekday(2);
        booking.forms().chooseBatchGround(0);
        booking.forms().chooseBatchStartTime(0);
        // Start 08:00, end index 1, which is 09:00.
        booking.forms().chooseBatchEndTime(1);
        booking.forms().batchBooking();
        QTRY_COMPARE(m_server->requestsTo("/booking/batch_booking").size(), qsizetype(1));
        const Body body = bodyOf(m_server->requestsTo("/booking/batch_booking").last().body);
        // The picked member's id is sent with `customerType` 1, unlike a fixed booking with no
        // member.
        QCOMPARE(valueIn(body, "customerId"), QStringLiteral("21"));
        QCOMPARE(valueIn(body, "customerType"), QStringLiteral("1"));
        QCOMPARE(valueIn(body, "name"), QStringLiteral("陈总"));
        QCOMPARE(valueIn(body, "cardId"), QStringLiteral("C0002"));
        // This `batchBooking()` without an argument, from drawer 8, sends `statusId` 1.
        QCOMPARE(valueIn(body, "statusId"), QStringLiteral("1"));
        QCOMPARE(valueIn(body, "count"), QStringLiteral("10800.0"));
        QTRY_VERIFY(!booking.drawerOpen());
        // A fixed booking leaves the grid's selection as it was.
        QCOMPARE(booking.selectedSlots().size(), qsizetype(1));
    }

    // The fixed forms follow the project shown: its times and grounds, and a
    // time chosen among another project's columns is let go.
    void theFixedFormsFollowTheProject()
    {
        BookingController booking;
        loadDay(booking);
        // Default project 5 starts its columns at 08:00; start index 1 is 08:30.
        QCOMPARE(booking.forms().batchStartOptions().first().label, QStringLiteral("08:00"));
        booking.forms().chooseBatchStartTime(1);
        booking.forms().chooseBatchGround(0);
        QCOMPARE(booking.forms().batchStartTime(), QStringLiteral("08:30"));
        // Index 1 in the project list is project 6: hour columns from 09:00 to 12:00.
        booking.selectProject(1);
        QCOMPARE(booking.forms().batchStartOptions().first().label, QStringLiteral("09:00"));
        // Up to the end of its last column, the one of 12:00.
        QCOMPARE(booking.forms().batchEndOptions().first().label, QStringLiteral("10:00"));
        // The last end is 13:00, one hour past the 12:00 column's start.
        QCOMPARE(booking.forms().batchEndOptions().last().label, QStringLiteral("13:00"));
        // 08:30 is not a column of project 6, so the start is cleared.
        QVERIFY(booking.forms().batchStartTime().isEmpty());
    }

    // Below the project's minimum the booking form does not open.
    void theMinimumKeepsTheFormShut()
    {
        BookingController booking;
        loadDay(booking);
        // Project 6 requires at least two slots.
        booking.selectProject(1);
        // Waits for the new project's day to load before tapping.
        QTRY_VERIFY(booking.isDayLoaded());
        // A single cell, below the minimum of 2.
        booking.tapCell(0, 0);
        booking.forms().openBookingForm();
        // The toast names the project's minimum count.
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("该项目最低起订场数为2场"));
        QVERIFY(!booking.drawerOpen());
        // The booking form is still recorded as index 1, although its drawer never opened.
        QCOMPARE(booking.previousDrawerIndex(), 1);
    }

    // Each choice tells of the parts it changed and of no other, so that a
    // view follows only its own part. Before each: the booking form with a
    // member, paying by the member's 10次卡, and a start time chosen.
    void eachChoiceTellsItsOwnParts_data()
    {
        // Each row gives an action on the prepared form and the signals it must fire, in sorted
        // order because the names heard are sorted before comparing.
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QStringList>("told");
        // Another card changes the unit (次 to 元) but neither the member nor the method.
        QTest::addRow("another card") << Choice([](BookingController &b) { b.forms().chooseCard(0); })
                                      << QStringList {"cardChanged", "priceUnitChanged"};
        // Option 1 (现金) leaves the card, so the card, method and unit are all announced.
        QTest::addRow("a payment method") << Choice([](BookingController &b) { b.forms().choosePaymentOption(1); })
                                          << QStringList {"cardChanged", "paymentChanged", "priceUnitChanged"};
        // Walk-in changes the customer and the payment options; the card and unit signals stay
        // silent.
        QTest::addRow("a walk-in") << Choice([](BookingController &b) {
            b.forms().chooseCustomerType(BookingForms::kWalkIn);
        }) << QStringList {"customerChanged", "paymentChanged"};
        QTest::addRow("a weekday") << Choice([](BookingController &b) { b.forms().toggleWeekday(2); })
                                   << QStringList {"weekdaysChanged"};
        QTest::addRow("the date range") << Choice([](BookingController &b) {
            b.forms().setBatchDateRange(QStringLiteral("2026-03-18"), QStringLiteral("2026-03-31"));
        }) << QStringList {"dateRangeChanged"};
        QTest::addRow("a ground") << Choice([](BookingController &b) { b.forms().chooseBatchGround(0); })
                                  << QStringList {"batchGroundChanged"};
        QTest::addRow("a start time") << Choice([](BookingController &b) { b.forms().chooseBatchStartTime(1); })
                                      << QStringList {"batchTimesChanged"};
        QTest::addRow("an end time") << Choice([](BookingController &b) { b.forms().chooseBatchEndTime(0); })
                                     << QStringList {"batchTimesChanged"};
        // A different member changes the customer and drops the cards; the method stays.
        QTest::addRow("the picker's member") << Choice([this](BookingController &b) { pickMember(b, 1); })
                                             << QStringList {"cardChanged", "customerChanged"};
        // A grid tap is outside the form: no form signal at all.
        QTest::addRow("a cell of the grid") << Choice([](BookingController &b) { b.tapCell(0, 5); }) << QStringList {};
        // Typing into an input announces none of the watched signals.
        QTest::addRow("a name typed") << Choice([](BookingController &b) {
            b.forms().nameInput.setText(QStringLiteral("赵六"));
        }) << QStringList {};
    }

    void eachChoiceTellsItsOwnParts()
    {
        QFETCH(Choice, choice);
        QFETCH(QStringList, told);
        // Prepared state: three slots, member 21, 会员卡 with the 次 card, and start 08:00.
        BookingController booking;
        selectThreeSlots(booking);
        booking.forms().openBookingForm();
        QTRY_COMPARE(booking.forms().paymentOptions().size(), qsizetype(3));
        pickMember(booking, 0);
        QTRY_COMPARE(booking.forms().cardOptions().size(), qsizetype(2));
        booking.forms().choosePaymentOption(0);
        booking.forms().chooseCard(1);
        QCOMPARE(booking.forms().priceUnit(), QStringLiteral("次"));
        booking.forms().chooseBatchStartTime(0);
        QVERIFY(!booking.forms().batchEndOptions().isEmpty());
        // Settles before recording, so replies from the preparation are not heard as signals
        // caused by the choice.
        QVERIFY(settle());

        // All eight watched signals belong to the forms controller; any others are not recorded.
        const BookingFormController *forms = &booking.forms();
        SignalRecord record;
        record.watch(forms, QStringLiteral("customerChanged"), &BookingFormController::customerChanged);
        record.watch(forms, QStringLiteral("paymentChanged"), &BookingFormController::paymentChanged);
        record.watch(forms, QStringLiteral("cardChanged"), &BookingFormController::cardChanged);
        record.watch(forms, QStringLiteral("priceUnitChanged"), &BookingFormController::priceUnitChanged);
        record.watch(forms, QStringLiteral("weekdaysChanged"), &BookingFormController::weekdaysChanged);
        record.watch(forms, QStringLiteral("dateRangeChanged"), &BookingFormController::dateRangeChanged);
        record.watch(forms, QStringLiteral("batchGroundChanged"), &BookingFormController::batchGroundChanged);
        record.watch(forms, QStringLiteral("batchTimesChanged"), &BookingFormController::batchTimesChanged);
        choice(booking);
        // A failed check inside the choice returns only from its own function, so this stops the
        // test before the signal comparison.
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(settle());
        // Sorted, so the comparison ignores the order in which signals fired.
        QStringList heard = record.fired();
        heard.sort();
        QCOMPARE(heard, told);
    }

private:
    // Loads projects, grounds and the day, then waits for the grid's one row and the two
    // customers, so the member picker has rows.
    void loadDay(BookingController &booking)
    {
        booking.loadData();
        QTRY_VERIFY(booking.isDayLoaded());
        QTRY_COMPARE(booking.rowCount(), 1);
        QTRY_COMPARE(booking.forms().customerList().size(), qsizetype(2));
        // Settles so later counts of requests and signals start after the load.
        QVERIFY(settle());
    }

    // Selects columns 0 to 2 of ground 1: 08:00 to 09:30 for project 5.
    void selectThreeSlots(BookingController &booking)
    {
        loadDay(booking);
        for (int column = 0; column < 3; ++column)
            booking.tapCell(0, column);
        QCOMPARE(booking.selectedSlots().size(), qsizetype(3));
    }

    // Marks one picker row and confirms, returning to the form that opened the picker.
    void pickMember(BookingController &booking, int row)
    {
        booking.forms().openMemberPicker();
        booking.forms().tapCustomerRow(row);
        booking.forms().confirmMemberPicker();
    }

    // Waits for at least one request to the path and decodes the latest body.
    Body lastBody(const QByteArray &path)
    {
        // Up to 5000 ms; on timeout an empty body is returned, so the caller's comparison fails
        // instead of reading `.last()` of an empty list.
        if (!QTest::qWaitFor([&] { return !m_server->requestsTo(path).isEmpty(); }, 5000))
            return {};
        return bodyOf(m_server->requestsTo(path).last().body);
    }

    // Rebuilt in `init` and destroyed in `cleanup` for every test.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<RecordingFeedback> m_feedback;
};

// Runs the tests with a non-GUI application object, since only controllers and the network are
// exercised.
QTEST_GUILESS_MAIN(TestBookingForms)
#include "test_booking_forms.moc"
