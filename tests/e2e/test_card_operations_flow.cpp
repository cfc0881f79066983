/*
 * Drives the members page's cards tab against a local service: seeded cards are recharged,
 * extended, changed, returned and deleted through row links, the details drawer and dialogs. Each
 * result is checked in the table, the details row, the statement controller and the database. The
 * slots run in declaration order and build on one another. The stored-value card's balance goes
 * from 320.50 to 420.50, then 400.00, then 0.00, and the statements slot expects that history.
 * Dialog helpers act on the topmost dialog layer, and screenshots wait for any toast to leave
 * first.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "gui/sign_in_screen.h"
#include "gui/window_driver.h"
#include "pages/primary/member/content/card_table.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/member_view.h"
#include "pages/primary/member/popup/member_detail_drawer.h"
#include "pages/primary/statement/statement_controller.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/form_row.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// The demo holder 张伟's stored-value card (320.50 yuan left) and count card
// (none left); 李娜's hour card has expired.
const QString kStoredValueCard = QStringLiteral("1600000001");
// Its recharge dialog is only opened and closed; the last slot deletes this card.
const QString kCountCard = QStringLiteral("1600000002");
// Its recharge dialog is the one checked for a width of 388 and for refusing a confirm with no
// hours typed.
const QString kHourCard = QStringLiteral("1600000003");

// Returns an invalid QVariant when the database does not open, the query fails or there is no row,
// so toInt() on it gives 0.
QVariant valueIn(const QString &databasePath, const QString &sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(databasePath);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    // Removed only after the handle above has left its scope, so no QSqlDatabase still refers to
    // the "peek" connection.
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return value;
}

} // namespace

// Staff recharge, extend and return a seeded card on the members page, each
// from its own dialog, and find every operation in the statements section.
class TestCardOperationsFlow : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    // The lambda reads m_window at each use, so the driver sees the window built in initTestCase.
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};

    // Found on each call and null until the members page exists; table() dereferences it, so the
    // page must be opened first.
    MemberIndexPage *page() const { return m_window->findChild<MemberIndexPage *>(); }
    CardTable *table() const { return page()->findChild<CardTable *>(); }
    MemberController *members() const { return ControllerRegistry::find<MemberController>(); }
    StatementController *statements() const { return ControllerRegistry::find<StatementController>(); }

    // Linear scan returning the first row with that card id, or -1 when the card is not listed.
    int rowOf(const QString &cardId) const
    {
        for (int row = 0; row < table()->model()->rowCount(); ++row) {
            if (table()->model()->record(row).cardId == cardId)
                return row;
        }
        return -1;
    }
    // Passes rowOf's result straight on, so callers use it only for cards already known to be
    // listed.
    CardModel listed(const QString &cardId) const { return table()->model()->record(rowOf(cardId)); }

    // Null when no dialog is open; the checks below compare it with null or with a remembered
    // dialog to see dialogs open and close.
    DialogLayer *dialog() const { return AlertDialogUtil::topmost(m_window.get()); }
    void typeInDialog(const char *name, const QString &text)
    {
        QTRY_VERIFY(dialog());
        auto *box = dialog()->findChild<CommonTextField *>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        box->editor()->setFocus();
        QTest::keyClicks(box->editor(), text);
        // keyClicks appends, so this exact comparison needs the field to start empty.
        QCOMPARE(box->text(), text);
    }
    // Picks the first payment method the select offers.
    void payInDialog(const char *name)
    {
        auto *select = dialog()->findChild<CommonSelectButton *>(QString::fromLatin1(name));
        QVERIFY2(select && select->params().items && !select->params().items->isEmpty(), name);
        // The item's onChosen is called directly instead of through the popup, and the face must
        // then read the item's label.
        select->params().items->first().onChosen();
        QCOMPARE(select->faceText(), select->params().items->first().label);
    }
    void confirmDialog()
    {
        DialogLayer *open = dialog();
        QVERIFY(open);
        QTest::mouseClick(open->findChild<QAbstractButton *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
        // This passes both when the confirmed dialog closes and when another dialog takes its
        // place.
        QTRY_VERIFY(dialog() != open);
    }
    // Every row of the dialog's body shows whole above its footer, the remark
    // with its counter included.
    void rowsShowWhole(const char *remarkName)
    {
        DialogLayer *open = dialog();
        QVERIFY(open);
        QWidget *card = open->card();
        // The footer's top in the card's coordinates; every rectangle below is mapped into the
        // same card so they compare.
        const int footerTop = open->findChild<QWidget *>(QStringLiteral("dialogBottom"))->mapTo(card, QPoint(0, 0)).y();
        auto *remark = open->findChild<CommonTextField *>(QString::fromLatin1(remarkName));
        QVERIFY2(remark, remarkName);
        QWidget *counter = remark->findChild<QWidget *>(QStringLiteral("textFieldCounter"));
        QVERIFY(counter && counter->isVisible());
        QWidget *body = open->body();
        for (QWidget *row : body->findChildren<FormRow *>()) {
            const QRect area(row->mapTo(card, QPoint(0, 0)), row->size());
            // QRect::bottom() is top + height − 1, so a row at y 200 that is 40 high ends at 239
            // and passes only if the footer starts at 240 or later.
            QVERIFY2(area.bottom() < footerTop, qPrintable(row->objectName()));
            QVERIFY2(
                QRect(body->mapTo(card, QPoint(0, 0)), body->size()).contains(area), qPrintable(row->objectName()));
        }
        const QRect counterArea(counter->mapTo(card, QPoint(0, 0)), counter->size());
        QVERIFY(counterArea.bottom() < footerTop);
        QVERIFY(QRect(body->mapTo(card, QPoint(0, 0)), body->size()).contains(counterArea));
    }
    void shoot(const QString &name)
    {
        // Waits up to 10 seconds for the toast layer to go, so it does not cover the screenshot.
        QTRY_VERIFY_WITH_TIMEOUT(!m_ui.find("toastLayer"), 10000);
        QVERIFY(m_window->grab().save(screenshotPath(name)));
    }
    // What the details' card table shows in its one row.
    QStringList detailCard() const
    {
        auto *rows = m_ui.find<RecordTableView>(QStringLiteral("memberDetailCard"));
        QStringList texts;
        // An empty list comes back when the table is missing, hidden or holds other than one row,
        // which makes comparisons against it fail.
        if (!rows || !rows->isVisible() || rows->model()->rowCount() != 1)
            return texts;
        for (int column = 0; column < rows->model()->columnCount(); ++column)
            texts.append(rows->model()->index(0, column).data().toString());
        return texts;
    }
    void openDetails(const QString &cardId)
    {
        // Fails early if the card is not listed, before rowOf's -1 reaches detailsLink.
        QVERIFY(rowOf(cardId) >= 0);
        QVERIFY(RecordTableDriver::click(table()->view(), table()->detailsLink(rowOf(cardId))));
        MyDrawer *drawer = page()->drawer(MemberController::MemberDetailsDrawer);
        QTRY_COMPARE(drawer->panelWidth(), 640);
        QTRY_VERIFY(!drawer->isAnimating());
    }

private Q_SLOTS:
    // Setup ends on the cards tab with all nine rows loaded and pending work settled, which every
    // slot assumes.
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        m_window.reset(MyProgram().build());
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        signInOnScreen(m_ui, m_service.adminAccount(), m_service.adminPassword());
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(m_ui.click("navTile_member"));
        QTRY_VERIFY(page());
        QTest::mouseClick(m_ui.find<MyTab>(QStringLiteral("memberTab"))->tab(1), Qt::LeftButton);
        QTRY_VERIFY(table() && table()->isVisible());
        // The holders' three cards and the six of the members who book by card.
        QTRY_COMPARE(table()->model()->rowCount(), 9);
        QVERIFY(settle());
    }

    void cleanupTestCase()
    {
        // The window is destroyed before the controller registry is reset and the feedback hook
        // removed.
        m_window.reset();
        ControllerRegistry::resetForTesting();
        Feedback::install(nullptr);
    }

    void theTabShowsTheSeededCards()
    {
        QCOMPARE(listed(kStoredValueCard).leftNum, QStringLiteral("320.50"));
        // Each seeded card's status column shows the text for its state.
        const QModelIndex status = table()->model()->index(rowOf(kStoredValueCard), CardTableModel::Status);
        QCOMPARE(status.data().toString(), QStringLiteral("正常"));
        QCOMPARE(table()->model()->index(rowOf(kCountCard), CardTableModel::Status).data().toString(),
            QStringLiteral("用完"));
        QCOMPARE(table()->model()->index(rowOf(kHourCard), CardTableModel::Status).data().toString(),
            QStringLiteral("过期"));
        shoot(QStringLiteral("member_cards_tab.png"));
    }

    void rechargeFromTheRow()
    {
        QVERIFY(RecordTableDriver::click(table()->view(), table()->rechargeLink(rowOf(kStoredValueCard))));
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->card()->width(), 380);
        // 100 is added to the card and 90 is the money paid, so the balance goes from 320.50 to
        // 420.50.
        typeInDialog("rechargeNumInput", QStringLiteral("100"));
        typeInDialog("rechargeMoneyInput", QStringLiteral("90"));
        payInDialog("rechargePaymentSelect");
        // Checked before the screenshot, so the image shows a layout already verified.
        rowsShowWhole("rechargeRemarkInput");
        shoot(QStringLiteral("member_recharge_dialog_yuan.png"));
        confirmDialog();
        QTRY_COMPARE(listed(kStoredValueCard).leftNum, QStringLiteral("420.50"));

        // The count card's dialog counts, the hour card's is wider.
        QVERIFY(RecordTableDriver::click(table()->view(), table()->rechargeLink(rowOf(kCountCard))));
        QTRY_VERIFY(dialog());
        rowsShowWhole("rechargeRemarkInput");
        shoot(QStringLiteral("member_recharge_dialog_count.png"));
        // Closed without confirming, so the count card stays as seeded.
        QTest::mouseClick(dialog()->findChild<QWidget *>(QStringLiteral("dialogClose")), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        QVERIFY(RecordTableDriver::click(table()->view(), table()->rechargeLink(rowOf(kHourCard))));
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->card()->width(), 388);
        rowsShowWhole("rechargeRemarkInput");
        shoot(QStringLiteral("member_recharge_dialog_hours.png"));
        // Enter in a field confirms: its first check speaks.
        typeInDialog("rechargeMoneyInput", QStringLiteral("5"));
        QTest::keyClick(
            dialog()->findChild<CommonTextField *>(QStringLiteral("rechargeMoneyInput"))->editor(), Qt::Key_Return);
        QTRY_VERIFY(m_ui.find<QLabel>(QStringLiteral("toastMessage")));
        QCOMPARE(m_ui.find<QLabel>(QStringLiteral("toastMessage"))->text(), QStringLiteral("请输入充值时长"));
        QVERIFY(dialog());
        QTest::mouseClick(dialog()->findChild<QWidget *>(QStringLiteral("dialogClose")), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
    }

    void extendFromTheDetails()
    {
        openDetails(kStoredValueCard);
        // The details count as loaded once the controller holds the holder's name.
        QTRY_COMPARE(members()->detailCustomer().realname, QStringLiteral("张伟"));
        shoot(QStringLiteral("member_details_drawer.png"));

        QVERIFY(m_ui.click("memberDetailEdit"));
        // The edit drawer is 320 wide; cancelling it brings back the details drawer at 640.
        QTRY_COMPARE(page()->drawer(MemberController::EditMemberDrawer)->panelWidth(), 320);
        shoot(QStringLiteral("member_edit_drawer.png"));
        QTest::mouseClick(page()->drawer(MemberController::EditMemberDrawer)->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(page()->drawer(MemberController::MemberDetailsDrawer)->panelWidth(), 640);

        // Read before the extension, so the new end can be derived from it.
        const QString endBefore = listed(kStoredValueCard).endTime;
        QVERIFY(m_ui.click("cardExtendButton"));
        typeInDialog("extendDaysInput", QStringLiteral("30"));
        typeInDialog("extendFeeInput", QStringLiteral("20"));
        payInDialog("extendPaymentSelect");
        rowsShowWhole("extendRemarkInput");
        shoot(QStringLiteral("member_extend_dialog.png"));
        confirmDialog();
        QTRY_VERIFY(!members()->drawerOpen());
        // The old end is parsed as yyyy-MM-dd and moved on by 30 days in the same form; an end in
        // another format would parse as invalid and give an empty expectation.
        const QString expected = QDate::fromString(endBefore, QStringLiteral("yyyy-MM-dd"))
                                     .addDays(30)
                                     .toString(QStringLiteral("yyyy-MM-dd"));
        QTRY_COMPARE(listed(kStoredValueCard).endTime, expected);
    }

    void changeAndReturnFromTheDetails()
    {
        openDetails(kStoredValueCard);
        // The card's one row follows the card opened.
        auto *cardRows = m_ui.find<RecordTableView>(QStringLiteral("memberDetailCard"));
        QVERIFY(cardRows);
        // The tester watches the details model for the rest of the slot and reports broken model
        // behaviour as a test failure.
        QAbstractItemModelTester tester(cardRows->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const CardModel card = listed(kStoredValueCard);
        // The row holds the id, type name, balance with its unit, status, and start and end joined
        // by " 至 ".
        QCOMPARE(detailCard(),
            QStringList({kStoredValueCard, card.cardTypeName, card.leftNum + card.unit, QStringLiteral("正常"),
                card.startTime + QStringLiteral(" 至 ") + card.endTime}));
        QCOMPARE(cardRows->model()->index(0, MemberDetailCardModel::CardId).data(RecordTableModel::ToneRole).toInt(),
            int(CellTone::Link));
        QVERIFY(m_ui.click("cardChangeButton"));
        QTRY_VERIFY(dialog());
        // The change dialog is 386 wide; the balance of 400 typed here replaces 420.50.
        QCOMPARE(dialog()->card()->width(), 386);
        typeInDialog("newLeftInput", QStringLiteral("400"));
        rowsShowWhole("changeRemarkInput");
        shoot(QStringLiteral("member_change_dialog.png"));
        confirmDialog();
        QTRY_VERIFY(!members()->drawerOpen());
        QTRY_COMPARE(listed(kStoredValueCard).leftNum, QStringLiteral("400.00"));

        openDetails(kStoredValueCard);
        // In the details, the unit is appended to the balance.
        QCOMPARE(detailCard().value(MemberDetailCardModel::Left), QStringLiteral("400.00元"));
        QVERIFY(m_ui.click("cardReturnButton"));
        // 350 is refunded for the 400.00 left; after confirming, the balance is 0.00 and the
        // status id is "0".
        typeInDialog("returnMoneyInput", QStringLiteral("350"));
        payInDialog("returnPaymentSelect");
        rowsShowWhole("returnRemarkInput");
        shoot(QStringLiteral("member_return_dialog.png"));
        confirmDialog();
        QTRY_VERIFY(!members()->drawerOpen());
        QTRY_COMPARE(listed(kStoredValueCard).leftNum, QStringLiteral("0.00"));
        QCOMPARE(listed(kStoredValueCard).statusId, QStringLiteral("0"));
    }

    // The first row of each statement list must be this run's operation, with amounts shown to two
    // places.
    void everyOperationIsInTheStatements()
    {
        QVERIFY(m_ui.click("navTile_statement"));
        QVERIFY(settle());
        StatementController *s = statements();
        QVERIFY(s);
        QTRY_VERIFY(!s->recharge().rows().isEmpty());
        const auto &recharge = s->recharge().rows().first();
        QCOMPARE(recharge.cardId, kStoredValueCard);
        QCOMPARE(recharge.rechargeNum, QStringLiteral("100.00"));
        // 320.50 + 100.00 = 420.50.
        QCOMPARE(recharge.balanceAfter, QStringLiteral("420.50"));
        QTRY_VERIFY(!s->extend().rows().isEmpty());
        QCOMPARE(s->extend().rows().first().cardId, kStoredValueCard);
        QCOMPARE(s->extend().rows().first().delayDays, QStringLiteral("30"));
        QCOMPARE(s->extend().rows().first().money, QStringLiteral("20.00"));
        QTRY_VERIFY(!s->returnCard().rows().isEmpty());
        QCOMPARE(s->returnCard().rows().first().cardId, kStoredValueCard);
        QCOMPARE(s->returnCard().rows().first().returnNum, QStringLiteral("400.00"));
        QCOMPARE(s->returnCard().rows().first().returnMoney, QStringLiteral("350.00"));
        QTRY_VERIFY(!s->accountChange().rows().isEmpty());
        // 400.00 − 420.50 = −20.50, the balance change made from the details.
        QCOMPARE(s->accountChange().rows().first().changeText, QStringLiteral("-20.50"));
    }

    void deleteFromTheRow()
    {
        QVERIFY(m_ui.click("navTile_member"));
        QTRY_VERIFY(table() && table()->isVisible());
        QTRY_VERIFY(rowOf(kCountCard) >= 0);
        QVERIFY(RecordTableDriver::click(table()->view(), table()->deleteLink(rowOf(kCountCard))));
        QTRY_VERIFY(dialog());
        shoot(QStringLiteral("member_delete_card_dialog.png"));
        confirmDialog();
        // The row leaves the table once the deletion has gone through.
        QTRY_VERIFY(rowOf(kCountCard) < 0);
        // The join still finds the card by its number, with exactly one operation against it; had
        // the card row gone, the count would be 0.
        QCOMPARE(valueIn(m_service.databasePath(),
                     QStringLiteral("SELECT count(*) FROM card_operations op JOIN cards c ON c.id = op.card_id "
                                    "WHERE c.card_no = '1600000002'"))
                     .toInt(),
            1);
    }
};

// QTEST_MAIN supplies main() and runs the slots in declaration order; the .moc include is there
// because the Q_OBJECT class is in this .cpp file.
QTEST_MAIN(TestCardOperationsFlow)
#include "test_card_operations_flow.moc"
