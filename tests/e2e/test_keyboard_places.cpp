// A control worked from the keyboard in a list leaves the keyboard on it: the
// list reloads from the stand-in and the focus is on the same record's same
// control, or, where the record went, on the row that took its place.
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/sign_in_screen.h"
#include "gui/window_driver.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/popup/select_member_view.h"
#include "pages/primary/member/content/card_table.h"
#include "pages/primary/member/content/customer_table.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/member_view.h"
#include "pages/primary/setting/content/employee_list_view.h"
#include "pages/primary/setting/content/permission_tree.h"
#include "pages/primary/setting/popup/payment_methods_panel.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/setting_view.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "widget/common_select_button.h"
#include "widget/dialog_utils.h"
#include "widget/my_tab.h"
#include "widget/record_table.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// The prospects added for the deletion: customers without a card, side by side.
const QStringList kProspects {QStringLiteral("键甲"), QStringLiteral("键乙"), QStringLiteral("键丙")};

// The lists a control is worked in, one row of the table each.
enum class List {
    PaymentSwitch,
    EmployeeSwitch,
    CustomersReload,
    CardsReload,
    CardTypesReload,
    CardRecharge,
    CustomerDelete,
    MemberPicker,
};

// Records that the stand-in's lists sort above a record already there, put
// straight in its database: customers, cards and employees are listed by
// id (customers and cards newest first), card types by their sort.
QString customerAbove()
{
    return QStringLiteral("INSERT INTO customers (org_id, realname, mobile, gender, created_at) "
                          "VALUES (1, '键新', '13500000099', 1, 0)");
}
QString cardAbove(const QString &cardNo)
{
    return QStringLiteral("INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, start_date, "
                          "end_date, left_num, created_at) SELECT org_id, 'K' || card_no, card_type_id, customer_id, "
                          "status, start_date, end_date, left_num, created_at FROM cards "
                          "WHERE org_id = 1 AND card_no = '%1'")
        .arg(cardNo);
}
QString cardTypeAbove(const QString &name)
{
    return QStringLiteral("INSERT INTO card_types (org_id, kind, name, validity_days, value, price, sort, status, "
                          "initial_quantity, description, created_at) SELECT org_id, kind, '新' || name, "
                          "validity_days, value, price, (SELECT min(sort) - 1 FROM card_types), status, "
                          "initial_quantity, description, created_at FROM card_types "
                          "WHERE org_id = 1 AND name = '%1'")
        .arg(name);
}
QString employeeAbove()
{
    return QStringLiteral("INSERT INTO employees (id, org_id, name, mobile, password_hash, role, created_at) "
                          "SELECT min(id) - 1, 1, '键员', '13500000098', '', 3, 0 FROM employees");
}
// Off, so that no payment select offers it.
QString paymentMethodAbove()
{
    return QStringLiteral("INSERT INTO payment_patterns (id, org_id, name, status, created_at) "
                          "SELECT min(id) - 1, 1, '银联', 0, 0 FROM payment_patterns");
}

} // namespace

Q_DECLARE_METATYPE(List)

class TestKeyboardPlaces : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QWidget> m_picker;
    // Each model worked keeps Qt's contract through the change.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // The watched list's resets: a reload takes a list in place, never by one.
    std::unique_ptr<QSignalSpy> m_resets;
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};

    MemberController *members() const { return ControllerRegistry::find<MemberController>(); }
    SettingController *settings() const { return ControllerRegistry::find<SettingController>(); }
    DialogLayer *dialog() const { return AlertDialogUtil::topmost(m_window.get()); }

    // What a row of `view` is: the text of its cell in `column`.
    static QString cell(const RecordTableView *view, int row, int column)
    {
        return row < 0 ? QString() : view->model()->index(row, column).data().toString();
    }
    static int rowWith(const RecordTableView *view, int column, const QString &text)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (cell(view, row, column) == text)
                return row;
        }
        return -1;
    }
    // The keyboard's place: the text that says the row's record, and the control's own text.
    static QString place(const RecordTableView *view, int column)
    {
        const RecordControl control = view->focusedControl();
        return cell(view, view->focusedRow(), column) + u'|' + (control.isValid() ? view->controlText(control) : "");
    }

    // Adds through the stand-in's database a record that its list sorts
    // above the one the keyboard is on, so that the next reload moves that
    // record a row down: a place kept by row number would then be another
    // record's.
    void addAbove(const QString &insert) { QVERIFY(ServiceFixture::runSql(m_service.databasePath(), {insert})); }

    void watch(QAbstractItemModel *model)
    {
        m_tester
            = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_resets = std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset);
    }

    // Puts the keyboard on `target` by the keys alone: the table takes the
    // focus as Tab gives it, Down to the row, Right along it.
    void reach(RecordTableView *view, const RecordControl &target)
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        reachInWindow(view, target);
    }
    void reachInWindow(RecordTableView *view, const RecordControl &target)
    {
        QTRY_VERIFY(view->isVisible() && view->focusPolicy() != Qt::NoFocus);
        view->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        // From wherever the keyboard was left in the list: to its start, then down and along.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            QTest::keyClick(view, Qt::Key_Up);
        for (int keys = 0; keys < 10; ++keys)
            QTest::keyClick(view, Qt::Key_Left);
        for (int row = 0; row < target.row; ++row)
            QTest::keyClick(view, Qt::Key_Down);
        for (int keys = 0; keys < 10 && view->focusedControl() != target; ++keys)
            QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->focusedControl(), target);
    }

    void openMembers(int tab)
    {
        QVERIFY(m_ui.click("navTile_member"));
        QTRY_VERIFY(m_ui.find<MemberIndexPage>(QString()) && m_ui.find<MemberIndexPage>(QString())->isVisible());
        QTest::mouseClick(m_ui.find<MyTab>(QStringLiteral("memberTab"))->tab(tab), Qt::LeftButton);
        QVERIFY(settle());
    }
    void openSettings(int tab)
    {
        QVERIFY(m_ui.click("navTile_setting"));
        QTRY_VERIFY(m_ui.find<SettingIndexPage>("settingPage")->isVisible());
        auto *page = m_ui.find<SettingIndexPage>("settingPage");
        QTest::mouseClick(page->tabBar()->findChild<QWidget *>(QStringLiteral("tab%1").arg(tab)), Qt::LeftButton);
        QVERIFY(settle());
    }
    void openStaff(int segment)
    {
        openSettings(1);
        QWidget *choice = m_ui.find<SettingIndexPage>("settingPage")
                              ->findChild<QWidget *>(QStringLiteral("staffSegment"))
                              ->findChild<QWidget *>(QStringLiteral("segment%1").arg(segment));
        QVERIFY(choice);
        QTest::mouseClick(choice, Qt::LeftButton);
        QTRY_COMPARE(settings()->staff()->staffSegmentIndex(), segment);
        QVERIFY(settle());
    }
    // The dialog's "确定", from the keyboard: Tab reaches it, Space presses it.
    void confirmDialog()
    {
        DialogLayer *open = dialog();
        QVERIFY(open);
        auto *confirm = open->findChild<QAbstractButton *>(QStringLiteral("dialogConfirm"));
        QVERIFY(confirm);
        confirm->setFocus(Qt::TabFocusReason);
        QTest::keyClick(confirm, Qt::Key_Space);
        QTRY_VERIFY(dialog() != open);
    }

private Q_SLOTS:
    void initTestCase();
    void cleanup()
    {
        if (m_resets && !QTest::currentTestFailed())
            QCOMPARE(m_resets->count(), 0);
        m_resets.reset();
        m_tester.reset();
    }
    void cleanupTestCase();
    void placeOutlivesTheReload_data();
    void placeOutlivesTheReload();
    void permissionPlaceOutlivesTheReload_data();
    void permissionPlaceOutlivesTheReload();
};

void TestKeyboardPlaces::initTestCase()
{
    TestEnv::isolate();
    QString error;
    QVERIFY2(m_service.start(&error), qPrintable(error));
    // Prospects side by side, the middle one to delete.
    QStringList inserts;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < kProspects.size(); ++i) {
        inserts << QStringLiteral("INSERT INTO customers (org_id, realname, mobile, gender, created_at) "
                                  "VALUES (1, '%1', '1350000000%2', 1, %3)")
                       .arg(kProspects.at(i))
                       .arg(i)
                       .arg(now - i);
    }
    QVERIFY(ServiceFixture::runSql(m_service.databasePath(), inserts));
    NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
    m_window.reset(MyProgram().build());
    m_window->showReady();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    signInOnScreen(m_ui, m_service.adminAccount(), m_service.adminPassword());
}

void TestKeyboardPlaces::cleanupTestCase()
{
    m_picker.reset();
    m_window.reset();
    ControllerRegistry::resetForTesting();
}

void TestKeyboardPlaces::placeOutlivesTheReload_data()
{
    QTest::addColumn<List>("list");
    QTest::addRow("a payment method's switch") << List::PaymentSwitch;
    QTest::addRow("an employee's 启用状态 switch") << List::EmployeeSwitch;
    QTest::addRow("the customers reloaded") << List::CustomersReload;
    QTest::addRow("the member cards reloaded") << List::CardsReload;
    QTest::addRow("the card types reloaded") << List::CardTypesReload;
    QTest::addRow("a recharge from the cards list") << List::CardRecharge;
    QTest::addRow("a customer deleted, the next row takes the place") << List::CustomerDelete;
    QTest::addRow("the member picker searched again") << List::MemberPicker;
}

// Works a control by key in each list, waits for the reload that the
// stand-in answers, and finds the keyboard on the same record's same control
// (the row that took its place, for a record deleted), with the focus still
// in the list and Space or Down working from there.
void TestKeyboardPlaces::placeOutlivesTheReload()
{
    QFETCH(List, list);
    RecordTableView *view = nullptr;
    // The column whose text says which record a row is.
    int identity = 0;
    QString expected;
    switch (list) {
    case List::PaymentSwitch: {
        openSettings(2);
        QVERIFY(m_ui.click("addPaymentTile"));
        QTRY_COMPARE(settings()->drawerIndex(), int(SettingController::PaymentMethodsPanel));
        view = m_ui.find<RecordTableView>("paymentMethodRows");
        QTRY_VERIFY(view && view->model()->rowCount() >= 3);
        watch(view->model());
        const int row = rowWith(view, PaymentMethodTableModel::Name, QStringLiteral("支付宝"));
        QVERIFY(row >= 0);
        const bool on
            = view->model()->index(row, PaymentMethodTableModel::Status).data(RecordTableModel::SwitchRole).toBool();
        reach(view, {row, PaymentMethodTableModel::Status, 0});
        if (QTest::currentTestFailed())
            return;
        expected = place(view, identity);
        addAbove(paymentMethodAbove());
        QTest::keyClick(view, Qt::Key_Space);
        const auto shownOn = [view] {
            const int at = rowWith(view, PaymentMethodTableModel::Name, QStringLiteral("支付宝"));
            return at >= 0
                && view->model()
                       ->index(at, PaymentMethodTableModel::Status)
                       .data(RecordTableModel::SwitchRole)
                       .toBool();
        };
        QTRY_COMPARE(shownOn(), !on);
        QTRY_COMPARE(rowWith(view, PaymentMethodTableModel::Name, QStringLiteral("支付宝")), row + 1);
        QCOMPARE(place(view, identity), expected);
        // One more Space turns the same method back, not another.
        QTest::keyClick(view, Qt::Key_Space);
        QTRY_COMPARE(shownOn(), on);
        break;
    }
    case List::EmployeeSwitch: {
        openStaff(0);
        view = m_ui.find<RecordTableView>("employeeRows");
        QTRY_VERIFY(view && view->model()->rowCount() >= 2);
        watch(view->model());
        identity = EmployeeTableModel::Mobile;
        // Not the administrator signed in.
        const int row = view->model()->rowCount() - 1;
        QVERIFY(cell(view, row, identity) != m_service.adminAccount());
        const bool on
            = view->model()->index(row, EmployeeTableModel::Status).data(RecordTableModel::SwitchRole).toBool();
        reach(view, {row, EmployeeTableModel::Status, 0});
        if (QTest::currentTestFailed())
            return;
        expected = place(view, identity);
        const QString mobile = cell(view, row, identity);
        addAbove(employeeAbove());
        QTest::keyClick(view, Qt::Key_Space);
        QTRY_COMPARE(view->model()
                         ->index(rowWith(view, identity, mobile), EmployeeTableModel::Status)
                         .data(RecordTableModel::SwitchRole)
                         .toBool(),
            !on);
        // The list as the service has it now.
        QSignalSpy reloaded(settings()->staff(), &StaffSettingController::employeeListChanged);
        settings()->staff()->getEmpList();
        QVERIFY(reloaded.wait(kWaitBoundMs));
        QCOMPARE(rowWith(view, identity, mobile), row + 1);
        QCOMPARE(place(view, identity), expected);
        QTest::keyClick(view, Qt::Key_Space);
        QTRY_COMPARE(view->model()
                         ->index(rowWith(view, identity, mobile), EmployeeTableModel::Status)
                         .data(RecordTableModel::SwitchRole)
                         .toBool(),
            on);
        break;
    }
    case List::CustomersReload:
    case List::CardsReload:
    case List::CardTypesReload: {
        const int tab = list == List::CustomersReload ? 0 : list == List::CardsReload ? 1 : 2;
        openMembers(tab);
        const QString name = tab == 0 ? "customerRows" : tab == 1 ? "cardRows" : "cardTypeRows";
        view = m_ui.find<RecordTableView>(name);
        QTRY_VERIFY(view && view->isVisible() && view->model()->rowCount() >= 3);
        watch(view->model());
        identity = tab == 1 ? int(CardTableModel::CardId) : 0;
        const int row = 2;
        const QList<RecordControl> controls = view->controls(row);
        QVERIFY(!controls.isEmpty());
        reach(view, controls.last());
        if (QTest::currentTestFailed())
            return;
        expected = place(view, identity);
        const QString record = cell(view, row, identity);
        const QString above[] = {customerAbove(), cardAbove(record), cardTypeAbove(record)};
        addAbove(above[tab]);
        QSignalSpy reloaded(members(),
            tab == 0       ? &MemberController::customerListChanged
                : tab == 1 ? &MemberController::cardListChanged
                           : &MemberController::cardTypeRowsChanged);
        members()->loadData();
        QVERIFY(reloaded.wait(kWaitBoundMs));
        QCOMPARE(rowWith(view, identity, record), row + 1);
        QCOMPARE(place(view, identity), expected);
        break;
    }
    case List::CardRecharge: {
        openMembers(1);
        view = m_ui.find<RecordTableView>("cardRows");
        QTRY_VERIFY(view && view->isVisible() && view->model()->rowCount() >= 3);
        watch(view->model());
        identity = CardTableModel::CardId;
        auto *model = static_cast<CardTableModel *>(view->model());
        int row = -1;
        for (int r = 0; r < model->rowCount() && row < 0; ++r) {
            if (model->record(r).unit == QStringLiteral("元"))
                row = r;
        }
        QVERIFY(row >= 0);
        const QString card = cell(view, row, identity);
        const QString before = model->record(row).leftNum;
        reach(view, {row, CardTableModel::Operate, 1});
        if (QTest::currentTestFailed())
            return;
        expected = place(view, identity);
        QTest::keyClick(view, Qt::Key_Space);
        QTRY_VERIFY(dialog());
        QVERIFY(m_ui.type(QStringLiteral("rechargeNumInput"), QStringLiteral("100")));
        QVERIFY(m_ui.type(QStringLiteral("rechargeMoneyInput"), QStringLiteral("90")));
        auto *pay = dialog()->findChild<CommonSelectButton *>(QStringLiteral("rechargePaymentSelect"));
        QVERIFY(pay && pay->params().items && !pay->params().items->isEmpty());
        pay->params().items->first().onChosen();
        addAbove(cardAbove(card));
        confirmDialog();
        QTRY_VERIFY(model->record(rowWith(view, identity, card)).leftNum != before);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QCOMPARE(rowWith(view, identity, card), row + 1);
        QCOMPARE(place(view, identity), expected);
        break;
    }
    case List::CustomerDelete: {
        openMembers(0);
        view = m_ui.find<RecordTableView>("customerRows");
        QTRY_VERIFY(view && view->isVisible() && rowWith(view, 0, kProspects.at(1)) >= 0);
        watch(view->model());
        const int row = rowWith(view, 0, kProspects.at(1));
        QVERIFY(row >= 0 && row + 1 < view->model()->rowCount());
        const QString next = cell(view, row + 1, 0);
        reach(view, view->control(row, CustomerTableModel::kDelete));
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(view, Qt::Key_Space);
        QTRY_VERIFY(dialog());
        confirmDialog();
        QTRY_COMPARE(rowWith(view, 0, kProspects.at(1)), -1);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        // The row below came up into the place: the keyboard is on its same column.
        QCOMPARE(view->focusedRow(), row);
        QCOMPARE(cell(view, view->focusedRow(), 0), next);
        QCOMPARE(view->focusedControl().column, int(CustomerTableModel::Operate));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->focusedRow(), row + 1);
        return;
    }
    case List::MemberPicker: {
        auto *booking = ControllerRegistry::find<BookingController>();
        QVERIFY(booking);
        m_picker = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(m_picker.get());
        column->addWidget(selectMemberView(booking));
        m_picker->resize(600, 500);
        m_picker->show();
        m_picker->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_picker.get()));
        booking->forms().memberSearchInput.setText(QString());
        booking->forms().getCustomerListData();
        view = m_picker->findChild<RecordTableView *>(QStringLiteral("memberRows"));
        QTRY_VERIFY(view && view->model()->rowCount() >= 3);
        watch(view->model());
        identity = MemberPickerModel::Mobile;
        const int row = 2;
        reachInWindow(view, {row, MemberPickerModel::Radio, 0});
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(view, Qt::Key_Space);
        QTRY_VERIFY(view->model()->index(row, MemberPickerModel::Radio).data(RecordTableModel::RadioRole).toBool());
        expected = place(view, identity);
        // A search that keeps the member picked and drops the rows above it.
        QSignalSpy reloaded(&booking->forms(), &BookingFormController::customersChanged);
        booking->forms().memberSearchInput.setText(cell(view, row, identity));
        booking->forms().getCustomerListData();
        QVERIFY(reloaded.wait(kWaitBoundMs));
        QTRY_COMPARE(view->model()->rowCount(), 1);
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(place(view, identity), expected);
        return;
    }
    }
    QCOMPARE(QApplication::focusWidget(), view);
}

void TestKeyboardPlaces::permissionPlaceOutlivesTheReload_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addRow("a permission module folded open") << false;
    QTest::addRow("a permission ticked in an open module") << true;
}

// In the permission tree the keyboard opens a module with its chevron or
// ticks a function in it; the reload the stand-in answers keeps the module
// open and the keyboard on the same control.
void TestKeyboardPlaces::permissionPlaceOutlivesTheReload()
{
    QFETCH(bool, tick);
    openStaff(1);
    StaffSettingController *staff = settings()->staff();
    QTRY_COMPARE(staff->rolePermissionList().size(), 5);
    staff->selectRole(staff->rolePermissionList().at(2));
    auto *tree = m_ui.find<PermissionTreeView>("permissionTree");
    QTRY_VERIFY(tree && tree->isVisible());
    watch(tree->model());
    const QModelIndex module = tree->model()->index(2, 0);
    const QString moduleName = module.data().toString();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    tree->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), tree);
    // From wherever the keyboard was left in the tree: to its first line, then down to the module.
    for (int line = 0; line < 20; ++line)
        QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Left);
    for (int line = 0; line < 2; ++line)
        QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(tree->focusedControl(), (PermissionControl {module, true}));
    if (!tree->isExpanded(module))
        QTest::keyClick(tree, Qt::Key_Space);
    QTRY_VERIFY(tree->isExpanded(module));
    if (tick) {
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Right);
        QVERIFY(!PermissionTreeModel::isModule(tree->focusedControl().index));
        QTest::keyClick(tree, Qt::Key_Space);
    }
    const PermissionControl focused = tree->focusedControl();
    const QString name = focused.index.data().toString();
    const bool chevron = focused.chevron;
    QSignalSpy reloaded(staff, &StaffSettingController::rolePermissionsChanged);
    staff->getEmployeePermissionList();
    QVERIFY(reloaded.wait(kWaitBoundMs));
    QCOMPARE(QApplication::focusWidget(), tree);
    QCOMPARE(tree->focusedControl().index.data().toString(), name);
    QCOMPARE(tree->focusedControl().chevron, chevron);
    QCOMPARE(tree->model()->index(2, 0).data().toString(), moduleName);
    QVERIFY(tree->isExpanded(tree->model()->index(2, 0)));
}

QTEST_MAIN(TestKeyboardPlaces)
#include "test_keyboard_places.moc"
