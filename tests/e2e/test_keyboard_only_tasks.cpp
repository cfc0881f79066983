// Three tasks of a working day done from the keyboard alone against the
// stand-in, from the sign-in screen on: a booking (a walk-in and a member,
// then paying one and cancelling another), a recharge from the cards list
// and a change in the settings. Every key goes to the widget that has the
// focus; a control is found by its name only to tell where the focus is.
// Chinese text comes as an input method gives it: committed into the field
// that has the focus.
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "common/clock.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/demo_booking_grid.h"
#include "gui/tab_round.h"
#include "gui/tee_feedback.h"
#include "gui/window_driver.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/content/booking_grid_body.h"
#include "pages/primary/booking/popup/select_member_view.h"
#include "pages/primary/member/content/card_table.h"
#include "pages/primary/setting/popup/payment_methods_panel.h"
#include "pages/secondary/login/login_controller.h"
#include "router/router.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "widget/dialog_utils.h"
#include "widget/my_drawer.h"
#include "widget/record_table.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The demo day, before the first slot: every slot of the day is still to come.
const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 0));
const QString kToday = QStringLiteral("2024-03-05");

// Far more presses than any screen has stops.
constexpr int kTabBound = 80;

bool within(const QWidget *widget, const QString &name)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (at->objectName() == name)
            return true;
    }
    return false;
}

MyDrawer *drawerAround(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *drawer = qobject_cast<MyDrawer *>(at))
            return drawer;
    }
    return nullptr;
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}

// Chinese text as an input method commits it, into the field that has the focus.
void commit(const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(focused(), &event);
}

} // namespace

class TestKeyboardOnlyTasks : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    TeeFeedback m_feedback;
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};
    // The stops passed by the last walk that did not arrive, for its failure.
    QString m_trail;

    BookingController *booking() const { return ControllerRegistry::find<BookingController>(); }
    int dialogs() const { return AlertDialogUtil::count(m_window.get()); }

    // Tab (Shift+Tab with `back`) until `arrived` holds for the focus.
    [[nodiscard]] bool tabUntil(const std::function<bool(QWidget *)> &arrived, bool back = false)
    {
        QStringList passed;
        for (int presses = 0; presses < kTabBound; ++presses) {
            if (focused() && arrived(focused()))
                return true;
            passed.append(describe(focused()));
            press(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        }
        // A failure's message is cut short: the stops go to the log.
        for (const QString &stop : std::as_const(passed))
            qWarning().noquote() << "passed" << stop;
        m_trail = QStringLiteral("never arrived, the stops passed are listed above");
        return false;
    }
    // To the control a reader calls `name`.
    [[nodiscard]] bool tabTo(const QString &name, bool back = false)
    {
        return tabUntil([&name](QWidget *at) { return nameOf(at) == name; }, back);
    }
    [[nodiscard]] bool tabToWidget(const QString &objectName, bool back = false)
    {
        return tabUntil([&objectName](QWidget *at) { return within(at, objectName); }, back);
    }

    // In the drop-down of the select that has the focus: Space opens it, the
    // arrows go to the first entry `wanted` takes, Enter chooses it and the
    // focus is back on the select.
    [[nodiscard]] bool pick(const std::function<bool(const QString &)> &wanted)
    {
        QWidget *select = focused();
        press(Qt::Key_Space);
        if (!QTest::qWaitFor([] { return qobject_cast<QListWidget *>(focused()); }, kWaitBoundMs)) {
            m_trail = QStringLiteral("no list opened from ") + describe(select);
            return false;
        }
        auto *list = qobject_cast<QListWidget *>(focused());
        press(Qt::Key_Home);
        for (int row = 0; row < list->count() && !(list->currentItem() && wanted(list->currentItem()->text())); ++row)
            press(Qt::Key_Down);
        if (!list->currentItem() || !wanted(list->currentItem()->text())) {
            QStringList entries;
            for (int row = 0; row < list->count(); ++row)
                entries.append(list->item(row)->text());
            m_trail = describe(select) + QStringLiteral(" offers none of ") + entries.join(QLatin1Char(','));
            return false;
        }
        press(Qt::Key_Return);
        if (!QTest::qWaitFor([select] { return focused() == select; }, kWaitBoundMs)) {
            m_trail = QStringLiteral("the focus went to ") + describe(focused()) + QStringLiteral(", not back to ")
                + describe(select);
            return false;
        }
        return true;
    }
    [[nodiscard]] bool pick(const QString &label)
    {
        return pick([&label](const QString &entry) { return entry == label; });
    }

    QVariant value(const QString &sql) const { return ServiceFixture::queryValue(m_service.databasePath(), sql); }
    // One order of today's on the ground called `ground`, starting at `hour`,
    // as the stand-in has it: "status|customer type|name|mobile|price|payment|card".
    QString orderAt(const QString &ground, int hour)
    {
        return value(QStringLiteral("SELECT o.status || '|' || o.customer_type || '|' || o.customer_name || '|' || "
                                    "o.customer_mobile || '|' || o.real_price || '|' || "
                                    "coalesce((SELECT name FROM payment_patterns WHERE id = o.payment_id), '') || '|' "
                                    "|| coalesce((SELECT card_no FROM cards WHERE id = o.card_id), '') "
                                    "FROM orders o JOIN grounds g ON g.id = o.ground_id WHERE g.name = '%1' AND "
                                    "o.date = '%2' AND o.start_secs = %3 AND o.status != -1 ORDER BY o.id DESC")
                         .arg(ground, kToday)
                         .arg(hour * 3600))
            .toString();
    }

    // From wherever the focus is, Tab to the section's tile in the
    // navigation pane, and Space opens the section.
    [[nodiscard]] bool openSection(const QString &name)
    {
        if (!tabUntil([&name](QWidget *at) { return within(at, QStringLiteral("navPane")) && nameOf(at) == name; }))
            return false;
        press(Qt::Key_Space);
        return settle();
    }
    // Then Tab to the settings' tab called `name`, and Space chooses it.
    [[nodiscard]] bool openSettingsTab(const QString &name)
    {
        if (!openSection(QStringLiteral("设置")) || !tabUntil([&name](QWidget *at) {
                return within(at, QStringLiteral("settingTabs")) && nameOf(at) == name;
            }))
            return false;
        press(Qt::Key_Space);
        return settle();
    }

    // From wherever the page is, Tab to the grid; there the arrows go to the
    // cell of `row` and `hour`, and Space chooses it.
    [[nodiscard]] bool chooseCell(int row, int hour);

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void bookingFromTheShell();
    void rechargeFromTheCardsList();
    void paymentMethodSwitchedOffAndOn();
    void groundAdded();
    void venueProfileSaved();
};

void TestKeyboardOnlyTasks::initTestCase()
{
    TestEnv::isolate();
    Clock::setForTesting([] { return kNow; });
    m_service.setClock([] { return kNow; });
    QString error;
    QVERIFY2(m_service.start(&error), qPrintable(error));
    NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
    m_window.reset(MyProgram().build());
    Feedback::install(&m_feedback);
    m_window->showReady();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    // The sign-in screen opens with the keyboard on the account.
    QTRY_VERIFY(m_ui.find("loginCard"));
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("账号"));
    auto *login = ControllerRegistry::find<LoginController>();
    QVERIFY(login);
    QTest::keyClicks(focused(), m_service.adminAccount());
    press(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("密码"));
    QTest::keyClicks(focused(), m_service.adminPassword());
    press(Qt::Key_Tab);
    QCOMPARE(nameOf(focused()), QStringLiteral("验证码"));
    QTest::keyClicks(focused(), login->captchaController.code());
    press(Qt::Key_Return);
    QTRY_COMPARE(Router::instance().location(), QStringLiteral("/home"));
    QVERIFY(settle());

    // The keyboard is on the home page, which is one block of the round of
    // Tab, the cards that came with the news and the reminders included.
    QWidget *home = m_ui.find("homePage");
    QVERIFY(home);
    QWidget *start = focused();
    QVERIFY2(home->isAncestorOf(start), qPrintable(describe(start)));
    QList<QWidget *> round;
    do {
        round.append(focused());
        press(Qt::Key_Tab);
    } while (focused() != start && round.size() < kTabBound);
    QCOMPARE(focused(), start);
    QStringList named;
    for (QWidget *stop : std::as_const(round))
        named.append(describe(stop));
    QVERIFY2(runsIn(round, home) == 1, qPrintable(named.join(QStringLiteral(", "))));
}

void TestKeyboardOnlyTasks::cleanupTestCase()
{
    m_window.reset();
    Feedback::install(nullptr);
    ControllerRegistry::resetForTesting();
    Clock::setForTesting({});
}

bool TestKeyboardOnlyTasks::chooseCell(int row, int hour)
{
    if (!tabUntil([](QWidget *at) { return qobject_cast<BookingGridBody *>(at); }))
        return false;
    if (!DemoBookingGrid::chooseByKeys(static_cast<BookingGridBody *>(focused()), row, hour)) {
        m_trail = QStringLiteral("the arrows did not reach row %1 at %2:00").arg(row).arg(hour);
        return false;
    }
    return true;
}

// 订场 from the home page; a walk-in booked unpaid on 3号场 at 10:00 and a
// member (picked by the keyboard in the member search) paying by card on
// 3号场 at 11:00; then the walk-in paid with 付款 and the member's booking
// cancelled with 取消, which gives the card its money back.
void TestKeyboardOnlyTasks::bookingFromTheShell()
{
    // After the sign-in the keyboard is on the home page; the booking
    // section is a tile of the navigation pane.
    QVERIFY2(openSection(QStringLiteral("订场")), qPrintable(m_trail));
    QTRY_VERIFY(booking() && booking()->isDayLoaded() && booking()->rowCount() == 6);
    QVERIFY(settle());
    QCOMPARE(DemoBookingGrid::statusAt(booking(), 2, 10), CellStatus::Free);
    QCOMPARE(DemoBookingGrid::statusAt(booking(), 2, 11), CellStatus::Free);
    const QString cardBefore = value("SELECT left_num FROM cards WHERE card_no = '1600000001'").toString();

    // The walk-in: 非会员, a name and a mobile, cash, booked without paying.
    QVERIFY2(chooseCell(2, 10), qPrintable(m_trail));
    QCOMPARE(booking()->selectedSlots().size(), qsizetype(1));
    QVERIFY2(tabTo(QStringLiteral("预约")), qPrintable(m_trail));
    press(Qt::Key_Space);
    auto *drawer = m_ui.find<MyDrawer>("bookingDrawer1");
    QVERIFY(drawer);
    QTRY_VERIFY(drawer->isOpen() && drawer->panelWidth() == drawer->openWidth());
    QVERIFY2(drawer->isAncestorOf(focused()), qPrintable(describe(focused())));
    QVERIFY2(tabToWidget("customerTypeSelect"), qPrintable(m_trail));
    QVERIFY2(pick(QStringLiteral("非会员")), qPrintable(m_trail));
    QVERIFY2(tabToWidget("bookingName"), qPrintable(m_trail));
    commit(QStringLiteral("赵先生"));
    press(Qt::Key_Tab);
    QVERIFY2(within(focused(), "bookingMobile"), qPrintable(describe(focused())));
    QTest::keyClicks(focused(), QStringLiteral("13611112222"));
    QVERIFY2(tabToWidget("paymentSelect"), qPrintable(m_trail));
    QVERIFY2(pick(QStringLiteral("现金")), qPrintable(m_trail));
    QVERIFY2(tabToWidget("bookingPrice"), qPrintable(m_trail));
    QTest::keyClicks(focused(), QStringLiteral("45"));
    QVERIFY2(tabToWidget("bookOnlyButton"), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_VERIFY(!drawer->isOpen());
    QTRY_COMPARE(orderAt(QStringLiteral("3号场"), 10), QStringLiteral("1|0|赵先生|13611112222|45.0|现金|"));
    QVERIFY(settle());
    QTRY_COMPARE(DemoBookingGrid::statusAt(booking(), 2, 10), CellStatus::Unpaid);

    // The member: 选择会员 opens the member search over the form; the
    // mobile typed and Enter find the member, Space marks the row, 确定 takes
    // the member into the form; then the card pays.
    QVERIFY2(chooseCell(2, 11), qPrintable(m_trail));
    QVERIFY2(tabTo(QStringLiteral("预约")), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_VERIFY(drawer->isOpen() && drawer->panelWidth() == drawer->openWidth());
    QVERIFY2(drawer->isAncestorOf(focused()), qPrintable(describe(focused())));
    QVERIFY2(tabToWidget("selectMemberButton"), qPrintable(m_trail));
    press(Qt::Key_Space);
    auto *picker = m_ui.find<MyDrawer>("bookingDrawer9");
    QVERIFY(picker);
    QTRY_VERIFY(picker->isOpen() && picker->panelWidth() == picker->openWidth());
    QVERIFY2(picker->isAncestorOf(focused()), qPrintable(describe(focused())));
    QVERIFY2(tabToWidget("memberSearch"), qPrintable(m_trail));
    QTest::keyClicks(focused(), QStringLiteral("13800000001"));
    press(Qt::Key_Return);
    QVERIFY(settle());
    QVERIFY2(tabToWidget("memberRows"), qPrintable(m_trail));
    auto *rows = qobject_cast<RecordTableView *>(focused());
    QVERIFY(rows);
    QTRY_COMPARE(rows->model()->rowCount(), 1);
    QCOMPARE(rows->model()->index(0, MemberPickerModel::Name).data().toString(), QStringLiteral("张伟"));
    press(Qt::Key_Space);
    QTRY_VERIFY(rows->model()->index(0, MemberPickerModel::Radio).data(RecordTableModel::RadioRole).toBool());
    QVERIFY2(tabToWidget("drawerConfirm"), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_VERIFY(drawer->isOpen() && !picker->isOpen());
    QTRY_VERIFY2(drawer->isAncestorOf(focused()), qPrintable(describe(focused())));
    // The member's cards, which the card row offers.
    QVERIFY(settle());
    QVERIFY2(tabToWidget("paymentSelect"), qPrintable(m_trail));
    QVERIFY2(pick(QStringLiteral("会员卡")), qPrintable(m_trail));
    QVERIFY2(tabToWidget("cardSelect"), qPrintable(m_trail));
    QVERIFY2(pick(QStringLiteral("500元储值卡")), qPrintable(m_trail));
    QVERIFY2(tabToWidget("bookingPrice"), qPrintable(m_trail));
    QTest::keyClicks(focused(), QStringLiteral("50"));
    QVERIFY2(tabToWidget("payNowButton"), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_VERIFY(!drawer->isOpen());
    QTRY_COMPARE(orderAt(QStringLiteral("3号场"), 11), QStringLiteral("2|1|张伟|13800000001|50.0||1600000001"));
    QCOMPARE(value("SELECT left_num FROM cards WHERE card_no = '1600000001'").toDouble(), cardBefore.toDouble() - 50);
    QVERIFY(settle());
    QTRY_COMPARE(DemoBookingGrid::statusAt(booking(), 2, 11), CellStatus::Paid);

    // 付款 on the walk-in: the fee changed, a remark, 结账.
    QVERIFY2(chooseCell(2, 10), qPrintable(m_trail));
    QVERIFY2(tabTo(QStringLiteral("付款")), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 1);
    QVERIFY2(tabToWidget("checkoutFee"), qPrintable(m_trail));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("40"));
    press(Qt::Key_Tab);
    QVERIFY2(within(focused(), "checkoutRemark"), qPrintable(describe(focused())));
    commit(QStringLiteral("现场付清"));
    QVERIFY2(tabToWidget("checkoutButton"), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 0);
    QTRY_COMPARE(orderAt(QStringLiteral("3号场"), 10), QStringLiteral("2|0|赵先生|13611112222|40.0|现金|"));
    QCOMPARE(value("SELECT remark FROM orders WHERE customer_name = '赵先生'").toString(), QStringLiteral("现场付清"));
    QVERIFY(value("SELECT paid_at FROM orders WHERE customer_name = '赵先生'").toLongLong() > 0);
    QVERIFY(settle());

    // 取消 on the member's booking: the order goes and the card has its 50 back.
    QVERIFY2(chooseCell(2, 11), qPrintable(m_trail));
    QVERIFY2(tabTo(QStringLiteral("取消")), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 1);
    // The question opens on its "取消"; "确定" is one Tab on.
    QVERIFY2(tabToWidget("dialogConfirm"), qPrintable(m_trail));
    press(Qt::Key_Return);
    QTRY_COMPARE(dialogs(), 0);
    QTRY_COMPARE(orderAt(QStringLiteral("3号场"), 11), QString());
    QCOMPARE(value("SELECT count(*) FROM orders WHERE customer_name = '张伟' AND status = -1").toInt(), 1);
    QCOMPARE(value("SELECT left_num FROM cards WHERE card_no = '1600000001'").toString(), cardBefore);
    QVERIFY(settle());
    QTRY_COMPARE(DemoBookingGrid::statusAt(booking(), 2, 11), CellStatus::Free);
}

// 会员 → 会员卡: the cards list is one Tab stop, the arrows go to 张伟's
// stored-value card and along to its 充值 link, Space opens the recharge; the
// dialog is filled and confirmed; the stand-in's card holds 100 more, and
// after the list reloads the keyboard is on the same card's 充值 again.
void TestKeyboardOnlyTasks::rechargeFromTheCardsList()
{
    const QString card = QStringLiteral("1600000001");
    const double before = value(QStringLiteral("SELECT left_num FROM cards WHERE card_no = '%1'").arg(card)).toDouble();
    QVERIFY2(openSection(QStringLiteral("会员")), qPrintable(m_trail));
    QVERIFY2(tabTo(QStringLiteral("会员卡")), qPrintable(m_trail));
    press(Qt::Key_Space);
    QVERIFY(settle());
    QVERIFY2(tabToWidget("cardRows"), qPrintable(m_trail));
    auto *rows = qobject_cast<RecordTableView *>(focused());
    QVERIFY2(rows, qPrintable(describe(focused())));
    const auto cardOfRow
        = [rows](int row) { return rows->model()->index(row, CardTableModel::CardId).data().toString(); };
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int row = 0; row < rows->model()->rowCount() && cardOfRow(rows->focusedRow()) != card; ++row)
        press(Qt::Key_Down);
    QCOMPARE(cardOfRow(rows->focusedRow()), card);
    for (int keys = 0; keys < 12 && rows->controlText(rows->focusedControl()) != QStringLiteral("充值"); ++keys)
        press(Qt::Key_Right);
    QCOMPARE(rows->controlText(rows->focusedControl()), QStringLiteral("充值"));
    const RecordControl link = rows->focusedControl();
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 1);
    DialogLayer *dialog = AlertDialogUtil::topmost(m_window.get());
    QVERIFY2(dialog->isAncestorOf(focused()), qPrintable(describe(focused())));
    QVERIFY2(tabToWidget("rechargeNumInput"), qPrintable(m_trail));
    QTest::keyClicks(focused(), QStringLiteral("100"));
    QVERIFY2(tabToWidget("rechargeMoneyInput"), qPrintable(m_trail));
    QTest::keyClicks(focused(), QStringLiteral("90"));
    QVERIFY2(tabToWidget("rechargePaymentSelect"), qPrintable(m_trail));
    QVERIFY2(pick(QStringLiteral("现金")), qPrintable(m_trail));
    QVERIFY2(tabToWidget("rechargeRemarkInput"), qPrintable(m_trail));
    commit(QStringLiteral("春季活动"));
    QVERIFY2(tabToWidget("dialogConfirm"), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 0);
    QTRY_COMPARE(
        value(QStringLiteral("SELECT left_num FROM cards WHERE card_no = '%1'").arg(card)).toDouble(), before + 100);
    QCOMPARE(value(QStringLiteral("SELECT o.money || '|' || o.num_before || '|' || o.num_after || '|' || p.name || "
                                  "'|' || o.remark FROM card_operations o JOIN cards c ON c.id = o.card_id JOIN "
                                  "payment_patterns p ON p.id = o.payment_id WHERE c.card_no = '%1' AND o.kind = 2 "
                                  "ORDER BY o.id DESC")
                       .arg(card))
                 .toString(),
        QStringLiteral("90.0|%1|%2|现金|春季活动").arg(before, 0, 'f', 1).arg(before + 100, 0, 'f', 1));
    // The list reloads with the new balance; the keyboard is on the same link.
    QVERIFY(settle());
    QTRY_COMPARE(focused(), rows);
    QCOMPARE(cardOfRow(rows->focusedRow()), card);
    QCOMPARE(rows->focusedControl().column, link.column);
    QCOMPARE(rows->controlText(rows->focusedControl()), QStringLiteral("充值"));
}

// 支付设置 → 添加支付方式: in the drawer's list the arrows go to 微信's
// switch; Space switches the method off at the stand-in, and with the
// keyboard still on that switch after the list reloads, Space switches it on
// again.
void TestKeyboardOnlyTasks::paymentMethodSwitchedOffAndOn()
{
    const auto status = [this] {
        return value(QStringLiteral("SELECT status FROM payment_patterns WHERE org_id = 1 AND name = '微信'")).toInt();
    };
    QCOMPARE(status(), 1);
    QVERIFY2(openSettingsTab(QStringLiteral("支付设置")), qPrintable(m_trail));
    QVERIFY2(tabTo(QStringLiteral("添加支付方式")), qPrintable(m_trail));
    press(Qt::Key_Space);
    // The drawer opens with the keyboard in it.
    QTRY_VERIFY2(drawerAround(focused()), qPrintable(describe(focused())));
    MyDrawer *drawer = drawerAround(focused());
    QTRY_VERIFY(drawer->panelWidth() == drawer->openWidth());
    QVERIFY2(tabToWidget("paymentMethodRows"), qPrintable(m_trail));
    auto *rows = qobject_cast<RecordTableView *>(focused());
    QVERIFY2(rows, qPrintable(describe(focused())));
    const auto nameOfRow
        = [rows](int row) { return rows->model()->index(row, PaymentMethodTableModel::Name).data().toString(); };
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int row = 0; row < rows->model()->rowCount() && nameOfRow(rows->focusedRow()) != QStringLiteral("微信"); ++row)
        press(Qt::Key_Down);
    for (int keys = 0; keys < 4 && rows->focusedControl().column != PaymentMethodTableModel::Status; ++keys)
        press(Qt::Key_Right);
    QCOMPARE(nameOfRow(rows->focusedRow()), QStringLiteral("微信"));
    QCOMPARE(rows->focusedControl().column, int(PaymentMethodTableModel::Status));

    for (const int expected : {0, 1}) {
        press(Qt::Key_Space);
        QTRY_COMPARE(status(), expected);
        QVERIFY(settle());
        QCOMPARE(focused(), rows);
        QCOMPARE(nameOfRow(rows->focusedRow()), QStringLiteral("微信"));
        QCOMPARE(rows->focusedControl().column, int(PaymentMethodTableModel::Status));
    }
    // Esc closes the drawer and gives the keyboard back to the tile.
    press(Qt::Key_Escape);
    QTRY_VERIFY(!drawer->isOpen());
    QTRY_COMPARE(nameOf(focused()), QStringLiteral("添加支付方式"));
}

// 场馆设置 → 场地设置 → 添加场地: a name, the project chosen, a sort number and
// 确定; the stand-in has the new ground under that project.
void TestKeyboardOnlyTasks::groundAdded()
{
    QVERIFY2(openSettingsTab(QStringLiteral("场馆设置")), qPrintable(m_trail));
    QVERIFY2(tabTo(QStringLiteral("添加场地")), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 1);
    DialogLayer *dialog = AlertDialogUtil::topmost(m_window.get());
    QVERIFY2(dialog->isAncestorOf(focused()), qPrintable(describe(focused())));
    QVERIFY2(tabToWidget("groundNameField"), qPrintable(m_trail));
    commit(QStringLiteral("3号网球场"));
    QVERIFY2(tabToWidget("groundProjectSelect"), qPrintable(m_trail));
    QVERIFY2(pick(QStringLiteral("网球")), qPrintable(m_trail));
    QVERIFY2(tabToWidget("groundSortField"), qPrintable(m_trail));
    QTest::keyClicks(focused(), QStringLiteral("3"));
    QVERIFY2(tabToWidget("dialogConfirm"), qPrintable(m_trail));
    press(Qt::Key_Space);
    QTRY_COMPARE(dialogs(), 0);
    QTRY_COMPARE(value(QStringLiteral("SELECT p.name || '|' || g.sort FROM grounds g JOIN projects p ON p.id = "
                                      "g.project_id WHERE g.org_id = 1 AND g.name = '3号网球场'"))
                     .toString(),
        QStringLiteral("网球|3"));
    QVERIFY(settle());
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("添加成功"));
}

// 我的场馆: the telephone typed anew, Tab on through 所在地 into the
// several-line 详细地址, a new address there, Tab out of it to 保存 and Space;
// the stand-in has both.
void TestKeyboardOnlyTasks::venueProfileSaved()
{
    QVERIFY2(openSettingsTab(QStringLiteral("我的场馆")), qPrintable(m_trail));
    QVERIFY2(tabToWidget("orgTelField"), qPrintable(m_trail));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("13912345678"));
    QVERIFY2(tabToWidget("orgAddressField"), qPrintable(m_trail));
    QVERIFY(qobject_cast<QPlainTextEdit *>(focused()));
    press(Qt::Key_A, Qt::ControlModifier);
    commit(QStringLiteral("科技园南路 8 号"));
    press(Qt::Key_Tab);
    QVERIFY2(within(focused(), "saveOrgProfile"), qPrintable(describe(focused())));
    press(Qt::Key_Space);
    QTRY_COMPARE(value(QStringLiteral("SELECT tel || '|' || address FROM orgs WHERE id = 1")).toString(),
        QStringLiteral("13912345678|科技园南路 8 号"));
    QVERIFY(settle());
    QTRY_COMPARE(m_feedback.last(), QStringLiteral("保存成功"));
    QVERIFY2(within(focused(), "saveOrgProfile"), qPrintable(describe(focused())));
}

QTEST_MAIN(TestKeyboardOnlyTasks)
#include "test_keyboard_only_tasks.moc"
