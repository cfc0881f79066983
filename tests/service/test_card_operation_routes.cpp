/*
 * Tests the service's member card commands: recharge, extension, return, balance change and
 * deletion, each sent as a form post with the signed-in token. Each test starts from a freshly
 * started service whose database is seeded directly over SQL. It then checks the outcome three
 * ways: the card as the card list shows it, the row the statement routes report, and the raw cards
 * and card_operations tables. Refusal and token tests snapshot both tables before the request and
 * require them unchanged afterwards.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

namespace {

// Strings come back without the quotes that dump() would add, so "SV01" stays SV01; any other JSON
// value is dumped, so a numeric 12 becomes "12" and still compares as text.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// Asks for the first page of 20 rows with every filter empty, so a statement route returns all
// rows as long as there are no more than 20.
Fields statementQuery()
{
    return {{"page", "0"}, {"pageSize", "20"}, {"startDate", ""}, {"endDate", ""}, {"search", ""}, {"cardTypeId", ""},
        {"searchType", ""}, {"searchText", ""}};
}

// Searches with searchType 3 and the given words and filters on status; an empty status sends an
// empty statusId, which statusFilterReadsAsTheRows expects to list every card.
Fields cardListQuery(const QString &status = QString(), const QString &words = QString())
{
    return {{"cardTypeId", ""}, {"statusId", status}, {"startTime", ""}, {"endTime", ""}, {"searchType", "3"},
        {"searchWords", words}, {"page", "0"}, {"pageSize", "20"}};
}

// What the client sends for each command on card SV01 (a stored-value card
// of 100 yuan of customer 1, ending 2024-03-20).
const Fields kRecharge = {{"cardId", "SV01"}, {"customerId", "1"}, {"rechargeNum", "50"}, {"rechargeMoney", "45"},
    {"payTypeId", "2"}, {"remark", "活动充值"}};
// The client's newExpiredDate is one month on, but extensionAddsCalendarDays overrides it with
// 1999-01-01 and still expects the end date worked out from days.
const Fields kExtend = {{"cardId", "SV01"}, {"days", "30"}, {"oldExpiredDate", "2024-03-20"},
    {"newExpiredDate", "2024-04-19 00:00:00.000"}, {"fee", "20"}, {"customerId", "1"}, {"payType", "3"},
    {"cardTypeId", "1"}, {"remark", "延一个月"}};
// returnNum matches the card's 100, but returnTakesTheWholeRemainder sends 1 to show the service
// takes the card's own remainder instead.
const Fields kReturn = {{"cardId", "SV01"}, {"customerId", "1"}, {"cardTypeId", "1"}, {"returnNum", "100.00"},
    {"unit", "元"}, {"price", "90"}, {"payType", "1"}, {"remark", "不再续卡"}};
// oldLeft must equal the stored remainder as text; the refusal "balance changed meanwhile" sends
// 90.00 against the stored 100 and is turned away.
const Fields kChange = {{"cardId", "SV01"}, {"oldLeft", "100.00"}, {"unit", "元"}, {"newLeft", "80"},
    {"remark", "补录消费"}, {"customerId", "1"}, {"cardTypeId", "1"}, {"btype", "1"}};
// Deletion needs only the card number and its holder; every other command adds fields to these
// two.
const Fields kDelete = {{"cardId", "SV01"}, {"customerId", "1"}};

} // namespace

// Registers Fields with Qt's meta-type system so it can be a QTest data column, filled by
// addColumn<Fields> and read back by QFETCH.
Q_DECLARE_METATYPE(Fields)

// Recharge, extension, return, balance change and deletion of member cards:
// what each does to the card, the row it leaves for the statements, and the
// refusals, which change nothing.
class CardOperationRoutesTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so each one gets a new service and the same seeded rows,
    // whatever the previous test changed.
    void init();
    // Runs after every test function, even a failed one, so no service instance outlives its test.
    void cleanup();

    void rechargeAddsToTheCard();
    // Each row gives the stored end date, the old expiry the client sends, the days added and the
    // end date expected.
    void extensionAddsCalendarDays_data();
    void extensionAddsCalendarDays();
    void returnTakesTheWholeRemainder();
    void balanceChangeSetsTheRemainder();
    void deletionKeepsTheStatements();
    // Each row gives a route, the fields posted and the exact message the refusal must carry.
    void refusals_data();
    void refusals();
    // Each row gives a statusId filter and the card numbers expected, in the order the list
    // returns them.
    void statusFilterReadsAsTheRows_data();
    void statusFilterReadsAsTheRows();
    // One row per command route, each with its valid fields, so only the missing token or wrong
    // method can cause a refusal.
    void commandsNeedAToken_data();
    void commandsNeedAToken();

private:
    // Runs sql against the database directly, bypassing the service, after replacing every $NOW
    // with the fixture's current time in epoch seconds.
    void exec(const QString &sql);
    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // finds no row.
    QVariant value(const QString &sql);
    // Every card and card operation, as text: what a refusal must leave.
    QString cardState();
    // Every command goes through here with the signed-in token; commandsNeedAToken calls the
    // client without it.
    Json post(const QString &path, const Fields &fields) { return m_client->post(path, fields, m_token); }
    // Returns only the reply's info part, the array of statement rows from the first page.
    Json statement(const QString &path) { return m_client->get(path, statementQuery(), m_token)["info"]; }
    // Returns the card list row whose cardId equals number, or a null Json when there is none.
    Json listedCard(const QString &number);
    // Employee 1 is the one the tests compare creator and operator names with, since commands are
    // sent with the admin token.
    QString administratorName() { return value("SELECT name FROM employees WHERE id = 1").toString(); }

    // Token from signing in as the fixture's admin in init; valid only for that test's service.
    QByteArray m_token;
};

void CardOperationRoutesTest::init()
{
    // If the service did not start, QTest marks the test failed, and returning keeps init from
    // signing in against nothing.
    startService(false);
    if (QTest::currentTestFailed())
        return;
    // Everything after this depends on the token; an empty one fails init before any row is
    // seeded.
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
    // Organisation 1: customer 1 with a stored-value card (SV01, bought for
    // 100 in January), a count card (CT01) and a returned card (RT01);
    // customer 2 with an hour card ending today (HR01). Organisation 2 with a
    // customer and card of its own.
    const QStringList statements = {
        "INSERT INTO orgs (id, name, created_at) VALUES (2, '别家场馆', $NOW)",
        "INSERT INTO customers (id, org_id, realname, mobile, created_at) VALUES "
        "(1, 1, '张三', '13911112222', $NOW), (2, 1, '李四', '13922223333', $NOW), "
        "(3, 2, '别家客', '13600000000', $NOW)",
        "INSERT INTO cards (id, org_id, card_no, card_type_id, customer_id, status, start_date, end_date, left_num, "
        "created_at) VALUES "
        "(1, 1, 'SV01', 1, 1, 1, '2024-01-01', '2024-03-20', 100, $NOW), "
        "(2, 1, 'CT01', 3, 1, 1, '2024-01-01', '2024-06-30', 5, $NOW), "
        "(3, 1, 'RT01', 1, 1, 0, '2023-03-01', '2024-12-31', 0, $NOW), "
        "(4, 1, 'HR01', 4, 2, 1, '2023-03-05', '2024-03-05', 6, $NOW), "
        "(5, 2, 'OT01', 1, 3, 1, '2024-01-01', '2024-12-31', 100, $NOW)",
        "INSERT INTO card_operations (org_id, card_id, kind, money, num_after, change_num, expiry_after, payment_id, "
        "status, created_at) VALUES (1, 1, 1, 100, 100, 100, '2024-03-20', 1, 1, 1704067200)",
    };
    // exec checks with QVERIFY2 inside its own body, so a failed insert returns from exec alone
    // and marks the test failed, but the loop still runs the remaining statements.
    for (const QString &statement : statements)
        exec(statement);
}

void CardOperationRoutesTest::cleanup()
{
    stopService();
}

void CardOperationRoutesTest::exec(const QString &sql)
{
    QSqlQuery query(directDatabase());
    // The copy is needed because replace() modifies the string in place and sql is const.
    QVERIFY2(query.exec(QString(sql).replace(QStringLiteral("$NOW"), QString::number(m_now.toSecsSinceEpoch()))),
        qPrintable(query.lastError().text()));
}

QVariant CardOperationRoutesTest::value(const QString &sql)
{
    QSqlQuery query(directDatabase());
    // Failure and an empty result both give an empty QVariant, which reads as 0 or an empty string
    // to the callers.
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

// Concatenates every row of cards and then of card_operations in id order, values joined by '|'
// and rows by newlines. Two snapshots compare equal only if no row was added, removed or altered
// in either table.
QString CardOperationRoutesTest::cardState()
{
    QStringList rows;
    for (const char *table : {"cards", "card_operations"}) {
        QSqlQuery query(directDatabase());
        // Sorting by id makes the text independent of the order in which the database happens to
        // return rows.
        query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
        while (query.next()) {
            QStringList values;
            // Column count comes from each row's record, so columns added to either table are
            // included without changes here.
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString());
            rows.append(values.join('|'));
        }
    }
    return rows.join('\n');
}

Json CardOperationRoutesTest::listedCard(const QString &number)
{
    // The search uses number as its search words, with no status filter.
    const Json rows
        = m_client->get(QStringLiteral("/member/get_customer_card_list"), cardListQuery({}, number), m_token)["info"];
    // Rows are matched again by exact cardId, so a search that also returns other cards still
    // yields only the one asked for.
    for (const Json &row : rows) {
        if (textOf(row["cardId"]) == number)
            return row;
    }
    // A null Json is what deletionKeepsTheStatements checks for once a card is gone.
    return Json();
}

void CardOperationRoutesTest::rechargeAddsToTheCard()
{
    const Json reply = post(QStringLiteral("/member/recharge_card"), kRecharge);
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("充值成功"));
    // The stored 100 plus the 50 recharged gives 150.
    QCOMPARE(listedCard(QStringLiteral("SV01"))["leftNum"].get<double>(), 150.0);

    const Json rows = statement(QStringLiteral("/statement/get_recharge_card_list"));
    QCOMPARE(rows.size(), std::size_t(1));
    const Json &row = rows[0];
    QCOMPARE(textOf(row["realName"]), QStringLiteral("张三"));
    QCOMPARE(textOf(row["cardId"]), QStringLiteral("SV01"));
    // oldNum is the remainder before the recharge, and rechargeNum is the amount added.
    QCOMPARE(row["oldNum"].get<double>(), 100.0);
    QCOMPARE(row["rechargeNum"].get<double>(), 50.0);
    // money is the fee paid, 45, not the 50 added to the card.
    QCOMPARE(row["money"].get<double>(), 45.0);
    QCOMPARE(textOf(row["unit"]), QStringLiteral("元"));
    QCOMPARE(textOf(row["paymentType"]), QStringLiteral("微信"));
    // Recharge leaves the expiry where the seed put it; only the date prefix is checked, so any
    // time part the service adds is ignored.
    QVERIFY(textOf(row["expiredDate"]).startsWith(QStringLiteral("2024-03-20")));
    QCOMPARE(textOf(row["creator"]), administratorName());
    QCOMPARE(textOf(row["remark"]), QStringLiteral("活动充值"));

    // The fee is the day's card income and a bill.
    const Json bills = m_client->get(QStringLiteral("/finance/get_bill_list"),
        {{"type", "0"}, {"startDate", ""}, {"endDate", ""}, {"page", "0"}, {"pageSize", "20"}}, m_token)["info"];
    // Exactly one bill is listed: the 45 just paid for the recharge.
    QCOMPARE(bills["list"].size(), std::size_t(1));
    QCOMPARE(bills["list"][0]["orderType"].get<int>(), 2);
    QCOMPARE(bills["list"][0]["money"].get<double>(), 45.0);

    // A count card takes whole counts.
    QCOMPARE(codeOf(post(QStringLiteral("/member/recharge_card"),
                 with(kRecharge, {{"cardId", "CT01"}, {"rechargeNum", "10"}}))),
        200);
    // CT01 held 5 counts; recharging 10 leaves 15.
    QCOMPARE(listedCard(QStringLiteral("CT01"))["leftNum"].get<double>(), 15.0);
}

void CardOperationRoutesTest::extensionAddsCalendarDays_data()
{
    // The end_date written into the card before the extension is sent.
    QTest::addColumn<QString>("end");
    // The old expiry the client sends, which must match the stored end date, with or without a
    // midnight time part.
    QTest::addColumn<QString>("sentExpiry");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("newEnd");
    // 31 January plus 30 days is 1 March, because 2024 gives February 29 days.
    QTest::addRow("over a month end") << "2024-01-31"
                                      << "2024-01-31"
                                      << "30"
                                      << "2024-03-01";
    QTest::addRow("into a leap day") << "2024-02-28"
                                     << "2024-02-28"
                                     << "1"
                                     << "2024-02-29";
    // Covers an extension spanning a clock change, where counting days as fixed spans of seconds
    // could land on the wrong date.
    QTest::addRow("across the spring clock change") << "2024-03-30"
                                                    << "2024-03-30"
                                                    << "2"
                                                    << "2024-04-01";
    // An expiry sent with a midnight time of day still matches a stored date with none; 365 days
    // from 20 March 2024 is 20 March 2025, since the leap day is already past.
    QTest::addRow("expiry sent at its midnight") << "2024-03-20"
                                                 << "2024-03-20 00:00:00.000"
                                                 << "365"
                                                 << "2025-03-20";
}

void CardOperationRoutesTest::extensionAddsCalendarDays()
{
    QFETCH(QString, end);
    QFETCH(QString, sentExpiry);
    QFETCH(QString, days);
    QFETCH(QString, newEnd);
    // Rewrites the end date directly so each data row starts from its own expiry.
    exec(QStringLiteral("UPDATE cards SET end_date = '%1' WHERE id = 1").arg(end));
    const Json reply = post(QStringLiteral("/member/extend_card"),
        with(kExtend, {{"oldExpiredDate", sentExpiry}, {"days", days}, {"newExpiredDate", "1999-01-01"}}));
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("延期成功"));
    QCOMPARE(textOf(listedCard(QStringLiteral("SV01"))["endTime"]), newEnd);

    const Json rows = statement(QStringLiteral("/statement/get_extend_card_list"));
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(rows[0]["delayDays"].get<int>(), days.toInt());
    // The before and after dates are compared by prefix, so a time part added by the service does
    // not matter.
    QVERIFY(textOf(rows[0]["expirydateBefore"]).startsWith(end));
    QVERIFY(textOf(rows[0]["expirydateAfter"]).startsWith(newEnd));
    // The fee of 20 from kExtend is stored as the money of the extension.
    QCOMPARE(rows[0]["money"].get<double>(), 20.0);
    QCOMPARE(textOf(rows[0]["payMethod"]), QStringLiteral("支付宝"));
    QCOMPARE(textOf(rows[0]["cratetor"]), administratorName());

    // Revoked from the statements, the card ends where it did.
    const Json revoke
        = post(QStringLiteral("/statement/cancel_extend"), {{"id", QString::number(rows[0]["id"].get<qint64>())}});
    QCOMPARE(codeOf(revoke), 200);
    QCOMPARE(textOf(listedCard(QStringLiteral("SV01"))["endTime"]), end);
}

void CardOperationRoutesTest::returnTakesTheWholeRemainder()
{
    // The remainder shown is not what is taken back: the card's own is.
    const Json reply = post(QStringLiteral("/member/return_card"), with(kReturn, {{"returnNum", "1"}}));
    // The reply reports success even though returnNum did not match the card.
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("退卡成功"));
    const Json card = listedCard(QStringLiteral("SV01"));
    // A returned card has status 0 and nothing left on it.
    QCOMPARE(card["statusId"].get<int>(), 0);
    QCOMPARE(card["leftNum"].get<double>(), 0.0);

    const Json rows = statement(QStringLiteral("/statement/get_return_card_list"));
    QCOMPARE(rows.size(), std::size_t(1));
    // The statement records 100, the card's remainder, not the 1 that was sent.
    QCOMPARE(rows[0]["returnNum"].get<double>(), 100.0);
    QCOMPARE(rows[0]["returnMoney"].get<double>(), 90.0);
    QCOMPARE(textOf(rows[0]["unit"]), QStringLiteral("元"));
    QCOMPARE(textOf(rows[0]["operator"]), administratorName());
    QCOMPARE(textOf(rows[0]["remark"]), QStringLiteral("不再续卡"));

    // A refund of 0 is a refund.
    QCOMPARE(codeOf(post(QStringLiteral("/member/return_card"),
                 with(kReturn, {{"cardId", "CT01"}, {"price", "0"}, {"unit", "次"}}))),
        200);
    // Row 0 is the CT01 return, so the statement lists the latest return first.
    QCOMPARE(statement(QStringLiteral("/statement/get_return_card_list"))[0]["returnNum"].get<double>(), 5.0);
}

void CardOperationRoutesTest::balanceChangeSetsTheRemainder()
{
    const Json reply = post(QStringLiteral("/member/edit_account"), kChange);
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("变动成功"));
    // The remainder is set to 80, not reduced by 80.
    QCOMPARE(listedCard(QStringLiteral("SV01"))["leftNum"].get<double>(), 80.0);

    const Json rows = statement(QStringLiteral("/statement/get_account_changed_list"));
    QCOMPARE(rows.size(), std::size_t(1));
    // The before value comes from the card, 100, and the after value from newLeft.
    QCOMPARE(rows[0]["leftNumBefore"].get<double>(), 100.0);
    QCOMPARE(rows[0]["leftNumAfter"].get<double>(), 80.0);
    QCOMPARE(textOf(rows[0]["cratetor"]), administratorName());
    QCOMPARE(textOf(rows[0]["remark"]), QStringLiteral("补录消费"));
    // No money moved: no bill.
    QCOMPARE(value("SELECT money FROM card_operations WHERE kind = 4").toDouble(), 0.0);
    // With no money paid, the bill list stays empty.
    const Json bills = m_client->get(QStringLiteral("/finance/get_bill_list"),
        {{"type", "0"}, {"startDate", ""}, {"endDate", ""}, {"page", "0"}, {"pageSize", "20"}}, m_token)["info"];
    QCOMPARE(bills["list"].size(), std::size_t(0));

    // To nothing, and a count card to another whole count.
    QCOMPARE(
        codeOf(post(QStringLiteral("/member/edit_account"), with(kChange, {{"oldLeft", "80.00"}, {"newLeft", "0"}}))),
        200);
    // For a count card, oldLeft is the whole count 5, without decimals.
    QCOMPARE(codeOf(post(QStringLiteral("/member/edit_account"),
                 with(kChange, {{"cardId", "CT01"}, {"oldLeft", "5"}, {"newLeft", "7"}}))),
        200);
    QCOMPARE(listedCard(QStringLiteral("CT01"))["leftNum"].get<double>(), 7.0);
}

void CardOperationRoutesTest::deletionKeepsTheStatements()
{
    // Reads the cardNum that the customer's info route reports.
    const auto cardCount = [this](const QString &customer) {
        return m_client
            ->get(QStringLiteral("/member/get_customer_info"), {{"customerId", customer}}, m_token)["info"]["cardNum"]
            .get<int>();
    };
    // The recharge comes first so that the deleted card has a statement row to survive it.
    QCOMPARE(codeOf(post(QStringLiteral("/member/recharge_card"), kRecharge)), 200);
    // Customer 1 holds SV01, CT01 and the returned RT01, so a returned card still counts here.
    QCOMPARE(cardCount("1"), 3);

    const Json reply = post(QStringLiteral("/member/delete_customer_card"), kDelete);
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("删除成功"));
    QVERIFY(listedCard(QStringLiteral("SV01")).is_null());
    QCOMPARE(cardCount("1"), 2);
    // The recharge row from before the deletion is still listed.
    QCOMPARE(statement(QStringLiteral("/statement/get_recharge_card_list")).size(), std::size_t(1));
    // Gone for every command, a second deletion included.
    QCOMPARE(infoText(post(QStringLiteral("/member/recharge_card"), kRecharge)), QStringLiteral("会员卡不存在"));
    QCOMPARE(infoText(post(QStringLiteral("/member/delete_customer_card"), kDelete)), QStringLiteral("会员卡不存在"));

    // A returned card can go too. Customer 2's last card deleted, it is a
    // prospect again, but one whose card history the statements name.
    QCOMPARE(
        codeOf(post(QStringLiteral("/member/delete_customer_card"), {{"cardId", "RT01"}, {"customerId", "1"}})), 200);
    QCOMPARE(
        codeOf(post(QStringLiteral("/member/delete_customer_card"), {{"cardId", "HR01"}, {"customerId", "2"}})), 200);
    // HR01 was customer 2's only card, so no cards remain.
    QCOMPARE(cardCount("2"), 0);
    const Json prospects = m_client->get(QStringLiteral("/member/get_customer_list"),
        {{"statusId", "0"}, {"gender", ""}, {"searchType", ""}, {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}},
        m_token);
    // Only customer 2 has no cards in organisation 1, so the one prospect listed is customer 2.
    QCOMPARE(prospects["total"].get<int>(), 1);
    // Customer 2's earlier cards still appear in the statements, and deleting the customer is
    // refused.
    const Json refused = post(QStringLiteral("/member/delete_customer"), {{"id", "2"}});
    QVERIFY(codeOf(refused) != 200);
    // Checked in the database directly, so a success reply alone would not hide a deleted row.
    QCOMPARE(value("SELECT count(*) FROM customers WHERE id = 2").toInt(), 1);
}

void CardOperationRoutesTest::refusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("message");
    const QString recharge = QStringLiteral("/member/recharge_card");
    const QString extend = QStringLiteral("/member/extend_card");
    const QString returning = QStringLiteral("/member/return_card");
    const QString change = QStringLiteral("/member/edit_account");
    const QString remove = QStringLiteral("/member/delete_customer_card");
    QTest::addRow("unknown card") << recharge << with(kRecharge, {{"cardId", "NOPE"}}) << "会员卡不存在";
    // Customer 2 does not hold SV01, and the reply reads as if the card did not exist.
    QTest::addRow("another holder's card") << recharge << with(kRecharge, {{"customerId", "2"}}) << "会员卡不存在";
    QTest::addRow("unknown holder") << extend << with(kExtend, {{"customerId", "99"}}) << "客户不存在";
    // The card and its holder both belong to organisation 2, so from organisation 1 the customer
    // is reported missing, not the card.
    QTest::addRow("another organisation's card")
        << returning << with(kReturn, {{"cardId", "OT01"}, {"customerId", "3"}}) << "客户不存在";
    QTest::addRow("another organisation's card deleted")
        << remove << Fields {{"cardId", "OT01"}, {"customerId", "3"}} << "客户不存在";
    // RT01 has status 0, and every command except deletion refuses it.
    QTest::addRow("returned card recharged") << recharge << with(kRecharge, {{"cardId", "RT01"}}) << "该卡已退卡";
    QTest::addRow("returned card extended")
        << extend << with(kExtend, {{"cardId", "RT01"}, {"oldExpiredDate", "2024-12-31"}}) << "该卡已退卡";
    QTest::addRow("returned card returned") << returning << with(kReturn, {{"cardId", "RT01"}}) << "该卡已退卡";
    QTest::addRow("returned card changed")
        << change << with(kChange, {{"cardId", "RT01"}, {"oldLeft", "0.00"}}) << "该卡已退卡";
    QTest::addRow("recharge of 0") << recharge << with(kRecharge, {{"rechargeNum", "0"}}) << "充值金额须大于0";
    QTest::addRow("recharge of letters") << recharge << with(kRecharge, {{"rechargeNum", "abc"}})
                                         << "充值金额须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("recharge below 0") << recharge << with(kRecharge, {{"rechargeNum", "-5"}})
                                      << "充值金额须为0到99999999.99之间的数字，最多两位小数";
    // CT01 is a count card, so 1.5 is refused with the message about whole counts, not the money
    // message.
    QTest::addRow("half a count") << recharge << with(kRecharge, {{"cardId", "CT01"}, {"rechargeNum", "1.5"}})
                                  << "充值次数须为0到99999999之间的整数";
    QTest::addRow("recharge fee below 0") << recharge << with(kRecharge, {{"rechargeMoney", "-1"}})
                                          << "充值费用须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("recharge without a fee")
        << recharge << with(kRecharge, {{"rechargeMoney", ""}}) << "充值费用须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("switched-off payment")
        << recharge << with(kRecharge, {{"payTypeId", "4"}}) << "请选择可用的支付方式";
    QTest::addRow("unknown payment") << extend << with(kExtend, {{"payType", "99"}}) << "请选择可用的支付方式";
    QTest::addRow("no payment") << returning << with(kReturn, {{"payType", ""}}) << "请选择可用的支付方式";
    QTest::addRow("no days") << extend << with(kExtend, {{"days", "0"}}) << "延期天数须为1到3650之间的整数";
    QTest::addRow("part of a day") << extend << with(kExtend, {{"days", "1.5"}}) << "延期天数须为1到3650之间的整数";
    QTest::addRow("days of letters") << extend << with(kExtend, {{"days", "abc"}}) << "延期天数须为1到3650之间的整数";
    QTest::addRow("expiry changed meanwhile")
        << extend << with(kExtend, {{"oldExpiredDate", "2024-03-10"}}) << "会员卡到期日期已变更，请刷新后重试";
    // The stored expiry is a date at midnight, so noon on the same day counts as a different
    // expiry.
    QTest::addRow("expiry at another time") << extend << with(kExtend, {{"oldExpiredDate", "2024-03-20 12:00:00.000"}})
                                            << "会员卡到期日期已变更，请刷新后重试";
    QTest::addRow("extension fee of letters")
        << extend << with(kExtend, {{"fee", "x"}}) << "延卡费用须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("refund below 0") << returning << with(kReturn, {{"price", "-5"}})
                                    << "退还金额须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("balance changed meanwhile")
        << change << with(kChange, {{"oldLeft", "90.00"}}) << "会员卡余额已变更，请刷新后重试";
    QTest::addRow("remainder below 0") << change << with(kChange, {{"newLeft", "-1"}})
                                       << "变动后剩余须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("no remainder") << change << with(kChange, {{"newLeft", ""}})
                                  << "变动后剩余须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("half a count left") << change
                                       << with(kChange, {{"cardId", "CT01"}, {"oldLeft", "5"}, {"newLeft", "2.5"}})
                                       << "变动后剩余须为0到99999999之间的整数";
    QTest::addRow("unknown card deleted")
        << remove << Fields {{"cardId", "NOPE"}, {"customerId", "1"}} << "会员卡不存在";
    // 501 characters, one past the limit in the message.
    QTest::addRow("overlong remark") << recharge << with(kRecharge, {{"remark", QString(501, QChar(u'字'))}})
                                     << "备注不能超过500个字符";
}

void CardOperationRoutesTest::refusals()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(QString, message);
    // Snapshot of both tables taken before the request, for comparison afterwards.
    const QString before = cardState();
    const Json reply = post(path, fields);
    // The reply must carry a real code, and that code must not be 200.
    QVERIFY(codeOf(reply) != 200 && codeOf(reply) != 0);
    QCOMPARE(infoText(reply), message);
    // The refusal must leave every card and card operation exactly as it was.
    QCOMPARE(cardState(), before);
}

void CardOperationRoutesTest::statusFilterReadsAsTheRows_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("cards");
    // Today is 2024-03-05: HR01 ends today and has expired.
    QTest::addRow("all") << "" << QStringList {"HR01", "RT01", "CT01", "SV01"};
    QTest::addRow("in use") << "1" << QStringList {"CT01", "SV01"};
    // RT01 has status 0 and is listed under filter 2.
    QTest::addRow("used up") << "2" << QStringList {"RT01"};
    // HR01's end date is today, yet the filter already counts it as expired, not in use.
    QTest::addRow("expired") << "3" << QStringList {"HR01"};
}

void CardOperationRoutesTest::statusFilterReadsAsTheRows()
{
    QFETCH(QString, status);
    QFETCH(QStringList, cards);
    QStringList listed;
    const Json reply = m_client->get(QStringLiteral("/member/get_customer_card_list"), cardListQuery(status), m_token);
    for (const Json &row : reply["info"])
        listed.append(textOf(row["cardId"]));
    QCOMPARE(listed, cards);
    // The total must agree with the rows, so it is counted under the same filter.
    QCOMPARE(reply["total"].get<int>(), int(cards.size()));
}

void CardOperationRoutesTest::commandsNeedAToken_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addRow("recharge") << "/member/recharge_card" << kRecharge;
    QTest::addRow("extension") << "/member/extend_card" << kExtend;
    QTest::addRow("return") << "/member/return_card" << kReturn;
    QTest::addRow("balance change") << "/member/edit_account" << kChange;
    QTest::addRow("deletion") << "/member/delete_customer_card" << kDelete;
}

void CardOperationRoutesTest::commandsNeedAToken()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    const QString before = cardState();
    // The same fields without a token get 401.
    QCOMPARE(codeOf(m_client->post(path, fields)), 401);
    // With a token but sent as GET, the command route answers 405.
    QCOMPARE(codeOf(m_client->get(path, fields, m_token)), 405);
    // Neither refused request may change the cards or their operations.
    QCOMPARE(cardState(), before);
}

QTEST_GUILESS_MAIN(CardOperationRoutesTest)
#include "test_card_operation_routes.moc"
