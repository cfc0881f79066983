/*
 * Tests the card type routes of the member service over HTTP: creating, editing, switching a type
 * on or off, and listing. Each test slot starts its own service and signs in as the admin in init,
 * then stops the service in cleanup, so every slot sees the seeded card types it relies on, such
 * as "10次卡" with id 3 and "20小时卡" with id 4. Successful commands are checked through the list
 * route, and edits are also checked with direct SQL on the cards table. The refusal cases are
 * data-driven: each one compares a text snapshot of card_types taken before and after the post.
 * The last slot registers a second organisation and checks that the two stay apart.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

namespace {

// The list query with no filters, page 0 of size 50; row() scans only this page, so it finds only
// types among those 50 rows.
const Fields kAllCardTypes
    = {{"cardType", ""}, {"status", ""}, {"cardTypeName", ""}, {"page", "0"}, {"pageSize", "50"}};
// Filters on status 1 with a page size of 9999, as the shell's query does; cachedNames reads it,
// so a disabled type drops out of the answer.
const Fields kShellCardTypes
    = {{"cardType", ""}, {"status", "1"}, {"cardTypeName", ""}, {"page", "0"}, {"pageSize", "9999"}};

// A string comes back unquoted, and any other JSON value comes back as its dump, so the number 20
// gives "20" and null gives "null"; names compare the same whether they arrive as text or as a
// number.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// `fields` with the values of `changes` in place (and any new key added).
// What the add form sends for a count card of organisation 1.
const Fields kCreate = {{"orgId", "1"}, {"cardTypeName", "季卡"}, {"btype", "2"}, {"initialQuantity", "20"},
    {"price", "15"}, {"value", "300.00"}, {"validityDate", "90"}, {"sort", ""}, {"info", "每季度20次"}};

// What the edit form sends for the seeded count card "10次卡" (id 3).
const Fields kEdit = {{"cardTypeId", "3"}, {"orgId", "1"}, {"cardTypeName", "十次卡"}, {"btype", "2"},
    {"initialQuantity", "12"}, {"price", "25"}, {"value", "300.00"}, {"validityDate", "200"}, {"sort", "7"},
    {"status", "1"}, {"info", "可订场12次"}};

} // namespace

// Registers Fields as a metatype so that QTest::addColumn<Fields> and QFETCH can carry it through
// the refusals table.
Q_DECLARE_METATYPE(Fields)

class CardTypeRoutesTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void createdCardTypeIsListedAndCached();
    void editRewritesTheTypeButNotTheCards();
    void switchedOffLeavesTheCache();
    void refusals_data();
    void refusals();
    void eachOrganisationKeepsItsOwn();

private:
    // Every card type row of the database, as text: what a refused command must leave.
    QString cardTypesInDatabase();
    // Finds the first entry of the unfiltered list whose cardTypeName equals name, or returns a
    // null Json; callers use is_object() to tell found from missing.
    Json row(const QString &name, const QByteArray &token);
    // The names the shell's query of enabled card types answers.
    QStringList cachedNames();

    // The admin session token from init; refusals sends an empty QByteArray instead for its rows
    // that are not signed in.
    QByteArray m_token;
};

void CardTypeRoutesTest::init()
{
    startService();
    // If startService recorded a failure, return now rather than sign in to a service that is not
    // running.
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
}

void CardTypeRoutesTest::cleanup()
{
    stopService();
}

QString CardTypeRoutesTest::cardTypesInDatabase()
{
    // Every column of each row is joined with '|' and rows are joined with newlines in id order,
    // so any added row or any changed column gives a different string.
    QSqlQuery query(directDatabase());
    query.exec(QStringLiteral("SELECT * FROM card_types ORDER BY id"));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).toString());
        rows.append(values.join('|'));
    }
    return rows.join('\n');
}

Json CardTypeRoutesTest::row(const QString &name, const QByteArray &token)
{
    const Json reply = m_client->get(QStringLiteral("/member/get_card_type_list"), kAllCardTypes, token);
    for (const Json &candidate : reply["info"]) {
        if (textOf(candidate["cardTypeName"]) == name)
            return candidate;
    }
    return Json();
}

QStringList CardTypeRoutesTest::cachedNames()
{
    QStringList names;
    const Json cache = m_client->get(QStringLiteral("/member/get_card_type_list"), kShellCardTypes, m_token);
    for (const Json &type : cache["info"])
        names.append(textOf(type["cardTypeName"]));
    return names;
}

void CardTypeRoutesTest::createdCardTypeIsListedAndCached()
{
    const Json reply = m_client->post(QStringLiteral("/member/create_card_type"), kCreate, m_token);
    QCOMPARE(codeOf(reply), 200);
    QVERIFY(!infoText(reply).isEmpty());
    const Json created = row(QStringLiteral("季卡"), m_token);
    QVERIFY(created.is_object());
    // The btype posted as "2" is answered under the key "type".
    QCOMPARE(created["type"].get<int>(), 2);
    // Comparing dumps also checks the JSON type; "300.00" posted as value must come back as the
    // number 300, whose dump is "300".
    QCOMPARE(created["initialQuantity"].dump(), std::string("20"));
    QCOMPARE(created["price"].dump(), std::string("15"));
    QCOMPARE(created["value"].dump(), std::string("300"));
    QCOMPARE(created["validityDate"].get<int>(), 90);
    // An empty display order is 0; a new type is enabled.
    QCOMPARE(created["sort"].get<int>(), 0);
    QCOMPARE(created["status"].get<int>(), 1);
    QCOMPARE(textOf(created["desc"]), QStringLiteral("每季度20次"));
    QVERIFY(cachedNames().contains(QStringLiteral("季卡")));

    // A stored-value card: its price as quantity and unit price, decimals kept.
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/create_card_type"),
                 with(kCreate,
                     {{"cardTypeName", "200元卡"}, {"btype", "1"}, {"initialQuantity", "199.5"}, {"price", "199.5"},
                         {"value", "199.5"}, {"sort", "3"}}),
                 m_token)),
        200);
    // A stored-value type (btype 1) keeps its half unit: 199.5 comes back as 199.5, and sort "3"
    // comes back as 3.
    const Json storedValue = row(QStringLiteral("200元卡"), m_token);
    QCOMPARE(storedValue["value"].dump(), std::string("199.5"));
    QCOMPARE(storedValue["sort"].get<int>(), 3);
}

// An edit rewrites name, quantity, prices, validity, order, status and
// description; the cards issued of the type keep their remainder and expiry.
void CardTypeRoutesTest::editRewritesTheTypeButNotTheCards()
{
    QSqlQuery insert(directDatabase());
    // The customer must be inserted first on this same connection, because the card insert takes
    // its customer_id from last_insert_rowid().
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO customers (org_id, realname, mobile, created_at) "
                                       "VALUES (1, '王五', '13900000005', 0)")));
    // A card of seeded type 3 with 7 uses left and a fixed end date; the edit below must leave
    // both as they are.
    QVERIFY(
        insert.exec(QStringLiteral("INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, "
                                   "start_date, end_date, left_num, created_at) "
                                   "VALUES (1, 'C-1', 3, last_insert_rowid(), 1, '2024-01-01', '2024-06-29', 7, 0)")));

    const Json reply
        = m_client->post(QStringLiteral("/member/edit_card_type"), with(kEdit, {{"status", "0"}}), m_token);
    QCOMPARE(codeOf(reply), 200);
    // The old name must be gone from the list, which shows the row was renamed rather than copied.
    QVERIFY(!row(QStringLiteral("10次卡"), m_token).is_object());
    const Json edited = row(QStringLiteral("十次卡"), m_token);
    QCOMPARE(edited["id"].get<int>(), 3);
    QCOMPARE(edited["initialQuantity"].dump(), std::string("12"));
    QCOMPARE(edited["price"].dump(), std::string("25"));
    QCOMPARE(edited["validityDate"].get<int>(), 200);
    QCOMPARE(edited["sort"].get<int>(), 7);
    QCOMPARE(edited["status"].get<int>(), 0);
    QCOMPARE(textOf(edited["desc"]), QStringLiteral("可订场12次"));

    QSqlQuery card(directDatabase());
    QVERIFY(card.exec(QStringLiteral("SELECT left_num, end_date FROM cards WHERE card_no = 'C-1'")));
    QVERIFY(card.next());
    // The remainder stays 7 even though the type's initialQuantity is now 12, and the end date
    // stays the same even though validity is now 200 days.
    QCOMPARE(card.value(0).toDouble(), 7.0);
    QCOMPARE(card.value(1).toString(), QStringLiteral("2024-06-29"));

    // Its own name again is no duplicate.
    QCOMPARE(
        codeOf(m_client->post(QStringLiteral("/member/edit_card_type"), with(kEdit, {{"status", "1"}}), m_token)), 200);
}

void CardTypeRoutesTest::switchedOffLeavesTheCache()
{
    // Precondition: seeded type 4 starts enabled, so it is in the shell's list.
    QVERIFY(cachedNames().contains(QStringLiteral("20小时卡")));
    const Json off = m_client->post(
        QStringLiteral("/member/edit_card_type_status"), {{"cardTypeId", "4"}, {"status", "0"}}, m_token);
    QCOMPARE(codeOf(off), 200);
    QVERIFY(!cachedNames().contains(QStringLiteral("20小时卡")));
    QCOMPARE(row(QStringLiteral("20小时卡"), m_token)["status"].get<int>(), 0);
    const Json on = m_client->post(
        QStringLiteral("/member/edit_card_type_status"), {{"cardTypeId", "4"}, {"status", "1"}}, m_token);
    QCOMPARE(codeOf(on), 200);
    // The replies for switching on and for switching off carry different messages.
    QVERIFY(infoText(on) != infoText(off));
    QVERIFY(cachedNames().contains(QStringLiteral("20小时卡")));
}

void CardTypeRoutesTest::refusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString create = QStringLiteral("/member/create_card_type");
    const QString edit = QStringLiteral("/member/edit_card_type");
    const QString status = QStringLiteral("/member/edit_card_type_status");
    // signedIn defaults to true, so only the rows that pass false are posted without a token.
    const auto add
        = [&](const char *name, const QString &path, const Fields &fields, int code, const QString &message,
              bool signedIn = true) { QTest::addRow("%s", name) << path << fields << signedIn << code << message; };
    add("create: no token", create, kCreate, 401, "登录已失效，请重新登录", false);
    add("create: empty name", create, with(kCreate, {{"cardTypeName", ""}}), 400, "请输入卡种名称");
    add("create: blank name", create, with(kCreate, {{"cardTypeName", "   "}}), 400, "请输入卡种名称");
    add("create: name of 21 characters", create, with(kCreate, {{"cardTypeName", QString(21, QChar(u'卡'))}}), 400,
        "卡种名称不能超过20个字符");
    add("create: a name taken", create, with(kCreate, {{"cardTypeName", "10次卡"}}), 409, "卡种名称已存在");
    add("create: a name taken by a disabled type", create, with(kCreate, {{"cardTypeName", "体验次卡"}}), 409,
        "卡种名称已存在");
    // Only kinds 1, 2 and 3 are accepted elsewhere; zero, four, a letter and the empty string are
    // each refused with the same message.
    for (const char *kind : {"0", "4", "x", ""})
        add(qPrintable(QStringLiteral("create: kind '%1'").arg(kind)), create, with(kCreate, {{"btype", kind}}), 400,
            "卡片类型须为储值卡、次卡或小时卡");
    add("create: quantity no number", create, with(kCreate, {{"initialQuantity", "abc"}}), 400,
        "初始数量须为0到99999999之间的整数");
    add("create: unit price as an exponent", create, with(kCreate, {{"price", "1e3"}}), 400,
        "单价须为0到99999999.99之间的数字，最多两位小数");
    add("create: negative price", create, with(kCreate, {{"value", "-5"}}), 400,
        "价格须为0到99999999.99之间的数字，最多两位小数");
    add("create: no price", create, with(kCreate, {{"value", ""}}), 400,
        "价格须为0到99999999.99之间的数字，最多两位小数");
    // Unlike the empty-value row above, this Fields has no value key at all, and the service must
    // refuse it in the same way.
    add("create: price without its key", create,
        Fields {{"orgId", "1"}, {"cardTypeName", "季卡"}, {"btype", "2"}, {"initialQuantity", "20"}, {"price", "15"},
            {"validityDate", "90"}},
        400, "价格须为0到99999999.99之间的数字，最多两位小数");
    // A stored-value card type's form shows 价格 alone and sends its text
    // under all three keys: what is refused is the price typed, whichever
    // key is read first.
    const Fields storedValue = with(kCreate, {{"cardTypeName", "储值卡"}, {"btype", "1"}});
    // Edits seeded type 1 with its kind kept at 1; it carries no price keys of its own, so typed
    // supplies all three.
    const Fields storedValueEdit = {{"cardTypeId", "1"}, {"orgId", "1"}, {"cardTypeName", "500元储值卡"},
        {"btype", "1"}, {"validityDate", "365"}, {"sort", "1"}, {"status", "1"}, {"info", ""}};
    const QString priceRule = QStringLiteral("价格须为0到99999999.99之间的数字，最多两位小数");
    // Each bad price gives two rows, one for create and one for edit. "100000000" lies above the
    // upper bound 99999999.99, and "1.005" has three decimals.
    for (const char *price : {"abc", "1e3", "-5", "", "100000000", "1.005"}) {
        const Fields typed = {{"initialQuantity", price}, {"price", price}, {"value", price}};
        add(qPrintable(QStringLiteral("create: stored-value price '%1'").arg(price)), create, with(storedValue, typed),
            400, priceRule);
        add(qPrintable(QStringLiteral("edit: stored-value price '%1'").arg(price)), edit, with(storedValueEdit, typed),
            400, priceRule);
    }
    add("create: an hour card type's quantity", create, with(kCreate, {{"btype", "3"}, {"initialQuantity", "1.005"}}),
        400, "初始数量须为0到99999999.99之间的数字，最多两位小数");
    add("create: an hour card type's unit price", create, with(kCreate, {{"btype", "3"}, {"price", "-1"}}), 400,
        "单价须为0到99999999.99之间的数字，最多两位小数");
    // Zero, a fraction, a negative number, the empty string and an eleven-digit number are each
    // refused as a validity.
    for (const char *days : {"0", "1.5", "-3", "", "99999999999"})
        add(qPrintable(QStringLiteral("create: validity '%1'").arg(days)), create,
            with(kCreate, {{"validityDate", days}}), 400, "有效期须为大于0的整数天数");
    add("create: sort no number", create, with(kCreate, {{"sort", "first"}}), 400, "显示顺序须为整数");
    add("create: description of 257 characters", create, with(kCreate, {{"info", QString(257, QChar(u'长'))}}), 400,
        "会员卡介绍不能超过256个字符");
    add("create: another organisation", create, with(kCreate, {{"orgId", "2"}}), 403, "无权操作其他场馆的卡种");
    // An empty orgId is a format error (400), not a refusal for another organisation (403).
    add("create: no organisation", create, with(kCreate, {{"orgId", ""}}), 400, "参数格式错误：orgId");

    add("edit: unknown card type", edit, with(kEdit, {{"cardTypeId", "999"}}), 404, "卡种不存在");
    // Type 3 is a count card (btype 2), so sending kind 1 tries to change its kind.
    add("edit: kind changed", edit, with(kEdit, {{"btype", "1"}}), 400, "卡片类型不可修改");
    add("edit: another type's name", edit, with(kEdit, {{"cardTypeName", "20小时卡"}}), 409, "卡种名称已存在");
    add("edit: status 2", edit, with(kEdit, {{"status", "2"}}), 400, "状态须为启用或停用");
    add("edit: empty name", edit, with(kEdit, {{"cardTypeName", ""}}), 400, "请输入卡种名称");
    add("edit: validity 0", edit, with(kEdit, {{"validityDate", "0"}}), 400, "有效期须为大于0的整数天数");
    add("edit: another organisation", edit, with(kEdit, {{"orgId", "2"}}), 403, "无权操作其他场馆的卡种");

    add("status: unknown card type", status, {{"cardTypeId", "999"}, {"status", "0"}}, 404, "卡种不存在");
    add("status: 2", status, {{"cardTypeId", "3"}, {"status", "2"}}, 400, "状态须为启用或停用");
    add("status: none", status, {{"cardTypeId", "3"}, {"status", ""}}, 400, "状态须为启用或停用");
    add("status: no token", status, {{"cardTypeId", "3"}, {"status", "0"}}, 401, "登录已失效，请重新登录", false);
}

// Each refusal answers its message and changes nothing.
void CardTypeRoutesTest::refusals()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(bool, signedIn);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString before = cardTypesInDatabase();
    const Json reply = m_client->post(path, fields, signedIn ? m_token : QByteArray());
    QCOMPARE(codeOf(reply), code);
    QCOMPARE(infoText(reply), message);
    QCOMPARE(cardTypesInDatabase(), before);
}

// A second organisation creates under its own id only, sees its own card
// types only, and cannot reach the first one's.
void CardTypeRoutesTest::eachOrganisationKeepsItsOwn()
{
    // The token of the new organisation; the line below finds that organisation's id by its name.
    const QByteArray second = registerSecondOrganisation();
    QVERIFY(!second.isEmpty());
    QSqlQuery org(directDatabase());
    QVERIFY(org.exec(QStringLiteral("SELECT id FROM orgs WHERE name = '第二场馆'")) && org.next());
    const QString secondOrg = org.value(0).toString();
    const QString before = cardTypesInDatabase();

    // Under the first organisation's id, or on its card types: refused, nothing changes.
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/create_card_type"), kCreate, second)), 403);
    // Type 3 belongs to the first organisation, so even under its own orgId the second
    // organisation gets 404: another organisation's type counts as not found.
    QCOMPARE(
        codeOf(m_client->post(QStringLiteral("/member/edit_card_type"), with(kEdit, {{"orgId", secondOrg}}), second)),
        404);
    QCOMPARE(codeOf(m_client->post(
                 QStringLiteral("/member/edit_card_type_status"), {{"cardTypeId", "3"}, {"status", "0"}}, second)),
        404);
    QCOMPARE(cardTypesInDatabase(), before);

    // Its own, even under a name the first organisation uses.
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/member/create_card_type"),
                 with(kCreate, {{"orgId", secondOrg}, {"cardTypeName", "10次卡"}}), second)),
        200);
    const Json theirs = m_client->get(QStringLiteral("/member/get_card_type_list"), kAllCardTypes, second);
    QCOMPARE(theirs["total"].get<int>(), 1);
    QCOMPARE(textOf(theirs["info"][0]["cardTypeName"]), QStringLiteral("10次卡"));
    // The first organisation still sees its five types, which the test expects to be untouched by
    // everything above.
    QCOMPARE(
        m_client->get(QStringLiteral("/member/get_card_type_list"), kAllCardTypes, m_token)["total"].get<int>(), 5);
}

QTEST_GUILESS_MAIN(CardTypeRoutesTest)
#include "test_card_type_routes.moc"
