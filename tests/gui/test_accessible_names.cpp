#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/signed_in_storage.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "widget/calendar_card.h"
#include "widget/check_choice.h"
#include "widget/common_button.h"
#include "widget/dialog_utils.h"
#include "widget/kit_flyout.h"
#include "widget/kit_popup_list.h"
#include "widget/my_drawer.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/paginator.h"
#include "widget/toggle_switch.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// The kit's tables of records (RecordTable: the members', statements',
// bills' and settings' tables, their header and empty-list row) expose their
// painted links and switches as buttons and check boxes, and the booking grid
// its cells and lock icons; the walk goes through them like anything else.
//
// Lists the walk is given so that some record tables show rows: card types
// (a "编辑" link and a switch per row) and card extensions (the links
// "详情" and "撤销").
const QByteArray kCardTypes = R"({"code":200,"total":2,"info":[
 {"id":1,"type":1,"cardTypeName":"500元储值卡","validityDate":365,"value":500,"price":500,"sort":1,"status":1,"initialQuantity":500,"desc":"充值500元"},
 {"id":5,"type":2,"cardTypeName":"体验次卡","validityDate":30,"value":50,"price":25,"sort":5,"status":0,"initialQuantity":2,"desc":"已停用"}]})";
const QByteArray kExtensions = R"({"code":200,"total":1,"info":[
 {"id":3,"cardId":"1001","cardTypeId":1,"customerId":1,"orderId":"KP000003","realName":"张三",
  "mobile":"13911112222","cardTypeName":"500元储值卡","delayDays":30,
  "expirydateBefore":"2024-02-19T00:00:00+08:00","expirydateAfter":"2024-03-20T00:00:00+08:00","money":20,
  "cratetor":"管理员","createTime":"2024-03-05T14:00:00+08:00","remark":"顾客出差顺延","payMethod":"现金"}]})";
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";
// What the booking page needs to show its grid and so its drawers (a project
// of two grounds), and members for its member picker (a radio mark per
// row): given while the picker is walked.
const QList<QPair<QByteArray, QByteArray>> kBookingLists = {
    {"/setting/get_project", R"({"code":200,"info":[
      {"id":5,"projectName":"网球","duration":30,"startTime":28800,"endTime":43200,"minNum":1,
       "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":12,"standardPrice":40}]}]}]})"},
    {"/setting/get_venue_list",
        R"({"code":200,"info":[{"id":1,"groundName":"网球A场"},{"id":2,"groundName":"网球B场"}]})"},
    {"/booking/get_booking_info", R"({"code":200,"info":{"occupys":[],"orders":[]}})"},
    {"/member/get_customer_list", R"({"code":200,"info":[
      {"id":21,"realname":"陈先生","mobile":"13700003333"},{"id":22,"realname":"林女士","mobile":"13900004444"}]})"},
};

void giveBookingLists(ScriptedHttpServer &server, bool given)
{
    for (const auto &[path, body] : kBookingLists)
        server.setScript(path, ScriptedHttpServer::answer(200, given ? body : kRefused));
}

// What the booking section is given so that its grid shows cells and lock
// icons: a project of hour slots on two grounds, a paid order on one and a
// locked slot on the other.
const std::pair<QByteArray, QByteArray> kBookingDay[] = {
    {"/setting/get_project", R"({"code":200,"info":[{"id":5,"projectName":"羽毛球","duration":60,
      "startTime":28800,"endTime":79200,"minNum":1,
      "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":22,"standardPrice":60}]}]}]})"},
    {"/setting/get_venue_list", R"({"code":200,"info":[{"id":1,"groundName":"1号场"},{"id":2,"groundName":"2号场"}]})"},
    {"/booking/get_booking_info", R"({"code":200,"info":{"occupys":[{"groundId":2,"startTime":54000}],
      "orders":[{"orderId":31,"groundId":1,"startTime":43200,"endTime":50400,"statusId":2,"customerType":1,
      "fixedBooking":0,"fixed_booking":0,"realName":"王五"}]}})"},
};

QAccessibleInterface *interfaceOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QStringList actionsOf(QAccessibleInterface *iface)
{
    QAccessibleActionInterface *actions = iface->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

// Something a person or a tool works: a role that is pressed, checked,
// chosen or typed into, a list, tree or table a reader names first, an
// action that does that, or any widget that Tab reaches (a stop with no name
// is a stop a reader cannot tell).
bool isInteractive(QAccessibleInterface *iface)
{
    switch (iface->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ListItem:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    // A list, a tree or a table is one Tab stop that a reader names first.
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
        return true;
    default:
        break;
    }
    const QStringList actions = actionsOf(iface);
    for (const QString &action : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction(),
             QAccessibleActionInterface::showMenuAction()}) {
        if (actions.contains(action))
            return true;
    }
    auto *widget = qobject_cast<QWidget *>(iface->object());
    return widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled();
}

QString describe(QAccessibleInterface *iface)
{
    QStringList path;
    for (QAccessibleInterface *at = iface; at; at = at->parent()) {
        QObject *object = at->object();
        if (!object) {
            path.prepend(QStringLiteral("(painted part)"));
            continue;
        }
        path.prepend(object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                    : object->objectName());
        if (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow())
            break;
    }
    return QStringLiteral("%1 [role %2]").arg(path.join(QLatin1Char('/'))).arg(int(iface->role()));
}

// Every interface shown under `iface`, depth first.
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &into, QSet<QAccessibleInterface *> &seen)
{
    if (!iface || !iface->isValid() || seen.contains(iface) || iface->state().invisible)
        return;
    seen.insert(iface);
    into.append(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), into, seen);
}

// What the windows show now, as assistive technology sees it.
QList<QAccessibleInterface *> shownInterfaces()
{
    QList<QAccessibleInterface *> found;
    QSet<QAccessibleInterface *> seen;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            collect(interfaceOf(window), found, seen);
    }
    return found;
}

// The interactive interfaces shown now without a name (under `root`, else
// in every window), as "where: role".
QStringList nameless(const QString &screen, QWidget *root = nullptr)
{
    QStringList missing;
    QList<QAccessibleInterface *> shown;
    if (root) {
        QSet<QAccessibleInterface *> seen;
        collect(interfaceOf(root), shown, seen);
    } else {
        shown = shownInterfaces();
    }
    for (QAccessibleInterface *iface : shown) {
        if (isInteractive(iface) && iface->text(QAccessible::Name).trimmed().isEmpty())
            missing.append(screen + QStringLiteral(": ") + describe(iface));
    }
    return missing;
}

// The painted controls of tables shown now: the links and switches of record
// tables, the cells and lock icons of the booking grid (or, with `roles`,
// the painted parts of those roles).
int paintedTableControls(const QList<QAccessible::Role> &roles = {})
{
    int count = 0;
    const QList<QAccessibleInterface *> shown = shownInterfaces();
    for (QAccessibleInterface *iface : shown) {
        QAccessibleInterface *parent = iface->parent();
        QObject *table = parent ? parent->object() : nullptr;
        const bool painted = !iface->object() && table
            && (table->inherits("RecordTableView") || table->inherits("BookingGridBody")
                || table->inherits("BookingGridHeader"));
        const bool counted = roles.isEmpty() ? isInteractive(iface) : roles.contains(iface->role());
        count += painted && counted ? 1 : 0;
    }
    return count;
}

int interactiveCount()
{
    int count = 0;
    const QList<QAccessibleInterface *> shown = shownInterfaces();
    for (QAccessibleInterface *iface : shown)
        count += isInteractive(iface) ? 1 : 0;
    return count;
}

bool press(QAccessibleInterface *iface)
{
    if (!iface || !actionsOf(iface).contains(QAccessibleActionInterface::pressAction()))
        return false;
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// The shown interface named `name` under `root`, with `role`.
QAccessibleInterface *findNamed(QWidget *root, const QString &name, QAccessible::Role role)
{
    QList<QAccessibleInterface *> found;
    QSet<QAccessibleInterface *> seen;
    collect(interfaceOf(root), found, seen);
    for (QAccessibleInterface *iface : std::as_const(found)) {
        if (iface->role() == role && iface->text(QAccessible::Name) == name)
            return iface;
    }
    return nullptr;
}

// The tab or segment called `title` of a row of choices.
QAccessibleInterface *choiceNamed(QWidget *row, const QString &title)
{
    QAccessibleInterface *tab = findNamed(row, title, QAccessible::PageTab);
    return tab ? tab : findNamed(row, title, QAccessible::RadioButton);
}

// A drawer that has slid all the way in.
bool shownDrawer(QWidget *window)
{
    const QList<MyDrawer *> drawers = window->findChildren<MyDrawer *>();
    for (const MyDrawer *drawer : drawers) {
        if (drawer->isVisible() && drawer->isOpen() && drawer->panelWidth() == drawer->openWidth())
            return true;
    }
    return false;
}

template<class T> QList<T *> shownOf(QWidget *root)
{
    QList<T *> shown;
    const QList<T *> all = root->findChildren<T *>();
    for (T *widget : all) {
        if (widget->isVisible())
            shown.append(widget);
    }
    return shown;
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void authScreensNameEveryControl_data();
    void authScreensNameEveryControl();
    void everySectionNamesEveryControl_data();
    void everySectionNamesEveryControl();
    void openLayersNameEveryControl();

    void kitControlsTellTheirRole_data();
    void kitControlsTellTheirRole();
    void buttonPressWorks();
    void tabPressChoosesIt();
    void calendarDaysArePressableParts();
    void pagerButtonPressTurnsThePage();

private:
    MainWindow *makeWindow(bool signedIn);
    void openSection(const QString &key);
    // Walks the screen shown, then each choice of every tab row and segment
    // row on it, and so on into the rows those show (two rows deep).
    void walkWithChoices(const QString &screen, QStringList &missing, QSet<QString> handled = {});

    ScriptedHttpServer m_server;
    std::unique_ptr<MainWindow> m_window;
    // The painted table controls the walk of a section went past.
    int m_tableControls = 0;
};

void TestAccessibleNames::initTestCase()
{
    QVERIFY(TestEnv::loadSecrets());
    QVERIFY(m_server.listen());
    // Whatever is asked is refused: the screens show their controls empty.
    m_server.setScript(ScriptedHttpServer::answer(200, kRefused));
    // Except two lists, for tables with rows.
    m_server.setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kCardTypes));
    m_server.setScript("/statement/get_extend_card_list", ScriptedHttpServer::answer(200, kExtensions));
    NetworkTool::instance().setBaseUrlForTesting(m_server.url());
}

void TestAccessibleNames::cleanup()
{
    giveBookingLists(m_server, false);
    if (m_window)
        while (AlertDialogUtil::closeTopmost(m_window.get())) { }
    m_window.reset();
    QVERIFY(settle());
    for (const auto &[path, reply] : kBookingDay)
        m_server.setScript(path, ScriptedHttpServer::answer(200, kRefused));
    StorageKeys::loginStatus.remove();
    ControllerRegistry::resetForTesting();
}

MainWindow *TestAccessibleNames::makeWindow(bool signedIn)
{
    if (signedIn)
        storeSignedInAdministrator();
    m_window.reset(MyProgram().build());
    m_window->showReady();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_window.get();
}

void TestAccessibleNames::openSection(const QString &key)
{
    auto *tile = m_window->findChild<NavigationTile *>(QStringLiteral("navTile_") + key);
    QVERIFY(tile);
    QVERIFY(press(interfaceOf(tile)));
    QTRY_VERIFY(tile->isSelected());
    QVERIFY(settle());
}

void TestAccessibleNames::walkWithChoices(const QString &screen, QStringList &missing, QSet<QString> handled)
{
    QVERIFY(settle());
    missing += nameless(screen);
    m_tableControls += paintedTableControls();
    if (handled.size() > 1)
        return;
    // Pressing a choice may take the rows after it away.
    QList<QPointer<ChoiceRow>> rows;
    for (MyTab *tab : shownOf<MyTab>(m_window.get()))
        rows.append(tab);
    for (MySegment *segment : shownOf<MySegment>(m_window.get()))
        rows.append(segment);
    for (const QPointer<ChoiceRow> &row : std::as_const(rows)) {
        if (!row || !row->isVisible())
            continue;
        // A row is known by its choices: a screen may build it anew.
        QStringList titles;
        QList<QAccessibleInterface *> choices;
        QSet<QAccessibleInterface *> seen;
        collect(interfaceOf(row), choices, seen);
        for (QAccessibleInterface *iface : std::as_const(choices)) {
            if (iface->role() == QAccessible::PageTab || iface->role() == QAccessible::RadioButton)
                titles.append(iface->text(QAccessible::Name));
        }
        const QString key = titles.join(QLatin1Char('|'));
        if (titles.isEmpty() || handled.contains(key))
            continue;
        const QPointer<ChoiceRow> alive = row;
        const int back = row->currentIndex();
        for (const QString &title : std::as_const(titles)) {
            if (!alive || !alive->isVisible())
                break;
            QVERIFY2(press(choiceNamed(alive, title)), qPrintable(screen + QStringLiteral(": ") + title));
            walkWithChoices(screen + QStringLiteral(" > ") + title, missing, handled + QSet<QString> {key});
        }
        // Back to the choice the row showed, for the rows after it.
        if (alive && alive->isVisible() && alive->currentIndex() != back) {
            QVERIFY(press(choiceNamed(alive, titles.value(back))));
            QVERIFY(settle());
        }
    }
}

void TestAccessibleNames::authScreensNameEveryControl_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addRow("sign-in") << "login";
    QTest::addRow("registration") << "register";
    QTest::addRow("password reset") << "reset";
}

void TestAccessibleNames::authScreensNameEveryControl()
{
    QFETCH(QString, screen);
    QVERIFY(makeWindow(false));
    if (screen == QLatin1String("register")) {
        auto *login = ControllerRegistry::find<LoginController>();
        QVERIFY(login);
        login->openRegister();
        QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("registerCard")));
    } else if (screen == QLatin1String("reset")) {
        Router::instance().go(QStringLiteral("/resetPwd"));
        QCOMPARE(Router::instance().currentScreen()->objectName(), QStringLiteral("resetPasswordScreen"));
    }
    QVERIFY(settle());
    // The walk sees the screen's controls at all: fields, buttons, window buttons.
    QVERIFY(interactiveCount() >= 6);
    const QStringList missing = nameless(screen);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void TestAccessibleNames::everySectionNamesEveryControl_data()
{
    QTest::addColumn<QString>("section");
    // Whether it shows a table with rows: a record table on one of its tabs,
    // or the booking grid.
    QTest::addColumn<bool>("filledTable");
    QTest::addRow("home") << "home" << false;
    QTest::addRow("booking") << "booking" << true;
    QTest::addRow("members") << "member" << true;
    QTest::addRow("statements") << "statement" << true;
    QTest::addRow("finance") << "finance" << false;
    QTest::addRow("settings") << "setting" << false;
}

// Each section is opened by pressing its tile in the pane.
void TestAccessibleNames::everySectionNamesEveryControl()
{
    QFETCH(QString, section);
    QFETCH(bool, filledTable);
    if (section == QLatin1String("booking")) {
        for (const auto &[path, reply] : kBookingDay)
            m_server.setScript(path, ScriptedHttpServer::answer(200, reply));
    }
    QVERIFY(makeWindow(true));
    QVERIFY(settle());
    openSection(section);
    QVERIFY(interactiveCount() >= 10);
    QStringList missing;
    m_tableControls = 0;
    walkWithChoices(section, missing);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    // The walk went through the rows of a table, not only past empty ones.
    if (filledTable)
        QVERIFY2(m_tableControls > 0, qPrintable(section));
}

// Menus, flyouts, dialogs and drawers over the section pages, each opened
// as assistive technology would: by pressing what opens it.
void TestAccessibleNames::openLayersNameEveryControl()
{
    QVERIFY(makeWindow(true));
    QVERIFY(settle());
    QStringList missing;

    QVERIFY(press(interfaceOf(m_window->findChild<QWidget *>(QStringLiteral("navUserBlock")))));
    auto *userBlock = m_window->findChild<NavigationUserBlock *>(QStringLiteral("navUserBlock"));
    QTRY_VERIFY(userBlock->menu() && userBlock->menu()->isVisible());
    missing += nameless(QStringLiteral("user menu"));
    KitFlyout::closeFlyoutOf(userBlock->menu());
    QVERIFY(settle());

    openSection(QStringLiteral("booking"));
    auto *calendarIcon = m_window->findChild<QWidget *>(QStringLiteral("calendarFlyout"));
    QVERIFY(calendarIcon);
    QVERIFY(press(interfaceOf(calendarIcon)));
    QTRY_VERIFY(m_window->findChild<CalendarCard *>());
    missing += nameless(QStringLiteral("booking calendar"));
    KitFlyout::closeFlyoutOf(m_window->findChild<CalendarCard *>());
    QVERIFY(settle());

    // The member picker opens from the booking form, which a free cell of
    // the grid opens; here the page's controller opens it straight away,
    // once the page has a project to show and members to pick. Only the drawer is walked here: the page behind it is
    // the booking section's.
    auto *booking = ControllerRegistry::find<BookingController>();
    QVERIFY(booking);
    giveBookingLists(m_server, true);
    booking->loadData();
    QTRY_COMPARE(booking->forms().customerList().size(), qsizetype(2));
    booking->forms().openMemberPicker();
    booking->setDrawerOpen(true);
    QTRY_VERIFY(shownDrawer(m_window.get()));
    QVERIFY(settle());
    missing += nameless(
        QStringLiteral("member picker drawer"), m_window->findChild<MyDrawer *>(QStringLiteral("bookingDrawer9")));
    QCOMPARE(paintedTableControls({QAccessible::RadioButton}), 2);
    booking->setDrawerOpen(false);
    QTRY_VERIFY(!shownDrawer(m_window.get()));
    giveBookingLists(m_server, false);

    openSection(QStringLiteral("member"));
    QVERIFY(press(interfaceOf(m_window->findChild<QWidget *>(QStringLiteral("addMemberButton")))));
    QTRY_VERIFY(shownDrawer(m_window.get()));
    QVERIFY(settle());
    missing += nameless(QStringLiteral("new member drawer"));

    // The statements: the date range's calendar, then the extension list's
    // details dialog and revoke confirmation, opened from the links of its row.
    openSection(QStringLiteral("statement"));
    QWidget *range = nullptr;
    for (QWidget *area : m_window->findChildren<QWidget *>(QStringLiteral("rangeDateArea"))) {
        if (area->isVisible())
            range = area;
    }
    QVERIFY(range);
    QVERIFY(press(interfaceOf(range)));
    QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("rangeDateCalendar")));
    QVERIFY(settle());
    missing += nameless(QStringLiteral("statement date range"));
    KitFlyout::closeFlyoutOf(m_window->findChild<QWidget *>(QStringLiteral("rangeDateCalendar")));
    QVERIFY(settle());
    auto *operations = m_window->findChild<MySegment *>(QStringLiteral("cardOperateSegment"));
    QVERIFY(operations);
    QVERIFY(press(choiceNamed(operations, QStringLiteral("延期"))));
    QVERIFY(settle());
    for (const QString &link : {QStringLiteral("详情"), QStringLiteral("撤销")}) {
        QVERIFY2(press(findNamed(m_window.get(), link, QAccessible::Button)), qPrintable(link));
        QTRY_VERIFY(AlertDialogUtil::topmost(m_window.get()));
        QVERIFY(settle());
        missing += nameless(QStringLiteral("extension dialog of ") + link);
        QVERIFY(AlertDialogUtil::closeTopmost(m_window.get()));
        QVERIFY(settle());
    }

    openSection(QStringLiteral("setting"));
    auto *add = m_window->findChild<QWidget *>(QStringLiteral("addProjectLink"));
    if (add && add->isVisible()) {
        QVERIFY(press(interfaceOf(add)));
        QVERIFY(settle());
        missing += nameless(QStringLiteral("new project dialog"));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void TestAccessibleNames::kitControlsTellTheirRole_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addRow("text button") << "button" << int(QAccessible::Button) << "保存";
    QTest::addRow("switch") << "switch" << int(QAccessible::CheckBox) << "关";
    QTest::addRow("tick box") << "check" << int(QAccessible::CheckBox) << "全选";
    QTest::addRow("segment") << "segment" << int(QAccessible::RadioButton) << "本周";
    QTest::addRow("tab") << "tab" << int(QAccessible::PageTab) << "会员卡";
}

void TestAccessibleNames::kitControlsTellTheirRole()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget window;
    QWidget *widget = nullptr;
    bool checkedAfterPress = false;
    if (control == QLatin1String("button")) {
        widget = textButton({.text = QStringLiteral("保存"), .onPressed = [] {}});
    } else if (control == QLatin1String("switch")) {
        auto *toggle = new ToggleSwitch(false);
        QObject::connect(toggle, &QAbstractButton::clicked, toggle, [toggle] { toggle->setOn(!toggle->isOn()); });
        widget = toggle;
        checkedAfterPress = true;
    } else if (control == QLatin1String("check")) {
        auto *box = new CheckChoice(QStringLiteral("全选"));
        QObject::connect(box, &QAbstractButton::clicked, box, [box] { box->setTicked(!box->isTicked()); });
        widget = box;
        checkedAfterPress = true;
    } else if (control == QLatin1String("segment")) {
        auto *row = new MySegment({.titles = {QStringLiteral("今日"), QStringLiteral("本周")}});
        row->setParent(&window);
        widget = row->segment(1);
        checkedAfterPress = true;
    } else {
        auto *row = new MyTab({.titles = {QStringLiteral("客户"), QStringLiteral("会员卡")}});
        row->setParent(&window);
        widget = row->tab(1);
        checkedAfterPress = true;
    }
    if (!widget->parentWidget())
        widget->setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *iface = interfaceOf(widget);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(iface->state().focusable);
    QVERIFY(press(iface));
    if (checkedAfterPress) {
        const QAccessible::State state = iface->state();
        QVERIFY(role == QAccessible::PageTab ? state.selected : state.checked);
    }
}

void TestAccessibleNames::buttonPressWorks()
{
    int presses = 0;
    std::unique_ptr<CommonButton> button(
        textButton({.text = QStringLiteral("确定"), .onPressed = [&presses] { ++presses; }}));
    button->show();
    QVERIFY(QTest::qWaitForWindowExposed(button.get()));
    QAccessibleInterface *iface = interfaceOf(button.get());
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("确定"));
    QVERIFY(press(iface));
    QCOMPARE(presses, 1);
    // An inert button offers nothing to press.
    std::unique_ptr<CommonButton> inert(textButton({.text = QStringLiteral("确定")}));
    QVERIFY(!actionsOf(interfaceOf(inert.get())).contains(QAccessibleActionInterface::pressAction()));
}

void TestAccessibleNames::tabPressChoosesIt()
{
    QList<int> changes;
    MyTab tabs({.titles = {QStringLiteral("营业统计"), QStringLiteral("收支明细")},
        .onChange = [&changes](int index) { changes.append(index); }});
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    QAccessibleInterface *second = findNamed(&tabs, QStringLiteral("收支明细"), QAccessible::PageTab);
    QVERIFY(second);
    QVERIFY(!second->state().selected);
    QVERIFY(press(second));
    QCOMPARE(changes, QList<int> {1});
    QCOMPARE(tabs.currentIndex(), 1);
    QVERIFY(second->state().selected);
    QVERIFY(!findNamed(&tabs, QStringLiteral("营业统计"), QAccessible::PageTab)->state().selected);
}

void TestAccessibleNames::calendarDaysArePressableParts()
{
    // The days are named in the words of the card's title.
    struct ChineseLocale {
        ChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
        ~ChineseLocale() { QLocale::setDefault(QLocale::system()); }
    } chinese;
    CalendarCard::Params params;
    params.mode = CalendarCard::Mode::Single;
    params.today = QDate(2026, 3, 18);
    params.firstDate = QDate(2026, 3, 10);
    CalendarCard card(params);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QAccessibleInterface *grid = interfaceOf(card.grid());
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("2026年3月"));
    QCOMPARE(grid->childCount(), 31);

    QAccessibleInterface *day = findNamed(&card, QStringLiteral("2026年3月20日"), QAccessible::Button);
    QVERIFY(day);
    QVERIFY(!day->object());
    QCOMPARE(day->parent(), grid);
    QCOMPARE(grid->indexOfChild(day), 19);
    const QRect cell = card.grid()->dayRect(QDate(2026, 3, 20));
    QCOMPARE(day->rect(), QRect(card.grid()->mapToGlobal(cell.topLeft()), cell.size()));
    QCOMPARE(grid->childAt(day->rect().center().x(), day->rect().center().y()), day);
    QVERIFY(!day->state().checked);
    QVERIFY(press(day));
    QCOMPARE(card.pendingSelection(), QList<QDate> {QDate(2026, 3, 20)});
    QVERIFY(day->state().checked);

    // A day before the first that may be picked cannot be pressed.
    QAccessibleInterface *early = findNamed(&card, QStringLiteral("2026年3月5日"), QAccessible::Button);
    QVERIFY(early);
    QVERIFY(early->state().disabled);
    QVERIFY(!press(early));
    QCOMPARE(card.pendingSelection(), QList<QDate> {QDate(2026, 3, 20)});

    // Another month: the days follow it.
    QVERIFY(press(findNamed(&card, QStringLiteral("下个月"), QAccessible::Button)));
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("2026年4月"));
    QCOMPARE(grid->childCount(), 30);
    QCOMPARE(day->text(QAccessible::Name), QStringLiteral("2026年4月20日"));
}

void TestAccessibleNames::pagerButtonPressTurnsThePage()
{
    QList<int> pages;
    Paginator pager({.total = 95, .onPageChange = [&pages](int page) { pages.append(page); }});
    pager.resize(800, PageBar::kHeight);
    pager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pager));
    QAccessibleInterface *third = findNamed(&pager, QStringLiteral("3"), QAccessible::Button);
    QVERIFY(third);
    QVERIFY(press(third));
    QCOMPARE(pages, QList<int> {2});
    QVERIFY(press(findNamed(&pager, QStringLiteral("下一页"), QAccessible::Button)));
    QCOMPARE(pages, (QList<int> {2, 3}));
    QVERIFY(press(findNamed(&pager, QStringLiteral("上一页"), QAccessible::Button)));
    QCOMPARE(pages, (QList<int> {2, 3, 2}));
}

QTEST_MAIN(TestAccessibleNames)
#include "test_accessible_names.moc"
