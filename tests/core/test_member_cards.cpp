/*
 * Drives MemberController's member-card tab and card operations against a local
 * ScriptedHttpServer, which answers each path as scripted and records every request. The zone is
 * fixed once for the process, and the clock is pinned for each test. Each test gets a new server
 * and a new controller in the registry, and cleanup waits for pending work before tearing them
 * down. The helpers asked, lastQuery and queryValue decode recorded queries and form bodies into
 * ordered field lists. outcomes hooks the loading overlay, drawerChanged and a dialog-close
 * callback to record in what order closes, toasts and reloads happen.
 */
#include "api/form_data.h"
#include "api/loading_host.h"
#include "api/network_tool.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/member/card_logic.h"
#include "pages/primary/member/member_controller.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

using Fields = QList<QPair<QString, QString>>;

// Three rows used by index. Row 0 is SV01, a stored-value card of customer 7 with 100 left, ending
// 2024-03-20, with the third avatar. Row 1 is CT01, with statusId 0. Row 2 is HR01, belonging to
// customer 8. leftNum is a JSON number here, yet bodies expects "100.00" to be sent back.
const QByteArray kCards = R"({"code":200,"total":3,"info":[
 {"cardId":"SV01","cardTypeId":1,"customerId":7,"statusId":1,"startTime":"2024-01-01","endTime":"2024-03-20","gender":1,"unit":"元","leftNum":100,"realName":"张三","mobile":"13911112222","icon":"assets/images/avatar3.png","cardTypeName":"500元储值卡"},
 {"cardId":"CT01","cardTypeId":3,"customerId":7,"statusId":0,"startTime":"2024-01-01","endTime":"2024-06-30","gender":1,"unit":"次","leftNum":5,"realName":"张三","mobile":"13911112222","icon":"","cardTypeName":"10次卡"},
 {"cardId":"HR01","cardTypeId":4,"customerId":8,"statusId":1,"startTime":"2023-03-05","endTime":"2024-03-05","gender":0,"unit":"小时","leftNum":6,"realName":"李四","mobile":"13922223333","icon":"","cardTypeName":"20小时卡"}]})";

// %1 is the name and %2 the pay. The pay goes in unquoted as a JSON number, so "120.5" arrives as
// a number and the test expects "120.50" when it is shown. A single multi-argument arg() means a
// name containing "%2" is not substituted again.
QByteArray details(const QString &name, const QString &pay)
{
    return QStringLiteral(R"({"code":200,"info":{"pay":%2,"bookingNum":3,"cardNum":2,"customer":
 {"id":7,"realname":"%1","icon":"","mobile":"13911112222","gender":1,"year":0,"month":5,"day":9,"cardCount":2,"statusId":1,"remark":"常客"}}})")
        .arg(name, pay)
        .toUtf8();
}

// A refusal inside an HTTP 200. init makes it the answer for any unscripted path, and outcomes
// expects its info text as the error toast.
const QByteArray kRefused = R"({"code":500,"info":"该卡已退卡"})";
const QByteArray kAccepted = R"({"code":200,"info":"操作成功"})";

// Splits at '&' and at the first '=' of each piece, keeping order and duplicates, so body
// comparisons also check field order.
Fields decodeForm(const QByteArray &encoded)
{
    Fields fields;
    for (const QByteArray &pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        // Decoding each side separately lets escaped '&' and '=' inside values survive the split.
        fields.append({FormEncoding::decodeComponent(pair.left(eq)), FormEncoding::decodeComponent(pair.mid(eq + 1))});
    }
    return fields;
}

// Hears every request set off (the loading overlay is asked to show for each).
class RequestHost final : public LoadingHost {
public:
    // Called from show(), which is the overlay's hook that fires as each request starts.
    std::function<void()> onRequest;
    bool isShowing() const override { return false; }
    void show() override
    {
        if (onRequest)
            onRequest();
    }
    void dismiss() override { }
};

// Only the end time, remainder and unit vary; the rest is a fixed count card of customer 7.
CardModel card(
    const QString &endTime, const QString &leftNum = QStringLiteral("1"), const QString &unit = QStringLiteral("次"))
{
    return CardModel(QStringLiteral("C1"), QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("1"),
        QStringLiteral("2024-01-01"), endTime, leftNum, unit, QStringLiteral("张三"), QStringLiteral("13911112222"),
        QString(), QStringLiteral("10次卡"));
}

} // namespace

// Lets QTest columns and QFETCH carry Fields.
Q_DECLARE_METATYPE(Fields)

// The member cards tab and the card operations in the members controller:
// status texts, the extension's dates, the bodies, what closes when the
// service takes, refuses or never answers a command.
class TestMemberCards : public QObject {
    Q_OBJECT
public:
    // QTest runs this before the application object exists, so TZ is in place before any local
    // time is converted.
    static void initMain()
    {
        TestEnv::isolate();
        // A zone whose clocks go forward on 2024-03-31: a day there is not
        // always 24 hours.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library reread TZ now, rather than keep a zone read earlier.
        tzset();
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void statusTexts_data();
    void statusTexts();
    void newExpiry_data();
    void newExpiry();
    void wordingFollowsTheUnit_data();
    void wordingFollowsTheUnit();
    void checksStopAtTheFirstGap_data();
    void checksStopAtTheFirstGap();
    void bodies_data();
    void bodies();
    void filtersAndSearch();
    void rowClickAwaitsTheHolder();
    void failedDetailsShowNoOtherCustomer();
    void outcomes_data();
    void outcomes();
    void secondConfirmWhileSendingSendsNothing();
    void openersEmptyTheirInputs();
    void signOutForgetsTheCards();

private:
    // Requests recorded for one path, oldest first.
    QList<ScriptedHttpServer::Request> asked(const QByteArray &path) const
    {
        QList<ScriptedHttpServer::Request> found;
        for (const auto &request : m_server->requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    Fields lastQuery(const QByteArray &path) const
    {
        const auto requests = asked(path);
        // Decoded query of the newest request to path; empty when none was sent.
        return requests.isEmpty() ? Fields() : decodeForm(requests.last().query);
    }
    QString queryValue(const QByteArray &path, const QString &key) const
    {
        for (const auto &[k, v] : lastQuery(path))
            if (k == key)
                return v;
        // Tells a key that was never sent apart from one sent empty.
        return QStringLiteral("<none>");
    }
    void loadCards()
    {
        // The list path is scripted just before the load. settle afterwards lets any follow-up
        // work finish, so request counts taken later start from a quiet state.
        m_server->setScript("/member/get_customer_card_list", ScriptedHttpServer::answer(200, kCards));
        c->getCardListData();
        QTRY_COMPARE(c->cards().rows().size(), 3);
        QVERIFY(settle());
    }
    void openDetails(int row)
    {
        // Scripted before the click, because the drawer opens only once the holder's details
        // arrive (see rowClickAwaitsTheHolder).
        m_server->setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, details("张三", "120.5")));
        c->openCardDetails(c->cards().rows().at(row));
        QTRY_VERIFY(c->drawerOpen());
    }

    MemberController *c = nullptr;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<RecordingFeedback> m_feedback;
};

void TestMemberCards::init()
{
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->listen());
    // Any path a test did not plan for gets a refusal, not a hang.
    m_server->setScript(ScriptedHttpServer::answer(200, kRefused));
    NetworkTool::instance().setBaseUrlForTesting(m_server->url());
    StorageKeys::orgId.setData(QStringLiteral("1"));
    m_feedback = std::make_unique<RecordingFeedback>();
    ControllerRegistry::resetForTesting();
    // c points into the registry's object and stays valid until cleanup resets the registry.
    c = ControllerRegistry::put(std::make_unique<MemberController>());
    // Now is 2024-03-05 10:00 local time; the status and expiry rows are worked out from it.
    Clock::setForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
}

void TestMemberCards::cleanup()
{
    // Waits for pending replies before the controller and then the server are destroyed, so no
    // reply lands on a dead object.
    QVERIFY(settle());
    Clock::setForTesting({});
    ControllerRegistry::resetForTesting();
    c = nullptr;
    m_feedback.reset();
    m_server.reset();
}

void TestMemberCards::statusTexts_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("endTime");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("text");
    // Now: 2024-03-05 10:00.
    QTest::addRow("current with some left") << ""
                                            << "2024-03-06"
                                            << "3"
                                            << "正常";
    // "0" and "0.00" both count as used up, so the remainder is compared as a number, not as text.
    QTest::addRow("current with 0 left") << ""
                                         << "2024-03-06"
                                         << "0"
                                         << "用完";
    QTest::addRow("current with 0.00 left") << "全部状态"
                                            << "2024-03-06"
                                            << "0.00"
                                            << "用完";
    QTest::addRow("expired with some left") << "全部状态"
                                            << "2024-03-01"
                                            << "50.00"
                                            << "过期";
    // A date alone ends at its own midnight, 2024-03-05 00:00, which is before now, 10:00. So the
    // card is already expired, while 18:00 the same day is still ahead.
    QTest::addRow("ending today, from its midnight") << ""
                                                     << "2024-03-05"
                                                     << "3"
                                                     << "过期";
    QTest::addRow("ending later today") << ""
                                        << "2024-03-05 18:00:00"
                                        << "3"
                                        << "正常";
    QTest::addRow("filter 到期 decides") << "到期"
                                         << "2025-01-01"
                                         << "3"
                                         << "过期";
    QTest::addRow("filter 正常 decides") << "正常"
                                         << "2024-01-01"
                                         << "0"
                                         << "正常";
    QTest::addRow("filter 用完 decides") << "用完"
                                         << "2025-01-01"
                                         << "9"
                                         << "用完";
}

void TestMemberCards::statusTexts()
{
    QFETCH(QString, label);
    QFETCH(QString, endTime);
    QFETCH(QString, left);
    QFETCH(QString, text);
    if (!label.isEmpty())
        c->chooseCardStatus(label);
    // init gives every row a new controller, so a filter chosen in one row does not carry over to
    // the next.
    QCOMPARE(c->cardStatusText(card(endTime, left)), text);
}

void TestMemberCards::newExpiry_data()
{
    QTest::addColumn<QString>("endTime");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("expiry");
    // 2024 is a leap year: 2024-01-31 plus 30 days is 2024-03-01. A date alone yields midnight,
    // always written with milliseconds.
    QTest::addRow("over a month end") << "2024-01-31" << 30 << "2024-03-01 00:00:00.000";
    QTest::addRow("into a leap day") << "2024-02-28" << 1 << "2024-02-29 00:00:00.000";
    QTest::addRow("a time of day kept") << "2024-05-10 18:30:00" << 3 << "2024-05-13 18:30:00.000";
    // 2024-03-31 has 23 hours here: 24-hour steps would end at 01:00 and 11:00.
    QTest::addRow("over the spring clock change") << "2024-03-30" << 1 << "2024-03-31 00:00:00.000";
    QTest::addRow("over it with a time") << "2024-03-30 10:00:00" << 2 << "2024-04-01 10:00:00.000";
    // 2024-10-27 has 25 hours here. Stepping 48 real hours from 10:00 would end at 09:00, so days
    // are added on the calendar.
    QTest::addRow("over the autumn clock change") << "2024-10-26 10:00:00" << 2 << "2024-10-28 10:00:00.000";
}

void TestMemberCards::newExpiry()
{
    QFETCH(QString, endTime);
    QFETCH(int, days);
    QFETCH(QString, expiry);
    QCOMPARE(extendedExpiry(endTime, days).value_or(QStringLiteral("<none>")), expiry);
}

void TestMemberCards::wordingFollowsTheUnit_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QList<int>>("widths");
    // The label, the empty-form warning and the three dialog widths all follow the unit. 元 and 次
    // share widths, and 小时 differs.
    QTest::addRow("stored value") << "元"
                                  << "充值金额"
                                  << "请输入充值金额" << QList<int> {380, 380, 386};
    QTest::addRow("hours") << "小时"
                           << "充值时长"
                           << "请输入充值时长" << QList<int> {388, 388, 400};
    QTest::addRow("counts") << "次"
                            << "充值次数"
                            << "请输入充值次数" << QList<int> {380, 380, 386};
}

void TestMemberCards::wordingFollowsTheUnit()
{
    QFETCH(QString, unit);
    QFETCH(QString, label);
    QFETCH(QString, warning);
    QFETCH(QList<int>, widths);
    QCOMPARE(CardTexts::rechargeAmountLabel(unit), label);
    // With an empty form the first check to fail is the amount, whose wording names the unit.
    QCOMPARE(rechargeWarning({}, unit).value_or(QString()), warning);
    QCOMPARE(
        QList<int>({CardDialogs::rechargeWidth(unit), CardDialogs::returnWidth(unit), CardDialogs::changeWidth(unit)}),
        widths);
}

void TestMemberCards::checksStopAtTheFirstGap_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("warning");
    // typed lists the filled inputs. "payment" fills both the name and the id, "paymentLabel" only
    // the name, and "paymentId" only the id.
    QTest::addRow("recharge without a fee") << "recharge" << QStringList {"amount"} << "请输入充值费用";
    // A recharge with an id but no name is refused, so its check reads the name. The extension row
    // with a name but no id shows that the extension's check reads the id.
    QTest::addRow("recharge without a payment name")
        << "recharge" << QStringList {"amount", "fee", "paymentId"} << "请选择支付方式";
    QTest::addRow("extension without days") << "extend" << QStringList {"fee", "payment"} << "请输入延期天数";
    QTest::addRow("extension without a fee") << "extend" << QStringList {"days", "payment"} << "请输入延卡费用";
    QTest::addRow("extension with a name but no id")
        << "extend" << QStringList {"days", "fee", "paymentLabel"} << "请选择支付方式";
    QTest::addRow("return without an amount") << "return" << QStringList {"payment"} << "请输入退还金额";
    QTest::addRow("return without a payment id") << "return" << QStringList {"money"} << "请选择支付方式";
    // No inputs are set here: a new controller's remainder input is empty.
    QTest::addRow("change without a remainder") << "change" << QStringList {} << "请输入变动后剩余";
}

void TestMemberCards::checksStopAtTheFirstGap()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, typed);
    QFETCH(QString, warning);
    const auto has = [&typed](const char *what) { return typed.contains(QLatin1String(what)); };
    const QString payName = has("payment") || has("paymentLabel") ? QStringLiteral("现金") : QString();
    const QString payId = has("payment") || has("paymentId") ? QStringLiteral("1") : QString();
    const CardModel target = card(QStringLiteral("2024-06-30"));
    if (operation == QLatin1String("recharge")) {
        c->rechargeNumInput.setText(has("amount") ? QStringLiteral("10") : QString());
        c->rechargeMoneyInput.setText(has("fee") ? QStringLiteral("100") : QString());
        c->chooseRechargePayment(payName, payId);
        c->rechargeCard(target, {});
    } else if (operation == QLatin1String("extend")) {
        c->extendDaysInput.setText(has("days") ? QStringLiteral("30") : QString());
        c->extendFeeInput.setText(has("fee") ? QStringLiteral("20") : QString());
        c->chooseExtendPayment(payName, payId);
        c->extendCard(target, {});
    } else if (operation == QLatin1String("return")) {
        c->returnMoneyInput.setText(has("money") ? QStringLiteral("20") : QString());
        c->chooseReturnPayment(payName, payId);
        c->returnCard(target, {});
    } else {
        c->accountChange({});
    }
    // Exactly one warning: the checks stop at the first missing input and send nothing.
    QCOMPARE(m_feedback->toasts.size(), 1);
    QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Warning);
    QCOMPARE(m_feedback->lastToast(), warning);
    QVERIFY(settle());
    // settle first, so a request sent late would still be counted.
    QCOMPARE(m_server->requests().size(), 0); // nothing was asked
}

void TestMemberCards::bodies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Fields>("body");
    // The stored-value card SV01 of the list: 100.00 yuan left, ending 2024-03-20.
    QTest::addRow("recharge: any text, as typed")
        << "recharge" << QByteArray("/member/recharge_card")
        << Fields {{"cardId", "SV01"}, {"customerId", "7"}, {"rechargeNum", "abc"}, {"rechargeMoney", "1e3"},
               {"payTypeId", "2"}, {"remark", "活动"}};
    // 2024-03-20 plus 30 days: 11 days to 03-31, then 19 more to 2024-04-19. Midnight is kept
    // across the spring change, and oldExpiredDate is the list's endTime string as received.
    QTest::addRow("extension: the shown end unchanged, the new one with milliseconds")
        << "extend" << QByteArray("/member/extend_card")
        << Fields {{"cardId", "SV01"}, {"days", "30"}, {"oldExpiredDate", "2024-03-20"},
               {"newExpiredDate", "2024-04-19 00:00:00.000"}, {"fee", "20"}, {"customerId", "7"}, {"payType", "3"},
               {"cardTypeId", "1"}, {"remark", "延期"}};
    // returnNum is the whole remainder, 100 written as "100.00". The typed refund "0" goes under
    // price.
    QTest::addRow("return: the whole remainder as shown, a refund of 0")
        << "return" << QByteArray("/member/return_card")
        << Fields {{"cardId", "SV01"}, {"customerId", "7"}, {"cardTypeId", "1"}, {"returnNum", "100.00"},
               {"unit", "元"}, {"price", "0"}, {"payType", "1"}, {"remark", "退"}};
    // The card type 1 goes out twice, once as cardTypeId and once as btype.
    QTest::addRow("change: the card type under cardTypeId and btype")
        << "change" << QByteArray("/member/edit_account")
        << Fields {{"cardId", "SV01"}, {"oldLeft", "100.00"}, {"unit", "元"}, {"newLeft", "80"}, {"remark", "补录"},
               {"customerId", "7"}, {"cardTypeId", "1"}, {"btype", "1"}};
    QTest::addRow("deletion") << "delete" << QByteArray("/member/delete_customer_card")
                              << Fields {{"cardId", "SV01"}, {"customerId", "7"}};
}

void TestMemberCards::bodies()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, path);
    QFETCH(Fields, body);
    loadCards();
    openDetails(0);
    // The recharge and the deletion take the row, while the other commands take the selection;
    // both are SV01 after openDetails(0).
    const CardModel sv = c->cards().rows().at(0);
    QCOMPARE(c->selectedCard().cardId, QStringLiteral("SV01"));
    m_server->setScript(path, ScriptedHttpServer::answer(200, kAccepted));
    if (operation == QLatin1String("recharge")) {
        c->rechargeNumInput.setText(QStringLiteral("abc"));
        c->rechargeMoneyInput.setText(QStringLiteral("1e3"));
        c->chooseRechargePayment(QStringLiteral("微信"), QStringLiteral("2"));
        c->rechargeRemarkInput.setText(QStringLiteral("活动"));
        c->rechargeCard(sv, {});
    } else if (operation == QLatin1String("extend")) {
        c->extendDaysInput.setText(QStringLiteral("30"));
        c->extendFeeInput.setText(QStringLiteral("20"));
        c->chooseExtendPayment(QStringLiteral("支付宝"), QStringLiteral("3"));
        c->extendRemarkInput.setText(QStringLiteral("延期"));
        c->extendCard(c->selectedCard(), {});
    } else if (operation == QLatin1String("return")) {
        c->returnMoneyInput.setText(QStringLiteral("0"));
        c->chooseReturnPayment(QStringLiteral("现金"), QStringLiteral("1"));
        c->returnRemarkInput.setText(QStringLiteral("退"));
        c->returnCard(c->selectedCard(), {});
    } else if (operation == QLatin1String("change")) {
        c->newLeftInput.setText(QStringLiteral("80"));
        c->changeRemarkInput.setText(QStringLiteral("补录"));
        c->accountChange({});
    } else {
        c->deleteCard(sv, {});
    }
    // One request per command. The decoded body must match field for field, in order.
    QTRY_COMPARE(asked(path).size(), 1);
    QCOMPARE(decodeForm(asked(path).first().body), body);
}

void TestMemberCards::filtersAndSearch()
{
    // Load 1 of the list path; the request numbers below count on from it.
    loadCards();
    const QByteArray path("/member/get_customer_card_list");
    // Until the first search the condition is "1".
    QCOMPARE(queryValue(path, QStringLiteral("searchType")), QStringLiteral("1"));
    // Changing the page alone sets off load 2.
    c->cards().pager.setPage(2);
    QTRY_COMPARE(asked(path).size(), 2);
    QCOMPARE(queryValue(path, QStringLiteral("page")), QStringLiteral("2"));
    QCOMPARE(c->cards().pagerIndex(), 2);

    // A search and a range keep the page; the words go with every load.
    c->cards().searchInput.setText(QStringLiteral("张"));
    c->searchCards(QStringLiteral("姓名"));
    QTRY_COMPARE(asked(path).size(), 3);
    QCOMPARE(queryValue(path, QStringLiteral("page")), QStringLiteral("2"));
    QCOMPARE(queryValue(path, QStringLiteral("searchType")), QStringLiteral("姓名"));
    c->setCardExpireRange(QStringLiteral("2024-03-01"), QString());
    QTRY_COMPARE(asked(path).size(), 4);
    // With no type or status chosen, both are sent empty, and an open end of the range is sent as
    // "".
    QCOMPARE(lastQuery(path),
        (Fields {{"cardTypeId", ""}, {"statusId", ""}, {"startTime", "2024-03-01"}, {"endTime", ""},
            {"searchType", "姓名"}, {"searchWords", "张"}, {"page", "2"}, {"pageSize", "20"}}));

    // A type or a status goes back to the first page, once.
    QSignalSpy labels(c, &MemberController::cardFilterLabelsChanged);
    c->chooseCardTypeFilter(QStringLiteral("全部卡种"), QString());
    QTRY_COMPARE(asked(path).size(), 5);
    QCOMPARE(c->cards().filter().cardType.label, QStringLiteral("全部卡种"));
    // The first page is sent as "0".
    QCOMPARE(queryValue(path, QStringLiteral("page")), QStringLiteral("0"));
    c->chooseCardTypeFilter(QStringLiteral("10次卡"), QStringLiteral("3"));
    c->chooseCardStatus(QStringLiteral("到期"));
    // Loads 6 and 7, one per choice. The status label 到期 is sent as statusId "3".
    QTRY_COMPARE(asked(path).size(), 7);
    QCOMPARE(queryValue(path, QStringLiteral("cardTypeId")), QStringLiteral("3"));
    QCOMPARE(queryValue(path, QStringLiteral("statusId")), QStringLiteral("3"));
    QCOMPARE(c->cards().pagerIndex(), 0);
    QVERIFY(labels.size() >= 3);
    QVERIFY(settle());
    // Still 7 after settling: no choice queued a second load.
    QCOMPARE(asked(path).size(), 7);
}

void TestMemberCards::rowClickAwaitsTheHolder()
{
    loadCards();
    m_server->setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, details("张三", "120.5"), 300));
    // At the click, the avatar index and the selected card are set at once. The drawer waits for
    // the holder's details.
    c->openCardDetails(c->cards().rows().at(0));
    // Marks first: avatar3 is the third image; nothing picked yet.
    QCOMPARE(c->editAvatarIndex(), 2);
    QCOMPARE(c->selectedCard().cardId, QStringLiteral("SV01"));
    QVERIFY(!c->drawerOpen());
    QTRY_VERIFY(c->drawerOpen());
    QCOMPARE(c->drawerIndex(), int(MemberController::MemberDetailsDrawer));
    QCOMPARE(c->detailCustomer().realname, QStringLiteral("张三"));
    // The pay of 120.5 is shown with two decimals.
    QCOMPARE(CustomerTexts::figure(c->customerPayTotal()), QStringLiteral("120.50"));
    QCOMPARE(c->editNameInput.text(), QStringLiteral("张三"));
    QCOMPARE(CardTexts::detailStatus(c->selectedCard().statusId), QStringLiteral("正常"));
    QCOMPARE(CardTexts::detailStatus(c->cards().rows().at(1).statusId), QStringLiteral("停卡"));

    // Reloading the list leaves the selected card as it was clicked.
    c->getCardListData();
    // A reload keeps the selected card as clicked, and does not swap in the refreshed row.
    QVERIFY(settle());
    QCOMPARE(c->selectedCard().cardId, QStringLiteral("SV01"));
}

// The details of the holder of a second card are refused: the drawer opens
// beside that card with no one, not with the first card's holder.
void TestMemberCards::failedDetailsShowNoOtherCustomer()
{
    loadCards();
    openDetails(0);
    // Closed first, so the QTRY below waits for the drawer to open again for HR01.
    c->closeDrawer();
    m_server->setScript("/member/get_customer_info", ScriptedHttpServer::answer(200, kRefused));
    // Row 2 belongs to customer 8, whose details are refused.
    c->openCardDetails(c->cards().rows().at(2));
    QTRY_VERIFY(c->drawerOpen());
    QCOMPARE(c->selectedCard().cardId, QStringLiteral("HR01"));
    QCOMPARE(c->detailCustomer().realname, QString());
    QCOMPARE(c->detailCustomer().id, QString());
    // With no details, the pay and the booking count show kNoFigure, and the edit inputs and
    // avatar are emptied.
    QCOMPARE(CustomerTexts::figure(c->customerPayTotal()), MemberController::kNoFigure);
    QCOMPARE(c->customerBookingCount(), MemberController::kNoFigure);
    QCOMPARE(c->editNameInput.text(), QString());
    QCOMPARE(c->editMobileInput.text(), QString());
    QCOMPARE(c->editRemarkInput.text(), QString());
    QCOMPARE(c->editAvatarIndex(), Avatars::kNone);
    // Its edit cannot save anything over the first holder.
    c->editCustomerInfo();
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("请输入客户姓名"));
    QVERIFY(settle());
    QCOMPARE(asked("/member/edit_customer_info").size(), 0);
}

void TestMemberCards::outcomes_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("answer"); // "yes", "no" or "silence"
    // What happened, in order: "dialog" closed, "drawer" closed, a "success"
    // or "error" toast, a "reload" asked.
    QTest::addColumn<QStringList>("events");
    const QByteArray recharge("/member/recharge_card");
    const QByteArray extend("/member/extend_card");
    const QByteArray returning("/member/return_card");
    const QByteArray change("/member/edit_account");
    const QByteArray remove("/member/delete_customer_card");
    // The orders differ per command. The extension closes the drawer before its success toast,
    // return and change close it after, the deletion reloads before its toast, and the recharge
    // leaves the drawer open.
    QTest::addRow("recharge taken") << "recharge" << recharge << "yes" << QStringList {"dialog", "success", "reload"};
    QTest::addRow("extension taken") << "extend" << extend << "yes"
                                     << QStringList {"dialog", "drawer", "success", "reload"};
    QTest::addRow("return taken") << "return" << returning << "yes"
                                  << QStringList {"dialog", "success", "drawer", "reload"};
    QTest::addRow("change taken") << "change" << change << "yes"
                                  << QStringList {"dialog", "success", "drawer", "reload"};
    QTest::addRow("deletion taken") << "delete" << remove << "yes" << QStringList {"dialog", "reload", "success"};
    // A refused recharge, extension or return keeps its dialog open for another try. A refused
    // change or deletion closes it (next rows).
    QTest::addRow("recharge refused") << "recharge" << recharge << "no" << QStringList {"error"};
    QTest::addRow("extension refused") << "extend" << extend << "no" << QStringList {"error"};
    QTest::addRow("return refused") << "return" << returning << "no" << QStringList {"error"};
    QTest::addRow("change refused: the dialog goes") << "change" << change << "no" << QStringList {"dialog", "error"};
    QTest::addRow("deletion refused: the confirmation goes")
        << "delete" << remove << "no" << QStringList {"dialog", "error"};
    // names and paths must stay in the same order, because indexOf picks the path by position.
    for (const char *operation : {"recharge", "extend", "return", "change", "delete"}) {
        const QByteArray paths[] = {recharge, extend, returning, change, remove};
        const QStringList names {"recharge", "extend", "return", "change", "delete"};
        QTest::addRow("%s unanswered", operation)
            << operation << paths[names.indexOf(operation)] << "silence" << QStringList {};
    }
}

void TestMemberCards::outcomes()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, path);
    QFETCH(QString, answer);
    QFETCH(QStringList, events);
    loadCards();
    openDetails(0);
    // Toasts from loading and opening are dropped, so only the command's own are recorded.
    m_feedback->clear();
    QStringList seen;
    qsizetype toastsSeen = 0;
    // Toasts send no signal, so before each other event any new ones are moved into seen, in
    // place. Any toast that is not a success is recorded as "error".
    const auto catchUp = [&] {
        for (; toastsSeen < m_feedback->toasts.size(); ++toastsSeen)
            seen.append(m_feedback->toasts.at(toastsSeen).kind == Feedback::ToastKind::Success ? "success" : "error");
    };
    // Only a close is recorded; an open adds nothing.
    connect(c, &MemberController::drawerChanged, this, [&] {
        catchUp();
        if (!c->drawerOpen())
            seen.append("drawer");
    });
    const auto closeDialog = [&] {
        catchUp();
        seen.append("dialog");
    };
    // The first request is the command itself; any later one a reload.
    int requests = 0;
    RequestHost host;
    host.onRequest = [&] {
        catchUp();
        // The first show() is the command itself; every later one counts as a reload.
        if (requests++ > 0)
            seen.append("reload");
    };
    // Installed only after the cards and details are loaded, so their requests are not counted.
    LoadingHost::install(&host);
    if (answer == QLatin1String("yes"))
        m_server->setScript(path, ScriptedHttpServer::answer(200, kAccepted));
    else if (answer == QLatin1String("no"))
        m_server->setScript(path, ScriptedHttpServer::answer(200, kRefused));
    else {
        // Silence ends the exchange after a short wait here, so the test can
        // wait for it to end and then see that nothing followed.
        m_server->setScript(path, ScriptedHttpServer::script(ScriptedHttpServer::Behaviour::NeverAnswer));
        NetworkTool::instance().setTimeoutsForTesting(2000, 300);
    }

    const CardModel sv = c->cards().rows().at(0);
    // Every dialog's inputs are filled, so whichever command runs passes its checks and sends.
    c->rechargeNumInput.setText(QStringLiteral("10"));
    c->rechargeMoneyInput.setText(QStringLiteral("10"));
    c->chooseRechargePayment(QStringLiteral("现金"), QStringLiteral("1"));
    c->extendDaysInput.setText(QStringLiteral("1"));
    c->extendFeeInput.setText(QStringLiteral("0"));
    c->chooseExtendPayment(QStringLiteral("现金"), QStringLiteral("1"));
    c->returnMoneyInput.setText(QStringLiteral("0"));
    c->chooseReturnPayment(QStringLiteral("现金"), QStringLiteral("1"));
    c->newLeftInput.setText(QStringLiteral("5"));
    if (operation == QLatin1String("recharge"))
        c->rechargeCard(sv, closeDialog);
    else if (operation == QLatin1String("extend"))
        c->extendCard(c->selectedCard(), closeDialog);
    else if (operation == QLatin1String("return"))
        c->returnCard(c->selectedCard(), closeDialog);
    else if (operation == QLatin1String("change"))
        c->accountChange(closeDialog);
    else
        c->deleteCard(sv, closeDialog);
    QTRY_COMPARE(asked(path).size(), 1);
    if (answer == QLatin1String("silence")) {
        QVERIFY(settle());
        // Sets the timeouts back once the silent exchange is over, so the next rows run with them.
        NetworkTool::instance().setTimeoutsForTesting(6000, 6000);
    } else {
        // Waits for the answer's toast, then records any toast not yet moved into seen.
        QTRY_VERIFY(m_feedback->toasts.size() > 0);
        catchUp();
    }
    // host is local, so it is removed before the test returns, and the lambdas capturing locals
    // are disconnected.
    LoadingHost::install(nullptr);
    disconnect(c, &MemberController::drawerChanged, this, nullptr);
    QCOMPARE(seen, events);
    // The drawer must still be open unless a close was recorded.
    QCOMPARE(c->drawerOpen(), !events.contains(QStringLiteral("drawer")));
    if (answer == QLatin1String("no"))
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("该卡已退卡"));
}

// The overlay lets clicks through: a second "确定" while the recharge is on its
// way sends nothing; once answered (refused), the dialog can send again.
void TestMemberCards::secondConfirmWhileSendingSendsNothing()
{
    loadCards();
    const CardModel sv = c->cards().rows().at(0);
    m_server->setScript("/member/recharge_card", ScriptedHttpServer::answer(200, kRefused, 300));
    c->rechargeNumInput.setText(QStringLiteral("10"));
    c->rechargeMoneyInput.setText(QStringLiteral("10"));
    c->chooseRechargePayment(QStringLiteral("现金"), QStringLiteral("1"));
    c->rechargeCard(sv, {});
    // Sent while the first is still on its way, so it is dropped without a request.
    c->rechargeCard(sv, {});
    QTRY_COMPARE(m_feedback->toasts.size(), 1);
    QVERIFY(settle());
    QCOMPARE(asked("/member/recharge_card").size(), 1);
    // After the refusal, the same dialog may send again.
    c->rechargeCard(sv, {});
    QTRY_COMPARE(asked("/member/recharge_card").size(), 2);
}

void TestMemberCards::openersEmptyTheirInputs()
{
    c->rechargeNumInput.setText(QStringLiteral("1"));
    c->rechargeMoneyInput.setText(QStringLiteral("2"));
    c->rechargeRemarkInput.setText(QStringLiteral("r"));
    c->chooseRechargePayment(QStringLiteral("现金"), QStringLiteral("1"));
    // Each clear empties the inputs of its own dialog.
    c->clearRechargeInput();
    QCOMPARE(
        c->rechargeForm().amount + c->rechargeForm().fee + c->rechargeForm().remark + c->rechargeForm().paymentLabel,
        QString());
    // The recharge keeps the payment's id: its check reads the name.
    QCOMPARE(c->rechargePaymentId(), QStringLiteral("1"));

    c->extendDaysInput.setText(QStringLiteral("1"));
    c->extendFeeInput.setText(QStringLiteral("2"));
    c->chooseExtendPayment(QStringLiteral("现金"), QStringLiteral("1"));
    c->clearExtendInput();
    const ExtendForm extend = c->extendForm();
    // Unlike the recharge, the extension and the return also forget the payment id.
    QCOMPARE(extend.days + extend.fee + extend.paymentLabel + extend.paymentId + extend.remark, QString());
    c->returnMoneyInput.setText(QStringLiteral("1"));
    c->chooseReturnPayment(QStringLiteral("现金"), QStringLiteral("1"));
    c->clearReturnInput();
    const ReturnForm returning = c->returnForm();
    QCOMPARE(returning.money + returning.paymentLabel + returning.paymentId + returning.remark, QString());
    c->newLeftInput.setText(QStringLiteral("1"));
    c->changeRemarkInput.setText(QStringLiteral("x"));
    c->clearAccountChangeInput();
    QCOMPARE(c->accountChangeForm().newLeft + c->accountChangeForm().remark, QString());
}

void TestMemberCards::signOutForgetsTheCards()
{
    loadCards();
    openDetails(0);
    c->cards().pager.setPage(1);
    c->chooseCardStatus(QStringLiteral("正常"));
    c->cards().searchInput.setText(QStringLiteral("张"));
    c->searchCards(QStringLiteral("手机号"));
    c->setCardExpireRange(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    c->chooseRechargePayment(QStringLiteral("现金"), QStringLiteral("1"));
    // Lets the loads set off by the choices finish, so none refills the rows after the reset.
    QVERIFY(settle());
    // The same controller object stays in place. Its list, paging, filters, search type (back to
    // "1"), range, selection and recharge payment id are all reset.
    ControllerRegistry::clearAccountState();
    QCOMPARE(c->cards().rows().size(), 0);
    QCOMPARE(c->cards().total(), 0);
    QCOMPARE(c->cards().page(), 0);
    QCOMPARE(c->cards().pagerIndex(), 0);
    QCOMPARE(c->cards().filter().status.label, QString());
    QCOMPARE(c->cards().filter().status.value, QString());
    QCOMPARE(c->cards().searchType(), QStringLiteral("1"));
    QCOMPARE(c->cards().searchInput.text(), QString());
    QCOMPARE(c->cards().startDate() + c->cards().endDate(), QString());
    QCOMPARE(c->selectedCard().cardId, QString());
    QCOMPARE(c->rechargePaymentId(), QString());
}

// A core application only, with no GUI; it still provides the event loop the requests and QTRY
// waits need. initMain runs before it is created.
QTEST_GUILESS_MAIN(TestMemberCards)
#include "test_member_cards.moc"
