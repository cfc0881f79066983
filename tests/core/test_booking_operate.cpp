/*
 * Checks OperateRules' decisions on a selection: which operation buttons respond, the slot and
 * cancel texts, and the duration and detail texts. Through a BookingController loaded from a
 * ScriptedHttpServer, it also checks how the order card and the booking forms react to taps and to
 * changes of day or project. Logic tests call OperateRules with SelectionItem lists built by
 * item(). Controller tests call loaded(), which registers a controller in ControllerRegistry and
 * waits for its day to load. The clock is pinned for the whole case, so "today" is the same on
 * every run.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/operate_logic.h"
#include "session/controller_registry.h"

#include <QTest>

#include <memory>

// What the operation buttons and the order card make of the selection: which
// buttons respond, the texts they show, the form resets of their handlers, and
// the card that must not outlive the selection it names.

namespace {

// Hours 08:00 to 22:00 on grounds 1 and 2 at 60 an hour, at least two slots.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":5,"projectName":"羽毛球","duration":60,"startTime":28800,"endTime":79200,"minNum":2,
     "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":22,"standardPrice":60}]}]}]})";
const QByteArray kGrounds = R"({"code":200,"info":[{"id":1,"groundName":"A"},{"id":2,"groundName":"B"}]})";
// Ground 1: order 31 of 王五, 12:00 to 14:00, paid.
const QByteArray kDay = R"({"code":200,"info":{"occupys":[{"groundId":2,"startTime":54000}],"orders":[
    {"orderId":31,"groundId":1,"startTime":43200,"endTime":50400,"statusId":2,"customerType":1,
     "fixedBooking":0,"fixed_booking":0,"realName":"王五","mobile":"13900000001"}]}})";

// Builds a one-slot selection entry on ground "1" named "A". Only a Booked kind gets an
// OrderRecord, holding just the given statusId, so other kinds carry no order info at all.
SelectionItem item(SlotKind kind, const QString &time = QStringLiteral("08:00"), std::optional<qint64> status = {})
{
    SelectionItem selected;
    selected.time = time;
    selected.ground = QStringLiteral("1");
    selected.groundName = QStringLiteral("A");
    selected.kind = kind;
    if (kind == SlotKind::Booked) {
        OrderRecord order;
        order.statusId = status;
        selected.info = order;
    }
    return selected;
}

} // namespace

// Each data-driven slot pairs with its _data table; only tests that call loaded() leave a server
// behind for cleanup().
class TestBookingOperate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        // Pinning the clock fixes the controller's current day, so tapped cells and the strip's
        // days resolve identically on every run.
        Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(9, 30)); });
    }
    // An empty function hands the clock back to real time after the last test.
    void cleanupTestCase() { Clock::setForTesting({}); }

    // Pure OperateRules tests never start a server, so they skip settling. Otherwise settling
    // first lets replies still in flight finish while the controller and server both exist, and
    // the controller leaves the registry before the server is destroyed.
    void cleanup()
    {
        if (m_server)
            QVERIFY(settle());
        ControllerRegistry::resetForTesting();
        m_server.reset();
    }

    // The buttons that respond, judged by the first item alone.
    void buttonsByTheFirstItem_data()
    {
        QTest::addColumn<QList<SelectionItem>>("selection");
        QTest::addColumn<QStringList>("on");
        // The two fixed-booking buttons are expected in every row, including the empty selection,
        // so each expectation appends them.
        const QStringList fixed {"固付", "固订"};
        QTest::addRow("nothing selected") << QList<SelectionItem> {} << fixed;
        QTest::addRow("free") << QList<SelectionItem> {item(SlotKind::Free)} << QStringList {"预约", "锁场"} + fixed;
        QTest::addRow("locked") << QList<SelectionItem> {item(SlotKind::Locked)} << QStringList {"解锁"} + fixed;
        // statusId 1, 2 and 3 are the unpaid, paid and extension-unpaid cases of the row names;
        // only 1 also allows 加时.
        QTest::addRow("booked, unpaid") << QList<SelectionItem> {item(SlotKind::Booked, "08:00", 1)}
                                        << QStringList {"取消", "付款", "加时"} + fixed;
        QTest::addRow("booked, paid") << QList<SelectionItem> {item(SlotKind::Booked, "08:00", 2)}
                                      << QStringList {"取消"} + fixed;
        QTest::addRow("booked, extension unpaid")
            << QList<SelectionItem> {item(SlotKind::Booked, "08:00", 3)} << QStringList {"取消", "付款"} + fixed;
        // An order without a status gets the unpaid buttons minus 加时.
        QTest::addRow("booked, no status") << QList<SelectionItem> {item(SlotKind::Booked, "08:00", std::nullopt)}
                                           << QStringList {"取消", "付款"} + fixed;
        // The locked second item changes nothing: availability is read from the first item only.
        QTest::addRow("free first, then locked") << QList<SelectionItem> {item(SlotKind::Free), item(SlotKind::Locked)}
                                                 << QStringList {"预约", "锁场"} + fixed;
    }

    void buttonsByTheFirstItem()
    {
        QFETCH(QList<SelectionItem>, selection);
        QFETCH(QStringList, on);
        QStringList responding;
        // Every known title is asked, and both lists are sorted afterwards, so the comparison
        // ignores the order buttonTitles returns.
        for (const QString &title : OperateRules::buttonTitles()) {
            if (OperateRules::checkButtonAvailable(title, selection))
                responding.append(title);
        }
        std::sort(responding.begin(), responding.end());
        std::sort(on.begin(), on.end());
        QCOMPARE(responding, on);
    }

    void textsOfTheSelection_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("slots");
        QTest::addColumn<QString>("cancel");
        // Each item spans duration minutes from its time, so 08:00 with 30 gives "08:00 - 08:30".
        // The cancel prompt runs from the first start to the last item's end, 09:30 + 30 = 10:00.
        QTest::addRow("half hours") << QStringList {"08:00", "08:30", "09:00", "09:30"} << 30
                                    << "A：08:00 - 08:30、08:30 - 09:00、09:00 - 09:30、09:30 - 10:00"
                                    << "是否取消A08:00-10:00的预约?";
        QTest::addRow("one hour") << QStringList {"20:00"} << 60 << "A：20:00 - 21:00"
                                  << "是否取消A20:00-21:00的预约?";
        // 23:00 plus 60 minutes is written 00:00, not 24:00.
        QTest::addRow("to midnight") << QStringList {"23:00"} << 60 << "A：23:00 - 00:00"
                                     << "是否取消A23:00-00:00的预约?";
    }

    void textsOfTheSelection()
    {
        QFETCH(QStringList, times);
        QFETCH(int, duration);
        QFETCH(QString, slots);
        QFETCH(QString, cancel);
        QList<SelectionItem> selection;
        for (const QString &time : times)
            selection.append(item(SlotKind::Booked, time, 1));
        // Both results are optional; an empty selection yields no text at all rather than an empty
        // string.
        QCOMPARE(OperateRules::getSelectGrounds(selection, duration), std::optional<QString>(slots));
        QCOMPARE(OperateRules::cancelPrompt(selection, duration), std::optional<QString>(cancel));
        QVERIFY(!OperateRules::getSelectGrounds({}, duration));
        QVERIFY(!OperateRules::cancelPrompt({}, duration));
    }

    void detailTexts_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("duration");
        // Start and end are seconds of the day: (39600 − 32400) / 3600 = 2, shown with one decimal
        // as "2.0小时"; 5400 seconds give 1.5.
        QTest::addRow("two hours") << 32400.0 << 39600.0 << "2.0小时";
        QTest::addRow("ninety minutes") << 32400.0 << 37800.0 << "1.5小时";
        QTest::addRow("half an hour") << 32400.0 << 34200.0 << "0.5小时";
    }

    void detailTexts()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, duration);
        QCOMPARE(OperateRules::durationText(start, end), duration);
        // The expected text keeps the wall-clock part of the ISO string to the minute, without
        // seconds or the offset suffix.
        QCOMPARE(OperateRules::createTimeText(QStringLiteral("2023-10-11T09:30:00+08:00")),
            QStringLiteral("2023-10-11 09:30"));
    }

    // The detail shows only a booked first item's order; the walk-in's has no
    // card lines and a JSON null shows as nothing.
    void detailOfTheFirstItem()
    {
        QVERIFY(!OperateRules::detailOrder({}));
        QVERIFY(!OperateRules::detailOrder({item(SlotKind::Free)}));
        // A booked item in second place is not enough, because the first item decides and a locked
        // one has no order.
        QVERIFY(!OperateRules::detailOrder({item(SlotKind::Locked), item(SlotKind::Booked, "09:00", 1)}));
        // remark is a JSON null and customerType is 0, the walk-in case named above.
        const Json parsed = JsonUtils::parse(QByteArray(R"({"orderId":1,"groundId":1,"startTime":32400,"endTime":39600,
            "statusId":2,"customerType":0,"realName":"李四","mobile":"139","remark":null,"createTime":"2023-10-11T09:30:00+08:00"})"))
                                .value();
        const std::optional<OrderRecord> order = OrderRecord::fromJson(parsed);
        QVERIFY(order);
        const OperateRules::OrderDetail detail = OperateRules::orderDetail(*order);
        // customerType 0 gives no member section, and statusId 2 reads 已支付.
        QVERIFY(!detail.member);
        QCOMPARE(detail.payStatus, QStringLiteral("已支付"));
        // The JSON null remark becomes an empty QString, not the text "null".
        QCOMPARE(detail.remark, QString());
        QCOMPARE(detail.createTime, QStringLiteral("2023-10-11 09:30"));
    }

    // The card names the order the selection holds; whatever empties the
    // selection hides it, so "查看详情" never reads a missing item.
    void cardHidesWhenTheSelectionEmpties_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addRow("a day of the strip") << "day";
        QTest::addRow("today") << "today";
        QTest::addRow("the calendar") << "calendar";
        QTest::addRow("a project tab") << "tab";
    }

    void cardHidesWhenTheSelectionEmpties()
    {
        QFETCH(QString, how);
        BookingController *c = loaded();
        // Row 0 is ground 1, and column 4 is 12:00 because columns start at 08:00 one hour apart;
        // order 31 covers that cell.
        c->tapCell(0, 4); // 12:00 on ground 1: order 31
        QVERIFY(c->orderInfoVisible());
        QVERIFY(c->detailOrder());
        // Each branch empties the selection a different way; all four must also hide the card and
        // drop detailOrder.
        if (how == QLatin1String("day"))
            c->selectDay(QStringLiteral("2026-03-19"));
        else if (how == QLatin1String("today"))
            c->showToday();
        else if (how == QLatin1String("calendar"))
            c->pickCalendarDate(QStringLiteral("2026-03-20"));
        else
            c->selectProject(0);
        QVERIFY(c->selectedSlots().isEmpty());
        QVERIFY(!c->orderInfoVisible());
        QVERIFY(!c->detailOrder());
    }

    // "预约" below the minimum warns and opens nothing; at the minimum the form
    // starts empty with "会员" and "元".
    void bookingFormOpensAtTheMinimum()
    {
        RecordingFeedback feedback;
        BookingController *c = loaded();
        // Ground 2 at 11:00 is free, but one slot is below the project's minNum of 2.
        c->tapCell(1, 3); // 11:00 on ground 2
        // Stale inputs typed before the refusal show that the later successful opening clears
        // them.
        c->forms().nameInput.setText(QStringLiteral("旧名"));
        c->forms().remarkInput.setText(QStringLiteral("旧备注"));
        QVERIFY(!c->forms().openBookingForm());
        QCOMPARE(feedback.lastToast(), QStringLiteral("该项目最低起订场数为2场"));
        QVERIFY(!c->drawerOpen());
        // previousDrawerIndex already reads 1 although the drawer stayed shut.
        QCOMPARE(c->previousDrawerIndex(), 1);
        // 12:00 on ground 2 is free (order 31 is on ground 1), giving two adjacent slots, exactly
        // the minimum.
        c->tapCell(1, 4);
        QCOMPARE(c->selectedSlots().size(), qsizetype(2));
        QVERIFY(c->forms().openBookingForm());
        QVERIFY(c->drawerOpen());
        QCOMPARE(c->drawerIndex(), 1);
        QVERIFY(c->forms().nameInput.text().isEmpty() && c->forms().remarkInput.text().isEmpty());
        QCOMPARE(c->forms().customerTypeLabel(), QStringLiteral("会员"));
        QCOMPARE(c->forms().priceUnit(), QStringLiteral("元"));
        QVERIFY(c->forms().paymentLabel().isEmpty() && c->forms().cardLabel().isEmpty());
        // Opening the form leaves the selection untouched.
        QCOMPARE(c->selectedSlots().size(), qsizetype(2));
    }

    void fixedFormsOpenEmpty_data()
    {
        QTest::addColumn<int>("drawer");
        // Each row pairs a fixed-booking button with the drawer number the test passes; both forms
        // are expected to open alike.
        QTest::addRow("固付") << 7;
        QTest::addRow("固订") << 8;
    }

    void fixedFormsOpenEmpty()
    {
        QFETCH(int, drawer);
        BookingController *c = loaded();
        // The batch picks and the mobile are filled first, so the test shows that opening resets
        // them.
        c->forms().chooseBatchGround(0);
        c->forms().chooseBatchStartTime(1);
        c->forms().mobileInput.setText(QStringLiteral("139"));
        c->forms().openFixedBookingForm(drawer);
        QVERIFY(c->drawerOpen());
        QCOMPARE(c->drawerIndex(), drawer);
        // Both the current and the previous drawer index take the opened form's number.
        QCOMPARE(c->previousDrawerIndex(), drawer);
        QVERIFY(c->forms().batchGroundName().isEmpty() && c->forms().batchStartTime().isEmpty()
            && c->forms().mobileInput.text().isEmpty());
        for (const WeekdayOption &day : c->forms().weekdayOptions())
            QVERIFY(!day.checked);
        QCOMPARE(c->forms().priceUnit(), QStringLiteral("元"));
    }

private:
    // Any unlisted path answers an empty success, while project, ground and day requests get the
    // fixtures above. The controller is owned by ControllerRegistry and returned only once its day
    // has loaded with two rows, one per ground.
    BookingController *loaded()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        // QVERIFY expands to a bare return, which cannot compile in a function returning a
        // pointer, so it is wrapped in a void lambda; a failure is still recorded.
        [&] { QVERIFY(m_server->listen()); }();
        m_server->setScript(ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        m_server->setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, kGrounds));
        m_server->setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, kDay));
        // Every request from NetworkTool goes to this server until a later test points it
        // elsewhere.
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        BookingController *c = ControllerRegistry::put(std::make_unique<BookingController>());
        c->loadData();
        // QTRY_VERIFY also returns on failure, so it gets the same lambda; it keeps the event loop
        // running until the day and both ground rows are there.
        [&] { QTRY_VERIFY(c->isDayLoaded() && c->rowCount() == 2); }();
        return c;
    }

    // Null until loaded() runs, which is why cleanup() checks it before settling.
    std::unique_ptr<ScriptedHttpServer> m_server;
};

// A test main without a GUI application.
QTEST_GUILESS_MAIN(TestBookingOperate)
#include "test_booking_operate.moc"
