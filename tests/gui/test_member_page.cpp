/*
 * Drives the member page inside the navigation shell against a local scripted HTTP server: tab
 * taps and reloads, the six drawers, the mask and Esc, the customers' side panel and its focus,
 * and the card-type table with its filters, paging, switches and forms. initTestCase points the
 * network layer at the server and builds the shell once for all tests. init closes every drawer
 * and the panel, empties the card-type form and waits for the animations to end. mark() records
 * how many requests the server has seen, and asked() lists only the requests after that point, so
 * each test checks just the loads it caused. Any path without its own script gets the empty page.
 */
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "model/customer_model.h"
#include "pages/primary/member/content/card_type_table.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/member_view.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "session/controller_registry.h"
#include "theme/theme_data.h"
#include "tools/storage_keys.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/content_mask.h"
#include "widget/dialog_utils.h"
#include "widget/kit_popup_list.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"
#include "widget/no_data_list.h"
#include "widget/paginator.h"
#include "widget/radio_group.h"
#include "widget/toggle_switch.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// Four rows with a total of 45. The last row has status 0, so its switch shows off, and the first
// three rows cover types 1, 2 and 3 for the column checks.
const QByteArray kCardTypes = R"({"code":200,"total":45,"info":[
 {"id":1,"type":1,"cardTypeName":"500元储值卡","validityDate":365,"value":500,"price":500,"sort":1,"status":1,"initialQuantity":500,"desc":"充值500元"},
 {"id":3,"type":2,"cardTypeName":"10次卡","validityDate":180,"value":300,"price":30,"sort":3,"status":1,"initialQuantity":10,"desc":"可订场10次"},
 {"id":4,"type":3,"cardTypeName":"20小时卡","validityDate":365,"value":800,"price":40,"sort":4,"status":1,"initialQuantity":20,"desc":""},
 {"id":5,"type":2,"cardTypeName":"体验次卡","validityDate":30,"value":50,"price":25,"sort":5,"status":0,"initialQuantity":2,"desc":"已停用"}]})";
// The fallback answer for every path, and the answer that empties the card-type table.
const QByteArray kEmptyPage = R"({"code":200,"total":0,"info":[]})";
// name and pay are spliced raw into the JSON, pay as a number literal such as "1234.5" and name
// between quotes, so callers pass plain names.
QByteArray detailsOf7(const QByteArray &name, const QByteArray &pay)
{
    return R"({"code":200,"info":{"pay":)" + pay + R"(,"bookingNum":3,"cardNum":1,"customer":{"id":7,"realname":")"
        + name
        + R"(","icon":"","mobile":"13800000001","gender":1,"year":0,"month":5,"day":9,"statusId":1,"remark":"常客"}}})";
}

// The names of the widgets outside `scope` that take the focus while it lives.
class FocusOutside : public QObject {
public:
    // A filter on the application sees the focus events of every widget; the destructor takes it
    // off again.
    explicit FocusOutside(QWidget *scope) : m_scope(scope) { qApp->installEventFilter(this); }
    ~FocusOutside() override { qApp->removeEventFilter(this); }

    // Object names in the order focus arrived; a widget with no name adds an empty string.
    QStringList taken;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // m_scope is a QPointer, so once the scope is deleted nothing more is recorded.
        if (event->type() == QEvent::FocusIn && widget && m_scope && widget != m_scope
            && !m_scope->isAncestorOf(widget))
            taken.append(widget->objectName());
        // Returning false lets each event go on to its widget as usual.
        return false;
    }

private:
    QPointer<QWidget> m_scope;
};

// Percent-encoded values come back decoded. A missing key and an empty value both give an empty
// string, so the "all" filter rows pass either way.
QString queryValue(const ScriptedHttpServer::Request &request, const QString &key)
{
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

class TestMemberPage : public QObject {
    Q_OBJECT
public:
    // Runs before the application object exists, so the isolation holds for every test in the run.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tabTapReloadsAndClosesThePanel();
    void dashboardWriteChangesTheTabOnly();
    void pressOnThePage_data();
    void pressOnThePage();
    void drawersAsPlanned_data();
    void drawersAsPlanned();
    void maskClosesAnyDrawerAndEmptiesTheForms();
    void escClosesEveryDrawerAsTheMaskDoes_data();
    void escClosesEveryDrawerAsTheMaskDoes();
    void escOverADialogClosesOnlyTheDialog();
    void editMemberBirthdayAsksToChoose();
    void customerEditButtonsStandApart();
    void cancelOfTheEditMemberDrawerGoesBack();
    void customerPanelShownByCodeTakesTheFocus_data();
    void customerPanelShownByCodeTakesTheFocus();
    void customerPanelSwitchesItsPagesByKey_data();
    void customerPanelSwitchesItsPagesByKey();
    void customerDetailsReloadInPlace_data();
    void customerDetailsReloadInPlace();
    void cardTypeRowsShowTheirColumns();
    void emptyPageShowsNoData();
    void filterChoiceLoadsTheFirstPageOnce_data();
    void filterChoiceLoadsTheFirstPageOnce();
    void searchKeepsThePage();
    void cardTypeFilterOpensItsList();
    void switchMovesOnlyWhenTheServiceAgrees();
    void tabReachesEveryRowAfterTheFilters();
    void addButtonOpensTheFormUncleared();
    void editLinkFillsTheForm();
    void formFollowsTheKind();
    void editFormKeepsTheKind();
    void nameLimitsOfTheTwoForms();
    void screenshots();

private:
    // Looked up by type under the shell on every call, never cached.
    MemberIndexPage *page() const { return m_shell->findChild<MemberIndexPage *>(); }
    MemberController *controller() const { return page()->controller(); }
    CardTypeTable *table() const { return page()->findChild<CardTypeTable *>(); }
    // The position the switch of `row` shows.
    bool switchOn(int row) const
    {
        return table()->model()->index(row, CardTypeTableModel::Status).data(RecordTableModel::SwitchRole).toBool();
    }
    // The requests to `path` since the last mark().
    QList<ScriptedHttpServer::Request> asked(const QByteArray &path) const;
    // An index into the server's request log; asked() starts reading there.
    void mark() { m_mark = m_server.requests().size(); }
    void showCardTypes();
    void openDrawer(int index);
    // Picks `label` in the select named `select`.
    void choose(const QString &select, const QString &label);
    // The customers tab with customer 7's details in its side panel, the
    // window active for the keyboard.
    void openCustomer7();
    // Looks up a child of the page by object name and returns null when there is none.
    template<class T = QWidget> T *find(const QString &name) const { return page()->findChild<T *>(name); }

    ScriptedHttpServer m_server;
    std::unique_ptr<NavigationPage> m_shell;
    std::unique_ptr<RecordingFeedback> m_feedback;
    qsizetype m_mark = 0;
};

void TestMemberPage::initTestCase()
{
    // The default locale is set before any widget is built, so every text formatted by QLocale
    // uses it.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    applyMainTheme(*qApp);
    QVERIFY(m_server.listen());
    // Set without a path, this is the answer for every path that has no script of its own.
    m_server.setScript(ScriptedHttpServer::answer(200, kEmptyPage));
    m_server.setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kCardTypes));
    NetworkTool::instance().setBaseUrlForTesting(m_server.url());
    // Role and organisation are stored before the shell is built, so any loading done at
    // construction already sees them.
    StorageKeys::roleId.setData(QStringLiteral("3"));
    StorageKeys::orgId.setData(QStringLiteral("1"));
    m_feedback = std::make_unique<RecordingFeedback>();
    m_shell = std::make_unique<NavigationPage>();
    m_shell->resize(1366, 768);
    m_shell->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_shell.get()));
    QVERIFY(page());
    // Lets the loads started by the new shell finish before the first test.
    QVERIFY(settle());
}

void TestMemberPage::init()
{
    // Put back every time, because some tests script this path to answer the empty page.
    m_server.setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kCardTypes));
    MemberController *c = controller();
    c->setDrawerOpen(false);
    c->closeCustomerPanel();
    c->clearCardTypeInput();
    // Closing animates, so the test waits for the mask to hide and for all six drawers, numbered 1
    // to 6, to reach width 0.
    QTRY_VERIFY(!page()->mask()->isVisible());
    for (int i = 1; i <= 6; ++i)
        QTRY_COMPARE(page()->drawer(i)->panelWidth(), 0);
    QVERIFY(settle());
    // Toasts and the request mark are reset last, so the closing above counts toward nothing.
    m_feedback->toasts.clear();
    mark();
}

void TestMemberPage::cleanupTestCase()
{
    // The shell goes first, then the controller registry and the feedback recorder.
    m_shell.reset();
    ControllerRegistry::resetForTesting();
    m_feedback.reset();
}

QList<ScriptedHttpServer::Request> TestMemberPage::asked(const QByteArray &path) const
{
    QList<ScriptedHttpServer::Request> found;
    const QList<ScriptedHttpServer::Request> all = m_server.requests();
    // Only requests after m_mark are read, and the path has to match exactly; the query is not
    // part of it.
    for (qsizetype i = m_mark; i < all.size(); ++i) {
        if (all.at(i).path == path)
            found.append(all.at(i));
    }
    return found;
}

void TestMemberPage::showCardTypes()
{
    QTest::mouseClick(page()->tabBar()->tab(MemberController::CardTypesTab), Qt::LeftButton);
    QTRY_VERIFY(table());
    // Four rows are the rows of kCardTypes, which shows the tab's load has been answered.
    QTRY_COMPARE(table()->model()->rowCount(), 4);
    QVERIFY(settle());
    // Marking after the tab's own loads keeps them out of the test's counts.
    mark();
}

void TestMemberPage::openDrawer(int index)
{
    controller()->openDrawer(index);
    // Waits for the full open width and then for the animation to stop, so size and geometry
    // checks see the final state.
    QTRY_COMPARE(page()->drawer(index)->panelWidth(), page()->drawer(index)->openWidth());
    QTRY_VERIFY(!page()->drawer(index)->isAnimating());
}

void TestMemberPage::choose(const QString &select, const QString &label)
{
    auto *button = page()->findChild<CommonSelectButton *>(select);
    QVERIFY(button);
    // Clicking the face opens the popup; the entry is then picked by its label, and the test fails
    // if no entry has it.
    QTest::mouseClick(button->face(), Qt::LeftButton);
    QTRY_VERIFY(button->popup());
    KitPopupList *list = button->popup();
    for (int row = 0; row < list->count(); ++row) {
        if (list->label(row) == label) {
            list->choose(row);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no entry %1").arg(label)));
}

// A tab tap, also on the tab shown, closes the customers' side panel and
// reloads the three lists; the body is built for the tab tapped.
void TestMemberPage::tabTapReloadsAndClosesThePanel()
{
    MemberController *c = controller();
    for (const int tab :
        {MemberController::CardTypesTab, MemberController::CardTypesTab, MemberController::CustomersTab}) {
        // The panel and edit state are set before each tap so that their reset by the tap can be
        // seen.
        c->setSelectedCustomerId(7);
        c->setCustomerEditing(true);
        // Marked per tap, so each tap must send exactly one request to each of the three lists.
        mark();
        QTest::mouseClick(page()->tabBar()->tab(tab), Qt::LeftButton);
        QCOMPARE(c->tabIndex(), tab);
        QCOMPARE(c->selectedCustomerId(), 0);
        QVERIFY(!c->customerEditing());
        QTRY_COMPARE(asked("/member/get_customer_list").size(), 1);
        QTRY_COMPARE(asked("/member/get_customer_card_list").size(), 1);
        QTRY_COMPARE(asked("/member/get_card_type_list").size(), 1);
        QCOMPARE(page()->tabBody()->objectName(),
            tab == MemberController::CardTypesTab ? QStringLiteral("cardTypeContent")
                                                  : QStringLiteral("customerContent"));
        QCOMPARE(page()->tabBar()->currentIndex(), tab);
    }
}

void TestMemberPage::dashboardWriteChangesTheTabOnly()
{
    MemberController *c = controller();
    c->setTabIndex(MemberController::CustomersTab);
    c->setSelectedCustomerId(7);
    mark();
    // A write by code, unlike a tap, keeps the selected customer and sends no list request.
    c->setTabIndex(MemberController::CardsTab);
    // The tab indices are 0 for customers, 1 for cards and 2 for card types, as in the rows of
    // pressOnThePage_data.
    QCOMPARE(page()->tabBar()->currentIndex(), 1);
    QCOMPARE(page()->tabBody()->objectName(), QStringLiteral("cardContent"));
    QCOMPARE(c->selectedCustomerId(), 7);
    QVERIFY(settle());
    QVERIFY(asked("/member/get_customer_list").isEmpty());
    QVERIFY(asked("/member/get_card_type_list").isEmpty());
}

void TestMemberPage::pressOnThePage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("closes");
    QTest::addRow("customers: the body") << 0 << "customerContent" << true;
    QTest::addRow("customers: the line under the tabs") << 0 << "separator" << true;
    QTest::addRow("card types: the table header") << 2 << "tableHeader" << false;
    QTest::addRow("cards: the body") << 1 << "cardContent" << false;
}

// A press that no control takes closes the customers' panel on the
// customers tab, labels included, and does nothing on the other tabs.
void TestMemberPage::pressOnThePage()
{
    QFETCH(int, tab);
    QFETCH(QString, target);
    QFETCH(bool, closes);
    MemberController *c = controller();
    c->setTabIndex(tab);
    c->setSelectedCustomerId(7);
    c->setCustomerEditing(true);
    QWidget *widget
        = target == "separator" ? page()->findChild<TabSeparator *>() : page()->findChild<QWidget *>(target);
    QVERIFY(widget);
    // (5, 0) is on the target's top edge, just in from its left.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 0));
    QCOMPARE(c->selectedCustomerId(), closes ? 0 : 7);
    QCOMPARE(c->customerEditing(), !closes);
}

void TestMemberPage::drawersAsPlanned_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("confirm");
    QTest::addRow("1") << 1 << "新增会员" << 640 << "确定";
    // An empty confirm text means the drawer has no confirm or cancel button, only ×.
    QTest::addRow("2: × only") << 2 << "会员详细信息" << 640 << "";
    QTest::addRow("3") << 3 << "修改会员信息" << 320 << "保存";
    QTest::addRow("4") << 4 << "办卡" << 385 << "确定";
    QTest::addRow("5") << 5 << "新增卡种" << 640 << "确定";
    QTest::addRow("6") << 6 << "编辑卡种" << 640 << "确定";
}

// Each drawer slides out alone, to its width, over the mask.
void TestMemberPage::drawersAsPlanned()
{
    QFETCH(int, index);
    QFETCH(QString, title);
    QFETCH(int, width);
    QFETCH(QString, confirm);
    openDrawer(index);
    MyDrawer *drawer = page()->drawer(index);
    QCOMPARE(drawer->panelWidth(), width);
    // Every drawer is the shell's 768 px height less 75 px.
    QCOMPARE(drawer->height(), 768 - 75);
    QCOMPARE(drawer->findChild<QLabel *>(QStringLiteral("drawerTitle"))->text(), title);
    QVERIFY(page()->mask()->isVisible());
    for (int other = 1; other <= 6; ++other) {
        if (other != index)
            QCOMPARE(page()->drawer(other)->panelWidth(), 0);
    }
    QCOMPARE(drawer->confirmButton() != nullptr, !confirm.isEmpty());
    if (drawer->confirmButton()) {
        QCOMPARE(drawer->confirmButton()->findChild<QLabel *>()->text(), confirm);
        QCOMPARE(drawer->cancelButton()->findChild<QLabel *>()->text(), QStringLiteral("取消"));
    }
    QTest::mouseClick(drawer->closeButton(), Qt::LeftButton);
    // × on drawer 3 goes back to drawer 2, which stays open; every other drawer closes and keeps
    // its index.
    QCOMPARE(controller()->drawerOpen(), index == 3);
    QCOMPARE(controller()->drawerIndex(), index == 3 ? 2 : index);
}

// A tap on the mask while drawer 3 is out closes it entirely and empties the
// card-type form.
void TestMemberPage::maskClosesAnyDrawerAndEmptiesTheForms()
{
    MemberController *c = controller();
    // Drawer 2 is opened first and then swapped for drawer 3, so both have been out when the mask
    // is tapped.
    openDrawer(MemberController::MemberDetailsDrawer);
    c->setDrawerIndex(MemberController::EditMemberDrawer);
    c->cardTypeNameInput.setText(QStringLiteral("月卡"));
    c->setCardTypeKind(3);
    QTest::mouseClick(page()->mask(), Qt::LeftButton, {}, QPoint(100, 300));
    QVERIFY(!c->drawerOpen());
    QVERIFY(!page()->mask()->isVisible());
    QTRY_COMPARE(page()->drawer(3)->panelWidth(), 0);
    QTRY_COMPARE(page()->drawer(2)->panelWidth(), 0);
    // The mask closes the drawer but keeps its index, 3 here.
    QCOMPARE(c->drawerIndex(), 3);
    QVERIFY(c->cardTypeNameInput.text().isEmpty());
    // The kind goes back to 1 and the name field is emptied.
    QCOMPARE(c->cardTypeKind(), 1);
}

void TestMemberPage::escClosesEveryDrawerAsTheMaskDoes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("focus");
    QTest::addRow("1, in its name field") << 1 << "addName";
    QTest::addRow("2, on its close icon") << 2 << "drawerClose";
    QTest::addRow("3, on its close icon") << 3 << "drawerClose";
    QTest::addRow("4, on its close icon") << 4 << "drawerClose";
    QTest::addRow("5, on its close icon") << 5 << "drawerClose";
    QTest::addRow("6, in the card-type name") << 6 << "cardTypeName";
    // An empty focus name clears the focus, and Esc is then sent to the shell itself.
    QTest::addRow("6, with the focus nowhere") << 6 << "";
}

// Esc closes the drawer that is out, whichever it is and wherever its focus
// is, and empties the forms as a tap on the mask does.
void TestMemberPage::escClosesEveryDrawerAsTheMaskDoes()
{
    QFETCH(int, index);
    QFETCH(QString, focus);
    MemberController *c = controller();
    openDrawer(index);
    MyDrawer *drawer = page()->drawer(index);
    // The form values are filled after the drawer opens so that Esc must empty them whichever
    // drawer is out.
    c->cardTypeNameInput.setText(QStringLiteral("月卡"));
    c->setCardTypeKind(3);
    c->addNameInput.setText(QStringLiteral("张三"));
    // Focus can only be set in the active window.
    m_shell->activateWindow();
    QWidget *target = nullptr;
    if (focus == QLatin1String("drawerClose")) {
        target = drawer->closeButton();
    } else if (!focus.isEmpty()) {
        auto *field = drawer->findChild<CommonTextField *>(focus);
        QVERIFY2(field, qPrintable(focus));
        target = field->editor();
    }
    if (target) {
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
    } else if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    QTest::keyClick(target ? target : static_cast<QWidget *>(m_shell.get()), Qt::Key_Escape);
    QVERIFY(!c->drawerOpen());
    QVERIFY(!page()->mask()->isVisible());
    QTRY_COMPARE(drawer->panelWidth(), 0);
    // As with the mask, Esc closes the drawer and keeps its index.
    QCOMPARE(c->drawerIndex(), index);
    QVERIFY(c->cardTypeNameInput.text().isEmpty());
    QCOMPARE(c->cardTypeKind(), 1);
    QVERIFY(c->addNameInput.text().isEmpty());
    // With no drawer out, Esc does nothing more.
    QTest::keyClick(m_shell.get(), Qt::Key_Escape);
    QVERIFY(!c->drawerOpen());
}

// A dialog over a drawer takes the Esc: it closes, the drawer stays.
void TestMemberPage::escOverADialogClosesOnlyTheDialog()
{
    MemberController *c = controller();
    openDrawer(MemberController::AddMemberDrawer);
    QVERIFY(m_shell->findChild<QWidget *>(QStringLiteral("addAvatarLink")));
    // The avatar link of drawer 1 opens an alert dialog over it.
    QTest::mouseClick(m_shell->findChild<QWidget *>(QStringLiteral("addAvatarLink")), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    // Esc goes to the topmost dialog, not to the shell.
    QTest::keyClick(AlertDialogUtil::topmost(m_shell.get()), Qt::Key_Escape);
    QCOMPARE(AlertDialogUtil::count(m_shell.get()), 0);
    QVERIFY(c->drawerOpen());
    QVERIFY(page()->mask()->isVisible());
}

// The edit-member drawer's birthday asks "请选择" while none is picked.
void TestMemberPage::editMemberBirthdayAsksToChoose()
{
    MemberController *c = controller();
    // The birthday is emptied first so the face shows the placeholder.
    c->setEditBirthday(QString());
    openDrawer(MemberController::MemberDetailsDrawer);
    c->setDrawerIndex(MemberController::EditMemberDrawer);
    auto *birthday = page()->drawer(3)->findChild<CommonSelectButton *>(QStringLiteral("editMemberBirthday"));
    QVERIFY(birthday);
    QCOMPARE(birthday->faceText(), QStringLiteral("请选择"));
    c->setEditBirthday(QStringLiteral("03-15"));
    // The select is looked up again on every poll, not kept from before.
    QTRY_COMPARE(page()->drawer(3)->findChild<CommonSelectButton *>(QStringLiteral("editMemberBirthday"))->faceText(),
        QStringLiteral("03-15"));
}

// The customer panel's edit form: "返回" and "确定" side by side, 10 px apart.
void TestMemberPage::customerEditButtonsStandApart()
{
    MemberController *c = controller();
    c->setTabIndex(MemberController::CustomersTab);
    c->setSelectedCustomerId(7);
    c->setCustomerEditing(true);
    QTRY_VERIFY(page()->findChild<QWidget *>(QStringLiteral("customerEditConfirm"))
        && page()->findChild<QWidget *>(QStringLiteral("customerEditConfirm"))->isVisible());
    QWidget *back = page()->findChild<QWidget *>(QStringLiteral("customerEditBack"));
    QWidget *confirm = page()->findChild<QWidget *>(QStringLiteral("customerEditConfirm"));
    QVERIFY(back && confirm);
    QCOMPARE(back->mapTo(page(), QPoint(0, 0)).y(), confirm->mapTo(page(), QPoint(0, 0)).y());
    // The confirm button's left edge minus the back button's right edge is the 10 px gap.
    QCOMPARE(confirm->mapTo(page(), QPoint(0, 0)).x() - (back->mapTo(page(), QPoint(0, 0)).x() + back->width()), 10);
    QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("member_customer_edit_panel.png"))));
    // The panel is closed so the next test starts without it.
    c->closeCustomerPanel();
}

void TestMemberPage::cancelOfTheEditMemberDrawerGoesBack()
{
    MemberController *c = controller();
    openDrawer(MemberController::MemberDetailsDrawer);
    c->setDrawerIndex(MemberController::EditMemberDrawer);
    QTRY_COMPARE(page()->drawer(3)->panelWidth(), 320);
    // Unlike × and the mask, cancel on drawer 3 leaves the drawer out and goes back to drawer 2.
    QTest::mouseClick(page()->drawer(3)->cancelButton(), Qt::LeftButton);
    QVERIFY(c->drawerOpen());
    QCOMPARE(c->drawerIndex(), 2);
    QTRY_COMPARE(page()->drawer(2)->panelWidth(), 640);
    QTRY_COMPARE(page()->drawer(3)->panelWidth(), 0);
}

void TestMemberPage::openCustomer7()
{
    MemberController *c = controller();
    c->setTabIndex(MemberController::CustomersTab);
    // Scripted before openCustomer so the detail load is answered with customer 7's data.
    m_server.setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, detailsOf7("张伟", "1234.5")));
    c->openCustomer(CustomerModel(QStringLiteral("7"), QStringLiteral("张伟"), QString(), QStringLiteral("13800000001"),
        QStringLiteral("1"), QStringLiteral("05"), QStringLiteral("09"), QStringLiteral("1"), QString(), false));
    // bookingNum is 3 in detailsOf7, so this waits until the details answer has been applied.
    QTRY_COMPARE(c->customerBookingCount(), QStringLiteral("3"));
    QTRY_VERIFY(find("customerPanel")->isVisible());
    m_shell->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
    // Marking last keeps the detail load out of later request counts.
    mark();
}

// The side panel shown for a customer by code, the list beside it empty,
// takes the keyboard as it does when a row opens it (its first control),
// and gives it back to where it was when it closes.
void TestMemberPage::customerPanelShownByCodeTakesTheFocus_data()
{
    QTest::addColumn<bool>("activeWindow");
    QTest::addRow("the window active") << true;
    QTest::addRow("the window active only afterwards") << false;
}

// The side panel shown for a customer by code, the list beside it empty and
// the keyboard on 新增会员, takes the keyboard as it does when a row opens it
// (its first control, also when the window comes to the front only
// afterwards), and gives it back to 新增会员 when it closes.
void TestMemberPage::customerPanelShownByCodeTakesTheFocus()
{
    QFETCH(bool, activeWindow);
    MemberController *c = controller();
    c->setTabIndex(MemberController::CustomersTab);
    QWidget *add = find("addMemberButton");
    // The add button has to be visible before it can take focus.
    QTRY_VERIFY(add && add->isVisible());
    m_shell->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
    add->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), add);
    // A second top-level window that, when activated, leaves the shell inactive while the panel
    // opens; it is destroyed when the test returns.
    QWidget other;
    if (!activeWindow) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    m_server.setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, detailsOf7("张伟", "1234.5")));
    c->openCustomer(CustomerModel(QStringLiteral("7"), QStringLiteral("张伟"), QString(), QStringLiteral("13800000001"),
        QStringLiteral("1"), QStringLiteral("05"), QStringLiteral("09"), QStringLiteral("1"), QString(), false));
    QWidget *panel = find("customerPanel");
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(settle());
    if (!activeWindow) {
        m_shell->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
    }
    // Once the shell is active, the focus is on the panel's first control.
    QCOMPARE(QApplication::focusWidget(), find("customerEditButton"));
    c->closeCustomerPanel();
    QTRY_VERIFY(!panel->isVisible());
    // Closing the panel returns the focus to the add button it came from.
    QCOMPARE(QApplication::focusWidget(), add);
}

void TestMemberPage::customerPanelSwitchesItsPagesByKey_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::addRow("编辑 then 返回") << false;
    QTest::addRow("编辑 then Esc") << true;
}

// Space on "编辑" shows the edit form with the keyboard on its first
// control; "返回", or Esc anywhere in the form, goes back to the details,
// the keyboard on "编辑", the values typed kept and nothing saved. Both
// pages stay what they were, and the focus never leaves the panel.
void TestMemberPage::customerPanelSwitchesItsPagesByKey()
{
    QFETCH(bool, byEsc);
    openCustomer7();
    MemberController *c = controller();
    const QPointer<QWidget> panel = find("customerPanel");
    const QPointer<QWidget> details = find("customerDetails");
    const QPointer<QWidget> edit = find("customerEditButton");
    QVERIFY(details && details->isVisible() && edit);
    QCOMPARE(find<QLabel>("customerPanelTitle")->text(), QStringLiteral("客户详情"));
    edit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), edit.data());
    // Started only after "编辑" has the focus, so only later focus moves are recorded.
    FocusOutside outside(panel);

    QTest::keyClick(edit, Qt::Key_Space);
    QTRY_VERIFY(c->customerEditing());
    const QPointer<QWidget> form = find("customerEditForm");
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(find<QLabel>("customerPanelTitle")->text(), QStringLiteral("编辑客户信息"));
    QCOMPARE(QApplication::focusWidget(), find("editAvatarLink"));
    if (!byEsc)
        QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("member_customer_edit_by_key.png"))));
    QWidget *name = find<CommonTextField>("editName")->editor();
    name->setFocus(Qt::OtherFocusReason);
    // End and then "Li" append to the loaded name, giving "张伟Li".
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("Li"));
    QCOMPARE(c->editNameInput.text(), QStringLiteral("张伟Li"));

    if (byEsc) {
        QTest::keyClick(name, Qt::Key_Escape);
    } else {
        QWidget *back = find("customerEditBack");
        back->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), back);
        QTest::keyClick(back, Qt::Key_Space);
    }
    QTRY_VERIFY(!c->customerEditing());
    // The QPointers are still non-null, so neither page was deleted.
    QVERIFY(details && edit && form);
    QTRY_VERIFY(details->isVisible());
    QVERIFY(!form->isVisible());
    // The same objects are still found under their names, so nothing was rebuilt.
    QCOMPARE(find("customerDetails"), details.data());
    QCOMPARE(find("customerEditButton"), edit.data());
    QCOMPARE(find("customerEditForm"), form.data());
    QCOMPARE(QApplication::focusWidget(), edit.data());
    // No widget outside the panel took the focus at any step.
    QCOMPARE(outside.taken, QStringList());
    QCOMPARE(c->editNameInput.text(), QStringLiteral("张伟Li"));
    // Going back sends no save request.
    QVERIFY(asked("/member/edit_customer_info").isEmpty());
    QVERIFY(panel->isVisible());
    c->closeCustomerPanel();
}

void TestMemberPage::customerDetailsReloadInPlace_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("editName");
    QTest::addRow("on the details, 编辑") << false << QStringLiteral("customerEditButton") << QStringLiteral("张伟伟");
    // On the details the reload replaces the edit name with the new one, "张伟伟"; on the edit form
    // the typed "张伟Li" is kept.
    QTest::addRow("on the edit form, 手机号, a name typed")
        << true << QStringLiteral("editMobile") << QStringLiteral("张伟Li");
}

// Details that come again (another load of the same customer, or the first
// load answered late) are shown by the pages there are; the keyboard stays
// where it was, and what is being typed in the edit form stays.
void TestMemberPage::customerDetailsReloadInPlace()
{
    QFETCH(bool, editing);
    QFETCH(QString, focused);
    QFETCH(QString, editName);
    openCustomer7();
    MemberController *c = controller();
    c->setCustomerEditing(editing);
    if (editing)
        c->editNameInput.setText(QStringLiteral("张伟Li"));
    const QPointer<QWidget> details = find("customerDetails");
    const QPointer<QWidget> form = find("customerEditForm");
    QPointer<QWidget> control = find(focused);
    // A text field's focus lands on its inner editor, so the editor is what gets focused and
    // compared.
    if (auto *field = qobject_cast<CommonTextField *>(control.data()))
        control = field->editor();
    QVERIFY(control);
    QTRY_VERIFY(control->isVisible());
    control->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control.data());

    // A second answer for the same customer, with a new name and pay.
    m_server.setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, detailsOf7("张伟伟", "2000")));
    c->getCustomerInfoDetail(QStringLiteral("7"));
    QTRY_COMPARE(c->detailCustomer().realname, QStringLiteral("张伟伟"));
    QVERIFY(settle());
    QVERIFY(details && form && control);
    QCOMPARE(find("customerDetails"), details.data());
    QCOMPARE(find<QLabel>("customerDetailName")->text(), QStringLiteral("张伟伟"));
    // Pay 2000 is shown with two decimals, "2000.00".
    QCOMPARE(find<QLabel>("customerPayTotalValue")->text(), QStringLiteral("2000.00"));
    QCOMPARE(c->editNameInput.text(), editName);
    QCOMPARE(QApplication::focusWidget(), control.data());
    QCOMPARE(c->customerEditing(), editing);
    c->closeCustomerPanel();
}

void TestMemberPage::cardTypeRowsShowTheirColumns()
{
    showCardTypes();
    CardTypeTableModel *model = table()->model();
    // The model keeps Qt's contract through a reload and a row switched in place.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    controller()->searchCardTypes();
    QVERIFY(settle());
    QTRY_COMPARE(model->rowCount(), 4);
    const auto row = [model](int r) {
        QStringList texts;
        // Only the text columns before Status are read; Status holds the switch, read through
        // SwitchRole.
        for (int column = 0; column < CardTypeTableModel::Status; ++column)
            texts.append(model->index(r, column).data().toString());
        return texts;
    };
    QCOMPARE(row(0), QStringList({"500元储值卡", "储值卡", "365天", "500.00", "500元", "1"}));
    // Row 1 has type 2 and initialQuantity 10, shown as "次卡" and "10次"; value 300 is shown as
    // "300.00" and sort 3 as "3".
    QCOMPARE(row(1), QStringList({"10次卡", "次卡", "180天", "300.00", "10次", "3"}));
    QCOMPARE(row(2), QStringList({"20小时卡", "小时卡", "365天", "800.00", "20小时", "4"}));
    QVERIFY(switchOn(0));
    // Row 3 has status 0 in kCardTypes, so its switch is off.
    QVERIFY(!switchOn(3));
    // The edit link is still shown on the row that is switched off.
    QVERIFY(RecordTableDriver::shows(table()->view(), 3, CardTypeTableModel::kEdit));
    // Eight columns of equal width under a header of the same eight.
    const int first = table()->view()->columnWidth(0);
    for (int column = 1; column < CardTypeTableModel::ColumnCount; ++column)
        QVERIFY(qAbs(table()->view()->columnWidth(column) - first) <= 1);
    QCOMPARE(table()->view()->rowHeight(0), 45);
    QVERIFY(!table()->findChild<NoDataList *>()->isVisible());
    auto *pager = page()->findChild<Paginator *>(QStringLiteral("cardTypePaginator"));
    // The total of 45 from the answer gives "共45条" and 3 pages.
    QCOMPARE(pager->totalLabel()->text(), QStringLiteral("共45条"));
    QCOMPARE(pager->pages(), 3);
}

void TestMemberPage::emptyPageShowsNoData()
{
    showCardTypes();
    m_server.setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kEmptyPage));
    controller()->searchCardTypes();
    QTRY_COMPARE(table()->model()->rowCount(), 0);
    // With no rows the no-data view takes the table's place and the table is hidden.
    QVERIFY(table()->findChild<NoDataList *>()->isVisible());
    QVERIFY(!table()->view()->isVisible());
    QCOMPARE(page()->findChild<Paginator *>(QStringLiteral("cardTypePaginator"))->totalLabel()->text(),
        QStringLiteral("共0条"));
}

void TestMemberPage::filterChoiceLoadsTheFirstPageOnce_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addRow("kind: count cards") << "cardKindSelect"
                                       << "次卡"
                                       << "cardType"
                                       << "2";
    // An empty value means the "all" entry sends either no cardType or an empty one; queryValue
    // cannot tell them apart.
    QTest::addRow("kind: all") << "cardKindSelect"
                               << "全部卡种"
                               << "cardType"
                               << "";
    QTest::addRow("status: disabled") << "cardTypeStatusSelect"
                                      << "停用"
                                      << "status"
                                      << "0";
    QTest::addRow("status: all") << "cardTypeStatusSelect"
                                 << "全部状态"
                                 << "status"
                                 << "";
}

// From page 3, a choice in a filter (also the one shown) asks once, for the
// first page with the filter, and shows the choice.
void TestMemberPage::filterChoiceLoadsTheFirstPageOnce()
{
    QFETCH(QString, select);
    QFETCH(QString, label);
    QFETCH(QString, key);
    QFETCH(QString, value);
    showCardTypes();
    auto *pager = page()->findChild<Paginator *>(QStringLiteral("cardTypePaginator"));
    for (int round = 0; round < 2; ++round) {
        // Page button 2 is the third page, page=2 in the query; one request shows the page load
        // went out.
        QTest::mouseClick(pager->pageBar()->pageButton(2), Qt::LeftButton);
        QTRY_COMPARE(asked("/member/get_card_type_list").size(), 1);
        QVERIFY(settle());
        // Marked after the page load, so only the filter's request is counted next.
        mark();
        choose(select, label);
        QVERIFY(settle());
        const auto requests = asked("/member/get_card_type_list");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(queryValue(requests.first(), key), value);
        // Any filter choice asks for page 0 rather than the page shown.
        QCOMPARE(queryValue(requests.first(), "page"), QStringLiteral("0"));
        QCOMPARE(page()->findChild<CommonSelectButton *>(select)->faceText(), label);
        // The pager shows the first page again too.
        QCOMPARE(pager->pageBar()->currentPage(), 0);
        // The second round starts from page 0, the choice already shown on the select.
        mark();
    }
}

// The cards' 卡种 filter is a drop-down of the card types named as the
// select; a choice asks for the cards of that type.
void TestMemberPage::cardTypeFilterOpensItsList()
{
    controller()->setTabIndex(MemberController::CardsTab);
    QTRY_COMPARE(page()->tabBody()->objectName(), QStringLiteral("cardContent"));
    QVERIFY(settle());
    auto *type = page()->findChild<CommonSelectButton *>(QStringLiteral("cardTypeFilterSelect"));
    QVERIFY(type);
    QVERIFY(type->isDropDown());
    QTest::mouseClick(type->face(), Qt::LeftButton);
    QTRY_VERIFY(type->popup());
    QStringList labels;
    for (int row = 0; row < type->popup()->count(); ++row)
        labels.append(type->popup()->label(row));
    QVERIFY2(
        labels.size() > 1 && labels.first() == QStringLiteral("全部卡种") && labels.contains(QStringLiteral("10次卡")),
        qPrintable(labels.join(QLatin1Char(','))));
    QCOMPARE(type->popup()->list()->accessibleName(), QStringLiteral("卡种"));
    mark();
    // The popup is chosen from by index, the position of "10次卡" in its labels.
    type->popup()->choose(int(labels.indexOf(QStringLiteral("10次卡"))));
    QTRY_COMPARE(asked("/member/get_customer_card_list").size(), 1);
    // "10次卡" has id 3 in kCardTypes, and that id is sent as cardTypeId.
    QCOMPARE(queryValue(asked("/member/get_customer_card_list").first(), "cardTypeId"), QStringLiteral("3"));
    QCOMPARE(type->faceText(), QStringLiteral("10次卡"));
    // Resets the filter so later tests load the cards unfiltered.
    controller()->chooseCardTypeFilter(QStringLiteral("全部卡种"), QString());
    QVERIFY(settle());
}

void TestMemberPage::searchKeepsThePage()
{
    showCardTypes();
    auto *pager = page()->findChild<Paginator *>(QStringLiteral("cardTypePaginator"));
    QTest::mouseClick(pager->pageBar()->pageButton(2), Qt::LeftButton);
    QTRY_COMPARE(asked("/member/get_card_type_list").size(), 1);
    // Page button 2 asks for page=2.
    QCOMPARE(queryValue(asked("/member/get_card_type_list").first(), "page"), QStringLiteral("2"));
    QVERIFY(settle());
    mark();
    auto *search = page()->findChild<CommonTextField *>(QStringLiteral("searchField"));
    QTest::keyClicks(search->editor(), QStringLiteral("VIP"));
    QTest::keyClick(search->editor(), Qt::Key_Return);
    QTRY_COMPARE(asked("/member/get_card_type_list").size(), 1);
    const auto request = asked("/member/get_card_type_list").first();
    QCOMPARE(queryValue(request, "cardTypeName"), QStringLiteral("VIP"));
    // Unlike a filter choice, a search keeps the page it was on.
    QCOMPARE(queryValue(request, "page"), QStringLiteral("2"));
    QCOMPARE(pager->pageBar()->currentPage(), 2);
    // Cleared so later card-type loads carry no search text.
    controller()->cardTypes().searchInput.clear();
}

// The switch stays where it is until the service agrees; then its row
// changes in place and nothing is reloaded.
void TestMemberPage::switchMovesOnlyWhenTheServiceAgrees()
{
    showCardTypes();
    m_server.setScript(
        "/member/edit_card_type_status", ScriptedHttpServer::answer(200, R"({"code":500,"info":"该卡种不能停用"})"));
    QVERIFY(RecordTableDriver::click(table()->view(), table()->toggle(1)));
    QTRY_COMPARE(m_feedback->toasts.size(), 1);
    QCOMPARE(m_feedback->toasts.first().message, QStringLiteral("该卡种不能停用"));
    // Refused, the switch of row 1 stays on.
    QVERIFY(switchOn(1));
    QCOMPARE(asked("/member/edit_card_type_status").size(), 1);
    QCOMPARE(QUrlQuery(QString::fromUtf8(asked("/member/edit_card_type_status").first().body))
                 .queryItemValue(QStringLiteral("status")),
        QStringLiteral("0"));

    m_server.setScript(
        "/member/edit_card_type_status", ScriptedHttpServer::answer(200, R"({"code":200,"info":"已停用"})"));
    QVERIFY(RecordTableDriver::click(table()->view(), table()->toggle(1)));
    QTRY_VERIFY(!switchOn(1));
    QCOMPARE(m_feedback->toasts.last().message, QStringLiteral("已停用"));
    // Agreed, the row's stored status changes to "0" in place.
    QCOMPARE(controller()->cardTypes().rows().at(1).status, QStringLiteral("0"));
    QVERIFY(settle());
    // No list request follows the change.
    QVERIFY(asked("/member/get_card_type_list").isEmpty());
}

// Tab goes from "新增卡种" to the table, where the arrows reach each row's
// switch and link, and Space works them, also after the rows were reloaded.
void TestMemberPage::tabReachesEveryRowAfterTheFilters()
{
    showCardTypes();
    controller()->searchCardTypes();
    QVERIFY(settle());
    auto *add = page()->findChild<QWidget *>(QStringLiteral("addCardTypeButton"));
    // Keyboard focus lives in the active window only.
    m_shell->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
    add->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), add);
    // The rows' controls are the table's: Tab reaches it at the first switch,
    // Right and Left go along a row, Down to the next one.
    QTest::keyClick(add, Qt::Key_Tab);
    RecordTableView *rows = table()->view();
    // Tab from the add button lands on the table view itself; the rows' controls are reached
    // inside it.
    QTRY_COMPARE(QApplication::focusWidget(), rows);
    // The keyboard is where it was left in the list (a reload keeps it); from its first switch:
    for (int row = 0; row < 4; ++row)
        QTest::keyClick(rows, Qt::Key_Up);
    QTest::keyClick(rows, Qt::Key_Left);
    QList<RecordControl> reached;
    for (int row = 0; row < 4; ++row) {
        reached.append(rows->focusedControl());
        QTest::keyClick(rows, Qt::Key_Right);
        reached.append(rows->focusedControl());
        QTest::keyClick(rows, Qt::Key_Left);
        // Down on the last row does not move, so the loop ends on row 3's switch.
        QTest::keyClick(rows, Qt::Key_Down);
    }
    QList<RecordControl> controls;
    for (int row = 0; row < 4; ++row)
        controls << table()->toggle(row) << rows->control(row, CardTypeTableModel::kEdit);
    QCOMPARE(reached, controls);
    m_server.setScript(
        "/member/edit_card_type_status", ScriptedHttpServer::answer(200, R"({"code":200,"info":"已启用"})"));
    QCOMPARE(rows->focusedControl(), table()->toggle(3));
    // Row 3 was off; with an "已启用" answer, Space turns it on.
    QTest::keyClick(rows, Qt::Key_Space);
    QTRY_VERIFY(switchOn(3));
    QTest::keyClick(rows, Qt::Key_Up);
    QTest::keyClick(rows, Qt::Key_Right);
    // Up to row 2, then Right onto its edit link.
    QCOMPARE(rows->focusedControl(), rows->control(2, CardTypeTableModel::kEdit));
    QTest::keyClick(rows, Qt::Key_Return);
    QCOMPARE(controller()->drawerIndex(), 6);
    // Return on row 2's link opens drawer 6 filled with that row, "20小时卡".
    QCOMPARE(controller()->cardTypeNameInput.text(), QStringLiteral("20小时卡"));
}

void TestMemberPage::addButtonOpensTheFormUncleared()
{
    showCardTypes();
    MemberController *c = controller();
    c->setCardTypeKind(2);
    c->cardTypeNameInput.setText(QStringLiteral("周卡"));
    // The add button opens drawer 5 without emptying what was typed before.
    QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("addCardTypeButton")), Qt::LeftButton);
    QVERIFY(c->drawerOpen());
    QCOMPARE(c->drawerIndex(), 5);
    QTRY_COMPARE(page()->drawer(5)->panelWidth(), 640);
    auto *form = page()->drawer(5)->content();
    QCOMPARE(form->findChild<CommonTextField *>(QStringLiteral("cardTypeName"))->text(), QStringLiteral("周卡"));
    QCOMPARE(form->findChild<RadioGroup *>(QStringLiteral("cardTypeKind"))->value(), 2);
}

// "编辑" on a count card: the form shows the row, the price its stored value.
void TestMemberPage::editLinkFillsTheForm()
{
    showCardTypes();
    // Row 1 is "10次卡", id 3.
    QVERIFY(RecordTableDriver::click(table()->view(), 1, CardTypeTableModel::kEdit));
    MemberController *c = controller();
    QCOMPARE(c->drawerIndex(), 6);
    QTRY_COMPARE(page()->drawer(6)->panelWidth(), 640);
    auto *form = page()->drawer(6)->content();
    const auto text
        = [form](const char *name) { return form->findChild<CommonTextField *>(QString::fromLatin1(name))->text(); };
    QCOMPARE(text("cardTypeName"), QStringLiteral("10次卡"));
    QCOMPARE(text("initialQuantity"), QStringLiteral("10"));
    // price 30 is shown as the unit price, and value 300 as the card price "300.00".
    QCOMPARE(text("unitPrice"), QStringLiteral("30"));
    QCOMPARE(text("cardTypePrice"), QStringLiteral("300.00"));
    QCOMPARE(text("validityDays"), QStringLiteral("180"));
    QCOMPARE(text("cardTypeSort"), QStringLiteral("3"));
    QCOMPARE(text("cardTypeDesc"), QStringLiteral("可订场10次"));
    QCOMPARE(form->findChild<RadioGroup *>(QStringLiteral("cardTypeKind"))->value(), 2);
    QCOMPARE(c->editCardTypeId(), QStringLiteral("3"));
    QCOMPARE(c->editCardTypeStatus(), QStringLiteral("1"));
}

// The kind decides which rows the add form shows and the quantity's suffix.
void TestMemberPage::formFollowsTheKind()
{
    openDrawer(MemberController::AddCardTypeDrawer);
    auto *form = page()->drawer(5)->content();
    auto *kind = form->findChild<RadioGroup *>(QStringLiteral("cardTypeKind"));
    const auto quantityRow = [form] { return form->findChild<QWidget *>(QStringLiteral("initialQuantityRow")); };
    const auto unitPriceRow = [form] { return form->findChild<QWidget *>(QStringLiteral("unitPriceRow")); };
    const auto suffix = [&] { return quantityRow()->findChild<QLabel *>(QStringLiteral("formUnit"))->text(); };
    // init leaves the kind at 1, which hides both the quantity and the unit price rows.
    QVERIFY(!quantityRow()->isVisible());
    QVERIFY(!unitPriceRow()->isVisible());
    QTest::mouseClick(kind->choice(1), Qt::LeftButton);
    // choice(1) is kind 2; the choice index is one less than the kind.
    QCOMPARE(controller()->cardTypeKind(), 2);
    QVERIFY(quantityRow()->isVisible());
    QVERIFY(unitPriceRow()->isVisible());
    QCOMPARE(suffix(), QStringLiteral("次"));
    // Space on the keyboard's radio chooses as a click does.
    kind->choice(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(kind->choice(2), Qt::Key_Space);
    QCOMPARE(controller()->cardTypeKind(), 3);
    QCOMPARE(suffix(), QStringLiteral("小时"));
    QTest::mouseClick(kind->choice(0), Qt::LeftButton);
    QVERIFY(!quantityRow()->isVisible());
    // The description is empty after init, so its counter reads 0 of 256.
    QCOMPARE(
        form->findChild<CommonTextField *>(QStringLiteral("cardTypeDesc"))->counterText(), QStringLiteral("0/256"));
}

void TestMemberPage::editFormKeepsTheKind()
{
    controller()->setCardTypeKind(2);
    openDrawer(MemberController::EditCardTypeDrawer);
    auto *kind = page()->drawer(6)->content()->findChild<RadioGroup *>(QStringLiteral("cardTypeKind"));
    // The edit form's kind can't be changed: clicks leave it at 2, and its choices take no focus.
    QVERIFY(!kind->isInteractive());
    QTest::mouseClick(kind->choice(0), Qt::LeftButton);
    QTest::mouseClick(kind->choice(2), Qt::LeftButton);
    QCOMPARE(controller()->cardTypeKind(), 2);
    QCOMPARE(kind->choice(0)->focusPolicy(), Qt::NoFocus);
}

void TestMemberPage::nameLimitsOfTheTwoForms()
{
    // 25 characters, more than either limit.
    const QString typed(25, QLatin1Char('a'));
    for (const auto &[drawer, limit] : {std::pair {5, 20}, std::pair {6, 10}}) {
        // Emptied before each drawer, so the second form starts from nothing.
        controller()->clearCardTypeInput();
        openDrawer(drawer);
        auto *name = page()->drawer(drawer)->content()->findChild<CommonTextField *>(QStringLiteral("cardTypeName"));
        QTest::keyClicks(name->editor(), typed);
        // The add form keeps 20 characters, the edit form 10.
        QCOMPARE(controller()->cardTypeNameInput.text().size(), limit);
    }
}

void TestMemberPage::screenshots()
{
    showCardTypes();
    // Pending events are processed before the grab so the picture shows the finished layout.
    QApplication::processEvents();
    QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("member_card_types.png"))));
    for (const auto &[drawer, name] : {std::pair {5, QStringLiteral("member_add_card_type.png")},
             std::pair {6, QStringLiteral("member_edit_card_type.png")}}) {
        // Drawer 6 is opened through row 1's edit link so it shows that row; drawer 5 opens with
        // kind 2 so its count-card rows show.
        if (drawer == 6)
            QVERIFY(RecordTableDriver::click(table()->view(), 1, CardTypeTableModel::kEdit));
        else {
            controller()->setCardTypeKind(2);
            openDrawer(drawer);
        }
        QTRY_COMPARE(page()->drawer(drawer)->panelWidth(), 640);
        QTRY_VERIFY(!page()->drawer(drawer)->isAnimating());
        QApplication::processEvents();
        QVERIFY(m_shell->grab().save(screenshotPath(name)));
        // Each drawer is closed and the test waits for width 0 before the next picture.
        controller()->setDrawerOpen(false);
        QTRY_COMPARE(page()->drawer(drawer)->panelWidth(), 0);
    }
}

QTEST_MAIN(TestMemberPage)
#include "test_member_page.moc"
