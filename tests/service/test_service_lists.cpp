/*
 * Exercises the service's read endpoints end to end. Before each test, init starts a fresh
 * service, signs in as the fixture's admin and writes a fixed set of organisation rows straight
 * into its database. The tests then send HTTP requests through the test client and check the JSON
 * envelopes that come back. Each data-driven function pairs a _data table of paths, query fields
 * and expected keys, names or totals with a body that fetches and compares. QTest runs init and
 * cleanup around every row, so no row sees another's writes. Expected counts and sums follow from
 * the seeded rows plus the rows present before seeding, such as card types, payment methods, roles
 * and the admin.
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

using Keys = QStringList;

// Collects an object's keys in the order the Json type iterates them. Callers compare the result
// with an ordered list, so a reply whose keys come in another order, or with one extra or missing,
// fails. An empty object gives an empty list.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

// A string gives its text without JSON quotes; any other value gives its JSON dump, so the number
// 450 becomes "450". This lets one QCOMPARE against a QString check either kind of value.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The query that the cardTypesFilterAndPage row calls the shell's. Status 1 keeps enabled types
// only, and pageSize 9999 fetches them all in one page. The empty cardType and cardTypeName mean
// no filter, as the other rows of that table show.
const Fields kShellCardTypes = {{QStringLiteral("cardType"), QString()},
    {QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("cardTypeName"), QString()},
    {QStringLiteral("page"), QStringLiteral("0")}, {QStringLiteral("pageSize"), QStringLiteral("9999")}};

// Builds the common statement-list query with every filter empty and page 0 of 20; filterKey names
// the list's own filter (cardTypeId or status). The pair order is fixed because
// statementsFilter_data edits entries by index: 2 startDate, 3 endDate, 6 searchType, 7
// searchText. Inserting a pair here shifts those indices.
Fields statementQuery(const QString &filterKey, const QString &filter = QString())
{
    return {{QStringLiteral("page"), QStringLiteral("0")}, {QStringLiteral("pageSize"), QStringLiteral("20")},
        {QStringLiteral("startDate"), QString()}, {QStringLiteral("endDate"), QString()},
        {QStringLiteral("search"), QString()}, {filterKey, filter}, {QStringLiteral("searchType"), QString()},
        {QStringLiteral("searchText"), QString()}};
}

} // namespace

// Registers Fields with Qt's meta-type system so QTest::addColumn<Fields> and QFETCH can carry it
// through the data tables.
Q_DECLARE_METATYPE(Fields)

class ServiceListsTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init before and cleanup after every test function and, for data-driven ones,
    // every data row. Each row therefore runs against a newly started service that holds only the
    // seeded rows.
    void init();
    void cleanup();

    void listRowsHaveTheirKeys_data();
    void listRowsHaveTheirKeys();
    void figuresHaveTheirKeys_data();
    void figuresHaveTheirKeys();
    void paymentPatternsAvailableOnly_data();
    void paymentPatternsAvailableOnly();
    void cardTypesFilterAndPage_data();
    void cardTypesFilterAndPage();
    void customersFilterAndSearch_data();
    void customersFilterAndSearch();
    void cardsFilterByStatusAndExpiry_data();
    void cardsFilterByStatusAndExpiry();
    void statementsFilter_data();
    void statementsFilter();
    void figuresFollowTheActivity();
    void projectCarriesItsPricing();
    void secondOrganisationSeesNothingOfTheFirst_data();
    void secondOrganisationSeesNothingOfTheFirst();
    void malformedRequestsGetFailureEnvelopes_data();
    void malformedRequestsGetFailureEnvelopes();

private:
    void exec(const QString &sql);
    void seedActivity();

    // The admin session token obtained in init. Every request meant to act as the first
    // organisation sends it; rows that pass another token or none use it as the contrast.
    QByteArray m_token;
};

void ServiceListsTest::init()
{
    // The rows of seedActivity() alone, with the ids it gives them.
    startService(false);
    // Returns as soon as startService has failed the test, so no later step runs against a service
    // that did not start. Because a failed check in init makes QTest skip the test function for
    // that row, none of the tests below run unseeded.
    if (QTest::currentTestFailed())
        return;
    // The token must be non-empty before seeding, because every read below authenticates as this
    // organisation with it.
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
    // Seeds after sign-in; the rows all carry org_id 1, and the reads below find them with the
    // admin's token.
    seedActivity();
}

void ServiceListsTest::cleanup()
{
    // Stops the service after every row, so the next init starts from an empty store.
    stopService();
}

// Runs one seeding statement on a direct database connection, bypassing the HTTP layer. $NOW
// becomes m_now in whole seconds since the epoch, so created_at and paid_at fall on the instant
// the service treats as now, which is what lets the reports count these rows as today's.
// QString(sql) makes a copy because replace edits its string in place and sql is const.
void ServiceListsTest::exec(const QString &sql)
{
    QSqlDatabase db = directDatabase();
    QVERIFY(db.isOpen());
    QSqlQuery query(db);
    // A failed QVERIFY2 prints the driver's error and returns from exec only. seedActivity then
    // goes on to the next statement with the test already marked failed.
    QVERIFY2(query.exec(QString(sql).replace(QStringLiteral("$NOW"), QString::number(m_now.toSecsSinceEpoch()))),
        qPrintable(query.lastError().text()));
}

// What the organisation's staff would have done by now: a project with two
// grounds and pricing, two customers, two cards, one of each card operation
// and three bookings (by card, by money, cancelled).
void ServiceListsTest::seedActivity()
{
    // Rows get ids 1, 2, … in insertion order, and later statements refer to earlier rows by those
    // numbers. The card operation kinds 1 to 5 carry money 500, 100, 20, 0 and 30. Kind 4 takes
    // card 1 from 500 down to 450, a change of 50, and kind 5 returns 30 on card 2. P1 is paid by
    // card 1, P2 by payment method 2 for 80, and P3 is cancelled (status -1) and never paid.
    // KV0001 runs to 2024-03-20 and KV0002 ended 2024-03-01, which drives the expiry filters
    // below.
    const QStringList statements = {
        "INSERT INTO departments (org_id, name, description) VALUES (1, '前台部', '接待')",
        "INSERT INTO projects (org_id, name, duration, start_secs, end_secs, min_num, sort, created_at) "
        "VALUES (1, '羽毛球', 60, 28800, 79200, 1, 1, $NOW)",
        "INSERT INTO grounds (org_id, project_id, name, sort, created_at) VALUES (1, 1, '1号场', 1, $NOW), (1, 1, "
        "'2号场', 2, $NOW)",
        "INSERT INTO price_rules (org_id, name, sort, created_at) VALUES (1, '平日价', 1, $NOW)",
        "INSERT INTO price_rule_items (rule_id, price_type, start_hour, end_hour, standard_price, member_price) "
        "VALUES (1, 1, 8, 18, 50, 40), (1, 1, 18, 22, 80, 60.5)",
        "INSERT INTO price_templates (org_id, project_id, rule_id, name, weeks, status, sort, created_at) "
        "VALUES (1, 1, 1, '工作日', '1_2_3_4_5', 1, 1, $NOW)",
        "INSERT INTO price_template_grounds (template_id, ground_id) VALUES (1, 1), (1, 2)",
        "INSERT INTO customers (org_id, realname, icon, mobile, gender, birth_month, birth_day, remark, created_at) "
        "VALUES (1, '张 三', 'assets/images/avatar1.png', '13911112222', 1, 3, 14, '常客', $NOW), "
        "(1, '李四_x', '', '13933334444', 0, 0, 0, '', $NOW)",
        "INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, start_date, end_date, left_num, "
        "created_at) "
        "VALUES (1, 'KV0001', 1, 1, 1, '2024-03-05', '2024-03-20', 450, $NOW), "
        "(1, 'KV0002', 4, 1, 1, '2023-03-01', '2024-03-01', 5, $NOW)",
        "INSERT INTO card_operations (org_id, card_id, kind, money, num_before, num_after, change_num, delay_days, "
        "expiry_before, expiry_after, payment_id, operator_id, remark, created_at) VALUES "
        "(1, 1, 1, 500, 0, 500, 500, 0, '', '2024-03-20', 1, 1, '开卡', $NOW), "
        "(1, 1, 2, 100, 400, 500, 100, 0, '', '', 2, 1, '', $NOW), "
        "(1, 1, 3, 20, 0, 0, 0, 30, '2024-02-19', '2024-03-20', 1, 1, '', $NOW), "
        "(1, 1, 4, 0, 500, 450, 50, 0, '', '', NULL, 1, '', $NOW), "
        "(1, 2, 5, 30, 5, 0, 5, 0, '', '', 1, 1, '', $NOW)",
        "INSERT INTO orders (org_id, pay_id, ground_id, customer_id, customer_type, customer_name, customer_mobile, "
        "date, "
        "start_secs, end_secs, price, real_price, status, payment_id, card_id, operator_id, created_at, paid_at) "
        "VALUES "
        "(1, 'P1', 1, 1, 1, '', '', '2024-03-05', 32400, 36000, 50, 50, 2, NULL, 1, 1, $NOW, $NOW), "
        "(1, 'P2', 2, NULL, 0, '王五', '13955556666', '2024-03-05', 64800, 68400, 80, 80, 2, 2, NULL, 1, $NOW, $NOW), "
        "(1, 'P3', 2, NULL, 0, '赵六', '13977778888', '2024-03-05', 72000, 75600, 80, 80, -1, NULL, NULL, 1, $NOW, "
        "NULL)",
    };
    // Statements must run in list order because later rows reference the ids of earlier ones.
    for (const QString &statement : statements)
        exec(statement);
}

// Each row names a list endpoint, a query holding the fields that endpoint reads, whether the
// reply is paged (carries total), and the exact keys, in order, that every row of info must have.
// Each endpoint here needs at least one row to exist. The seeded rows, the admin account and the
// rows present before seeding supply them.
void ServiceListsTest::listRowsHaveTheirKeys_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("query");
    QTest::addColumn<bool>("paged");
    QTest::addColumn<Keys>("keys");

    // Reuses the shell's query, which also shows that pageSize 9999 is accepted.
    QTest::addRow("card types") << QStringLiteral("/member/get_card_type_list") << kShellCardTypes << true
                                << Keys {"id", "type", "cardTypeName", "validityDate", "value", "price", "sort",
                                       "status", "initialQuantity", "desc"};
    QTest::addRow("payment methods") << QStringLiteral("/setting/get_payment_pattern")
                                     << Fields {{QStringLiteral("availableOnly"), QStringLiteral("1")}} << false
                                     << Keys {"id", "typeName", "status"};
    QTest::addRow("customers") << QStringLiteral("/member/get_customer_list")
                               << Fields {{"statusId", ""}, {"gender", ""}, {"searchType", ""}, {"searchWords", ""},
                                      {"page", "0"}, {"pageSize", "20"}}
                               << true
                               << Keys {"id", "realname", "icon", "mobile", "gender", "year", "month", "day",
                                      "cardCount", "statusId", "remark"};
    QTest::addRow("member cards") << QStringLiteral("/member/get_customer_card_list")
                                  << Fields {{"cardTypeId", ""}, {"statusId", ""}, {"startTime", ""}, {"endTime", ""},
                                         {"searchType", "1"}, {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}}
                                  << true
                                  << Keys {"cardId", "cardTypeId", "customerId", "statusId", "startTime", "endTime",
                                         "gender", "unit", "leftNum", "realName", "mobile", "icon", "cardTypeName"};
    QTest::addRow("employees") << QStringLiteral("/setting/get_employee_list")
                               << Fields {{"page", "0"}, {"pageSize", "20"}, {"status", ""}, {"roleId", ""},
                                      {"departmentId", ""}, {"search", ""}}
                               << true
                               << Keys {"employeeId", "employeeIcon", "employeeName", "mobile", "email", "password",
                                      "deptId", "deptName", "gender", "role", "statusId", "birthYear", "birthMonth",
                                      "birthDay", "joinDate"};
    QTest::addRow("grounds") << QStringLiteral("/setting/get_venue_list") << Fields {{"projectid", "1"}, {"search", ""}}
                             << false << Keys {"id", "groundName", "sort", "projectId"};
    // The same endpoint with search left out, showing that key is optional for this list.
    QTest::addRow("grounds without search key")
        << QStringLiteral("/setting/get_venue_list") << Fields {{"projectid", "1"}} << false
        << Keys {"id", "groundName", "sort", "projectId"};
    QTest::addRow("projects") << QStringLiteral("/setting/get_project") << Fields {} << false
                              << Keys {"id", "projectName", "groundCount", "duration", "startTime", "endTime", "minNum",
                                     "sort", "template"};
    QTest::addRow("departments") << QStringLiteral("/setting/get_department_list") << Fields {{"searchName", ""}}
                                 << false << Keys {"id", "name", "desc"};
    QTest::addRow("role permissions") << QStringLiteral("/setting/get_role_permission") << Fields {} << false
                                      << Keys {"role", "modules"};
    QTest::addRow("charge rules") << QStringLiteral("/setting/get_rules_list") << Fields {{"search", ""}} << false
                                  << Keys {"id", "ruleName", "sort", "items"};
    QTest::addRow("pricing templates") << QStringLiteral("/setting/get_template_list") << Fields {} << false
                                       << Keys {"projectName", "templates"};
    QTest::addRow("income composition") << QStringLiteral("/finance/income_element") << Fields {} << false
                                        << Keys {"name", "value", "percent", "color"};
    // The five card-operation statements share statementQuery with cardTypeId as their filter;
    // bookings use status instead.
    QTest::addRow("issued cards") << QStringLiteral("/statement/get_issuing_card_list") << statementQuery("cardTypeId")
                                  << true
                                  << Keys {"realname", "mobile", "cardId", "cardTypeName", "price", "initialNum",
                                         "leftnumUnits", "paymentType", "datetimeStart", "creator", "remark"};
    QTest::addRow("recharges") << QStringLiteral("/statement/get_recharge_card_list") << statementQuery("cardTypeId")
                               << true
                               << Keys {"realName", "mobile", "cardId", "cardTypeName", "oldNum", "rechargeNum", "unit",
                                      "money", "paymentType", "expiredDate", "createTime", "creator", "remark"};
    QTest::addRow("balance changes") << QStringLiteral("/statement/get_account_changed_list")
                                     << statementQuery("cardTypeId") << true
                                     << Keys {"id", "cardId", "cardTypeId", "realName", "mobile", "leftNumBefore",
                                            "leftNumAfter", "unit", "cardTypeName", "createTime", "cratetor", "remark"};
    QTest::addRow("extensions") << QStringLiteral("/statement/get_extend_card_list") << statementQuery("cardTypeId")
                                << true
                                << Keys {"id", "cardId", "cardTypeId", "customerId", "orderId", "realName", "mobile",
                                       "cardTypeName", "delayDays", "expirydateBefore", "expirydateAfter", "money",
                                       "cratetor", "createTime", "remark", "payMethod"};
    QTest::addRow("returned cards") << QStringLiteral("/statement/get_return_card_list") << statementQuery("cardTypeId")
                                    << true
                                    << Keys {"realName", "mobile", "cardId", "cardTypeName", "returnNum", "unit",
                                           "returnMoney", "returnTime", "operator", "remark"};
    QTest::addRow("bookings") << QStringLiteral("/statement/get_booking_statement_list") << statementQuery("status")
                              << true
                              << Keys {"id", "groundName", "payId", "projectName", "date", "startTime", "endTime",
                                     "realName", "mobile", "cardId", "realPrice", "payType", "operator", "statusId"};
}

void ServiceListsTest::listRowsHaveTheirKeys()
{
    QFETCH(QString, path);
    QFETCH(Fields, query);
    QFETCH(bool, paged);
    QFETCH(Keys, keys);
    const Json reply = m_client->get(path, query, m_token);
    QCOMPARE(codeOf(reply), 200);
    QVERIFY(reply["info"].is_array());
    // An empty array would let the key loop pass without checking anything, so each listed
    // endpoint must return rows.
    QVERIFY(!reply["info"].empty());
    for (const Json &row : reply["info"])
        QCOMPARE(keysOf(row), keys);
    // total appears only on paged lists: a non-paged list carrying it, or a paged one lacking it,
    // fails here. When present it counts all matches, so it may exceed the rows on this page but
    // never fall below them.
    QCOMPARE(reply.contains("total"), paged);
    if (paged) {
        QVERIFY(reply["total"].is_number_integer());
        QVERIFY(reply["total"].get<std::size_t>() >= reply["info"].size());
    }
}

// Covers endpoints whose info is a single object rather than a list of rows; each row gives that
// object's keys in order. Both range_report rows share one key set: type 0 asks for the seven-day
// window, and type 10 for a custom range read from stardDate and endDate.
void ServiceListsTest::figuresHaveTheirKeys_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("query");
    QTest::addColumn<Keys>("keys");
    QTest::addRow("organisation profile")
        << QStringLiteral("/setting/get_org_info") << Fields {}
        << Keys {"orgName", "orgType", "tel", "email", "province", "city", "distinct", "address"};
    QTest::addRow("today") << QStringLiteral("/home/today_report") << Fields {}
                           << Keys {"bookingNum", "addMemberNum", "addCustomerNum", "cardIncome", "cardConsume",
                                  "return"};
    QTest::addRow("seven days") << QStringLiteral("/home/range_report") << Fields {{"type", "0"}}
                                << Keys {"income", "booking"};
    QTest::addRow("trend of a range") << QStringLiteral("/home/range_report")
                                      << Fields {{"type", "10"}, {"stardDate", "2024-03-01 00:00:00"},
                                             {"endDate", "2024-03-05 23:59:59"}}
                                      << Keys {"income", "booking"};
    QTest::addRow("news") << QStringLiteral("/home/industry_news") << Fields {} << Keys {"news", "ad"};
    QTest::addRow("operating data") << QStringLiteral("/finance/business_data")
                                    << Fields {{"type", "0"}, {"startDate", ""}, {"endDate", ""}}
                                    << Keys {"cardIncome", "bookingIncome", "cardConsume", "returnCard"};
    QTest::addRow("venue ranking") << QStringLiteral("/finance/venue_rank") << Fields {} << Keys {"top3", "last3"};
    QTest::addRow("bills") << QStringLiteral("/finance/get_bill_list")
                           << Fields {{"type", "1"}, {"startDate", ""}, {"endDate", ""}, {"page", "0"},
                                  {"pageSize", "20"}}
                           << Keys {"income", "expend", "list"};
}

// Checks only the shape of info. The values these endpoints compute from the seeded rows are
// checked in figuresFollowTheActivity.
void ServiceListsTest::figuresHaveTheirKeys()
{
    QFETCH(QString, path);
    QFETCH(Fields, query);
    QFETCH(Keys, keys);
    const Json reply = m_client->get(path, query, m_token);
    QCOMPARE(codeOf(reply), 200);
    QVERIFY(reply["info"].is_object());
    QCOMPARE(keysOf(reply["info"]), keys);
}

// Four payment methods exist before seeding, in this order, and 银行卡 is the one left out when
// availableOnly is 1. Only 1 narrows the list: a missing key, 0 and an empty value all return
// every method. Other values are rejected, as the availableOnly two row of
// malformedRequestsGetFailureEnvelopes_data shows.
void ServiceListsTest::paymentPatternsAvailableOnly_data()
{
    QTest::addColumn<Fields>("query");
    QTest::addColumn<QStringList>("names");
    const QStringList all = {"现金", "微信", "支付宝", "银行卡"};
    QTest::addRow("without the key: all") << Fields {} << all;
    QTest::addRow("available only") << Fields {{"availableOnly", "1"}} << QStringList {"现金", "微信", "支付宝"};
    QTest::addRow("zero: all") << Fields {{"availableOnly", "0"}} << all;
    QTest::addRow("empty: all") << Fields {{"availableOnly", ""}} << all;
}

void ServiceListsTest::paymentPatternsAvailableOnly()
{
    QFETCH(Fields, query);
    QFETCH(QStringList, names);
    const Json reply = m_client->get(QStringLiteral("/setting/get_payment_pattern"), query, m_token);
    QCOMPARE(codeOf(reply), 200);
    QStringList got;
    for (const Json &row : reply["info"]) {
        got.append(textOf(row["typeName"]));
        QVERIFY(row["id"].is_number_integer());
        QVERIFY(row["status"].is_number_integer());
        // A three-name expectation marks the availableOnly row, where every returned method must
        // also have status 1. The status check is limited to that row.
        if (names.size() == 3)
            QCOMPARE(row["status"].get<int>(), 1);
    }
    // Comparing the whole list checks both which methods come back and their order.
    QCOMPARE(got, names);
}

// Five card types exist before seeding: 500元储值卡, 1000元储值卡, 10次卡, 20小时卡 and the disabled 体验次卡,
// listed in that order. total counts every match of the filters rather than the page, so the
// paging rows all expect 5 while returning 2, 1 or 0 names. Pages are numbered from 0: with
// pageSize 2, page 2 holds the fifth type alone.
void ServiceListsTest::cardTypesFilterAndPage_data()
{
    QTest::addColumn<Fields>("query");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("total");
    const auto q = [](const QString &kind, const QString &status, const QString &name, const QString &page,
                       const QString &size) {
        return Fields {
            {"cardType", kind}, {"status", status}, {"cardTypeName", name}, {"page", page}, {"pageSize", size}};
    };
    QTest::addRow("the shell's query: every enabled type in order")
        << kShellCardTypes << QStringList {"500元储值卡", "1000元储值卡", "10次卡", "20小时卡"} << 4;
    QTest::addRow("first page of two") << q("", "", "", "0", "2") << QStringList {"500元储值卡", "1000元储值卡"} << 5;
    QTest::addRow("last page of two") << q("", "", "", "2", "2") << QStringList {"体验次卡"} << 5;
    QTest::addRow("page past the end") << q("", "", "", "9", "2") << QStringList {} << 5;
    // 9223372036854775807 is the largest signed 64-bit integer, so page times pageSize does not
    // fit in 64 bits. The expected reply is still an empty page with the true total of 5, not an
    // earlier page and not an error.
    QTest::addRow("page past any row there can be")
        << q("", "", "", "9223372036854775807", "100000") << QStringList {} << 5;
    // cardType 2 selects both count-based types whatever their status, including the disabled
    // 体验次卡.
    QTest::addRow("count cards of any status") << q("2", "", "", "0", "20") << QStringList {"10次卡", "体验次卡"} << 2;
    QTest::addRow("disabled only") << q("", "0", "", "0", "20") << QStringList {"体验次卡"} << 1;
    QTest::addRow("name part") << q("", "", "储值", "0", "20") << QStringList {"500元储值卡", "1000元储值卡"} << 2;
    // The expected empty result shows % is matched literally. As SQL's LIKE wildcard it would
    // match every name.
    QTest::addRow("a percent sign is literal") << q("", "", "%", "0", "20") << QStringList {} << 0;
}

void ServiceListsTest::cardTypesFilterAndPage()
{
    QFETCH(Fields, query);
    QFETCH(QStringList, names);
    QFETCH(int, total);
    const Json reply = m_client->get(QStringLiteral("/member/get_card_type_list"), query, m_token);
    QCOMPARE(codeOf(reply), 200);
    QStringList got;
    for (const Json &row : reply["info"])
        got.append(textOf(row["cardTypeName"]));
    QCOMPARE(got, names);
    // total is read as an int even when info is empty, so every reply, including an empty page,
    // must carry it.
    QCOMPARE(reply["total"].get<int>(), total);
    // Whenever 500元储值卡 comes first, its details are checked too: kind 1, a value dumped exactly as
    // 500 (so a form such as 500.0 fails), and a validity of 365.
    if (!reply["info"].empty() && textOf(reply["info"][0]["cardTypeName"]) == u"500元储值卡") {
        const Json &first = reply["info"][0];
        QCOMPARE(first["type"].get<int>(), 1);
        QCOMPARE(first["value"].dump(), std::string("500"));
        QCOMPARE(first["validityDate"].get<int>(), 365);
    }
}

// Both seeded customers are created at $NOW, and the unfiltered list puts 李四_x (id 2) before 张 三
// (id 1). statusId 1 selects the customer who holds cards and 0 the one who holds none. gender 0
// selects 李四_x. searchType names the column to search: 姓名 the name, 手机号 the mobile, 卡号 a card
// number; 5 searches the name or the mobile.
void ServiceListsTest::customersFilterAndSearch_data()
{
    QTest::addColumn<Fields>("query");
    QTest::addColumn<QStringList>("names");
    const auto q = [](const QString &status, const QString &gender, const QString &type, const QString &words) {
        return Fields {{"statusId", status}, {"gender", gender}, {"searchType", type}, {"searchWords", words},
            {"page", "0"}, {"pageSize", "20"}};
    };
    QTest::addRow("all, newest first") << q("", "", "", "") << QStringList {"李四_x", "张 三"};
    QTest::addRow("card holders") << q("1", "", "", "") << QStringList {"张 三"};
    QTest::addRow("prospects") << q("0", "", "", "") << QStringList {"李四_x"};
    QTest::addRow("women") << q("", "0", "", "") << QStringList {"李四_x"};
    // The blank inside 张 三 stays part of the search words, so the name still matches as one
    // phrase.
    QTest::addRow("by name with a blank") << q("", "", "姓名", "张 三") << QStringList {"张 三"};
    QTest::addRow("by mobile part") << q("", "", "手机号", "3333") << QStringList {"李四_x"};
    // KV0002 belongs to customer 1, so a card-number search returns that card's holder. It is the
    // second card seeded for 张 三, which also makes cardCount 2.
    QTest::addRow("by card number") << q("", "", "卡号", "KV0002") << QStringList {"张 三"};
    // Like %, _ is a LIKE wildcard. Taken literally it matches only 李四_x; as a wildcard it would
    // match 张 三 too.
    QTest::addRow("an underscore is literal") << q("", "", "姓名", "_") << QStringList {"李四_x"};
    // Combines the card-holder filter with searchType 5: 1391111 is a prefix of 张 三's mobile, and
    // 李四_x is excluded by statusId 1 in any case.
    QTest::addRow("member picker: name or mobile") << q("1", "", "5", "1391111") << QStringList {"张 三"};
    QTest::addRow("nothing matches") << q("", "", "姓名", "无此人") << QStringList {};
    // Each named condition searches its own column only.
    QTest::addRow("by name, digits of a mobile") << q("", "", "姓名", "3333") << QStringList {};
    QTest::addRow("by mobile, a name") << q("", "", "手机号", "张") << QStringList {};
    QTest::addRow("by card number, a name") << q("", "", "卡号", "张") << QStringList {};
    QTest::addRow("by card number, digits of a mobile") << q("", "", "卡号", "3333") << QStringList {};
}

void ServiceListsTest::customersFilterAndSearch()
{
    QFETCH(Fields, query);
    QFETCH(QStringList, names);
    const Json reply = m_client->get(QStringLiteral("/member/get_customer_list"), query, m_token);
    QCOMPARE(codeOf(reply), 200);
    QStringList got;
    for (const Json &row : reply["info"])
        got.append(textOf(row["realname"]));
    QCOMPARE(got, names);
    // Every expectation fits within one page of 20, so total must equal the number of names
    // returned.
    QCOMPARE(reply["total"].get<int>(), names.size());
    for (const Json &row : reply["info"]) {
        // Checks 张 三's birthday as seeded (birth_month 3, birth_day 14), the two cards seeded for
        // customer 1, and the card-holder status.
        if (textOf(row["realname"]) == u"张 三") {
            QCOMPARE(row["month"].get<int>(), 3);
            QCOMPARE(row["day"].get<int>(), 14);
            QCOMPARE(row["cardCount"].get<int>(), 2);
            QCOMPARE(row["statusId"].get<int>(), 1);
        }
    }
}

// Both seeded cards have stored status 1. Yet KV0002 ended 2024-03-01, before the seeded day
// 2024-03-05, so it lists as expired (3) and not as in use (1); the status shown follows the
// dates. No card is used up (2), and KV0002 still holds 5.
void ServiceListsTest::cardsFilterByStatusAndExpiry_data()
{
    QTest::addColumn<Fields>("query");
    QTest::addColumn<QStringList>("cards");
    const auto q = [](const QString &type, const QString &status, const QString &from, const QString &to) {
        return Fields {{"cardTypeId", type}, {"statusId", status}, {"startTime", from}, {"endTime", to},
            {"searchType", "1"}, {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}};
    };
    QTest::addRow("all") << q("", "", "", "") << QStringList {"KV0002", "KV0001"};
    QTest::addRow("in use") << q("", "1", "", "") << QStringList {"KV0001"};
    QTest::addRow("used up") << q("", "2", "", "") << QStringList {};
    QTest::addRow("expired") << q("", "3", "", "") << QStringList {"KV0002"};
    // startTime and endTime bound the card's end date, not its start. KV0001 starts 03-05, outside
    // 03-10..03-31, but ends 03-20, inside it. KV0002 ends 03-01, outside.
    QTest::addRow("expiring in a range") << q("", "", "2024-03-10", "2024-03-31") << QStringList {"KV0001"};
    // With endTime empty only the lower bound applies; KV0002's end of 2024-03-01 falls one day
    // short of it.
    QTest::addRow("expiring from a day on") << q("", "", "2024-03-02", "") << QStringList {"KV0001"};
    QTest::addRow("of one card type") << q("4", "", "", "") << QStringList {"KV0002"};
}

void ServiceListsTest::cardsFilterByStatusAndExpiry()
{
    QFETCH(Fields, query);
    QFETCH(QStringList, cards);
    const Json reply = m_client->get(QStringLiteral("/member/get_customer_card_list"), query, m_token);
    QCOMPARE(codeOf(reply), 200);
    QStringList got;
    for (const Json &row : reply["info"]) {
        got.append(textOf(row["cardId"]));
        // For KV0001, checks fields joined from other rows: unit 元 from its stored-value card
        // type, leftNum 450 as an integer, its end date, and its holder's name from customer 1.
        if (textOf(row["cardId"]) == QLatin1String("KV0001")) {
            QCOMPARE(textOf(row["unit"]), QStringLiteral("元"));
            QCOMPARE(row["leftNum"].dump(), std::string("450"));
            QCOMPARE(textOf(row["endTime"]), QStringLiteral("2024-03-20"));
            QCOMPARE(textOf(row["realName"]), QStringLiteral("张 三"));
        }
    }
    // Comparing the whole list also checks the order: KV0002 (id 2) before KV0001.
    QCOMPARE(got, cards);
}

// The booking rows count P1 and P2 (status 2) and P3 (status -1). The edited rows change
// statementQuery's pairs by index: 6 and 7 set searchType and searchText, 2 and 3 set startDate
// and endDate. All seeded activity falls on 2024-03-05. A start of 03-06 or an end of 03-04
// therefore finds nothing, while a one-day range of 03-05 includes that day's return.
void ServiceListsTest::statementsFilter_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("query");
    QTest::addColumn<int>("total");
    QTest::addRow("bookings of every status")
        << QStringLiteral("/statement/get_booking_statement_list") << statementQuery("status") << 3;
    QTest::addRow("paid bookings") << QStringLiteral("/statement/get_booking_statement_list")
                                   << statementQuery("status", "2") << 2;
    QTest::addRow("cancelled bookings") << QStringLiteral("/statement/get_booking_statement_list")
                                        << statementQuery("status", "-1") << 1;
    Fields walkIn = statementQuery("status");
    walkIn[6].second = QStringLiteral("姓名");
    walkIn[7].second = QStringLiteral("王五");
    // 王五 is a walk-in with no customer row, so a match can only come from the order's own
    // customer_name.
    QTest::addRow("booking of a walk-in by name")
        << QStringLiteral("/statement/get_booking_statement_list") << walkIn << 1;
    Fields laterDays = statementQuery("status");
    laterDays[2].second = QStringLiteral("2024-03-06");
    QTest::addRow("bookings after the day")
        << QStringLiteral("/statement/get_booking_statement_list") << laterDays << 0;
    // Type 1 matches KV0001's opening operation; no card is of type 3.
    QTest::addRow("issues of the card's type")
        << QStringLiteral("/statement/get_issuing_card_list") << statementQuery("cardTypeId", "1") << 1;
    QTest::addRow("issues of another type")
        << QStringLiteral("/statement/get_issuing_card_list") << statementQuery("cardTypeId", "3") << 0;
    Fields sameDay = statementQuery("cardTypeId");
    sameDay[2].second = QStringLiteral("2024-03-05");
    sameDay[3].second = QStringLiteral("2024-03-05");
    QTest::addRow("returns of the day") << QStringLiteral("/statement/get_return_card_list") << sameDay << 1;
    Fields dayBefore = statementQuery("cardTypeId");
    dayBefore[3].second = QStringLiteral("2024-03-04");
    QTest::addRow("recharges up to the day before")
        << QStringLiteral("/statement/get_recharge_card_list") << dayBefore << 0;
}

void ServiceListsTest::statementsFilter()
{
    QFETCH(QString, path);
    QFETCH(Fields, query);
    QFETCH(int, total);
    const Json reply = m_client->get(path, query, m_token);
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(reply["total"].get<int>(), total);
    // Checks the row count as well as total; each expectation fits in the page of 20, so the two
    // agree.
    QCOMPARE(int(reply["info"].size()), total);
}

void ServiceListsTest::figuresFollowTheActivity()
{
    // Today's figures from the seeded rows: 2 bookings (P1 and P2; P3 is cancelled), one new
    // customer of each kind, only 张 三 having cards, and card income 500 + 100 + 20 = 620.
    // Consumption is 50 and the return is 30. Comparing the dump also checks key order and integer
    // formatting.
    const Json today = m_client->get(QStringLiteral("/home/today_report"), {}, m_token)["info"];
    QCOMPARE(today.dump(),
        std::string(
            R"({"bookingNum":2,"addMemberNum":1,"addCustomerNum":1,"cardIncome":620,"cardConsume":50,"return":30})"));

    // type 2 gives the same card figures as today's report. bookingIncome 80 is P2 alone, since P1
    // was paid by card and P3 never paid. A custom range (type 10) in April holds no activity.
    const Json business = m_client->get(
        QStringLiteral("/finance/business_data"), {{"type", "2"}, {"startDate", ""}, {"endDate", ""}}, m_token)["info"];
    QCOMPARE(business.dump(), std::string(R"({"cardIncome":620,"bookingIncome":80,"cardConsume":50,"returnCard":30})"));
    const Json nextMonth = m_client->get(QStringLiteral("/finance/business_data"),
        {{"type", "10"}, {"startDate", "2024-04-01"}, {"endDate", "2024-04-30"}}, m_token)["info"];
    QCOMPARE(nextMonth["cardIncome"].get<int>(), 0);

    // The seven-day window ends on the seeded day and starts at 2024-02-28, because 2024 is a leap
    // year: 02-28, 02-29, then 03-01 to 03-05 make seven. The last day's income is 620 + 80 = 700,
    // and the day before has none.
    const Json range = m_client->get(QStringLiteral("/home/range_report"), {{"type", "0"}}, m_token)["info"];
    QCOMPARE(range["income"].size(), std::size_t(7));
    QCOMPARE(range["booking"].size(), std::size_t(7));
    QCOMPARE(textOf(range["income"][0]["date"]), QStringLiteral("2024-02-28"));
    QCOMPARE(textOf(range["income"][6]["date"]), QStringLiteral("2024-03-05"));
    QCOMPARE(range["income"][6]["value"].get<int>(), 700);
    QCOMPARE(range["booking"][6]["value"].get<int>(), 2);
    QCOMPARE(range["income"][5]["value"].get<int>(), 0);

    // Exact values of the reminder pair and of the setting step for this seed; the second
    // organisation's step is checked to be 0 in secondOrganisationSeesNothingOfTheFirst.
    QCOMPARE(m_client->get(QStringLiteral("/home/message_remind"), {}, m_token)["info"].dump(), std::string("[1,0]"));
    QCOMPARE(m_client->get(QStringLiteral("/home/get_setting_step"), {}, m_token)["info"].get<int>(), 3);

    // Five money movements make up the bills. The 500, 100 and 20 card payments plus P2's 80 are
    // income (700), and the 30 return is expense. The zero-money consumption and card-paid P1 are
    // not among them. With pageSize 3, list holds 3 entries while total stays 5.
    const Json bills = m_client->get(QStringLiteral("/finance/get_bill_list"),
        {{"type", "0"}, {"startDate", ""}, {"endDate", ""}, {"page", "0"}, {"pageSize", "3"}}, m_token);
    QCOMPARE(bills["total"].get<int>(), 5);
    QCOMPARE(bills["info"]["income"].get<int>(), 700);
    QCOMPARE(bills["info"]["expend"].get<int>(), 30);
    QCOMPARE(bills["info"]["list"].size(), std::size_t(3));
    const QString time = textOf(bills["info"]["list"][0]["time"]);
    // The time text is 25 characters: an ISO date-time to the second (19) plus a six-character UTC
    // offset such as +08:00. The first entry falls at 10:00:00 on the seeded day, the time of $NOW
    // as the service reports it.
    QCOMPARE(time.size(), 25);
    QVERIFY(time.startsWith(QStringLiteral("2024-03-05T10:00:00")));
    QVERIFY(bills["info"]["list"][0]["orderId"].is_string());

    // Income composition has four parts: booking first with P2's 80, and the card opening second
    // with 500. Percentages are fractions of 1, summed with a tolerance of 0.001 so each part may
    // be rounded.
    const Json elements = m_client->get(QStringLiteral("/finance/income_element"), {}, m_token)["info"];
    QCOMPARE(elements.size(), std::size_t(4));
    QCOMPARE(textOf(elements[0]["name"]), QStringLiteral("订场"));
    QCOMPARE(elements[0]["value"].get<int>(), 80);
    QCOMPARE(elements[1]["value"].get<int>(), 500);
    QCOMPARE(textOf(elements[1]["color"]), QStringLiteral("#6E7CF7"));
    double shares = 0;
    for (const Json &element : elements)
        shares += element["percent"].get<double>();
    QVERIFY(qAbs(shares - 1.0) < 0.001);

    // Both grounds appear in top3 since there are only two. 1号场 leads, and its entry carries P1's
    // slot in seconds since midnight, 32400 to 36000 (09:00 to 10:00). 2号场 heads last3.
    const Json rank = m_client->get(QStringLiteral("/finance/venue_rank"), {}, m_token)["info"];
    QCOMPARE(rank["top3"].size(), std::size_t(2));
    QCOMPARE(textOf(rank["top3"][0]["groundName"]), QStringLiteral("1号场"));
    QCOMPARE(rank["top3"][0]["startTime"].get<int>(), 32400);
    QCOMPARE(rank["top3"][0]["endTime"].get<int>(), 36000);
    QCOMPARE(textOf(rank["last3"][0]["groundName"]), QStringLiteral("2号场"));

    // With status 2 the list holds P2 then P1. P2 was paid with method 2, 微信 in the methods'
    // order. P1 was paid with card 1, reported as 会员卡 with card number KV0001.
    const Json booking = m_client->get(
        QStringLiteral("/statement/get_booking_statement_list"), statementQuery("status", "2"), m_token)["info"];
    QCOMPARE(textOf(booking[0]["payType"]), QStringLiteral("微信"));
    QCOMPARE(textOf(booking[1]["payType"]), QStringLiteral("会员卡"));
    QCOMPARE(textOf(booking[1]["cardId"]), QStringLiteral("KV0001"));
    QCOMPARE(booking[1]["startTime"].get<int>(), 32400);
}

void ServiceListsTest::projectCarriesItsPricing()
{
    // One project with both grounds. Its hours are seconds since midnight: 28800 to 79200 is 08:00
    // to 22:00.
    const Json projects = m_client->get(QStringLiteral("/setting/get_project"), {}, m_token)["info"];
    QCOMPARE(projects.size(), std::size_t(1));
    const Json &project = projects[0];
    QCOMPARE(project["groundCount"].get<int>(), 2);
    QCOMPARE(project["startTime"].get<int>(), 28800);
    QCOMPARE(project["endTime"].get<int>(), 79200);
    QCOMPARE(project["duration"].get<int>(), 60);
    QCOMPARE(project["template"].size(), std::size_t(1));
    // The template's ground ids from price_template_grounds come back joined as the text 1,2.
    QCOMPARE(textOf(project["template"][0]["grounds"]), QStringLiteral("1,2"));
    const Json &items = project["template"][0]["items"];
    QCOMPARE(items.size(), std::size_t(2));
    // Items keep insertion order, so the second is the 18-to-22 hour band. Its member price of
    // 60.5 must stay fractional, which the exact dump checks.
    QCOMPARE(items[1]["startTime"].get<int>(), 18);
    QCOMPARE(items[1]["endTime"].get<int>(), 22);
    QCOMPARE(items[1]["standardPrice"].get<int>(), 80);
    QCOMPARE(items[1]["memberPrice"].dump(), std::string("60.5"));

    // Templates are grouped under their project's name, and weeks comes back as the stored text.
    const Json templates = m_client->get(QStringLiteral("/setting/get_template_list"), {}, m_token)["info"];
    QCOMPARE(textOf(templates[0]["projectName"]), QStringLiteral("羽毛球"));
    QCOMPARE(
        keysOf(templates[0]["templates"][0]), (QStringList {"id", "templateName", "weeks", "ruleName", "statusId"}));
    QCOMPARE(textOf(templates[0]["templates"][0]["weeks"]), QStringLiteral("1_2_3_4_5"));

    // Five roles exist before seeding. The third module of the first role lists functions 301 to
    // 303, all with status 1.
    const Json roles = m_client->get(QStringLiteral("/setting/get_role_permission"), {}, m_token)["info"];
    QCOMPARE(roles.size(), std::size_t(5));
    QCOMPARE(keysOf(roles[0]["modules"][2]), (QStringList {"module", "status", "funcs"}));
    QCOMPARE(roles[0]["modules"][2]["funcs"].dump(),
        std::string(R"([{"func":301,"status":1},{"func":302,"status":1},{"func":303,"status":1}])"));
}

// Paths that return the first organisation's seeded or preset rows. The grounds row asks for
// project 1, which belongs to the first organisation. customers and member cards send only page
// and pageSize, so their other filters are optional.
void ServiceListsTest::secondOrganisationSeesNothingOfTheFirst_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("query");
    QTest::addRow("card types") << QStringLiteral("/member/get_card_type_list") << kShellCardTypes;
    QTest::addRow("payment methods") << QStringLiteral("/setting/get_payment_pattern") << Fields {};
    QTest::addRow("customers") << QStringLiteral("/member/get_customer_list")
                               << Fields {{"page", "0"}, {"pageSize", "20"}};
    QTest::addRow("member cards") << QStringLiteral("/member/get_customer_card_list")
                                  << Fields {{"page", "0"}, {"pageSize", "20"}};
    QTest::addRow("first organisation's grounds")
        << QStringLiteral("/setting/get_venue_list") << Fields {{"projectid", "1"}};
    QTest::addRow("projects") << QStringLiteral("/setting/get_project") << Fields {};
    QTest::addRow("departments") << QStringLiteral("/setting/get_department_list") << Fields {{"searchName", ""}};
    QTest::addRow("charge rules") << QStringLiteral("/setting/get_rules_list") << Fields {{"search", ""}};
    QTest::addRow("pricing templates") << QStringLiteral("/setting/get_template_list") << Fields {};
    QTest::addRow("issued cards") << QStringLiteral("/statement/get_issuing_card_list") << statementQuery("cardTypeId");
    QTest::addRow("bookings") << QStringLiteral("/statement/get_booking_statement_list") << statementQuery("status");
}

void ServiceListsTest::secondOrganisationSeesNothingOfTheFirst()
{
    QFETCH(QString, path);
    QFETCH(Fields, query);
    // Registers a new organisation on the fresh service this row's init started, and keeps its
    // session token.
    const QByteArray second = registerSecondOrganisation();
    QVERIFY(!second.isEmpty());
    const Json theirs = m_client->get(path, query, second);
    QCOMPARE(codeOf(theirs), 200);
    QVERIFY(theirs["info"].is_array());
    // The second organisation sees an empty list and, where the reply is paged, a total of 0.
    // Preset lists such as payment methods also come back empty for it.
    QCOMPARE(theirs["info"].size(), std::size_t(0));
    if (theirs.contains("total"))
        QCOMPARE(theirs["total"].get<int>(), 0);
    // The first organisation still sees its own rows.
    const Json ours = m_client->get(path, query, m_token);
    QVERIFY(!ours["info"].empty());

    // Checks that need the second organisation but no particular list run once, on the card-types
    // row. They confirm it has only its single employee, its own name, zeroed daily figures and
    // setting step 0.
    if (path == QLatin1String("/member/get_card_type_list")) {
        const Json employees
            = m_client->get(QStringLiteral("/setting/get_employee_list"), {{"page", "0"}, {"pageSize", "20"}}, second);
        QCOMPARE(employees["total"].get<int>(), 1);
        QCOMPARE(textOf(employees["info"][0]["mobile"]), QStringLiteral("13600000002"));
        QCOMPARE(textOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, second)["info"]["orgName"]),
            QStringLiteral("第二场馆"));
        const Json today = m_client->get(QStringLiteral("/home/today_report"), {}, second)["info"];
        QCOMPARE(today["bookingNum"].get<int>(), 0);
        QCOMPARE(today["cardIncome"].get<int>(), 0);
        QCOMPARE(m_client->get(QStringLiteral("/home/get_setting_step"), {}, second)["info"].get<int>(), 0);
    }
}

// Each row gives the HTTP method, path, raw query, whether to send the admin token, and the code
// and message expected in the envelope. An unknown path answers 404 even without a token, while a
// known list without a token answers 401. A wrong method answers 405, even for registration sent
// without a token.
void ServiceListsTest::malformedRequestsGetFailureEnvelopes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QByteArray get = "GET";
    QTest::addRow("unknown path") << get << QStringLiteral("/member/no_such_list") << QByteArray() << true << 404
                                  << QStringLiteral("接口不存在");
    QTest::addRow("unknown path without token")
        << get << QStringLiteral("/nothing") << QByteArray() << false << 404 << QStringLiteral("接口不存在");
    // The path must match exactly; a trailing slash makes it unknown.
    QTest::addRow("path with a trailing slash") << get << QStringLiteral("/setting/get_org_info/") << QByteArray()
                                                << true << 404 << QStringLiteral("接口不存在");
    QTest::addRow("list without token") << get << QStringLiteral("/member/get_card_type_list")
                                        << QByteArray("page=0&pageSize=20") << false << 401
                                        << QStringLiteral("登录已失效，请重新登录");
    QTest::addRow("POST to a read") << QByteArray("POST") << QStringLiteral("/setting/get_org_info") << QByteArray()
                                    << true << 405 << QStringLiteral("请求方式不支持");
    QTest::addRow("DELETE") << QByteArray("DELETE") << QStringLiteral("/setting/get_org_info") << QByteArray() << true
                            << 405 << QStringLiteral("请求方式不支持");
    QTest::addRow("GET to registration") << get << QStringLiteral("/account/register") << QByteArray() << false << 405
                                         << QStringLiteral("请求方式不支持");
    QTest::addRow("page not a number") << get << QStringLiteral("/member/get_card_type_list")
                                       << QByteArray("page=x&pageSize=20") << true << 400
                                       << QStringLiteral("参数格式错误：page");
    QTest::addRow("page missing") << get << QStringLiteral("/member/get_customer_list") << QByteArray("pageSize=20")
                                  << true << 400 << QStringLiteral("缺少参数：page");
    // A key with no = is a format error, not a missing parameter.
    QTest::addRow("page as a bare key") << get << QStringLiteral("/setting/get_employee_list")
                                        << QByteArray("page&pageSize=20") << true << 400
                                        << QStringLiteral("参数格式错误：page");
    // Pages start at 0, so a negative page is malformed; pageSize must be at least 1.
    QTest::addRow("negative page") << get << QStringLiteral("/member/get_customer_card_list")
                                   << QByteArray("page=-1&pageSize=20") << true << 400
                                   << QStringLiteral("参数格式错误：page");
    QTest::addRow("page size zero") << get << QStringLiteral("/member/get_card_type_list")
                                    << QByteArray("page=0&pageSize=0") << true << 400
                                    << QStringLiteral("参数格式错误：pageSize");
    QTest::addRow("card kind not a number")
        << get << QStringLiteral("/member/get_card_type_list") << QByteArray("cardType=abc&page=0&pageSize=20") << true
        << 400 << QStringLiteral("参数格式错误：cardType");
    QTest::addRow("availableOnly two") << get << QStringLiteral("/setting/get_payment_pattern")
                                       << QByteArray("availableOnly=2") << true << 400
                                       << QStringLiteral("参数格式错误：availableOnly");
    QTest::addRow("grounds without project")
        << get << QStringLiteral("/setting/get_venue_list") << QByteArray("search=") << true << 400
        << QStringLiteral("缺少参数：projectid");
    QTest::addRow("impossible date") << get << QStringLiteral("/statement/get_issuing_card_list")
                                     << QByteArray("page=0&pageSize=20&startDate=2024-13-01") << true << 400
                                     << QStringLiteral("参数格式错误：startDate");
    // range_report reads its start from stardDate. An end before the start and a span over a year
    // each get their own message.
    QTest::addRow("range ending before it starts")
        << get << QStringLiteral("/home/range_report") << QByteArray("type=10&stardDate=2024-03-05&endDate=2024-03-01")
        << true << 400 << QStringLiteral("结束日期不能早于开始日期");
    QTest::addRow("range longer than a year")
        << get << QStringLiteral("/home/range_report") << QByteArray("type=10&stardDate=2020-01-01&endDate=2024-03-01")
        << true << 400 << QStringLiteral("日期范围不能超过一年");
    QTest::addRow("unknown period") << get << QStringLiteral("/finance/get_bill_list")
                                    << QByteArray("type=7&page=0&pageSize=20") << true << 400
                                    << QStringLiteral("参数格式错误：type");
    // (A query longer than the server keeps for a request's head, 32 KiB, is
    // refused before the service sees it: see test_http_front.)
    QTest::addRow("search text longer than any name or number")
        << get << QStringLiteral("/member/get_customer_list")
        << QByteArray("page=0&pageSize=20&searchType=&searchWords=" + QByteArray(20001, 'a')) << true << 400
        << QStringLiteral("搜索内容不能超过64个字符");
    QTest::addRow("statement status not a number")
        << get << QStringLiteral("/statement/get_booking_statement_list")
        << QByteArray("page=0&pageSize=20&status=paid") << true << 400 << QStringLiteral("参数格式错误：status");
}

void ServiceListsTest::malformedRequestsGetFailureEnvelopes()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, encoded);
    QFETCH(bool, withToken);
    QFETCH(int, code);
    QFETCH(QString, message);
    // An empty token stands for the rows named without token, which expect 401 or a check that
    // comes before authentication.
    const QByteArray token = withToken ? m_token : QByteArray();
    // getRaw takes the query already encoded, which lets rows send forms such as a bare page key.
    // Other methods go through send with the same bytes.
    const Json reply
        = method == "GET" ? m_client->getRaw(path, encoded, token) : m_client->send(method, path, encoded, token);
    // Failures travel inside a 200 response: the HTTP status stays 200 and the envelope's code
    // carries 404, 401, 405 or 400.
    QCOMPARE(m_client->lastHttpStatus(), 200);
    QCOMPARE(codeOf(reply), code);
    // A failure envelope has exactly two keys, code and info, with info holding the message text.
    if (code != 200) {
        QCOMPARE(infoText(reply), message);
        QCOMPARE(keysOf(reply), (QStringList {"code", "info"}));
    }
    // The service goes on answering.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, m_token)), 200);
}

// Runs the tests without a GUI application object. The .moc include supplies the meta-object code
// for ServiceListsTest, which is declared in this .cpp rather than a header.
QTEST_GUILESS_MAIN(ServiceListsTest)
#include "test_service_lists.moc"
