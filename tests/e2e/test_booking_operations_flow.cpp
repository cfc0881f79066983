/*
 * Drives the booking page's operation dialogs with mouse clicks against a service opened by
 * BookingPageWindow. Each outcome is checked in the grid cells, the feedback messages, the
 * service's database or its bill list. All tests share one window and service and run in
 * declaration order, and each leaves state the next relies on. The two slots locked by the first
 * test are unlocked by the second, and the whole-ground test ends with its ground locked again and
 * its selection cleared. Cells are chosen with tapCell and column(hour), page buttons by numbered
 * object names and dialog buttons by name on the topmost dialog, and settle() is awaited before
 * statuses are read.
 */
#include "api/network_tool.h"
#include "core/exchange.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/booking_page_window.h"
#include "gui/demo_booking_grid.h"
#include "gui/screenshots.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "pages/primary/booking/popup/operation_popups.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"

#include <QLabel>
#include <QTest>

// The booking page's operations against the stand-in, through their dialogs:
// locking two slots (with the second question), unlocking them, a whole
// ground unlocked and locked again, an extension, a walk-in checked out (its
// bill), a member's card order checked out (its balance) and cancelled (the
// balance back, the slot free). Both clocks read the demo day at 07:00, so
// that no slot has gone by.
//
// The demo day of the hourly project (08:00 to 22:00): 1号场 has a paid
// walk-in 08:00-10:00 and an unpaid walk-in 14:00-15:00; 6号场 is locked all
// day.

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 0));

using DemoBookingGrid::column;

} // namespace

class TestBookingOperationsFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void lockingTwoSlotsAsksTwice();
    void unlockingThemIsOneStep();
    void aWholeGroundUnlockedAndLockedAgain();
    void extendingAWalkIn();
    void checkingOutAWalkIn();
    void checkingOutAndCancellingACardOrder();

private:
    BookingController *c() const { return m_booking.page->controller(); }
    // This is the topmost open dialog, or null when none is open, which press() checks for.
    DialogLayer *top() const { return m_booking.topDialog(); }
    int dialogs() const { return m_booking.dialogs(); }
    // Presses a button of the topmost dialog ("dialogConfirm", "dialogCancel"
    // or one of its own).
    bool press(const QString &name);
    // Clicks the page button named operateButton<index> and returns false if it does not exist.
    // The dialogs checked after each press show 1 as cancel, 2 as checkout, 3 as lock, 4 as unlock
    // and 5 as extend.
    bool pressOperate(int index);
    QVariant value(const QString &sql) const
    {
        // Reads a value straight from the service's database file, without going through its HTTP
        // interface.
        return ServiceFixture::queryValue(m_booking.service.databasePath(), sql);
    }
    // A QVERIFY inside a void helper returns only from the helper, so a failed statement ends the
    // helper and the calling test carries on.
    void exec(const QString &sql) { QVERIFY(ServiceFixture::runSql(m_booking.service.databasePath(), {sql})); }
    // Saves a grab of the whole window under screenshotPath; a failed save is ignored.
    void shoot(const QString &name) { m_booking.window->grab().save(screenshotPath(name)); }

    BookingPageWindow m_booking;
};

void TestBookingOperationsFlow::initTestCase()
{
    TestEnv::isolate();
    m_booking.open(kNow);
}

void TestBookingOperationsFlow::cleanupTestCase()
{
    m_booking.close();
}

bool TestBookingOperationsFlow::press(const QString &name)
{
    DialogLayer *dialog = top();
    // Returning false instead of clicking lets QVERIFY(press(...)) fail at the very step that
    // expected the dialog.
    if (!dialog)
        return false;
    auto *button = dialog->findChild<CommonButton *>(name);
    // A button that exists but is hidden counts as absent, so a dialog that only hides its button
    // is not clicked through.
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return true;
}

bool TestBookingOperationsFlow::pressOperate(int index)
{
    auto *button = m_booking.page->findChild<CommonButton *>(QStringLiteral("operateButton%1").arg(index));
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return true;
}

void TestBookingOperationsFlow::lockingTwoSlotsAsksTwice()
{
    // column() maps an hour to the grid column, the same hour that statusAt(row, hour) reads
    // later.
    c()->tapCell(0, column(16));
    c()->tapCell(0, column(17));
    QVERIFY(pressOperate(3));
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("锁场"));
    // The text is the ground name followed by both chosen slots.
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("selectedSlotsText"))->text(),
        QStringLiteral("1号场：16:00 - 17:00、17:00 - 18:00"));
    shoot(QStringLiteral("booking_lock_dialog.png"));

    // "取消" of the question keeps the lock dialog.
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    // Confirming the lock dialog does not lock; it stacks a second question on top.
    QTRY_COMPARE(dialogs(), 2);
    shoot(QStringLiteral("booking_lock_question.png"));
    QVERIFY(press(QStringLiteral("dialogCancel")));
    QTRY_COMPARE(dialogs(), 1);
    QVERIFY(settle());
    // The dismissed question must not have locked anything, so the slot still reads free after
    // settling.
    QCOMPARE(m_booking.statusAt(0, 16), CellStatus::Free);

    // "确定" asks again; the question closes, then the lock dialog with the lock.
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    QTRY_COMPARE(dialogs(), 2);
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    QTRY_COMPARE(dialogs(), 0);
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("锁场成功"));
    // A successful lock also clears the selection.
    QVERIFY(c()->selectedSlots().isEmpty());
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(0, 16), CellStatus::Locked);
    QCOMPARE(m_booking.statusAt(0, 17), CellStatus::Locked);
}

// This relies on the two slots locked by the previous test.
void TestBookingOperationsFlow::unlockingThemIsOneStep()
{
    c()->tapCell(0, column(16));
    c()->tapCell(0, column(17));
    QVERIFY(pressOperate(4));
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("解锁"));
    shoot(QStringLiteral("booking_unlock_dialog_e2e.png"));
    // Unlocking takes a single confirm, with no second question.
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    QTRY_COMPARE(dialogs(), 0);
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("解锁成功"));
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(0, 16), CellStatus::Free);
    QCOMPARE(m_booking.statusAt(0, 17), CellStatus::Free);
}

void TestBookingOperationsFlow::aWholeGroundUnlockedAndLockedAgain()
{
    // Row 5 is the ground the demo data locks all day.
    QVERIFY(c()->groundList().at(5).allLocked);
    // One slot on ground 0 is selected first so the test can show that whole-ground actions leave
    // an unrelated selection alone. The same tap at the end deselects it, which extendingAWalkIn
    // relies on when it expects exactly one selected slot.
    c()->tapCell(0, column(18));
    // The dialog is opened directly for row 5, and the question it asks depends on whether the
    // ground currently reads as all locked.
    BookingPopups::showWholeGroundLock(m_booking.window.get(), c(), 5);
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(), QStringLiteral("确定解锁场地吗？"));
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    // Open while the service unlocks.
    QCOMPARE(dialogs(), 1);
    QTRY_COMPARE(dialogs(), 0);
    QVERIFY(settle());
    QVERIFY(!c()->groundList().at(5).allLocked);
    // Hour 12 of that ground was locked before and now reads free.
    QCOMPARE(m_booking.statusAt(5, 12), CellStatus::Free);
    // The selection stays.
    QCOMPARE(c()->selectedSlots().size(), qsizetype(1));

    // The same call now asks the lock question, because the ground is no longer all locked.
    BookingPopups::showWholeGroundLock(m_booking.window.get(), c(), 5);
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
        QStringLiteral("锁定后该场地不可进行开场或预订操作，确定锁场吗？"));
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    QTRY_COMPARE(dialogs(), 0);
    QVERIFY(settle());
    QVERIFY(c()->groundList().at(5).allLocked);
    c()->tapCell(0, column(18));
}

void TestBookingOperationsFlow::extendingAWalkIn()
{
    // The unpaid walk-in on ground 0 at hour 14 is the booking to extend.
    c()->tapCell(0, column(14));
    QCOMPARE(c()->selectedSlots().size(), qsizetype(1));
    QVERIFY(pressOperate(5));
    QTRY_COMPARE(dialogs(), 1);
    auto *select = top()->findChild<CommonSelectButton *>(QStringLiteral("extendCountSelect"));
    QVERIFY(select);
    QCOMPARE(select->faceText(), QStringLiteral("请选择加时场次"));
    shoot(QStringLiteral("booking_extend_dialog.png"));
    // Without a count nothing happens.
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    QVERIFY(settle());
    // The dialog is still open after settling, which shows the confirm was ignored rather than
    // merely slow.
    QCOMPARE(dialogs(), 1);
    c()->chooseExtendCount(2);
    QCOMPARE(select->faceText(), QStringLiteral("2场"));
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    QTRY_COMPARE(dialogs(), 0);
    QVERIFY(settle());
    // A count of 2 adds the two following hours, 15 and 16, as unpaid extension time, while 17
    // stays free and bounds the extension.
    QCOMPARE(m_booking.statusAt(0, 15), CellStatus::ExtendTimeUnpaid);
    QCOMPARE(m_booking.statusAt(0, 16), CellStatus::ExtendTimeUnpaid);
    QCOMPARE(m_booking.statusAt(0, 17), CellStatus::Free);
    QVERIFY(c()->selectedSlots().isEmpty());
}

void TestBookingOperationsFlow::checkingOutAWalkIn()
{
    // The walk-in at hour 14 is still unpaid, because extending it did not pay it.
    c()->tapCell(0, column(14));
    QVERIFY(pressOperate(2));
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("结账"));
    // card() is the dialog's inner panel, and its size is part of the expected layout.
    QCOMPARE(top()->card()->size(), QSize(800, 396));
    QCOMPARE(c()->checkoutPriceInput.text(), QStringLiteral("80"));
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("checkoutUnit"))->text(), QStringLiteral("元"));
    // A walk-in has no card, so the card-number row is absent altogether, not just empty.
    QVERIFY(!top()->findChild<QWidget *>(QStringLiteral("checkoutCardId")));
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("checkoutAvatar"))->property("image").toString(),
        QStringLiteral("assets/images/upload_avatar.png"));
    shoot(QStringLiteral("booking_checkout_walk_in.png"));

    c()->checkoutPriceInput.clear();
    QVERIFY(press(QStringLiteral("checkoutButton")));
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("请输入预订费用"));
    // An empty price is refused with a message, and the dialog stays open.
    QCOMPARE(dialogs(), 1);
    // A fractional amount checks that the price is kept as entered; the bill search below looks
    // for exactly this text.
    c()->checkoutPriceInput.setText(QStringLiteral("75.5"));
    c()->checkoutRemarkInput.setText(QStringLiteral("现金"));
    QVERIFY(press(QStringLiteral("checkoutButton")));
    QTRY_COMPARE(dialogs(), 0);
    QCOMPARE(m_booking.feedback->last(), QStringLiteral("结账成功"));
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(0, 14), CellStatus::Paid);

    // The day's bills hold it, in money.
    const std::optional<BaseEntity> bills = exchange(false, QStringLiteral("/finance/get_bill_list"),
        {{QStringLiteral("type"), "0"}, {QStringLiteral("startDate"), ""}, {QStringLiteral("endDate"), ""},
            {QStringLiteral("page"), 0}, {QStringLiteral("pageSize"), 20}});
    // This asks the service for bill type 0 with empty dates and the first page of 20, and the
    // checkout must be among them.
    QVERIFY(bills && bills->isSuccess());
    bool found = false;
    const std::optional<Json> list = bills->info->find("list");
    QVERIFY(list);
    // Bills are matched on amount alone, and the failure message dumps the whole reply.
    for (const Json &bill : *list)
        found = found || JsonUtils::field(bill, "money") == QLatin1String("75.5");
    QVERIFY2(found, qPrintable(JsonUtils::toJson(*bills->info)));
}

void TestBookingOperationsFlow::checkingOutAndCancellingACardOrder()
{
    // A customer, a card with a visit count and an unpaid order are written straight into the
    // database, so checkout and cancel can be judged by the card's remaining count.
    exec(QStringLiteral("INSERT INTO customers (org_id, realname, mobile, icon, created_at) VALUES (1, '赵会员', "
                        "'13900009999', 'assets/images/avatar2.png', 0)"));
    // max(id) right after each insert gives the new row's id, as nothing else writes in between.
    const qint64 customer = value(QStringLiteral("SELECT max(id) FROM customers")).toLongLong();
    const qint64 type
        = value(QStringLiteral("SELECT id FROM card_types WHERE kind = 2 AND status = 1 ORDER BY id")).toLongLong();
    // A left_num of 5 is the balance the checkout dialog must show.
    exec(QStringLiteral("INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, start_date, end_date, "
                        "left_num, created_at) VALUES (1, 'KV7001', %1, %2, 1, '2024-01-01', '2025-01-01', 5, 0)")
             .arg(type)
             .arg(customer));
    const qint64 card = value(QStringLiteral("SELECT max(id) FROM cards")).toLongLong();
    const QString ground = c()->groundList().at(4).id;
    // The order sits on ground row 4 from 43200 to 46800 seconds, which is 12:00 to 13:00 (43200 /
    // 3600 = 12), at price 80 and tied to the new card.
    exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_id, customer_type, date, start_secs, "
                        "end_secs, price, real_price, status, card_id, created_at) VALUES (1, %1, %2, 1, '2024-03-05', "
                        "43200, 46800, 80, 80, 1, %3, 0)")
             .arg(ground)
             .arg(customer)
             .arg(card));
    // The grid does not see direct database writes until the order info is fetched again.
    c()->getGroundOrderInfo();
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(4, 12), CellStatus::Unpaid);

    c()->tapCell(4, column(12));
    QVERIFY(pressOperate(2));
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(top()->findChild<QWidget *>(QStringLiteral("checkoutBalance"))->findChild<QLabel *>("value")->text(),
        QStringLiteral("5次"));
    QCOMPARE(top()->findChild<QWidget *>(QStringLiteral("checkoutCardId"))->findChild<QLabel *>("value")->text(),
        QStringLiteral("KV7001"));
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("checkoutUnit"))->text(), QStringLiteral("次"));
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("checkoutAvatar"))->property("image").toString(),
        QStringLiteral("assets/images/avatar2.png"));
    shoot(QStringLiteral("booking_checkout_member.png"));
    // Charging 2 on this card takes two visits, so left_num goes from 5 to 3.
    c()->checkoutPriceInput.setText(QStringLiteral("2"));
    QVERIFY(press(QStringLiteral("checkoutButton")));
    QTRY_COMPARE(dialogs(), 0);
    // The count is read from the database as soon as the dialog closes, before the grid settles.
    QCOMPARE(value(QStringLiteral("SELECT left_num FROM cards WHERE id = %1").arg(card)).toDouble(), 3.0);
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(4, 12), CellStatus::Paid);

    // Cancelled: the visits back on the card, the slot free.
    c()->tapCell(4, column(12));
    QVERIFY(pressOperate(1));
    QTRY_COMPARE(dialogs(), 1);
    QCOMPARE(top()->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
        QStringLiteral("是否取消5号场12:00-13:00的预约?"));
    shoot(QStringLiteral("booking_cancel_confirm.png"));
    QVERIFY(press(QStringLiteral("dialogConfirm")));
    QTRY_COMPARE(dialogs(), 0);
    // Cancelling gives both charged visits back, returning the count to 5.
    QCOMPARE(value(QStringLiteral("SELECT left_num FROM cards WHERE id = %1").arg(card)).toDouble(), 5.0);
    QVERIFY(settle());
    QCOMPARE(m_booking.statusAt(4, 12), CellStatus::Free);
    QVERIFY(c()->selectedSlots().isEmpty());
}

QTEST_MAIN(TestBookingOperationsFlow)
#include "test_booking_operations_flow.moc"
