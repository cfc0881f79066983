#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "common/clock.h"
#include "common/link_opener.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/layers.h"
#include "gui/screenshots.h"
#include "gui/signed_in_storage.h"
#include "gui/walk_replies.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/member/member_controller.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "widget/calendar_card.h"
#include "widget/check_choice.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/content_mask.h"
#include "widget/dialog_utils.h"
#include "widget/kit_accessible.h"
#include "widget/kit_flyout.h"
#include "widget/kit_popup_list.h"
#include "widget/my_drawer.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/paginator.h"
#include "widget/range_date_selector.h"
#include "widget/record_table.h"
#include "widget/record_table_view.h"
#include "widget/toggle_switch.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The kit's tables of records (RecordTable: the members', statements',
// bills' and settings' tables, their header and empty-list row) expose their
// painted links and switches as buttons and check boxes, and the booking grid
// its cells and lock icons; the walk goes through them like anything else.

using WalkReplies::kRefused;

// Members' cards and customers, settings' employees, departments, rules and
// templates: their tables show rows, and the links of a row open the
// dialogs, drawers and panels the walk goes through.
const QByteArray kCards = R"({"code":200,"total":3,"info":[
 {"cardId":"SV01","cardTypeId":1,"customerId":7,"statusId":1,"startTime":"2024-01-01","endTime":"2024-03-20","gender":1,"unit":"元","leftNum":100,"realName":"张三","mobile":"13911112222","icon":"assets/images/avatar3.png","cardTypeName":"500元储值卡"},
 {"cardId":"CT01","cardTypeId":3,"customerId":7,"statusId":0,"startTime":"2024-01-01","endTime":"2024-06-30","gender":1,"unit":"次","leftNum":5,"realName":"张三","mobile":"13911112222","icon":"","cardTypeName":"10次卡"},
 {"cardId":"HR01","cardTypeId":4,"customerId":8,"statusId":1,"startTime":"2023-03-05","endTime":"2024-03-05","gender":0,"unit":"小时","leftNum":6,"realName":"李四","mobile":"13922223333","icon":"","cardTypeName":"20小时卡"}]})";
const QByteArray kCustomers = R"({"code":200,"total":2,"info":[
 {"id":7,"realname":"张伟","icon":"assets/images/avatar3.png","mobile":"13800000001","gender":1,"year":0,"month":5,"day":9,"cardCount":1,"statusId":1,"remark":"常客"},
 {"id":8,"realname":"王强","icon":"","mobile":"13700000003","gender":0,"year":0,"month":0,"day":0,"cardCount":0,"statusId":0,"remark":""}]})";
const QByteArray kCustomerDetails = R"({"code":200,"info":{"pay":1234.5,"bookingNum":3,"cardNum":1,
 "customer":{"id":7,"realname":"张伟","icon":"assets/images/avatar3.png","mobile":"13800000001","gender":1,"year":0,"month":5,"day":9,"cardCount":1,"statusId":1,"remark":"常客"}}})";
const QByteArray kEmployees
    = R"({"code":200,"total":1,"info":[{"employeeId":3,"employeeIcon":"assets/images/avatar2.png",
 "employeeName":"周前台","mobile":"13611112222","email":"zhou@venue.cn","password":"secret1","deptId":1,"deptName":"前台部",
 "gender":1,"role":3,"statusId":1,"birthMonth":3,"birthDay":5,"joinDate":"2024-03-01 00:00:00"}]})";
const QByteArray kDepartments
    = R"({"code":200,"info":[{"id":1,"name":"前台部","desc":"接待"},{"id":2,"name":"教练部","desc":""}]})";
const QByteArray kRules = R"({"code":200,"info":[{"id":5,"ruleName":"平日价","sort":1,"items":[
 {"id":1,"priceType":1,"startTime":0,"endTime":8,"standardPrice":60,"memberPrice":50},
 {"id":3,"priceType":2,"startTime":8,"endTime":24,"standardPrice":100,"memberPrice":0}]}]})";
const QByteArray kTemplates = R"({"code":200,"info":[{"projectName":"羽毛球","templates":[
 {"id":1,"templateName":"平日全天","weeks":"1_2_3_4_5","ruleName":"平日价","statusId":1}]}]})";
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

// The lists every screen of the walk is given: the walks' own (card types,
// card extensions, payment methods) and the lists above.
void giveLists(ScriptedHttpServer &server)
{
    WalkReplies::give(server,
        {
            {"/member/get_card_type_list", WalkReplies::kCardTypes},
            {"/statement/get_extend_card_list", WalkReplies::kExtensions},
            {"/member/get_customer_card_list", kCards},
            {"/member/get_customer_list", kCustomers},
            {"/member/get_customer_info", kCustomerDetails},
            {"/setting/get_payment_pattern", WalkReplies::kPayments},
            {"/setting/get_employee_list", kEmployees},
            {"/setting/get_department_list", kDepartments},
            {"/setting/get_rules_list", kRules},
            {"/setting/get_template_list", kTemplates},
        });
}

// What the booking section is given so that its grid shows cells and lock
// icons: a project of hour slots on two grounds, a paid order on one, an
// unpaid order and a locked slot on the other.
const WalkReplies::Replies kBookingDay = {
    {"/setting/get_project", R"({"code":200,"info":[{"id":5,"projectName":"羽毛球","duration":60,
      "startTime":28800,"endTime":79200,"minNum":1,
      "template":[{"grounds":"1,2","items":[{"startTime":8,"endTime":22,"standardPrice":60}]}]}]})"},
    {"/setting/get_venue_list", R"({"code":200,"info":[{"id":1,"groundName":"1号场"},{"id":2,"groundName":"2号场"}]})"},
    {"/booking/get_booking_info", R"({"code":200,"info":{"occupys":[{"groundId":2,"startTime":54000}],
      "orders":[{"orderId":31,"groundId":1,"startTime":43200,"endTime":50400,"statusId":2,"customerType":1,
      "fixedBooking":0,"fixed_booking":0,"realName":"王五"},
      {"orderId":32,"groundId":2,"startTime":32400,"endTime":36000,"statusId":1,"customerType":1,
      "fixedBooking":0,"fixed_booking":0,"realName":"赵六"}]}})"},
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

// ---- fields and the labels beside them ----

// A field of the kit shown now: the widget a reader is on (a text box's
// editor, a select's face, a date range's dates, a switch), the widget that
// stands on screen for it, and what it shows while empty.
struct ShownField {
    QWidget *reader = nullptr;
    QWidget *frame = nullptr;
    QString hint;
};

QList<ShownField> shownFields(QWidget *root)
{
    QList<ShownField> fields;
    for (CommonTextField *field : shownOf<CommonTextField>(root))
        fields.append({field->editor(), field, field->params().placeholder});
    for (CommonSelectButton *select : shownOf<CommonSelectButton>(root))
        fields.append({select->face(), select, select->params().placeholder});
    for (RangeDateSelector *range : shownOf<RangeDateSelector>(root))
        fields.append({range->clickArea(), range->clickArea(), QStringLiteral("开始日期 至 结束日期")});
    for (ToggleSwitch *toggle : shownOf<ToggleSwitch>(root))
        fields.append({toggle, toggle, toggle->isOn() ? QStringLiteral("开") : QStringLiteral("关")});
    return fields;
}

// Whether `widget` lies inside a field (a select's own face text, the dates
// of a range): such text is the field's value, not a label beside it.
bool insideField(const QWidget *widget, const QList<ShownField> &fields)
{
    for (const ShownField &field : fields) {
        if (field.frame->isAncestorOf(widget))
            return true;
    }
    return false;
}

QString labelText(const QLabel *label)
{
    QString text = KitAccessible::shownText(label).trimmed();
    while (text.endsWith(QLatin1Char('*')) || text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text = text.chopped(1).trimmed();
    return text;
}

// The layer `widget` is shown in: the drawer, dialog or flyout holding it,
// else its window. Text of the screen under a layer labels nothing on it.
const QWidget *layerOf(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (at->inherits("MyDrawer") || at->inherits("DialogLayer") || at->inherits("KitFlyout") || at->isWindow())
            return at;
    }
    return nullptr;
}

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The text a person reads as a field's label: the nearest visible text on
// its left in the same line (no more than 40 px away), or right above it
// (no more than 20 px, starting where the field starts). A text of one
// character joins or follows fields ("至", "元") and labels none.
QString labelBeside(const ShownField &field, const QList<ShownField> &fields)
{
    QWidget *area = field.frame;
    for (int up = 0; up < 6 && area->parentWidget() && !area->isWindow(); ++up)
        area = area->parentWidget();
    const QRect at = globalRect(field.frame);
    QString nearest;
    int distance = std::numeric_limits<int>::max();
    for (QLabel *label : shownOf<QLabel>(area)) {
        const QString text = labelText(label);
        if (text.size() < 2 || insideField(label, fields) || layerOf(label) != layerOf(field.frame))
            continue;
        const QRect place = globalRect(label);
        const bool sameLine = (place.center().y() >= at.top() && place.center().y() <= at.bottom())
            || (at.center().y() >= place.top() && at.center().y() <= place.bottom());
        const int leftGap = at.left() - place.right();
        const int aboveGap = at.top() - place.bottom();
        int gap = -1;
        if (sameLine && leftGap >= 0 && leftGap <= 40)
            gap = leftGap;
        else if (aboveGap >= 0 && aboveGap <= 20 && qAbs(place.left() - at.left()) <= 12)
            gap = aboveGap;
        if (gap >= 0 && gap < distance) {
            distance = gap;
            nearest = text;
        }
    }
    return nearest;
}

// A name that tells what to do ("请输入", "请选择", "选填（256字符）", "请输入
// 手机号码或邮箱") rather than what the field is.
bool isPrompt(const QString &name)
{
    return name.startsWith(QStringLiteral("请")) || name.startsWith(QStringLiteral("选填"));
}

// Whether a group around `iface` is called by `label` (fields with labels of
// their own in a labelled group, as a reader hears them on entering it).
bool inGroupCalled(QAccessibleInterface *iface, const QString &label)
{
    for (QAccessibleInterface *at = iface ? iface->parent() : nullptr; at; at = at->parent()) {
        if (at->role() == QAccessible::Grouping && at->text(QAccessible::Name).contains(label))
            return true;
        if (at->role() == QAccessible::Window)
            break;
    }
    return false;
}

// The fields shown now (under `root`, else in every window) that a reader
// would not tell by their name: none, a prompt, or a name that leaves out
// the label beside the field (a field named by its hint while its label
// stands next to it), as "where: field named X".
QStringList misnamedFields(const QString &screen, QWidget *root = nullptr)
{
    QStringList wrong;
    QList<QWidget *> roots;
    if (root) {
        roots.append(root);
    } else {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                roots.append(window);
        }
    }
    for (QWidget *top : std::as_const(roots)) {
        const QList<ShownField> fields = shownFields(top);
        for (const ShownField &field : fields) {
            QAccessibleInterface *iface = interfaceOf(field.reader);
            const QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
            const QString label = labelBeside(field, fields);
            QString fault;
            if (name.isEmpty())
                fault = QStringLiteral("no name");
            else if (!label.isEmpty() && !name.contains(label) && !inGroupCalled(iface, label))
                fault = QStringLiteral("named \"%1\" beside the label \"%2\"").arg(name, label);
            else if (label.isEmpty() && isPrompt(name))
                fault = QStringLiteral("named by the prompt \"%1\"").arg(name);
            if (!fault.isEmpty())
                wrong.append(screen + QStringLiteral(": ") + describe(iface) + QStringLiteral(" (hint \"") + field.hint
                    + QStringLiteral("\") ") + fault);
        }
    }
    return wrong;
}

// The drop-down selects shown now under `root` whose list, once opened, is
// not named as the select is.
QStringList unnamedPopupLists(const QString &screen, QWidget *root)
{
    QStringList wrong;
    // Opening and closing a list may build the rows after it anew.
    QList<QPointer<CommonSelectButton>> selects;
    for (CommonSelectButton *select : shownOf<CommonSelectButton>(root))
        selects.append(select);
    for (const QPointer<CommonSelectButton> &select : std::as_const(selects)) {
        if (!select || !select->isVisible() || !select->isEnabled() || !select->isDropDown())
            continue;
        QAccessibleInterface *face = interfaceOf(select->face());
        if (!press(face)) {
            wrong.append(screen + QStringLiteral(": cannot open ") + describe(face));
            continue;
        }
        if (!QTest::qWaitFor([&select] { return !select || select->popup(); }, kWaitBoundMs) || !select) {
            wrong.append(screen + QStringLiteral(": no list under ") + describe(face));
            continue;
        }
        QAccessibleInterface *list = interfaceOf(select->popup()->list());
        const QString name = list->text(QAccessible::Name);
        if (name.isEmpty() || name != face->text(QAccessible::Name))
            wrong.append(screen + QStringLiteral(": the list of ") + describe(face) + QStringLiteral(" is named \"")
                + name + QStringLiteral("\""));
        KitFlyout::closeFlyoutOf(select->popup());
        if (!QTest::qWaitFor([&select] { return !select || !select->popup(); }, kWaitBoundMs))
            wrong.append(screen + QStringLiteral(": the list of ") + describe(face) + QStringLiteral(" stays open"));
    }
    return wrong;
}

// ---- layers a press opens ----

// Where a press's layer is walked: the layer on top, else the page area of
// a side panel out beside its mask.
QWidget *layerToWalk(QWidget *window)
{
    if (QWidget *top = Layers::topLayer(window))
        return top;
    ContentMask *mask = Layers::openMask(window);
    return mask ? mask->parentWidget() : nullptr;
}

// Whether `iface` lies in a part of the screen the crawl leaves alone: a
// pager (it turns pages, opens nothing), or a part a control paints (the
// booking grid's cells choose slots, a calendar's days dates) but the links
// of a table's rows.
bool leftAlone(QAccessibleInterface *iface)
{
    if (!iface->object()) {
        QAccessibleInterface *owner = iface->parent();
        if (!owner || !owner->object() || !owner->object()->inherits("RecordTableView"))
            return true;
    }
    for (QAccessibleInterface *at = iface->parent(); at; at = at->parent()) {
        QObject *object = at->object();
        if (object && (object->inherits("Paginator") || object->inherits("PageBar")))
            return true;
        if (object && object->isWidgetType() && static_cast<QWidget *>(object)->isWindow())
            break;
    }
    return false;
}

// What a press is known by in a walk: its role, name and the class of what
// holds it, so that the same link in every row is pressed once.
QString pressKey(QAccessibleInterface *iface)
{
    QAccessibleInterface *parent = iface->parent();
    QObject *holder = iface->object() ? iface->object()->parent() : (parent ? parent->object() : nullptr);
    return QStringLiteral("%1|%2|%3")
        .arg(int(iface->role()))
        .arg(iface->text(QAccessible::Name), holder ? QLatin1String(holder->metaObject()->className()) : QString());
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
    void rememberPasswordIsACheckBox();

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
    // Presses, one by one, what a person can press in `root` (a section's
    // page, or a layer opened over it) and walks whatever each press opens:
    // a dialog, a drawer, a side panel or a flyout, and from there one layer
    // further. In a layer the presses that would close it ("取消", "确定",
    // the close icon) are left out.
    void walkLayersFrom(const QString &screen, QWidget *root, QStringList &missing, int depth = 0);
    // The page of the section shown now.
    QWidget *sectionPage() const;

    ScriptedHttpServer m_server;
    std::unique_ptr<MainWindow> m_window;
    // The painted table controls the walk of a section went past.
    int m_tableControls = 0;
    // The section being walked, and the layers its walk opened.
    QString m_section;
    QStringList m_layersOpened;
    // Run before each press of a section's walk: puts back a state the
    // walk needs (a chosen cell) that a press may have undone.
    std::function<void()> m_beforePress;
};

void TestAccessibleNames::initTestCase()
{
    // Early on the booking day, so that every slot of the grid can be chosen.
    Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(7, 0)); });
    QVERIFY(TestEnv::loadSecrets());
    QVERIFY(m_server.listen());
    // Whatever is asked is refused: the screens show their controls empty.
    m_server.setScript(ScriptedHttpServer::answer(200, kRefused));
    // Except some lists, for tables with rows.
    giveLists(m_server);
    NetworkTool::instance().setBaseUrlForTesting(m_server.url());
}

void TestAccessibleNames::cleanup()
{
    // A row that failed half way leaves its hooks set: the next row, and the
    // controllers made anew, must not see them.
    m_beforePress = {};
    LinkOpener::setForTesting({});
    giveBookingLists(m_server, false);
    if (m_window)
        while (AlertDialogUtil::closeTopmost(m_window.get())) { }
    m_window.reset();
    QVERIFY(settle());
    for (const auto &[path, reply] : kBookingDay)
        m_server.setScript(path, ScriptedHttpServer::answer(200, kRefused));
    giveLists(m_server);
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

QWidget *TestAccessibleNames::sectionPage() const
{
    auto *navigation = m_window->findChild<NavigationPage *>();
    return navigation ? navigation->pages()->currentWidget() : nullptr;
}

void TestAccessibleNames::walkLayersFrom(const QString &screen, QWidget *root, QStringList &missing, int depth)
{
    static const QStringList kClosers {QStringLiteral("取消"), QStringLiteral("确定"), QStringLiteral("关闭")};
    QWidget *window = m_window.get();
    const QPointer<QWidget> alive = root;
    const QPointer<QWidget> page = sectionPage();
    const int below = Layers::openCount(window);
    QSet<QString> pressed;
    for (int presses = 0; presses < 80 && alive && alive->isVisible(); ++presses) {
        if (depth == 0 && m_beforePress)
            m_beforePress();
        QList<QAccessibleInterface *> shown;
        QSet<QAccessibleInterface *> seen;
        collect(interfaceOf(root), shown, seen);
        // In a layer from its footer up: a press at its top ("编辑" in a
        // member's details) may switch the layer for another.
        if (depth > 0)
            std::reverse(shown.begin(), shown.end());
        QAccessibleInterface *next = nullptr;
        for (QAccessibleInterface *iface : std::as_const(shown)) {
            const QAccessible::Role role = iface->role();
            if ((role != QAccessible::Button && role != QAccessible::Link) || iface->state().disabled
                || leftAlone(iface) || !actionsOf(iface).contains(QAccessibleActionInterface::pressAction()))
                continue;
            const QString name = iface->text(QAccessible::Name);
            if (name == QStringLiteral("查询") || (depth > 0 && kClosers.contains(name)))
                continue;
            const QString key = pressKey(iface);
            if (pressed.contains(key))
                continue;
            pressed.insert(key);
            next = iface;
            break;
        }
        if (!next)
            break;
        const QString what = screen + QStringLiteral(" > ") + next->text(QAccessible::Name);
        if (qEnvironmentVariableIsSet("WALK_DEBUG"))
            qInfo().noquote() << "press" << what << describe(next);
        const QPointer<QWidget> topBefore = layerToWalk(window);
        press(next);
        QVERIFY(settle());
        QVERIFY(Layers::drawersAtRest(window));
        const QPointer<QWidget> top = layerToWalk(window);
        const bool opened = Layers::openCount(window) > below;
        // A layer that the press put in the place of the one it was in.
        const bool replaced = !opened && top && top != topBefore && (!alive || !alive->isVisible());
        if (opened || replaced) {
            m_layersOpened.append(what);
            missing += nameless(what);
            missing += misnamedFields(what);
            if (top) {
                missing += unnamedPopupLists(what, top);
                if (depth == 0 && opened && top)
                    walkLayersFrom(what, top, missing, depth + 1);
            }
        }
        if (opened) {
            for (int tries = 0; tries < 8 && Layers::openCount(window) > below; ++tries) {
                Layers::closeTop(window);
                QVERIFY(settle());
                QVERIFY(Layers::drawersAtRest(window));
            }
            QVERIFY2(Layers::openCount(window) == below, qPrintable(what + QStringLiteral(": stays open")));
        }
        // A link to another section: back to this one.
        if (depth == 0 && page && sectionPage() != page)
            openSection(m_section);
    }
}

void TestAccessibleNames::walkWithChoices(const QString &screen, QStringList &missing, QSet<QString> handled)
{
    QVERIFY(settle());
    missing += nameless(screen);
    missing += misnamedFields(screen);
    if (QWidget *page = sectionPage()) {
        missing += unnamedPopupLists(screen, page);
        walkLayersFrom(screen, page, missing);
    }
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
    const QStringList missing
        = nameless(screen) + misnamedFields(screen) + unnamedPopupLists(screen, Router::instance().currentScreen());
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void TestAccessibleNames::everySectionNamesEveryControl_data()
{
    QTest::addColumn<QString>("section");
    // Whether it shows a table with rows: a record table on one of its tabs,
    // or the booking grid.
    QTest::addColumn<bool>("filledTable");
    // Cells of the booking grid (ground, slot) chosen one after the other,
    // each then walked again: the operation buttons open the booking forms.
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addRow("home") << "home" << false << QList<QPoint> {};
    // A free slot of 1号场 at 08:00, the paid order on it at 12:00, the
    // unpaid order on 2号场 at 09:00 and its locked slot at 15:00.
    QTest::addRow("booking") << "booking" << true << QList<QPoint> {{0, 0}, {0, 4}, {1, 1}, {1, 7}};
    QTest::addRow("members") << "member" << true << QList<QPoint> {};
    QTest::addRow("statements") << "statement" << true << QList<QPoint> {};
    QTest::addRow("finance") << "finance" << false << QList<QPoint> {};
    QTest::addRow("settings") << "setting" << false << QList<QPoint> {};
}

// Each section is opened by pressing its tile in the pane.
void TestAccessibleNames::everySectionNamesEveryControl()
{
    QFETCH(QString, section);
    QFETCH(bool, filledTable);
    QFETCH(QList<QPoint>, cells);
    if (section == QLatin1String("booking")) {
        WalkReplies::give(m_server, kBookingDay);
    }
    LinkOpener::setForTesting([](const QUrl &) { return true; });
    QVERIFY(makeWindow(true));
    QVERIFY(settle());
    m_section = section;
    m_layersOpened.clear();
    openSection(section);
    QVERIFY(interactiveCount() >= 10);
    QStringList missing;
    m_tableControls = 0;
    walkWithChoices(section, missing);
    for (const QPoint &cell : std::as_const(cells)) {
        auto *booking = ControllerRegistry::find<BookingController>();
        QVERIFY(booking);
        auto *operations = m_window->findChild<QWidget *>(QStringLiteral("bookingOperateBox"));
        QVERIFY(operations);
        // Each operation button is pressed with the cell chosen, which an
        // operation done or a form closed may have let go.
        m_beforePress = [booking, cell] {
            settle();
            if (booking->selectedSlots().isEmpty())
                booking->tapCell(cell.x(), cell.y());
            settle();
        };
        m_beforePress();
        QVERIFY(!booking->selectedSlots().isEmpty());
        const QString chosen = QStringLiteral("%1 with cell %2,%3").arg(section).arg(cell.x()).arg(cell.y());
        walkLayersFrom(chosen, operations, missing);
        // The day shown anew lets the cell go.
        booking->showToday();
        QTRY_VERIFY(booking->selectedSlots().isEmpty());
    }
    qInfo().noquote() << section << "opened" << m_layersOpened.size()
                      << "layers:" << m_layersOpened.join(QStringLiteral("; "));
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
    missing += misnamedFields(QStringLiteral("user menu"));
    KitFlyout::closeFlyoutOf(userBlock->menu());
    QVERIFY(settle());

    openSection(QStringLiteral("booking"));
    auto *calendarIcon = m_window->findChild<QWidget *>(QStringLiteral("calendarFlyout"));
    QVERIFY(calendarIcon);
    QVERIFY(press(interfaceOf(calendarIcon)));
    QTRY_VERIFY(m_window->findChild<CalendarCard *>());
    missing += nameless(QStringLiteral("booking calendar"));
    missing += misnamedFields(QStringLiteral("booking calendar"));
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
    QTRY_VERIFY(Layers::drawerSlidOut(m_window.get()));
    QVERIFY(settle());
    missing += nameless(
        QStringLiteral("member picker drawer"), m_window->findChild<MyDrawer *>(QStringLiteral("bookingDrawer9")));
    missing += misnamedFields(
        QStringLiteral("member picker drawer"), m_window->findChild<MyDrawer *>(QStringLiteral("bookingDrawer9")));
    QCOMPARE(paintedTableControls({QAccessible::RadioButton}), 2);
    booking->setDrawerOpen(false);
    QTRY_VERIFY(!Layers::drawerSlidOut(m_window.get()));
    giveBookingLists(m_server, false);

    openSection(QStringLiteral("member"));
    QVERIFY(press(interfaceOf(m_window->findChild<QWidget *>(QStringLiteral("addMemberButton")))));
    QTRY_VERIFY(Layers::drawerSlidOut(m_window.get()));
    QVERIFY(settle());
    missing += nameless(QStringLiteral("new member drawer"));
    missing += misnamedFields(QStringLiteral("new member drawer"));
    Layers::closeTop(m_window.get());
    QVERIFY(settle());
    QVERIFY(Layers::drawersAtRest(m_window.get()));

    // The customers' side panel, its details and then its edit form, opened
    // as a row of the customers' table is.
    QAccessibleInterface *customerTab = nullptr;
    for (MyTab *tab : shownOf<MyTab>(m_window.get())) {
        if (!customerTab)
            customerTab = choiceNamed(tab, QStringLiteral("客户"));
    }
    QVERIFY(press(customerTab));
    QVERIFY(settle());
    auto *customers = m_window->findChild<RecordTable *>(QStringLiteral("customerTable"));
    QVERIFY(customers);
    QTRY_VERIFY(customers->view()->model() && customers->view()->model()->rowCount() > 0);
    Q_EMIT customers->view()->rowActivated(0, 0);
    QVERIFY(settle());
    auto *panel = m_window->findChild<QWidget *>(QStringLiteral("customerPanel"));
    QTRY_VERIFY(panel && panel->isVisible());
    missing += nameless(QStringLiteral("customer panel"), panel);
    missing += misnamedFields(QStringLiteral("customer panel"), panel);
    QVERIFY(press(findNamed(panel, QStringLiteral("编辑"), QAccessible::Button)));
    QTRY_VERIFY(panel->findChild<QWidget *>(QStringLiteral("customerEditForm")));
    QVERIFY(settle());
    missing += nameless(QStringLiteral("customer edit form"), panel);
    missing += misnamedFields(QStringLiteral("customer edit form"), panel);
    QVERIFY(shownFields(panel).size() >= 2);
    ControllerRegistry::find<MemberController>()->closeCustomerPanel();
    QTRY_VERIFY(!panel->isVisible());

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
    // A row's links are named with the row: the extension's member, then the link.
    for (const QString &link : {QStringLiteral("张三 详情"), QStringLiteral("张三 撤销")}) {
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

// "记住密码" is a check box that tells its state: Space on it ticks it and
// the keyboard stays on it; Space again clears it. (Offscreen no change
// event reaches a test's handler, so the state told is read instead.)
void TestAccessibleNames::rememberPasswordIsACheckBox()
{
    QVERIFY(makeWindow(false));
    QVERIFY(settle());
    auto *login = ControllerRegistry::find<LoginController>();
    QVERIFY(login);
    auto *remember = m_window->findChild<QWidget *>(QStringLiteral("loginRemember"));
    QVERIFY(remember && remember->isVisible());
    QAccessibleInterface *iface = interfaceOf(remember);
    QCOMPARE(iface->role(), QAccessible::CheckBox);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("记住密码"));
    QVERIFY(iface->state().checkable);
    const bool was = login->isRemember();
    QCOMPARE(bool(iface->state().checked), was);
    // Reached with Tab from the captcha field, as the keyboard reaches it.
    auto *code = m_window->findChild<CommonTextField *>(QStringLiteral("loginCode"));
    QVERIFY(code);
    code->editor()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(code->editor()->hasFocus());
    for (int presses = 0; presses < 4 && !remember->hasFocus(); ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(remember->hasFocus());
    for (const bool on : {!was, was}) {
        QTest::keyClick(remember, Qt::Key_Space);
        QTRY_COMPARE(login->isRemember(), on);
        QCOMPARE(bool(iface->state().checked), on);
        QVERIFY(remember->hasFocus());
        if (on)
            QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("auth_sign_in_remember_ticked.png"))));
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
