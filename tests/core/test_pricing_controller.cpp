/*
 * Drives the pricing part of SettingController through a ScriptedHttpServer whose default answer
 * is a refusal, so only paths scripted in init or in a test get usable data. A RecordingFeedback
 * collects toasts and closed dialogs, and init places a fresh SettingController in
 * ControllerRegistry, which cleanup empties after settle has let pending answers land. The helpers
 * build on each other: loadRulesAndCardTypes fills the rule and card lists, and fillTemplate adds
 * the projects, project 7's grounds and a complete template form. Data rows carry form actions as
 * Step functions, and checks mostly compare the form-encoded bodies sent and the lists and signals
 * exposed.
 */
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/signal_record.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/venue_setting_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "session/controller_registry.h"

#include <QTest>

#include <functional>
#include <memory>

// The charge rules and pricing templates of the settings controller, against
// a scripted service.

namespace {

using Step = std::function<void(SettingController &)>;

// The answer for every unscripted path, and the reply used to make a load or save fail.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";
// Two rules: rule 5 with segments 0 to 8 and 8 to 24, of price types 1 and 2, and rule 6 with
// none; times come as integers and 8 is read back as the text 08.
const QByteArray kRules = R"({"code":200,"info":[
    {"id":5,"ruleName":"平日价","sort":1,"items":[
        {"id":1,"priceType":1,"startTime":0,"endTime":8,"standardPrice":60,"memberPrice":50},
        {"id":2,"priceType":2,"startTime":8,"endTime":24,"standardPrice":80,"memberPrice":0}]},
    {"id":6,"ruleName":"周末价","sort":2,"items":[]}]})";
// One rule only, to tell a later load from an earlier one.
const QByteArray kOneRule = R"({"code":200,"info":[{"id":5,"ruleName":"平日价","sort":1,"items":[]}]})";
// Two cards of type 1 and one each of types 2 and 3; the tests read type 1 as the stored-value
// list, 2 as the count list and 3 as the hour list, and card entries are sent as type-id-price, as
// in 2-15-1.
const QByteArray kCardTypes = R"({"code":200,"info":[
    {"id":12,"type":1,"cardTypeName":"500元储值卡","value":500},
    {"id":13,"type":1,"cardTypeName":"1000元储值卡","value":1000},
    {"id":15,"type":2,"cardTypeName":"10次卡","value":10},{"id":16,"type":3,"cardTypeName":"20小时卡","value":20}]})";
// Projects 7 with three grounds and 9 with one; neither carries a template.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":7,"projectName":"羽毛球","groundCount":3},{"id":9,"projectName":"网球","groundCount":1}]})";
// The projects again once a template on two grounds of project 7 is saved.
const QByteArray kPricedProjects = R"({"code":200,"info":[
    {"id":7,"projectName":"羽毛球","groundCount":3,"template":[
        {"grounds":"21,23","items":[{"startTime":0,"endTime":24,"standardPrice":60}]}]},
    {"id":9,"projectName":"网球","groundCount":1}]})";
// The three grounds of project 7, ids 21 to 23.
const QByteArray kGroundsOf7 = R"({"code":200,"info":[{"id":21,"groundName":"1号场","projectId":7},
    {"id":22,"groundName":"2号场","projectId":7},{"id":23,"groundName":"3号场","projectId":7}]})";
const QByteArray kGroundsOf9 = R"({"code":200,"info":[{"id":31,"groundName":"A场","projectId":9}]})";

// A success envelope with message as its info text; the message is pasted in unescaped, so it must
// hold no quote.
QByteArray ok(const QByteArray &message)
{
    return R"({"code":200,"info":")" + message + R"("})";
}

// A rule dialog with a name and the one segment of the whole day priced.
void fillRule(SettingController &s)
{
    // Reset first, which leaves the form one segment covering the whole day; that segment gets
    // standard price 60 and member price 50.
    s.pricing()->resetRuleForm();
    s.pricing()->ruleNameController.setText(QStringLiteral("平日价"));
    s.pricing()->ruleItemList().first().standardPriceController->setText(QStringLiteral("60"));
    s.pricing()->ruleItemList().first().memberPriceController->setText(QStringLiteral("50"));
}

} // namespace

// Registered so data rows can carry a form action as a column.
Q_DECLARE_METATYPE(Step)

class TestPricingController : public QObject {
    Q_OBJECT
public:
    // Called by the test main before the application object exists, so isolation is in place
    // before anything is created.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_server->listen());
        // The refusal is the catch-all; the scripts below replace it for their paths.
        m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
        m_server->setScript("/setting/get_rules_list", ScriptedHttpServer::answer(200, kRules));
        m_server->setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kCardTypes));
        m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
        // Keyed with the exact query the controller sends, so other queries to this path get the
        // refusal.
        m_server->setScript(
            "/setting/get_venue_list?projectid=7&search=", ScriptedHttpServer::answer(200, kGroundsOf7));
        m_server->setScript(
            "/setting/get_venue_list?projectid=9&search=", ScriptedHttpServer::answer(200, kGroundsOf9));
        NetworkTool::instance().setBaseUrlForTesting(m_server->url());
        // Made before the controller and dropped only after the registry is emptied in cleanup.
        m_feedback = std::make_unique<RecordingFeedback>();
        // The registry owns the controller; m_settings only points at it.
        m_settings = ControllerRegistry::put(std::make_unique<SettingController>());
    }

    void cleanup()
    {
        // Settle first so no answer reaches a destroyed controller; the controller then goes
        // before the feedback and server it used.
        QVERIFY(settle());
        ControllerRegistry::resetForTesting();
        m_feedback.reset();
        m_server.reset();
    }

    void rulesAndTheirChoicesLoadTogether();
    void overlappingRuleLoadsListEachRuleOnce();
    void failedRuleLoadLeavesBothListsEmpty();
    void ruleSavedWithItsSegments();
    void modeSwitchKeepsWhatWasTyped();
    void memberPricesBelongToTheCardTypes();
    void checksStopAtTheFirstFailure_data();
    void checksStopAtTheFirstFailure();
    void refusedDeletionKeepsTheConfirmation();
    void overlappingGroundLoadsKeepTheChosenProject();
    void groundsAndAllSelected();
    void eachPartOfTheTemplateFormSignalsAlone_data();
    void eachPartOfTheTemplateFormSignalsAlone();
    void templateSentWithTheFormAsItStands();
    void savedTemplateReloadsBooking_data();
    void savedTemplateReloadsBooking();
    void templateGroupsExpand();
    void signOutForgetsRulesAndTemplates();

private:
    QList<ScriptedHttpServer::Request> requestsTo(const QByteArray &path) const { return m_server->requestsTo(path); }
    // Empty when nothing was sent to the path, which lets QTRY wait on it.
    QByteArray lastBody(const QByteArray &path) const
    {
        const auto found = requestsTo(path);
        return found.isEmpty() ? QByteArray() : found.last().body;
    }
    void loadRulesAndCardTypes()
    {
        m_settings->pricing()->getPriceRulesList();
        m_settings->pricing()->getCardTypeList();
        // Two rules, and the two type-1 cards of kCardTypes.
        QTRY_COMPARE(m_settings->pricing()->priceRuleList().size(), 2);
        QTRY_COMPARE(m_settings->pricing()->valueCardTypeList().size(), 2);
    }
    // The template form filled in full, grounds of project 7 loaded.
    void fillTemplate()
    {
        // Projects load through the venue controller and show up as the template's project items.
        m_settings->venue()->getOrgProjectList();
        QTRY_COMPARE(m_settings->pricing()->templateProjectItems().size(), 2);
        loadRulesAndCardTypes();
        m_settings->pricing()->templateNameController.setText(QStringLiteral("平日全天"));
        // Ticks weekdays 1 and 3, later sent as weeks=1_3.
        m_settings->pricing()->weekListDidChange(1);
        m_settings->pricing()->weekListDidChange(3);
        m_settings->pricing()->chooseTemplateProject(m_settings->pricing()->templateProjectItems().first());
        QTRY_COMPARE(m_settings->pricing()->templateGroundList().size(), 3);
        // Ticks the third and first grounds out of order; the save sends 21,23 in list order.
        m_settings->pricing()->toggleGround(2);
        m_settings->pricing()->toggleGround(0);
        // The first choice is rule 5.
        m_settings->pricing()->chooseTemplateRule(m_settings->pricing()->ruleSelectItems().first());
    }

    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<RecordingFeedback> m_feedback;
    SettingController *m_settings = nullptr;
};

void TestPricingController::rulesAndTheirChoicesLoadTogether()
{
    // A search with a space; the query below is its UTF-8 percent encoding with the space as '+'.
    m_settings->pricing()->ruleSearchController.setText(QStringLiteral("平 日"));
    m_settings->pricing()->getPriceRulesList();
    QTRY_COMPARE(m_settings->pricing()->priceRuleList().size(), 2);
    QCOMPARE(requestsTo("/setting/get_rules_list").last().query, QByteArray("search=%E5%B9%B3+%E6%97%A5"));
    QCOMPARE(m_settings->pricing()->priceRuleList().first().items.size(), 2);
    // The second segment's start, integer 8 in kRules, is kept as the two-digit text 08.
    QCOMPARE(m_settings->pricing()->priceRuleList().first().items.last().startTime, QStringLiteral("08"));
    QCOMPARE(m_settings->pricing()->ruleSelectItems().size(), 2);
    QCOMPARE(m_settings->pricing()->ruleSelectItems().at(1).label, QStringLiteral("周末价"));
    // A choice writes the name and the id of its rule.
    m_settings->pricing()->chooseTemplateRule(m_settings->pricing()->ruleSelectItems().at(1));
    QCOMPARE(m_settings->pricing()->templateRuleName(), QStringLiteral("周末价"));
    QCOMPARE(m_settings->pricing()->templateRuleId(), QStringLiteral("6"));

    // A new load empties both lists as it starts.
    m_server->setScript("/setting/get_rules_list", ScriptedHttpServer::answer(200, kOneRule, 300));
    m_settings->pricing()->getPriceRulesList();
    // Both lists are emptied by the call itself, before any answer.
    QVERIFY(m_settings->pricing()->priceRuleList().isEmpty());
    QVERIFY(m_settings->pricing()->ruleSelectItems().isEmpty());
    QTRY_COMPARE(m_settings->pricing()->priceRuleList().size(), 1);
    // The chosen rule stays chosen whatever the choices are now.
    QCOMPARE(m_settings->pricing()->templateRuleName(), QStringLiteral("周末价"));
}

// Two tab taps, the first load's answer arriving last: every rule is listed
// once, and so is every choice.
void TestPricingController::overlappingRuleLoadsListEachRuleOnce()
{
    // The first load, with an empty search, is held back 400 ms.
    m_server->setScript("/setting/get_rules_list?search=", ScriptedHttpServer::answer(200, kRules, 400));
    m_settings->pricing()->getPriceRulesList();
    // Waits until that request reached the server before replacing its script, so it keeps the
    // delay.
    QTRY_COMPARE(requestsTo("/setting/get_rules_list").size(), 1);
    m_server->setScript("/setting/get_rules_list?search=", ScriptedHttpServer::answer(200, kRules));
    m_settings->pricing()->getPriceRulesList();
    // The second load answers first and the first later; after settle there are still two rules
    // and two choices, not four.
    QTRY_COMPARE(m_settings->pricing()->priceRuleList().size(), 2);
    QVERIFY(settle());
    QCOMPARE(m_settings->pricing()->priceRuleList().size(), 2);
    QCOMPARE(m_settings->pricing()->ruleSelectItems().size(), 2);

    // An older search answering after a newer one does not replace it.
    m_server->setScript("/setting/get_rules_list?search=%E5%B9%B3", ScriptedHttpServer::answer(200, kOneRule, 400));
    m_settings->pricing()->ruleSearchController.setText(QStringLiteral("平"));
    m_settings->pricing()->getPriceRulesList();
    m_settings->pricing()->ruleSearchController.clear();
    m_settings->pricing()->getPriceRulesList();
    QTRY_COMPARE(m_settings->pricing()->priceRuleList().size(), 2);
    QVERIFY(settle());
    // The late one-rule answer does not replace the two rules of the newer search.
    QCOMPARE(m_settings->pricing()->priceRuleList().size(), 2);
    QCOMPARE(m_settings->pricing()->ruleSelectItems().size(), 2);
}

void TestPricingController::failedRuleLoadLeavesBothListsEmpty()
{
    m_settings->pricing()->getPriceRulesList();
    QTRY_COMPARE(m_settings->pricing()->ruleSelectItems().size(), 2);
    m_server->setScript("/setting/get_rules_list", ScriptedHttpServer::answer(200, kRefused));
    m_settings->pricing()->getPriceRulesList();
    // Waits for the second request so settle then covers its answer.
    QTRY_COMPARE(requestsTo("/setting/get_rules_list").size(), 2);
    QVERIFY(settle());
    // The load emptied both lists as it started, and the refusal puts nothing back.
    QVERIFY(m_settings->pricing()->priceRuleList().isEmpty());
    QVERIFY(m_settings->pricing()->ruleSelectItems().isEmpty());
}

void TestPricingController::ruleSavedWithItsSegments()
{
    loadRulesAndCardTypes();
    m_server->setScript("/setting/create_rules", ScriptedHttpServer::answer(200, ok("添加成功")));
    fillRule(*m_settings);
    // Sort 3 goes out as sort=3.
    m_settings->pricing()->ruleSortController.setText(QStringLiteral("3"));
    // Ending segment 0 at 08:00 splits the day: segment 0 runs 0 to 8 and a new segment 1 runs 8
    // to 24.
    m_settings->pricing()->chooseSegmentEnd(0, QStringLiteral("08:00"));
    QCOMPARE(m_settings->pricing()->ruleItemList().size(), 2);
    // The first segment keeps its prices; the appended one starts empty.
    QCOMPARE(m_settings->pricing()->ruleItemList().first().standardPriceController->text(), QStringLiteral("60"));
    const PriceItemModel &evening = m_settings->pricing()->ruleItemList().last();
    evening.standardPriceController->setText(QStringLiteral("80"));
    // Detailed mode makes segment 1's price type 2, so it sends its member prices per card.
    m_settings->pricing()->chooseSegmentMode(1, QStringLiteral("详细设置"));
    m_settings->pricing()->openMemberPrices(1);
    // Card 12, the first stored-value card, at 70, and card 15, the first count card, at 1.
    m_settings->pricing()->valueCardTypeList().first().tc->setText(QStringLiteral("70"));
    m_settings->pricing()->countCardTypeList().first().tc->setText(QStringLiteral("1"));
    // The member-price dialog closes over the rule dialog, which stays.
    QObject ruleDialog;
    QObject memberPriceDialog;
    // Given the member-price dialog, confirm closes that one only.
    m_settings->pricing()->confirmMemberPrices(1, &memberPriceDialog);
    // Two card prices stored on segment 1.
    QCOMPARE(m_settings->pricing()->ruleItemList().last().cardPriceCount, QStringLiteral("2"));
    QCOMPARE(m_feedback->closedDialogs, QList<const QObject *> {&memberPriceDialog});

    // Rule loads before the save, to see the save trigger one more.
    const qsizetype loads = requestsTo("/setting/get_rules_list").size();
    // The body checked below writes each segment as start_end_standard_member_type_cards and joins
    // segments with '&': segment 0 gives 0_8_60_50_1_ with no cards, segment 1 gives
    // 8_24_80__2_1-12-70,2-15-1 with an empty member price.
    m_settings->pricing()->createPriceRule(&ruleDialog);
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("添加成功"));
    // The "&" and "_" of priceStr travel encoded within its value.
    QCOMPARE(lastBody("/setting/create_rules"),
        QByteArray("ruleName=%E5%B9%B3%E6%97%A5%E4%BB%B7&sort=3&priceStr=0_8_60_50_1_%268_24_80__2_1-12-70%2C2-15-1"));
    // A successful save closes the rule dialog after the member-price one.
    QCOMPARE(m_feedback->closedDialogs, (QList<const QObject *> {&memberPriceDialog, &ruleDialog}));
    // It also reloads the rule list once.
    QTRY_COMPARE(requestsTo("/setting/get_rules_list").size(), loads + 1);
}

void TestPricingController::modeSwitchKeepsWhatWasTyped()
{
    loadRulesAndCardTypes();
    fillRule(*m_settings);
    // Segment 0 is still in unified mode when its card prices are set.
    m_settings->pricing()->openMemberPrices(0);
    // Hour card 16 at 1.5.
    m_settings->pricing()->hourCardTypeList().first().tc->setText(QStringLiteral("1.5"));
    // Confirmed with no dialog to close.
    m_settings->pricing()->confirmMemberPrices(0);
    // Switching to detailed keeps the member price typed and the confirmed card price.
    m_settings->pricing()->chooseSegmentMode(0, QStringLiteral("详细设置"));
    const PriceItemModel &segment = m_settings->pricing()->ruleItemList().first();
    QCOMPARE(segment.priceType, QStringLiteral("2"));
    QCOMPARE(segment.memberPriceMode, QStringLiteral("详细设置"));
    QCOMPARE(segment.memberPriceController->text(), QStringLiteral("50"));
    QCOMPARE(segment.cardPriceCount, QStringLiteral("1"));
    // Back to unified changes the type only; the card price list survives.
    m_settings->pricing()->chooseSegmentMode(0, QStringLiteral("统一设置"));
    QCOMPARE(m_settings->pricing()->ruleItemList().first().priceType, QStringLiteral("1"));
    QCOMPARE(m_settings->pricing()->ruleItemList().first().cardPriceList.size(), 1);

    m_server->setScript("/setting/create_rules", ScriptedHttpServer::answer(200, ok("添加成功")));
    m_settings->pricing()->chooseSegmentMode(0, QStringLiteral("详细设置"));
    m_settings->pricing()->createPriceRule();
    QTRY_VERIFY(!lastBody("/setting/create_rules").isEmpty());
    // Detailed again: the whole-day segment sends type 2 with both its member price 50 and card 16
    // at 1.5.
    QVERIFY(lastBody("/setting/create_rules").endsWith("priceStr=0_24_60_50_2_3-16-1.5"));
}

void TestPricingController::memberPricesBelongToTheCardTypes()
{
    loadRulesAndCardTypes();
    fillRule(*m_settings);
    // Two segments: 0 to 12 and 12 to 24.
    m_settings->pricing()->chooseSegmentEnd(0, QStringLiteral("12:00"));
    m_settings->pricing()->openMemberPrices(0);
    // The tab is moved off the first one, to see the next opening reset it.
    m_settings->pricing()->setMemberPriceTabIndex(3);
    // The second stored-value card, id 13, at 65 for segment 0.
    m_settings->pricing()->valueCardTypeList().at(1).tc->setText(QStringLiteral("65"));
    m_settings->pricing()->confirmMemberPrices(0);

    // The other segment's dialog opens empty, on the first tab.
    m_settings->pricing()->openMemberPrices(1);
    QCOMPARE(m_settings->pricing()->memberPriceTabIndex(), 1);
    QCOMPARE(m_settings->pricing()->valueCardTypeList().at(1).tc->text(), QString());
    // Typed and then cancelled: gone at the next opening.
    m_settings->pricing()->countCardTypeList().first().tc->setText(QStringLiteral("2"));
    // Reopening segment 0 shows its confirmed price and drops the unconfirmed text.
    m_settings->pricing()->openMemberPrices(0);
    QCOMPARE(m_settings->pricing()->valueCardTypeList().at(1).tc->text(), QStringLiteral("65"));
    QCOMPARE(m_settings->pricing()->countCardTypeList().first().tc->text(), QString());
    QVERIFY(m_settings->pricing()->ruleItemList().at(1).cardPriceList.isEmpty());

    // Confirmed in list order, stored-value first, whatever the typing order.
    m_settings->pricing()->hourCardTypeList().first().tc->setText(QStringLiteral("2"));
    m_settings->pricing()->countCardTypeList().first().tc->setText(QStringLiteral("1"));
    m_settings->pricing()->valueCardTypeList().first().tc->setText(QStringLiteral("70"));
    m_settings->pricing()->confirmMemberPrices(0);
    // Stored-value cards first, then count, then hour, each group in list order: 12 and 13, then
    // 15, then 16.
    QCOMPARE(PricingLogic::cardPart(m_settings->pricing()->ruleItemList().first().cardPriceList),
        QStringLiteral("1-12-70,1-13-65,2-15-1,3-16-2"));
    // Four card prices on segment 0: the 65 confirmed before and three new.
    QCOMPARE(m_settings->pricing()->ruleItemList().first().cardPriceCount, QStringLiteral("4"));
}

void TestPricingController::checksStopAtTheFirstFailure_data()
{
    QTest::addColumn<Step>("fill");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QByteArray>("path");
    // Rows of the template form start from fillTemplate() unless they fill it themselves.
    QTest::addColumn<bool>("filledTemplate");
    // The standard price is cleared too, so two checks fail; only the name warning may appear.
    QTest::addRow("rule without a name") << Step([](SettingController &s) {
        fillRule(s);
        s.pricing()->ruleNameController.clear();
        s.pricing()->ruleItemList().first().standardPriceController->clear();
    }) << "请输入规则名称" << QByteArray("/setting/create_rules")
                                         << false;
    // The new 8 to 24 segment gets a member price but no standard price.
    QTest::addRow("a segment without its standard price") << Step([](SettingController &s) {
        fillRule(s);
        s.pricing()->chooseSegmentEnd(0, QStringLiteral("08:00"));
        s.pricing()->ruleItemList().last().memberPriceController->setText(QStringLiteral("40"));
    }) << "请输入标准价格" << QByteArray("/setting/create_rules")
                                                          << false;
    // Still in unified mode, the whole-day segment needs a member price.
    QTest::addRow("unified segment without a member price") << Step([](SettingController &s) {
        fillRule(s);
        s.pricing()->ruleItemList().first().memberPriceController->clear();
    }) << "请输入会员价格" << QByteArray("/setting/create_rules")
                                                            << false;

    // For template rows, weekListDidChange toggles, so calling it for 1 and 3 after fillTemplate
    // unticks them.
    const QByteArray createTemplate("/setting/create_template");
    // Name cleared and weekdays unticked: the name warning comes first.
    QTest::addRow("template without a name") << Step([](SettingController &s) {
        s.pricing()->templateNameController.clear();
        s.pricing()->weekListDidChange(1);
        s.pricing()->weekListDidChange(3);
    }) << "请输入定价名称" << createTemplate << true;
    QTest::addRow("no weekday") << Step([](SettingController &s) {
        s.pricing()->weekListDidChange(1);
        s.pricing()->weekListDidChange(3);
    }) << "请选择定价时间" << createTemplate
                                << true;
    // Only the projects are loaded; weekListDidChange(0) gives the form its weekdays, but no
    // project is chosen.
    QTest::addRow("no project") << Step([](SettingController &s) {
        s.pricing()->templateNameController.setText(QStringLiteral("平日"));
        s.pricing()->weekListDidChange(0);
    }) << "请选择项目类型" << createTemplate
                                << false;
    // Ticking all and then unticking all leaves no ground ticked.
    QTest::addRow("no ground ticked") << Step([](SettingController &s) {
        s.pricing()->toggleAllGrounds();
        s.pricing()->toggleAllGrounds();
    }) << "请选择场地" << createTemplate
                                      << true;
    // Project 9's one ground ticked and everything filled but the rule.
    QTest::addRow("no rule") << Step([](SettingController &s) {
        s.pricing()->templateNameController.setText(QStringLiteral("平日"));
        s.pricing()->weekListDidChange(2);
        s.pricing()->chooseTemplateProject(s.pricing()->templateProjectItems().last());
        QTRY_COMPARE(s.pricing()->templateGroundList().size(), 1);
        s.pricing()->toggleGround(0);
    }) << "请选择计费规则" << createTemplate
                             << false;
}

void TestPricingController::checksStopAtTheFirstFailure()
{
    QFETCH(Step, fill);
    QFETCH(QString, warning);
    QFETCH(QByteArray, path);
    QFETCH(bool, filledTemplate);
    if (filledTemplate) {
        fillTemplate();
    } else if (path == "/setting/create_template") {
        m_settings->venue()->getOrgProjectList();
        QTRY_COMPARE(m_settings->pricing()->templateProjectItems().size(), 2);
    }
    fill(*m_settings);
    // Drops toasts from loading, so only the save's warnings count.
    m_feedback->clear();
    if (path == "/setting/create_template")
        m_settings->pricing()->createPriceTemplate();
    else
        m_settings->pricing()->createPriceRule();
    // Exactly one toast: checking stops at the first failure.
    QCOMPARE(m_feedback->toasts.size(), 1);
    QCOMPARE(m_feedback->lastToast(), warning);
    QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Warning);
    QVERIFY(settle());
    // After settle, nothing was sent to the save path.
    QVERIFY(requestsTo(path).isEmpty());
}

void TestPricingController::refusedDeletionKeepsTheConfirmation()
{
    // Code 409 with a message, inside a 200 response.
    m_server->setScript("/setting/delete_rules",
        ScriptedHttpServer::answer(200, R"({"code":409,"info":"该规则正在被定价模版使用，不能删除"})"));
    QObject confirmation;
    m_settings->pricing()->removePriceRule(QStringLiteral("5"), &confirmation);
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("该规则正在被定价模版使用，不能删除"));
    // The service's own message is shown as an error.
    QCOMPARE(m_feedback->toasts.last().kind, Feedback::ToastKind::Error);
    // The confirmation stays open after a refusal.
    QCOMPARE(m_feedback->dialogsClosed, 0);
    QCOMPARE(lastBody("/setting/delete_rules"), QByteArray("id=5"));

    m_server->setScript("/setting/delete_template", ScriptedHttpServer::answer(200, ok("删除成功")));
    m_server->setScript("/setting/get_template_list", ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
    // A template deletion that succeeds, with an empty template list to reload.
    m_settings->pricing()->removePriceTemplate(QStringLiteral("8"), &confirmation);
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("删除成功"));
    // Success closes the confirmation.
    QCOMPARE(m_feedback->closedDialogs, QList<const QObject *> {&confirmation});
    QCOMPARE(lastBody("/setting/delete_template"), QByteArray("id=8"));
    // It also reloads the template list once.
    QTRY_COMPARE(requestsTo("/setting/get_template_list").size(), 1);
}

// Project A chosen, then B before A's grounds arrived: the form shows B's
// grounds only, and a save sends B's ground ids.
void TestPricingController::overlappingGroundLoadsKeepTheChosenProject()
{
    fillTemplate();
    // Project 7's grounds now come 400 ms late.
    m_server->setScript(
        "/setting/get_venue_list?projectid=7&search=", ScriptedHttpServer::answer(200, kGroundsOf7, 400));
    m_settings->pricing()->chooseTemplateProject(m_settings->pricing()->templateProjectItems().first());
    // Choosing a project empties its grounds and the all-selected flag at once.
    QVERIFY(m_settings->pricing()->templateGroundList().isEmpty());
    QVERIFY(!m_settings->pricing()->allGroundsSelected());
    // Project 9 chosen while project 7's load is still out.
    m_settings->pricing()->chooseTemplateProject(m_settings->pricing()->templateProjectItems().last());
    QTRY_COMPARE(m_settings->pricing()->templateGroundList().size(), 1);
    QVERIFY(settle());
    QCOMPARE(m_settings->pricing()->templateProjectId(), QStringLiteral("9"));
    QCOMPARE(m_settings->pricing()->templateGroundList().size(), 1);
    QCOMPARE(m_settings->pricing()->templateGroundList().first().id, QStringLiteral("31"));
    // Project 9's ground arrives unticked, and project 7's late answer does not replace it.
    QVERIFY(!m_settings->pricing()->templateGroundList().first().select);

    m_server->setScript("/setting/create_template", ScriptedHttpServer::answer(200, ok("添加成功")));
    m_settings->pricing()->toggleGround(0);
    // Its only ground ticked makes all grounds ticked.
    QVERIFY(m_settings->pricing()->allGroundsSelected());
    m_settings->pricing()->createPriceTemplate();
    QTRY_VERIFY(!lastBody("/setting/create_template").isEmpty());
    // The save sends the chosen project 9 and its ground 31.
    QVERIFY(lastBody("/setting/create_template").contains("&projectId=9&groundIds=31&"));

    // A project whose grounds cannot be read shows none.
    m_server->setScript("/setting/get_venue_list?projectid=7&search=", ScriptedHttpServer::answer(200, kRefused));
    // Project 7 again, whose ground load is refused now.
    m_settings->pricing()->chooseTemplateProject(m_settings->pricing()->templateProjectItems().first());
    // Four ground loads so far: project 7 in fillTemplate, the delayed one, project 9 and this
    // one.
    QTRY_COMPARE(requestsTo("/setting/get_venue_list").size(), 4);
    QVERIFY(settle());
    // A refused load leaves the list empty.
    QVERIFY(m_settings->pricing()->templateGroundList().isEmpty());
}

void TestPricingController::groundsAndAllSelected()
{
    fillTemplate();
    // fillTemplate ticked grounds 0 and 2 of three.
    QVERIFY(!m_settings->pricing()->allGroundsSelected());
    // Ticking the remaining one makes all-selected true; the flag follows the ticks.
    m_settings->pricing()->toggleGround(1);
    QVERIFY(m_settings->pricing()->allGroundsSelected());
    m_settings->pricing()->toggleGround(0);
    QVERIFY(!m_settings->pricing()->allGroundsSelected());
    // From a partial tick toggleAllGrounds ticks every ground, and from all ticked it unticks
    // every one.
    m_settings->pricing()->toggleAllGrounds();
    QVERIFY(m_settings->pricing()->allGroundsSelected());
    for (const PricingLogic::GroundChoice &ground : m_settings->pricing()->templateGroundList())
        QVERIFY(ground.select);
    m_settings->pricing()->toggleAllGrounds();
    for (const PricingLogic::GroundChoice &ground : m_settings->pricing()->templateGroundList())
        QVERIFY(!ground.select);
    // Another project clears "全选" and comes unticked.
    m_settings->pricing()->toggleAllGrounds();
    // All ticked, then project 7 chosen again: all-selected is cleared at once and the reloaded
    // grounds come unticked.
    m_settings->pricing()->chooseTemplateProject(m_settings->pricing()->templateProjectItems().first());
    QVERIFY(!m_settings->pricing()->allGroundsSelected());
    QTRY_COMPARE(m_settings->pricing()->templateGroundList().size(), 3);
    QVERIFY(!m_settings->pricing()->templateGroundList().first().select);
}

void TestPricingController::eachPartOfTheTemplateFormSignalsAlone_data()
{
    QTest::addColumn<Step>("change");
    QTest::addColumn<QStringList>("signalled");
    // Shorthand the rows capture by copy.
    const auto pricing = [](SettingController &s) { return s.pricing(); };
    // Each row names the signals one change must emit, and only those.
    QTest::addRow("a weekday") << Step([=](SettingController &s) { pricing(s)->weekListDidChange(2); })
                               << QStringList {"templateWeeksChanged"};
    QTest::addRow("全部") << Step([=](SettingController &s) { pricing(s)->weekListDidChange(0); })
                          << QStringList {"templateWeeksChanged"};
    QTest::addRow("a ground") << Step([=](SettingController &s) { pricing(s)->toggleGround(1); })
                              << QStringList {"templateGroundTicksChanged"};
    QTest::addRow("全选") << Step([=](SettingController &s) { pricing(s)->toggleAllGrounds(); })
                          << QStringList {"templateGroundTicksChanged"};
    QTest::addRow("a rule") << Step([=](SettingController &s) {
        pricing(s)->chooseTemplateRule(pricing(s)->ruleSelectItems().last());
    }) << QStringList {"templateRuleChanged"};
    QTest::addRow("the status") << Step([=](SettingController &s) { pricing(s)->flipTemplateStatus(); })
                                << QStringList {"templateStatusChanged"};
    // The project's grounds go at once and the new ones come with their load.
    QTest::addRow("another project") << Step([=](SettingController &s) {
        pricing(s)->chooseTemplateProject(pricing(s)->templateProjectItems().last());
        QTRY_COMPARE(pricing(s)->templateGroundList().size(), 1);
    }) << QStringList {"templateProjectChanged", "templateGroundsChanged"};
    // With all grounds ticked, changing project also clears all-selected, so the ground ticks
    // signal too.
    QTest::addRow("another project, 全选 ticked") << Step([=](SettingController &s) {
        pricing(s)->toggleAllGrounds();
        pricing(s)->chooseTemplateProject(pricing(s)->templateProjectItems().last());
        QTRY_COMPARE(pricing(s)->templateGroundList().size(), 1);
    }) << QStringList {"templateProjectChanged", "templateGroundsChanged", "templateGroundTicksChanged"};
}

// A change of one part of the template form says that part changed, and no
// other: its view updates that part and leaves the rest as it is.
void TestPricingController::eachPartOfTheTemplateFormSignalsAlone()
{
    QFETCH(Step, change);
    QFETCH(QStringList, signalled);
    fillTemplate();
    // Settle before watching, so signals from fillTemplate's loads are not recorded.
    QVERIFY(settle());
    const PricingSettingController *pricing = m_settings->pricing();
    SignalRecord record;
    record.watch(pricing, QStringLiteral("templateWeeksChanged"), &PricingSettingController::templateWeeksChanged);
    // Project list and rule list signals are watched too, though no row expects them: a row that
    // fires one fails.
    record.watch(
        pricing, QStringLiteral("templateProjectsChanged"), &PricingSettingController::templateProjectsChanged);
    record.watch(pricing, QStringLiteral("templateProjectChanged"), &PricingSettingController::templateProjectChanged);
    record.watch(pricing, QStringLiteral("templateGroundsChanged"), &PricingSettingController::templateGroundsChanged);
    record.watch(
        pricing, QStringLiteral("templateGroundTicksChanged"), &PricingSettingController::templateGroundTicksChanged);
    record.watch(pricing, QStringLiteral("templateRuleChanged"), &PricingSettingController::templateRuleChanged);
    record.watch(pricing, QStringLiteral("templateStatusChanged"), &PricingSettingController::templateStatusChanged);
    record.watch(pricing, QStringLiteral("priceRuleListChanged"), &PricingSettingController::priceRuleListChanged);
    change(*m_settings);
    // A QTRY inside the step returns only from the step's lambda, so a failure there has to be
    // caught here.
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(settle());
    QStringList heard = record.fired();
    // Sorted so the order the signals fired in does not matter.
    signalled.sort();
    heard.sort();
    QCOMPARE(heard, signalled);
}

void TestPricingController::templateSentWithTheFormAsItStands()
{
    fillTemplate();
    // Flipping the status from its starting value sends statusId=0.
    m_settings->pricing()->flipTemplateStatus();
    m_server->setScript("/setting/create_template", ScriptedHttpServer::answer(200, ok("添加成功")));
    m_server->setScript("/setting/get_template_list", ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
    // The side panel is opened so the save can be seen to close the drawer.
    m_settings->openSidePanel(SettingController::PricingTemplatePanel);
    m_settings->pricing()->createPriceTemplate();
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("添加成功"));
    // Name as UTF-8 percent escapes, weeks 1_3, project 7, grounds 21,23 with the comma escaped,
    // rule 5, status 0 and an empty sort.
    QCOMPARE(lastBody("/setting/create_template"),
        QByteArray("priceName=%E5%B9%B3%E6%97%A5%E5%85%A8%E5%A4%A9&weeks=1_3&projectId=7&groundIds=21%2C23"
                   "&ruleId=5&statusId=0&sort="));
    // A successful save closes the drawer.
    QVERIFY(!m_settings->drawerOpen());
    QTRY_COMPARE(requestsTo("/setting/get_template_list").size(), 1);
    // Nothing of the form is reset by a save.
    QCOMPARE(m_settings->pricing()->templateNameController.text(), QStringLiteral("平日全天"));
    QCOMPARE(PricingLogic::weeksParam(m_settings->pricing()->templateWeekList()), QStringLiteral("1_3"));
    QCOMPARE(m_settings->pricing()->templateProjectName(), QStringLiteral("羽毛球"));
    QCOMPARE(PricingLogic::groundIdsParam(m_settings->pricing()->templateGroundList()), QStringLiteral("21,23"));
    QCOMPARE(m_settings->pricing()->templateRuleName(), QStringLiteral("平日价"));
    QVERIFY(!m_settings->pricing()->templateStatus());
}

void TestPricingController::savedTemplateReloadsBooking_data()
{
    QTest::addColumn<QList<int>>("modules");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("bookingFollows");
    QTest::addColumn<bool>("pricesReloaded");
    // The rows named booking shown have 2 in the module list; the refused row has it too, but
    // nothing is saved.
    QTest::addRow("booking shown") << QList<int> {1, 2, 6} << ok("添加成功") << true << true;
    QTest::addRow("booking not shown") << QList<int> {1, 6} << ok("添加成功") << false << true;
    // The service refuses with code 400.
    QTest::addRow("refused") << QList<int> {2, 6} << QByteArray(R"({"code":400,"info":"请选择场地"})") << false
                             << false;
}

// Whatever number of identical project loads it takes, a saved template
// reaches the projects of the form's select and, when booking is shown,
// booking's projects, both with the prices it made.
void TestPricingController::savedTemplateReloadsBooking()
{
    QFETCH(QList<int>, modules);
    QFETCH(QByteArray, reply);
    QFETCH(bool, bookingFollows);
    QFETCH(bool, pricesReloaded);
    // The registry is rebuilt so navigation, settings and booking controllers coexist, navigation
    // first with its modules set.
    ControllerRegistry::resetForTesting();
    auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
    shell->setModuleList(modules);
    // The old controller went with the reset; m_settings must point at the new one.
    m_settings = ControllerRegistry::put(std::make_unique<SettingController>());
    auto *booking = ControllerRegistry::put(std::make_unique<BookingController>());
    fillTemplate();
    QVERIFY(settle());

    m_server->setScript("/setting/create_template", ScriptedHttpServer::answer(200, reply));
    // After the save, projects are read with a template on project 7.
    m_server->setScript("/setting/get_project", ScriptedHttpServer::answer(200, kPricedProjects));
    m_settings->pricing()->createPriceTemplate();
    // One toast, success or refusal.
    QTRY_COMPARE(m_feedback->toasts.size(), 1);
    QVERIFY(settle());
    // Priced means the first project carries templates, which only kPricedProjects gives.
    const auto priced = [](const QList<ProjectRecord> &projects) {
        return !projects.isEmpty() && !projects.first().templates.isEmpty();
    };
    // The form's project choices pick up the prices only after a successful save.
    QCOMPARE(priced(m_settings->pricing()->templateProjectItems()), pricesReloaded);
    // Booking's full reload starts with its projects, which carry the prices.
    QCOMPARE(priced(booking->projectList()), bookingFollows);
    // When booking does not follow, nothing loaded its projects at all.
    if (!bookingFollows)
        QVERIFY(booking->projectList().isEmpty());
}

void TestPricingController::templateGroupsExpand()
{
    // Two project groups, one holding one template, the other none.
    const QByteArray two = R"({"code":200,"info":[
        {"projectName":"羽毛球","templates":[{"id":1,"templateName":"平日","weeks":"1_3_5","ruleName":"平日价","statusId":1}]},
        {"projectName":"网球","templates":[]}]})";
    m_server->setScript("/setting/get_template_list", ScriptedHttpServer::answer(200, two));
    m_settings->pricing()->getPriceTemplateList();
    QTRY_COMPARE(m_settings->pricing()->priceTemplateList().size(), 2);
    // Opens the first group's detail.
    m_settings->pricing()->toggleTemplateGroup(0);
    QVERIFY(m_settings->pricing()->priceTemplateList().first().showDetail);
    m_settings->pricing()->getPriceTemplateList();
    QTRY_COMPARE(requestsTo("/setting/get_template_list").size(), 2);
    QVERIFY(settle());
    // A reload returning the same groups keeps the first open and the second closed.
    QVERIFY(m_settings->pricing()->priceTemplateList().first().showDetail);
    QVERIFY(!m_settings->pricing()->priceTemplateList().last().showDetail);
    // A failed reload leaves the list as it was.
    m_server->setScript("/setting/get_template_list", ScriptedHttpServer::answer(200, kRefused));
    m_settings->pricing()->getPriceTemplateList();
    QTRY_COMPARE(requestsTo("/setting/get_template_list").size(), 3);
    QVERIFY(settle());
    // A refused reload keeps the two groups.
    QCOMPARE(m_settings->pricing()->priceTemplateList().size(), 2);
}

void TestPricingController::signOutForgetsRulesAndTemplates()
{
    // Fills every part of both forms and the template list away from their defaults.
    fillTemplate();
    m_settings->pricing()->ruleSearchController.setText(QStringLiteral("价"));
    fillRule(*m_settings);
    m_settings->pricing()->setMemberPriceTabIndex(2);
    m_settings->pricing()->flipTemplateStatus();
    m_settings->pricing()->templateSortController.setText(QStringLiteral("4"));
    m_server->setScript("/setting/get_template_list",
        ScriptedHttpServer::answer(200, R"({"code":200,"info":[{"projectName":"羽毛球","templates":[]}]})"));
    m_settings->pricing()->getPriceTemplateList();
    QTRY_COMPARE(m_settings->pricing()->priceTemplateList().size(), 1);

    // Sign-out clears the account state through the registry.
    ControllerRegistry::clearAccountState();

    const SettingController &s = *m_settings;
    QVERIFY(s.pricing()->priceRuleList().isEmpty());
    QVERIFY(s.pricing()->ruleSelectItems().isEmpty());
    QCOMPARE(s.pricing()->ruleSearchController.text(), QString());
    QCOMPARE(s.pricing()->ruleNameController.text(), QString());
    QVERIFY(s.pricing()->ruleItemList().isEmpty());
    QVERIFY(s.pricing()->valueCardTypeList().isEmpty());
    QVERIFY(s.pricing()->countCardTypeList().isEmpty());
    QVERIFY(s.pricing()->hourCardTypeList().isEmpty());
    // The tab returns to 1, the tab an opening starts on, not 0.
    QCOMPARE(s.pricing()->memberPriceTabIndex(), 1);
    QVERIFY(s.pricing()->priceTemplateList().isEmpty());
    QCOMPARE(s.pricing()->templateNameController.text(), QString());
    QVERIFY(!PricingLogic::anyWeekTicked(s.pricing()->templateWeekList()));
    QVERIFY(s.pricing()->templateGroundList().isEmpty());
    QCOMPARE(s.pricing()->templateRuleName(), QString());
    QCOMPARE(s.pricing()->templateRuleId(), QString());
    // Status back on, its starting value.
    QVERIFY(s.pricing()->templateStatus());
    QCOMPARE(s.pricing()->templateSortController.text(), QString());
}

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestPricingController)
#include "test_pricing_controller.moc"
