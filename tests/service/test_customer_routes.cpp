/*
 * Drives the member routes of a running service through its client and checks each answer against
 * the database read directly, so a route's effect is seen in rows and not only in its reply. init
 * starts a fresh service with the demo data and signs the administrator in before every test, and
 * cleanup stops it, so no test sees another's writes. The field sets at the top are complete valid
 * requests; each case changes one or two keys with with(). memberRows snapshots the customer,
 * card, operation and order tables so that a refused request can be shown to have changed nothing.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

namespace {

// Reads a JSON value as text whatever its type: a string comes without quotes and anything else as
// its JSON dump, so a field compares the same whether the service sends it as a string or a
// number.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// Every filter empty, first page of 20; tests override single keys such as statusId or searchWords
// through with().
const Fields kCustomerQuery
    = {{"statusId", ""}, {"gender", ""}, {"searchType", ""}, {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}};

// A new member with a first 500元储值卡 (type 1, paid by 微信, id 2). The
// validity and quantity it carries are not the type's: the database's count.
const Fields kCreate = {{"name", "李四"}, {"mobile", "13800000009"}, {"gender", "0"},
    {"icon", "assets/images/avatar2.png"}, {"year", ""}, {"month", "1"}, {"day", "5"}, {"remark", "朋友介绍"},
    {"isOpenCard", "1"}, {"cardTypeId", "1"}, {"cardId", "KV100"}, {"value", "480"}, {"paymentType", "2"},
    {"validityDate", "1"}, {"leftNum", "1"}, {"unit", "元"}, {"btype", "1"}};

// A 10次卡 (type 3) for the seeded prospect 王强, in cash.
Fields openCardFor(const QString &customerId)
{
    // All values are strings, so the customer id goes out as given, including an empty or unknown
    // one, which the refusal rows use.
    return {{"cardTypeId", "3"}, {"cardId", "KV200"}, {"payment", "300"}, {"paymentType", "1"},
        {"customerId", customerId}, {"value", "300"}, {"validityDate", "180"}, {"leftNum", "10"}, {"unit", "次"},
        {"btype", "2"}, {"remark", "续办"}};
}

// Rewrites seeded customer 1, with a 29 February birthday and no year; this is accepted, while 30
// February is refused in refusals_data.
const Fields kEdit = {{"icon", "assets/images/avatar4.png"}, {"customerId", "1"}, {"name", "张伟伟"},
    {"mobile", "13800000011"}, {"gender", "1"}, {"year", ""}, {"month", "2"}, {"day", "29"}, {"remark", "改过"}};

} // namespace

// Lets Fields be a QTest data column in refusals_data; addColumn<Fields> needs the type
// registered.
Q_DECLARE_METATYPE(Fields)

class CustomerRoutesTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void demoCustomersAndTheirIssueRows();
    void newMemberWithACardIsListedAndInTheIssueStatement();
    void issuedCardCountsInTheDetails();
    void editRewritesTheCustomer();
    void deleteTakesOnlyProspectsAndBookingsKeepTheName();
    void refusals_data();
    void refusals();
    void anotherOrganisationsCustomerIsUnknown();

private:
    // The members' rows of the database, as text: what a refusal must leave.
    QString memberRows();
    // The administrator's token from init, sent with every request; init fails when it comes back
    // empty.
    QByteArray m_token;
    QString prospectId();
};

// When startService fails, the sign-in is skipped and the failure in init keeps the test body from
// running.
void CustomerRoutesTest::init()
{
    startService();
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
}

// Runs after every test, also after a failed one, so the next init starts a new service.
void CustomerRoutesTest::cleanup()
{
    stopService();
}

// One line per row as table:value|value, in id order, so two snapshots are equal only when no row
// of the four tables was added, removed or changed.
QString CustomerRoutesTest::memberRows()
{
    QStringList rows;
    for (const char *table : {"customers", "cards", "card_operations", "orders"}) {
        QSqlQuery query(directDatabase());
        query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
        while (query.next()) {
            QStringList values;
            // Columns are read by position and NULL becomes an empty string, so a NULL and an
            // empty text look alike in the snapshot.
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString());
            rows.append(QLatin1String(table) + QLatin1Char(':') + values.join('|'));
        }
    }
    return rows.join('\n');
}

// The first customer listed with statusId 0, as text; empty when the list is empty.
QString CustomerRoutesTest::prospectId()
{
    const Json list = m_client->get(
        QStringLiteral("/member/get_customer_list"), with(kCustomerQuery, {{"statusId", "0"}}), m_token);
    return list["info"].empty() ? QString() : textOf(list["info"][0]["id"]);
}

void CustomerRoutesTest::demoCustomersAndTheirIssueRows()
{
    // Besides the two members who book by card (each holding a card of every
    // kind): the prospect 王强 and the holders 张伟 and 李娜.
    const Json all = m_client->get(QStringLiteral("/member/get_customer_list"), kCustomerQuery, m_token);
    // Five customers in all, and four with statusId 1: every one but the prospect.
    QCOMPARE(all["total"].get<int>(), 5);
    QCOMPARE(m_client
                 ->get(QStringLiteral("/member/get_customer_list"), with(kCustomerQuery, {{"statusId", "1"}}),
                     m_token)["total"]
                 .get<int>(),
        4);
    const Json cards = m_client->get(QStringLiteral("/member/get_customer_card_list"),
        {{"cardTypeId", ""}, {"statusId", ""}, {"startTime", ""}, {"endTime", ""}, {"searchType", ""},
            {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}},
        m_token);
    // Units are sorted and deduplicated, so this checks that each of the three kinds appears, not
    // how many cards carry it.
    QStringList units;
    for (const Json &card : cards["info"])
        units.append(textOf(card["unit"]));
    units.sort();
    units.removeDuplicates();
    QCOMPARE(units, (QStringList {"元", "小时", "次"}));
    // Each of statuses 2 and 3 must match at least one demo card; the status is the failure
    // message.
    for (const char *status : {"2", "3"}) {
        const Json some = m_client->get(QStringLiteral("/member/get_customer_card_list"),
            {{"cardTypeId", ""}, {"statusId", status}, {"startTime", ""}, {"endTime", ""}, {"searchType", ""},
                {"searchWords", ""}, {"page", "0"}, {"pageSize", "20"}},
            m_token);
        QVERIFY2(some["total"].get<int>() >= 1, status);
    }
    const Json issues = m_client->get(QStringLiteral("/statement/get_issuing_card_list"),
        {{"startDate", ""}, {"endDate", ""}, {"cardTypeId", ""}, {"searchType", ""}, {"searchText", ""}, {"page", "0"},
            {"pageSize", "20"}},
        m_token);
    // With no date range the statement holds every demo issue: nine rows.
    QCOMPARE(issues["total"].get<int>(), 9);
}

void CustomerRoutesTest::newMemberWithACardIsListedAndInTheIssueStatement()
{
    const Json reply = m_client->post(QStringLiteral("/member/create_member"), kCreate, m_token);
    QCOMPARE(codeOf(reply), 200);
    const Json list = m_client->get(QStringLiteral("/member/get_customer_list"),
        with(kCustomerQuery, {{"searchWords", "李四"}, {"searchType", "姓名"}}), m_token);
    // Searching by name must find exactly the new member.
    QCOMPARE(list["total"].get<int>(), 1);
    const Json row = list["info"][0];
    // A member created with a card is a holder, statusId 1.
    QCOMPARE(textOf(row["statusId"]), QStringLiteral("1"));
    QCOMPARE(textOf(row["month"]), QStringLiteral("1"));
    QCOMPARE(textOf(row["day"]), QStringLiteral("5"));
    QCOMPARE(textOf(row["icon"]), QStringLiteral("assets/images/avatar2.png"));

    // The card as the database's card type makes it: 365 days from today, 500 left.
    QSqlQuery card(directDatabase());
    // Joins the card to its operations; the later check for no second row means the create wrote
    // exactly one operation.
    QVERIFY(card.exec(QStringLiteral("SELECT c.status, c.start_date, c.end_date, c.left_num, op.kind, op.money, "
                                     "op.num_after, op.payment_id, op.operator_id FROM cards c JOIN card_operations "
                                     "op ON op.card_id = c.id WHERE c.card_no = 'KV100'")));
    QVERIFY(card.next());
    QCOMPARE(card.value(0).toInt(), 1);
    QCOMPARE(card.value(1).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(card.value(2).toString(), QStringLiteral("2025-03-05"));
    // 500 left comes from the card type though the request sent leftNum 1; the operation's money
    // is the 480 paid, so balance and price differ by 20.
    QCOMPARE(card.value(3).toDouble(), 500.0);
    QCOMPARE(card.value(4).toInt(), 1);
    QCOMPARE(card.value(5).toDouble(), 480.0);
    QCOMPARE(card.value(6).toDouble(), 500.0);
    QCOMPARE(card.value(7).toInt(), 2);
    // The operator is whoever signed in; any positive id passes.
    QVERIFY(card.value(8).toInt() > 0);
    QVERIFY(!card.next());

    // A one-day range on the fixed clock's day, so only that day's issues are counted.
    const Json issues = m_client->get(QStringLiteral("/statement/get_issuing_card_list"),
        {{"startDate", "2024-03-05"}, {"endDate", "2024-03-05"}, {"cardTypeId", ""}, {"searchType", ""},
            {"searchText", ""}, {"page", "0"}, {"pageSize", "20"}},
        m_token);
    // The day's issues: 陈先生's three demo cards (林女士 took hers months
    // ago), and this one.
    QCOMPARE(issues["total"].get<int>(), 4);
    // Stays -1 unless a row holds KV100, so the order of rows in the statement does not matter.
    int issued = -1;
    for (int row = 0; row < int(issues["info"].size()); ++row) {
        if (textOf(issues["info"][row]["cardId"]) == QStringLiteral("KV100"))
            issued = row;
    }
    QVERIFY(issued >= 0);
    // The price is the fee paid, and the payment shows by name, not by its id 2.
    QCOMPARE(textOf(issues["info"][issued]["price"]), QStringLiteral("480"));
    QCOMPARE(textOf(issues["info"][issued]["paymentType"]), QStringLiteral("微信"));

    // Without a card: a prospect, no card and no issue row, whatever the card keys hold.
    const QString before = memberRows();
    // Counts of cards and card operations, read together after each step.
    const auto countRows = [this] {
        QSqlQuery counts(directDatabase());
        counts.exec(QStringLiteral("SELECT (SELECT count(*) FROM cards), (SELECT count(*) FROM card_operations)"));
        counts.next();
        return std::pair {counts.value(0).toInt(), counts.value(1).toInt()};
    };
    const auto rowsBefore = countRows();
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/create_member"),
                 with(kCreate, {{"mobile", "13800000010"}, {"isOpenCard", "0"}, {"cardId", "KV100"}}), m_token)),
        200);
    // Guards the comparison below: if the count query failed, both pairs would read zero and be
    // equal anyway.
    QVERIFY(rowsBefore.first > 0);
    QCOMPARE(countRows(), rowsBefore);
    // The snapshot must still change, because the customer row itself is added.
    QVERIFY(memberRows() != before);
}

void CustomerRoutesTest::issuedCardCountsInTheDetails()
{
    const QString id = prospectId();
    QVERIFY(!id.isEmpty());
    Json details = m_client->get(QStringLiteral("/member/get_customer_info"), {{"customerId", id}}, m_token);
    QCOMPARE(codeOf(details), 200);
    // The prospect starts with no card and statusId 0.
    QCOMPARE(textOf(details["info"]["cardNum"]), QStringLiteral("0"));
    QCOMPARE(textOf(details["info"]["customer"]["statusId"]), QStringLiteral("0"));
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/open_card"), openCardFor(id), m_token)), 200);
    // A paid booking not by card counts; a cancelled one neither counts nor pays.
    QSqlQuery insert(directDatabase());
    // An order needs a ground, and a ground a project, so both are inserted before the orders.
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO projects (id, org_id, name, duration, start_secs, end_secs, "
                                       "created_at) VALUES (900, 1, 'P', 60, 0, 86400, 0)")));
    QVERIFY(insert.exec(
        QStringLiteral("INSERT INTO grounds (id, org_id, project_id, name, created_at) VALUES (900, 1, 900, 'G', 0)")));
    // Two orders for the prospect: one paid (status 2) at 40.5, and one cancelled (status -1) at
    // 99.
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_id, date, start_secs, "
                                       "end_secs, real_price, status, created_at) VALUES "
                                       "(1, 900, %1, '2024-03-05', 0, 3600, 40.5, 2, 0), "
                                       "(1, 900, %1, '2024-03-05', 3600, 7200, 99, -1, 0)")
                            .arg(id)));
    details = m_client->get(QStringLiteral("/member/get_customer_info"), {{"customerId", id}}, m_token);
    // 300 for the card plus 40.5 for the paid booking gives 340.5; the cancelled 99 is left out,
    // and bookingNum counts only the paid one.
    QCOMPARE(textOf(details["info"]["pay"]), QStringLiteral("340.5"));
    QCOMPARE(textOf(details["info"]["bookingNum"]), QStringLiteral("1"));
    QCOMPARE(textOf(details["info"]["cardNum"]), QStringLiteral("1"));
    // Opening a card turns the prospect into a holder.
    QCOMPARE(textOf(details["info"]["customer"]["statusId"]), QStringLiteral("1"));
}

void CustomerRoutesTest::editRewritesTheCustomer()
{
    // Customer 1 is edited and then read back through the details route.
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/edit_customer_info"), kEdit, m_token)), 200);
    const Json details = m_client->get(QStringLiteral("/member/get_customer_info"), {{"customerId", "1"}}, m_token);
    const Json customer = details["info"]["customer"];
    QCOMPARE(textOf(customer["realname"]), QStringLiteral("张伟伟"));
    QCOMPARE(textOf(customer["mobile"]), QStringLiteral("13800000011"));
    QCOMPARE(textOf(customer["icon"]), QStringLiteral("assets/images/avatar4.png"));
    QCOMPARE(textOf(customer["month"]), QStringLiteral("2"));
    QCOMPARE(textOf(customer["day"]), QStringLiteral("29"));
    // Its own mobile again is no duplicate; no birthday is 0 and 0.
    QCOMPARE(codeOf(m_client->post(
                 QStringLiteral("/member/edit_customer_info"), with(kEdit, {{"month", "0"}, {"day", "0"}}), m_token)),
        200);
}

void CustomerRoutesTest::deleteTakesOnlyProspectsAndBookingsKeepTheName()
{
    // The prospect gets a booking so that deleting it shows what happens to its orders.
    const QString id = prospectId();
    QSqlQuery insert(directDatabase());
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO projects (id, org_id, name, duration, start_secs, end_secs, "
                                       "created_at) VALUES (900, 1, 'P', 60, 0, 86400, 0)")));
    QVERIFY(insert.exec(
        QStringLiteral("INSERT INTO grounds (id, org_id, project_id, name, created_at) VALUES (900, 1, 900, 'G', 0)")));
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_id, date, start_secs, "
                                       "end_secs, real_price, status, created_at) VALUES "
                                       "(1, 900, %1, '2024-03-05', 0, 3600, 40, 2, 0)")
                            .arg(id)));
    const QString before = memberRows();
    // Customer 1 holds a card, so the delete is refused with 409 and no row of the four tables
    // changes.
    const Json holder = m_client->post(QStringLiteral("/member/delete_customer"), {{"id", "1"}}, m_token);
    QCOMPARE(codeOf(holder), 409);
    QCOMPARE(memberRows(), before);

    // Deleting the prospect is allowed even though it has a booking.
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/delete_customer"), {{"id", id}}, m_token)), 200);
    QSqlQuery order(directDatabase());
    QVERIFY(order.exec(
        QStringLiteral("SELECT customer_id, customer_name, customer_mobile FROM orders WHERE ground_id = 900")));
    QVERIFY(order.next());
    // The order loses its customer id but keeps the name and mobile copied onto it.
    QVERIFY(order.value(0).isNull());
    QCOMPARE(order.value(1).toString(), QStringLiteral("王强"));
    QCOMPARE(order.value(2).toString(), QStringLiteral("13700000003"));
    // Five customers less the deleted prospect.
    QCOMPARE(
        m_client->get(QStringLiteral("/member/get_customer_list"), kCustomerQuery, m_token)["total"].get<int>(), 4);
}

void CustomerRoutesTest::refusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString create = QStringLiteral("/member/create_member");
    const QString open = QStringLiteral("/member/open_card");
    const QString edit = QStringLiteral("/member/edit_customer_info");
    const QString remove = QStringLiteral("/member/delete_customer");
    // The row name is passed as the argument of "%s", so a name is never read as a format string.
    const auto add = [](const char *name, const QString &path, const Fields &fields, int code, const char *message) {
        QTest::addRow("%s", name) << path << fields << code << QString::fromUtf8(message);
    };
    // A name of one space counts as empty.
    add("create: empty name", create, with(kCreate, {{"name", " "}}), 400, "请输入姓名");
    add("create: no mobile", create, with(kCreate, {{"mobile", ""}}), 400, "请输入手机号");
    add("create: invalid mobile", create, with(kCreate, {{"mobile", "15400000000"}}), 400, "无效的手机号");
    add("create: mobile taken", create, with(kCreate, {{"mobile", "13800000001"}}), 409, "该手机号已是本场馆的客户");
    // A path outside the application's avatar images is refused.
    add("create: icon not an application image", create, with(kCreate, {{"icon", "../../etc/passwd"}}), 400,
        "头像无效");
    add("create: 30 February", create, with(kCreate, {{"month", "2"}, {"day", "30"}}), 400, "生日无效");
    add("create: empty card number", create, with(kCreate, {{"cardId", ""}}), 400, "请输入卡号");
    // A card number that a demo card already holds.
    add("create: card number taken", create, with(kCreate, {{"cardId", "1600000001"}}), 409, "卡号已存在");
    // An unknown type and no type at all give the same 404 and message.
    add("create: unknown card type", create, with(kCreate, {{"cardTypeId", "999"}}), 404, "请选择卡种名称");
    add("create: no card type", create, with(kCreate, {{"cardTypeId", ""}}), 404, "请选择卡种名称");
    add("create: disabled card type", create, with(kCreate, {{"cardTypeId", "5"}}), 400, "该卡种已停用");
    // A fee that is not a number and an empty fee get the same range message.
    add("create: fee no number", create, with(kCreate, {{"value", "abc"}}), 400,
        "办卡费用须为0到99999999.99之间的数字，最多两位小数");
    add("create: no fee", create, with(kCreate, {{"value", ""}}), 400,
        "办卡费用须为0到99999999.99之间的数字，最多两位小数");
    // A payment type that is switched off and one that does not exist share one message.
    add("create: switched-off payment", create, with(kCreate, {{"paymentType", "4"}}), 400, "请选择可用的支付方式");
    add("create: unknown payment", create, with(kCreate, {{"paymentType", "99"}}), 400, "请选择可用的支付方式");
    add("create: isOpenCard neither 0 nor 1", create, with(kCreate, {{"isOpenCard", "2"}}), 400,
        "参数格式错误：isOpenCard");
    add("open: unknown customer", open, openCardFor("999"), 404, "客户不存在");
    add("open: no customer", open, openCardFor(""), 404, "客户不存在");
    // Customer 3 is a valid target, so each open case fails only on the key it changes.
    add("open: card number taken", open, with(openCardFor("3"), {{"cardId", "1600000002"}}), 409, "卡号已存在");
    // Exponent notation is refused, though it reads as a number.
    add("open: fee no number", open, with(openCardFor("3"), {{"payment", "1e3"}}), 400,
        "办卡费用须为0到99999999.99之间的数字，最多两位小数");
    add("open: disabled card type", open, with(openCardFor("3"), {{"cardTypeId", "5"}}), 400, "该卡种已停用");
    add("open: no payment", open, with(openCardFor("3"), {{"paymentType", ""}}), 400, "请选择可用的支付方式");
    // 129 characters, one over the 128 allowed for a card remark; the customer remark below allows
    // 500.
    add("open: remark of 129", open, with(openCardFor("3"), {{"remark", QString(129, QChar(u'长'))}}), 400,
        "备注不能超过128个字符");
    add("edit: unknown customer", edit, with(kEdit, {{"customerId", "999"}}), 404, "客户不存在");
    add("edit: empty name", edit, with(kEdit, {{"name", ""}}), 400, "请输入姓名");
    add("edit: invalid mobile", edit, with(kEdit, {{"mobile", "1380000"}}), 400, "无效的手机号");
    add("edit: another customer's mobile", edit, with(kEdit, {{"mobile", "13900000002"}}), 409,
        "该手机号已是本场馆的客户");
    add("edit: gender 2", edit, with(kEdit, {{"gender", "2"}}), 400, "性别须为男或女");
    add("edit: remark of 501", edit, with(kEdit, {{"remark", QString(501, QChar(u'长'))}}), 400,
        "备注不能超过500个字符");
    add("delete: unknown customer", remove, {{"id", "999"}}, 404, "客户不存在");
    // Customer 2 holds a card, so it cannot be deleted.
    add("delete: a holder", remove, {{"id", "2"}}, 409, "持卡会员不能删除");
}

// Each refusal answers its message and leaves no row behind.
void CustomerRoutesTest::refusals()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(int, code);
    QFETCH(QString, message);
    // The snapshot is taken after init and before the request, so any row the refused request
    // wrote would show.
    const QString before = memberRows();
    const Json reply = m_client->post(path, fields, m_token);
    QCOMPARE(codeOf(reply), code);
    QCOMPARE(infoText(reply), message);
    QCOMPARE(memberRows(), before);
}

void CustomerRoutesTest::anotherOrganisationsCustomerIsUnknown()
{
    QSqlQuery insert(directDatabase());
    // If the first form of the insert fails, the form without created_at is tried; either must
    // succeed.
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO orgs (id, name, created_at) VALUES (2, '别家', 0)"))
        || insert.exec(QStringLiteral("INSERT INTO orgs (id, name) VALUES (2, '别家')")));
    // Customer 500 belongs to organisation 2, not to the signed-in administrator's.
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO customers (id, org_id, realname, mobile, created_at) "
                                       "VALUES (500, 2, '外人', '13600000001', 0)")));
    const QString before = memberRows();
    // Every route answers 404, just as for an id that does not exist.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/member/get_customer_info"), {{"customerId", "500"}}, m_token)), 404);
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/delete_customer"), {{"id", "500"}}, m_token)), 404);
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/open_card"), openCardFor("500"), m_token)), 404);
    QCOMPARE(codeOf(m_client->post(
                 QStringLiteral("/member/edit_customer_info"), with(kEdit, {{"customerId", "500"}}), m_token)),
        404);
    // None of the four refused requests touched a row.
    QCOMPARE(memberRows(), before);
    // The same mobile is free in this organisation.
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/create_member"),
                 with(kCreate, {{"mobile", "13600000001"}, {"isOpenCard", "0"}}), m_token)),
        200);
}

// Builds main with only a core application, the event loop the service and the client need.
QTEST_GUILESS_MAIN(CustomerRoutesTest)
#include "test_customer_routes.moc"
