/*
 * Drives each booking operation (lock, unlock, whole-ground lock, extension, checkout and cancel)
 * against a ScriptedHttpServer. It checks the form body each one sends and what a success, a
 * refusal and a broken reply do to toasts, the dialog, the selection and day reloads. Operation
 * pairs an endpoint with a selection step and a confirm step, so the data-driven tests run every
 * operation through the same checks. init() builds a fresh server and BookingController per test
 * and waits until the day is loaded and settled, and the clock reads m_now, so a test can move
 * time after selecting. The last tests cover OperationRules' extension times, checkout inputs and
 * balance texts, and how OrderRecord keeps each field as the text the service sent.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "session/controller_registry.h"

#include <QTest>

#include <functional>
#include <memory>

// The operations on the booking grid's selection against a scripted service:
// the bodies they send, what a yes, a refusal and silence do to the dialog,
// the selection and the day, a confirm clicked twice, and the extension's
// check of the grid.

namespace {

// Project 5: hours 08:00 to 22:00 on grounds 1 and 2, 60 an hour up to the
// 21:00 slot (the 22:00 column has no price).
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":5,"projectName":"羽毛球","duration":60,"startTime":28800,"endTime":79200,"minNum":1,
     "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":21,"standardPrice":60}]}]}]})";

const QByteArray kGrounds = R"({"code":200,"info":[{"id":1,"groundName":"1号场"},{"id":2,"groundName":"2号场"}]})";

// Ground 1: a lock at 15:00 and order 31, a walk-in's, 12:00 to 14:00, by
// payment method 3, with a JSON null remark. Ground 2: order 32, a member's
// count card, 16:00 to 17:00, with a null fee; order 33 19:00 to 22:00.
const QByteArray kDay = R"({"code":200,"info":{"occupys":[{"groundId":1,"startTime":54000}],"orders":[
    {"orderId":31,"groundId":1,"startTime":43200,"endTime":50400,"statusId":1,"customerType":0,"fixedBooking":0,
     "fixed_booking":0,"realName":"王五","mobile":"13900000001","customerId":"","cardId":"","cardTypeId":"",
     "cardTypeName":"","unit":"","leftNum":"","realPrice":120,"remark":null,"icon":"","payid":3,"payType":3},
    {"orderId":"32","groundId":2,"startTime":57600,"endTime":61200,"statusId":1,"customerType":1,"fixedBooking":0,
     "fixed_booking":0,"realName":"赵六","mobile":"13900000002","customerId":9,"cardId":"KV0009","cardTypeId":4,
     "cardTypeName":"10次卡","unit":"次","leftNum":5,"realPrice":null,"remark":"老客","icon":"","payid":"",
     "payType":""},
    {"orderId":33,"groundId":2,"startTime":68400,"endTime":79200,"statusId":1,"customerType":0,"fixedBooking":0,
     "fixed_booking":0,"realName":"钱七","mobile":"13900000003","customerId":"","cardId":"","cardTypeId":"",
     "cardTypeName":"","unit":"","leftNum":"","realPrice":120,"remark":"","icon":"","payid":1,"payType":1}]}})";

// A success envelope; its info is the toast text expected on success.
const QByteArray kYes = R"({"code":200,"info":"操作成功"})";
// HTTP 200 but code 409 inside the envelope: the refusal case, whose info becomes the error toast.
const QByteArray kNo = R"({"code":409,"info":"该时段已被预订"})";

// Grid columns start at 08:00, one per hour for this 60-minute project, so column(18) is 10.
int column(int hour)
{
    return hour - 8;
}

// Decodes a form-encoded body into "key=value" texts in the order sent, so a body compares with a
// readable list and field order counts too. Keys and values are both percent-decoded, so Chinese
// text reads back as itself.
QStringList fieldsOf(const QByteArray &body)
{
    QStringList fields;
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype at = pair.indexOf('=');
        fields.append(FormEncoding::decodeComponent(pair.left(at)) + QLatin1Char('=')
            + FormEncoding::decodeComponent(pair.mid(at + 1)));
    }
    return fields;
}

// One operation as a test drives it: what it selects first, then the action.
struct Operation {
    QByteArray path;
    // Taps the cells the operation needs before it runs.
    std::function<void(BookingController &)> select;
    // Confirms the operation in `dialog`.
    std::function<void(BookingController &, const QObject *dialog)> run;
    // Only the whole-ground lock sets this false; a success of any other operation here leaves the
    // selection empty.
    bool emptiesSelection = true;
};

Operation operation(const QString &name)
{
    // The cells are copied into a QList because an initializer_list's array ends with the call,
    // while the returned lambda runs later.
    const auto tap = [](std::initializer_list<std::pair<int, int>> cells) {
        return [cells = QList<std::pair<int, int>>(cells)](BookingController &booking) {
            for (const auto &[row, hour] : cells)
                booking.tapCell(row, column(hour));
        };
    };
    // 18:00 and 19:00 on ground 1 are free, and "1" becomes the statusId of the lock body.
    if (name == QLatin1String("lock"))
        return {"/booking/multiple_venue_lock", tap({{0, 18}, {0, 19}}),
            [](BookingController &booking, const QObject *dialog) {
                booking.lockOrUnlockGround(QStringLiteral("1"), dialog);
            }};
    // 15:00 on ground 1 is the day's lock; "0" releases it.
    if (name == QLatin1String("unlock"))
        return {"/booking/multiple_venue_lock", tap({{0, 15}}), [](BookingController &booking, const QObject *dialog) {
                    booking.lockOrUnlockGround(QStringLiteral("0"), dialog);
                }};
    // The tapped cell only makes a selection; the call names ground "2" itself, which is the
    // groundId the body carries.
    if (name == QLatin1String("whole ground"))
        return {"/booking/venue_lock", tap({{0, 18}}),
            [](BookingController &booking, const QObject *dialog) {
                booking.batchLockGrounds(QStringLiteral("2"), QStringLiteral("1"), dialog);
            },
            false};
    // Row 1 at 16:00 is order 32, and two slots extend it from its 17:00 end.
    if (name == QLatin1String("extension"))
        return {"/booking/single_booking", tap({{1, 16}}), [](BookingController &booking, const QObject *dialog) {
                    booking.chooseExtendCount(2);
                    booking.extendTime(dialog);
                }};
    // 13:00 lies inside order 31 (12:00 to 14:00), so a cell in the middle of an order selects
    // that order.
    if (name == QLatin1String("checkout"))
        return {"/booking/checking_out", tap({{0, 13}}), [](BookingController &booking, const QObject *dialog) {
                    booking.fillCheckoutInputs();
                    booking.checkOut(dialog);
                }};
    // Any other name, "cancel" included, cancels order 32.
    return {"/booking/cancel_booking", tap({{1, 16}}),
        [](BookingController &booking, const QObject *dialog) { booking.cancelBooking(dialog); }};
}

} // namespace

class TestBookingOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        // The lambda reads m_now at each call, so changing m_now moves the clock in the middle of
        // a test.
        Clock::setForTesting([this] { return m_now; });
    }

    void init()
    {
        // Reset for every test, because extensionsTheGridRefuses moves it.
        m_now = QDateTime(QDate(2026, 3, 18), QTime(9, 30));
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        // Any unscripted path, each operation's included, answers success unless a test scripts it
        // otherwise.
        m_server->setScript(ScriptedHttpServer::answer(200, kYes));
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        m_server->setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kGrounds));
        m_server->setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, kDay));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        m_booking = ControllerRegistry::put(std::make_unique<BookingController>());
        m_booking->loadData();
        QTRY_VERIFY(m_booking->isDayLoaded());
        QTRY_COMPARE(m_booking->rowCount(), 2);
        // Settling here keeps the load's own requests out of the counts each test takes.
        QVERIFY(settle());
    }

    void cleanup()
    {
        // Settle while controller and server still exist, then drop the controller before the
        // server.
        QVERIFY(settle());
        ControllerRegistry::resetForTesting();
        m_server.reset();
    }

    void cleanupTestCase() { Clock::setForTesting({}); }

    void theBodies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("body");
        // times are seconds of the day: 18 × 3600 = 64800 to 19 × 3600 = 68400, then 68400 to
        // 72000.
        QTest::addRow("lock") << "lock"
                              << QStringList {"groundId=1", "date=2026-03-18", "statusId=1", "projectId=5",
                                     "times=64800-68400,68400-72000"};
        QTest::addRow("unlock") << "unlock"
                                << QStringList {"groundId=1", "date=2026-03-18", "statusId=0", "projectId=5",
                                       "times=54000-57600"};
        // Every column from 08:00 through 22:00 inclusive: 15 ranges, the last being 79200-82800.
        QStringList columns;
        for (int hour = 8; hour <= 22; ++hour)
            columns.append(QStringLiteral("%1-%2").arg(hour * 3600).arg((hour + 1) * 3600));
        // The whole-ground lock sends all of them, including the columns before the 09:30 clock
        // and the booked ones.
        QTest::addRow("whole ground, expired and booked columns too")
            << "whole ground"
            << QStringList {"groundId=2", "date=2026-03-18", "statusId=1", "projectId=5", "times=" + columns.join(',')};
        // Order 32 ends at 61200 (17:00), so two 60-minute slots give 61200 to 68400 and 2 × 60 =
        // 120.00. Its null realPrice and empty payid are sent empty.
        QTest::addRow("extension of a member's card order by two slots")
            << "extension"
            << QStringList {"groundId=2", "customerType=1", "customerId=9", "cardId=KV0009", "projectid=5",
                   "date=2026-03-18", "startTime=61200", "endTime=68400", "payId=", "standardPrice=120.00",
                   "realPrice=", "statusId=3", "name=赵六", "mobile=13900000002", "fixedBooking=0", "cardTypeId=4",
                   "remark=", "count=2", "duration=60"};
        // consume is order 31's realPrice, and payId is its payid.
        QTest::addRow("checkout, the null remark sent empty")
            << "checkout" << QStringList {"orderId=31", "payId=3", "consume=120", "newRemark="};
        // The orderId arrived as the string "32" and is sent unchanged.
        QTest::addRow("cancel") << "cancel" << QStringList {"orderId=32", "payId="};
    }

    void theBodies()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, body);
        const Operation op = operation(name);
        op.select(*m_booking);
        QObject dialog;
        op.run(*m_booking, &dialog);
        // Waits until exactly one request has reached the path, then reads it again to check its
        // method and fields.
        QTRY_COMPARE(m_server->requestsTo(op.path).size(), qsizetype(1));
        const QList<ScriptedHttpServer::Request> sent = m_server->requestsTo(op.path);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(fieldsOf(sent.first().body), body);
    }

    void theAnswers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer"); // 0 yes, 1 a refusal, 2 no envelope
        for (const char *name : {"lock", "unlock", "whole ground", "extension", "checkout", "cancel"}) {
            QTest::addRow("%s, yes", name) << name << 0;
            QTest::addRow("%s, refused", name) << name << 1;
            QTest::addRow("%s, no envelope", name) << name << 2;
        }
    }

    // Yes: the dialog it came from closes, the service's words, the selection
    // emptied (but by a whole-ground lock) and the day reloaded. A refusal:
    // its words as an error, the dialog and the selection stay. No envelope:
    // nothing shown, nothing changed.
    void theAnswers()
    {
        QFETCH(QString, name);
        QFETCH(int, answer);
        const Operation op = operation(name);
        op.select(*m_booking);
        const qsizetype selected = m_booking->selectedSlots().size();
        QVERIFY(selected > 0);
        // Case 2 closes the connection mid-body, so no envelope can be read; cases 0 and 1 answer
        // kYes or kNo in full.
        m_server->setScript(op.path,
            answer == 2 ? ScriptedHttpServer::script(ScriptedHttpServer::Behaviour::CloseMidBody, kYes)
                        : ScriptedHttpServer::answer(200, answer == 0 ? kYes : kNo));
        // A baseline, so only a reload caused by this operation counts.
        const qsizetype reloads = m_server->requestsTo("/booking/get_booking_info").size();
        RecordingFeedback feedback;
        QObject dialog;
        op.run(*m_booking, &dialog);
        // With no toast to wait for, the test waits for the request, then settles twice so work
        // queued by the broken reply has run before it asserts that nothing changed.
        if (answer == 2) {
            QTRY_COMPARE(m_server->requestsTo(op.path).size(), qsizetype(1));
            QVERIFY(settle());
            QVERIFY(settle());
        } else {
            QTRY_COMPARE(feedback.toasts.size(), qsizetype(1));
        }
        // A success reloads the day once, and the test waits for that before the checks below.
        if (answer == 0)
            QTRY_COMPARE(m_server->requestsTo("/booking/get_booking_info").size(), reloads + 1);
        QCOMPARE(feedback.dialogsClosed, answer == 0 ? 1 : 0);
        if (answer == 0)
            QCOMPARE(feedback.closedDialogs.first(), &dialog);
        if (answer == 2) {
            QVERIFY(feedback.toasts.isEmpty());
        } else {
            QCOMPARE(feedback.toasts.size(), qsizetype(1));
            QCOMPARE(
                feedback.toasts.first().kind, answer == 0 ? Feedback::ToastKind::Success : Feedback::ToastKind::Error);
            QCOMPARE(feedback.lastToast(), answer == 0 ? QStringLiteral("操作成功") : QStringLiteral("该时段已被预订"));
        }
        // A success empties the selection unless the operation keeps it; a refusal or a broken
        // reply keeps every selected slot.
        QCOMPARE(m_booking->selectedSlots().size(), answer == 0 && op.emptiesSelection ? 0 : selected);
        // Exactly one reload on success, and none otherwise.
        QCOMPARE(m_server->requestsTo("/booking/get_booking_info").size(), reloads + (answer == 0 ? 1 : 0));
    }

    void aSecondConfirmWhileOnItsWay_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"lock", "whole ground", "extension", "checkout", "cancel"})
            QTest::addRow("%s", name) << name;
    }

    // Is ignored; after a refusal the confirm works again.
    void aSecondConfirmWhileOnItsWay()
    {
        QFETCH(QString, name);
        const Operation op = operation(name);
        op.select(*m_booking);
        // The refusal is delayed, so the second run happens while the first request is still on
        // its way.
        m_server->setScript(op.path, ScriptedHttpServer::answer(200, kNo, 300));
        RecordingFeedback feedback;
        QObject dialog;
        op.run(*m_booking, &dialog);
        op.run(*m_booking, &dialog);
        QTRY_COMPARE(feedback.toasts.size(), qsizetype(1));
        QVERIFY(settle());
        // Only the first confirm reached the service.
        QCOMPARE(m_server->requestsTo(op.path).size(), qsizetype(1));
        // A third run, now answered with success, shows the confirm works again after the refusal
        // and closes the dialog once.
        m_server->setScript(op.path, ScriptedHttpServer::answer(200, kYes));
        op.run(*m_booking, &dialog);
        QTRY_COMPARE(feedback.dialogsClosed, 1);
        QCOMPARE(m_server->requestsTo(op.path).size(), qsizetype(2));
    }

    void aDialogClosedMeanwhileLeavesTheOthers_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"lock", "whole ground", "extension", "checkout", "cancel"})
            QTest::addRow("%s", name) << name;
    }

    // The user closed the dialog while its command was on its way: the yes
    // closes no other dialog in its place.
    void aDialogClosedMeanwhileLeavesTheOthers()
    {
        QFETCH(QString, name);
        const Operation op = operation(name);
        op.select(*m_booking);
        m_server->setScript(op.path, ScriptedHttpServer::answer(200, kYes, 300));
        RecordingFeedback feedback;
        // Held on the heap so it can be destroyed before the reply lands.
        auto dialog = std::make_unique<QObject>();
        op.run(*m_booking, dialog.get());
        // The dialog is gone while the delayed success is still pending.
        dialog.reset();
        QTRY_COMPARE(feedback.toasts.size(), qsizetype(1));
        QCOMPARE(feedback.lastToast(), QStringLiteral("操作成功"));
        QVERIFY(settle());
        // The success still shows its toast but closes nothing.
        QCOMPARE(feedback.dialogsClosed, 0);
    }

    void extensionsTheGridRefuses_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("count");
        QTest::addColumn<QTime>("now");
        // Order 31 ends at 14:00; two slots need 14:00 and 15:00, and 15:00 is locked.
        QTest::addRow("into a lock") << 0 << 12 << 2 << QTime(9, 30);
        // Order 32 ends at 17:00; three slots reach 19:00, where order 33 starts.
        QTest::addRow("into a booking") << 1 << 16 << 3 << QTime(9, 30);
        // Order 33 ends at 22:00, the last column, so a second slot would need 23:00, which the
        // grid lacks.
        QTest::addRow("past closing time") << 1 << 20 << 2 << QTime(9, 30);
        // At 14:01, the 14:00 slot that an extension of order 31 needs has already begun.
        QTest::addRow("a slot begun over a minute ago") << 0 << 12 << 1 << QTime(14, 1);
    }

    // "可预约时段不符合要求", nothing sent, the selection kept.
    void extensionsTheGridRefuses()
    {
        QFETCH(int, row);
        QFETCH(int, hour);
        QFETCH(int, count);
        QFETCH(QTime, now);
        m_booking->tapCell(row, column(hour));
        // The clock moves only after the tap, so the selection is made at 09:30.
        m_now.setTime(now);
        RecordingFeedback feedback;
        m_booking->chooseExtendCount(count);
        // No dialog is given, so none is closed either way.
        m_booking->extendTime(nullptr);
        QVERIFY(settle());
        QCOMPARE(feedback.lastToast(), QStringLiteral("可预约时段不符合要求"));
        QCOMPARE(feedback.toasts.first().kind, Feedback::ToastKind::Error);
        QVERIFY(m_server->requestsTo("/booking/single_booking").isEmpty());
        QVERIFY(!m_booking->selectedSlots().isEmpty());
    }

    // No count chosen: nothing at all. One slot after a refusal of two
    // sends one slot's price; a slot without a price counts 0.
    void extensionCountsAndPrices()
    {
        RecordingFeedback feedback;
        m_booking->tapCell(1, column(16));
        // A count of 0 ends the call before any toast or request.
        m_booking->chooseExtendCount(0);
        m_booking->extendTime(nullptr);
        QVERIFY(settle());
        QVERIFY(feedback.toasts.isEmpty());
        QVERIFY(m_server->requestsTo("/booking/single_booking").isEmpty());

        // A refusal keeps the selection, so the count can be changed and tried again.
        m_server->setScript("/booking/single_booking", ScriptedHttpServer::answer(200, kNo));
        m_booking->chooseExtendCount(2);
        QCOMPARE(m_booking->extendCountLabel(), QStringLiteral("2场"));
        m_booking->extendTime(nullptr);
        QTRY_COMPARE(feedback.toasts.size(), qsizetype(1));
        m_booking->chooseExtendCount(1);
        m_booking->extendTime(nullptr);
        QTRY_COMPARE(feedback.toasts.size(), qsizetype(2));
        QList<ScriptedHttpServer::Request> sent = m_server->requestsTo("/booking/single_booking");
        QCOMPARE(sent.size(), qsizetype(2));
        // The second request carries the new count and one slot's price, 1 × 60.
        QVERIFY(fieldsOf(sent.last().body).contains("count=1"));
        QVERIFY(fieldsOf(sent.last().body).contains("standardPrice=60.00"));
        // The displayed price follows the current count.
        QCOMPARE(m_booking->calculatePriceNew(), QStringLiteral("60.00"));

        m_server->setScript("/booking/single_booking", ScriptedHttpServer::answer(200, kYes));
        // Order 33 on ground 2 ends at 22:00. One slot there fits the grid, but the template's
        // prices stop at 21, so that slot counts 0.
        m_booking->tapCell(1, column(20));
        m_booking->chooseExtendCount(1);
        m_booking->extendTime(nullptr);
        QTRY_VERIFY(m_booking->selectedSlots().isEmpty());
        sent = m_server->requestsTo("/booking/single_booking");
        // 79200 is 22 × 3600.
        QVERIFY(fieldsOf(sent.last().body).contains("startTime=79200"));
        QVERIFY(fieldsOf(sent.last().body).contains("standardPrice=0.00"));
        // A success clears the extension slots as well as the selection.
        QVERIFY(m_booking->extendSlots().isEmpty());
        QVERIFY(m_booking->selectedSlots().isEmpty());
    }

    void extensionTimes_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<bool>("fits");
        // Each time is the previous one plus duration: 09:30 + 30 = 10:00, then 10:30 and 11:00.
        QTest::addRow("half hours") << "09:30" << 3 << 30 << QStringList {"10:00", "10:30", "11:00"} << true;
        // 22:00 + 60 = 23:00 still fits within the day.
        QTest::addRow("up to the last hour") << "22:00" << 1 << 60 << QStringList {"23:00"} << true;
        // 23:00 + 60 wraps to 00:00, so there is no result at all rather than "00:00".
        QTest::addRow("wrapped past midnight") << "23:00" << 1 << 60 << QStringList {} << false;
        // 23:30 would fit, but the second slot wraps, and one wrapped slot rejects the whole list.
        QTest::addRow("the second wraps") << "23:00" << 2 << 30 << QStringList {} << false;
    }

    void extensionTimes()
    {
        QFETCH(QString, last);
        QFETCH(int, count);
        QFETCH(int, duration);
        QFETCH(QStringList, times);
        QFETCH(bool, fits);
        const std::optional<QStringList> got = OperationRules::extensionTimes(last, count, duration);
        QCOMPARE(got.has_value(), fits);
        if (fits)
            QCOMPARE(*got, times);
    }

    void theCheckoutInputs_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("balance");
        // The walk-in order's unit field is empty, yet its checkout unit is 元; an empty balance
        // means the balance is not checked.
        QTest::addRow("a walk-in, null remark") << 0 << 12 << "120"
                                                << ""
                                                << "元"
                                                << "";
        // A null realPrice leaves the fee empty, and the member's count card gives 次 and 5次.
        QTest::addRow("a member, null fee") << 1 << 16 << ""
                                            << "老客"
                                            << "次"
                                            << "5次";
    }

    // Refilled from the order at each opening; a JSON null is "", never "null".
    void theCheckoutInputs()
    {
        QFETCH(int, row);
        QFETCH(int, hour);
        QFETCH(QString, fee);
        QFETCH(QString, remark);
        QFETCH(QString, unit);
        QFETCH(QString, balance);
        m_booking->tapCell(row, column(hour));
        // Stale text shows that fillCheckoutInputs overwrites earlier input rather than keeping
        // it.
        m_booking->checkoutPriceInput.setText(QStringLiteral("999"));
        m_booking->checkoutRemarkInput.setText(QStringLiteral("上次输入"));
        m_booking->fillCheckoutInputs();
        QCOMPARE(m_booking->checkoutPriceInput.text(), fee);
        QCOMPARE(m_booking->checkoutRemarkInput.text(), remark);
        // The selected item's info holds the order the checkout rules read.
        const OrderRecord &order = *m_booking->selectedSlots().first().info;
        QCOMPARE(OperationRules::checkoutUnit(order), unit);
        if (!balance.isEmpty())
            QCOMPARE(OperationRules::balanceText(order), balance);
    }

    void anEmptyFeeIsAsked()
    {
        // Order 32's realPrice is null, so the fee field fills empty.
        m_booking->tapCell(1, column(16));
        m_booking->fillCheckoutInputs();
        RecordingFeedback feedback;
        m_booking->checkOut(nullptr);
        QVERIFY(settle());
        QCOMPARE(feedback.lastToast(), QStringLiteral("请输入预订费用"));
        // An empty fee is a warning, not an error, and nothing is sent.
        QCOMPARE(feedback.toasts.first().kind, Feedback::ToastKind::Warning);
        QVERIFY(m_server->requestsTo("/booking/checking_out").isEmpty());
        // Blanks are a fee as typed; the service decides.
        m_booking->checkoutPriceInput.setText(QStringLiteral(" "));
        m_booking->checkOut(nullptr);
        QVERIFY(settle());
        QCOMPARE(m_server->requestsTo("/booking/checking_out").size(), qsizetype(1));
    }

    void balanceTexts_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("text");
        // 元 balances get two decimals whether the number came as a number or as text; other units
        // keep the text as sent.
        QTest::addRow("yuan, two decimals") << QByteArray(R"({"unit":"元","leftNum":12.5})") << "12.50元";
        QTest::addRow("yuan as text") << QByteArray(R"({"unit":"元","leftNum":"300"})") << "300.00元";
        QTest::addRow("visits as sent") << QByteArray(R"({"unit":"次","leftNum":5})") << "5次";
        QTest::addRow("hours as sent") << QByteArray(R"({"unit":"小时","leftNum":"2.5"})") << "2.5小时";
    }

    void balanceTexts()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, text);
        // Placed on the grid, so that the order can be read at all.
        const QByteArray placed = R"({"groundId":1,"startTime":0,"endTime":3600,)" + order.mid(1);
        const std::optional<OrderRecord> record = OrderRecord::fromJson(*JsonUtils::parse(placed));
        QVERIFY(record);
        QCOMPARE(OperationRules::balanceText(*record), text);
    }

    // What an order keeps of a field reads back as the text of the value the
    // service sent, whatever its kind, and leaves the fields around it as they
    // were; JSON null, like a missing key, is nothing.
    void orderTexts_data()
    {
        QTest::addColumn<QByteArray>("remark");
        QTest::addColumn<std::optional<QString>>("text");
        const auto text = [](const char *utf8) { return std::optional<QString>(QString::fromUtf8(utf8)); };
        QTest::addRow("text") << QByteArray(R"("周末常来，偏好靠窗")") << text("周末常来，偏好靠窗");
        QTest::addRow("empty text") << QByteArray(R"("")") << text("");
        // (Not a raw literal: the meta-object compiler misreads \" inside them.)
        QTest::addRow("escapes") << QByteArray("\"a\\\"b\\\\c\\u00e9\"") << text("a\"b\\cé");
        QTest::addRow("outside the basic plane") << QByteArray(R"("😀")") << text("😀");
        // 300 characters read back whole.
        QTest::addRow("long text") << QByteArray("\"" + QByteArray(300, 'x') + "\"") << text(QByteArray(300, 'x').constData());
        QTest::addRow("small whole number") << QByteArray("7") << text("7");
        QTest::addRow("whole number") << QByteArray("1234567") << text("1234567");
        QTest::addRow("negative") << QByteArray("-42") << text("-42");
        QTest::addRow("smallest 64-bit") << QByteArray("-9223372036854775808") << text("-9223372036854775808");
        QTest::addRow("largest 64-bit") << QByteArray("9223372036854775807") << text("9223372036854775807");
        // Beyond the signed 64-bit range, yet still read back as written.
        QTest::addRow("unsigned") << QByteArray("18446744073709551615") << text("18446744073709551615");
        QTest::addRow("real") << QByteArray("450.5") << text("450.5");
        QTest::addRow("whole real") << QByteArray("12.0") << text("12.0");
        // Reals are written back from their value, not as sent: 1e2 becomes "100.0", while 12.0
        // keeps its decimal.
        QTest::addRow("real with an exponent") << QByteArray("1e2") << text("100.0");
        QTest::addRow("negative nought") << QByteArray("-0.0") << text("-0.0");
        QTest::addRow("boolean") << QByteArray("false") << text("false");
        // Maps and lists read back as the compact JSON text of the value.
        QTest::addRow("map") << QByteArray(R"({"a":1,"b":"二"})") << text(R"({"a":1,"b":"二"})");
        QTest::addRow("list") << QByteArray("[1,2.5]") << text("[1,2.5]");
        QTest::addRow("null") << QByteArray("null") << std::optional<QString>();
        // The remark key appears twice, and the later value wins.
        QTest::addRow("the later of two") << QByteArray(R"("一","remark":"二")") << text("二");
    }

    void orderTexts()
    {
        QFETCH(QByteArray, remark);
        QFETCH(std::optional<QString>, text);
        // Around the remark, the other fields come in mixed kinds: a negative customerId, a
        // boolean cardTypeId, an unsigned realPrice, a null icon, a list payType and no payid at
        // all.
        const QByteArray placed = R"({"groundId":1,"startTime":0,"endTime":3600,"orderId":31,"realName":"张三",)"
                                  R"("mobile":"13800000000","customerType":1,"customerId":-7,"cardId":"KV01",)"
                                  R"("cardTypeId":true,"cardTypeName":"500元储值卡","unit":"元","leftNum":450.5,)"
                                  R"("realPrice":18446744073709551615,"remark":)"
            + remark + R"(,"icon":null,"createTime":"2026-03-18T09:30:00+08:00","payType":[2]})";
        const std::optional<OrderRecord> order = OrderRecord::fromJson(*JsonUtils::parse(placed));
        QVERIFY(order);
        QCOMPARE(order->sent.remark(), text);
        const auto sent = [](const char *utf8) { return std::optional<QString>(QString::fromUtf8(utf8)); };
        QCOMPARE(order->sent.orderId(), sent("31"));
        QCOMPARE(order->sent.realName(), sent("张三"));
        QCOMPARE(order->sent.mobile(), sent("13800000000"));
        QCOMPARE(order->sent.customerType(), sent("1"));
        QCOMPARE(order->sent.customerId(), sent("-7"));
        QCOMPARE(order->sent.cardId(), sent("KV01"));
        QCOMPARE(order->sent.cardTypeId(), sent("true"));
        QCOMPARE(order->sent.cardTypeName(), sent("500元储值卡"));
        QCOMPARE(order->sent.unit(), sent("元"));
        QCOMPARE(order->sent.leftNum(), sent("450.5"));
        QCOMPARE(order->sent.realPrice(), sent("18446744073709551615"));
        // A null icon and a missing payid both read as nothing.
        QCOMPARE(order->sent.icon(), std::optional<QString>());
        QCOMPARE(order->sent.createTime(), sent("2026-03-18T09:30:00+08:00"));
        QCOMPARE(order->sent.payid(), std::optional<QString>());
        QCOMPARE(order->sent.payType(), sent("[2]"));
        // The typed fields are filled from the same object.
        QCOMPARE(order->orderId, QStringLiteral("31"));
        QCOMPARE(order->realName, QStringLiteral("张三"));
        // customerType 1 prefixes the cell label with (会员).
        QCOMPARE(order->cellLabel, sent("(会员)张三"));
    }

private:
    // Read by the clock lambda set in initTestCase and reset by init.
    QDateTime m_now;
    std::unique_ptr<ScriptedHttpServer> m_server;
    // Owned by ControllerRegistry, and no longer valid once cleanup resets the registry.
    BookingController *m_booking = nullptr;
};

// A test main without a GUI application.
QTEST_GUILESS_MAIN(TestBookingOperations)
#include "test_booking_operations.moc"
