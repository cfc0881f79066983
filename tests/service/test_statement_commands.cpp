/*
 * Drives the statement commands cancel_consume and cancel_extend through a running service and
 * checks their effects straight in its SQLite database. Each test starts a fresh service in init,
 * signs in as the administrator and seeds two organisations' rows through exec, whose $NOW marker
 * becomes the test bed's clock in seconds; cleanup stops it. Refusal tests compare the reply text,
 * then use group_concat reads to confirm that no status, balance or end date moved. Success tests
 * read both the rows and the list, figure and bill endpoints built on them. The last test stops
 * the shared service and starts a separate fixture on a hand-built orders table that lacks
 * card_debit.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

#include <memory>

namespace {

// Lets an id be compared as text whether the reply holds it as a JSON string or a number: strings
// are unwrapped, and anything else becomes its compact JSON dump, so the number 2 reads as "2".
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// Query fields for a statement list: the first page of 20 with empty dates and search, plus one
// filter field named by filterKey; with the default empty filter, as the extension list uses it,
// that field is sent blank.
Fields statementQuery(const QString &filterKey, const QString &filter = QString())
{
    return {{QStringLiteral("page"), QStringLiteral("0")}, {QStringLiteral("pageSize"), QStringLiteral("20")},
        {QStringLiteral("startDate"), QString()}, {QStringLiteral("endDate"), QString()},
        {QStringLiteral("search"), QString()}, {filterKey, filter}, {QStringLiteral("searchType"), QString()},
        {QStringLiteral("searchText"), QString()}};
}

// Period fields with type 0 and no dates, sent to the report and bill endpoints; the seeded rows
// are stamped with $NOW, and the tests expect them inside this period.
const Fields kToday = {{QStringLiteral("type"), QStringLiteral("0")}, {QStringLiteral("startDate"), QString()},
    {QStringLiteral("endDate"), QString()}};
// The same period with paging added, as the bill list takes it.
const Fields kTodaysBills = kToday
    + Fields {{QStringLiteral("page"), QStringLiteral("0")}, {QStringLiteral("pageSize"), QStringLiteral("20")}};

} // namespace

// Cancelling a booking and revoking an extension from the statements: the
// refusals, and what each changes in the rows that the lists, figures and
// bills are read from.
class StatementCommandsTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cancelRefusals_data();
    void cancelRefusals();
    void cancellingACardPaidBookingGivesTheCardBack();
    void aCancelledBookingLeavesTheFiguresAndBills();
    void revokeRefusals_data();
    void revokeRefusals();
    void revokingTakesTheDaysBack();
    void commandsNeedAToken_data();
    void commandsNeedAToken();
    void anOlderDatabaseGainsTheCardDebit();

private:
    void exec(const QString &sql);
    QVariant value(const QString &sql);
    // Every command in these tests is posted with the administrator's token from init.
    Json post(const QString &path, const Fields &fields) { return m_client->post(path, fields, m_token); }
    // The member cards whose number holds `number`, as the members page lists them.
    Json cardsNumbered(const QString &number)
    {
        // Only the info member is returned, indexed and sized by callers as the list of matching
        // cards.
        return m_client->get(QStringLiteral("/member/get_customer_card_list"),
            {{"cardTypeId", ""}, {"statusId", ""}, {"startTime", ""}, {"endTime", ""}, {"searchType", "3"},
                {"searchWords", number}, {"page", "0"}, {"pageSize", "20"}},
            m_token)["info"];
    }

    // Set by init from the administrator's sign-in; an empty token fails init's QVERIFY.
    QByteArray m_token;
};

void StatementCommandsTest::init()
{
    startService(false);
    // startService reports its failures through QTest, so a failed start ends init here instead of
    // going on to sign in and seed.
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
    // The demo organisation (1): a ground, a customer with a stored-value
    // card paid from (1), a count card (2) and a card returned (3); bookings
    // paid from card 1 (taking 40 of its yuan for a fee of 50), paid in money,
    // and one cancelled; extensions of cards 1 (live and revoked) and 3, and a
    // recharge. Another organisation (2) with a booking and an extension of
    // its own.
    const QStringList statements = {
        "INSERT INTO orgs (id, name, created_at) VALUES (2, '别家场馆', $NOW)",
        "INSERT INTO projects (id, org_id, name, duration, start_secs, end_secs, created_at) "
        "VALUES (1, 1, '羽毛球', 60, 28800, 79200, $NOW), (2, 2, '网球', 60, 28800, 79200, $NOW)",
        "INSERT INTO grounds (id, org_id, project_id, name, created_at) "
        "VALUES (1, 1, 1, '1号场', $NOW), (2, 2, 2, '别家场', $NOW)",
        "INSERT INTO customers (id, org_id, realname, mobile, created_at) "
        "VALUES (1, 1, '张三', '13911112222', $NOW), (2, 2, '别家客', '13600000000', $NOW)",
        "INSERT INTO cards (id, org_id, card_no, card_type_id, customer_id, status, start_date, end_date, left_num, "
        "created_at) VALUES "
        "(1, 1, 'KV0001', 1, 1, 1, '2024-03-05', '2024-03-20', 450, $NOW), "
        "(2, 1, 'KV0002', 3, 1, 1, '2024-01-01', '2024-06-30', 5, $NOW), "
        "(3, 1, 'KV0003', 1, 1, 0, '2023-03-01', '2024-04-01', 0, $NOW), "
        "(4, 2, 'OT0001', 1, 2, 1, '2024-01-01', '2024-12-31', 100, $NOW)",
        "INSERT INTO card_operations (id, org_id, card_id, kind, money, delay_days, expiry_before, expiry_after, "
        "status, operator_id, payment_id, created_at) VALUES "
        "(1, 1, 1, 3, 20, 30, '2024-02-19', '2024-03-20', 1, 1, 1, $NOW), "
        "(2, 1, 1, 3, 10, 10, '2024-02-09', '2024-02-19', 0, 1, 1, $NOW), "
        "(3, 1, 3, 3, 15, 31, '2024-03-01', '2024-04-01', 1, 1, 1, $NOW), "
        "(4, 1, 2, 2, 100, 0, '', '', 1, 1, 1, $NOW), "
        "(5, 2, 4, 3, 5, 10, '2024-12-21', '2024-12-31', 1, NULL, NULL, $NOW)",
        "INSERT INTO orders (id, org_id, pay_id, ground_id, customer_id, customer_type, date, start_secs, end_secs, "
        "price, real_price, status, payment_id, card_id, card_debit, operator_id, created_at, paid_at) VALUES "
        "(1, 1, 'P1', 1, 1, 1, '2024-03-05', 32400, 36000, 50, 50, 2, NULL, 1, 40, 1, $NOW, $NOW), "
        "(2, 1, 'P2', 1, NULL, 0, '2024-03-05', 36000, 39600, 80, 80, 2, 2, NULL, 0, 1, $NOW, $NOW), "
        "(3, 1, 'P3', 1, NULL, 0, '2024-03-05', 39600, 43200, 80, 80, -1, NULL, NULL, 0, 1, $NOW, NULL), "
        "(4, 2, 'Q1', 2, 2, 1, '2024-03-05', 32400, 36000, 60, 60, 2, NULL, 4, 60, NULL, $NOW, $NOW)",
    };
    // The statements are listed so that each row comes after the rows whose ids it names: grounds
    // after projects, and orders after grounds, customers and cards.
    for (const QString &statement : statements)
        exec(statement);
}

void StatementCommandsTest::cleanup()
{
    stopService();
}

void StatementCommandsTest::exec(const QString &sql)
{
    // Seeding goes through the fixture's direct connection, not the HTTP API, so none of the
    // service's command checks apply to these rows.
    QSqlDatabase db = directDatabase();
    QVERIFY(db.isOpen());
    QSqlQuery query(db);
    // $NOW becomes m_now in whole seconds since the epoch, so created_at and paid_at match the
    // test bed's clock. A failing QVERIFY returns only from exec, so init goes on to its later
    // statements.
    QVERIFY2(query.exec(QString(sql).replace(QStringLiteral("$NOW"), QString::number(m_now.toSecsSinceEpoch()))),
        qPrintable(query.lastError().text()));
}

QVariant StatementCommandsTest::value(const QString &sql)
{
    QSqlQuery query(directDatabase());
    // Gives an invalid QVariant when the query fails or finds no row, which then reads as empty
    // text or zero and fails the caller's comparison.
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

void StatementCommandsTest::cancelRefusals_data()
{
    // Every row except the already-cancelled order 3 expects the same not-found text: an unknown
    // id, organisation 2's order 4, and order 1 named with the wrong payId or with none.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("payId");
    QTest::addColumn<QString>("message");
    QTest::addRow("unknown order") << "99"
                                   << "P1"
                                   << "未找到该订单";
    QTest::addRow("another organisation's order") << "4"
                                                  << "Q1"
                                                  << "未找到该订单";
    QTest::addRow("another payment's order") << "1"
                                             << "P2"
                                             << "未找到该订单";
    QTest::addRow("no payment named") << "1"
                                      << ""
                                      << "未找到该订单";
    QTest::addRow("cancelled already") << "3"
                                       << "P3"
                                       << "该订单已取消";
}

void StatementCommandsTest::cancelRefusals()
{
    QFETCH(QString, id);
    QFETCH(QString, payId);
    QFETCH(QString, message);
    const Json reply = post(QStringLiteral("/statement/cancel_consume"), {{"id", id}, {"payId", payId}});
    QVERIFY(codeOf(reply) != 200 && codeOf(reply) != 0);
    QCOMPARE(infoText(reply), message);
    // Nothing moved.
    QCOMPARE(value("SELECT group_concat(status) FROM (SELECT status FROM orders ORDER BY id)").toString(),
        QStringLiteral("2,2,-1,2"));
    // The subquery orders by id, so each position in the string is one card: 450, 5, 0 and 100 for
    // cards 1 to 4, written with .0 because they are read back as reals.
    QCOMPARE(value("SELECT group_concat(left_num) FROM (SELECT left_num FROM cards ORDER BY id)").toString(),
        QStringLiteral("450.0,5.0,0.0,100.0"));
}

void StatementCommandsTest::cancellingACardPaidBookingGivesTheCardBack()
{
    // Order 1 took 40 from card 1's 450 for a fee of 50, so giving back the card debit rather than
    // the fee leaves 490.
    const Json reply = post(QStringLiteral("/statement/cancel_consume"), {{"id", "1"}, {"payId", "P1"}});
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("取消成功"));
    QCOMPARE(value("SELECT status FROM orders WHERE id = 1").toInt(), -1);
    // What the payment took, back on the card; the other organisation's card untouched.
    QCOMPARE(value("SELECT left_num FROM cards WHERE id = 1").toDouble(), 490.0);
    QCOMPARE(value("SELECT left_num FROM cards WHERE id = 4").toDouble(), 100.0);

    const Json cancelled = m_client->get(QStringLiteral("/statement/get_booking_statement_list"),
        statementQuery(QStringLiteral("status"), QStringLiteral("-1")), m_token);
    // Two cancelled rows in the demo organisation: the seeded order 3 and now order 1; order 4
    // belongs to organisation 2.
    QCOMPARE(cancelled["total"].get<int>(), 2);
    const Json cards = cardsNumbered(QStringLiteral("KV0001"));
    QCOMPARE(cards.size(), std::size_t(1));
    // The members page reads the same balance, 490, as an integer.
    QCOMPARE(cards[0]["leftNum"].get<int>(), 490);

    // A second cancel is refused and gives nothing more.
    const Json again = post(QStringLiteral("/statement/cancel_consume"), {{"id", "1"}, {"payId", "P1"}});
    QCOMPARE(infoText(again), QStringLiteral("该订单已取消"));
    QCOMPARE(value("SELECT left_num FROM cards WHERE id = 1").toDouble(), 490.0);
}

void StatementCommandsTest::aCancelledBookingLeavesTheFiguresAndBills()
{
    const auto figures = [this] { return m_client->get(QStringLiteral("/home/today_report"), {}, m_token)["info"]; };
    const auto bills
        = [this] { return m_client->get(QStringLiteral("/finance/get_bill_list"), kTodaysBills, m_token); };
    // Before any cancel, orders 1 and 2 are the paid bookings counted; 3 is cancelled and 4 is the
    // other organisation's. Card consumption is order 1's price of 50, not the 40 the card paid.
    QCOMPARE(figures()["bookingNum"].get<int>(), 2);
    QCOMPARE(figures()["cardConsume"].get<int>(), 50);
    const int billsBefore = bills()["total"].get<int>();

    QCOMPARE(codeOf(post(QStringLiteral("/statement/cancel_consume"), {{"id", "1"}, {"payId", "P1"}})), 200);
    QCOMPARE(figures()["bookingNum"].get<int>(), 1);
    // Cancelling the card-paid booking removes it from both the booking count and card
    // consumption.
    QCOMPARE(figures()["cardConsume"].get<int>(), 0);

    QCOMPARE(codeOf(post(QStringLiteral("/statement/cancel_consume"), {{"id", "2"}, {"payId", "P2"}})), 200);
    QCOMPARE(figures()["bookingNum"].get<int>(), 0);
    const Json business = m_client->get(QStringLiteral("/finance/business_data"), kToday, m_token)["info"];
    QCOMPARE(business["bookingIncome"].get<int>(), 0);
    const Json after = bills();
    // Across both cancels the bill list shrinks by one, and P2, the booking paid in money, is no
    // longer among its order ids.
    QCOMPARE(after["total"].get<int>(), billsBefore - 1);
    for (const Json &bill : after["info"]["list"])
        QVERIFY(textOf(bill["orderId"]) != QStringLiteral("P2"));
    const Json range = m_client->get(QStringLiteral("/home/range_report"), {{"type", "0"}}, m_token)["info"];
    // The booking series of the range report must read 0 at index 6 once both of the
    // organisation's paid bookings are cancelled.
    QCOMPARE(range["booking"][6]["value"].get<int>(), 0);
}

void StatementCommandsTest::revokeRefusals_data()
{
    // Ids refer to the seeded card_operations: 5 is organisation 2's, 4 is kind 2 rather than the
    // extension kind 3, 2 has status 0 already, and 3 extends card 3, whose status is 0.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    QTest::addRow("unknown extension") << "99"
                                       << "未找到该延期记录";
    QTest::addRow("another organisation's extension") << "5"
                                                      << "未找到该延期记录";
    QTest::addRow("a recharge, not an extension") << "4"
                                                  << "未找到该延期记录";
    QTest::addRow("revoked already") << "2"
                                     << "该延期已撤销";
    QTest::addRow("the card is no longer in use") << "3"
                                                  << "该卡已停用，无法撤销延期";
}

void StatementCommandsTest::revokeRefusals()
{
    QFETCH(QString, id);
    QFETCH(QString, message);
    const Json reply = post(QStringLiteral("/statement/cancel_extend"), {{"id", id}});
    QVERIFY(codeOf(reply) != 200 && codeOf(reply) != 0);
    QCOMPARE(infoText(reply), message);
    // Operation statuses 1,0,1,1,1 and the four cards' end dates are exactly as seeded.
    QCOMPARE(value("SELECT group_concat(status) FROM (SELECT status FROM card_operations ORDER BY id)").toString(),
        QStringLiteral("1,0,1,1,1"));
    QCOMPARE(value("SELECT group_concat(end_date) FROM (SELECT end_date FROM cards ORDER BY id)").toString(),
        QStringLiteral("2024-03-20,2024-06-30,2024-04-01,2024-12-31"));
}

void StatementCommandsTest::revokingTakesTheDaysBack()
{
    const auto extensions = [this] {
        return m_client->get(
            QStringLiteral("/statement/get_extend_card_list"), statementQuery(QStringLiteral("cardTypeId")), m_token);
    };
    const auto cardIncome = [this] {
        return m_client->get(QStringLiteral("/finance/business_data"), kToday, m_token)["info"]["cardIncome"]
            .get<int>();
    };
    // Two live extensions in the demo organisation, operations 1 and 3; operation 2 is revoked, 4
    // is a recharge and 5 belongs to organisation 2.
    QCOMPARE(extensions()["total"].get<int>(), 2);
    const int incomeBefore = cardIncome();
    const int billsBefore
        = m_client->get(QStringLiteral("/finance/get_bill_list"), kTodaysBills, m_token)["total"].get<int>();
    // Card 1 ends within the month: reminded of.
    QCOMPARE(m_client->get(QStringLiteral("/home/message_remind"), {}, m_token)["info"].dump(), std::string("[1,0]"));

    const Json reply = post(QStringLiteral("/statement/cancel_extend"), {{"id", "1"}});
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("撤销成功"));
    QCOMPARE(value("SELECT status FROM card_operations WHERE id = 1").toInt(), 0);
    // Card 1's end date goes back from operation 1's expiry_after, 2024-03-20, to its
    // expiry_before, 2024-02-19, taking its 30 days away.
    QCOMPARE(value("SELECT end_date FROM cards WHERE id = 1").toString(), QStringLiteral("2024-02-19"));

    const Json after = extensions();
    QCOMPARE(after["total"].get<int>(), 1);
    // Only operation 3 is left in the list.
    QCOMPARE(after["info"][0]["id"].get<int>(), 3);
    // Card income falls by operation 1's money, 20, and the bill list by one entry.
    QCOMPARE(cardIncome(), incomeBefore - 20);
    QCOMPARE(m_client->get(QStringLiteral("/finance/get_bill_list"), kTodaysBills, m_token)["total"].get<int>(),
        billsBefore - 1);
    const Json cards = cardsNumbered(QStringLiteral("KV0001"));
    QCOMPARE(textOf(cards[0]["endTime"]), QStringLiteral("2024-02-19"));
    // Ended already: no longer among the cards about to end.
    QCOMPARE(m_client->get(QStringLiteral("/home/message_remind"), {}, m_token)["info"].dump(), std::string("[0,0]"));

    // A second revoke is refused, and the end date stays where the first one left it.
    QCOMPARE(infoText(post(QStringLiteral("/statement/cancel_extend"), {{"id", "1"}})), QStringLiteral("该延期已撤销"));
    QCOMPARE(value("SELECT end_date FROM cards WHERE id = 1").toString(), QStringLiteral("2024-02-19"));
}

void StatementCommandsTest::commandsNeedAToken_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addRow("cancel") << "/statement/cancel_consume" << Fields {{"id", "1"}, {"payId", "P1"}};
    QTest::addRow("revoke") << "/statement/cancel_extend" << Fields {{"id", "1"}};
}

void StatementCommandsTest::commandsNeedAToken()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    // Posted without a token, the command is refused with 401; sent as GET with a token, it is
    // refused with 405.
    QCOMPARE(codeOf(m_client->post(path, fields)), 401);
    QCOMPARE(codeOf(m_client->get(path, fields, m_token)), 405);
    // Neither refused request changed order 1 or extension 1.
    QCOMPARE(value("SELECT status FROM orders WHERE id = 1").toInt(), 2);
    QCOMPARE(value("SELECT status FROM card_operations WHERE id = 1").toInt(), 1);
}

void StatementCommandsTest::anOlderDatabaseGainsTheCardDebit()
{
    // The shared service is stopped first; the rest of this test uses its own fixture and its own
    // named connections.
    stopService();
    ServiceFixture older;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(older.databasePath());
        QVERIFY(db.open());
        QSqlQuery query(db);
        // An orders table laid out without card_debit, given one row, so that starting the service
        // must add the column to a table that already holds data.
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, org_id INTEGER "
                                          "NOT NULL, pay_id TEXT NOT NULL DEFAULT '', ground_id INTEGER NOT NULL, "
                                          "customer_id INTEGER, customer_type INTEGER NOT NULL DEFAULT 0, "
                                          "customer_name TEXT NOT NULL DEFAULT '', customer_mobile TEXT NOT NULL "
                                          "DEFAULT '', date TEXT NOT NULL, start_secs INTEGER NOT NULL, end_secs "
                                          "INTEGER NOT NULL, price REAL NOT NULL DEFAULT 0, real_price REAL NOT NULL "
                                          "DEFAULT 0, status INTEGER NOT NULL DEFAULT 1, payment_id INTEGER, card_id "
                                          "INTEGER, operator_id INTEGER, created_at INTEGER NOT NULL, paid_at "
                                          "INTEGER)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, date, start_secs, end_secs, "
                                          "created_at) VALUES (1, 1, '2024-03-05', 0, 3600, 0)")));
        db.close();
    }
    // The block above has ended, so no QSqlDatabase or QSqlQuery still refers to the "older"
    // connection when it is removed, which Qt otherwise warns about.
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    QString error;
    // Starting the fixture on that file is the step that must add card_debit.
    QVERIFY2(older.start(&error), qPrintable(error));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older-check"));
    db.setDatabaseName(older.databasePath());
    QVERIFY(db.open());
    {
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT card_debit FROM orders")));
        QVERIFY(query.next());
        // The row inserted before the column existed reads 0 in it.
        QCOMPARE(query.value(0).toDouble(), 0.0);
    }
    db.close();
    // The last handle is dropped before removeDatabase, for the same reason as the block above.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("older-check"));
}

QTEST_GUILESS_MAIN(StatementCommandsTest)
#include "test_statement_commands.moc"
