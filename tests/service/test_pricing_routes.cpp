/*
 * Exercises the pricing routes end to end: each test posts form fields through a test client to a
 * running service, then checks both the JSON reply and rows read straight from the database. init
 * builds the same starting state before every test function: a signed-in admin, a second
 * organisation with its own token, a project with three grounds, and a foreign project, ground and
 * card type; cleanup stops the service again. Refusal tests snapshot the five pricing tables
 * before the request and compare afterwards, so a refused command must leave every row as it was.
 * The parser tests call parsePriceStr directly and compare its segments or refusal text with table
 * rows, while templateRefusals fills "$" placeholders in its rows with ids known only at run time.
 */
#include "price_rule_text.h"
#include "service_fixture.h"
#include "service_test_client.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

using namespace booking;

namespace {

// Turns a JSON value into text for comparison: strings give their content and anything else its
// JSON dump, so a numeric id 12 and a string "12" both compare as "12".
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// The card types every organisation starts with: 1 and 2 stored-value, 3 a
// count card, 4 an hour card, 5 a count card switched off.
const QString kPartExample = QStringLiteral("0_8_60_50_1_&8_24_80__2_1-1-70,2-3-1");

} // namespace

// Registers both column types with Qt's meta-type system so the _data functions can add them as
// columns and QFETCH can read them back.
Q_DECLARE_METATYPE(Fields)
Q_DECLARE_METATYPE(QList<booking::RuleSegment>)

// The stand-in's charge rules and pricing templates: what "priceStr" may
// hold, what each command refuses and stores, that the projects' pricing
// follows, and that everything stays inside the token's organisation.
class PricingRoutesTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function: a fresh service, a signed-in admin, a second organisation,
    // and the project, grounds and card type the tests refer to.
    void init();
    // QtTest calls this after every test function, pass or fail, so each service started in init
    // is stopped.
    void cleanup();

    void priceStrIsRead_data();
    void priceStrIsRead();
    void priceStrIsRefused_data();
    void priceStrIsRefused();
    void ruleStoredWithItsCardAmounts();
    void ruleRefusals_data();
    void ruleRefusals();
    void ruleInUseStays();
    void templateRefusals_data();
    void templateRefusals();
    void projectPricingFollowsTheTemplates();
    void deletedTemplateTakesItsGrounds();

private:
    // An empty token falls back to the admin's m_token; pass m_otherToken to act as the second
    // organisation.
    Json post(const QString &path, const Fields &fields, const QByteArray &token = {})
    {
        return m_client->post(path, fields, token.isEmpty() ? m_token : token);
    }
    // Reads the first column of the first row straight from the database, bypassing the service; a
    // failing query or no row gives an empty string, which toLongLong turns into 0.
    QString scalar(const QString &sql)
    {
        QSqlQuery query(directDatabase());
        if (!query.exec(sql) || !query.next())
            return QString();
        return query.value(0).toString();
    }
    // Each row becomes its columns joined by "|", e.g. "平日价|2"; a failing query gives a
    // one-element list holding the error text, so a comparison fails visibly instead of matching
    // an empty list.
    QStringList rows(const QString &sql)
    {
        QSqlQuery query(directDatabase());
        QStringList found;
        if (!query.exec(sql))
            return {query.lastError().text()};
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString());
            found.append(values.join(QLatin1Char('|')));
        }
        return found;
    }
    // Everything the pricing commands write, as one text.
    QString snapshot()
    {
        // The fixed ORDER BY on every table makes two snapshots equal only when no row was added,
        // removed or changed, which is how refused commands are shown to write nothing.
        return (rows(QStringLiteral("SELECT * FROM price_rules ORDER BY id"))
            + rows(QStringLiteral("SELECT * FROM price_rule_items ORDER BY id"))
            + rows(QStringLiteral("SELECT * FROM price_rule_card_prices ORDER BY item_id, card_type_id"))
            + rows(QStringLiteral("SELECT * FROM price_templates ORDER BY id"))
            + rows(QStringLiteral("SELECT * FROM price_template_grounds ORDER BY template_id, ground_id")))
            .join(QLatin1Char('\n'));
    }
    // Creates a rule as the admin and returns its id, taken as the highest id in price_rules.
    qint64 createRule(const QString &name, const QString &priceStr = kPartExample)
    {
        const Json reply
            = post(QStringLiteral("/setting/create_rules"), {{"ruleName", name}, {"sort", ""}, {"priceStr", priceStr}});
        // QVERIFY2 returns from the function it sits in, which a qint64 function cannot do without
        // a value; inside a void lambda it marks the test failed and createRule still returns.
        [&] { QVERIFY2(codeOf(reply) == 200, qPrintable(infoText(reply))); }();
        return scalar(QStringLiteral("SELECT max(id) FROM price_rules")).toLongLong();
    }
    // Builds create_template fields for m_project with weekdays 1, 2 and 3 joined by "_"; grounds
    // are comma-joined ids, status defaults to enabled, and sort is sent empty unless given.
    Fields templateFields(const QString &name, const QString &grounds, qint64 rule, const QString &status = "1",
        const QString &sort = QString())
    {
        return {{"priceName", name}, {"weeks", "1_2_3"}, {"projectId", QString::number(m_project)},
            {"groundIds", grounds}, {"ruleId", QString::number(rule)}, {"statusId", status}, {"sort", sort}};
    }
    // Scans the admin's project list for m_project and returns its "template" array, or an empty
    // array when that project is not in the reply.
    Json projectTemplates()
    {
        const Json reply = m_client->get(QStringLiteral("/setting/get_project"), {}, m_token);
        for (const Json &project : reply["info"]) {
            if (project["id"].get<qint64>() == m_project)
                return project["template"];
        }
        return Json::array();
    }

    QByteArray m_token;
    // Token of the organisation registered in init, used to show that one organisation cannot read
    // or change the other's pricing.
    QByteArray m_otherToken;
    qint64 m_project = 0;
    qint64 m_otherProject = 0;
    // The three grounds of m_project in creation order; tests pick them with first() or at(i).
    QList<qint64> m_grounds;
    // A ground of the other organisation's project, which a template of the admin must not be able
    // to claim.
    qint64 m_foreignGround = 0;
    qint64 m_foreignCardType = 0;
};

void PricingRoutesTest::init()
{
    // Only the organisations' card types and what the test makes.
    startService(false);
    // startService reports trouble through QtTest failures; going on without a running service
    // would only add follow-on failures.
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
    m_otherToken = registerSecondOrganisation();
    QVERIFY(!m_otherToken.isEmpty());

    // Creates a project with 60-minute slots from 28800 to 79200 seconds, that is 8:00 to 22:00,
    // and returns the highest project id as the new one.
    const auto project = [this](const QString &name, const QByteArray &token) {
        const Json reply = post(QStringLiteral("/setting/create_project"),
            {{"projectName", name}, {"duration", "60"}, {"startSecs", "28800"}, {"endSecs", "79200"}, {"minNum", "1"},
                {"sort", ""}},
            token);
        [&] { QVERIFY2(codeOf(reply) == 200, qPrintable(infoText(reply))); }();
        return scalar(QStringLiteral("SELECT max(id) FROM projects")).toLongLong();
    };
    // Creates a ground under the given project with the given token and returns the highest ground
    // id as the new one.
    const auto ground = [this](qint64 projectId, const QString &name, const QByteArray &token) {
        const Json reply = post(QStringLiteral("/setting/create_venue"),
            {{"groundName", name}, {"projectId", QString::number(projectId)}, {"sort", ""}}, token);
        [&] { QVERIFY2(codeOf(reply) == 200, qPrintable(infoText(reply))); }();
        return scalar(QStringLiteral("SELECT max(id) FROM grounds")).toLongLong();
    };
    m_project = project(QStringLiteral("羽毛球"), m_token);
    for (const QString &name : {QStringLiteral("1号场"), QStringLiteral("2号场"), QStringLiteral("3号场")})
        m_grounds.append(ground(m_project, name, m_token));
    m_otherProject = project(QStringLiteral("网球"), m_otherToken);
    m_foreignGround = ground(m_otherProject, QStringLiteral("1号场"), m_otherToken);
    // An enabled stored-value card type of the other organisation.
    QSqlQuery insert(directDatabase());
    // The org_id is copied from the other project's row, so the card type lands in the second
    // organisation without a route for it.
    QVERIFY(insert.exec(QStringLiteral("INSERT INTO card_types (org_id, kind, name, status, created_at) "
                                       "SELECT org_id, 1, '对方储值卡', 1, 0 FROM projects WHERE id = %1")
                            .arg(m_otherProject)));
    m_foreignCardType = insert.lastInsertId().toLongLong();
}

void PricingRoutesTest::cleanup()
{
    stopService();
}

void PricingRoutesTest::priceStrIsRead_data()
{
    // Each row gives a priceStr and the segments it must read into: start hour, end hour, standard
    // price, member price, price type and card amounts, in the text's own order.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<RuleSegment>>("segments");
    QTest::addRow("one segment") << "0_24_60_50_1_" << QList<RuleSegment> {{0, 24, 60, 50, 1, {}}};
    // Segments split at "&" and fields at "_"; the second segment's empty member price reads as 0,
    // and "1-1-70,2-3-1" gives card amounts (kind 1, card type 1, 70) and (kind 2, card type 3,
    // 1).
    QTest::addRow("amounts per card type, no member price")
        << kPartExample << QList<RuleSegment> {{0, 8, 60, 50, 1, {}}, {8, 24, 80, 0, 2, {{1, 1, 70}, {2, 3, 1}}}};
    QTest::addRow("a point without decimals is a number")
        << "0_24_60._0.5_1_" << QList<RuleSegment> {{0, 24, 60, 0.5, 1, {}}};
    // Price type 2 is accepted with no card amounts at all.
    QTest::addRow("detailed mode without any amount")
        << "0_12_1_2_2_&12_24_0_0_1_" << QList<RuleSegment> {{0, 12, 1, 2, 2, {}}, {12, 24, 0, 0, 1, {}}};
    QTest::addRow("hour-card amount with a decimal")
        << "0_24_60_50_1_3-4-1.5" << QList<RuleSegment> {{0, 24, 60, 50, 1, {{3, 4, 1.5}}}};
}

void PricingRoutesTest::priceStrIsRead()
{
    QFETCH(QString, text);
    QFETCH(QList<RuleSegment>, segments);
    const auto parsed = parsePriceStr(text);
    // On failure the message is the parser's own refusal text, so a wrongly refused row names its
    // reason.
    QVERIFY2(std::holds_alternative<QList<RuleSegment>>(parsed),
        qPrintable(std::holds_alternative<QString>(parsed) ? std::get<QString>(parsed) : QString()));
    QCOMPARE(std::get<QList<RuleSegment>>(parsed), segments);
}

void PricingRoutesTest::priceStrIsRefused_data()
{
    // Each row is a priceStr and the exact refusal text parsePriceStr must return for it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addRow("nothing") << ""
                             << "请设置计费规则";
    // A segment needs six fields; in accepted text the trailing "_" makes the card field empty
    // rather than missing.
    QTest::addRow("five fields") << "0_24_60_50_1"
                                 << "计费规则格式错误：0_24_60_50_1";
    QTest::addRow("not from midnight") << "1_24_60_50_1_"
                                       << "计费时段须从0点开始";
    QTest::addRow("not to midnight") << "0_22_60_50_1_"
                                     << "计费时段须到24点结束";
    QTest::addRow("a gap") << "0_8_60_50_1_&9_24_60_50_1_"
                           << "计费时段须首尾相接，不能重叠或留空";
    QTest::addRow("an overlap") << "0_10_60_50_1_&8_24_60_50_1_"
                                << "计费时段须首尾相接，不能重叠或留空";
    // Hours must be whole, so 8.5 is refused even though the two segments meet.
    QTest::addRow("half an hour") << "0_8.5_60_50_1_&8.5_24_60_50_1_"
                                  << "计费时段须为0至24之间的整点";
    QTest::addRow("past midnight") << "0_25_60_50_1_"
                                   << "计费时段须为0至24之间的整点";
    QTest::addRow("empty segment") << "0_0_60_50_1_&0_24_60_50_1_"
                                   << "计费时段的结束须晚于开始";
    // 24_24 starts where the previous segment ends but has no length, and the length check is the
    // one reported.
    QTest::addRow("a segment after midnight") << "0_24_60_50_1_&24_24_1_1_1_"
                                              << "计费时段的结束须晚于开始";
    QTest::addRow("no standard price") << "0_24__50_1_"
                                       << "请输入标准价格";
    QTest::addRow("negative price") << "0_24_-60_50_1_"
                                    << "标准价格须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("price in words") << "0_24_inf_50_1_"
                                    << "标准价格须为0到99999999.99之间的数字，最多两位小数";
    // The message names which price failed, so this row shows the member price is checked on its
    // own, after the standard price passed.
    QTest::addRow("two points") << "0_24_60_5.0.1_1_"
                                << "会员价格须为0到99999999.99之间的数字，最多两位小数";
    // Type 1 carries no per-card amounts and so needs a member price; type 2 may leave it empty.
    QTest::addRow("unified without member price") << "0_24_60__1_"
                                                  << "请输入会员价格";
    QTest::addRow("price type 3") << "0_24_60_50_3_"
                                  << "会员价类型只能是1或2";
    QTest::addRow("card kind 4") << "0_24_60_50_2_4-1-70"
                                 << "会员卡价格格式错误：4-1-70";
    QTest::addRow("card without price") << "0_24_60_50_2_1-1-"
                                        << "会员卡价格格式错误：1-1-";
    QTest::addRow("card id not a number") << "0_24_60_50_2_1-x-7"
                                          << "会员卡价格格式错误：1-x-7";
    // The same card entry twice in one segment is refused even with different amounts.
    QTest::addRow("same card twice") << "0_24_60_50_2_1-1-7,1-1-8"
                                     << "同一时段的卡种不能重复";
}

void PricingRoutesTest::priceStrIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const auto parsed = parsePriceStr(text);
    QVERIFY(std::holds_alternative<QString>(parsed));
    QCOMPARE(std::get<QString>(parsed), message);
}

void PricingRoutesTest::ruleStoredWithItsCardAmounts()
{
    // Sent as the client sends it: the "&" inside the value percent-encoded.
    const Json reply = post(
        QStringLiteral("/setting/create_rules"), {{"ruleName", "平日价"}, {"sort", "2"}, {"priceStr", kPartExample}});
    // Sort "2" is stored as given, and the empty member price of the type 2 segment is stored as
    // 0.
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(rows(QStringLiteral("SELECT name, sort FROM price_rules")), QStringList {"平日价|2"});
    QCOMPARE(rows(QStringLiteral("SELECT price_type, start_hour, end_hour, standard_price, member_price "
                                 "FROM price_rule_items ORDER BY start_hour")),
        (QStringList {"1|0|8|60|50", "2|8|24|80|0"}));
    // Both card amounts belong to the segment starting at 8, the type 2 one; the type 1 segment
    // has none.
    QCOMPARE(rows(QStringLiteral("SELECT i.start_hour, c.card_type_id, c.price FROM price_rule_card_prices c "
                                 "JOIN price_rule_items i ON i.id = c.item_id ORDER BY c.card_type_id")),
        (QStringList {"8|1|70", "8|3|1"}));

    const Json list = m_client->get(QStringLiteral("/setting/get_rules_list"), {{"search", ""}}, m_token);
    QCOMPARE(list["info"].size(), std::size_t(1));
    // items[1] is the 8-to-24 segment, the one sent with an empty member price.
    const Json &items = list["info"][0]["items"];
    QCOMPARE(items.size(), std::size_t(2));
    // An empty member price is a number all the same.
    QVERIFY(items[1]["memberPrice"].is_number());
    QCOMPARE(items[1]["priceType"].get<int>(), 2);
    // The other organisation sees none of it.
    QVERIFY(m_client->get(QStringLiteral("/setting/get_rules_list"), {{"search", ""}}, m_otherToken)["info"].empty());
}

void PricingRoutesTest::ruleRefusals_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("message");
    // Builds create_rules fields; sort defaults to empty, as createRule sends it.
    const auto rule = [](const QString &name, const QString &priceStr, const QString &sort = QString()) {
        return Fields {{"ruleName", name}, {"sort", sort}, {"priceStr", priceStr}};
    };
    // A name of spaces only counts as empty.
    QTest::addRow("empty name") << rule("  ", kPartExample) << "请输入规则名称";
    // ruleRefusals creates 已有规则 before each row, so this name is taken.
    QTest::addRow("taken name") << rule("已有规则", kPartExample) << "规则名称已存在";
    QTest::addRow("order in words") << rule("新规则", kPartExample, "abc") << "参数格式错误：sort";
    QTest::addRow("a gap") << rule("新规则", "0_8_60_50_1_&9_24_60_50_1_") << "计费时段须首尾相接，不能重叠或留空";
    // Card type 5 exists but is switched off, and gets the same message as an id that does not
    // exist.
    QTest::addRow("switched-off card type") << rule("新规则", "0_24_60_50_2_2-5-1") << "卡种不存在或已停用：5";
    // Card type 3 is a count card, so pairing it with kind 1 is refused.
    QTest::addRow("kind that is not the card type's") << rule("新规则", "0_24_60_50_2_1-3-1") << "卡种类型不符：3";
    QTest::addRow("unknown card type") << rule("新规则", "0_24_60_50_2_1-999-1") << "卡种不存在或已停用：999";
    // Card type 6 is not the admin's; it gets the same message as an unknown id, so the other
    // organisation's card types are not revealed.
    QTest::addRow("another organisation's card type")
        << rule("新规则", "0_24_60_50_2_1-6-1") << "卡种不存在或已停用：6";
}

void PricingRoutesTest::ruleRefusals()
{
    QFETCH(Fields, fields);
    QFETCH(QString, message);
    // The existing rule both makes 已有规则 taken and gives the snapshot rows that must survive the
    // refused command.
    createRule(QStringLiteral("已有规则"));
    const QString foreignCard = QString::number(m_foreignCardType);
    for (auto &[key, value] : fields)
        value.replace(QStringLiteral("$FOREIGN_CARD"), foreignCard);
    const QString before = snapshot();
    const Json reply = post(QStringLiteral("/setting/create_rules"), fields);
    // Only a non-200 code is required here; the exact code is not checked.
    QVERIFY(codeOf(reply) != 200);
    QCOMPARE(infoText(reply), QString(message).replace(QStringLiteral("$FOREIGN_CARD"), foreignCard));
    QCOMPARE(snapshot(), before);
}

void PricingRoutesTest::ruleInUseStays()
{
    const qint64 rule = createRule(QStringLiteral("平日价"));
    const qint64 unused = createRule(QStringLiteral("周末价"));
    // The template ties rule to the first ground, while unused stays unreferenced.
    QCOMPARE(codeOf(post(QStringLiteral("/setting/create_template"),
                 templateFields("平日", QString::number(m_grounds.first()), rule))),
        200);

    const QString before = snapshot();
    Json reply = post(QStringLiteral("/setting/delete_rules"), {{"id", QString::number(rule)}});
    // A rule a template still points to is refused with 409 instead of being deleted.
    QCOMPARE(codeOf(reply), 409);
    QCOMPARE(infoText(reply), QStringLiteral("该规则正在被定价模版使用，不能删除"));
    // The other organisation's attempt on a real rule gets the same 404 and text as the unknown id
    // 999 below.
    reply = post(QStringLiteral("/setting/delete_rules"), {{"id", QString::number(unused)}}, m_otherToken);
    QCOMPARE(codeOf(reply), 404);
    QCOMPARE(infoText(reply), QStringLiteral("计费规则不存在"));
    reply = post(QStringLiteral("/setting/delete_rules"), {{"id", "999"}});
    QCOMPARE(codeOf(reply), 404);
    // None of the three refused deletes changed a row.
    QCOMPARE(snapshot(), before);

    // An unused rule goes with its segments and their card amounts.
    reply = post(QStringLiteral("/setting/delete_rules"), {{"id", QString::number(unused)}});
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("删除成功"));
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM price_rule_items WHERE rule_id = %1").arg(unused)), "0");
    // Each rule made from kPartExample has two card amounts, so 4 rows before; the 2 left are the
    // used rule's.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM price_rule_card_prices")), QStringLiteral("2"));
}

void PricingRoutesTest::templateRefusals_data()
{
    // Each row replaces one create_template field by key; values and messages may hold "$"
    // placeholders filled at run time with ids made in init or the test.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addRow("empty name") << "priceName"
                                << " "
                                << "请输入定价名称";
    QTest::addRow("no weekday") << "weeks"
                                << ""
                                << "请选择定价时间";
    // 0 mixed with a weekday, weekday 8 and comma joining all get the same message as no weekday
    // at all.
    QTest::addRow("the whole week's own code") << "weeks"
                                               << "0_1"
                                               << "请选择定价时间";
    QTest::addRow("weekday 8") << "weeks"
                               << "8"
                               << "请选择定价时间";
    QTest::addRow("joined by commas") << "weeks"
                                      << "1,2"
                                      << "请选择定价时间";
    // Weekday 1 appears twice in "1_3_1".
    QTest::addRow("a weekday twice") << "weeks"
                                     << "1_3_1"
                                     << "定价时间不能重复";
    QTest::addRow("another organisation's project") << "projectId"
                                                    << "$OTHER_PROJECT"
                                                    << "项目不存在";
    QTest::addRow("another organisation's rule") << "ruleId"
                                                 << "$OTHER_RULE"
                                                 << "计费规则不存在";
    QTest::addRow("no ground") << "groundIds"
                               << ""
                               << "请选择场地";
    QTest::addRow("a ground twice") << "groundIds"
                                    << "$GROUND,$GROUND"
                                    << "场地不能重复";
    // The message names the foreign ground's id, so fill() is applied to the expected text as
    // well.
    QTest::addRow("another organisation's ground") << "groundIds"
                                                   << "$FOREIGN"
                                                   << "场地不属于该项目：$FOREIGN";
    // Non-numeric ids are a format error on the field itself, not a failed lookup.
    QTest::addRow("ground ids in words") << "groundIds"
                                         << "a,b"
                                         << "参数格式错误：groundIds";
    QTest::addRow("status 2") << "statusId"
                              << "2"
                              << "状态只能是0或1";
}

void PricingRoutesTest::templateRefusals()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, message);
    const qint64 rule = createRule(QStringLiteral("平日价"));
    const Json otherRule = post(QStringLiteral("/setting/create_rules"),
        {{"ruleName", "对方规则"}, {"sort", ""}, {"priceStr", "0_24_1_1_1_"}}, m_otherToken);
    QCOMPARE(codeOf(otherRule), 200);
    // The other organisation's rule is taken as the only one whose org_id is not 1.
    const QString otherRuleId = scalar(QStringLiteral("SELECT id FROM price_rules WHERE org_id != 1"));
    // No placeholder's text is contained in another's, so the order of the replacements does not
    // change the result.
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("$OTHER_PROJECT"), QString::number(m_otherProject))
            .replace(QStringLiteral("$OTHER_RULE"), otherRuleId)
            .replace(QStringLiteral("$GROUND"), QString::number(m_grounds.first()))
            .replace(QStringLiteral("$FOREIGN"), QString::number(m_foreignGround));
    };
    // Starts from fields that would be accepted and breaks only the one named by key, so the
    // reply's message must be that field's.
    Fields fields = templateFields(QStringLiteral("平日"), QString::number(m_grounds.first()), rule);
    for (auto &[name, text] : fields) {
        if (name == key)
            text = fill(value);
    }
    const QString before = snapshot();
    const Json reply = post(QStringLiteral("/setting/create_template"), fields);
    QVERIFY(codeOf(reply) != 200);
    QCOMPARE(infoText(reply), fill(message));
    QCOMPARE(snapshot(), before);
}

// The booking grid prices from each project's "template": one entry per
// enabled template, by order and then id, so that the later one wins; the
// request carries no day, so the weekdays narrow nothing.
void PricingRoutesTest::projectPricingFollowsTheTemplates()
{
    // Two segments split at 12; the second, 12 to 24, has standard price 80.
    const qint64 weekday = createRule(QStringLiteral("平日价"), QStringLiteral("0_12_50_40_1_&12_24_80_64_1_"));
    const qint64 evening = createRule(QStringLiteral("晚间价"), QStringLiteral("0_24_120_100_1_"));
    QVERIFY(projectTemplates().empty());
    const QString two = QString::number(m_grounds.at(0)) + u',' + QString::number(m_grounds.at(1));
    // 后建 is created first with sort 5 and 先排 second with sort 1, so the expected order follows
    // sort, not id.
    QCOMPARE(
        codeOf(post(QStringLiteral("/setting/create_template"), templateFields("后建", two, evening, "1", "5"))), 200);
    QCOMPARE(
        codeOf(post(QStringLiteral("/setting/create_template"), templateFields("先排", two, weekday, "1", "1"))), 200);
    // Disabled (status 0), on the third ground and with an empty sort.
    QCOMPARE(codeOf(post(QStringLiteral("/setting/create_template"),
                 templateFields("停用的", QString::number(m_grounds.at(2)), evening, "0"))),
        200);

    const Json entries = projectTemplates();
    // The disabled template is left out: two entries, 先排 with sort 1 ahead of 后建 with sort 5.
    QCOMPARE(entries.size(), std::size_t(2));
    QCOMPARE(textOf(entries[0]["templateName"]), QStringLiteral("先排"));
    // The grounds come back as the same comma-joined id text the template was sent with.
    QCOMPARE(textOf(entries[0]["grounds"]), two);
    QCOMPARE(entries[0]["items"].size(), std::size_t(2));
    QCOMPARE(entries[0]["items"][1]["startTime"].get<int>(), 12);
    QCOMPARE(entries[0]["items"][1]["standardPrice"].get<double>(), 80.0);
    QCOMPARE(textOf(entries[1]["templateName"]), QStringLiteral("后建"));

    // The template list shows all three by the same order, the disabled one too.
    const Json groups = m_client->get(QStringLiteral("/setting/get_template_list"), {}, m_token)["info"];
    QCOMPARE(groups.size(), std::size_t(1));
    QCOMPARE(textOf(groups[0]["projectName"]), QStringLiteral("羽毛球"));
    QStringList names;
    for (const Json &entry : groups[0]["templates"])
        names.append(textOf(entry["templateName"]) + u':' + textOf(entry["weeks"]) + u':' + textOf(entry["statusId"]));
    // 停用的, sent with an empty sort, lists before the sort-1 and sort-5 templates; weeks come back
    // as sent and statusId as 0 or 1.
    QCOMPARE(names, (QStringList {"停用的:1_2_3:0", "先排:1_2_3:1", "后建:1_2_3:1"}));
    // The other organisation's own project has no templates and yields no group, and none of the
    // admin's templates appear.
    QVERIFY(m_client->get(QStringLiteral("/setting/get_template_list"), {}, m_otherToken)["info"].empty());
}

void PricingRoutesTest::deletedTemplateTakesItsGrounds()
{
    const qint64 rule = createRule(QStringLiteral("平日价"));
    QCOMPARE(
        codeOf(post(QStringLiteral("/setting/create_template"),
            templateFields("平日", QString::number(m_grounds.at(0)) + u',' + QString::number(m_grounds.at(2)), rule))),
        200);
    const QString id = scalar(QStringLiteral("SELECT id FROM price_templates"));
    // One row per ground of the template: grounds 0 and 2 give 2.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM price_template_grounds")), QStringLiteral("2"));

    Json reply = post(QStringLiteral("/setting/delete_template"), {{"id", id}}, m_otherToken);
    QCOMPARE(codeOf(reply), 404);
    QCOMPARE(infoText(reply), QStringLiteral("定价模版不存在"));
    // The refused delete left the template in place and still pricing the project.
    QCOMPARE(projectTemplates().size(), std::size_t(1));

    reply = post(QStringLiteral("/setting/delete_template"), {{"id", id}});
    QCOMPARE(codeOf(reply), 200);
    // Deleting the template also removes its ground links.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM price_template_grounds")), QStringLiteral("0"));
    QVERIFY(projectTemplates().empty());
    // Nothing uses the rule any more: it can go.
    QCOMPARE(codeOf(post(QStringLiteral("/setting/delete_rules"), {{"id", QString::number(rule)}})), 200);
    // A second delete of the same id finds nothing.
    QCOMPARE(codeOf(post(QStringLiteral("/setting/delete_template"), {{"id", id}})), 404);
}

// Generates main() with a QCoreApplication, no GUI, running every private slot with init and
// cleanup around each.
QTEST_GUILESS_MAIN(PricingRoutesTest)
#include "test_pricing_routes.moc"
