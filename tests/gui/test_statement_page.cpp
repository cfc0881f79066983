/*
 * Qt Test suite that drives the statement page against a local scripted HTTP server. It checks
 * what the page asks for, what it shows, and how it handles keyboard and screen-reader access.
 * init starts the server, points NetworkTool at it, and scripts every statement endpoint with
 * canned JSON. It then builds a 1366x768 window holding a StatementIndexPage. Each test loads
 * through the page's controller, clicks tabs, segments, links and dialog buttons, and then
 * inspects three things: the requests the server recorded (path, query, body), the table model
 * cells, and focus or accessibility state. cleanup destroys the window first, lets pending work
 * settle, then resets the controller registry, the feedback recorder and the server.
 */
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "pages/primary/statement/content/card_operate_content.h"
#include "pages/primary/statement/content/statement_panel.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/primary/statement/statement_view.h"
#include "session/controller_registry.h"
#include "session/venue_catalogue.h"
#include "theme/kit_theme.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/condition_search_bar.h"
#include "widget/dialog_utils.h"
#include "widget/kit_popup_list.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/no_data_list.h"
#include "widget/paginator.h"
#include "widget/range_date_selector.h"
#include "widget/record_table.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// Two rows are sent but total is 61, so the pager counts from total rather than from the rows
// received: the load test expects 共61条 and four pages from this answer.
const QByteArray kIssuing = R"({"code":200,"total":61,"info":[
 {"realname":"张三","mobile":"13911112222","cardId":"KV0001","cardTypeName":"500元储值卡","price":500,
  "initialNum":500,"leftnumUnits":"元","paymentType":"现金","datetimeStart":"2024-03-05T10:00:00+08:00",
  "creator":"管理员","remark":"开卡送球拍一支"},
 {"realname":"李四","mobile":"13933334444","cardId":"KV0002","cardTypeName":"10次卡","price":300,
  "initialNum":10,"leftnumUnits":"次","paymentType":"微信","datetimeStart":"2024-03-04T16:20:00+08:00",
  "creator":"前台小王","remark":""}]})";
// The first row (oldNum 3, rechargeNum 10, unit 次) is what the recharge panel shows as 10次 and,
// summed, 13次.
const QByteArray kRecharge = R"({"code":200,"total":2,"info":[
 {"realName":"李四","mobile":"13933334444","cardId":"KV0002","cardTypeName":"10次卡","oldNum":3,"rechargeNum":10,
  "unit":"次","money":300,"paymentType":"微信","expiredDate":"2024-09-01T00:00:00+08:00",
  "createTime":"2024-03-05T10:30:00+08:00","creator":"管理员","remark":""},
 {"realName":"张三","mobile":"13911112222","cardId":"KV0001","cardTypeName":"500元储值卡","oldNum":400,
  "rechargeNum":100,"unit":"元","money":100,"paymentType":"现金","expiredDate":"2025-03-05T00:00:00+08:00",
  "createTime":"2024-03-05T11:00:00+08:00","creator":"管理员","remark":"活动充值"}]})";
// A single row, so in the read-only keyboard test Down cannot move off row 0 on the return list.
const QByteArray kReturn = R"({"code":200,"total":1,"info":[
 {"realName":"王五","mobile":"13955556666","cardId":"KV0003","cardTypeName":"20小时卡","returnNum":5,"unit":"小时",
  "returnMoney":30,"returnTime":"2024-03-05T12:00:00+08:00","operator":"管理员","remark":"搬家"}]})";
// Differences are traced in cardRowsShowTheirUnits: 100→80 元 gives -20.00元, 3→5 次 gives +2次, and
// 50→50 元 gives +0.00元. The third row carries no realName, so its name line is empty.
const QByteArray kAccountChange = R"({"code":200,"total":3,"info":[
 {"id":4,"cardId":"KV0001","cardTypeId":1,"realName":"张三","mobile":"13911112222","leftNumBefore":100,
  "leftNumAfter":80,"unit":"元","cardTypeName":"500元储值卡","createTime":"2024-03-05T13:00:00+08:00",
  "cratetor":"管理员","remark":"补录消费"},
 {"id":5,"cardId":"KV0002","cardTypeId":3,"realName":"李四","mobile":"13933334444","leftNumBefore":3,
  "leftNumAfter":5,"unit":"次","cardTypeName":"10次卡","createTime":"2024-03-05T13:10:00+08:00",
  "cratetor":"管理员","remark":""},
 {"id":6,"cardId":"KV0009","cardTypeId":1,"mobile":"13900000000","leftNumBefore":50,"leftNumAfter":50,
  "unit":"元","cardTypeName":"500元储值卡","createTime":"2024-03-05T13:20:00+08:00","cratetor":"管理员",
  "remark":""}]})";
// id 3 is what a revoke sends (id=3), while cardId 1001 is what the confirmation and details texts
// show; delayDays 30 appears as +30天.
const QByteArray kExtend = R"({"code":200,"total":1,"info":[
 {"id":3,"cardId":"1001","cardTypeId":1,"customerId":1,"orderId":"KP000003","realName":"张三",
  "mobile":"13911112222","cardTypeName":"500元储值卡","delayDays":30,
  "expirydateBefore":"2024-02-19T00:00:00+08:00","expirydateAfter":"2024-03-20T00:00:00+08:00","money":20,
  "cratetor":"管理员","createTime":"2024-03-05T14:00:00+08:00","remark":"顾客出差顺延","payMethod":"现金"}]})";
// startTime and endTime are seconds from midnight: 32400–36000 shows as 09:00-10:00 and
// 34200–37800 as 09:30-10:30. statusId -1 is the cancelled row, which gets no 取消 link and is what
// the 已取消 filter sends as status. Row 0 has a cardId and is shown as paid by 会员卡.
const QByteArray kBookings = R"({"code":200,"total":4,"info":[
 {"id":11,"groundName":"1号场","payId":"P1","projectName":"羽毛球","date":"2024-03-05","startTime":32400,
  "endTime":36000,"realName":"张三","mobile":"13911112222","cardId":"KV0001","realPrice":40,"payType":"",
  "operator":"管理员","statusId":2},
 {"id":12,"groundName":"2号场","payId":"P2","projectName":"羽毛球","date":"2024-03-05","startTime":64800,
  "endTime":68400,"realName":"王五","mobile":"13955556666","cardId":"","realPrice":80,"payType":"微信",
  "operator":"管理员","statusId":1},
 {"id":13,"groundName":"2号场","payId":"P3","projectName":"羽毛球","date":"2024-03-05","startTime":72000,
  "endTime":75600,"realName":"赵六","mobile":"13977778888","cardId":"","realPrice":80,"payType":"现金",
  "operator":"前台小王","statusId":-1},
 {"id":14,"groundName":"3号场","payId":"P4","projectName":"网球","date":"2024-03-06","startTime":34200,
  "endTime":37800,"realName":"孙七","mobile":"13988889999","cardId":"","realPrice":120.5,"payType":"现金",
  "operator":"管理员","statusId":3}]})";
// Also the fallback answer for any path without its own script, set in init before the per-path
// answers.
const QByteArray kEmpty = R"({"code":200,"total":0,"info":[]})";

// These three paths are kept as constants because tests count requests to them, not just script
// them.
const QByteArray kIssuingPath = "/statement/get_issuing_card_list";
const QByteArray kBookingPath = "/statement/get_booking_statement_list";
const QByteArray kExtendPath = "/statement/get_extend_card_list";

// Only id and name vary; the other fields are fixed. Ids 1 and 3 match cardTypeId in the canned
// rows, so choosing 10次卡 is expected to send cardTypeId=3.
CardTypeModel cardType(const QString &id, const QString &name)
{
    return CardTypeModel(id, QStringLiteral("1"), name, QStringLiteral("365"), QStringLiteral("500.00"),
        QStringLiteral("500"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("500"), QString());
}

// Parses the raw query the server recorded and returns one key fully decoded, so Chinese values
// such as 手机号 compare as plain text. A key that is absent gives an empty QString, which the status
// filter test relies on for 全部状态.
QString queryValue(const ScriptedHttpServer::Request &request, const QString &key)
{
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

// Every test runs between a fresh init and cleanup, so each one starts with a new server, new
// scripts, a new window and a new page.
class TestStatementPage : public QObject {
    Q_OBJECT
public:
    // Qt Test calls initMain before the application object is built, so the isolation is in place
    // before any Qt setup runs.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnCardOperationsWithTheChosenBodyOnly();
    void aTabTapReloadsEverythingASegmentTapNothing();
    void aPanelShownAnewStartsItsConditionAtTheFirst();
    // Rows for the data-driven test below; each row picks a segment, its panel, the path it loads
    // from, and the page that is expected afterwards.
    void cardTypeChoiceAtPageThree_data();
    void cardTypeChoiceAtPageThree();
    void bookingStatusSelect();
    void bookingRowsFollowTheirRules();
    void cardRowsShowTheirUnits();
    void cancelClosesTheConfirmationThatSentIt();
    void refusedRevokeKeepsItsConfirmation();
    void detailsShowTheExtension();
    void linksAreReachedWithTab();
    void reloadKeepsTheKeyboardOnItsRecord();
    void readOnlyListsAreOneTabStop_data();
    void readOnlyListsAreOneTabStop();
    void screenshots();

private:
    // Searches by object name anywhere under the window. It returns null when that panel is not
    // currently built, which is how the tests tell which body is shown.
    QWidget *panel(const QString &name) const { return m_window->findChild<QWidget *>(name); }
    // Returns null when the panel is absent, so callers can check with QVERIFY instead of
    // crashing.
    RecordTable *tableOf(const QString &panelName) const;
    void answerAll(bool withRows);
    void loadAndSettle();
    void clickTab(int index);
    void clickSegment(int index);
    void clickLink(const QString &panelName, int row, const QString &action);
    void chooseSelectItem(const QString &panelName, const QString &item);
    void grab(const QString &name);

    // The window owns the page through Qt parentage; m_page is a non-owning pointer, cleared in
    // cleanup when the window goes.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<QWidget> m_window;
    // Collects the toasts the page raises, which tests read through lastToast and toasts.
    std::unique_ptr<RecordingFeedback> m_feedback;
    StatementIndexPage *m_page = nullptr;
};

void TestStatementPage::init()
{
    m_server = std::make_unique<ScriptedHttpServer>();
    // The server has to be listening before its url() is handed to NetworkTool as the base for
    // every request.
    QVERIFY(m_server->listen());
    NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    // The catch-all answer is set first; answerAll then adds one answer per statement path.
    m_server->setScript(ScriptedHttpServer::answer(200, kEmpty));
    answerAll(true);
    // Card types are put in the catalogue before the page is constructed. The ids used here are
    // the ones the card-type filter sends.
    VenueCatalogue::instance().setEnabledCardTypesForTesting({cardType("1", "500元储值卡"), cardType("3", "10次卡")});
    m_feedback = std::make_unique<RecordingFeedback>();

    m_window = std::make_unique<QWidget>();
    // Window and page share one fixed size, which keeps widget sizes and screenshots the same from
    // run to run.
    m_window->resize(1366, 768);
    m_page = new StatementIndexPage(m_window.get());
    m_page->setGeometry(0, 0, 1366, 768);
    m_window->show();
    // Clicks and isVisible checks in the tests need a window that is actually on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestStatementPage::cleanup()
{
    // The window goes first, taking the page and everything it parented; settle then runs what is
    // still queued, before the shared registry and the server are torn down.
    m_window.reset();
    m_page = nullptr;
    QVERIFY(settle());
    ControllerRegistry::resetForTesting();
    m_feedback.reset();
    // The server is released last, after every widget that could send to it is gone.
    m_server.reset();
}

void TestStatementPage::answerAll(bool withRows)
{
    // With withRows false every list answers kEmpty; screenshots uses this for the empty-state
    // pass.
    const auto body = [withRows](const QByteArray &rows) { return withRows ? rows : kEmpty; };
    m_server->setScript(kIssuingPath, ScriptedHttpServer::answer(200, body(kIssuing)));
    m_server->setScript("/statement/get_recharge_card_list", ScriptedHttpServer::answer(200, body(kRecharge)));
    m_server->setScript("/statement/get_return_card_list", ScriptedHttpServer::answer(200, body(kReturn)));
    m_server->setScript("/statement/get_account_changed_list", ScriptedHttpServer::answer(200, body(kAccountChange)));
    m_server->setScript(kExtendPath, ScriptedHttpServer::answer(200, body(kExtend)));
    m_server->setScript(kBookingPath, ScriptedHttpServer::answer(200, body(kBookings)));
}

void TestStatementPage::loadAndSettle()
{
    // The spy is attached before loadData so no rowsChanged is missed. Six is the number of
    // scripted lists, and >= tolerates extra emissions.
    QSignalSpy answered(m_page->controller(), &StatementController::rowsChanged);
    m_page->controller()->loadData();
    QTRY_VERIFY(answered.count() >= 6);
}

RecordTable *TestStatementPage::tableOf(const QString &panelName) const
{
    QWidget *box = panel(panelName);
    return box ? box->findChild<RecordTable *>() : nullptr;
}

void TestStatementPage::clickTab(int index)
{
    // Looked up by object name each time, because a tab tap rebuilds the body below it.
    auto *tabs = m_window->findChild<MyTab *>(QStringLiteral("statementTab"));
    QVERIFY(tabs);
    // A tap reloads every list: their answers are in before the next step.
    QSignalSpy answered(m_page->controller(), &StatementController::rowsChanged);
    // The spy was created before the click for the same reason as in loadAndSettle.
    QTest::mouseClick(tabs->tab(index), Qt::LeftButton);
    QTRY_VERIFY(answered.count() >= 6);
    // A body put into a shown page shows from the next pass of the event loop.
    QTRY_VERIFY(m_window->findChild<StatementPanel *>() && m_window->findChild<StatementPanel *>()->isVisible());
}

void TestStatementPage::clickSegment(int index)
{
    auto *segment = m_window->findChild<MySegment *>(QStringLiteral("cardOperateSegment"));
    QVERIFY(segment);
    // Unlike a tab, a segment tap sends no request (aTabTapReloadsEverythingASegmentTapNothing
    // checks this), so only visibility is awaited.
    QTest::mouseClick(segment->segment(index), Qt::LeftButton);
    QTRY_VERIFY(m_window->findChild<StatementPanel *>() && m_window->findChild<StatementPanel *>()->isVisible());
}

void TestStatementPage::clickLink(const QString &panelName, int row, const QString &action)
{
    RecordTable *table = tableOf(panelName);
    QVERIFY(table);
    // Asked again each time: a refresh of the rows may move the links.
    QTRY_VERIFY2(RecordTableDriver::shows(table->view(), row, action), qPrintable(action));
    // The click is made only once the link has been found at that row.
    QVERIFY(RecordTableDriver::click(table->view(), row, action));
}

void TestStatementPage::chooseSelectItem(const QString &panelName, const QString &item)
{
    // panel() is assumed to exist here; callers pass a panel that is currently shown.
    auto *select = panel(panelName)->findChild<CommonSelectButton *>(QStringLiteral("filterSelect"));
    QVERIFY(select);
    // What a chosen entry runs, as the drop-down list runs it.
    const auto items = select->params().items.value_or(QList<SelectItem>());
    // Entries are matched by exact label, and the first match is run. A label that matches no
    // entry fails the test with its name.
    for (const SelectItem &entry : items) {
        if (entry.label == item) {
            entry.onChosen();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no entry %1").arg(item)));
}

void TestStatementPage::grab(const QString &name)
{
    // screenshotPath decides where the file goes; a failed save fails the test.
    QVERIFY(m_window->grab().save(screenshotPath(name)));
}

void TestStatementPage::opensOnCardOperationsWithTheChosenBodyOnly()
{
    // Nothing is asked before the shell loads the section.
    QVERIFY(settle());
    // Building the page alone must not reach the server.
    QCOMPARE(m_server->requests().size(), 0);
    // Of the card panels only the issuing one is built, and the booking panel is not built either.
    QVERIFY(panel(QStringLiteral("issuingPanel")));
    QVERIFY(!panel(QStringLiteral("venueBookingPanel")));
    for (const char *other : {"rechargePanel", "returnCardPanel", "accountChangePanel", "extendPanel"})
        QVERIFY2(!panel(QString::fromLatin1(other)), other);
    // Before the first load: empty, 共0条, one page.
    RecordTable *table = tableOf(QStringLiteral("issuingPanel"));
    QVERIFY(table->noDataList()->isVisible());
    QCOMPARE(table->paginator()->totalLabel()->text(), QStringLiteral("共0条"));
    // The pager shows one page even when the total is zero.
    QCOMPARE(table->paginator()->pages(), 1);

    // After the load, kIssuing's total of 61 drives the label and page count, while the model
    // holds only the two rows sent.
    loadAndSettle();
    QVERIFY(!table->noDataList()->isVisible());
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->paginator()->totalLabel()->text(), QStringLiteral("共61条"));
    QCOMPARE(table->paginator()->pages(), 4);
}

void TestStatementPage::aTabTapReloadsEverythingASegmentTapNothing()
{
    loadAndSettle();
    const qsizetype before = m_server->requests().size();
    // Segment 4 is the extension list; the data loaded before is reused.
    clickSegment(4);
    QVERIFY(settle());
    QCOMPARE(m_server->requests().size(), before); // nothing was asked
    QVERIFY(panel(QStringLiteral("extendPanel")));
    QVERIFY(!panel(QStringLiteral("issuingPanel")));
    // The controller remembers the segment index, which is what lets tab 0 bring back the
    // extension panel later.
    QCOMPARE(m_page->controller()->cardOperateIndex(), 4);

    // A tab tap reloads all six lists and replaces the card-operation content with the booking
    // panel.
    clickTab(1);
    QTRY_COMPARE(m_server->requests().size(), before + 6);
    QVERIFY(panel(QStringLiteral("venueBookingPanel")));
    QVERIFY(!m_window->findChild<CardOperateContent *>());
    // Also the tab already shown.
    clickTab(1);
    // Tapping the tab already shown still reloads all six lists; settle followed by an exact count
    // proves nothing more was sent.
    QTRY_COMPARE(m_server->requests().size(), before + 6 + 6);
    QVERIFY(settle());
    QCOMPARE(m_server->requests().size(), before + 6 + 6);
    // Back on the card operations, the segment chosen before.
    clickTab(0);
    // Returning to tab 0 rebuilds the extension panel from the remembered index rather than
    // starting at issuing.
    QVERIFY(panel(QStringLiteral("extendPanel")));
}

void TestStatementPage::aPanelShownAnewStartsItsConditionAtTheFirst()
{
    loadAndSettle();
    auto *bar = panel(QStringLiteral("issuingPanel"))->findChild<ConditionSearchBar *>();
    QVERIFY(bar);
    // The bar's own condition, as its select sets it.
    const auto conditions = bar->conditionSelect()->params().items.value();
    // Entry 1 of the condition select is 手机号.
    conditions.at(1).onChosen();
    QCOMPARE(bar->condition(), QStringLiteral("手机号"));
    // The text is set on the controller's input for the issuing list, which is the input the
    // search button reads.
    m_page->controller()->searchInput(StatementList::Issuing)->setText(QStringLiteral("138"));
    const qsizetype sent = m_server->requestsTo(kIssuingPath).size();
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    // Exactly one issuing request follows the search click, and it carries the chosen condition as
    // searchType.
    QTRY_COMPARE(m_server->requestsTo(kIssuingPath).size(), sent + 1);
    QCOMPARE(
        queryValue(m_server->requestsTo(kIssuingPath).last(), QStringLiteral("searchType")), QStringLiteral("手机号"));

    // Leaving the segment and coming back rebuilds the issuing panel.
    clickSegment(1);
    clickSegment(0);
    bar = panel(QStringLiteral("issuingPanel"))->findChild<ConditionSearchBar *>();
    // The new bar shows its first condition, 姓名, while the controller still holds 手机号 and 138 from
    // before.
    QCOMPARE(bar->condition(), QStringLiteral("姓名"));
    QCOMPARE(m_page->controller()->issuing().searchType(), QStringLiteral("手机号"));
    QCOMPARE(m_page->controller()->issuing().searchInput.text(), QStringLiteral("138"));
}

void TestStatementPage::cardTypeChoiceAtPageThree_data()
{
    QTest::addColumn<int>("segment");
    QTest::addColumn<QString>("panelName");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("askedPage");
    QTest::addColumn<int>("barPage");
    // The issuing list goes back to page 0 on a card-type choice, while the return list stays on
    // page 2; both the request and the page bar follow the same rule.
    QTest::addRow("issues start over") << 0 << "issuingPanel" << kIssuingPath << "0" << 0;
    QTest::addRow("returns keep the page")
        << 2 << "returnCardPanel" << QByteArray("/statement/get_return_card_list") << "2" << 2;
}

void TestStatementPage::cardTypeChoiceAtPageThree()
{
    QFETCH(int, segment);
    QFETCH(QString, panelName);
    QFETCH(QByteArray, path);
    QFETCH(QString, askedPage);
    QFETCH(int, barPage);
    // Whichever list is under test gets a 61-row total, so a third page button exists to click.
    m_server->setScript(path, ScriptedHttpServer::answer(200, kIssuing)); // 61 rows: four pages
    loadAndSettle();
    clickSegment(segment);
    RecordTable *table = tableOf(panelName);
    const qsizetype loads = m_server->requestsTo(path).size();
    // Page button 2 sends page=2 in the query.
    QTest::mouseClick(table->paginator()->pageBar()->pageButton(2), Qt::LeftButton);
    QTRY_COMPARE(m_server->requestsTo(path).size(), loads + 1);
    QCOMPARE(queryValue(m_server->requestsTo(path).last(), QStringLiteral("page")), QStringLiteral("2"));

    const qsizetype before = m_server->requestsTo(path).size();
    chooseSelectItem(panelName, QStringLiteral("10次卡"));
    // One load, no more.
    QTRY_COMPARE(m_server->requestsTo(path).size(), before + 1);
    // Settling and then counting again shows the choice caused only one load, not a second one.
    QVERIFY(settle());
    const auto asked = m_server->requestsTo(path);
    QCOMPARE(asked.size(), before + 1);
    QCOMPARE(queryValue(asked.last(), QStringLiteral("page")), askedPage);
    // 10次卡 was registered with id 3 in init.
    QCOMPARE(queryValue(asked.last(), QStringLiteral("cardTypeId")), QStringLiteral("3"));
    QCOMPARE(table->paginator()->pageBar()->currentPage(), barPage);
    auto *select = panel(panelName)->findChild<CommonSelectButton *>(QStringLiteral("filterSelect"));
    QCOMPARE(select->faceText(), QStringLiteral("10次卡"));
}

void TestStatementPage::bookingStatusSelect()
{
    clickTab(1);
    auto *select = panel(QStringLiteral("venueBookingPanel"))->findChild<CommonSelectButton *>("filterSelect");
    // The status filter has a fixed 130x30 size and shows a muted 状态 until something is chosen.
    QCOMPARE(select->size(), QSize(130, 30));
    QCOMPARE(select->faceText(), QStringLiteral("状态"));
    QCOMPARE(select->faceTextColor(), KitTheme::textMuted);
    QStringList labels;
    for (const SelectItem &item : select->params().items.value())
        labels << item.label;
    QCOMPARE(labels, QStringList({"全部状态", "已付款", "未支付", "已取消"}));
    const qsizetype loads = m_server->requestsTo(kBookingPath).size();
    chooseSelectItem(QStringLiteral("venueBookingPanel"), QStringLiteral("已取消"));
    QTRY_COMPARE(m_server->requestsTo(kBookingPath).size(), loads + 1);
    QCOMPARE(select->faceText(), QStringLiteral("已取消"));
    // 已取消 sends status=-1, the same value as statusId of the cancelled booking in kBookings.
    QCOMPARE(queryValue(m_server->requestsTo(kBookingPath).last(), QStringLiteral("status")), QStringLiteral("-1"));
    chooseSelectItem(QStringLiteral("venueBookingPanel"), QStringLiteral("全部状态"));
    QTRY_COMPARE(m_server->requestsTo(kBookingPath).size(), loads + 2);
    QCOMPARE(select->faceText(), QStringLiteral("全部状态"));
    // 全部状态 sends no status value, so queryValue returns an empty string.
    QCOMPARE(queryValue(m_server->requestsTo(kBookingPath).last(), QStringLiteral("status")), QString());

    auto *range = panel(QStringLiteral("venueBookingPanel"))->findChild<RangeDateSelector *>();
    QVERIFY(range);
    QCOMPARE(range->startText(), QStringLiteral("开始日期"));
    auto *bar = panel(QStringLiteral("venueBookingPanel"))->findChild<ConditionSearchBar *>();
    // The booking search field is 170 pixels wide.
    QCOMPARE(bar->field()->width(), 170);
}

void TestStatementPage::bookingRowsFollowTheirRules()
{
    clickTab(1);
    QVERIFY(settle());
    RecordTable *table = tableOf(QStringLiteral("venueBookingPanel"));
    // Four bookings in ten columns.
    QCOMPARE(table->model()->rowCount(), 4);
    QCOMPARE(table->model()->columnCount(), 10);
    const auto cell = [table](int row, int column) { return table->model()->index(row, column); };
    // Row 0's 32400–36000 seconds are shown with its date as 2024-03-05 09:00-10:00.
    QCOMPARE(cell(0, 2).data().toString(), QStringLiteral("2024-03-05 09:00-10:00"));
    QCOMPARE(cell(3, 2).data().toString(), QStringLiteral("2024-03-06 09:30-10:30"));
    QCOMPARE(cell(1, 4).data().toString(), QStringLiteral("--"));
    QCOMPARE(cell(0, 6).data().toString(), QStringLiteral("会员卡"));
    // realPrice 120.5 is shown with two decimals and 元.
    QCOMPARE(cell(3, 5).data().toString(), QStringLiteral("120.50元"));
    // Tones come from statusId: 2 shows red, -1 shows blue, and 3 shows dark grey, each checked
    // through the delegate's colour mapping.
    QCOMPARE(RecordDelegate::toneColor(CellTone(cell(0, 8).data(RowTableModel::ToneRole).toInt())),
        QColor(0xFF, 0x00, 0x00));
    QCOMPARE(RecordDelegate::toneColor(CellTone(cell(2, 8).data(RowTableModel::ToneRole).toInt())),
        QColor(0x00, 0x6E, 0xF8));
    QCOMPARE(RecordDelegate::toneColor(CellTone(cell(3, 8).data(RowTableModel::ToneRole).toInt())),
        QColor(0x33, 0x33, 0x33));
    // "取消" on every booking but the cancelled one.
    QVERIFY(table->view()->control(0, QStringLiteral("取消")).isValid());
    QVERIFY(table->view()->control(1, QStringLiteral("取消")).isValid());
    QVERIFY(!table->view()->control(2, QStringLiteral("取消")).isValid());
    QVERIFY(table->view()->control(3, QStringLiteral("取消")).isValid());
}

void TestStatementPage::cardRowsShowTheirUnits()
{
    loadAndSettle();
    clickSegment(3);
    RecordTable *table = tableOf(QStringLiteral("accountChangePanel"));
    // table is captured by reference, so reassigning it further down makes cell read the recharge
    // table.
    const auto cell = [&table](int row, int column) { return table->model()->index(row, column).data().toString(); };
    QCOMPARE(cell(0, 3), QStringLiteral("-20.00元"));
    QCOMPARE(cell(0, 4), QStringLiteral("80.00元"));
    QCOMPARE(cell(1, 3), QStringLiteral("+2次"));
    QCOMPARE(cell(2, 3), QStringLiteral("+0.00元"));
    // No member name: an empty name line above the mobile number.
    QCOMPARE(cell(2, 0), QString());
    // The mobile number is on the second line of the same cell.
    QCOMPARE(table->model()->index(2, 0).data(RowTableModel::SecondLineRole).toString(), QStringLiteral("13900000000"));
    clickSegment(1);
    table = tableOf(QStringLiteral("rechargePanel"));
    QCOMPARE(cell(0, 3), QStringLiteral("10次"));
    // 13次 is oldNum 3 plus rechargeNum 10.
    QCOMPARE(cell(0, 4), QStringLiteral("13次"));
}

void TestStatementPage::cancelClosesTheConfirmationThatSentIt()
{
    clickTab(1);
    QVERIFY(settle());
    m_server->setScript(
        "/statement/cancel_consume", ScriptedHttpServer::answer(200, R"({"code":200,"info":"取消成功"})", 300));
    // Row 1 is booking id 12 with payId P2, which is what the cancel body sends.
    clickLink(QStringLiteral("venueBookingPanel"), 1, QStringLiteral("取消"));
    QPointer<DialogLayer> confirmation = AlertDialogUtil::topmost(m_window.get());
    QVERIFY(confirmation);
    QCOMPARE(confirmation->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
        QStringLiteral("是否要取消该订场?"));
    QTest::mouseClick(confirmation->findChild<QAbstractButton *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    // Another layer opened over it while the command is out stays open.
    QPointer<DialogLayer> other = AlertDialogUtil::show(
        QStringLiteral("另一层"), m_window.get(), [] {}, QStringLiteral("另一个"));
    QTRY_VERIFY(m_server->requestsTo("/statement/cancel_consume").size() == 1);
    // Counts are taken once the cancel request is in, so the reload that follows the answer can be
    // counted exactly.
    const qsizetype bookingLoads = m_server->requestsTo(kBookingPath).size();
    const qsizetype allBefore = m_server->requests().size();
    // Closed, and deleted soon after.
    QTRY_VERIFY(!confirmation || confirmation->isClosed());
    QVERIFY(other && !other->isClosed());
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("取消成功"));
    // The body is form-encoded with the booking id and payId.
    QCOMPARE(m_server->requestsTo("/statement/cancel_consume").first().body, QByteArray("id=12&payId=P2"));
    // Only the booking list, once.
    QTRY_COMPARE(m_server->requestsTo(kBookingPath).size(), bookingLoads + 1);
    QVERIFY(settle());
    // Apart from the booking reload, nothing else was sent after the cancel.
    QCOMPARE(m_server->requests().size(), allBefore + 1);
    // The extra layer is closed by hand, since nothing else closes it.
    other->dismiss();
}

void TestStatementPage::refusedRevokeKeepsItsConfirmation()
{
    loadAndSettle();
    clickSegment(4);
    m_server->setScript(
        "/statement/cancel_extend", ScriptedHttpServer::answer(200, R"({"code":409,"info":"该延期已撤销"})"));
    clickLink(QStringLiteral("extendPanel"), 0, QStringLiteral("撤销"));
    QPointer<DialogLayer> confirmation = AlertDialogUtil::topmost(m_window.get());
    QVERIFY(confirmation);
    QCOMPARE(confirmation->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
        QStringLiteral("是否撤销卡号:1001的延卡?"));
    const qsizetype loads = m_server->requestsTo(kExtendPath).size();
    QTest::mouseClick(confirmation->findChild<QAbstractButton *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    // The server's info text becomes an error toast.
    QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("该延期已撤销"));
    QCOMPARE(m_feedback->toasts.last().kind, Feedback::ToastKind::Error);
    // The confirmation stays open after a refusal, and the extension list is not reloaded.
    QVERIFY(!confirmation->isClosed());
    // The revoke sends the record id 3, not the card number 1001 shown to the user.
    QCOMPARE(m_server->requestsTo("/statement/cancel_extend").first().body, QByteArray("id=3"));
    QVERIFY(settle());
    QCOMPARE(m_server->requestsTo(kExtendPath).size(), loads);
    confirmation->dismiss();
}

void TestStatementPage::detailsShowTheExtension()
{
    loadAndSettle();
    clickSegment(4);
    const qsizetype before = m_server->requests().size();
    clickLink(QStringLiteral("extendPanel"), 0, QStringLiteral("详情"));
    DialogLayer *details = AlertDialogUtil::topmost(m_window.get());
    QVERIFY(details);
    // The details dialog is a 500x300 card with a title and no confirm or cancel button.
    QCOMPARE(details->card()->size(), QSize(500, 300));
    QCOMPARE(details->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("延期详情"));
    QVERIFY(!details->findChild<QWidget *>(QStringLiteral("dialogConfirm")));
    QVERIFY(!details->findChild<QWidget *>(QStringLiteral("dialogCancel")));
    QStringList texts;
    for (QLabel *label : details->findChild<QWidget *>(QStringLiteral("delayInfoDetail"))->findChildren<QLabel *>())
        texts << label->text();
    // The dates show only their date part, and delayDays is shown as +30天.
    for (const char *expected : {"会员卡号: ", "1001", "卡种名称: ", "延期天数: ", "+30天", "操作前到期: ",
             "2024-02-19", "操作后到期: ", "2024-03-20", "   支付方式: ", "现金", "备      注: ", "顾客出差顺延"})
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(settle());
    // The dialog is filled from the row already loaded, without a request.
    QCOMPARE(m_server->requests().size(), before); // nothing was asked
    // With no buttons to press, cancel() closes it.
    details->cancel();
}

void TestStatementPage::linksAreReachedWithTab()
{
    loadAndSettle();
    clickSegment(4);
    RecordTable *table = tableOf(QStringLiteral("extendPanel"));
    RecordTableView *rows = table->view();
    // Both controls belong to row 0; they are compared against the focused control below.
    const RecordControl revoke = rows->control(0, QStringLiteral("撤销"));
    const RecordControl details = rows->control(0, QStringLiteral("详情"));
    QTRY_VERIFY(RecordTableDriver::shows(rows, 0, QStringLiteral("撤销")));
    // After the search bar's "查询" comes the row's first link, then its second,
    // then the pager. The links are the table's: Tab reaches the table with
    // the first link, the arrow goes on to the second.
    auto *bar = panel(QStringLiteral("extendPanel"))->findChild<ConditionSearchBar *>();
    // Keyboard focus lives in the active window only.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Focus is put on 查询 first, so the Tab that follows shows the order the user meets.
    bar->searchButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar->searchButton(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), rows);
    // Entering the table by Tab focuses its first link, 撤销.
    QCOMPARE(rows->focusedControl(), revoke);
    QTest::keyClick(rows, Qt::Key_Right);
    QCOMPARE(rows->focusedControl(), details);
    // Enter on the focused link works it.
    QTest::keyClick(rows, Qt::Key_Return);
    QTRY_VERIFY(AlertDialogUtil::topmost(m_window.get()));
    AlertDialogUtil::topmost(m_window.get())->cancel();
    QTRY_COMPARE(QApplication::focusWidget(), rows);
    // From the table on to the pager.
    QTest::keyClick(rows, Qt::Key_Tab);
    // The next Tab leaves the table for a widget inside the pager.
    QTRY_VERIFY(table->paginator()->isAncestorOf(QApplication::focusWidget()));
}

// A list loaded again for the same page is taken in place: the keyboard
// stays on the link it was on; another page is a new list, where the same
// record is found again.
void TestStatementPage::reloadKeepsTheKeyboardOnItsRecord()
{
    loadAndSettle();
    clickSegment(4);
    RecordTableView *rows = tableOf(QStringLiteral("extendPanel"))->view();
    QTRY_VERIFY(RecordTableDriver::shows(rows, 0, QStringLiteral("详情")));
    // The tester checks that every model change during the reloads below is consistent, and
    // reports through QtTest.
    QAbstractItemModelTester tester(rows->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Counting resets tells an update in place apart from a new list.
    QSignalSpy resets(rows->model(), &QAbstractItemModel::modelReset);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    rows->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), rows);
    // Left then Right leaves the keyboard on 详情 whichever link it started on.
    QTest::keyClick(rows, Qt::Key_Left);
    QTest::keyClick(rows, Qt::Key_Right);
    const RecordControl details = rows->control(0, QStringLiteral("详情"));
    QCOMPARE(rows->focusedControl(), details);

    QSignalSpy answered(m_page->controller(), &StatementController::rowsChanged);
    // The same page is loaded again: no reset is expected, and focus stays on the same link.
    m_page->controller()->list(StatementList::Extend).load();
    QVERIFY(answered.wait(kWaitBoundMs));
    QCOMPARE(resets.size(), 0);
    QCOMPARE(rows->focusedControl(), details);

    // Another page resets the model once. The server answers with the same row, so the record is
    // found again and focus returns to its 详情.
    m_page->controller()->choosePage(StatementList::Extend, 1);
    QVERIFY(answered.wait(kWaitBoundMs));
    QCOMPARE(resets.size(), 1);
    QCOMPARE(QApplication::focusWidget(), rows);
    QCOMPARE(rows->focusedControl(), details);
}

void TestStatementPage::readOnlyListsAreOneTabStop_data()
{
    QTest::addColumn<int>("segment");
    QTest::addColumn<QString>("panelName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<int>("rowBelow");
    QTest::addRow("issue") << 0 << "issuingPanel"
                           << "发卡"
                           << "张三" << 1;
    QTest::addRow("recharge") << 1 << "rechargePanel"
                              << "会员充值"
                              << "李四" << 1;
    // The return list has only one row, so Down stays at row 0.
    QTest::addRow("return, one row") << 2 << "returnCardPanel"
                                     << "退卡"
                                     << "王五" << 0;
    QTest::addRow("balance change") << 3 << "accountChangePanel"
                                    << "余额变动"
                                    << "张三" << 1;
}

// A list of rows without links is one Tab stop too: Tab reaches it after
// "查询", Up and Down move the chosen row, and a screen reader is told of the
// row reached, by its texts; Tab goes on.
void TestStatementPage::readOnlyListsAreOneTabStop()
{
    QFETCH(int, segment);
    QFETCH(QString, panelName);
    QFETCH(QString, title);
    QFETCH(QString, firstRow);
    QFETCH(int, rowBelow);
    loadAndSettle();
    clickSegment(segment);
    RecordTable *table = tableOf(panelName);
    QVERIFY(table);
    RecordTableView *rows = table->view();
    QTRY_VERIFY(rows->isVisible() && rows->model()->rowCount() > 0);
    // Row 0 has no controls, which is what makes this a read-only list.
    QVERIFY(rows->controls(0).isEmpty());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(rows);
    // The accessible name of the list is the panel's title.
    QCOMPARE(face->text(QAccessible::Name), title);

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *bar = panel(panelName)->findChild<ConditionSearchBar *>();
    bar->searchButton()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), bar->searchButton());
    QTest::keyClick(bar->searchButton(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), rows);
    // Entering by Tab puts the focus on row 0 with no control focused.
    QCOMPARE(rows->focusedRow(), 0);
    QVERIFY(!rows->focusedControl().isValid());
    // The screen reader sees a focused Row child whose name starts with the member name.
    QAccessibleInterface *reached = face->focusChild();
    QVERIFY(reached);
    QCOMPARE(reached->role(), QAccessible::Row);
    QVERIFY2(reached->text(QAccessible::Name).startsWith(firstRow), qPrintable(reached->text(QAccessible::Name)));
    QVERIFY(reached->state().focused);

    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(rows->focusedRow(), rowBelow);
    QCOMPARE(rows->currentIndex().row(), rowBelow);
    // Down moves the current index and the selection together, and the accessible focus child
    // takes that row's text.
    QVERIFY(rows->selectionModel()->isRowSelected(rowBelow, {}));
    QCOMPARE(face->focusChild()->text(QAccessible::Name), rows->rowText(rowBelow));
    QTest::keyClick(rows, Qt::Key_Up);
    QCOMPARE(rows->focusedRow(), 0);
    QCOMPARE(face->focusChild()->text(QAccessible::Name), rows->rowText(0));
    QTest::keyClick(rows, Qt::Key_Tab);
    // Tab leaves the list rather than stepping through its rows.
    QTRY_VERIFY(QApplication::focusWidget() != rows);
}

void TestStatementPage::screenshots()
{
    const QStringList panels
        = {"issuingPanel", "rechargePanel", "returnCardPanel", "accountChangePanel", "extendPanel"};
    // Two passes: every card panel and the booking panel, first with rows and then empty.
    for (bool withRows : {true, false}) {
        answerAll(withRows);
        loadAndSettle();
        const QString suffix = withRows ? QStringLiteral("full") : QStringLiteral("empty");
        for (int i = 0; i < panels.size(); ++i) {
            // Each card segment from 0 to 4, matching the order in panels.
            clickSegment(i);
            QVERIFY(panel(panels.at(i)));
            grab(QStringLiteral("statement_%1_%2.png").arg(panels.at(i), suffix));
        }
        clickTab(1);
        QVERIFY(settle());
        grab(QStringLiteral("statement_venueBookingPanel_%1.png").arg(suffix));
        // Back to tab 0 so the next pass starts from the card operations.
        clickTab(0);
        QVERIFY(settle());
    }
    // Rows are restored before the dialog screenshots, because each dialog is opened from a row
    // link.
    answerAll(true);
    loadAndSettle();
    clickSegment(4);
    clickLink(QStringLiteral("extendPanel"), 0, QStringLiteral("撤销"));
    grab(QStringLiteral("statement_revoke_confirmation.png"));
    // Each dialog is cancelled before the next link is clicked, so topmost returns the new one.
    AlertDialogUtil::topmost(m_window.get())->cancel();
    clickLink(QStringLiteral("extendPanel"), 0, QStringLiteral("详情"));
    grab(QStringLiteral("statement_extension_details.png"));
    AlertDialogUtil::topmost(m_window.get())->cancel();
    clickTab(1);
    QVERIFY(settle());
    clickLink(QStringLiteral("venueBookingPanel"), 0, QStringLiteral("取消"));
    grab(QStringLiteral("statement_cancel_confirmation.png"));
    AlertDialogUtil::topmost(m_window.get())->cancel();
}

// QTEST_MAIN builds the application, calls initMain beforehand, and runs every private slot as a
// test; the moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestStatementPage)
#include "test_statement_page.moc"
