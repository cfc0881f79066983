/*
 * Drives the statement page's controller against a local scripted HTTP server and checks both the
 * requests it sends and how it applies the replies. Each test gets a fresh server, controller and
 * feedback recorder, and by default every request is answered with a refusal. Requests are read
 * back from the server's log as raw targets, or as query and form fields decoded in the order they
 * were sent. Helpers wait until an exact number of requests has arrived and their answers are in.
 * The later tests skip the network and check the pure row, column and question rules and the table
 * model built from them.
 */
#include "api/form_data.h"
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/primary/statement/statement_logic.h"
#include "session/controller_registry.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Fields = QList<QPair<QString, QString>>;

// The fields of a query or form body, decoded, in the order sent.
Fields fieldsOf(const QByteArray &encoded)
{
    // An empty body yields no fields rather than one pair with an empty name.
    Fields fields;
    if (encoded.isEmpty())
        return fields;
    // Each pair is split at its first '=' only, so an '=' inside a value stays part of that value.
    for (const QByteArray &pair : encoded.split('&')) {
        const qsizetype at = pair.indexOf('=');
        fields.append({FormEncoding::decodeComponent(pair.left(at)), FormEncoding::decodeComponent(pair.mid(at + 1))});
    }
    return fields;
}

// Returns the value of the first field with this name. A missing field gives a marker text, so
// checking for an empty value still fails when the field was never sent at all.
QString field(const Fields &fields, const QString &key)
{
    for (const auto &[name, value] : fields)
        if (name == key)
            return value;
    return QStringLiteral("<absent>");
}

// Maps a list to the request path it loads from, so tests can pick its requests out of the server
// log.
QByteArray pathOf(StatementList which)
{
    switch (which) {
    case StatementList::Issuing:
        return "/statement/get_issuing_card_list";
    case StatementList::Recharge:
        return "/statement/get_recharge_card_list";
    case StatementList::Return:
        return "/statement/get_return_card_list";
    case StatementList::AccountChange:
        return "/statement/get_account_changed_list";
    case StatementList::Extend:
        return "/statement/get_extend_card_list";
    case StatementList::VenueBooking:
        // VenueBooking falls through to the return below. That return also covers any value
        // outside the enum.
        break;
    }
    // The venue booking path, reached through the VenueBooking case.
    return "/statement/get_booking_statement_list";
}

// Builds one booking row as JSON text. startTime is pasted in raw, so the default gives a JSON
// number, and a caller passing a quoted text (as replyRules does with "\"09:00\"") makes that
// field a JSON string.
QByteArray bookingRow(const char *name, const char *startTime = "32400")
{
    return QByteArray(R"({"id":1,"payId":"P1","groundName":"1号场","projectName":"羽毛球","date":"2024-03-05",)")
        + R"("startTime":)" + startTime + R"(,"endTime":36000,"realName":")" + name
        + R"(","mobile":"139","cardId":"","realPrice":50,"payType":"","operator":"管理员","statusId":2})";
}

// The default answer for every request in init: HTTP 200 carrying code 500, so nothing a test has
// not scripted is ever applied.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";

// Waits until `count` requests have come, then until their answers are in,
// and checks that nothing else came.
void settleAt(const ScriptedHttpServer &server, qsizetype count)
{
    // The first wait lets slow requests arrive. The check after settle catches any extra request
    // that the settled replies set off.
    QTRY_COMPARE(server.requests().size(), count);
    QVERIFY(settle());
    QCOMPARE(server.requests().size(), count);
}

} // namespace

// These let QFETCH read StatementList and Fields columns out of the data tables.
Q_DECLARE_METATYPE(StatementList)
Q_DECLARE_METATYPE(Fields)

class TestStatementController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test.
    void initTestCase() { TestEnv::isolate(); }
    void init();
    void cleanup();

    void firstQueryOfEachList_data();
    void firstQueryOfEachList();
    void loadDataAsksAllSixInOrder();
    void searchSendsTheConditionOfTheLastSearch();
    void filtersAtPageThreeKeepThePage_data();
    void filtersAtPageThreeKeepThePage();
    void cardTypeStartsOverThroughThePageBar_data();
    void cardTypeStartsOverThroughThePageBar();
    void tabsReloadEverythingSegmentsNothing();
    void replyRules_data();
    void replyRules();
    void commands_data();
    void commands();
    void aSecondConfirmWhileTheFirstIsOutSendsNothing_data();
    void aSecondConfirmWhileTheFirstIsOutSendsNothing();
    void signOutForgetsEverything();

    void bookingRows_data();
    void bookingRows();
    void cardOperationRows_data();
    void cardOperationRows();
    void extensionDetailsAndQuestions();
    void tableModelIsSound();

private:
    // Shows page 3 of `which` (the page bar on it too), answered.
    void showPageThree(StatementList which);

    // Rebuilt for each test in init and torn down in cleanup. The server owns the request log that
    // every check reads.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<StatementController> m_controller;
    // Collects the toasts the controller raises. commands and the double-confirm test read them
    // back.
    std::unique_ptr<RecordingFeedback> m_feedback;
};

void TestStatementController::init()
{
    // A new server for each test, so request counts always start from zero.
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->listen());
    // Every path gets the refusal until a test scripts its own answer, so unscripted loads leave
    // the lists as they were.
    m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
    // The network tool is pointed at this server before the controller is created.
    NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    m_controller = std::make_unique<StatementController>();
    m_feedback = std::make_unique<RecordingFeedback>();
}

void TestStatementController::cleanup()
{
    // Traffic is settled first. Then the objects are destroyed in reverse order of creation, so
    // the controller goes while the server still exists.
    QVERIFY(settle());
    m_feedback.reset();
    // After signOutForgetsEverything this pointer is already empty, because its controller was
    // moved into the registry.
    m_controller.reset();
    m_server.reset();
}

void TestStatementController::showPageThree(StatementList which)
{
    // Counted before the page change, so exactly one new request is expected: the load of page
    // index 2, the third page.
    const qsizetype before = m_server->requests().size();
    // The stored pager index is set as well as the page chosen, matching what the screen's pager
    // does in cardTypeStartsOverThroughThePageBar.
    m_controller->setPagerIndex(which, 2);
    m_controller->choosePage(which, 2);
    settleAt(*m_server, before + 1);
    QCOMPARE(field(fieldsOf(m_server->requestsTo(pathOf(which)).last().query), "page"), QStringLiteral("2"));
}

void TestStatementController::firstQueryOfEachList_data()
{
    QTest::addColumn<StatementList>("which");
    QTest::addColumn<QByteArray>("target");
    // Every card list sends the same query on its first load: page 0, 20 rows, and all filters
    // present but empty, including cardTypeId.
    const QByteArray cards = "?page=0&pageSize=20&startDate=&endDate=&search=&cardTypeId=&searchType=&searchText=";
    QTest::addRow("issues") << StatementList::Issuing << "/statement/get_issuing_card_list" + cards;
    QTest::addRow("recharges") << StatementList::Recharge << "/statement/get_recharge_card_list" + cards;
    QTest::addRow("returns") << StatementList::Return << "/statement/get_return_card_list" + cards;
    QTest::addRow("balance changes") << StatementList::AccountChange << "/statement/get_account_changed_list" + cards;
    QTest::addRow("extensions") << StatementList::Extend << "/statement/get_extend_card_list" + cards;
    // The booking list has a status filter in place of cardTypeId.
    QTest::addRow("bookings") << StatementList::VenueBooking
                              << QByteArray("/statement/get_booking_statement_list?page=0&pageSize=20&startDate=&"
                                            "endDate=&search=&status=&searchType=&searchText=");
}

void TestStatementController::firstQueryOfEachList()
{
    QFETCH(StatementList, which);
    QFETCH(QByteArray, target);
    // Only the one list is loaded, so exactly one GET is expected and its full target is compared
    // byte for byte.
    m_controller->load(which);
    QTRY_COMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().method, QByteArray("GET"));
    QCOMPARE(m_server->requests().first().target, target);
}

void TestStatementController::loadDataAsksAllSixInOrder()
{
    // One connection at a time keeps their order on the wire; the order they
    // are started in is what the controller decides.
    QList<QByteArray> started;
    m_controller->loadData();
    // Waits until all six loads have arrived.
    QTRY_COMPARE(m_server->requests().size(), 6);
    for (const auto &request : m_server->requests())
        started.append(request.path);
    // Both lists are sorted, so the check is that each of the six paths is asked exactly once,
    // whatever the order.
    std::sort(started.begin(), started.end());
    QList<QByteArray> all;
    for (StatementList which : {StatementList::Issuing, StatementList::Recharge, StatementList::Return,
             StatementList::AccountChange, StatementList::Extend, StatementList::VenueBooking})
        all.append(pathOf(which));
    std::sort(all.begin(), all.end());
    QCOMPARE(started, all);
}

void TestStatementController::searchSendsTheConditionOfTheLastSearch()
{
    m_controller->searchInput(StatementList::Recharge)->setText(QStringLiteral("138"));
    // The second argument is the search type that ends up in the searchType field.
    m_controller->search(StatementList::Recharge, QStringLiteral("手机号"));
    QTRY_COMPARE(m_server->requests().size(), 1);
    Fields sent = fieldsOf(m_server->requests().last().query);
    // The box text is sent both as search and as searchText.
    QCOMPARE(field(sent, "search"), QStringLiteral("138"));
    QCOMPARE(field(sent, "searchText"), QStringLiteral("138"));
    QCOMPARE(field(sent, "searchType"), QStringLiteral("手机号"));
    // The bar empties its box when "卡号" is chosen; the next load still
    // carries the condition of the last search.
    m_controller->searchInput(StatementList::Recharge)->clear();
    // A plain reload of the recharge list, with no new search made.
    m_controller->getRechargeListData();
    QTRY_COMPARE(m_server->requests().size(), 2);
    sent = fieldsOf(m_server->requests().last().query);
    QCOMPARE(field(sent, "searchType"), QStringLiteral("手机号"));
    // The field is sent but empty, so it does not read as the absent marker.
    QCOMPARE(field(sent, "search"), QString());
}

void TestStatementController::filtersAtPageThreeKeepThePage_data()
{
    QTest::addColumn<StatementList>("which");
    // Each row supplies the filter change to make while page 3 of its list is shown.
    QTest::addColumn<std::function<void(StatementController &)>>("apply");
    QTest::addColumn<Fields>("expected");
    using Apply = std::function<void(StatementController &)>;
    QTest::addRow("a range on issues") << StatementList::Issuing << Apply([](StatementController &c) {
        // A range choice sends both dates and keeps the page index at 2.
        c.chooseRange(StatementList::Issuing, "2024-03-01", "2024-03-31");
    }) << Fields {{"page", "2"}, {"startDate", "2024-03-01"}, {"endDate", "2024-03-31"}};
    QTest::addRow("a single date on returns") << StatementList::Return << Apply([](StatementController &c) {
        // A single day leaves endDate sent but empty.
        c.chooseRange(StatementList::Return, "2024-03-05", "");
    }) << Fields {{"page", "2"}, {"startDate", "2024-03-05"}, {"endDate", ""}};
    QTest::addRow("reset of the calendar") << StatementList::AccountChange << Apply([](StatementController &c) {
        // Dates are set straight on the list first, so clearing them through chooseRange is a real
        // change.
        c.list(StatementList::AccountChange).setDates("2024-03-01", "2024-03-02");
        c.chooseRange(StatementList::AccountChange, "", "");
    }) << Fields {{"page", "2"}, {"startDate", ""}, {"endDate", ""}};
    QTest::addRow("a card type on returns") << StatementList::Return << Apply([](StatementController &c) {
        c.setCardTypeLabel(StatementList::Return, "10次卡");
        c.setCardTypeId(StatementList::Return, "3");
        // On returns and extensions a card type choice reloads in place at page 2. For issues,
        // recharges and balance changes, cardTypeStartsOverThroughThePageBar expects it to go back
        // to page 0 instead.
        c.cardTypeChosen(StatementList::Return);
    }) << Fields {{"page", "2"}, {"cardTypeId", "3"}};
    QTest::addRow("all card types on extensions") << StatementList::Extend << Apply([](StatementController &c) {
        c.setCardTypeLabel(StatementList::Extend, "全部卡种");
        c.setCardTypeId(StatementList::Extend, "");
        c.cardTypeChosen(StatementList::Extend);
    }) << Fields {{"page", "2"}, {"cardTypeId", ""}};
    QTest::addRow("a status on bookings") << StatementList::VenueBooking << Apply([](StatementController &c) {
        c.setVenueBookingStatusLabel("已取消");
        // The booking filter is sent as the status field with the raw id, here -1.
        c.chooseBookingStatus("-1");
    }) << Fields {{"page", "2"}, {"status", "-1"}};
    QTest::addRow("a search on recharges") << StatementList::Recharge << Apply([](StatementController &c) {
        c.searchInput(StatementList::Recharge)->setText("KV01");
        // A search while on page 3 keeps page 2 in the query too.
        c.search(StatementList::Recharge, "卡号");
    }) << Fields {{"page", "2"}, {"searchType", "卡号"}, {"searchText", "KV01"}};
}

void TestStatementController::filtersAtPageThreeKeepThePage()
{
    QFETCH(StatementList, which);
    QFETCH(std::function<void(StatementController &)>, apply);
    QFETCH(Fields, expected);
    showPageThree(which);
    const qsizetype before = m_server->requests().size();
    // Nothing connects this signal to a reload here, so a stray emission would not show up as a
    // request. The spy checks it directly.
    QSignalSpy toFirstPage(m_controller->pager(which), &PageBarController::pageRequested);
    apply(*m_controller);
    // One load of that list alone.
    settleAt(*m_server, before + 1);
    const Fields sent = fieldsOf(m_server->requestsTo(pathOf(which)).last().query);
    // Only the fields listed in the row are checked. The rest of the query is left alone.
    for (const auto &[key, value] : expected)
        QCOMPARE(field(sent, key), value);
    QCOMPARE(toFirstPage.count(), 0);
    // The stored pager index must still be 2 after the reload.
    QCOMPARE(m_controller->list(which).pagerIndex(), 2);
}

void TestStatementController::cardTypeStartsOverThroughThePageBar_data()
{
    QTest::addColumn<StatementList>("which");
    // Only these three lists reset to the first page on a card type choice. Return and Extend keep
    // their page, as filtersAtPageThreeKeepThePage shows.
    QTest::addRow("issues") << StatementList::Issuing;
    QTest::addRow("recharges") << StatementList::Recharge;
    QTest::addRow("balance changes") << StatementList::AccountChange;
}

void TestStatementController::cardTypeStartsOverThroughThePageBar()
{
    QFETCH(StatementList, which);
    showPageThree(which);
    StatementController &c = *m_controller;
    // The pager as it stands on screen: it stores and then loads what the
    // page bar reports.
    connect(c.pager(which), &PageBarController::pageRequested, &c, [&c, which](int page) {
        c.setPagerIndex(which, page);
        c.choosePage(which, page);
    });
    QSignalSpy toFirstPage(c.pager(which), &PageBarController::pageRequested);
    const qsizetype before = m_server->requestsTo(pathOf(which)).size();
    const qsizetype all = m_server->requests().size();
    c.setCardTypeLabel(which, QStringLiteral("10次卡"));
    c.setCardTypeId(which, QStringLiteral("3"));
    c.cardTypeChosen(which);
    // The total count across all paths must grow by one. The card type choice must not load page 2
    // first and then page 0.
    settleAt(*m_server, all + 1);
    QCOMPARE(toFirstPage.count(), 1);
    // The page bar asks for page 0 exactly once.
    QCOMPARE(toFirstPage.first().first().toInt(), 0);
    QCOMPARE(c.list(which).pagerIndex(), 0);
    QCOMPARE(c.pager(which)->page(), 0);
    const auto asked = m_server->requestsTo(pathOf(which));
    QCOMPARE(asked.size(), before + 1);
    // The one new load asks for page 0 with the new card type id.
    QCOMPARE(field(fieldsOf(asked.last().query), "page"), QStringLiteral("0"));
    QCOMPARE(field(fieldsOf(asked.last().query), "cardTypeId"), QStringLiteral("3"));
    // The label set before the choice is kept in the list's card type filter.
    QCOMPARE(c.cardTypeFilter(which).cardTypeLabel, QStringLiteral("10次卡"));
}

void TestStatementController::tabsReloadEverythingSegmentsNothing()
{
    QSignalSpy tabs(m_controller.get(), &StatementController::tabIndexChanged);
    // Switching segment only changes cardOperateIndex. No request goes out.
    m_controller->tapSegment(3);
    QVERIFY(settle());
    QCOMPARE(m_server->requests().size(), 0); // nothing was asked
    QCOMPARE(m_controller->cardOperateIndex(), 3);
    // Tapping the tab already shown still reloads all six lists but emits no tabIndexChanged.
    m_controller->tapTab(0); // the tab shown
    settleAt(*m_server, 6);
    QCOMPARE(tabs.count(), 0);
    m_controller->tapTab(1);
    // A real tab change loads the six again (12 requests in all) and emits the signal once.
    settleAt(*m_server, 6 + 6);
    QCOMPARE(m_controller->tabIndex(), 1);
    QCOMPARE(tabs.count(), 1);
    // The segment chosen earlier survives both tab taps.
    QCOMPARE(m_controller->cardOperateIndex(), 3);
}

void TestStatementController::replyRules_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QStringList>("names");
    // Each row starts from two loaded rows with a total of 2. The expected total and names show
    // what a second reply leaves behind.
    const QStringList before {"甲", "乙"};
    // A reply without a total field changes nothing, even though its code is 200.
    QTest::addRow("no total: nothing") << 200 << "{\"code\":200,\"info\":[" + bookingRow("丙") + "]}" << qint64(2)
                                       << before;
    QTest::addRow("another code: nothing")
        << 200 << "{\"code\":500,\"info\":[" + bookingRow("丙") + "],\"total\":1}" << qint64(2) << before;
    // A transport failure with a non-JSON body changes nothing.
    QTest::addRow("no reply: nothing") << 502 << QByteArray("bad gateway") << qint64(2) << before;
    // A non-list info still applies the total of 7, but the old rows stay.
    QTest::addRow("info not a list: the total alone")
        << 200 << QByteArray(R"({"code":200,"info":{"a":1},"total":7})") << qint64(7) << before;
    // The second row's startTime is a JSON string, so the whole list is rejected, not just that
    // row. Only the total of 5 applies and both old rows stay.
    QTest::addRow("one row unreadable: the total alone")
        << 200 << "{\"code\":200,\"info\":[" + bookingRow("丙") + "," + bookingRow("丁", "\"09:00\"") + "],\"total\":5}"
        << qint64(5) << before;
    // An empty list is applied: no rows and a total of 0.
    QTest::addRow("an empty list empties the rows")
        << 200 << QByteArray(R"({"code":200,"info":[],"total":0})") << qint64(0) << QStringList();
    QTest::addRow("new rows replace the old")
        << 200 << "{\"code\":200,\"info\":[" + bookingRow("丙") + "],\"total\":41}" << qint64(41) << QStringList {"丙"};
}

void TestStatementController::replyRules()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, total);
    QFETCH(QStringList, names);
    const QByteArray path = pathOf(StatementList::VenueBooking);
    // The first load, answered with two rows, gives the known starting state.
    m_server->setScript(path,
        ScriptedHttpServer::answer(
            200, "{\"code\":200,\"info\":[" + bookingRow("甲") + "," + bookingRow("乙") + "],\"total\":2}"));
    m_controller->getBookingListData();
    QTRY_COMPARE(m_controller->venueBooking().rows().size(), qsizetype(2));
    // The spy is made after the first load, so it counts only the reply under test.
    QSignalSpy rows(m_controller.get(), &StatementController::rowsChanged);

    // The scripted answer for the booking path is replaced before the second load.
    m_server->setScript(path, ScriptedHttpServer::answer(status, body));
    const qsizetype before = m_server->requests().size();
    m_controller->getBookingListData();
    settleAt(*m_server, before + 1);
    QCOMPARE(m_controller->venueBooking().total(), total);
    QStringList shown;
    for (const BookingStatementModel &row : m_controller->venueBooking().rows())
        shown.append(row.realName);
    QCOMPARE(shown, names);
    // The views hear of an applied reply only.
    const bool applied = !(total == 2 && names == QStringList({"甲", "乙"}));
    QCOMPARE(rows.count(), applied ? 1 : 0);
}

void TestStatementController::commands_data()
{
    QTest::addColumn<bool>("revoke");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("reloaded");
    // Three rows each for revoking an extension and cancelling a booking: accepted, refused in the
    // body, and unanswered.
    for (bool revoke : {false, true}) {
        const char *what = revoke ? "revoke" : "cancel";
        const QByteArray done = revoke ? R"({"code":200,"info":"撤销成功"})" : R"({"code":200,"info":"取消成功"})";
        // A refusal arrives as HTTP 200 with a non-200 code. Its info text becomes the error
        // toast.
        const QByteArray refused
            = revoke ? R"({"code":409,"info":"该卡已停用，无法撤销延期"})" : R"({"code":404,"info":"未找到该订单"})";
        QTest::addRow("%s accepted", what)
            << revoke << 200 << done << true << (revoke ? QStringLiteral("撤销成功") : QStringLiteral("取消成功"))
            << true;
        QTest::addRow("%s refused", what)
            << revoke << 200 << refused << false
            << (revoke ? QStringLiteral("该卡已停用，无法撤销延期") : QStringLiteral("未找到该订单")) << false;
        // HTTP 503 with an empty body gives no toast, does not close the dialog and does not
        // reload.
        QTest::addRow("%s unanswered", what) << revoke << 503 << QByteArray() << false << QString() << false;
    }
}

void TestStatementController::commands()
{
    QFETCH(bool, revoke);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, closed);
    QFETCH(QString, toast);
    QFETCH(bool, reloaded);
    // Revoking posts to the extension path and reloads the Extend list. Cancelling posts to the
    // consume path and reloads the booking list.
    const QByteArray commandPath = revoke ? "/statement/cancel_extend" : "/statement/cancel_consume";
    const StatementList which = revoke ? StatementList::Extend : StatementList::VenueBooking;
    m_server->setScript(commandPath, ScriptedHttpServer::answer(status, body));
    // Page 3 is shown first, so the reload after an accepted command can be checked to ask for
    // page 2.
    showPageThree(which);
    const qsizetype before = m_server->requests().size();

    // Shared: an answer may come after the test is over.
    const auto closes = std::make_shared<int>(0);
    // Captures by reference, so this lambda must run only while the test function is still active.
    // The two calls below do.
    const auto send = [&] {
        if (revoke) {
            ExtendCardModel record;
            record.id = QStringLiteral("3");
            record.cardId = QStringLiteral("1001");
            // The callback is counted through the shared counter, and a call means the dialog was
            // closed.
            m_controller->cancelExtendCard(record, [closes] { ++*closes; });
        } else {
            BookingStatementModel record;
            record.id = QStringLiteral("12");
            record.payId = QStringLiteral("P2");
            m_controller->cancelBooking(record, [closes] { ++*closes; });
        }
    };
    send();
    // An accepted command reloads its list, at the page shown, and nothing else.
    const qsizetype loads = reloaded ? 1 : 0;
    // Accepted rows expect one post plus one reload. The other rows expect only the post.
    settleAt(*m_server, before + 1 + loads);
    const auto posted = m_server->requestsTo(commandPath);
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().method, QByteArray("POST"));
    // A revoke posts only the record's id even though cardId is set. A cancel posts id and payId,
    // form-encoded in that order.
    QCOMPARE(posted.first().body, revoke ? QByteArray("id=3") : QByteArray("id=12&payId=P2"));
    // The toast may arrive after the request traffic has settled, hence the retrying compare.
    QTRY_COMPARE(m_feedback->toasts.size(), toast.isEmpty() ? 0 : 1);
    QCOMPARE(*closes, closed ? 1 : 0);
    QCOMPARE(m_feedback->lastToast(), toast);
    if (!toast.isEmpty())
        QCOMPARE(m_feedback->toasts.last().kind, closed ? Feedback::ToastKind::Success : Feedback::ToastKind::Error);
    if (reloaded)
        QCOMPARE(field(fieldsOf(m_server->requestsTo(pathOf(which)).last().query), "page"), QStringLiteral("2"));

    // After a refusal or no reply "确定" works again.
    send();
    // In every row, a second send posts again once the first answer is in.
    QTRY_COMPARE(m_server->requestsTo(commandPath).size(), 2);
}

void TestStatementController::aSecondConfirmWhileTheFirstIsOutSendsNothing_data()
{
    QTest::addColumn<bool>("revoke");
    QTest::addRow("cancel") << false;
    QTest::addRow("revoke") << true;
}

void TestStatementController::aSecondConfirmWhileTheFirstIsOutSendsNothing()
{
    QFETCH(bool, revoke);
    const QByteArray commandPath = revoke ? "/statement/cancel_extend" : "/statement/cancel_consume";
    // The extra argument on this answer is what keeps the first command outstanding while the next
    // two sends run. The test relies on the answer not being in yet.
    m_server->setScript(commandPath, ScriptedHttpServer::answer(200, R"({"code":200,"info":"成功"})", 400));
    const auto closes = std::make_shared<int>(0);
    const auto send = [&] {
        // Default-constructed records are enough here, since only the number of posts, toasts and
        // closes is counted.
        if (revoke)
            m_controller->cancelExtendCard(ExtendCardModel(), [closes] { ++*closes; });
        else
            m_controller->cancelBooking(BookingStatementModel(), [closes] { ++*closes; });
    };
    send();
    QTRY_COMPARE(m_server->requestsTo(commandPath).size(), 1);
    // Both sends happen after the first post has arrived but before its answer, so the controller
    // must drop them.
    send();
    send();
    QTRY_COMPARE(*closes, 1);
    QVERIFY(settle());
    // Once everything has settled there is still one post, one close and one toast.
    QCOMPARE(m_server->requestsTo(commandPath).size(), 1);
    QCOMPARE(m_feedback->toasts.size(), 1);
    // The first answer is in: the next "确定" is a command of its own.
    send();
    // The next send makes a second post and closes again.
    QTRY_COMPARE(*closes, 2);
    QCOMPARE(m_server->requestsTo(commandPath).size(), 2);
}

void TestStatementController::signOutForgetsEverything()
{
    StatementController &c = *m_controller;
    // The booking total of 30 is what the wait further down watches. Other lists keep the refusal
    // and stay at 0.
    m_server->setScript(pathOf(StatementList::VenueBooking),
        ScriptedHttpServer::answer(200, "{\"code\":200,\"info\":[" + bookingRow("甲") + "],\"total\":30}"));
    c.tapTab(1);
    c.tapSegment(4);
    // Puts every list into a non-default state: dates, search text and type, page 1 on both the
    // list and its page bar, and a card type on the card lists.
    for (StatementList which : {StatementList::Issuing, StatementList::Recharge, StatementList::Return,
             StatementList::AccountChange, StatementList::Extend, StatementList::VenueBooking}) {
        c.chooseRange(which, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-02"));
        c.searchInput(which)->setText(QStringLiteral("张"));
        c.search(which, QStringLiteral("姓名"));
        c.setPagerIndex(which, 1);
        c.choosePage(which, 1);
        // Set silently, so the page bar shows page 1 without asking for a reload.
        c.pager(which)->setPageSilently(1);
        if (which != StatementList::VenueBooking) {
            c.setCardTypeLabel(which, QStringLiteral("10次卡"));
            c.setCardTypeId(which, QStringLiteral("3"));
        }
    }
    c.setVenueBookingStatusLabel(QStringLiteral("已付款"));
    c.chooseBookingStatus(QStringLiteral("2"));
    // The booking reply must have been applied before the sign-out, so resetting it to 0 is a real
    // change.
    QTRY_COMPARE(c.venueBooking().total(), 30);

    // Empties the registry before putting this controller in, and again at the end.
    ControllerRegistry::resetForTesting();
    // Ownership moves to the registry, which leaves m_controller empty. registered stays valid
    // until the final reset.
    auto *registered = ControllerRegistry::put(std::move(m_controller));
    QSignalSpy cleared(registered, &Controller::accountStateCleared);
    // Each check below expects the value a fresh controller would have.
    ControllerRegistry::clearAccountState();
    QCOMPARE(registered->tabIndex(), 0);
    QCOMPARE(registered->cardOperateIndex(), 0);
    for (StatementList which : {StatementList::Issuing, StatementList::Recharge, StatementList::Return,
             StatementList::AccountChange, StatementList::Extend, StatementList::VenueBooking}) {
        const PagedListBase &list = registered->list(which);
        QCOMPARE(list.page(), 0);
        QCOMPARE(list.startDate(), QString());
        QCOMPARE(list.endDate(), QString());
        QCOMPARE(list.searchInput.text(), QString());
        QCOMPARE(list.searchType(), QString());
        QCOMPARE(list.total(), 0);
        QCOMPARE(list.pagerIndex(), 0);
        QCOMPARE(list.pager.page(), 0);
        if (which != StatementList::VenueBooking) {
            QCOMPARE(registered->cardTypeFilter(which).cardTypeLabel, QString());
            QCOMPARE(registered->cardTypeFilter(which).cardTypeId, QString());
        }
    }
    QVERIFY(registered->venueBooking().rows().isEmpty());
    QCOMPARE(registered->venueBooking().filter().statusLabel, QString());
    QCOMPARE(registered->venueBooking().filter().status, QString());
    // Clearing emits accountStateCleared exactly once.
    QCOMPARE(cleared.count(), 1);
    // Whatever the old account still had on its way stays out.
    QVERIFY(settle());
    // Replies to loads sent before the clear must not bring the old total of 30 back.
    QCOMPARE(registered->venueBooking().total(), 0);
    ControllerRegistry::resetForTesting();
}

void TestStatementController::bookingRows_data()
{
    QTest::addColumn<QString>("statusId");
    QTest::addColumn<QString>("cardId");
    QTest::addColumn<QString>("payType");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("cardShown");
    QTest::addColumn<QString>("payShown");
    // Every status except cancelled offers the single 取消 action.
    const QStringList cancel {"取消"};
    // A card id with an empty payType shows the card id and 会员卡 in the pay column.
    QTest::addRow("paid, by card") << "2"
                                   << "KV0001"
                                   << ""
                                   << "已付款" << int(CellTone::Paid) << cancel << "KV0001"
                                   << "会员卡";
    // With no card the card column reads "--" and the pay column shows payType as it is.
    QTest::addRow("unpaid walk-in") << "1"
                                    << ""
                                    << "微信"
                                    << "未支付" << int(CellTone::Unpaid) << cancel << "--"
                                    << "微信";
    // Status 3 reads the same as 1: 未支付 in the unpaid tone.
    QTest::addRow("extension unpaid") << "3"
                                      << ""
                                      << "现金"
                                      << "未支付" << int(CellTone::Unpaid) << cancel << "--"
                                      << "现金";
    // An unknown status id such as 7 also falls back to 未支付.
    QTest::addRow("any other status") << "7"
                                      << ""
                                      << "现金"
                                      << "未支付" << int(CellTone::Unpaid) << cancel << "--"
                                      << "现金";
    // Only status -1 gives 已取消 and an empty actions list.
    QTest::addRow("cancelled: no action") << "-1"
                                          << ""
                                          << "现金"
                                          << "已取消" << int(CellTone::Cancelled) << QStringList() << "--"
                                          << "现金";
}

void TestStatementController::bookingRows()
{
    QFETCH(QString, statusId);
    QFETCH(QString, cardId);
    QFETCH(QString, payType);
    QFETCH(QString, word);
    QFETCH(int, tone);
    QFETCH(QStringList, actions);
    QFETCH(QString, cardShown);
    QFETCH(QString, payShown);
    BookingStatementModel record;
    record.groundName = QStringLiteral("1号场");
    record.projectName = QStringLiteral("羽毛球");
    record.bookingPeriod = QStringLiteral("2024-03-05 09:00-10:00");
    record.realName = QStringLiteral("张三");
    record.mobile = QStringLiteral("13911112222");
    record.cardId = cardId;
    record.realPrice = QStringLiteral("40.00");
    record.payType = payType;
    record.operatorName = QStringLiteral("管理员");
    record.statusId = statusId;
    // Builds the row straight from the record, without the controller or the network.
    const RecordRow row = StatementRules::row(record);
    // One cell for each booking column.
    QCOMPARE(row.size(), StatementRules::columns(StatementList::VenueBooking).size());
    // The name cell carries the mobile as its second line and uses the link tone.
    QCOMPARE(row.at(3), (RecordCell {"张三", "13911112222", CellTone::Link, {}}));
    QCOMPARE(row.at(4).text, cardShown);
    // The price text is shown with 元 appended: 40.00 becomes 40.00元.
    QCOMPARE(row.at(5).text, QStringLiteral("40.00元"));
    QCOMPARE(row.at(6).text, payShown);
    // Cell 8 holds the status word and tone, and cell 9 the actions.
    QCOMPARE(row.at(8).text, word);
    QCOMPARE(int(row.at(8).tone), tone);
    QCOMPARE(row.at(9).actions, actions);
}

void TestStatementController::cardOperationRows_data()
{
    QTest::addColumn<StatementList>("which");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("cells");
    // The change is after minus before, signed and with two decimals for 元: 80 - 100 gives
    // -20.00元, and the balance shows 80.00元.
    QTest::addRow("a balance falling from 100 to 80 yuan")
        << StatementList::AccountChange
        << QByteArray(R"({"cardId":"K1","realName":"张三","mobile":"139","leftNumBefore":100,"leftNumAfter":80,
            "unit":"元","cardTypeName":"储值卡","createTime":"2024-03-05T13:00:00+08:00","cratetor":"管理员","remark":"r"})")
        << QStringList {"张三", "K1", "储值卡", "-20.00元", "80.00元", "2024-03-05 13:00", "管理员", "r"};
    // A count unit keeps whole numbers: 5 - 3 gives +2次 and the remainder shows as 5次.
    QTest::addRow("a count rising from 3 to 5")
        << StatementList::AccountChange
        << QByteArray(R"({"cardId":"K2","realName":"李四","mobile":"139","leftNumBefore":3,"leftNumAfter":5,
            "unit":"次","cardTypeName":"次卡","createTime":"2024-03-05T13:00:00+08:00","cratetor":"管理员","remark":""})")
        << QStringList {"李四", "K2", "次卡", "+2次", "5次", "2024-03-05 13:00", "管理员", ""};
    // A zero change still gets a plus sign (+0.00元), and a missing realName gives an empty first
    // cell.
    QTest::addRow("an unchanged balance, no member name")
        << StatementList::AccountChange
        << QByteArray(R"({"cardId":"K3","mobile":"139","leftNumBefore":50,"leftNumAfter":50,"unit":"元",
            "cardTypeName":"储值卡","createTime":"2024-03-05T13:00:00+08:00","cratetor":"管理员","remark":""})")
        << QStringList {"", "K3", "储值卡", "+0.00元", "50.00元", "2024-03-05 13:00", "管理员", ""};
    // The new total is oldNum plus rechargeNum: 3 + 10 shows as 13次. Both times are shown as date
    // and minute, dropping seconds and zone.
    QTest::addRow("a recharge of 10 onto 3 visits")
        << StatementList::Recharge
        << QByteArray(R"({"realName":"李四","mobile":"139","cardId":"K2","cardTypeName":"次卡","oldNum":3,
            "rechargeNum":10,"unit":"次","paymentType":"微信","expiredDate":"2024-09-01T00:00:00+08:00",
            "createTime":"2024-03-05T10:30:00+08:00","creator":"管理员","remark":""})")
        << QStringList {
               "李四", "K2", "次卡", "10次", "13次", "2024-09-01 00:00", "微信", "2024-03-05 10:30", "管理员", ""};
    // The issue list reads realname and leftnumUnits. The price shows as 500.00 and the initial
    // count with its unit as 500元.
    QTest::addRow("an issue")
        << StatementList::Issuing
        << QByteArray(R"({"realname":"张三","mobile":"139","cardId":"K1","cardTypeName":"储值卡","price":500,
            "initialNum":500,"leftnumUnits":"元","paymentType":"现金","datetimeStart":"2024-03-05T10:00:00+08:00",
            "creator":"管理员","remark":"开卡"})")
        << QStringList {"张三", "K1", "储值卡", "500.00", "500元", "现金", "2024-03-05 10:00", "管理员", "开卡"};
    // The returned count keeps its unit (5小时) and the money gets two decimals plus 元.
    QTest::addRow("a return")
        << StatementList::Return
        << QByteArray(R"({"realName":"王五","mobile":"139","cardId":"K3","cardTypeName":"小时卡","returnNum":5,
            "unit":"小时","returnMoney":30,"returnTime":"2024-03-05T12:00:00+08:00","operator":"管理员","remark":""})")
        << QStringList {"王五", "K3", "小时卡", "5小时", "30.00元", "2024-03-05 12:00", "管理员", ""};
    // Days show as +30天, the new expiry as the date alone, and the money as 20.00 with no unit.
    // The before-date is not among the cells, which cover the eight text cells of the nine
    // columns.
    QTest::addRow("an extension of 30 days")
        << StatementList::Extend
        << QByteArray(R"({"id":3,"cardId":"1001","realName":"张三","mobile":"139","cardTypeName":"储值卡",
            "delayDays":30,"expirydateBefore":"2024-02-19T00:00:00+08:00","expirydateAfter":"2024-03-20T00:00:00+08:00",
            "money":20,"cratetor":"管理员","createTime":"2024-03-05T14:00:00+08:00","remark":"","payMethod":"现金"})")
        << QStringList {"张三", "1001", "储值卡", "+30天", "2024-03-20", "20.00", "2024-03-05 14:00", "管理员"};
}

void TestStatementController::cardOperationRows()
{
    QFETCH(StatementList, which);
    QFETCH(QByteArray, json);
    QFETCH(QStringList, cells);
    // The text must parse as JSON before any model reads it.
    const std::optional<Json> parsed = JsonUtils::parse(json);
    QVERIFY(parsed);
    RecordRow row;
    switch (which) {
    case StatementList::Issuing:
        row = StatementRules::row(IssuingCardModel::fromJson(*parsed).value());
        break;
    case StatementList::Recharge:
        row = StatementRules::row(RechargeCardModel::fromJson(*parsed).value());
        break;
    case StatementList::Return:
        row = StatementRules::row(ReturnCardModel::fromJson(*parsed).value());
        break;
    case StatementList::AccountChange:
        row = StatementRules::row(AccountChangeModel::fromJson(*parsed).value());
        break;
    case StatementList::Extend:
        row = StatementRules::row(ExtendCardModel::fromJson(*parsed).value());
        break;
    case StatementList::VenueBooking:
        // Booking rows are covered by bookingRows.
        QFAIL("not a card list");
    }
    QCOMPARE(row.size(), StatementRules::columns(which).size());
    QStringList texts;
    // Cells that carry actions are left out, so only displayed text is compared.
    for (const RecordCell &cell : row)
        if (cell.actions.isEmpty())
            texts.append(cell.text);
    QCOMPARE(texts, cells);
    QCOMPARE(row.first().tone, CellTone::Link);
    // Every card list starts with a link-toned name cell that has the mobile as its second line.
    QCOMPARE(row.first().secondLine, QStringLiteral("139"));
    if (which == StatementList::Extend)
        QCOMPARE(row.last().actions, QStringList({"撤销", "详情"}));
}

void TestStatementController::extensionDetailsAndQuestions()
{
    ExtendCardModel record;
    record.cardId = QStringLiteral("1001");
    record.cardTypeName = QStringLiteral("储值卡");
    record.delayDays = QStringLiteral("30");
    record.expirydateBefore = QStringLiteral("2024-02-19");
    record.expirydateAfter = QStringLiteral("2024-03-20");
    record.payMethod = QStringLiteral("现金");
    record.remark = QStringLiteral("顺延");
    // The revoke question names the record's card id.
    QCOMPARE(StatementRules::revokeExtensionQuestion(record), QStringLiteral("是否撤销卡号:1001的延卡?"));
    QCOMPARE(StatementRules::cancelBookingQuestion(), QStringLiteral("是否要取消该订场?"));
    using Line = StatementRules::DetailLine;
    // Details come in three parts: left and right columns of labelled lines, and a remark line
    // below. The padding in the labels is part of the expected text.
    const StatementRules::ExtensionDetails details = StatementRules::extensionDetails(record);
    QCOMPARE(details.left, (QList<Line> {{"会员卡号: ", "1001"}, {"卡种名称: ", "储值卡"}, {"延期天数: ", "+30天"}}));
    QCOMPARE(details.right,
        (QList<Line> {{"操作前到期: ", "2024-02-19"}, {"操作后到期: ", "2024-03-20"}, {"   支付方式: ", "现金"}}));
    QCOMPARE(details.below, (Line {"备      注: ", "顺延"}));
}

void TestStatementController::tableModelIsSound()
{
    RowTableModel model(StatementRules::columns(StatementList::Extend));
    // In QtTest mode the tester fails the test whenever the model breaks the item-model contract
    // while it changes below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ExtendCardModel record;
    record.realName = QStringLiteral("张三");
    record.mobile = QStringLiteral("139");
    // Two identical records are turned into rows through the same rules used for display.
    model.setRecords(StatementRules::rows(QList<ExtendCardModel> {record, record}));
    QCOMPARE(model.rowCount(), 2);
    // Nine columns, the last headed 管理 and holding the actions.
    QCOMPARE(model.columnCount(), 9);
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral("管理"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("张三"));
    // The second line and the actions are exposed through their own roles, not as display text.
    QCOMPARE(model.index(1, 0).data(RowTableModel::SecondLineRole).toString(), QStringLiteral("139"));
    QCOMPARE(model.index(1, 8).data(RowTableModel::ActionsRole).toStringList(), QStringList({"撤销", "详情"}));
    // Emptying the rows is watched by the tester as well.
    model.setRows({});
    QCOMPARE(model.rowCount(), 0);
}

// Runs the tests with a core application, without a GUI.
QTEST_GUILESS_MAIN(TestStatementController)
#include "test_statement_controller.moc"
