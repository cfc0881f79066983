/*
 * Drives the booking forms of a BookingController end to end against a locally started service.
 * Both clocks are pinned to one moment. Each outcome is checked both in the controller's own state
 * and by asking the service directly. initTestCase pins the clocks and signs in once for the
 * class. init builds a fresh controller for every test and waits for its day, its four payment
 * options and its customer list, and cleanup lets pending work settle before dropping it. Each
 * test taps cells or opens a form, fills its inputs, submits and waits for the drawer to close
 * before it reads the results.
 */
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/exchange.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "service_fixture.h"
#include "service_sign_in.h"

#include <QTest>

// The booking forms through the controller against the stand-in's demo
// organisation, on Wednesday 2026-03-18 at 07:30: a walk-in paid in cash
// (in the grid and the bills), a member paying from a card (its balance),
// a fixed booking over two weeks (on its weekdays only) and its refusal.

namespace {

// One fixed moment is fed to both the application clock and the service clock, so day boundaries
// and the fixed booking's date range resolve the same way on every run.
const QDateTime kNow(QDate(2026, 3, 18), QTime(7, 30));

// The index of the option labelled `label`, or -1.
template<class Options> int indexOf(const Options &options, const QString &label)
{
    // This is a linear scan over any container with size() and at() whose elements carry a label,
    // and the first match wins, so a duplicated label resolves to its earliest index.
    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i).label == label)
            return i;
    }
    // Callers pass the result straight on without checking it, so a missing label shows up only
    // through the assertions that follow.
    return -1;
}

} // namespace

class TestBookingFormsFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        // Both clocks are pinned before signing in, so the session and whatever day the service
        // works out agree with kNow.
        Clock::setForTesting([] { return kNow; });
        m_service.setClock([] { return kNow; });
        QString error;
        // The class signs in once, and every per-test controller below reuses that session.
        QVERIFY2(startAndSignIn(m_service, &error), qPrintable(error));
    }

    // This clears the testing clock set in initTestCase.
    void cleanupTestCase() { Clock::setForTesting({}); }

    void init()
    {
        // A new controller per test keeps one test's selection and open drawer from leaking into
        // the next.
        m_booking = std::make_unique<BookingController>();
        m_booking->loadData();
        QTRY_VERIFY(m_booking->isDayLoaded());
        // Four is the count before any customer type is chosen; the walk-in test expects three
        // once it picks one.
        QTRY_COMPARE(m_booking->forms().paymentOptions().size(), qsizetype(4));
        QTRY_VERIFY(!m_booking->forms().customerList().isEmpty());
        QVERIFY(settle());
    }

    void cleanup()
    {
        // Settling first lets replies still in flight land on the live controller before it is
        // destroyed.
        QVERIFY(settle());
        m_booking.reset();
    }

    // 3号场 at 10:00 and 11:00 for a walk-in, in cash: the grid shows it paid
    // and the day's bills hold it.
    void aWalkInPaidInCash()
    {
        BookingController &b = *m_booking;
        // These are two adjacent cells on the same row, and both are checked after booking.
        b.tapCell(2, 2);
        b.tapCell(2, 3);
        b.forms().openBookingForm();
        b.forms().chooseCustomerType(QStringLiteral("非会员"));
        b.forms().nameInput.setText(QStringLiteral("赵先生"));
        b.forms().mobileInput.setText(QStringLiteral("13800001111"));
        // Choosing the walk-in type narrows the payment options, so the cash index is looked up
        // only after the count has dropped to three.
        QTRY_COMPARE(b.forms().paymentOptions().size(), qsizetype(3));
        b.forms().choosePaymentOption(indexOf(b.forms().paymentOptions(), QStringLiteral("现金")));
        b.forms().priceInput.setText(QStringLiteral("90"));
        b.forms().payAndBookingGround(true);
        QTRY_VERIFY(!b.drawerOpen());
        QVERIFY(b.selectedSlots().isEmpty());
        QTRY_COMPARE(b.cell(2, 2, b.cellMoment()).status, CellStatus::Paid);
        QCOMPARE(b.cell(2, 3, b.cellMoment()).text(), QStringLiteral("(散客)赵先生"));

        // The bill list is read straight from the service, with empty date bounds and the first
        // page of 50, apart from the controller's own state.
        const std::optional<BaseEntity> bills = exchange(false, QStringLiteral("/finance/get_bill_list"),
            {{"type", "0"}, {"startDate", ""}, {"endDate", ""}, {"page", 0}, {"pageSize", 50}});
        QVERIFY(bills && bills->info);
        bool billed = false;
        const std::optional<Json> list = bills->info->find("list");
        QVERIFY(list);
        for (const JsonView bill : static_cast<const JsonView &>(*list)) {
            // A bill counts only when name, amount and payment type all match on the same row, and
            // any earlier match keeps billed true.
            billed = billed
                || (JsonUtils::field(bill, "realname") == QStringLiteral("赵先生")
                    && JsonUtils::field(bill, "money") == QStringLiteral("90")
                    && JsonUtils::field(bill, "payTypeName") == QStringLiteral("现金"));
        }
        QVERIFY(billed);
    }

    // 陈先生 from his stored-value card: its member price (40 at 10:00) is
    // taken from the card.
    void aMemberPaysFromACard()
    {
        BookingController &b = *m_booking;
        b.tapCell(3, 2);
        b.forms().openBookingForm();
        b.forms().openMemberPicker();
        const auto customers = b.forms().customerList();
        // The last matching row is kept, so a duplicated name picks the later one; -1 means none.
        int chen = -1;
        for (int i = 0; i < customers.size(); ++i)
            chen = customers.at(i).realname == QStringLiteral("陈先生") ? i : chen;
        QVERIFY(chen >= 0);
        b.forms().tapCustomerRow(chen);
        b.forms().confirmMemberPicker();
        // Confirming a member switches the drawer to its second page.
        QCOMPARE(b.drawerIndex(), 1);
        // Card options load after the member is chosen, hence the retrying compare.
        QTRY_COMPARE(b.forms().cardOptions().size(), qsizetype(3));
        b.forms().choosePaymentOption(0);
        b.forms().chooseCard(indexOf(b.forms().cardOptions(), QStringLiteral("500元储值卡")));
        QCOMPARE(b.forms().cardBalanceText(), QStringLiteral("500.00元"));
        b.forms().payAndBookingGround(true);
        QTRY_VERIFY(!b.drawerOpen());

        // Reloading the card list and choosing the same card again shows the balance after the
        // charge: 500.00 less the member price of 40 gives 460.00.
        b.forms().getCustomerCardList();
        QVERIFY(settle());
        QCOMPARE(b.forms().cardOptions().size(), qsizetype(3));
        b.forms().chooseCard(indexOf(b.forms().cardOptions(), QStringLiteral("500元储值卡")));
        QCOMPARE(b.forms().cardBalanceText(), QStringLiteral("460.00元"));
        QTRY_COMPARE(b.cell(3, 2, b.cellMoment()).status, CellStatus::Paid);
    }

    // 1号场 from 08:00 to 10:00 on the Mondays, Wednesdays and Fridays of the
    // next two weeks: fixed orders on those days only. The same again is
    // refused, naming the first day, and the form stays open.
    void aFixedBookingOverTwoWeeks()
    {
        BookingController &b = *m_booking;
        b.forms().openFixedBookingForm(8);
        b.forms().nameInput.setText(QStringLiteral("吴女士"));
        b.forms().mobileInput.setText(QStringLiteral("13700005555"));
        // The range spans exactly two weeks, so three chosen weekdays give the six bookings the
        // toast counts.
        b.forms().setBatchDateRange(QStringLiteral("2026-03-19"), QStringLiteral("2026-04-01"));
        for (const int day : {0, 2, 4})
            b.forms().toggleWeekday(day);
        b.forms().chooseBatchGround(0);
        b.forms().chooseBatchStartTime(0);
        b.forms().chooseBatchEndTime(2);
        // The recorder has to exist before batchBooking so that it captures the toasts that call
        // produces.
        RecordingFeedback feedback;
        b.forms().batchBooking();
        QTRY_VERIFY(!b.drawerOpen());
        QCOMPARE(feedback.lastToast(), QStringLiteral("固定预订成功，共6场"));

        QStringList booked;
        // Every day in the range is asked for separately, and a day is recorded once per fixed
        // order on it, so a duplicated order on one day would fail the comparison.
        for (QDate day(2026, 3, 19); day <= QDate(2026, 4, 1); day = day.addDays(1)) {
            const std::optional<BaseEntity> reply = exchange(false, QStringLiteral("/booking/get_booking_info"),
                {{"date", day.toString(QStringLiteral("yyyy-MM-dd"))}, {"projectId", b.currentProjectId()}});
            QVERIFY(reply && reply->info);
            const std::optional<Json> orders = reply->info->find("orders");
            QVERIFY(orders);
            for (const JsonView order : static_cast<const JsonView &>(*orders)) {
                if (JsonUtils::field(order, "fixedBooking") == QStringLiteral("1"))
                    booked.append(day.toString(QStringLiteral("MM-dd ddd")));
            }
        }
        // The expected dates are formatted the same way, so the weekday names match under any
        // locale.
        QCOMPARE(booked,
            (QStringList {QDate(2026, 3, 20).toString("MM-dd ddd"), QDate(2026, 3, 23).toString("MM-dd ddd"),
                QDate(2026, 3, 25).toString("MM-dd ddd"), QDate(2026, 3, 27).toString("MM-dd ddd"),
                QDate(2026, 3, 30).toString("MM-dd ddd"), QDate(2026, 4, 1).toString("MM-dd ddd")}));

        // The drawer closed after the success, so it is reopened to submit the same form a second
        // time and to check that a refusal leaves it open.
        b.setDrawerOpen(true);
        b.forms().batchBooking();
        QTRY_COMPARE(feedback.lastToast(), QStringLiteral("2026-03-20 该时段已被预订"));
        QCOMPARE(feedback.toasts.last().kind, Feedback::ToastKind::Error);
        QVERIFY(b.drawerOpen());
    }

private:
    // The service is started once per class, while the controller is replaced for each test.
    ServiceFixture m_service;
    std::unique_ptr<BookingController> m_booking;
};

QTEST_MAIN(TestBookingFormsFlow)
#include "test_booking_forms_flow.moc"
