/*
 * Drives a MemberController against a local ScriptedHttpServer and checks several things: the
 * card-type form and the request bodies it sends, what follows an accepted or refused command, the
 * status switch, the list's filters, search and paging, and what sign-out clears. Each test starts
 * from init, which gives it a fresh server whose unscripted paths all answer kRefused, stores
 * organisation "1" and registers a new controller. Tests script only the paths they need, act on
 * the controller, then read the recorded requests through asked and the toasts through the
 * RecordingFeedback. The ordering tests install a MomentHost, so that each call to show the
 * loading overlay leaves a snapshot of the screen.
 */
#include "api/form_data.h"
#include "api/loading_host.h"
#include "api/network_tool.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/member/member_controller.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "session/controller_registry.h"
#include "session/venue_catalogue.h"
#include "tools/storage_keys.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace {

using Fields = QList<QPair<QString, QString>>;
using Behaviour = ScriptedHttpServer::Behaviour;

// Default reply for every path set in init, and the failing reply for a list load: a body carrying
// code 500, so any request a test does not script still gets an answer.
const QByteArray kRefused = R"({"code":500,"info":"服务异常"})";
// Two card types for list loads, with total 2. The first has status 1 and the second status 0,
// which switchFollowsTheService relies on to switch row 0 off and row 1 on.
const QByteArray kCardTypes = R"({"code":200,"total":2,"info":[
 {"id":3,"type":2,"cardTypeName":"10次卡","validityDate":180,"value":300,"price":30,"sort":3,"status":1,"initialQuantity":10,"desc":"可订场10次"},
 {"id":5,"type":2,"cardTypeName":"体验次卡","validityDate":30,"value":50,"price":25,"sort":5,"status":0,"initialQuantity":2,"desc":""}]})";

// Splits a form-encoded body into key/value pairs in the order they were sent, so a comparison
// with a Fields list also checks field order. Empty segments between '&' are skipped and each pair
// is cut at its first '=', so "a=1&&b=" gives {a,1} and {b,""}.
Fields decodeForm(const QByteArray &encoded)
{
    Fields fields;
    for (const QByteArray &pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        fields.append({FormEncoding::decodeComponent(pair.left(eq)), FormEncoding::decodeComponent(pair.mid(eq + 1))});
    }
    return fields;
}

// What the user sees at the moment each request sets off: the loading
// overlay is asked to show for every request, in the order they are sent.
struct Moment {
    // Whether the card-type drawer was open.
    bool drawerOpen;
    // Text of the card-type name input, empty once the form has been cleared.
    QString formName;
    // Toasts recorded so far, which tells whether the result toast came before this request.
    qsizetype toasts;
    // Size of the navigation shell's cached card-type list.
    qsizetype cachedCardTypes;
};

// Loading overlay that shows nothing. isShowing always reports false, and each show call appends a
// snapshot taken by look, so moments holds one Moment per show, in call order.
class MomentHost final : public LoadingHost {
public:
    // Must be set before the host is installed: show calls it unchecked, and calling an empty
    // std::function throws std::bad_function_call.
    std::function<Moment()> look;
    QList<Moment> moments;
    bool isShowing() const override { return false; }
    void show() override { moments.append(look()); }
    void dismiss() override { }
};

} // namespace

// Each private slot is a test run between init and cleanup, and each *_data slot feeds rows to the
// test of the same name.
class TestMemberController : public QObject {
    Q_OBJECT
public:
    // QTest calls initMain before the application object exists, so the environment is isolated
    // before any Qt state is set up.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void priceFollowsQuantityAndUnitPrice_data();
    void priceFollowsQuantityAndUnitPrice();
    void editShowsTheStoredPrice();
    void checksStopAtTheFirstGap_data();
    void checksStopAtTheFirstGap();
    void requestBodies_data();
    void requestBodies();
    void addClosesClearsTellsThenReloadsListAndCache();
    void editClosesTellsThenReloadsCacheAndList();
    void refusedOrUnansweredCommandKeepsTheDrawer_data();
    void refusedOrUnansweredCommandKeepsTheDrawer();
    void secondConfirmWhileSendingSendsNothing();
    void switchFollowsTheService_data();
    void switchFollowsTheService();
    void filterChoiceAsksOnceForTheFirstPage_data();
    void filterChoiceAsksOnceForTheFirstPage();
    void searchKeepsThePage();
    void failedLoadKeepsTheRows();
    void organisationReadAtEverySend();
    void signOutForgetsThePage();

private:
    // Owned by ControllerRegistry, not by the test; valid only between init and cleanup.
    MemberController *c = nullptr;
    // Held here so cleanup can destroy it after the registry; its url becomes the network base in
    // init.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<RecordingFeedback> m_feedback;

    // Matched on path alone, so list loads count whatever their query; the result keeps the order
    // the server received them in.
    QList<ScriptedHttpServer::Request> asked(const QByteArray &path) const
    {
        QList<ScriptedHttpServer::Request> found;
        for (const auto &request : m_server->requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // A count card (kind 2) that passes every check, as the accepted add shows. The price field
    // follows quantity times unit price, as priceFollowsQuantityAndUnitPrice checks, so it holds
    // 10 × 30 = 300.00 without being typed.
    void fillCountCard()
    {
        c->setCardTypeKind(2);
        c->cardTypeNameInput.setText(QStringLiteral("月卡"));
        c->initialQuantityInput.setText(QStringLiteral("10"));
        c->unitPriceInput.setText(QStringLiteral("30"));
        c->validityDaysInput.setText(QStringLiteral("30"));
    }
    // The shell with its cache of card types, and `host` taking what the
    // user sees as each request sets off.
    void watchMoments(MomentHost &host)
    {
        // Scripted before the shell is made, because constructing the NavigationController loads
        // its card-type cache by itself; QTRY waits until both rows are cached.
        m_server->setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kCardTypes));
        auto *shell = ControllerRegistry::put(std::make_unique<NavigationController>());
        QTRY_COMPARE(shell->cardTypeList().size(), 2);
        // Lets that load finish before the host is installed, so its overlay call is not recorded
        // and moments begin with the test's own command.
        QVERIFY(settle());
        // The snapshot reads live state through c, m_feedback and the shell at each show, so it
        // reflects the moment the request starts, not the moment the host was set up.
        host.look = [this, shell] {
            return Moment {
                c->drawerOpen(), c->cardTypeNameInput.text(), m_feedback->toasts.size(), shell->cardTypeList().size()};
        };
        LoadingHost::install(&host);
    }
    void loadRows()
    {
        m_server->setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kCardTypes));
        // Loads the controller's own list, unlike watchMoments which fills the shell's cache; it
        // waits for both rows and then for all pending work.
        c->getCardTypeListData();
        QTRY_COMPARE(c->cardTypes().rows().size(), 2);
        QVERIFY(settle());
    }
};

void TestMemberController::init()
{
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->listen());
    // Catch-all script: without a per-path script every request gets kRefused.
    m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
    // Routes every request made through NetworkTool to this test's server.
    NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    // The organisation that create and edit bodies send; organisationReadAtEverySend changes it
    // mid-test.
    StorageKeys::orgId.setData(QStringLiteral("1"));
    m_feedback = std::make_unique<RecordingFeedback>();
    // Cleared before put, so no controller from an earlier test remains beside the new one.
    ControllerRegistry::resetForTesting();
    c = ControllerRegistry::put(std::make_unique<MemberController>());
}

void TestMemberController::cleanup()
{
    // Lets pending replies and queued events be handled while the controller and the server still
    // exist.
    QVERIFY(settle());
    // An ordering test's MomentHost lived on that test's stack, so the installed pointer must not
    // outlive it.
    LoadingHost::install(nullptr);
    ControllerRegistry::resetForTesting();
    c = nullptr;
    m_feedback.reset();
    // The server goes last, after the registry that held the controllers sending to it.
    m_server.reset();
}

void TestMemberController::priceFollowsQuantityAndUnitPrice_data()
{
    // Each step is "q=", "u=" or "p=" followed by the text to put in the quantity, unit price or
    // price field; steps are applied in order.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("price");
    QTest::addRow("10 and 2.5 give 25.00") << QStringList {"q=10", "u=2.5"} << "25.00";
    QTest::addRow("3 and 0.5 give 1.50") << QStringList {"u=0.5", "q=3"} << "1.50";
    // "2." is read as 2, so 3 × 2 gives 6.00.
    QTest::addRow("a unit price ending in its point") << QStringList {"u=2.", "q=3"} << "6.00";
    QTest::addRow("cents that binary fractions miss") << QStringList {"q=3", "u=0.35"} << "1.05";
    // A price typed first stands, because a quantity alone does not recompute it.
    QTest::addRow("quantity without a unit price leaves the price") << QStringList {"p=88", "q=3"} << "88";
    QTest::addRow("emptying the quantity empties the price") << QStringList {"q=3", "u=2", "q="} << "";
    QTest::addRow("emptying the unit price empties the price") << QStringList {"q=3", "u=2", "u="} << "";
    QTest::addRow("a typed price stands") << QStringList {"q=3", "u=2", "p=5.00"} << "5.00";
    // The typed 5.00 gives way once the quantity changes: 4 × 2 gives 8.00.
    QTest::addRow("until the next change of a factor") << QStringList {"q=3", "u=2", "p=5.00", "q=4"} << "8.00";
}

void TestMemberController::priceFollowsQuantityAndUnitPrice()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, price);
    for (const QString &step : steps) {
        // Drops the two-character prefix. Any step not starting with q or u goes to the price
        // field.
        const QString text = step.mid(2);
        TextController &field = step.startsWith('q') ? c->initialQuantityInput
            : step.startsWith('u')                   ? c->unitPriceInput
                                                     : c->priceInput;
        field.setText(text);
    }
    QCOMPARE(c->priceInput.text(), price);
}

// "编辑" on a count card with quantity 10, unit price 5 and value 45.00: the
// listeners run on the way, and the form shows the stored 45.00.
void TestMemberController::editShowsTheStoredPrice()
{
    // A unit price of 9 is set first, so filling the row's quantity and unit price fires the
    // recompute listeners. 10 × 5 would give 50.00, yet the stored 45.00 must win.
    c->unitPriceInput.setText(QStringLiteral("9"));
    CardTypeModel row(QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("十次卡"), QStringLiteral("90"),
        QStringLiteral("45.00"), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("10"),
        QStringLiteral("说明"));
    QSignalSpy drawer(c, &MemberController::drawerChanged);
    c->openCardTypeEdit(row);
    QCOMPARE(c->priceInput.text(), QStringLiteral("45.00"));
    QCOMPARE(c->initialQuantityInput.text(), QStringLiteral("10"));
    QCOMPARE(c->unitPriceInput.text(), QStringLiteral("5"));
    QCOMPARE(c->cardTypeKind(), 2);
    QCOMPARE(c->editCardTypeId(), QStringLiteral("8"));
    QCOMPARE(c->editCardTypeStatus(), QStringLiteral("1"));
    QVERIFY(c->drawerOpen());
    QCOMPARE(c->drawerIndex(), int(MemberController::EditCardTypeDrawer));
}

void TestMemberController::checksStopAtTheFirstGap_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QString>("warning");
    // Each row leaves one of these five fields out. The warning names the first check that fails,
    // in the order name, quantity, unit price, price, validity.
    const QStringList all {"name", "quantity", "unitPrice", "price", "validity"};
    const auto without = [&all](const QString &gap) {
        QStringList left = all;
        left.removeAll(gap);
        return left;
    };
    // Every row runs once for the add form and once for the edit form, which apply the same
    // checks.
    for (const bool edit : {false, true}) {
        const char *form = edit ? "edit" : "add";
        QTest::addRow("%s: no name", form) << edit << 2 << without("name") << "请输入卡种名称";
        QTest::addRow("%s: count card without quantity", form) << edit << 2 << without("quantity") << "请输入初始数量";
        // Kind 3 is the hour card, which needs a unit price.
        QTest::addRow("%s: hour card without unit price", form) << edit << 3 << without("unitPrice") << "请输入单价";
        QTest::addRow("%s: no price", form) << edit << 2 << without("price") << "请输入价格";
        QTest::addRow("%s: no validity", form) << edit << 3 << without("validity") << "请输入有效期天数";
        // Kind 1 with only a name and a price: quantity and unit price are not checked for it, so
        // the first gap met is validity.
        QTest::addRow("%s: stored value skips quantity and unit price", form)
            << edit << 1 << QStringList {"name", "price"} << "请输入有效期天数";
    }
}

void TestMemberController::checksStopAtTheFirstGap()
{
    QFETCH(bool, edit);
    QFETCH(int, kind);
    QFETCH(QStringList, filled);
    QFETCH(QString, warning);
    c->setCardTypeKind(kind);
    c->openDrawer(edit ? MemberController::EditCardTypeDrawer : MemberController::AddCardTypeDrawer);
    const auto fill = [&filled](TextController &field, const char *name, const QString &text) {
        // Fields not named in the row are set to empty text explicitly, so nothing left from an
        // earlier setter passes a check.
        field.setText(filled.contains(QLatin1String(name)) ? text : QString());
    };
    fill(c->cardTypeNameInput, "name", QStringLiteral("月卡"));
    fill(c->initialQuantityInput, "quantity", QStringLiteral("4"));
    fill(c->unitPriceInput, "unitPrice", QStringLiteral("25"));
    // The price is set after quantity and unit price, so the typed value, or its emptying, stands
    // over the one they derive.
    fill(c->priceInput, "price", QStringLiteral("100.00"));
    fill(c->validityDaysInput, "validity", QStringLiteral("30"));
    edit ? c->editCardTypeBtnDidClick() : c->addNewCardType();
    // Exactly one warning toast: the checks stop at the first gap instead of reporting each one.
    QCOMPARE(m_feedback->toasts.size(), 1);
    QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Warning);
    QCOMPARE(m_feedback->toasts.first().message, warning);
    // Waits before looking for requests, so a command sent asynchronously by mistake would already
    // be recorded.
    QVERIFY(settle());
    QVERIFY(asked("/member/create_card_type").isEmpty());
    QVERIFY(asked("/member/edit_card_type").isEmpty());
    QVERIFY(c->drawerOpen());
}

// Registers Fields with the meta-type system so QTest data columns can hold it.
Q_DECLARE_METATYPE(Fields)

void TestMemberController::requestBodies_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Fields>("body");
    // The hidden fields still hold 7 and 3 from before the kind changed.
    QTest::addRow("add a stored-value card: its price three times")
        << false << 1
        << Fields {{"orgId", "1"}, {"cardTypeName", "月卡"}, {"btype", "1"}, {"initialQuantity", "21.00"},
               {"price", "21.00"}, {"value", "21.00"}, {"validityDate", "30"}, {"sort", ""}, {"info", "周末可用"}};
    // Count card: quantity 7 and unit price 3 go out as initialQuantity and price, and value
    // carries the derived 7 × 3 = 21.00.
    QTest::addRow("add a count card") << false << 2
                                      << Fields {{"orgId", "1"}, {"cardTypeName", "月卡"}, {"btype", "2"},
                                             {"initialQuantity", "7"}, {"price", "3"}, {"value", "21.00"},
                                             {"validityDate", "30"}, {"sort", ""}, {"info", "周末可用"}};
    // Edit bodies start with cardTypeId and put status between sort and info. Sort is empty
    // because sortInput is never filled.
    QTest::addRow("edit an hour card: its id first, its status before the description")
        << true << 3
        << Fields {{"cardTypeId", "12"}, {"orgId", "1"}, {"cardTypeName", "月卡"}, {"btype", "3"},
               {"initialQuantity", "7"}, {"price", "3"}, {"value", "21.00"}, {"validityDate", "30"}, {"sort", ""},
               {"status", "0"}, {"info", "周末可用"}};
    // A stored value sent by edit carries the same three 21.00 fields as on add, plus the id and
    // the status.
    QTest::addRow("edit a stored-value card")
        << true << 1
        << Fields {{"cardTypeId", "12"}, {"orgId", "1"}, {"cardTypeName", "月卡"}, {"btype", "1"},
               {"initialQuantity", "21.00"}, {"price", "21.00"}, {"value", "21.00"}, {"validityDate", "30"},
               {"sort", ""}, {"status", "0"}, {"info", "周末可用"}};
}

void TestMemberController::requestBodies()
{
    QFETCH(bool, edit);
    QFETCH(int, kind);
    QFETCH(Fields, body);
    c->setCardTypeKind(kind);
    c->cardTypeNameInput.setText(QStringLiteral("月卡"));
    c->initialQuantityInput.setText(QStringLiteral("7"));
    c->unitPriceInput.setText(QStringLiteral("3"));
    c->validityDaysInput.setText(QStringLiteral("30"));
    c->cardTypeDescInput.setText(QStringLiteral("周末可用"));
    // Set for the add rows too, whose expected bodies show no id or status.
    c->setEditCardType(QStringLiteral("12"), QStringLiteral("0"));
    // Confirms the derived price 7 × 3 = 21.00 before sending, since the expected bodies rely on
    // it.
    QCOMPARE(c->priceInput.text(), QStringLiteral("21.00"));
    edit ? c->editCardTypeBtnDidClick() : c->addNewCardType();
    const QByteArray path = edit ? "/member/edit_card_type" : "/member/create_card_type";
    QTRY_COMPARE(asked(path).size(), 1);
    QCOMPARE(asked(path).first().method, QByteArray("POST"));
    // Compared field by field and in order, so a reordered body fails.
    QCOMPARE(decodeForm(asked(path).first().body), body);
}

// After an accepted add, in this order: the drawer closes, the form is
// emptied, the toast shows, the list is reloaded and then the shell's cache.
void TestMemberController::addClosesClearsTellsThenReloadsListAndCache()
{
    MomentHost host;
    watchMoments(host);
    // Only the create is scripted anew; list loads keep the kCardTypes script from watchMoments.
    m_server->setScript(
        "/member/create_card_type", ScriptedHttpServer::answer(200, R"({"code":200,"info":"新增成功"})"));
    fillCountCard();
    c->openDrawer(MemberController::AddCardTypeDrawer);
    c->addNewCardType();
    // Three shows: the create, then the controller's list reload, then the shell's cache reload.
    QTRY_COMPARE(host.moments.size(), 3);
    // Uninstalled at once, so nothing after the third show is recorded into a host about to go out
    // of scope.
    LoadingHost::install(nullptr);
    // The create, sent from the open form.
    QVERIFY(host.moments[0].drawerOpen);
    QCOMPARE(host.moments[0].toasts, 0);
    // The list: closed, emptied and told, the cache not yet asked.
    QVERIFY(!host.moments[1].drawerOpen);
    QVERIFY(host.moments[1].formName.isEmpty());
    QCOMPARE(host.moments[1].toasts, 1);
    QCOMPARE(host.moments[1].cachedCardTypes, 2);
    // The cache, emptied as it is asked again.
    QCOMPARE(host.moments[2].cachedCardTypes, 0);
    QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Success);
    QCOMPARE(m_feedback->toasts.first().message, QStringLiteral("新增成功"));
    // Clearing the form also puts the kind back to 1, the same value sign-out leaves.
    QCOMPARE(c->cardTypeKind(), 1);
    QTRY_COMPARE(VenueCatalogue::instance().enabledCardTypes().size(), 2);
    // Three list loads: the shell's first load in watchMoments, the controller's reload and the
    // shell's reload.
    QCOMPARE(asked("/member/get_card_type_list").size(), 3);
}

// After an accepted edit, in this order: the drawer closes, the toast shows,
// the cache is reloaded and then the list; the form keeps its values.
void TestMemberController::editClosesTellsThenReloadsCacheAndList()
{
    MomentHost host;
    watchMoments(host);
    m_server->setScript("/member/edit_card_type", ScriptedHttpServer::answer(200, R"({"code":200,"info":"保存成功"})"));
    fillCountCard();
    // Edits card type 3 with an empty status.
    c->setEditCardType(QStringLiteral("3"), QString());
    c->openDrawer(MemberController::EditCardTypeDrawer);
    c->editCardTypeBtnDidClick();
    QTRY_COMPARE(host.moments.size(), 3);
    LoadingHost::install(nullptr);
    QVERIFY(host.moments[0].drawerOpen);
    QVERIFY(!host.moments[1].drawerOpen);
    QCOMPARE(host.moments[1].toasts, 1);
    // The cache was asked first: it is empty by the time the list is asked.
    QCOMPARE(host.moments[1].cachedCardTypes, 0);
    QCOMPARE(host.moments[2].cachedCardTypes, 0);
    // Unlike add, the form is not cleared: the name is still there at the last request and
    // afterwards.
    QCOMPARE(host.moments[2].formName, QStringLiteral("月卡"));
    QCOMPARE(c->cardTypeNameInput.text(), QStringLiteral("月卡"));
    QCOMPARE(c->cardTypeKind(), 2);
    // The same three list loads as after add, with the last two in the other order.
    QTRY_COMPARE(asked("/member/get_card_type_list").size(), 3);
}

void TestMemberController::refusedOrUnansweredCommandKeepsTheDrawer_data()
{
    // With answered, the service replies with a refusal code. Without it, the connection closes
    // partway through a body that would have accepted.
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("answered");
    QTest::addRow("add refused") << false << true;
    QTest::addRow("add unanswered") << false << false;
    QTest::addRow("edit refused") << true << true;
    QTest::addRow("edit unanswered") << true << false;
}

void TestMemberController::refusedOrUnansweredCommandKeepsTheDrawer()
{
    QFETCH(bool, edit);
    QFETCH(bool, answered);
    const QByteArray path = edit ? "/member/edit_card_type" : "/member/create_card_type";
    m_server->setScript(path,
        answered ? ScriptedHttpServer::answer(200, R"({"code":409,"info":"卡种名称已存在"})")
                 : ScriptedHttpServer::script(Behaviour::CloseMidBody, R"({"code":200,"info":"新增成功"})"));
    fillCountCard();
    c->openDrawer(edit ? MemberController::EditCardTypeDrawer : MemberController::AddCardTypeDrawer);
    edit ? c->editCardTypeBtnDidClick() : c->addNewCardType();
    QTRY_COMPARE(asked(path).size(), 1);
    QVERIFY(settle());
    if (answered) {
        // A refusal shows the service's info as an error toast; a broken reply shows nothing
        // through feedback.
        QCOMPARE(m_feedback->toasts.size(), 1);
        QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Error);
        QCOMPARE(m_feedback->toasts.first().message, QStringLiteral("卡种名称已存在"));
    } else {
        QVERIFY(m_feedback->toasts.isEmpty());
    }
    QVERIFY(c->drawerOpen());
    QCOMPARE(c->cardTypeNameInput.text(), QStringLiteral("月卡"));
    // A failed command reloads neither the list nor the cache.
    QVERIFY(asked("/member/get_card_type_list").isEmpty());
    // The form can be sent again.
    edit ? c->editCardTypeBtnDidClick() : c->addNewCardType();
    QTRY_COMPARE(asked(path).size(), 2);
}

void TestMemberController::secondConfirmWhileSendingSendsNothing()
{
    m_server->setScript(
        "/member/create_card_type", ScriptedHttpServer::answer(200, R"({"code":200,"info":"新增成功"})", 300));
    fillCountCard();
    // Both calls run with no event processing between them, so no reply can have arrived yet. Only
    // one create may be sent and one toast shown.
    c->addNewCardType();
    c->addNewCardType();
    QTRY_COMPARE(m_feedback->toasts.size(), 1);
    QVERIFY(settle());
    QCOMPARE(asked("/member/create_card_type").size(), 1);
}

void TestMemberController::switchFollowsTheService_data()
{
    // Row indexes kCardTypes, where row 0 has status 1 and row 1 status 0. The asked column is the
    // status sent, and status is the row's status after the reply.
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("status");
    QTest::addRow("enabled, switched off") << 0 << QByteArray(R"({"code":200,"info":"已停用"})") << "0"
                                           << "0";
    QTest::addRow("disabled, switched on") << 1 << QByteArray(R"({"code":200,"info":"已启用"})") << "1"
                                           << "1";
    QTest::addRow("refused: stays on") << 0 << QByteArray(R"({"code":500,"info":"停用失败"})") << "0"
                                       << "1";
}

// On the service's yes the row takes the new status in place, and nothing is
// reloaded; a refusal leaves it.
void TestMemberController::switchFollowsTheService()
{
    QFETCH(int, row);
    QFETCH(QByteArray, reply);
    QFETCH(QString, asked);
    QFETCH(QString, status);
    loadRows();
    m_server->setScript("/member/edit_card_type_status", ScriptedHttpServer::answer(200, reply));
    QSignalSpy rowChanged(c, &MemberController::cardTypeRowChanged);
    QSignalSpy reset(c, &MemberController::cardTypeRowsChanged);
    // The fetched column named asked hides the member function, hence this->asked.
    const int loadsBefore = int(this->asked("/member/get_card_type_list").size());
    c->changeCardTypeStatus(c->cardTypes().rows().at(row));
    QTRY_COMPARE(m_feedback->toasts.size(), 1);
    const auto sent = this->asked("/member/edit_card_type_status");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(
        decodeForm(sent.first().body), (Fields {{"cardTypeId", c->cardTypes().rows().at(row).id}, {"status", asked}}));
    QCOMPARE(c->cardTypes().rows().at(row).status, status);
    const bool accepted = m_feedback->toasts.first().kind == Feedback::ToastKind::Success;
    // cardTypeRowChanged fires only when the row takes a new status, once on success and never on
    // refusal; the whole-list signal checked below must not fire at all.
    QCOMPARE(rowChanged.size(), accepted ? 1 : 0);
    QVERIFY(settle());
    QCOMPARE(reset.size(), 0);
    QCOMPARE(this->asked("/member/get_card_type_list").size(), loadsBefore);
}

void TestMemberController::filterChoiceAsksOnceForTheFirstPage_data()
{
    // True picks chooseCardKind and the cardType key; false picks chooseCardTypeStatus and the
    // status key. Expected values: 小时卡 gives 3, 储值卡 gives 1, 启用 gives 1, 全部状态 gives empty.
    QTest::addColumn<bool>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addRow("hour cards") << true << "小时卡"
                                << "cardType"
                                << "3";
    QTest::addRow("stored-value cards") << true << "储值卡"
                                        << "cardType"
                                        << "1";
    QTest::addRow("enabled") << false << "启用"
                             << "status"
                             << "1";
    QTest::addRow("all statuses") << false << "全部状态"
                                  << "status"
                                  << "";
}

// A choice, also the one already shown, asks once: for page 0, with the filter.
void TestMemberController::filterChoiceAsksOnceForTheFirstPage()
{
    QFETCH(bool, kind);
    QFETCH(QString, label);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // Round two repeats the same choice, which must still ask again.
    for (int round = 1; round <= 2; ++round) {
        c->cardTypes().pager.setPage(2);
        QCOMPARE(c->cardTypes().page(), 2);
        kind ? c->chooseCardKind(label) : c->chooseCardTypeStatus(label);
        QCOMPARE(kind ? c->cardTypes().filter().kind.label : c->cardTypes().filter().status.label, label);
        QCOMPARE(c->cardTypes().pagerIndex(), 0);
        QVERIFY(settle());
        const auto requests = asked("/member/get_card_type_list");
        // Two list requests per round, so 2 after round one and 4 after round two. Only the last
        // one, sent for the choice, is checked.
        QCOMPARE(requests.size(), 2 * round);
        const QUrlQuery query(QString::fromUtf8(requests.last().query));
        QCOMPARE(query.queryItemValue(key), value);
        // The choice sends page 0 even though the pager was on 2.
        QCOMPARE(query.queryItemValue("page"), QStringLiteral("0"));
        QCOMPARE(query.queryItemValue("pageSize"), QStringLiteral("20"));
    }
}

void TestMemberController::searchKeepsThePage()
{
    // Page 3 is set before searching, and the search must send it unchanged.
    c->cardTypes().pager.setPage(3);
    c->cardTypes().searchInput.setText(QStringLiteral("次卡"));
    c->searchCardTypes();
    QVERIFY(settle());
    const auto requests = asked("/member/get_card_type_list");
    // Two list requests, the last of which is the search's.
    QCOMPARE(requests.size(), 2);
    // Exact target: parameters in the order cardType, status, cardTypeName, page, pageSize, with
    // empty filters sent as empty values and the search text percent-encoded as UTF-8.
    QCOMPARE(requests.last().target,
        QByteArray("/member/get_card_type_list?cardType=&status=&cardTypeName=%E6%AC%A1%E5%8D%A1&page=3&pageSize=20"));
}

void TestMemberController::failedLoadKeepsTheRows()
{
    loadRows();
    // A code-500 reply to the second load must leave the two rows and the total from the first.
    m_server->setScript("/member/get_card_type_list", ScriptedHttpServer::answer(200, kRefused));
    c->getCardTypeListData();
    QVERIFY(settle());
    QCOMPARE(c->cardTypes().rows().size(), 2);
    QCOMPARE(c->cardTypes().total(), 2);
}

// The stored organisation is read as a create or an edit is sent, not once
// per run: another organisation's sign-in changes it.
void TestMemberController::organisationReadAtEverySend()
{
    // The controller reads 1 before the stored value changes to 2 below.
    QCOMPARE(c->orgId(), QStringLiteral("1"));
    StorageKeys::orgId.setData(QStringLiteral("2"));
    fillCountCard();
    c->addNewCardType();
    c->setEditCardType(QStringLiteral("3"), QString());
    c->editCardTypeBtnDidClick();
    QTRY_COMPARE(asked("/member/create_card_type").size(), 1);
    QTRY_COMPARE(asked("/member/edit_card_type").size(), 1);
    QCOMPARE(
        decodeForm(asked("/member/create_card_type").first().body).first(), (QPair<QString, QString>("orgId", "2")));
    QCOMPARE(decodeForm(asked("/member/edit_card_type").first().body).at(1), (QPair<QString, QString>("orgId", "2")));
}

void TestMemberController::signOutForgetsThePage()
{
    // Moves every piece of page state away from its default, so the checks after sign-out show
    // each one reset.
    loadRows();
    c->setTabIndex(MemberController::CardTypesTab);
    c->openDrawer(MemberController::EditCardTypeDrawer);
    c->setSelectedCustomerId(4);
    c->setCustomerEditing(true);
    c->chooseCardKind(QStringLiteral("次卡"));
    c->chooseCardTypeStatus(QStringLiteral("停用"));
    c->cardTypes().searchInput.setText(QStringLiteral("卡"));
    c->cardTypes().pager.setPage(2);
    fillCountCard();
    c->sortInput.setText(QStringLiteral("4"));
    c->cardTypeDescInput.setText(QStringLiteral("说明"));
    c->setEditCardType(QStringLiteral("3"), QStringLiteral("1"));
    QVERIFY(settle());

    // After this, each piece set above must be back at its default, with the kind back at 1 rather
    // than 0 and the stored organisation no longer reported.
    ControllerRegistry::clearAccountState();
    QCOMPARE(c->tabIndex(), 0);
    QVERIFY(!c->drawerOpen());
    QCOMPARE(c->drawerIndex(), 0);
    QVERIFY(c->orgId().isEmpty());
    QCOMPARE(c->selectedCustomerId(), 0);
    QVERIFY(!c->customerEditing());
    QVERIFY(c->cardTypes().rows().isEmpty());
    QCOMPARE(c->cardTypes().total(), 0);
    QCOMPARE(c->cardTypes().page(), 0);
    QCOMPARE(c->cardTypes().pagerIndex(), 0);
    QCOMPARE(c->cardTypes().pager.page(), 0);
    QVERIFY(c->cardTypes().filter().kind.label.isEmpty());
    QVERIFY(c->cardTypes().filter().status.label.isEmpty());
    QVERIFY(c->cardTypes().filter().kind.value.isEmpty());
    QVERIFY(c->cardTypes().filter().status.value.isEmpty());
    QVERIFY(c->cardTypes().searchInput.text().isEmpty());
    QCOMPARE(c->cardTypeKind(), 1);
    for (const TextController *field : {&c->cardTypeNameInput, &c->initialQuantityInput, &c->unitPriceInput,
             &c->priceInput, &c->validityDaysInput, &c->sortInput, &c->cardTypeDescInput})
        QVERIFY(field->text().isEmpty());
    QVERIFY(c->editCardTypeId().isEmpty());
    QVERIFY(c->editCardTypeStatus().isEmpty());
}

// Runs the tests under a QCoreApplication. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestMemberController)
#include "test_member_controller.moc"
