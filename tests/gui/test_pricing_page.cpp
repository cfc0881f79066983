/*
 * GUI tests of the pricing part of the settings page, run against a ScriptedHttpServer that
 * answers each endpoint with fixed JSON. initTestCase points NetworkTool at that server and routes
 * Feedback to a local GuiFeedback. init then builds a fresh window holding a SettingIndexPage and
 * waits until the pricing controller has loaded its rules, templates, card types and project
 * items. cleanup restores the grounds script, closes every dialog, destroys the window and settles
 * pending events before it resets the controller registry. Each test finds widgets by object name
 * and checks the item models, where keyboard focus lands after Space or Tab, and whether widgets
 * survive edits, saving screenshots along the way.
 */
#include "api/network_tool.h"
#include "app/gui_feedback.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "gui/window_driver.h"
#include "pages/primary/setting/content/charge_rule_view.h"
#include "pages/primary/setting/content/pricing_template_view.h"
#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/pricing_popup.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/setting_view.h"
#include "session/controller_registry.h"
#include "widget/check_choice.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/kit_popup_list.h"
#include "widget/layer_host.h"
#include "widget/my_drawer.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"
#include "widget/toggle_switch.h"

#include <QAbstractItemModelTester>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The charge rules and pricing templates of the settings page on screen.

namespace {

// Two rules. The first has three time segments; the second has an empty item list and a name
// containing markup tags, used to check that text is shown literally.
const QByteArray kRules = R"({"code":200,"info":[
    {"id":5,"ruleName":"平日价","sort":1,"items":[
        {"id":1,"priceType":1,"startTime":0,"endTime":8,"standardPrice":60,"memberPrice":50},
        {"id":2,"priceType":1,"startTime":8,"endTime":18,"standardPrice":80,"memberPrice":70},
        {"id":3,"priceType":2,"startTime":18,"endTime":24,"standardPrice":100,"memberPrice":0}]},
    {"id":6,"ruleName":"<i>周末价</i>","sort":2,"items":[]}]})";
// Four card types, two of them type 1; init waits for valueCardTypeList to hold exactly two,
// matching those type 1 entries.
const QByteArray kCardTypes = R"({"code":200,"info":[
    {"id":12,"type":1,"cardTypeName":"500元储值卡","value":500},
    {"id":13,"type":1,"cardTypeName":"1000元储值卡","value":1000},
    {"id":15,"type":2,"cardTypeName":"10次卡","value":10},{"id":16,"type":3,"cardTypeName":"20小时卡","value":20}]})";
// Templates grouped by project, giving two groups. weeks lists day numbers joined by underscores,
// and statusId 1 and 0 show as 启用 and 停用 in the tests below.
const QByteArray kTemplates = R"({"code":200,"info":[
    {"projectName":"羽毛球","templates":[
        {"id":1,"templateName":"平日全天","weeks":"1_2_3_4_5","ruleName":"平日价","statusId":1},
        {"id":2,"templateName":"周末","weeks":"6_7","ruleName":"周末价","statusId":0}]},
    {"projectName":"网球","templates":[{"id":3,"templateName":"全周","weeks":"1_2_3_4_5_6_7","ruleName":"平日价","statusId":1}]}]})";
// Projects 7 and 9, which the template panel's project select offers by name.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":7,"projectName":"羽毛球","groundCount":4,"template":[]},{"id":9,"projectName":"网球","groundCount":2,"template":[]}]})";
// The default four grounds of project 7. openTemplatePanelWithGrounds replaces this script, and
// cleanup puts it back.
const QByteArray kGroundsOf7 = R"({"code":200,"info":[{"id":21,"groundName":"1号场","projectId":7},
    {"id":22,"groundName":"2号场","projectId":7},{"id":23,"groundName":"3号场","projectId":7},
    {"id":24,"groundName":"4号场","projectId":7}]})";

// Collects the non-empty label texts under `row`, in findChildren order.
QStringList cellTexts(QWidget *row)
{
    QStringList texts;
    for (const QLabel *label : row->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

} // namespace

class TestPricingPage : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before the application object exists, so the isolation takes
    // effect before any Qt setup.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        // listen chooses the port, and url() below reports it.
        QVERIFY(m_server.listen());
        // The catch-all script answers any unscripted path with an empty, successful list.
        m_server.setScript(ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
        m_server.setScript("/setting/get_rules_list", ScriptedHttpServer::answer(200, kRules));
        m_server.setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kCardTypes));
        m_server.setScript("/setting/get_template_list", ScriptedHttpServer::answer(200, kTemplates));
        m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        // Scripts are keyed by the full path including the query, so this one matches only project
        // 7 with an empty search.
        m_server.setScript("/setting/get_venue_list?projectid=7&search=", ScriptedHttpServer::answer(200, kGroundsOf7));
        // HTTP 200, but code 500 inside the body, for the organisation info request.
        m_server.setScript("/setting/get_org_info", ScriptedHttpServer::answer(200, R"({"code":500,"info":""})"));
        NetworkTool::instance().setBaseUrlForTesting(m_server.url());
        // Feedback goes to m_feedback for the whole run; cleanupTestCase uninstalls it.
        Feedback::install(&m_feedback);
    }

    void cleanupTestCase() { Feedback::install(nullptr); }

    void init()
    {
        // A new window per test means no widget state carries over. Dialog layers attach to it as
        // the default window.
        m_window = std::make_unique<QWidget>();
        m_window->resize(1366, 768);
        LayerHost::setDefaultWindow(m_window.get());
        m_page = new SettingIndexPage(m_window.get());
        m_page->setGeometry(76, 75, 1290, 693);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // loadData starts asynchronous requests, so each list is polled until the scripted answers
        // have arrived.
        m_page->controller()->loadData();
        QTRY_COMPARE(m_page->controller()->pricing()->priceRuleList().size(), 2);
        QTRY_COMPARE(m_page->controller()->pricing()->priceTemplateList().size(), 2);
        QTRY_COMPARE(m_page->controller()->pricing()->valueCardTypeList().size(), 2);
        QTRY_COMPARE(m_page->controller()->pricing()->templateProjectItems().size(), 2);
    }

    void cleanup()
    {
        // Restored because openTemplatePanelWithGrounds overwrites this script for its test.
        m_server.setScript("/setting/get_venue_list?projectid=7&search=", ScriptedHttpServer::answer(200, kGroundsOf7));
        // closeTopmost returns true while it closed a dialog, so the loop empties the whole stack.
        while (AlertDialogUtil::closeTopmost(m_window.get())) { }
        m_window.reset();
        // Pending deferred deletions and events run before the registry reset, so nothing runs
        // against a reset registry.
        QVERIFY(settle());
        ControllerRegistry::resetForTesting();
    }

    void ruleTableSummarisesTheSegments();
    void ruleDialogEditsSegments();
    void memberPriceDialogShowsTheKinds();
    void templatesExpandByProject();
    void spaceOnAGroupLeavesTheKeyboardOnIt();
    void segmentEndChosenByKeyLeavesTheKeyboardOnIt();
    void spaceOnACardKindLeavesTheKeyboardOnIt();
    void templatePanelTicksDaysAndGrounds();
    void spaceOnATemplateBoxKeepsTheForm_data();
    void spaceOnATemplateBoxKeepsTheForm();
    void groundsComeInTabOrderWhereTheyShow();

private:
    // The driver gets a lambda, so each lookup uses the window current at that moment.
    WindowDriver ui() const
    {
        return WindowDriver([this] { return m_window.get(); });
    }
    void shoot(const QString &name)
    {
        // Delivers pending layouts and paints before the window is grabbed.
        QApplication::processEvents();
        QVERIFY(m_window->grab().save(screenshotPath(name)));
    }
    DialogLayer *topmost() const { return AlertDialogUtil::topmost(m_window.get()); }
    // Side panel 1 open, with the `count` grounds of 羽毛球 chosen.
    MyDrawer *openTemplatePanelWithGrounds(int count);
    QScrollBar *groundScroll() const
    {
        auto *shell = ui().find<ScrollBarShell>("templateGrounds");
        // Returns nullptr while no grounds shell exists.
        return shell ? shell->scrollArea()->verticalScrollBar() : nullptr;
    }
    // Clicks where a real press on `widget` would land.
    static bool tap(QWidget *widget)
    {
        // Fails on a null widget or when it is not visible within kWaitBoundMs.
        if (!widget || !QTest::qWaitFor([widget] { return widget->isVisible(); }, kWaitBoundMs))
            return false;
        QPoint at = widget->rect().center();
        // QTest::mouseClick delivers straight to the given widget without hit testing, so the
        // click is re-aimed at the child under the centre. For example, a label covering the
        // centre receives the click at the centre's point mapped into its own coordinates.
        if (QWidget *inner = widget->childAt(at)) {
            at = inner->mapFrom(widget, at);
            widget = inner;
        }
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        return true;
    }
    // Picks the entry `label` of the select named `name` in `parent`.
    bool choose(QWidget *parent, const QString &name, const QString &label)
    {
        // Returns false if the select is missing, its popup never opens, or no row has exactly
        // this label; the first matching row is chosen.
        auto *select = parent->findChild<CommonSelectButton *>(name);
        if (!select || !tap(select))
            return false;
        if (!QTest::qWaitFor([select] { return select->popup() != nullptr; }, kWaitBoundMs))
            return false;
        for (int row = 0; row < select->popup()->count(); ++row) {
            if (select->popup()->label(row) == label) {
                select->popup()->choose(row);
                return true;
            }
        }
        return false;
    }

    // Destroyed after m_window because members are destroyed in reverse order.
    ScriptedHttpServer m_server;
    GuiFeedback m_feedback;
    std::unique_ptr<QWidget> m_window;
    SettingIndexPage *m_page = nullptr;
};

void TestPricingPage::ruleTableSummarisesTheSegments()
{
    QVERIFY(ui().click("segment1"));
    auto *screen = ui().find<ChargeRuleScreen>("chargeRuleScreen");
    QVERIFY(screen && screen->isVisible());
    RecordTableView *rows = screen->ruleTable()->view();
    QCOMPARE(rows->objectName(), QStringLiteral("ruleRows"));
    // The model keeps Qt's contract through a reload, which it takes in place.
    QAbstractItemModelTester tester(rows->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(rows->model(), &QAbstractItemModel::modelReset);
    QSignalSpy reloaded(m_page->controller()->pricing(), &PricingSettingController::priceRuleListChanged);
    m_page->controller()->pricing()->getPriceRulesList();
    QVERIFY(reloaded.wait(kWaitBoundMs));
    QVERIFY(settle());
    // An in-place update emits no modelReset, so the view keeps its rows.
    QVERIFY(reset.isEmpty());
    QCOMPARE(rows->model()->rowCount(), 2);
    // The summary of rule 0 lists two of its three segments, one per line, each with a time range
    // and both prices to two decimals.
    QCOMPARE(rows->model()->index(0, ChargeRuleTableModel::Summary).data().toString(),
        QStringLiteral("00:00 至 08:00，散客价每小时60.00元，会员价每小时50.00元\n"
                       "18:00 至 24:00，散客价每小时100.00元，会员价每小时0.00元"));
    // Both lines are painted, inside the row above its line.
    const QList<QPair<int, int>> lines = RecordTableDriver::inkBands(rows, 0, ChargeRuleTableModel::Summary);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().first > 0);
    QVERIFY(lines.last().second < rows->rowHeight(0) - 1);
    // Service texts show as typed, never as markup.
    QCOMPARE(RecordTableDriver::shownTexts(rows, 1).first(), QStringLiteral("<i>周末价</i>"));
    shoot(QStringLiteral("pricing_rule_table.png"));

    // The remove action of row 1 opens a confirmation dialog, whose message also keeps the tags as
    // text.
    QVERIFY(RecordTableDriver::click(rows, 1, ChargeRuleTableModel::kRemove));
    QTRY_VERIFY(topmost());
    QCOMPARE(topmost()->findChild<QLabel *>("dialogMessage")->text(), QStringLiteral("确定删除<i>周末价</i>吗?"));
}

void TestPricingPage::ruleDialogEditsSegments()
{
    QVERIFY(ui().click("segment1"));
    QVERIFY(ui().click("addRuleButton"));
    QTRY_VERIFY(topmost());
    DialogLayer *dialog = topmost();
    // Pins the dialog card at 900 × 419 and its segment scroll area at 740 × 140.
    QCOMPARE(dialog->card()->size(), QSize(900, 419));
    QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("新增计费规则"));
    QWidget *area = dialog->findChild<QWidget *>("ruleSegments")->parentWidget();
    // Walks up from the segment list to its enclosing scroll shell; area becomes null if there is
    // none.
    while (area && area->objectName() != QLatin1String("scrollBarShell"))
        area = area->parentWidget();
    QVERIFY(area);
    QCOMPARE(area->size(), QSize(740, 140));
    // The segments change in place as ends and modes are chosen.
    auto *segments = dialog->findChild<RuleSegmentModel *>();
    QVERIFY(segments);
    QAbstractItemModelTester segmentTester(segments, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // QPointer turns null if the first row widget is deleted, so the final comparison proves that
    // the row was kept rather than rebuilt.
    QPointer<QWidget> first = dialog->findChild<QWidget *>("ruleSegment0");

    auto *start = dialog->findChild<QWidget *>("ruleSegment0")->findChild<CommonSelectButton *>("segmentStart");
    QCOMPARE(start->faceText(), QStringLiteral("00:00"));
    // The first segment's start is fixed at 00:00 and offers no drop-down.
    QVERIFY(!start->isDropDown());
    // Choosing an end appends the next segment, which starts at that end: 08:00, then 18:00.
    QVERIFY(
        choose(dialog->findChild<QWidget *>("ruleSegment0"), QStringLiteral("segmentEnd"), QStringLiteral("08:00")));
    QTRY_VERIFY(dialog->findChild<QWidget *>("ruleSegment1"));
    QVERIFY(
        choose(dialog->findChild<QWidget *>("ruleSegment1"), QStringLiteral("segmentEnd"), QStringLiteral("18:00")));
    QTRY_VERIFY(dialog->findChild<QWidget *>("ruleSegment2"));
    // Switching segment 2 to detailed mode adds its card-price entry, whose count starts at zero
    // kinds.
    QVERIFY(choose(
        dialog->findChild<QWidget *>("ruleSegment2"), QStringLiteral("segmentMode"), QStringLiteral("详细设置")));
    QTRY_VERIFY(dialog->findChild<QWidget *>("ruleSegment2")->findChild<QWidget *>("segmentCardPrices"));
    QWidget *last = dialog->findChild<QWidget *>("ruleSegment2");
    QCOMPARE(last->findChild<QLabel *>("segmentCardCount")->text(), QStringLiteral("已设置0种"));
    QCOMPARE(last->findChild<CommonSelectButton *>("segmentStart")->faceText(), QStringLiteral("18:00"));
    // The appended segment was scrolled into view.
    QTRY_VERIFY(last->visibleRegion().boundingRect().height() > 0);
    // Finds the standard-price field of segment `row`.
    const auto fields = [dialog](int row) {
        return dialog->findChild<QWidget *>(QStringLiteral("ruleSegment%1").arg(row))
            ->findChild<CommonTextField *>("segmentStandardPrice");
    };
    fields(0)->textController()->setText(QStringLiteral("60"));
    fields(1)->textController()->setText(QStringLiteral("80"));
    fields(2)->textController()->setText(QStringLiteral("100"));
    m_page->controller()->pricing()->ruleNameController.setText(QStringLiteral("三段价"));
    dialog->findChild<QWidget *>("ruleSegments")->parentWidget()->parentWidget()->setFocus();
    shoot(QStringLiteral("pricing_rule_dialog.png"));

    // An end of the first segment again: the later ones go.
    QVERIFY(
        choose(dialog->findChild<QWidget *>("ruleSegment0"), QStringLiteral("segmentEnd"), QStringLiteral("24:00")));
    QTRY_VERIFY(!dialog->findChild<QWidget *>("ruleSegment1"));
    QCOMPARE(m_page->controller()->pricing()->ruleItemList().size(), 1);
    QCOMPARE(segments->rowCount(), 1);
    QCOMPARE(segments->index(0, RuleSegmentModel::End).data().toString(), QStringLiteral("24:00"));
    QCOMPARE(segments->index(0, RuleSegmentModel::StandardPrice).data().toString(), QStringLiteral("60"));
    // The first segment kept its row all along.
    QCOMPARE(dialog->findChild<QWidget *>("ruleSegment0"), first.data());
}

void TestPricingPage::memberPriceDialogShowsTheKinds()
{
    QVERIFY(ui().click("segment1"));
    QVERIFY(ui().click("addRuleButton"));
    QTRY_VERIFY(topmost());
    DialogLayer *ruleDialog = topmost();
    QVERIFY(choose(
        ruleDialog->findChild<QWidget *>("ruleSegment0"), QStringLiteral("segmentMode"), QStringLiteral("详细设置")));
    QTRY_VERIFY(ruleDialog->findChild<QWidget *>("segmentCardPrices"));
    // Tapping the card-price entry opens the member price dialog above the rule dialog.
    QVERIFY(tap(ruleDialog->findChild<QWidget *>("segmentCardPrices")));
    QTRY_VERIFY(topmost() != ruleDialog);
    DialogLayer *dialog = topmost();
    QCOMPARE(dialog->card()->size(), QSize(700, 366));
    QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("会员价设置"));
    // Tab 1 is chosen at first and shows one row per type 1 card type, two in all.
    QVERIFY(dialog->findChild<QWidget *>("memberPriceTab1")->property("chosen").toBool());
    QCOMPARE(dialog->findChildren<QWidget *>("cardTypeRow").size(), 2);
    auto *cardTypes = dialog->findChild<CardTypeChoiceModel *>();
    QVERIFY(cardTypes);
    QAbstractItemModelTester cardTypeTester(cardTypes, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(cardTypes->index(1, 0).data().toString(), QStringLiteral("1000元储值卡"));
    // The amount fields are named by card type id; 13 is the second type 1 card.
    auto *amount = dialog->findChild<CommonTextField *>("cardTypeAmount13");
    QVERIFY(amount);
    amount->textController()->setText(QStringLiteral("65"));
    shoot(QStringLiteral("pricing_member_price_dialog.png"));

    // Tab 3 lists the single type 3 card, whose unit label reads 小时, and the model's kind follows
    // the tab.
    QVERIFY(tap(dialog->findChild<QWidget *>("memberPriceTab3")));
    QTRY_VERIFY(dialog->findChild<QWidget *>("memberPriceTab3")
        && dialog->findChild<QWidget *>("memberPriceTab3")->property("chosen").toBool());
    QTRY_COMPARE(dialog->findChildren<QWidget *>("cardTypeRow").size(), 1);
    QVERIFY(dialog->findChild<QWidget *>("cardTypeRow")->isVisible());
    QCOMPARE(cellTexts(dialog->findChild<QWidget *>("cardTypeRow")).last(), QStringLiteral("小时"));
    QCOMPARE(cardTypes->rowCount(), 1);
    QCOMPARE(cardTypes->kind(), 3);

    // "确定" closes this dialog only; the segment counts its amounts.
    QVERIFY(tap(dialog->findChild<QWidget *>("dialogConfirm")));
    // Only the member dialog closes, and the rule dialog is on top again.
    QTRY_COMPARE(topmost(), ruleDialog);
    QTRY_COMPARE(ruleDialog->findChild<QLabel *>("segmentCardCount")->text(), QStringLiteral("已设置1种"));
}

void TestPricingPage::templatesExpandByProject()
{
    QVERIFY(ui().click("segment2"));
    auto *screen = ui().find<PricingTemplateScreen>("pricingTemplateScreen");
    QVERIFY(screen && screen->isVisible());
    // One group per project, in the order of kTemplates.
    QAbstractItemModelTester groupTester(screen->groupModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(screen->groupModel()->rowCount(), 2);
    QCOMPARE(screen->groupModel()->index(1, 0).data().toString(), QStringLiteral("网球"));
    QWidget *group = ui().find("templateGroup0");
    // Groups start collapsed, with their rows hidden.
    QVERIFY(!group->property("expanded").toBool());
    QVERIFY(!ui().find("templateRows0")->isVisible());
    QVERIFY(ui().click("templateGroup0"));
    QTRY_VERIFY(ui().find("templateRows0")->isVisible());
    // The group's row stays as it was, expanded now.
    QCOMPARE(ui().find("templateGroup0"), group);
    QVERIFY(group->property("expanded").toBool());
    // The expanded state is also held in the group model, under ExpandedRole.
    QVERIFY(screen->groupModel()->index(0, 0).data(TemplateGroupModel::ExpandedRole).toBool());
    auto *rows = ui().find<RecordTableView>("templateRows0");
    QAbstractItemModelTester tester(rows->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(rows->model()->rowCount(), 2);
    // Week numbers are shown as weekday names, and statusId is shown as 启用 or 停用.
    QCOMPARE(RecordTableDriver::shownTexts(rows, 0),
        (QStringList {"平日全天", "周一、周二、周三、周四、周五", "平日价", "启用", "删除"}));
    QCOMPARE(RecordTableDriver::shownTexts(rows, 1), (QStringList {"周末", "周六、周日", "周末价", "停用", "删除"}));
    QVERIFY(!ui().find("templateRows1")->isVisible());
    shoot(QStringLiteral("pricing_templates.png"));

    // Remove asks for confirmation using the template's name; the dialog is then closed without
    // confirming.
    QVERIFY(RecordTableDriver::click(rows, 1, TemplateTableModel::kRemove));
    QTRY_VERIFY(topmost());
    QCOMPARE(topmost()->findChild<QLabel *>("dialogMessage")->text(), QStringLiteral("确定删除周末吗?"));
    AlertDialogUtil::closeTopmost(m_window.get());
    // A second click collapses the group, and the same row widget remains.
    QVERIFY(ui().click("templateGroup0"));
    QTRY_VERIFY(!ui().find("templateRows0")->isVisible());
    QCOMPARE(ui().find("templateGroup0"), group);
}

// Space on a group's row expands it, and again collapses it; the keyboard
// stays on the row that it worked.
void TestPricingPage::spaceOnAGroupLeavesTheKeyboardOnIt()
{
    QVERIFY(ui().click("segment2"));
    // The window must be active for focus and key events to reach its widgets.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget *add = ui().find("addTemplateButton");
    add->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), add);
    QPointer<QWidget> group = ui().find("templateGroup0");
    QVERIFY(group);
    // From the add button, Tab reaches the first group within three presses.
    for (int tabs = 0; tabs < 3 && QApplication::focusWidget() != group; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), group.data());

    // The first Space expands the group and the second collapses it. Each time the controller, the
    // rows, the focus and the row's property have to agree.
    for (const bool expanded : {true, false}) {
        QTest::keyClick(group, Qt::Key_Space);
        QTRY_COMPARE(m_page->controller()->pricing()->priceTemplateList().at(0).showDetail, expanded);
        QTRY_COMPARE(ui().find("templateRows0") && ui().find("templateRows0")->isVisible(), expanded);
        QVERIFY(group);
        QCOMPARE(QApplication::focusWidget(), group.data());
        QCOMPARE(group->property("expanded").toBool(), expanded);
    }
}

// An end chosen from the keyboard appends the next segment; the keyboard is
// back on the end's select, which stays.
void TestPricingPage::segmentEndChosenByKeyLeavesTheKeyboardOnIt()
{
    QVERIFY(ui().click("segment1"));
    QVERIFY(ui().click("addRuleButton"));
    QTRY_VERIFY(topmost());
    DialogLayer *dialog = topmost();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Focus goes to the select's face; Space opens its popup, which takes the keyboard focus.
    auto *end = dialog->findChild<QWidget *>("ruleSegment0")->findChild<CommonSelectButton *>("segmentEnd");
    QPointer<QWidget> face = end->findChild<QWidget *>("selectFace");
    QVERIFY(face);
    face->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), face.data());
    QTest::keyClick(face, Qt::Key_Space);
    QTRY_VERIFY(end->popup());
    auto *list = qobject_cast<QListWidget *>(QApplication::focusWidget());
    QVERIFY(list);
    const QList<QListWidgetItem *> eight = list->findItems(QStringLiteral("08:00"), Qt::MatchExactly);
    QCOMPARE(eight.size(), 1);
    // Makes 08:00 current and confirms it with Return, as a keyboard user would.
    list->setCurrentItem(eight.first());
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(m_page->controller()->pricing()->ruleItemList().size(), 2);
    QTRY_VERIFY(dialog->findChild<QWidget *>("ruleSegment1"));
    // Once the next segment has been appended, focus returns to the same face widget.
    QTRY_VERIFY(face && QApplication::focusWidget() == face);
    QCOMPARE(end->faceText(), QStringLiteral("08:00"));
}

// Space on a card kind's tab chooses it; the keyboard stays on the tab.
void TestPricingPage::spaceOnACardKindLeavesTheKeyboardOnIt()
{
    QVERIFY(ui().click("segment1"));
    QVERIFY(ui().click("addRuleButton"));
    QTRY_VERIFY(topmost());
    DialogLayer *ruleDialog = topmost();
    QVERIFY(choose(
        ruleDialog->findChild<QWidget *>("ruleSegment0"), QStringLiteral("segmentMode"), QStringLiteral("详细设置")));
    QVERIFY(tap(ruleDialog->findChild<QWidget *>("segmentCardPrices")));
    QTRY_VERIFY(topmost() != ruleDialog);
    DialogLayer *dialog = topmost();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QPointer<QWidget> tab = dialog->findChild<QWidget *>("memberPriceTab2");
    QVERIFY(tab);
    tab->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), tab.data());
    QTest::keyClick(tab, Qt::Key_Space);
    // The tab index changes right after the key press; the rows and focus are polled afterwards.
    QCOMPARE(m_page->controller()->pricing()->memberPriceTabIndex(), 2);
    QTRY_COMPARE(dialog->findChildren<QWidget *>("cardTypeRow").size(), 1);
    QTRY_VERIFY(tab && QApplication::focusWidget() == tab);
    QVERIFY(tab->property("chosen").toBool());
    QVERIFY(!dialog->findChild<QWidget *>("memberPriceTab1")->property("chosen").toBool());
}

void TestPricingPage::templatePanelTicksDaysAndGrounds()
{
    QVERIFY(ui().click("segment2"));
    QVERIFY(ui().click("addTemplateButton"));
    // The panel is looked up by its id and must finish its opening animation before it is
    // inspected.
    MyDrawer *panel = m_page->panel(SettingController::PricingTemplatePanel);
    QTRY_VERIFY(!panel->isAnimating() && panel->isOpen());
    QCOMPARE(panel->width(), 640);
    // Before any project has been chosen, the panel shows the no-grounds placeholder.
    QVERIFY(ui().find("templateNoGrounds"));

    // Ticking box 0 ticks all eight week boxes; unticking day 3 afterwards also unticks box 0.
    QVERIFY(ui().click("templateWeek0"));
    for (int i = 0; i < 8; ++i)
        QVERIFY(ui().find<CheckChoice>(QStringLiteral("templateWeek%1").arg(i))->isTicked());
    QVERIFY(ui().click("templateWeek3"));
    QVERIFY(!ui().find<CheckChoice>("templateWeek0")->isTicked());
    QVERIFY(!ui().find<CheckChoice>("templateWeek3")->isTicked());

    // Up to three grounds take one line under "全选", in 41 px; four or more
    // take 104. Neither has anything to scroll, so no bar shows.
    const auto nothingToScroll = [this] {
        auto *shell = ui().find<ScrollBarShell>("templateGrounds");
        QAbstractScrollArea *area = shell ? shell->scrollArea() : nullptr;
        return area && area->verticalScrollBar()->maximum() == 0;
    };
    // Project 9 is scripted with two grounds, so the list fits on one line.
    m_server.setScript("/setting/get_venue_list?projectid=9&search=",
        ScriptedHttpServer::answer(200, R"({"code":200,"info":[{"id":31,"groundName":"A场","projectId":9},
            {"id":32,"groundName":"B场","projectId":9}]})"));
    QVERIFY(choose(panel, QStringLiteral("templateProjectSelect"), QStringLiteral("网球")));
    QTRY_VERIFY(ui().find("templateGround1") && !ui().find("templateGround2"));
    QCOMPARE(ui().find("templateGrounds")->height(), 41);
    QTRY_VERIFY(nothingToScroll());

    QVERIFY(choose(panel, QStringLiteral("templateProjectSelect"), QStringLiteral("羽毛球")));
    QTRY_VERIFY(ui().find("templateGround3"));
    QCOMPARE(ui().find("templateGrounds")->height(), 104);
    QTRY_VERIFY(nothingToScroll());
    // Ticks one ground, then the all box, which ticks every ground and itself.
    QVERIFY(ui().click("templateGround0"));
    QTRY_VERIFY(ui().find<CheckChoice>("templateGround0")->isTicked());
    QVERIFY(ui().click("templateAllGrounds"));
    QTRY_VERIFY(ui().find<CheckChoice>("templateGround3")->isTicked());
    QVERIFY(ui().find<CheckChoice>("templateAllGrounds")->isTicked());
    QVERIFY(choose(panel, QStringLiteral("templateRuleSelect"), QStringLiteral("平日价")));
    // The rule is chosen by name, and its id from kRules is stored as text.
    QCOMPARE(m_page->controller()->pricing()->templateRuleId(), QStringLiteral("5"));
    QVERIFY(ui().find<ToggleSwitch>("templateStatusSwitch")->isOn());
    // Inside the form, a click on the status switch does change it.
    QVERIFY(ui().click("templateStatusSwitch"));
    QVERIFY(!ui().find<ToggleSwitch>("templateStatusSwitch")->isOn());
    m_page->controller()->pricing()->templateNameController.setText(QStringLiteral("平日场"));
    shoot(QStringLiteral("pricing_template_panel.png"));
}

MyDrawer *TestPricingPage::openTemplatePanelWithGrounds(int count)
{
    // Builds `count` ground objects with ids from 100 and names numbered from 1; for example,
    // count 2 gives ids 100 and 101.
    QByteArray grounds;
    for (int i = 0; i < count; ++i)
        grounds += (i ? "," : "")
            + QStringLiteral(R"({"id":%1,"groundName":"%2号场","projectId":7})").arg(100 + i).arg(i + 1).toUtf8();
    m_server.setScript("/setting/get_venue_list?projectid=7&search=",
        ScriptedHttpServer::answer(200, R"({"code":200,"info":[)" + grounds + "]}"));
    // Each failing step returns nullptr, so the caller's QVERIFY on the result fails.
    if (!ui().click("segment2") || !ui().click("addTemplateButton"))
        return nullptr;
    MyDrawer *panel = m_page->panel(SettingController::PricingTemplatePanel);
    if (!QTest::qWaitFor([panel] { return !panel->isAnimating() && panel->isOpen(); }, kWaitBoundMs))
        return nullptr;
    if (!choose(panel, QStringLiteral("templateProjectSelect"), QStringLiteral("羽毛球")))
        return nullptr;
    // Waits until the last ground shows, which means the whole list has arrived and been laid out.
    const QString last = QStringLiteral("templateGround%1").arg(count - 1);
    if (!QTest::qWaitFor([this, last] { return ui().find(last) && ui().find(last)->isVisible(); }, kWaitBoundMs))
        return nullptr;
    // The window is activated because callers go on to send keys.
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        return nullptr;
    return panel;
}

void TestPricingPage::spaceOnATemplateBoxKeepsTheForm_data()
{
    QTest::addColumn<QString>("box");
    // Rows: a ground near the end of the scrolled list, the all box, a weekday and the status
    // switch.
    QTest::addRow("a ground low in the scrolled list") << QStringLiteral("templateGround16");
    QTest::addRow("全选") << QStringLiteral("templateAllGrounds");
    QTest::addRow("a weekday") << QStringLiteral("templateWeek3");
    QTest::addRow("the status switch") << QStringLiteral("templateStatusSwitch");
}

// Space on a box of the template form ticks it, and again unticks it; the
// form keeps its widgets, the keyboard stays on the box and the grounds'
// list where it was scrolled to.
void TestPricingPage::spaceOnATemplateBoxKeepsTheForm()
{
    QFETCH(QString, box);
    // Eighteen grounds are enough to make the list scroll.
    QVERIFY(openTemplatePanelWithGrounds(18));
    QPointer<QAbstractButton> worked = ui().find<QAbstractButton>(box);
    QVERIFY(worked);
    // QPointers detect whether a tick rebuilt these widgets instead of keeping them.
    const QPointer<QWidget> ground = ui().find("templateGround16");
    const QPointer<QWidget> grounds = ui().find("templateGrounds");
    worked->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), worked.data());
    // The grounds scrolled down as far as they go, where the 17th shows.
    QVERIFY(groundScroll()->maximum() > 0);
    // Scrolls to the bottom and records the position, which every later tick must leave unchanged.
    groundScroll()->setValue(groundScroll()->maximum());
    const int scrolled = groundScroll()->value();
    QVERIFY(scrolled > 0);

    // Reads the state of whichever kind of box this row tests: a check choice or a toggle switch.
    const auto ticked = [&] {
        auto *check = qobject_cast<CheckChoice *>(worked.data());
        auto *toggle = qobject_cast<ToggleSwitch *>(worked.data());
        return check ? check->isTicked() : toggle && toggle->isOn();
    };
    const bool before = ticked();
    // Two presses: the first flips the box and the second flips it back.
    for (const bool after : {!before, before}) {
        QTest::keyClick(worked, Qt::Key_Space);
        // Whatever the tick posted (deletions, shows, layouts) has run.
        QVERIFY(settle());
        QVERIFY(worked && ground && grounds);
        QCOMPARE(ticked(), after);
        QCOMPARE(ui().find(box), worked.data());
        QCOMPARE(ui().find("templateGround16"), ground.data());
        QCOMPARE(QApplication::focusWidget(), worked.data());
        QCOMPARE(groundScroll()->value(), scrolled);
        // The screenshot is taken only when the ground is ticked.
        if (after && box == QLatin1String("templateGround16"))
            shoot(QStringLiteral("pricing_template_ground_by_key.png"));
    }
}

// The grounds come after the panel was built; Tab still walks the form as
// it shows: the project, "全选" and the grounds in their order, the rule,
// and the panel's buttons after them all.
void TestPricingPage::groundsComeInTabOrderWhereTheyShow()
{
    MyDrawer *panel = openTemplatePanelWithGrounds(4);
    QVERIFY(panel);
    QWidget *project = ui().find<CommonSelectButton>("templateProjectSelect")->face();
    project->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), project);
    QStringList walked;
    // At most 20 Tab presses, stopping when focus reaches the confirm button.
    for (int tabs = 0; tabs < 20 && QApplication::focusWidget() != panel->confirmButton(); ++tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // A select is named on its face's select.
        const QWidget *named = focus->objectName() == QLatin1String("selectFace") ? focus->parentWidget() : focus;
        walked.append(named->objectName());
    }
    QCOMPARE(QApplication::focusWidget(), panel->confirmButton());
    const QStringList expected {"templateAllGrounds", "templateGround0", "templateGround1", "templateGround2",
        "templateGround3", "templateRuleSelect", "templateStatusSwitch"};
    // Only the leading names are compared, so any widgets between the status switch and the
    // confirm button do not matter.
    QCOMPARE(walked.mid(0, expected.size()), expected);
}

QTEST_MAIN(TestPricingPage)
#include "test_pricing_page.moc"
