/*
 * Builds the whole program window, signed in as an administrator, against a scripted server that
 * answers the listed read paths and refuses every other request. It then opens toasts, questions,
 * drawers and the customer side panel the way a keyboard or screen-reader user would: navigation
 * tiles and choice tabs through their accessible press action, buttons and table links through
 * focus and Space. open() maps each data row's `how` to such a path, and m_trail records the step
 * where it stopped. Each test marks the ReaderEvents log before opening, then checks the last
 * focus event (or, for toasts, a show event) against the layer's role, name and description.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/demo_booking_grid.h"
#include "gui/layers.h"
#include "gui/reader_events.h"
#include "gui/screenshots.h"
#include "gui/signed_in_storage.h"
#include "gui/tab_round.h"
#include "gui/walk_replies.h"
#include "pages/primary/booking/content/booking_grid_body.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "widget/choice_row.h"
#include "widget/dialog_utils.h"
#include "widget/my_drawer.h"
#include "widget/record_table_view.h"
#include "widget/toast_utils.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using ReaderEvents::Event;

// Every write is refused, so that whatever a question sends shows; the lists
// give each screen the rows and cells its questions and drawers open from.
const WalkReplies::Replies kLists = {
    {"/member/get_card_type_list", WalkReplies::kCardTypes},
    {"/member/get_customer_card_list", R"({"code":200,"total":1,"info":[
      {"cardId":"SV01","cardTypeId":1,"customerId":7,"statusId":1,"startTime":"2024-01-01","endTime":"2024-03-20",
       "gender":1,"unit":"元","leftNum":100,"realName":"张三","mobile":"13911112222","icon":"",
       "cardTypeName":"500元储值卡"}]})"},
    // 王强 is a prospect, whom 删除 removes.
    {"/member/get_customer_list", R"({"code":200,"total":2,"info":[
      {"id":7,"realname":"张伟","icon":"","mobile":"13800000001","gender":1,"year":0,"month":5,"day":9,
       "cardCount":1,"statusId":1,"remark":"常客"},
      {"id":8,"realname":"王强","icon":"","mobile":"13700000003","gender":0,"year":0,"month":0,"day":0,
       "cardCount":0,"statusId":0,"remark":""}]})"},
    {"/member/get_customer_info", R"({"code":200,"info":{"pay":1234.5,"bookingNum":3,"cardNum":1,
      "customer":{"id":7,"realname":"张伟","icon":"","mobile":"13800000001","gender":1,"year":0,"month":5,"day":9,
       "cardCount":1,"statusId":1,"remark":"常客"}}})"},
    {"/setting/get_payment_pattern", WalkReplies::kPayments},
    {"/setting/get_department_list", R"({"code":200,"info":[{"id":1,"name":"前台部","desc":"接待"}]})"},
    {"/setting/get_rules_list", R"({"code":200,"info":[{"id":5,"ruleName":"平日价","sort":1,"items":[
      {"id":1,"priceType":1,"startTime":0,"endTime":24,"standardPrice":60,"memberPrice":50}]}]})"},
    {"/setting/get_template_list", R"({"code":200,"info":[{"projectName":"羽毛球","templates":[
      {"id":1,"templateName":"平日全天","weeks":"1_2_3_4_5","ruleName":"平日价","statusId":1}]}]})"},
    {"/statement/get_extend_card_list", WalkReplies::kExtensions},
    {"/statement/get_booking_statement_list", R"({"code":200,"total":1,"info":[
      {"id":12,"groundName":"2号场","payId":"P2","projectName":"羽毛球","date":"2026-03-18","startTime":64800,
       "endTime":68400,"realName":"王五","mobile":"13955556666","cardId":"","realPrice":80,"payType":"微信",
       "operator":"管理员","statusId":1}]})"},
    // A day of hour slots on two grounds: 1号场 free in the morning, an
    // unpaid booking of 赵六 on 2号场 at 09:00.
    {"/setting/get_project", R"({"code":200,"info":[{"id":5,"projectName":"羽毛球","duration":60,
      "startTime":28800,"endTime":79200,"minNum":1,
      "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":22,"standardPrice":60}]}]}]})"},
    {"/setting/get_venue_list", R"({"code":200,"info":[{"id":1,"groundName":"1号场"},{"id":2,"groundName":"2号场"}]})"},
    {"/booking/get_booking_info", R"({"code":200,"info":{"occupys":[],"orders":[
      {"orderId":32,"groundId":2,"startTime":32400,"endTime":36000,"statusId":1,"customerType":1,
       "fixedBooking":0,"fixed_booking":0,"realName":"赵六"}]}})"},
};

// May be null when no widget of the application has the focus.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Returns null for a null object, so the callers can chain it straight into pressFace.
QAccessibleInterface *faceOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Works a control the way assistive software does, through its accessible press action. It returns
// false when there is no interface or no press action, so the caller reports a failed step instead
// of crashing.
bool pressFace(QAccessibleInterface *face)
{
    QAccessibleActionInterface *actions = face ? face->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// True for the widget itself or any descendant of it; false when either pointer is null.
bool contains(const QWidget *outer, const QWidget *widget)
{
    return outer && widget && (outer == widget || outer->isAncestorOf(widget));
}

// The widget called `name` that shows, of `window`.
template<class T = QWidget> T *shown(QWidget *window, const QString &name)
{
    // Returns the first visible child of type T with this object name. A null name matches every
    // child, so shown<T>(window, QString()) is the first visible T.
    for (T *found : window->findChildren<T *>(name)) {
        if (found->isVisible())
            return found;
    }
    return nullptr;
}

// The operation button of the booking page a reader calls `name`.
QWidget *operateButton(QWidget *window, const QString &name)
{
    // Matched both by the object name prefix and by the name a reader hears, so hidden duplicates
    // and other operate buttons are skipped.
    for (QWidget *found : window->findChildren<QWidget *>()) {
        if (found->isVisible() && found->objectName().startsWith(QLatin1String("operateButton"))
            && nameOf(found) == name)
            return found;
    }
    return nullptr;
}

// Gives `control` the focus as Tab does and works it with Space.
bool pressByKeyboard(QWidget *control)
{
    // Refuses hidden or disabled controls, which could not take the focus anyway.
    if (!control || !control->isVisible() || !control->isEnabled())
        return false;
    control->setFocus(Qt::TabFocusReason);
    // Waits until the focus has really landed, so the Space below goes to `control` itself.
    if (!QTest::qWaitFor([control] { return focused() == control; }, kWaitBoundMs))
        return false;
    QTest::keyClick(control, Qt::Key_Space);
    return settle();
}

// With the keyboard on `view`, the arrows to the link `text` of the first row
// that has one, and Space works it.
bool workLinkByKeyboard(RecordTableView *view, const QString &text)
{
    // Waits for the list to load rows before searching them.
    if (!view || !QTest::qWaitFor([view] { return view->model()->rowCount() > 0; }, kWaitBoundMs))
        return false;
    RecordControl link;
    // Stops at the first row whose control answers to `text`; an invalid RecordControl means no
    // row has that link.
    for (int row = 0; row < view->model()->rowCount() && !link.isValid(); ++row)
        link = view->control(row, text);
    if (!link.isValid())
        return false;
    view->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([view] { return focused() == view; }, kWaitBoundMs))
        return false;
    // Bounded: far more presses than the rows and links of these lists.
    for (int presses = 0; presses < 20 && view->focusedRow() < link.row; ++presses)
        QTest::keyClick(view, Qt::Key_Down);
    for (int presses = 0; presses < 20 && view->focusedControl() != link; ++presses)
        QTest::keyClick(view, Qt::Key_Right);
    // The bounded loops can stop short of the link, so arrival is checked before Space is pressed.
    if (view->focusedControl() != link)
        return false;
    QTest::keyClick(view, Qt::Key_Space);
    return settle();
}

// The roles and names of what `event`'s object lies in, for a failure's text.
QString around(const Event &event)
{
    // Each ancestor is written as its role number, quoted name and description, outermost last as
    // the event lists them.
    QStringList names;
    for (const ReaderEvents::Around &at : event.ancestors)
        names.append(QStringLiteral("%1 \"%2\" (%3)").arg(int(at.role)).arg(at.name, at.description));
    return event.toString() + QStringLiteral(" | in ") + names.join(QStringLiteral(", "));
}

} // namespace

// What a screen reader is told of the layers the kit opens over a screen: a
// toast is said as it shows, a question and its title as the focus enters
// it, a drawer or a side panel by its title as the focus enters it; and a
// question whose "确定" deletes, cancels or returns something opens on "取消",
// where Enter sends nothing.
class TestReaderLayers : public QObject {
    Q_OBJECT
public:
    // Called before the application exists, as in the grid test.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void toastsAreToldAsTheyShow_data();
    void toastsAreToldAsTheyShow();
    void questionsAreToldAsTheFocusEnters_data();
    void questionsAreToldAsTheFocusEnters();
    void drawersAreNamedAsTheFocusEnters_data();
    void drawersAreNamedAsTheFocusEnters();
    void destructiveQuestionsOpenOnCancel_data();
    void destructiveQuestionsOpenOnCancel();

private:
    // Signs in, builds and shows a fresh window; each test calls it and cleanup discards the
    // result.
    bool makeWindow();
    // `key` is the suffix of the navigation tile's object name, such as "member" or "booking".
    bool openSection(const QString &key);
    bool choose(const QString &title);
    bool chooseBookingCell(int row, int hour);
    // Opens what the row called `how` opens, as a user does from the keyboard.
    bool open(const QString &how);

    ScriptedHttpServer m_server;
    // Rebuilt by makeWindow in each test and reset in cleanup.
    std::unique_ptr<MainWindow> m_window;
    // Where open() stopped.
    QString m_trail;
};

void TestReaderLayers::initTestCase()
{
    // Recording starts before any window exists; the tests take their own marks.
    QVERIFY(ReaderEvents::start());
    // Early on the booking day, so that every slot of the grid can be chosen.
    Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(7, 0)); });
    QVERIFY(TestEnv::loadSecrets());
    QVERIFY(m_server.listen());
    // The default refusal answers every write, so a request sent by mistake still shows up in
    // m_server.requests().
    m_server.setScript(ScriptedHttpServer::answer(200, WalkReplies::kRefused));
    // Gives each list path its scripted reply on top of the refusing default.
    WalkReplies::give(m_server, kLists);
    NetworkTool::instance().setBaseUrlForTesting(m_server.url());
}

void TestReaderLayers::cleanup()
{
    // Dialogs are closed before the window is deleted.
    if (m_window)
        while (AlertDialogUtil::closeTopmost(m_window.get())) { }
    m_window.reset();
    QVERIFY(settle());
    // Clears the stored sign-in, so each test's makeWindow stores it afresh.
    StorageKeys::loginStatus.remove();
    ControllerRegistry::resetForTesting();
    // Leaves no requests from this test for the next one to count.
    m_server.clearRequests();
}

bool TestReaderLayers::makeWindow()
{
    // Stored before the build, so the built program finds an administrator already signed in.
    storeSignedInAdministrator();
    m_window.reset(MyProgram().build());
    m_window->showReady();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return false;
    // The window counts as ready only once the router shows a screen and the events have settled.
    return QTest::qWaitFor([] { return Router::instance().currentScreen() != nullptr; }, kWaitBoundMs) && settle();
}

bool TestReaderLayers::openSection(const QString &key)
{
    // Found by object name and pressed through accessibility, not by a click.
    auto *tile = m_window->findChild<NavigationTile *>(QStringLiteral("navTile_") + key);
    if (!tile || !pressFace(faceOf(tile)))
        return false;
    // The tile reporting itself selected shows that the section switch took effect.
    return QTest::qWaitFor([tile] { return tile->isSelected(); }, kWaitBoundMs) && settle();
}

// Presses the tab or segment a reader calls `title`, in a row of them shown.
bool TestReaderLayers::choose(const QString &title)
{
    // Searches the accessible tree of each visible ChoiceRow breadth-first, so choices nearer the
    // row are tried before deeper ones.
    for (ChoiceRow *row : m_window->findChildren<ChoiceRow *>()) {
        if (!row->isVisible())
            continue;
        QList<QAccessibleInterface *> pending {faceOf(row)};
        while (!pending.isEmpty()) {
            QAccessibleInterface *at = pending.takeFirst();
            // Invalid and invisible interfaces are skipped together with everything below them.
            if (!at || !at->isValid() || at->state().invisible)
                continue;
            // Only page tabs and radio buttons count as choices; other parts are just searched
            // through.
            const bool choice = at->role() == QAccessible::PageTab || at->role() == QAccessible::RadioButton;
            if (choice && at->text(QAccessible::Name) == title && pressFace(at))
                return settle();
            for (int i = 0; i < at->childCount(); ++i)
                pending.append(at->child(i));
        }
    }
    return false;
}

bool TestReaderLayers::chooseBookingCell(int row, int hour)
{
    // The first visible grid body on the booking screen.
    auto *grid = shown<BookingGridBody>(m_window.get(), QString());
    // More than one row means both scripted grounds have loaded.
    if (!grid || !QTest::qWaitFor([grid] { return grid->model()->rowCount() > 1; }, kWaitBoundMs))
        return false;
    grid->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([grid] { return focused() == grid; }, kWaitBoundMs))
        return false;
    // Moves to the cell and chooses it by keys.
    return DemoBookingGrid::chooseByKeys(grid, row, hour) && settle();
}

bool TestReaderLayers::open(const QString &how)
{
    QWidget *window = m_window.get();
    // Cleared so a failure message describes only this call.
    m_trail.clear();
    // Each step says what it was when it fails.
    const auto step = [this](bool done, const QString &what) {
        if (!done)
            m_trail = what + QStringLiteral(" failed, the focus on ") + describe(focused());
        return done;
    };
    const auto rows = [window](const QString &name) { return shown<RecordTableView>(window, name); };
    const auto section = [&](const QString &key) { return step(openSection(key), QStringLiteral("section ") + key); };
    const auto tab = [&](const QString &title) { return step(choose(title), QStringLiteral("choice ") + title); };
    const auto link = [&](RecordTableView *view, const QString &text) {
        return step(workLinkByKeyboard(view, text), QStringLiteral("link ") + text);
    };
    const auto press = [&](QWidget *control, const QString &what) {
        return step(pressByKeyboard(control), QStringLiteral("pressing ") + what);
    };
    const auto cell
        = [&](int row, int hour) { return step(chooseBookingCell(row, hour), QStringLiteral("choosing a cell")); };
    // Finds the visible operate button by its spoken name and presses it by keyboard.
    const auto operation = [&](const QString &name) { return press(operateButton(window, name), name); };

    if (how == QStringLiteral("card 删除"))
        return section("member") && tab("会员卡") && link(rows("cardRows"), "删除");
    if (how == QStringLiteral("customer 删除"))
        return section("member") && link(rows("customerRows"), "删除");
    if (how == QStringLiteral("customer row")) {
        if (!section("member"))
            return false;
        RecordTableView *customers = rows("customerRows");
        return step(customers
                       && QTest::qWaitFor([customers] { return customers->model()->rowCount() > 0; }, kWaitBoundMs),
                   "customer rows")
            && press(customers, "a customer's row");
    }
    if (how == QStringLiteral("新增会员"))
        return section("member") && press(shown(window, "addMemberButton"), "新增会员");
    if (how == QStringLiteral("ground 删除"))
        return section("setting") && link(rows("groundRows"), "删除");
    if (how == QStringLiteral("rule 删除"))
        return section("setting") && tab("计费规则") && link(rows("ruleRows"), "删除");
    if (how == QStringLiteral("template 删除")) {
        return section("setting") && tab("定价设置") && press(shown(window, "templateGroup0"), "a template group")
            && link(rows("templateRows0"), "删除");
    }
    if (how == QStringLiteral("department 删除"))
        return section("setting") && tab("员工设置") && tab("部门管理") && link(rows("departmentRows"), "删除");
    if (how == QStringLiteral("payment methods"))
        return section("setting") && tab("支付设置") && press(shown(window, "addPaymentTile"), "添加支付方式");
    if (how == QStringLiteral("extension 撤销"))
        return section("statement") && tab("延期") && link(rows(QString()), "撤销");
    if (how == QStringLiteral("statement booking 取消"))
        return section("statement") && tab("订场报表") && link(rows(QString()), "取消");
    // Every remaining `how` works on the booking screen.
    if (!section("booking"))
        return false;
    // 2号场 at 09:00 holds the unpaid booking that 取消 asks about.
    if (how == QStringLiteral("booking 取消"))
        return cell(1, 9) && operation("取消");
    // 1号场 at 08:00 is free, so locking and booking can be offered there.
    if (how == QStringLiteral("booking 锁场"))
        return cell(0, 8) && operation("锁场");
    if (how == QStringLiteral("booking 锁场 确定")) {
        if (!cell(0, 8) || !operation("锁场"))
            return false;
        DialogLayer *form = AlertDialogUtil::topmost(window);
        // step() guards a null form, so findChild is never reached on a missing dialog.
        return step(form, "the lock dialog") && press(form->findChild<QWidget *>("dialogConfirm"), "确定");
    }
    if (how == QStringLiteral("预约"))
        return cell(0, 8) && operation("预约");
    if (how == QStringLiteral("预约 选择会员")) {
        if (!cell(0, 8) || !operation("预约"))
            return false;
        // The top layer must be a drawer that has finished sliding out before its button can take
        // the focus.
        auto *drawer = qobject_cast<MyDrawer *>(Layers::topLayer(window));
        return step(drawer && QTest::qWaitFor([drawer] { return Layers::slidOut(drawer); }, kWaitBoundMs),
                   "the booking drawer")
            && press(shown(drawer, "selectMemberButton"), "选择会员");
    }
    // Opened straight from the booking screen, with no cell chosen.
    if (how == QStringLiteral("固订"))
        return operation("固订");
    // An unknown `how` fails with its own text as the trail.
    return step(false, how);
}

void TestReaderLayers::toastsAreToldAsTheyShow_data()
{
    // The kind is stored as an int and cast back to Feedback::ToastKind in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("messages");
    QTest::addRow("success") << int(Feedback::ToastKind::Success) << QStringList {"预订并付款成功"};
    QTest::addRow("warning") << int(Feedback::ToastKind::Warning) << QStringList {"请输入预订费用"};
    QTest::addRow("error") << int(Feedback::ToastKind::Error) << QStringList {"无效的验证码"};
    // The second message is shown while the first toast is still on screen.
    QTest::addRow("another over one still showing")
        << int(Feedback::ToastKind::Success) << QStringList {"请输入预订费用", "充值成功"};
}

// Each toast is said as it shows (a notification named with its message),
// also one that shows over another still there.
void TestReaderLayers::toastsAreToldAsTheyShow()
{
    QFETCH(int, kind);
    QFETCH(QStringList, messages);
    // A bare window of its own: toasts need no sign-in, server or m_window.
    MainWindow window;
    window.showReady();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const QString message = messages.at(i);
        // A mark for each message, so the second toast must be told on its own.
        const qsizetype mark = ReaderEvents::events().size();
        ToastUtils::show(Feedback::ToastKind(kind), &window, message);
        // The count grows by one with each toast, proving the earlier toast is still showing when
        // the next appears.
        QCOMPARE(ToastUtils::count(&window), int(i) + 1);
        // Any show event of a notification or an alert named with the message counts; QTRY polls
        // until one appears.
        const auto told = [mark, message] {
            return !ReaderEvents::matching(ReaderEvents::since(mark), [&message](const Event &event) {
                return event.type == QAccessible::ObjectShow
                    && (event.role == QAccessible::Notification || event.role == QAccessible::AlertMessage)
                    && event.name == message;
            }).isEmpty();
        };
        QTRY_VERIFY2(told(), qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
    }
}

void TestReaderLayers::questionsAreToldAsTheFocusEnters_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addRow("a booking's 取消, titled 提示") << "booking 取消" << int(QAccessible::AlertMessage) << "提示"
                                                   << "是否取消2号场09:00-10:00的预约?";
    QTest::addRow("a card's 删除, titled 删除客户") << "card 删除" << int(QAccessible::AlertMessage) << "删除客户"
                                                    << "确定删除客户张三的500元储值卡吗?";
    QTest::addRow("the lock's warning") << "booking 锁场 确定" << int(QAccessible::AlertMessage) << "提示"
                                        << "锁定后该场地不可进行开场或预订操作，确定锁场吗？";
    // A form's dialog is expected as a Dialog named by its title, with no AlertMessage around it.
    QTest::addRow("a form stays a dialog named by its title")
        << "booking 锁场" << int(QAccessible::Dialog) << "锁场" << QString();
}

// The control a question opens on is told with the question around it: an
// alert named by its title whose description is the question. A dialog
// around a form is a dialog named by its title.
void TestReaderLayers::questionsAreToldAsTheFocusEnters()
{
    QFETCH(QString, how);
    QFETCH(int, role);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QVERIFY(makeWindow());
    const qsizetype mark = ReaderEvents::events().size();
    // On failure, the trail names the step that stopped.
    QVERIFY2(open(how), qPrintable(m_trail));
    DialogLayer *dialog = AlertDialogUtil::topmost(m_window.get());
    QVERIFY(dialog);
    // The focus must be inside the question before its events are read.
    QVERIFY2(contains(dialog, focused()), qPrintable(describe(focused())));
    if (!question.isEmpty()) {
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"));
        QVERIFY(message);
        QCOMPARE(message->text(), question);
    }
    // The focus event of the control it opened on, after the kit's own events.
    QVERIFY(settle());
    const std::optional<Event> focus = ReaderEvents::lastFocus(ReaderEvents::since(mark));
    QVERIFY2(focus, qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
    // The last focus event must be about the widget that holds the focus now.
    QCOMPARE(focus->object.data(), focused());
    // Searches the event's ancestors for the first one with the expected role.
    const std::optional<ReaderEvents::Around> layer = focus->within(QAccessible::Role(role));
    QVERIFY2(layer, qPrintable(around(*focus)));
    QCOMPARE(layer->name, title);
    QCOMPARE(layer->description, question);
    // A form must not be announced inside an alert as well.
    if (role != QAccessible::AlertMessage)
        QVERIFY2(!focus->within(QAccessible::AlertMessage), qPrintable(around(*focus)));
}

void TestReaderLayers::drawersAreNamedAsTheFocusEnters_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("title");
    QTest::addRow("预订") << "预约" << int(QAccessible::Dialog) << "预订";
    QTest::addRow("选择会员") << "预约 选择会员" << int(QAccessible::Dialog) << "选择会员";
    QTest::addRow("固订/批量预订") << "固订" << int(QAccessible::Dialog) << "固订/批量预订";
    QTest::addRow("新增会员") << "新增会员" << int(QAccessible::Dialog) << "新增会员";
    QTest::addRow("支付方式") << "payment methods" << int(QAccessible::Dialog) << "支付方式";
    QTest::addRow("the customer side panel") << "customer row" << int(QAccessible::Pane) << "客户详情";
}

// The first control of a drawer or of the customers' side panel is told with
// the layer around it, named with its title.
void TestReaderLayers::drawersAreNamedAsTheFocusEnters()
{
    QFETCH(QString, how);
    QFETCH(int, role);
    QFETCH(QString, title);
    QVERIFY(makeWindow());
    const qsizetype mark = ReaderEvents::events().size();
    QVERIFY2(open(how), qPrintable(m_trail));
    // The side panel is found by its object name; the other rows take the topmost layer.
    QWidget *layer = role == QAccessible::Pane ? shown(m_window.get(), QStringLiteral("customerPanel"))
                                               : Layers::topLayer(m_window.get());
    QVERIFY(layer);
    if (auto *drawer = qobject_cast<MyDrawer *>(layer)) {
        // A drawer's title is read only after it has fully slid out.
        QTRY_VERIFY(Layers::slidOut(drawer));
        QCOMPARE(drawer->findChild<QLabel *>(QStringLiteral("drawerTitle"))->text(), title);
    } else {
        // Any layer that is not a drawer is read as the customer panel.
        QCOMPARE(layer->findChild<QLabel *>(QStringLiteral("customerPanelTitle"))->text(), title);
    }
    // The focus must already be inside the layer.
    QVERIFY2(contains(layer, focused()), qPrintable(describe(focused())));
    // The focus event of its first control, after the kit's own events.
    QVERIFY(settle());
    const std::optional<Event> focus = ReaderEvents::lastFocus(ReaderEvents::since(mark));
    QVERIFY2(focus, qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
    // A part the kit tells of (a table's row) is of no object of its own.
    if (focus->object)
        QVERIFY2(contains(layer, qobject_cast<QWidget *>(focus->object.data())), qPrintable(around(*focus)));
    const std::optional<ReaderEvents::Around> named = focus->within(QAccessible::Role(role));
    QVERIFY2(named, qPrintable(around(*focus)));
    QCOMPARE(named->name, title);
}

void TestReaderLayers::destructiveQuestionsOpenOnCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    // Each row gives the dialog title and the exact question text expected.
    QTest::addRow("删除 a card") << "card 删除"
                                 << "删除客户"
                                 << "确定删除客户张三的500元储值卡吗?";
    QTest::addRow("删除 a customer") << "customer 删除"
                                     << "删除客户"
                                     << "确定删除客户王强吗?";
    QTest::addRow("删除 a ground") << "ground 删除"
                                   << "删除场地"
                                   << "确定删除1号场吗?";
    QTest::addRow("删除 a charge rule") << "rule 删除"
                                        << "提示"
                                        << "确定删除平日价吗?";
    QTest::addRow("删除 a pricing template") << "template 删除"
                                             << "提示"
                                             << "确定删除平日全天吗?";
    QTest::addRow("删除 a department") << "department 删除"
                                       << "提示"
                                       << "确定删除前台部吗?";
    QTest::addRow("取消 a booking on the grid") << "booking 取消"
                                                << "提示"
                                                << "是否取消2号场09:00-10:00的预约?";
    QTest::addRow("撤销 a card's extension") << "extension 撤销"
                                             << "提示"
                                             << "是否撤销卡号:1001的延卡?";
    QTest::addRow("取消 a booking of the statements") << "statement booking 取消"
                                                      << "提示"
                                                      << "是否要取消该订场?";
}

// A question whose "确定" deletes, cancels or returns something opens with
// the keyboard on "取消", and a reader hears the question with it; Enter
// there closes the question and sends nothing.
void TestReaderLayers::destructiveQuestionsOpenOnCancel()
{
    QFETCH(QString, how);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QVERIFY(makeWindow());
    const qsizetype mark = ReaderEvents::events().size();
    QVERIFY2(open(how), qPrintable(m_trail));
    // QPointer becomes null if the dialog deletes itself when it closes.
    QPointer<DialogLayer> dialog = AlertDialogUtil::topmost(m_window.get());
    QVERIFY(dialog);
    auto *message = dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"));
    QVERIFY(message);
    QCOMPARE(message->text(), question);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), title);
    QVERIFY(focused());
    // Recorded now, because the focus moves away once Enter closes the question.
    const QString openedOn = focused()->objectName();
    QVERIFY(settle());
    const std::optional<Event> focus = ReaderEvents::lastFocus(ReaderEvents::since(mark));
    QVERIFY2(focus, qPrintable(ReaderEvents::listing(ReaderEvents::since(mark))));
    // A screenshot per data row, named by its tag.
    m_window->grab().save(screenshotPath(QStringLiteral("reader_layers_%1.png").arg(QTest::currentDataTag())));

    // Only requests sent by the Enter below are counted.
    m_server.clearRequests();
    QTest::keyClick(focused(), Qt::Key_Return);
    QVERIFY(settle());
    QStringList sent;
    for (const ScriptedHttpServer::Request &request : m_server.requests())
        sent.append(QString::fromUtf8(request.method + ' ' + request.path));
    // Every write is refused by the server but still recorded, so any request at all shows that
    // Enter did more than cancel.
    QVERIFY2(sent.isEmpty(), qPrintable(QStringLiteral("Enter sent ") + sent.join(QStringLiteral(", "))));
    // Closed or deleted both count as gone.
    QTRY_VERIFY(!dialog || dialog->isClosed());
    // These checks use values captured before Enter: the control the question opened on, and the
    // focus event told then.
    QCOMPARE(openedOn, QStringLiteral("dialogCancel"));
    QCOMPARE(focus->name, QStringLiteral("取消"));
    const std::optional<ReaderEvents::Around> alert = focus->within(QAccessible::AlertMessage);
    QVERIFY2(alert, qPrintable(around(*focus)));
    QCOMPARE(alert->name, title);
    QCOMPARE(alert->description, question);
}

// QTEST_MAIN runs initMain before the application is constructed.
QTEST_MAIN(TestReaderLayers)
#include "test_reader_layers.moc"
