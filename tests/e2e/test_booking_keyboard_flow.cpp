#include "core/settle.h"
#include "core/test_env.h"
#include "gui/booking_page_window.h"
#include "gui/demo_booking_grid.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "pages/primary/booking/popup/operation_popups.h"
#include "widget/common_button.h"
#include "widget/dialog_utils.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// The booking page against the stand-in from the keyboard alone: Tab from
// "今天" to the grid, the arrows to a cell, Space to choose it, Tab on to the
// operation button and Enter in its dialog. Two free slots are locked and
// unlocked, an unpaid walk-in is paid and then cancelled. The forms in side
// drawers are not driven here. A ground with bookings is locked and unlocked
// with its lock icon, by the keyboard and, to compare, by the mouse. Both
// clocks read the demo day at 07:00.
//
// The demo day of the hourly project (08:00 to 22:00): 1号场 has a paid
// walk-in 08:00-10:00 and an unpaid walk-in 14:00-15:00.

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 0));

} // namespace

class TestBookingKeyboardFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { startOnToday(); }

    void lockingAndUnlockingTwoSlots();
    void lockingAndUnlockingAGroundWithBookings_data();
    void lockingAndUnlockingAGroundWithBookings();
    void payingAndCancellingAWalkIn();

private:
    // The keyboard starts on "今天", pressed, as after a click on it.
    void startOnToday();
    BookingController *c() const { return m_booking.page->controller(); }
    BookingGridBody *body() const { return m_booking.page->grid()->body(); }
    int dialogs() const { return m_booking.dialogs(); }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // From "今天", Tab until the grid has the keyboard; then the cell of
    // `row` and `hour` by the arrows, chosen with Space.
    void chooseCell(int row, int hour);
    // Tab from the grid to the operation button titled `title`.
    void tabTo(const QString &title);
    // The lock icon of `row` pressed, by the keyboard or the mouse, and the
    // question it asks, `question`, answered "确定" the same way.
    void pressLockIcon(int row, bool byKey, const QString &question);
    // The stand-in's own lock records of a ground on the shown day.
    int locksOf(const QString &groundId) const;

    BookingPageWindow m_booking;
};

void TestBookingKeyboardFlow::initTestCase()
{
    TestEnv::isolate();
    m_booking.open(kNow);
    m_booking.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_booking.window.get()));
}

void TestBookingKeyboardFlow::cleanupTestCase()
{
    m_booking.close();
}

void TestBookingKeyboardFlow::startOnToday()
{
    auto *today = m_booking.page->findChild<CommonButton *>(QStringLiteral("bookingToday"));
    QVERIFY(today);
    today->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QTRY_VERIFY(c()->isDayLoaded() && c()->selectedSlots().isEmpty());
    QVERIFY(settle());
    QCOMPARE(focused(), today);
}

void TestBookingKeyboardFlow::chooseCell(int row, int hour)
{
    for (int tabs = 0; focused() != body(); ++tabs) {
        QVERIFY2(tabs < 30, "Tab never reached the grid");
        press(Qt::Key_Tab);
    }
    QVERIFY2(DemoBookingGrid::chooseByKeys(body(), row, hour),
        qPrintable(QStringLiteral("the arrows did not reach row %1 at %2:00").arg(row).arg(hour)));
}

void TestBookingKeyboardFlow::tabTo(const QString &title)
{
    for (int tabs = 0; focused()->accessibleName() != title; ++tabs) {
        QVERIFY2(tabs < 8, qPrintable(QStringLiteral("Tab never reached %1").arg(title)));
        press(Qt::Key_Tab);
    }
    QVERIFY(qobject_cast<CommonButton *>(focused()));
}

void TestBookingKeyboardFlow::pressLockIcon(int row, bool byKey, const QString &question)
{
    BookingGridHeader *column = m_booking.page->grid()->groundColumn();
    if (byKey) {
        for (int tabs = 0; focused() != column; ++tabs) {
            QVERIFY2(tabs < 30, "Tab never reached the ground column");
            press(Qt::Key_Tab);
        }
        while (column->focusedRow() > row)
            press(Qt::Key_Up);
        while (column->focusedRow() < row)
            press(Qt::Key_Down);
        press(Qt::Key_Space);
    } else {
        QTest::mouseClick(column->viewport(), Qt::LeftButton, {}, column->lockIconRect(row).center());
    }
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(m_booking.topDialog()->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(), question);
    if (byKey) {
        press(Qt::Key_Return);
    } else {
        auto *confirm = m_booking.topDialog()->findChild<CommonButton *>(QStringLiteral("dialogConfirm"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    }
    QTRY_COMPARE(dialogs(), 0);
    QVERIFY(settle());
}

int TestBookingKeyboardFlow::locksOf(const QString &groundId) const
{
    return ServiceFixture::queryValue(m_booking.service.databasePath(),
        QStringLiteral("SELECT COUNT(*) FROM ground_locks WHERE ground_id = %1 AND date = '%2'")
            .arg(groundId.toLongLong())
            .arg(c()->selectedDate()))
        .toInt();
}

// The lock icon of 1号场, which has bookings, locks its free slots, after
// which the column reads it as locked and the same icon unlocks it.
void TestBookingKeyboardFlow::lockingAndUnlockingAGroundWithBookings_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addRow("by the keyboard") << true;
    QTest::addRow("by the mouse") << false;
}

void TestBookingKeyboardFlow::lockingAndUnlockingAGroundWithBookings()
{
    QFETCH(bool, byKey);
    const GroundRow ground = c()->groundList().at(0);
    QCOMPARE(ground.groundName, QStringLiteral("1号场"));
    QCOMPARE(m_booking.statusAt(0, 8), CellStatus::Paid);
    QCOMPARE(m_booking.statusAt(0, 14), CellStatus::Unpaid);
    QVERIFY(!ground.allLocked);
    QCOMPARE(locksOf(ground.id), 0);

    pressLockIcon(0, byKey, BookingPopups::kLockQuestion);
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("锁场成功"));
    // Every slot but the three booked ones.
    QCOMPARE(locksOf(ground.id), c()->columnCount() - 3);
    QCOMPARE(m_booking.statusAt(0, 8), CellStatus::Paid);
    QCOMPARE(m_booking.statusAt(0, 11), CellStatus::Locked);
    QVERIFY(c()->groundList().at(0).allLocked);
    QCOMPARE(groundLockAccessibleName(c()->groundList().at(0)), QStringLiteral("1号场 解锁"));

    pressLockIcon(0, byKey, BookingPopups::kUnlockGroundQuestion);
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("解锁成功"));
    QCOMPARE(locksOf(ground.id), 0);
    QCOMPARE(m_booking.statusAt(0, 11), CellStatus::Free);
    QCOMPARE(m_booking.statusAt(0, 14), CellStatus::Unpaid);
    QVERIFY(!c()->groundList().at(0).allLocked);
}

void TestBookingKeyboardFlow::lockingAndUnlockingTwoSlots()
{
    chooseCell(0, 16);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    QCOMPARE(c()->selectedSlots().size(), qsizetype(2));
    tabTo(QStringLiteral("锁场"));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 1);
    // "确定", then "确定" of the second question.
    press(Qt::Key_Return);
    QTRY_COMPARE(dialogs(), 2);
    press(Qt::Key_Return);
    QTRY_COMPARE(dialogs(), 0);
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("锁场成功"));
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(0, 16), CellStatus::Locked);
    QCOMPARE(m_booking.statusAt(0, 17), CellStatus::Locked);

    startOnToday();
    chooseCell(0, 16);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    tabTo(QStringLiteral("解锁"));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 1);
    press(Qt::Key_Return);
    QTRY_COMPARE(dialogs(), 0);
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("解锁成功"));
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(0, 16), CellStatus::Free);
    QCOMPARE(m_booking.statusAt(0, 17), CellStatus::Free);
}

void TestBookingKeyboardFlow::payingAndCancellingAWalkIn()
{
    QCOMPARE(m_booking.statusAt(0, 14), CellStatus::Unpaid);
    chooseCell(0, 14);
    QCOMPARE(c()->selectedSlots().size(), qsizetype(1));
    tabTo(QStringLiteral("付款"));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(c()->checkoutPriceInput.text(), QStringLiteral("80"));
    press(Qt::Key_Return);
    QTRY_COMPARE(dialogs(), 0);
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("结账成功"));
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(0, 14), CellStatus::Paid);

    startOnToday();
    chooseCell(0, 14);
    tabTo(QStringLiteral("取消"));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(m_booking.topDialog()->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
        QStringLiteral("是否取消1号场14:00-15:00的预约?"));
    // The question opens on "取消": Tab to "确定", and Enter cancels the booking.
    QCOMPARE(focused()->objectName(), QStringLiteral("dialogCancel"));
    press(Qt::Key_Tab);
    QCOMPARE(focused()->objectName(), QStringLiteral("dialogConfirm"));
    press(Qt::Key_Return);
    QTRY_COMPARE(dialogs(), 0);
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(0, 14), CellStatus::Free);
}

QTEST_MAIN(TestBookingKeyboardFlow)
#include "test_booking_keyboard_flow.moc"
