#include "core/settle.h"
#include "core/test_env.h"
#include "gui/booking_page_window.h"
#include "gui/demo_booking_grid.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "widget/common_button.h"
#include "widget/dialog_utils.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// The booking page against the stand-in from the keyboard alone: Tab from
// "今天" to the grid, the arrows to a cell, Space to choose it, Tab on to the
// operation button and Enter in its dialog. Two free slots are locked and
// unlocked, an unpaid walk-in is paid and then cancelled. The forms in side
// drawers are not driven here. Both clocks read the demo day at 07:00.
//
// The demo day of the hourly project (08:00 to 22:00): 1号场 has an unpaid
// walk-in 14:00-15:00.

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
