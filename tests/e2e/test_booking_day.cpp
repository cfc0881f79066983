#include "api/network_tool.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "service_fixture.h"
#include "service_sign_in.h"

#include <QSet>
#include <QTest>

// The booking controller against the stand-in's demo organisation: the grid
// of the day a new database is made shows every status of the legend, the
// prices of the pricing template, and a ground locked for the whole day.

namespace {

// The statuses the cells show, and the prices of the free ones.
struct Seen {
    QSet<CellStatus> statuses;
    QSet<QString> freePrices;
};

Seen seenOn(const BookingController &booking)
{
    Seen seen;
    for (int row = 0; row < booking.rowCount(); ++row) {
        for (int column = 0; column < booking.columnCount(); ++column) {
            const CellInfo cell = booking.cell(row, column, CellMoment {});
            seen.statuses.insert(cell.status);
            if (cell.status == CellStatus::Free)
                seen.freePrices.insert(cell.price);
        }
    }
    return seen;
}

} // namespace

class TestBookingDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        QVERIFY2(startAndSignIn(m_service, &error), qPrintable(error));
    }

    void theDemoDay()
    {
        BookingController booking;
        booking.loadData();
        QTRY_VERIFY(booking.isDayLoaded());
        QVERIFY(settle());

        QCOMPARE(booking.projectList().size(), qsizetype(2));
        QCOMPARE(booking.currentProjectId(), booking.projectList().first().id);
        QCOMPARE(booking.rowCount(), 6);
        QCOMPARE(booking.columnCount(), 15);
        const Seen badminton = seenOn(booking);
        QCOMPARE(badminton.statuses,
            (QSet<CellStatus> {CellStatus::Free, CellStatus::Paid, CellStatus::Unpaid, CellStatus::ExtendTimeUnpaid,
                CellStatus::Locked, CellStatus::LongTimePaid, CellStatus::LongTimeUnpaid}));
        QCOMPARE(badminton.freePrices, (QSet<QString> {"￥50.00", "￥80.00", "￥100.00"}));
        QVERIFY(booking.groundList().at(5).allLocked);
        QVERIFY(!booking.groundList().at(4).allLocked);
        QStringList payments;
        for (const PaymentOption &option : booking.forms().paymentOptions())
            payments.append(option.label);
        QCOMPARE(payments, (QStringList {"会员卡", "现金", "微信", "支付宝"}));

        // A booked cell chosen: its order on the card. The 18:00 column of
        // 3号场 is a fixed booking, paid.
        booking.tapCell(2, 10);
        QVERIFY(booking.orderInfoVisible());
        QCOMPARE(booking.orderInfoStatus(), QStringLiteral("已支付"));
        QCOMPARE(booking.selectedSlots().size(), qsizetype(2));
        QCOMPARE(booking.cell(2, 10, CellMoment {}).text(), QStringLiteral("(固)周先生"));

        // The half-hour project: its own columns and grounds, prices halved.
        booking.selectProject(1);
        QTRY_VERIFY(booking.isDayLoaded());
        QCOMPARE(booking.rowCount(), 2);
        QCOMPARE(booking.columnCount(), 25);
        QCOMPARE(booking.minBookingCount(), 2);
        const Seen tennis = seenOn(booking);
        QCOMPARE(tennis.statuses, QSet<CellStatus> {CellStatus::Free});
        QCOMPARE(tennis.freePrices, (QSet<QString> {"￥60.00", "￥80.00"}));
        QVERIFY(booking.selectedSlots().isEmpty());
        QVERIFY(settle());
    }

private:
    ServiceFixture m_service;
};

QTEST_MAIN(TestBookingDay)
#include "test_booking_day.moc"
