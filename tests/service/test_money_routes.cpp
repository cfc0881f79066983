/*
 * Drives the booking service's money routes through a signed-in HTTP client and checks each reply
 * against the database, which the test reads directly. Before each test row, init starts the
 * service and signs in as the administrator, and cleanup stops it afterwards. Most rows follow one
 * pattern: take dump() of every table, post a route through post(), then compare the reply's code
 * and exact info text. A refusal must leave dump() unchanged, and an acceptance is checked with
 * value() on the column it writes. amountRoutes() feeds the amount bound rows, and
 * balancesOffTheirRecords() recomputes every card's balance from its operations and standing
 * orders.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <functional>

// Money on the stand-in, on the demo organisation on Tuesday 2024-03-05 at
// 10:00: every amount a route takes is bounded the same way and a refusal
// changes nothing; each slot is priced by its own period; a refund gives
// back no more than the card brought in, and never to a card that is gone;
// expiry dates stay within what can be written; and every card's balance is
// what its records add up to.
//
// The demo's ids: customers 陈先生 1 (VIP0001 500元储值卡 with 500, C0002
// 10次卡 with 10), 林女士 2 (VIP0004 used up), 张伟 3 (1600000002, a 10次卡
// used up), the prospect 王强 5; card types 500元储值卡 1, 10次卡 3; methods
// 现金 1, 微信 2; badminton (1) on grounds 1 to 6, tennis (2) on 7 and 8.
// Today's order 2 is 李女士's, unpaid in cash; order 7 陈先生's, paid from
// VIP0001 (100 taken); order 3 his too, unpaid from that card.

namespace {

// Builds the exact refusal text for a decimal amount field by putting `label` into %1. Replies are
// compared character for character, so this wording must match the service's wording exactly.
QString decimalRule(const QString &label)
{
    return QStringLiteral("%1须为0到99999999.99之间的数字，最多两位小数").arg(label);
}

// The same for a field that takes only whole numbers, such as visit counts or a card type's
// initial quantity. amountsAreBounded_data picks between this and decimalRule by
// AmountRoute::whole.
QString wholeRule(const QString &label)
{
    return QStringLiteral("%1须为0到99999999之间的整数").arg(label);
}

// A walk-in booking of one slot of `ground` on `date`, unpaid in cash at the
// standard price, as the booking form sends it.
Fields oneSlot(const QString &project, const QString &ground, const QString &date, int start, int duration)
{
    // `start` is seconds from midnight and `duration` is in minutes, so endTime is start +
    // duration * 60. For example, start 36000 (10:00) with 60 minutes gives 39600 (11:00).
    // standardPrice and realPrice are left empty so the service prices the slot itself, and the
    // empty customer and card ids together with customerType 0 make it a walk-in.
    return {{"groundId", ground}, {"customerType", "0"}, {"customerId", ""}, {"cardId", ""}, {"projectid", project},
        {"date", date}, {"startTime", QString::number(start)}, {"endTime", QString::number(start + duration * 60)},
        {"payId", "1"}, {"standardPrice", ""}, {"realPrice", ""}, {"statusId", "1"}, {"name", "赵先生"},
        {"mobile", "13800001111"}, {"fixedBooking", "0"}, {"cardTypeId", ""}, {"remark", ""}, {"count", "1"},
        {"duration", QString::number(duration)}};
}

// 陈先生 paying from VIP0001.
const Fields kByCard = {{"customerType", "1"}, {"customerId", "1"}, {"cardId", "VIP0001"}, {"payId", ""},
    {"cardTypeId", "1"}, {"name", "陈先生"}, {"mobile", "13700003333"}};

// A rule of one segment over the whole day, its prices as given.
QString dayRule(const QString &standard, const QString &member, const QString &cards = QString())
{
    // The segment reads start hour, end hour, standard, member, a flag, then card amounts. The
    // flag is "1" with no card part and "2" with one. For example, dayRule("50", "40") gives
    // "0_24_50_40_1_", and dayRule("50", "", "1-1-12") gives "0_24_50__2_1-1-12".
    return QStringLiteral("0_24_%1_%2_%3_%4").arg(standard, member, cards.isEmpty() ? "1" : "2", cards);
}

// One route that takes an amount: the fields it is sent with the amount in
// place, what the amount is called, whether it is whole, and where an
// accepted amount is stored.
struct AmountRoute {
    // Used as the prefix of each data row's name through "%s" in QTest::addRow, so it stays a C
    // string.
    const char *name;
    QString path;
    // Returns the route's whole form with the amount under test in its key. Each call builds a
    // fresh copy, so rows never share fields.
    std::function<Fields(const QString &amount)> fields;
    QString label;
    // When true, refusals use wholeRule, and an extra row checks that "1.5" is refused.
    bool whole = false;
    // The first column of the first row this query returns must read as the accepted text. It is
    // empty for the one route that lists no accepted amounts, because that route only produces
    // refusal rows.
    QString storedSql;
    // Amounts accepted, each with the text the database then holds.
    QList<QPair<QString, QString>> accepted;
    // Refusals other than the amount rule (priceStr reads its own form).
    QHash<QString, QString> otherRefusals;
};

// The entries are aggregate-initialised, so each one must list its values in member order: name,
// path, fields, label, whole, storedSql, accepted, otherRefusals.
QList<AmountRoute> amountRoutes()
{
    // Each pair is the text sent and the text the column then holds. Surrounding spaces are
    // dropped, a trailing point disappears ("60." becomes 60), a bare leading point gains a zero
    // (".5" becomes 0.5), and leading zeros and trailing zeros after the point go ("007.10"
    // becomes 7.1).
    const QList<QPair<QString, QString>> decimals = {{"99999999.99", "99999999.99"}, {"12.34", "12.34"},
        {" 12.5 ", "12.5"}, {"60.", "60"}, {".5", "0.5"}, {"007.10", "7.1"}};
    // A whole field still accepts a point with zero cents: "12.00" is taken and stored as 12.
    const QList<QPair<QString, QString>> wholes = {{"99999999", "99999999"}, {"12", "12"}, {"12.00", "12"}};
    // Recharge fields with a fixed count of 10 and money of 9. put() later overwrites whichever of
    // the two keys a route tests.
    const auto recharge = [](const QString &card, const QString &customer) {
        return Fields {{"cardId", card}, {"customerId", customer}, {"rechargeNum", "10"}, {"rechargeMoney", "9"},
            {"payTypeId", "1"}, {"remark", ""}};
    };
    const Fields extend = {{"cardId", "VIP0001"}, {"days", "30"}, {"oldExpiredDate", "2025-03-05"},
        {"newExpiredDate", "2025-04-04 00:00:00.000"}, {"fee", "20"}, {"customerId", "1"}, {"payType", "1"},
        {"cardTypeId", "1"}, {"remark", ""}};
    // oldLeft is the balance the form showed for VIP0001, which holds 500 in the demo.
    // edit_account compares it with the stored balance (see
    // aBalanceStoredPastTheTopCanBeChangedBack), so it must match for an accepted change.
    const Fields change = {{"cardId", "VIP0001"}, {"oldLeft", "500.00"}, {"unit", "元"}, {"newLeft", "80"},
        {"remark", ""}, {"customerId", "1"}, {"cardTypeId", "1"}, {"btype", "1"}};
    // Returns VIP0001 whole. The amount under test is the refund in "price", which
    // aRefundIsAtMostWhatTheCardTookIn bounds by what the card took in. That is why this route's
    // accepted list stops at 500.
    const Fields returning = {{"cardId", "VIP0001"}, {"customerId", "1"}, {"cardTypeId", "1"}, {"returnNum", "500.00"},
        {"unit", "元"}, {"price", "0"}, {"payType", "1"}, {"remark", ""}};
    // Issues a new count card, KV200, to customer 5. A second accepted row for the same route
    // would clash on the card number, but each row runs on a freshly started service.
    const Fields openCard = {{"cardTypeId", "3"}, {"cardId", "KV200"}, {"payment", "300"}, {"paymentType", "1"},
        {"customerId", "5"}, {"value", "300"}, {"validityDate", "180"}, {"leftNum", "10"}, {"unit", "次"},
        {"btype", "2"}, {"remark", ""}};
    const Fields createMember = {{"name", "李四"}, {"mobile", "13800000009"}, {"gender", "0"}, {"icon", ""},
        {"year", ""}, {"month", ""}, {"day", ""}, {"remark", ""}, {"isOpenCard", "1"}, {"cardTypeId", "1"},
        {"cardId", "KV100"}, {"value", "480"}, {"paymentType", "2"}, {"validityDate", "1"}, {"leftNum", "1"},
        {"unit", "元"}, {"btype", "1"}};
    // A card type with btype 2, whose initialQuantity is whole. The "hours" entry below switches
    // btype to 3, and the same field then becomes a decimal.
    const Fields countCardType = {{"orgId", "1"}, {"cardTypeName", "季卡"}, {"btype", "2"}, {"initialQuantity", "20"},
        {"price", "15"}, {"value", "300.00"}, {"validityDate", "90"}, {"sort", ""}, {"info", ""}};
    const Fields editCardType
        = {{"cardTypeId", "4"}, {"orgId", "1"}, {"cardTypeName", "20小时卡"}, {"btype", "3"}, {"initialQuantity", "20"},
            {"price", "40"}, {"value", "800"}, {"validityDate", "365"}, {"sort", "4"}, {"status", "1"}, {"info", ""}};
    // Checks out today's unpaid cash order 2, with the fee in "consume". The stored result is read
    // back from that order's real_price.
    const Fields checkout = {{"orderId", "2"}, {"payId", "1"}, {"consume", "80"}, {"newRemark", ""}};
    const Fields batch = {{"customerId", ""}, {"name", "吴女士"}, {"mobile", "13700005555"},
        {"startDate", "2024-03-06"}, {"endDate", "2024-03-08"}, {"customerType", "0"}, {"cardId", ""}, {"weeks", "3"},
        {"groundId", "4"}, {"startTime", "36000"}, {"endTime", "39600"}, {"price", ""}, {"remark", ""},
        {"projectid", "1"}, {"statusId", "1"}, {"count", "2.0"}, {"duration", "60"}};
    // Each accepted post writes a new row, so the highest id holds the amount just sent.
    // lastCardType and lastSegment keep %1 for the column a route checks.
    const QString lastOperation = QStringLiteral("SELECT money FROM card_operations ORDER BY id DESC LIMIT 1");
    const QString lastCardType = QStringLiteral("SELECT %1 FROM card_types ORDER BY id DESC LIMIT 1");
    const QString lastOrder = QStringLiteral("SELECT real_price FROM orders ORDER BY id DESC LIMIT 1");
    const QString lastSegment = QStringLiteral("SELECT %1 FROM price_rule_items ORDER BY id DESC LIMIT 1");
    // Returns a builder that copies `fields` and replaces `key` with the amount through with().
    // Both are captured by value because the builder outlives the locals of amountRoutes.
    const auto put = [](const Fields &fields, const QString &key) {
        return [fields, key](const QString &amount) { return with(fields, {{key, amount}}); };
    };
    // Wraps a price-string builder into a create_rules form. The amount reaches the service only
    // inside priceStr, so the rule's own parser sees it.
    const auto rule = [](std::function<QString(const QString &)> priceStr) {
        return [priceStr](const QString &amount) {
            return Fields {{"ruleName", "边界价"}, {"sort", ""}, {"priceStr", priceStr(amount)}};
        };
    };
    // The card part splits at "-" and ",": a sign or a comma reads as a
    // broken entry.
    const QHash<QString, QString> cardPart = {{"-1", "会员卡价格格式错误：1-1--1"},
        {"-0.01", "会员卡价格格式错误：1-1--0.01"}, {"1e-2", "会员卡价格格式错误：1-1-1e-2"},
        {"1,000", "会员卡价格格式错误：000"}, {"", "会员卡价格格式错误：1-1-"}};

    // Several entries share a path and differ only in which key carries the amount. For the
    // booking routes, "" maps to a null QString: there an empty fee means the standard price, and
    // amountsAreBounded_data drops that refusal row.
    return {
        {"recharge money", "/member/recharge_card", put(recharge("VIP0004", "2"), "rechargeMoney"), "充值费用", false,
            lastOperation, decimals, {}},
        {"recharge of a stored-value card", "/member/recharge_card", put(recharge("VIP0004", "2"), "rechargeNum"),
            "充值金额", false, "SELECT left_num FROM cards WHERE card_no = 'VIP0004'", decimals,
            {{"0", "充值金额须大于0"}}},
        {"recharge of a count card", "/member/recharge_card", put(recharge("1600000002", "3"), "rechargeNum"),
            "充值次数", true, "SELECT left_num FROM cards WHERE card_no = '1600000002'", wholes,
            {{"0", "充值次数须大于0"}}},
        {"extension fee", "/member/extend_card", put(extend, "fee"), "延卡费用", false, lastOperation, decimals, {}},
        {"refund", "/member/return_card", put(returning, "price"), "退还金额", false, lastOperation,
            {{"500", "500"}, {"499.99", "499.99"}, {".5", "0.5"}}, {}},
        {"balance change of a stored-value card", "/member/edit_account", put(change, "newLeft"), "变动后剩余", false,
            "SELECT left_num FROM cards WHERE card_no = 'VIP0001'", decimals, {}},
        {"balance change of a count card", "/member/edit_account",
            put(with(change, {{"cardId", "C0002"}, {"oldLeft", "10"}, {"unit", "次"}}), "newLeft"), "变动后剩余", true,
            "SELECT left_num FROM cards WHERE card_no = 'C0002'", wholes, {}},
        {"balance shown before a change", "/member/edit_account",
            [change](const QString &amount) {
                // Tests only the shown balance, oldLeft. No accepted amounts are listed, since any
                // value other than the stored 500.00 would be stale rather than accepted.
                return with(change, {{"oldLeft", amount}});
            },
            "当前剩余", false, QString(), {}, {}},
        {"issue fee", "/member/open_card", put(openCard, "payment"), "办卡费用", false, lastOperation, decimals, {}},
        {"issue fee of a new member", "/member/create_member", put(createMember, "value"), "办卡费用", false,
            lastOperation, decimals, {}},
        {"card type quantity of visits", "/member/create_card_type", put(countCardType, "initialQuantity"), "初始数量",
            true, lastCardType.arg("initial_quantity"), wholes, {}},
        {"card type quantity of hours", "/member/create_card_type",
            put(with(countCardType, {{"btype", "3"}}), "initialQuantity"), "初始数量", false,
            lastCardType.arg("initial_quantity"), decimals, {}},
        {"card type unit price", "/member/create_card_type", put(countCardType, "price"), "单价", false,
            lastCardType.arg("price"), decimals, {}},
        {"card type value", "/member/create_card_type", put(countCardType, "value"), "价格", false,
            lastCardType.arg("value"), decimals, {}},
        {"card type value edited", "/member/edit_card_type", put(editCardType, "value"), "价格", false,
            "SELECT value FROM card_types WHERE id = 4", decimals, {}},
        {"standard price of a rule", "/setting/create_rules",
            rule([](const QString &amount) { return dayRule(amount, "40"); }), "标准价格", false,
            lastSegment.arg("standard_price"), decimals, {{"", "请输入标准价格"}, {" 12.5 ", decimalRule("标准价格")}}},
        {"member price of a rule", "/setting/create_rules",
            rule([](const QString &amount) { return dayRule("50", amount); }), "会员价格", false,
            lastSegment.arg("member_price"), decimals, {{"", "请输入会员价格"}, {" 12.5 ", decimalRule("会员价格")}}},
        {"card amount of a rule", "/setting/create_rules",
            rule([](const QString &amount) { return dayRule("50", "", "1-1-" + amount); }), "会员卡价格", false,
            "SELECT price FROM price_rule_card_prices ORDER BY rowid DESC LIMIT 1", decimals,
            [cardPart] {
                // Built by a lambda that is called at once, so the entry can be a single
                // expression. It copies the card-part refusals and adds the padded figure.
                QHash<QString, QString> refusals = cardPart;
                // Inside a price string, " 12.5 " is refused by the decimal rule, although routes
                // that take the amount as its own field accept it trimmed.
                refusals.insert(" 12.5 ", decimalRule("会员卡价格"));
                return refusals;
            }()},
        {"checkout fee", "/booking/checking_out", put(checkout, "consume"), "预订费用", false,
            "SELECT real_price FROM orders WHERE id = 2", decimals, {}},
        {"booking fee", "/booking/single_booking", put(oneSlot("1", "3", "2024-03-06", 36000, 60), "realPrice"),
            "预订费用", false, lastOrder, decimals, {{"", QString()}}},
        {"fixed booking fee", "/booking/batch_booking", put(batch, "price"), "预订费用", false, lastOrder, decimals,
            {{"", QString()}}},
    };
}

// Where a card of the demo organisation holds other than its issue value
// plus its recharges, balance changes and returns, less what the bookings
// still standing took from it; "" when none does. Extensions move no value.
QString balancesOffTheirRecords(const QSqlDatabase &db)
{
    // Only the first organisation's cards are checked, the one with the lowest id.
    QSqlQuery query(db);
    // Kinds 1, 2 and 4 add change_num and kind 5 subtracts it. Kind 3, which extend_card writes
    // (see the lookups after extensions), adds nothing. Only operations with status 1 count, and
    // only orders with status 2 have their card_debit taken off. For example, an issue of 500, a
    // recharge of 200.5 and one standing order debiting 80 give 620.5.
    query.exec(
        QStringLiteral("SELECT c.card_no, c.left_num, "
                       "(SELECT COALESCE(SUM(CASE op.kind WHEN 1 THEN op.change_num WHEN 2 THEN op.change_num "
                       "WHEN 4 THEN op.change_num WHEN 5 THEN -op.change_num ELSE 0 END), 0) "
                       "FROM card_operations op WHERE op.card_id = c.id AND op.status = 1), "
                       "(SELECT COALESCE(SUM(o.card_debit), 0) FROM orders o WHERE o.card_id = c.id AND o.status = 2) "
                       "FROM cards c WHERE c.org_id = (SELECT min(id) FROM orgs) ORDER BY c.id"));
    QStringList off;
    int cards = 0;
    while (query.next()) {
        ++cards;
        // Both sides come back as doubles, so they are compared within half a cent. A sum such as
        // 620.8000000001 still matches 620.8, while a real one-cent gap does not.
        const double left = query.value(1).toDouble();
        const double records = query.value(2).toDouble() - query.value(3).toDouble();
        if (std::abs(left - records) >= 0.005)
            off.append(
                QStringLiteral("%1 holds %2, its records %3").arg(query.value(0).toString()).arg(left).arg(records));
    }
    // Finding no cards is reported too, with the query's error text. A query that fails or matches
    // nothing therefore fails the check instead of passing with an empty result.
    if (cards == 0)
        off.append(QStringLiteral("no card to check: ") + query.lastError().text());
    // Empty only when every card checked matched and at least one card was found.
    return off.join(QStringLiteral("; "));
}

} // namespace

// Registers Fields with the meta-type system, so it can be a QTest::addColumn type and come back
// out through QFETCH.
Q_DECLARE_METATYPE(Fields)

class MoneyRoutesTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before and cleanup after every row of every test function, so each row
    // starts from a newly seeded demo.
    void init();
    void cleanup() { stopService(); }

    // Each *_data slot only declares columns and rows. QtTest then calls the slot of the same name
    // once per row, with that row's values available through QFETCH.
    void amountsAreBounded_data();
    void amountsAreBounded();
    void aRechargeKeepsTheBalanceWithinBounds();
    void noCreditTakesABalancePastTheTop_data();
    void noCreditTakesABalancePastTheTop();
    void aBalanceStoredPastTheTopCanBeChangedBack();
    void slotsArePricedByTheirOwnPeriod_data();
    void slotsArePricedByTheirOwnPeriod();
    void aRefundIsAtMostWhatTheCardTookIn_data();
    void aRefundIsAtMostWhatTheCardTookIn();
    void noMoneyGoesBackToACardThatIsGone_data();
    void noMoneyGoesBackToACardThatIsGone();
    void expiryDatesStayWritable_data();
    void expiryDatesStayWritable();
    void aStoredDateBeyondReadingIsRefusedNot500_data();
    void aStoredDateBeyondReadingIsRefusedNot500();
    void everyBalanceIsWhatItsRecordsAddUpTo();
    void aFreshDemoIsWhatItsRecordsAddUpTo_data();
    void aFreshDemoIsWhatItsRecordsAddUpTo();

private:
    // Every post carries the token from init, so each route runs as the seeded administrator.
    Json post(const QString &path, const Fields &fields) { return m_client->post(path, fields, m_token); }
    // Runs SQL straight on the service's database to set up states that no route produces, such as
    // a balance past the top or an unreadable expiry date.
    void exec(const QString &sql);
    QString value(const QString &sql);
    // Every row of every table, as text: what a refusal must leave.
    QString dump();

    // Filled by init from the administrator's sign-in. It must be non-empty before any post.
    QByteArray m_token;
};

void MoneyRoutesTest::init()
{
    // startService can mark the row failed, and signing in then would only add noise, so init
    // returns first.
    startService();
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
}

void MoneyRoutesTest::exec(const QString &sql)
{
    QSqlQuery query(directDatabase());
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

QString MoneyRoutesTest::value(const QString &sql)
{
    QSqlQuery query(directDatabase());
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<none>");
    return query.value(0).toString();
}

QString MoneyRoutesTest::dump()
{
    // Lists every table in name order, then every row in rowid order, each row as "table|v1|v2…".
    // Two dumps are equal only if no row was added, removed, reordered or changed anywhere.
    QStringList rows;
    QSqlQuery tables(directDatabase());
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery query(directDatabase());
        query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (query.next()) {
            QStringList values {table};
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString());
            rows.append(values.join('|'));
        }
    }
    return rows.join('\n');
}

// Each route by the same rule: amounts inside the bounds are kept to the
// cent; a figure past the top, with a sign, an exponent, a third decimal or
// no figure at all is refused naming the field, and nothing changes.
void MoneyRoutesTest::amountsAreBounded_data()
{
    // A row with an empty refusal expects acceptance and compares "stored"; a row with a refusal
    // leaves "stored" empty.
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("storedSql");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refusal");
    // Every route gets one row for each of these 22 texts, refused with its field rule, unless
    // otherRefusals says otherwise.
    const QList<QPair<const char *, QString>> outside = {{"just past the top", "100000000"},
        {"just past the top by a cent", "100000000.00"}, {"three decimals", "1.005"},
        {"three decimals at the top", "99999999.991"}, {"negative", "-1"}, {"a negative cent", "-0.01"},
        {"an exponent", "1e3"}, {"a capital exponent", "1E3"}, {"a negative exponent", "1e-2"},
        {"an exponent past every bound", "9e99"}, {"infinity", "inf"}, {"infinity spelt out", "Infinity"},
        {"not a number", "NaN"}, {"308 nines", QString(308, QLatin1Char('9'))}, {"a plus sign", "+5"},
        {"hexadecimal", "0x10"}, {"a thousands comma", "1,000"}, {"full-width digits", "１２"}, {"a point alone", "."},
        {"two points", "1.2.3"}, {"letters", "abc"}, {"nothing", ""}};
    for (const AmountRoute &route : amountRoutes()) {
        // The default refusal for this route. Its label matches the field name the service
        // reports.
        const QString rule = route.whole ? wholeRule(route.label) : decimalRule(route.label);
        for (const auto &[amount, stored] : route.accepted) {
            // An amount that is inside the bounds but refused for a route's own reason becomes a
            // refusal row. For example, " 12.5 " on a rule route expects the decimal rule rather
            // than 12.5 being stored.
            if (route.otherRefusals.contains(amount)) {
                QTest::addRow("%s: '%s' refused", route.name, qPrintable(amount))
                    << route.path << route.fields(amount) << route.storedSql << QString()
                    << route.otherRefusals.value(amount);
                continue;
            }
            QTest::addRow("%s: '%s' accepted", route.name, qPrintable(amount))
                << route.path << route.fields(amount) << route.storedSql << stored << QString();
        }
        // Whole routes also get a fractional amount, refused by the whole-number rule.
        if (route.whole) {
            QTest::addRow("%s: a fraction of a visit", route.name)
                << route.path << route.fields("1.5") << route.storedSql << QString() << rule;
        }
        for (const auto &[name, amount] : outside) {
            // An entry in otherRefusals replaces the default message. On the card amount of a
            // rule, "1,000" makes the price string "0_24_50__2_1-1-1,000", which splits at the
            // comma into "1-1-1" and "000", and the service names "000".
            QString refusal = route.otherRefusals.value(amount, rule);
            // value() returns the stored null QString rather than the default here, so isNull
            // picks out exactly those entries. An empty but non-null text would still make a
            // refusal row.
            if (route.otherRefusals.contains(amount) && refusal.isNull())
                continue; // means something else here (an empty fee: the standard price)
            QTest::addRow("%s: %s", route.name, name)
                << route.path << route.fields(amount) << route.storedSql << QString() << refusal;
        }
        // Only the recharge routes list "0": it lies inside the bounds but is refused because a
        // recharge must be above zero.
        if (route.otherRefusals.contains("0")) {
            QTest::addRow("%s: zero", route.name)
                << route.path << route.fields("0") << route.storedSql << QString() << route.otherRefusals.value("0");
        }
    }
}

void MoneyRoutesTest::amountsAreBounded()
{
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(QString, storedSql);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    // Taken before the post, so a refusal can be shown to have left every table as it was.
    const QString before = dump();
    const Json reply = post(path, fields);
    // An empty refusal means acceptance. The info text is printed on failure to show why the
    // service refused.
    if (refusal.isEmpty()) {
        QVERIFY2(codeOf(reply) == 200, qPrintable(infoText(reply)));
        QCOMPARE(value(storedSql), stored);
        return;
    }
    QCOMPARE(codeOf(reply), 400);
    QCOMPARE(infoText(reply), refusal);
    QCOMPARE(dump(), before);
}

// A balance is an amount too: no recharge takes it past the top.
void MoneyRoutesTest::aRechargeKeepsTheBalanceWithinBounds()
{
    // VIP0001 starts at 500, and 500 + 99999499.99 lands exactly on the top, 99999999.99.
    const Fields recharge = {{"cardId", "VIP0001"}, {"customerId", "1"}, {"rechargeNum", "99999499.99"},
        {"rechargeMoney", "1"}, {"payTypeId", "1"}, {"remark", ""}};
    QCOMPARE(codeOf(post("/member/recharge_card", recharge)), 200);
    QCOMPARE(value("SELECT left_num FROM cards WHERE card_no = 'VIP0001'"), QStringLiteral("99999999.99"));
    const QString before = dump();
    // One more cent would make 100000000.00, so this is refused and the dump must not move.
    const Json reply = post("/member/recharge_card", with(recharge, {{"rechargeNum", "0.01"}}));
    QCOMPARE(codeOf(reply), 400);
    QCOMPARE(infoText(reply), QStringLiteral("充值后剩余不能超过99999999.99元"));
    QCOMPARE(dump(), before);
    // The card's figures stay numbers the lists and the balance change read.
    const Json cards = m_client->get(QStringLiteral("/member/get_customer_card_list"),
        {{"cardTypeId", ""}, {"statusId", ""}, {"startTime", ""}, {"endTime", ""}, {"searchType", "卡号"},
            {"searchWords", "VIP0001"}, {"page", "0"}, {"pageSize", "20"}},
        m_token);
    // The list route must still report the top balance as a JSON number. QCOMPARE on doubles
    // compares with relative fuzz.
    QCOMPARE(cards["info"][0]["leftNum"].get<double>(), 99999999.99);
    // The balance change must read the top balance back as a valid shown figure, here bringing the
    // card back to 500.
    QCOMPARE(codeOf(post("/member/edit_account",
                 {{"cardId", "VIP0001"}, {"oldLeft", "99999999.99"}, {"unit", "元"}, {"newLeft", "500"}, {"remark", ""},
                     {"customerId", "1"}, {"cardTypeId", "1"}, {"btype", "1"}})),
        200);
}

// Every path that adds to a card, on 陈先生's cards (a stored-value card, a
// count card and an hour card) with a booking paid from the card this
// morning and the balance then brought by a recharge to the top, to just
// below it, or to the top less the booking's payment: an operation that would
// leave the balance past 99999999.99 (99999999 visits) is refused and
// changes nothing; one that ends at the top goes through. Revoking an
// extension and returning the card add nothing and go through at the top.
void MoneyRoutesTest::noCreditTakesABalancePastTheTop_data()
{
    // The card the row works on: VIP0001 (money, a paid booking of 100), C0002 (visits, a paid
    // booking of 2) or H0003 (hours, no booking).
    QTest::addColumn<QString>("card");
    // The balance before the operation, in the card's unit: "top" for the
    // most a card holds, "top-payment" for that less the booking's payment.
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("path");
    // "%order" stands for the booking's id, "%extension" for that of an
    // extension of the card made first.
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("info");
    // The balance after it ("" for unchanged).
    QTest::addColumn<QString>("left");

    // cancel_booking names the order as orderId, while cancel_consume names it as id. "%order" is
    // filled in once the booking exists.
    const Fields grid = {{"orderId", "%order"}, {"payId", ""}};
    const Fields statement = {{"id", "%order"}, {"payId", ""}};
    const auto recharge = [](const QString &card, const QString &amount) {
        return Fields {{"cardId", card}, {"customerId", "1"}, {"rechargeNum", amount}, {"rechargeMoney", "1"},
            {"payTypeId", "1"}, {"remark", ""}};
    };
    // Leaves unit, cardTypeId and btype empty: the route must judge the amount by the card itself.
    const auto change = [](const QString &card, const QString &shown, const QString &newLeft) {
        return Fields {{"cardId", card}, {"oldLeft", shown}, {"unit", ""}, {"newLeft", newLeft}, {"remark", ""},
            {"customerId", "1"}, {"cardTypeId", ""}, {"btype", ""}};
    };
    const QString pastMoney = QStringLiteral("退回后剩余不能超过99999999.99元，无法取消");
    const QString pastVisits = QStringLiteral("退回后剩余不能超过99999999次，无法取消");

    // For VIP0001 the recharge first brings the balance to 99999900.00 (top 9999999999 cents, less
    // 10000 for the payment, plus 1). Giving the 100 back would make 100000000.00.
    QTest::addRow("cancel on the grid, a cent past the top")
        << "VIP0001"
        << "top-payment+0.01"
        << "/booking/cancel_booking" << grid << 409 << pastMoney << "";
    // Starting from 99999899.99, the cancel returns 100 and lands exactly on the top, so it is
    // allowed.
    QTest::addRow("cancel on the grid, back to the top") << "VIP0001"
                                                         << "top-payment"
                                                         << "/booking/cancel_booking" << grid << 200 << "取消成功"
                                                         << "99999999.99";
    // A card already at the top can take nothing back: the cancel is a conflict, not a bad
    // request.
    QTest::addRow("cancel on the grid, at the top") << "VIP0001"
                                                    << "top"
                                                    << "/booking/cancel_booking" << grid << 409 << pastMoney << "";
    QTest::addRow("cancel in the statements, a cent past the top")
        << "VIP0001"
        << "top-payment+0.01"
        << "/statement/cancel_consume" << statement << 409 << pastMoney << "";
    QTest::addRow("cancel in the statements, back to the top")
        << "VIP0001"
        << "top-payment"
        << "/statement/cancel_consume" << statement << 200 << "取消成功"
        << "99999999.99";
    // For visits the top is 99999999 (9999999900 cents), less 200 for the payment of 2, plus 100
    // for one visit, which gives 99999998. Returning the 2 visits would make 100000000.
    QTest::addRow("cancel of visits, one past the top") << "C0002"
                                                        << "top-payment+1"
                                                        << "/booking/cancel_booking" << grid << 409 << pastVisits << "";
    QTest::addRow("cancel of visits in the statements, at the top")
        << "C0002"
        << "top"
        << "/statement/cancel_consume" << statement << 409 << pastVisits << "";
    QTest::addRow("cancel of visits, back to the top") << "C0002"
                                                       << "top-payment"
                                                       << "/booking/cancel_booking" << grid << 200 << "取消成功"
                                                       << "99999999";
    QTest::addRow("recharge of a cent past the top")
        << "VIP0001"
        << "top"
        << "/member/recharge_card" << recharge("VIP0001", "0.01") << 400 << "充值后剩余不能超过99999999.99元"
        << "";
    QTest::addRow("recharge of a visit past the top")
        << "C0002"
        << "top"
        << "/member/recharge_card" << recharge("C0002", "1") << 400 << "充值后剩余不能超过99999999次"
        << "";
    QTest::addRow("recharge of an hour past the top")
        << "H0003"
        << "top"
        << "/member/recharge_card" << recharge("H0003", "1") << 400 << "充值后剩余不能超过99999999.99小时"
        << "";
    // "%payment" becomes the card's payment, "100". Starting from top less 100, this recharge ends
    // exactly at the top.
    QTest::addRow("recharge to the top") << "VIP0001"
                                         << "top-payment"
                                         << "/member/recharge_card" << recharge("VIP0001", "%payment") << 200
                                         << "充值成功"
                                         << "99999999.99";
    QTest::addRow("balance change a cent past the top")
        << "VIP0001"
        << "top"
        << "/member/edit_account" << change("VIP0001", "99999999.99", "100000000.00") << 400
        << "变动后剩余须为0到99999999.99之间的数字，最多两位小数"
        << "";
    QTest::addRow("balance change of visits past the top")
        << "C0002"
        << "top"
        << "/member/edit_account" << change("C0002", "99999999", "100000000") << 400
        << "变动后剩余须为0到99999999之间的整数"
        << "";
    QTest::addRow("balance change at the top")
        << "VIP0001"
        << "top"
        << "/member/edit_account" << change("VIP0001", "99999999.99", "99999999.99") << 200 << "变动成功"
        << "99999999.99";
    // Needs an extension to revoke. The test makes one before the balance is set, and revoking it
    // moves no value.
    QTest::addRow("revoke of an extension at the top")
        << "VIP0001"
        << "top"
        << "/statement/cancel_extend" << Fields {{"id", "%extension"}} << 200 << "撤销成功"
        << "99999999.99";
    // Returning the card at the top takes the whole balance out, so it goes through and leaves 0.
    QTest::addRow("return at the top") << "VIP0001"
                                       << "top"
                                       << "/member/return_card"
                                       << Fields {{"cardId", "VIP0001"}, {"customerId", "1"}, {"cardTypeId", "1"},
                                              {"returnNum", "99999999.99"}, {"unit", "元"}, {"price", "0"},
                                              {"payType", "1"}, {"remark", ""}}
                                       << 200 << "退卡成功"
                                       << "0";
}

void MoneyRoutesTest::noCreditTakesABalancePastTheTop()
{
    QFETCH(QString, card);
    QFETCH(QString, balance);
    QFETCH(QString, path);
    QFETCH(Fields, fields);
    QFETCH(int, code);
    QFETCH(QString, info);
    QFETCH(QString, left);
    // unitCents is the smallest step in the cents used below: 1 for money and hours, 100 for
    // visits, since cents() multiplies every amount by 100.
    struct Card {
        QString typeId;
        QString payment;
        qint64 unitCents;
    };
    // payment is the realPrice of the booking made from the card. H0003's is empty, so no booking
    // is made for it.
    const QHash<QString, Card> cards
        = {{"VIP0001", {"1", "100", 1}}, {"C0002", {"3", "2", 100}}, {"H0003", {"4", "", 1}}};
    const Card held = cards.value(card);
    const QString balanceSql = QStringLiteral("SELECT left_num FROM cards WHERE card_no = '%1'").arg(card);
    // Rounds to the nearest cent rather than truncating. 99999999.99 * 100 is not exact in a
    // double, and truncating could lose a cent.
    const auto cents = [](const QString &amount) { return qint64(std::llround(amount.toDouble() * 100)); };
    // Formats cents back as "units.cc" for the recharge field. For example, 9999989999 gives
    // "99999899.99", and 40000 gives "400.00".
    const auto amountText = [](qint64 cents) {
        return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    };

    QString order;
    if (!held.payment.isEmpty()) {
        // Paid from the card (statusId 2) at 10:00 on 2024-03-06, on ground 3, with realPrice set
        // to the card's payment.
        const Fields paid = with(oneSlot("1", "3", "2024-03-06", 36000, 60),
            {{"customerType", "1"}, {"customerId", "1"}, {"cardId", card}, {"payId", ""}, {"cardTypeId", held.typeId},
                {"name", "陈先生"}, {"mobile", "13700003333"}, {"statusId", "2"}, {"realPrice", held.payment}});
        QCOMPARE(infoText(post("/booking/single_booking", paid)), QStringLiteral("预订并付款成功"));
        order = value("SELECT max(id) FROM orders");
        // Confirms the card gave exactly the payment. The cancel rows depend on this figure when
        // they reach the top by subtraction.
        QCOMPARE(value("SELECT card_debit FROM orders WHERE id = " + order), held.payment);
    }
    QString extension;
    if (path == "/statement/cancel_extend") {
        // The card's current end_date is sent as oldExpiredDate, so the service accepts the
        // extension.
        QCOMPARE(infoText(post("/member/extend_card",
                     {{"cardId", card}, {"days", "30"},
                         {"oldExpiredDate",
                             value(QStringLiteral("SELECT end_date FROM cards WHERE card_no = '%1'").arg(card))},
                         {"newExpiredDate", ""}, {"fee", "20"}, {"customerId", "1"}, {"payType", "1"},
                         {"cardTypeId", held.typeId}, {"remark", ""}})),
            QStringLiteral("延期成功"));
        // The newest kind 3 operation is the extension just made. Its id replaces "%extension" in
        // the row's fields.
        extension = value("SELECT max(id) FROM card_operations WHERE kind = 3");
    }

    // The balance the row asks for, reached by a recharge.
    qint64 target = qint64(9999999999) - (held.unitCents == 100 ? 99 : 0);
    if (balance.startsWith("top-payment"))
        target -= cents(held.payment);
    if (balance.endsWith("+0.01") || balance.endsWith("+1"))
        target += held.unitCents;
    // Recharging by the difference reaches the target from whatever the card holds after the
    // booking; VIP0001 holds 400.00 then. The difference is formatted with amountText.
    const qint64 now = cents(value(balanceSql));
    QCOMPARE(infoText(post("/member/recharge_card",
                 {{"cardId", card}, {"customerId", "1"}, {"rechargeNum", amountText(target - now)},
                     {"rechargeMoney", "1"}, {"payTypeId", "1"}, {"remark", ""}})),
        QStringLiteral("充值成功"));
    QCOMPARE(cents(value(balanceSql)), target);

    // QFETCH declares a local copy, so the placeholders can be filled in place without touching
    // the row's data.
    for (auto &[key, text] : fields) {
        text.replace("%order", order).replace("%extension", extension);
        text.replace("%payment", held.payment);
    }
    // Taken after all setup, so only the operation under test is judged.
    const QString state = dump();
    const Json reply = post(path, fields);
    QCOMPARE(codeOf(reply), code);
    QCOMPARE(infoText(reply), info);
    if (code != 200) {
        QCOMPARE(dump(), state);
        return;
    }
    QCOMPARE(value(balanceSql), left);
    // Even an accepted operation must leave the balance at or below the top in cents.
    QVERIFY2(cents(value(balanceSql)) <= qint64(9999999999), qPrintable(value(balanceSql)));
}

// A balance an older service left past the top (a cancel once added its
// payment back unbounded): recharges are refused, and the balance change
// brings it back, the figure shown of it read as it stands.
void MoneyRoutesTest::aBalanceStoredPastTheTopCanBeChangedBack()
{
    // Written directly, 100 above the top, because no route lets a balance past it be stored.
    exec("UPDATE cards SET left_num = 100000099.99 WHERE card_no = 'VIP0001'");
    const Json recharge = post("/member/recharge_card",
        {{"cardId", "VIP0001"}, {"customerId", "1"}, {"rechargeNum", "1"}, {"rechargeMoney", "1"}, {"payTypeId", "1"},
            {"remark", ""}});
    QCOMPARE(codeOf(recharge), 400);
    QCOMPARE(infoText(recharge), QStringLiteral("充值后剩余不能超过99999999.99元"));
    const Fields change = {{"cardId", "VIP0001"}, {"oldLeft", "100000099.99"}, {"unit", "元"},
        {"newLeft", "99999999.99"}, {"remark", ""}, {"customerId", "1"}, {"cardTypeId", "1"}, {"btype", "1"}};
    const QString state = dump();
    // A shown balance one cent off the stored one is a conflict (409) and changes nothing.
    const Json stale = post("/member/edit_account", with(change, {{"oldLeft", "100000099.98"}}));
    QCOMPARE(codeOf(stale), 409);
    QCOMPARE(infoText(stale), QStringLiteral("会员卡余额已变更，请刷新后重试"));
    // An exponent in the shown figure fails the decimal rule (400) before it is compared with the
    // stored balance.
    const Json notAFigure = post("/member/edit_account", with(change, {{"oldLeft", "1e9"}}));
    QCOMPARE(codeOf(notAFigure), 400);
    QCOMPARE(infoText(notAFigure), decimalRule("当前剩余"));
    QCOMPARE(dump(), state);
    // With the shown figure exactly as stored, the change goes through and brings the card back to
    // the top.
    QCOMPARE(infoText(post("/member/edit_account", change)), QStringLiteral("变动成功"));
    QCOMPARE(value("SELECT left_num FROM cards WHERE card_no = 'VIP0001'"), QStringLiteral("99999999.99"));
    // The operation records the over-top figure as its num_before, so the history keeps what was
    // replaced.
    QCOMPARE(value("SELECT num_before FROM card_operations ORDER BY id DESC LIMIT 1"), QStringLiteral("100000099.99"));
}

// What the stand-in charges for one slot, walk-in and from a stored-value
// card, by the period the slot starts in: the demo's badminton (50, 80 from
// noon, 100 from six; members 40, 64, 80) on 1号场, a template of its own
// with other edges on 2号场 and one of a single period on 3号场; the demo's
// tennis by the half hour (120 an hour, 160 from five, when a stored-value
// card pays 120). Both projects open from 00:00 to 24:00 here, so that the
// day's first slot and the one at 24:00 can be booked.
void MoneyRoutesTest::slotsArePricedByTheirOwnPeriod_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("ground");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("member");
    struct Edge {
        const char *name;
        const char *project;
        const char *ground;
        const char *time;
        const char *standard;
        const char *member;
    };
    const Edge edges[] = {
        {"hourly: the day's first slot", "1", "1", "00:00", "50", "40"},
        {"hourly: just before noon", "1", "1", "11:00", "50", "40"},
        {"hourly: at noon, the afternoon's", "1", "1", "12:00", "80", "64"},
        {"hourly: just after noon", "1", "1", "13:00", "80", "64"},
        {"hourly: just before six", "1", "1", "17:00", "80", "64"},
        {"hourly: at six, the evening's", "1", "1", "18:00", "100", "80"},
        {"hourly: just after six", "1", "1", "19:00", "100", "80"},
        {"hourly: 24:00 takes the last period", "1", "1", "24:00", "100", "80"},
        {"own template: just before nine", "1", "2", "08:00", "30", "24"},
        {"own template: at nine", "1", "2", "09:00", "60", "48"},
        {"own template: noon is no edge of it", "1", "2", "12:00", "60", "48"},
        {"own template: six is no edge of it", "1", "2", "18:00", "60", "48"},
        {"own template: just before eight", "1", "2", "19:00", "60", "48"},
        {"own template: at eight", "1", "2", "20:00", "90", "72"},
        {"own template: 24:00", "1", "2", "24:00", "90", "72"},
        {"one period: the first slot", "1", "3", "00:00", "70", "56"},
        {"one period: noon", "1", "3", "12:00", "70", "56"},
        {"one period: 24:00", "1", "3", "24:00", "70", "56"},
        {"half-hourly: just before five", "2", "7", "16:30", "60", "48"},
        {"half-hourly: at five, by the card type's amount", "2", "7", "17:00", "80", "60"},
        {"half-hourly: just after five", "2", "8", "17:30", "80", "60"},
        {"half-hourly: 24:00 takes the last period", "2", "7", "24:00", "80", "60"},
    };
    for (const Edge &edge : edges)
        QTest::addRow("%s", edge.name) << edge.project << edge.ground << edge.time << edge.standard << edge.member;
}

void MoneyRoutesTest::slotsArePricedByTheirOwnPeriod()
{
    QFETCH(QString, project);
    QFETCH(QString, ground);
    QFETCH(QString, time);
    QFETCH(QString, standard);
    QFETCH(QString, member);
    // Applies to every project. min_num is set to 1 as well.
    exec("UPDATE projects SET start_secs = 0, end_secs = 86400, min_num = 1");
    // Creates a price rule, looks its id up by name, and then makes a template applying it to
    // project 1 on one ground every day of the week (1 to 7).
    const auto addRule = [this](const QString &name, const QString &priceStr, const QString &groundId) {
        QCOMPARE(
            codeOf(post("/setting/create_rules", {{"ruleName", name}, {"sort", ""}, {"priceStr", priceStr}})), 200);
        const QString rule = value(QStringLiteral("SELECT id FROM price_rules WHERE name = '%1'").arg(name));
        QCOMPARE(codeOf(post("/setting/create_template",
                     {{"priceName", name}, {"weeks", "1_2_3_4_5_6_7"}, {"projectId", "1"}, {"groundIds", groundId},
                         {"ruleId", rule}, {"statusId", "1"}, {"sort", "9"}})),
            200);
    };
    // Three segments separated by "&": 0 to 9 at 30 (members 24), 9 to 20 at 60 (48), and 20 to 24
    // at 90 (72). That gives 08:00 → 30, 09:00 → 60 and 20:00 → 90, as the rows expect.
    addRule("分段价", "0_9_30_24_1_&9_20_60_48_1_&20_24_90_72_1_", "2");
    addRule("全天价", "0_24_70_56_1_", "3");
    // Badminton slots are an hour long and tennis slots half an hour, which matches the rows'
    // half-hour times on grounds 7 and 8.
    const int duration = project == "1" ? 60 : 30;
    const QStringList hm = time.split(':');
    // "17:30" gives 17 * 3600 + 30 * 60 = 63000, and "24:00" gives 86400.
    const int start = hm.at(0).toInt() * 3600 + hm.at(1).toInt() * 60;

    const Fields walkIn = oneSlot(project, ground, "2024-03-06", start, duration);
    // A walk-in pays the standard price, so both the list price and the real price must equal it.
    QCOMPARE(infoText(post("/booking/single_booking", walkIn)), QStringLiteral("预订成功"));
    QCOMPARE(value("SELECT price FROM orders ORDER BY id DESC LIMIT 1"), standard);
    QCOMPARE(value("SELECT real_price FROM orders ORDER BY id DESC LIMIT 1"), standard);
    // The same slot paid by the card, on 2024-03-07 so it does not meet the walk-in's booking. The
    // order keeps the standard price, while the card is debited the member figure.
    QCOMPARE(infoText(post("/booking/single_booking", with(with(walkIn, kByCard), {{"date", "2024-03-07"}}))),
        QStringLiteral("预订成功"));
    QCOMPARE(value("SELECT price FROM orders ORDER BY id DESC LIMIT 1"), standard);
    QCOMPARE(value("SELECT card_debit FROM orders ORDER BY id DESC LIMIT 1"), member);
}

// A card bought for 300 (the demo's C0002) may give back 300 at most; its
// recharges' money adds to that, an extension's fee does not.
void MoneyRoutesTest::aRefundIsAtMostWhatTheCardTookIn_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("refund");
    QTest::addColumn<QString>("refusal");
    // Adds 5 to C0002 for 120 of money, so the refund bound rises from 300 to 420.
    const QString recharge = QStringLiteral("recharge 5 for 120");
    const QString extend = QStringLiteral("extend for 20");
    // Inserted as a kind 5 operation with money 100, so only 200 remains to give back.
    const QString earlier = QStringLiteral("a refund of 100 recorded before");
    QTest::addRow("all it was bought for") << QStringList {} << "300" << QString();
    QTest::addRow("a cent more") << QStringList {} << "300.01"
                                 << "退还金额不能超过该卡所收的300.00元";
    QTest::addRow("the 5000 of the report") << QStringList {} << "5000"
                                            << "退还金额不能超过该卡所收的300.00元";
    QTest::addRow("nothing") << QStringList {} << "0" << QString();
    QTest::addRow("with a recharge's money") << QStringList {recharge} << "420" << QString();
    QTest::addRow("a cent past the recharge") << QStringList {recharge} << "420.01"
                                              << "退还金额不能超过该卡所收的420.00元";
    QTest::addRow("an extension's fee buys time, not value") << QStringList {extend} << "300.01"
                                                             << "退还金额不能超过该卡所收的300.00元";
    QTest::addRow("less what was refunded before") << QStringList {earlier} << "200.01"
                                                   << "退还金额不能超过该卡所收的200.00元";
    QTest::addRow("the rest of it") << QStringList {earlier} << "200" << QString();
}

void MoneyRoutesTest::aRefundIsAtMostWhatTheCardTookIn()
{
    QFETCH(QStringList, before);
    QFETCH(QString, refund);
    QFETCH(QString, refusal);
    for (const QString &step : before) {
        // Each prepared step must succeed. An extension's fee of 20 must not raise the bound.
        if (step.startsWith("recharge"))
            QCOMPARE(codeOf(post("/member/recharge_card",
                         {{"cardId", "C0002"}, {"customerId", "1"}, {"rechargeNum", "5"}, {"rechargeMoney", "120"},
                             {"payTypeId", "1"}, {"remark", ""}})),
                200);
        else if (step.startsWith("extend"))
            QCOMPARE(
                codeOf(post("/member/extend_card",
                    {{"cardId", "C0002"}, {"days", "30"}, {"oldExpiredDate", "2024-09-01"}, {"newExpiredDate", ""},
                        {"fee", "20"}, {"customerId", "1"}, {"payType", "1"}, {"cardTypeId", "3"}, {"remark", ""}})),
                200);
        else
            exec("INSERT INTO card_operations (org_id, card_id, kind, money, change_num, status, created_at) "
                 "VALUES (1, 2, 5, 100, 0, 1, 0)");
    }
    const QString state = dump();
    const Json reply = post("/member/return_card",
        {{"cardId", "C0002"}, {"customerId", "1"}, {"cardTypeId", "3"}, {"returnNum", "10"}, {"unit", "次"},
            {"price", refund}, {"payType", "1"}, {"remark", ""}});
    if (refusal.isEmpty()) {
        QCOMPARE(infoText(reply), QStringLiteral("退卡成功"));
        // An accepted refund is recorded as the newest operation's money, with the same text that
        // was sent.
        QCOMPARE(value("SELECT money FROM card_operations ORDER BY id DESC LIMIT 1"), refund);
        return;
    }
    QCOMPARE(codeOf(reply), 400);
    QCOMPARE(infoText(reply), refusal);
    QCOMPARE(dump(), state);
}

// 陈先生's order 7 took 100 from VIP0001: once the card is returned or
// deleted, cancelling the order from the grid or the statements is refused
// and nothing changes. An unpaid order of that card took nothing and
// cancels; so does one paid in money.
void MoneyRoutesTest::noMoneyGoesBackToACardThatIsGone_data()
{
    QTest::addColumn<QString>("cardGoes");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("payId");
    QTest::addColumn<QString>("refusal");
    const QString gone = QStringLiteral("该会员卡已退卡或已删除，无法退回");
    QTest::addRow("returned, cancelled on the grid") << "/member/return_card"
                                                     << "/booking/cancel_booking"
                                                     << "7"
                                                     << "" << gone;
    QTest::addRow("returned, cancelled in the statements") << "/member/return_card"
                                                           << "/statement/cancel_consume"
                                                           << "7"
                                                           << "" << gone;
    QTest::addRow("deleted, cancelled on the grid") << "/member/delete_customer_card"
                                                    << "/booking/cancel_booking"
                                                    << "7"
                                                    << "" << gone;
    QTest::addRow("deleted, cancelled in the statements") << "/member/delete_customer_card"
                                                          << "/statement/cancel_consume"
                                                          << "7"
                                                          << "" << gone;
    QTest::addRow("returned, its unpaid order cancels") << "/member/return_card"
                                                        << "/booking/cancel_booking"
                                                        << "3"
                                                        << "" << QString();
    QTest::addRow("returned, an order paid in cash cancels") << "/member/return_card"
                                                             << "/booking/cancel_booking"
                                                             << "1"
                                                             << "1" << QString();
}

void MoneyRoutesTest::noMoneyGoesBackToACardThatIsGone()
{
    QFETCH(QString, cardGoes);
    QFETCH(QString, cancel);
    QFETCH(QString, order);
    QFETCH(QString, payId);
    QFETCH(QString, refusal);
    // The return sends a refund of 400, within the 500 the card took in, so the card really goes
    // before the cancel is tried.
    Fields card = {{"cardId", "VIP0001"}, {"customerId", "1"}};
    if (cardGoes == "/member/return_card")
        card += Fields {{"cardTypeId", "1"}, {"returnNum", "500.00"}, {"unit", "元"}, {"price", "400"},
            {"payType", "1"}, {"remark", ""}};
    QCOMPARE(codeOf(post(cardGoes, card)), 200);
    const QString state = dump();
    // The grid names the order as orderId and the statements as id.
    const Fields named = cancel == "/booking/cancel_booking" ? Fields {{"orderId", order}, {"payId", payId}}
                                                             : Fields {{"id", order}, {"payId", payId}};
    const Json reply = post(cancel, named);
    if (refusal.isEmpty()) {
        QCOMPARE(infoText(reply), QStringLiteral("取消成功"));
        // A cancelled order is marked with status -1.
        QCOMPARE(value("SELECT status FROM orders WHERE id = " + order), QStringLiteral("-1"));
        // Returning the card left it at 0. An unpaid order or one paid in cash gives nothing back
        // to it, so it stays at 0.
        QCOMPARE(value("SELECT left_num FROM cards WHERE card_no = 'VIP0001'"), QStringLiteral("0"));
        return;
    }
    // Giving money back to a card that is gone is a conflict, not a bad request.
    QCOMPARE(codeOf(reply), 409);
    QCOMPARE(infoText(reply), refusal);
    QCOMPARE(dump(), state);
}

// An extension is of 1 to 3650 whole days and ends on 9999-12-31 at the
// latest; a revoke that would end before the first writable date is refused.
void MoneyRoutesTest::expiryDatesStayWritable_data()
{
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("newEnd");
    QTest::addColumn<QString>("refusal");
    const QString daysRule = QStringLiteral("延期天数须为1到3650之间的整数");
    QTest::addRow("a day") << "2025-03-05"
                           << "1"
                           << "2025-03-06" << QString();
    // 2025-03-05 plus 3650 days ends on 2035-03-03, two days short of ten calendar years because
    // 2028 and 2032 each add a leap day.
    QTest::addRow("ten years") << "2025-03-05"
                               << "3650"
                               << "2035-03-03" << QString();
    QTest::addRow("a day past ten years") << "2025-03-05"
                                          << "3651"
                                          << "" << daysRule;
    QTest::addRow("99,999 days") << "2025-03-05"
                                 << "99999"
                                 << "" << daysRule;
    // The largest 32-bit int must be refused by the days rule, like any count above 3650.
    QTest::addRow("the largest int") << "2025-03-05"
                                     << "2147483647"
                                     << "" << daysRule;
    QTest::addRow("no day") << "2025-03-05"
                            << "0"
                            << "" << daysRule;
    QTest::addRow("minus a day") << "2025-03-05"
                                 << "-1"
                                 << "" << daysRule;
    QTest::addRow("part of a day") << "2025-03-05"
                                   << "1.5"
                                   << "" << daysRule;
    // 9999-12-31 is the latest end an extension may reach; one day past it is refused with its own
    // message.
    QTest::addRow("to the last writable day") << "9999-12-30"
                                              << "1"
                                              << "9999-12-31" << QString();
    QTest::addRow("past the last writable day") << "9999-12-30"
                                                << "2"
                                                << ""
                                                << "延期后的到期日期不能晚于9999-12-31";
}

void MoneyRoutesTest::expiryDatesStayWritable()
{
    QFETCH(QString, endDate);
    QFETCH(QString, days);
    QFETCH(QString, newEnd);
    QFETCH(QString, refusal);
    // Set directly, so each row starts from its own expiry, including the one a day before
    // 9999-12-31.
    exec(QStringLiteral("UPDATE cards SET end_date = '%1' WHERE card_no = 'VIP0001'").arg(endDate));
    const QString state = dump();
    const Json reply = post("/member/extend_card",
        {{"cardId", "VIP0001"}, {"days", days}, {"oldExpiredDate", endDate}, {"newExpiredDate", ""}, {"fee", "0"},
            {"customerId", "1"}, {"payType", "1"}, {"cardTypeId", "1"}, {"remark", ""}});
    if (!refusal.isEmpty()) {
        QCOMPARE(codeOf(reply), 400);
        QCOMPARE(infoText(reply), refusal);
        QCOMPARE(dump(), state);
        return;
    }
    QCOMPARE(infoText(reply), QStringLiteral("延期成功"));
    QCOMPARE(value("SELECT end_date FROM cards WHERE card_no = 'VIP0001'"), newEnd);
    // And back again.
    const QString id = value("SELECT id FROM card_operations WHERE kind = 3 ORDER BY id DESC LIMIT 1");
    QCOMPARE(infoText(post("/statement/cancel_extend", {{"id", id}})), QStringLiteral("撤销成功"));
    QCOMPARE(value("SELECT end_date FROM cards WHERE card_no = 'VIP0001'"), endDate);
}

// Dates an older service stored without bounds: the card's operations are
// refused with a message, and nothing changes.
void MoneyRoutesTest::aStoredDateBeyondReadingIsRefusedNot500_data()
{
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<int>("delayDays");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("refusal");
    // A year this large cannot be read as a date, so the service must answer with a message
    // instead of failing.
    QTest::addRow("extending an expiry in year 5881637")
        << "5881637-03-05" << 30 << "/member/extend_card" << 409 << "会员卡到期日期无效，无法延期";
    QTest::addRow("revoking onto an expiry in year 5881637")
        << "5881637-03-05" << 30 << "/statement/cancel_extend" << 409 << "会员卡到期日期无效，无法撤销延期";
    QTest::addRow("extending an empty expiry")
        << "" << 30 << "/member/extend_card" << 409 << "会员卡到期日期无效，无法延期";
    // Taking 2147483647 days off 2025-03-05 lands before any date that can be written. This case
    // is a 400, while the unreadable stored dates above are 409.
    QTest::addRow("revoking the largest extension") << "2025-03-05" << 2147483647 << "/statement/cancel_extend" << 400
                                                    << "撤销后的到期日期超出可记录的范围，无法撤销延期";
}

void MoneyRoutesTest::aStoredDateBeyondReadingIsRefusedNot500()
{
    QFETCH(QString, endDate);
    QFETCH(int, delayDays);
    QFETCH(QString, path);
    QFETCH(int, code);
    QFETCH(QString, refusal);
    // Writes the card's expiry as given, including an empty or out-of-range one.
    exec(QStringLiteral("UPDATE cards SET end_date = '%1' WHERE card_no = 'VIP0001'").arg(endDate));
    // Records an extension of delayDays whose expiry_after is the card's expiry, so a revoke takes
    // delayDays off that date.
    exec(QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, delay_days, expiry_before, "
                        "expiry_after, status, created_at) VALUES (1, 1, 3, 0, %1, '', '%2', 1, 0)")
             .arg(delayDays)
             .arg(endDate));
    const QString extension = value("SELECT max(id) FROM card_operations");
    const QString state = dump();
    // A revoke names only the operation id. An extension sends the card's full form with the
    // stored expiry as oldExpiredDate.
    const Fields fields = path == "/statement/cancel_extend"
        ? Fields {{"id", extension}}
        : Fields {{"cardId", "VIP0001"}, {"days", "30"}, {"oldExpiredDate", endDate}, {"newExpiredDate", ""},
            {"fee", "0"}, {"customerId", "1"}, {"payType", "1"}, {"cardTypeId", "1"}, {"remark", ""}};
    const Json reply = post(path, fields);
    QCOMPARE(codeOf(reply), code);
    QCOMPARE(infoText(reply), refusal);
    // Whatever the code, nothing may change.
    QCOMPARE(dump(), state);
}

// A day's worth of what staff do with two new cards of 王强's and with the
// demo's cards, each step through its route: after every one, accepted or
// refused, every card of the organisation holds its issue value plus its
// recharges, balance changes and returns, less what the payments still
// standing took from it.
void MoneyRoutesTest::everyBalanceIsWhatItsRecordsAddUpTo()
{
    // Issues a card of `type` to customer 5, with a value equal to the fee paid.
    const auto open = [](const QString &type, const QString &number, const QString &fee) {
        return Fields {{"cardTypeId", type}, {"cardId", number}, {"payment", fee}, {"paymentType", "1"},
            {"customerId", "5"}, {"value", fee}, {"validityDate", "365"}, {"leftNum", ""}, {"unit", ""}, {"btype", ""},
            {"remark", ""}};
    };
    // Books hours on badminton ground `ground`. count is the number of whole hours, so 36000 to
    // 43200 gives 2.
    const auto byCard = [](const QString &ground, int start, int end, const QString &card, const QString &type,
                            const QString &status) {
        Fields fields = oneSlot("1", ground, "2024-03-06", start, 60);
        return with(fields,
            {{"endTime", QString::number(end)}, {"count", QString::number((end - start) / 3600)}, {"customerType", "1"},
                {"customerId", "5"}, {"cardId", card}, {"cardTypeId", type}, {"payId", ""}, {"statusId", status},
                {"name", "王强"}, {"mobile", "13700000003"}});
    };
    // The newest order is the one the step just created.
    const auto lastOrder = [this] { return value("SELECT max(id) FROM orders"); };
    const auto left = [this](const QString &card) {
        return value(QStringLiteral("SELECT left_num FROM cards WHERE card_no = '%1'").arg(card));
    };
    // code defaults to 200. The two cancels of orders paid by returned cards expect 409.
    struct Step {
        const char *what;
        std::function<Json()> run;
        int code = 200;
    };
    // Captured by reference. Booking steps set these and later steps read them, so the steps must
    // run in list order.
    QString paidOrder;
    QString unpaidOrder;
    const QList<Step> steps = {
        {"issue a stored-value card", [&] { return post("/member/open_card", open("1", "INV-SV", "500")); }},
        {"issue a count card", [&] { return post("/member/open_card", open("3", "INV-CT", "300")); }},
        {"recharge the stored value",
            [&] {
                return post("/member/recharge_card",
                    {{"cardId", "INV-SV"}, {"customerId", "5"}, {"rechargeNum", "200.5"}, {"rechargeMoney", "180"},
                        {"payTypeId", "1"}, {"remark", ""}});
            }},
        {"book two hours paid from the stored value",
            [&] {
                // A paid two-hour booking from INV-SV. Its id is kept for the cancel step below.
                const Json reply = post("/booking/single_booking", byCard("1", 36000, 43200, "INV-SV", "1", "2"));
                paidOrder = lastOrder();
                return reply;
            }},
        {"book two hours unpaid on the count card",
            [&] {
                // Booked unpaid on the count card, then checked out for 2 in the next step.
                const Json reply = post("/booking/single_booking", byCard("2", 43200, 50400, "INV-CT", "3", "1"));
                unpaidOrder = lastOrder();
                return reply;
            }},
        {"check the count card's booking out",
            [&] {
                return post("/booking/checking_out",
                    {{"orderId", unpaidOrder}, {"payId", ""}, {"consume", "2"}, {"newRemark", ""}});
            }},
        {"cancel the stored value's booking",
            [&] {
                return post("/booking/cancel_booking", {{"orderId", paidOrder}, {"payId", ""}});
            }},
        {"book an evening hour paid from the stored value",
            [&] { return post("/booking/single_booking", byCard("3", 64800, 68400, "INV-SV", "1", "2")); }},
        {"change the count card's balance",
            [&] {
                // The shown balance is read right before the post, so the change is never stale.
                return post("/member/edit_account",
                    {{"cardId", "INV-CT"}, {"oldLeft", left("INV-CT")}, {"unit", "次"}, {"newLeft", "7"},
                        {"remark", ""}, {"customerId", "5"}, {"cardTypeId", "3"}, {"btype", "3"}});
            }},
        {"extend the stored value",
            [&] {
                return post("/member/extend_card",
                    {{"cardId", "INV-SV"}, {"days", "30"}, {"oldExpiredDate", "2025-03-05"}, {"newExpiredDate", ""},
                        {"fee", "20"}, {"customerId", "5"}, {"payType", "1"}, {"cardTypeId", "1"}, {"remark", ""}});
            }},
        {"revoke the extension",
            [&] {
                // Revokes the newest extension, which is the one made in the previous step.
                return post(
                    "/statement/cancel_extend", {{"id", value("SELECT max(id) FROM card_operations WHERE kind = 3")}});
            }},
        {"book a fixed hour over a week paid from the count card",
            [&] {
                // A fixed booking on Mondays, Wednesdays and Fridays from 2024-03-06 to 03-12,
                // paid from INV-CT.
                return post("/booking/batch_booking",
                    {{"customerId", "5"}, {"name", "王强"}, {"mobile", "13700000003"}, {"startDate", "2024-03-06"},
                        {"endDate", "2024-03-12"}, {"customerType", "1"}, {"cardId", "INV-CT"}, {"weeks", "1_3_5"},
                        {"groundId", "4"}, {"startTime", "28800"}, {"endTime", "32400"}, {"price", ""}, {"remark", ""},
                        {"projectid", "1"}, {"statusId", "2"}, {"count", "1.5"}, {"duration", "60"}});
            }},
        {"cancel one day of the fixed booking",
            [&] {
                // Cancels the newest order, which is the last day the fixed booking created.
                return post("/booking/cancel_booking", {{"orderId", lastOrder()}, {"payId", ""}});
            }},
        {"return the count card",
            [&] {
                // Returns INV-CT with its whole current balance and a refund of 100, within the
                // 300 it took in.
                return post("/member/return_card",
                    {{"cardId", "INV-CT"}, {"customerId", "5"}, {"cardTypeId", "3"}, {"returnNum", left("INV-CT")},
                        {"unit", "次"}, {"price", "100"}, {"payType", "1"}, {"remark", ""}});
            }},
        {"cancel a day the returned card paid for",
            [&] {
                // A day of the fixed booking that is still paid. Its card has just been returned,
                // so the cancel must be refused.
                return post("/booking/cancel_booking",
                    {{"orderId", value("SELECT max(id) FROM orders WHERE fixed_booking = 1 AND status = 2")},
                        {"payId", ""}});
            },
            409},
        {"recharge the stored value again",
            [&] {
                return post("/member/recharge_card",
                    {{"cardId", "INV-SV"}, {"customerId", "5"}, {"rechargeNum", "0.3"}, {"rechargeMoney", "0.3"},
                        {"payTypeId", "1"}, {"remark", ""}});
            }},
        {"check 陈先生's unpaid booking out from VIP0001",
            [&] {
                return post(
                    "/booking/checking_out", {{"orderId", "3"}, {"payId", ""}, {"consume", "100"}, {"newRemark", ""}});
            }},
        {"cancel the booking VIP0001 paid this morning",
            [&] {
                return post("/booking/cancel_booking", {{"orderId", "7"}, {"payId", ""}});
            }},
        {"recharge 张伟's stored value",
            [&] {
                return post("/member/recharge_card",
                    {{"cardId", "1600000001"}, {"customerId", "3"}, {"rechargeNum", "50"}, {"rechargeMoney", "50"},
                        {"payTypeId", "1"}, {"remark", ""}});
            }},
        {"cancel the first booking 张伟's stored value paid weeks ago",
            [&] {
                return post("/booking/cancel_booking",
                    {{"orderId",
                         value("SELECT min(o.id) FROM orders o JOIN cards c ON c.id = o.card_id "
                               "WHERE c.card_no = '1600000001'")},
                        {"payId", ""}});
            }},
        {"change 林女士's count card",
            [&] {
                return post("/member/edit_account",
                    {{"cardId", "C0005"}, {"oldLeft", left("C0005")}, {"unit", "次"}, {"newLeft", "5"}, {"remark", ""},
                        {"customerId", "2"}, {"cardTypeId", "3"}, {"btype", "2"}});
            }},
        {"return 陈先生's hour card",
            [&] {
                return post("/member/return_card",
                    {{"cardId", "H0003"}, {"customerId", "1"}, {"cardTypeId", "4"}, {"returnNum", left("H0003")},
                        {"unit", "小时"}, {"price", "400"}, {"payType", "1"}, {"remark", ""}});
            }},
        {"cancel a booking 林女士's returned hour card paid",
            [&] {
                return post("/booking/cancel_booking",
                    {{"orderId",
                         value("SELECT min(o.id) FROM orders o JOIN cards c ON c.id = o.card_id "
                               "WHERE c.card_no = 'H0006'")},
                        {"payId", ""}});
            },
            409},
    };
    // After every step, whatever the reply, every card must still hold what its records add up to.
    // A failure names the step.
    for (const Step &step : steps) {
        const Json reply = step.run();
        QVERIFY2(codeOf(reply) == step.code, qPrintable(QStringLiteral("%1: %2").arg(step.what, infoText(reply))));
        const QString off = balancesOffTheirRecords(directDatabase());
        QVERIFY2(off.isEmpty(), qPrintable(step.what + QStringLiteral(": ") + off));
    }
    // The script moved both balances: 500 + 200.5 - 80 (the evening, members 80) + 0.3, and a returned card.
    QCOMPARE(left("INV-SV"), QStringLiteral("620.8"));
    QCOMPARE(left("INV-CT"), QStringLiteral("0"));
    // And the demo's: VIP0001 paid 100 and had 100 back; 张伟's card took 50
    // and the 80 of its evening hour back.
    QCOMPARE(left("VIP0001"), QStringLiteral("500"));
    // 320.5 in the fresh demo, plus the 50 recharge, plus the 80 of the cancelled booking: 450.5.
    QCOMPARE(left("1600000001"), QStringLiteral("450.5"));
    QCOMPARE(left("C0005"), QStringLiteral("5"));
    // Returning the hour card took all that it held.
    QCOMPARE(left("H0003"), QStringLiteral("0"));
}

// A demo database as the service makes it, whatever the day: every card
// holds what its records add up to, from one issue of its type's whole
// quantity and bookings paid within the card's life, and shows what the
// demo shows: 陈先生's new cards whole but for the 100 his card paid this
// morning and got back in a recharge; 林女士's stored value used up, her
// count card with 6 visits and her hour card returned; 张伟's stored value
// at 320.50 and his count card used up; 李娜's expired hour card with 6.
void MoneyRoutesTest::aFreshDemoIsWhatItsRecordsAddUpTo_data()
{
    // Each row seeds the demo at a different clock time, so its dates follow the clock the service
    // is given.
    QTest::addColumn<QDateTime>("seededAt");
    QTest::addRow("on the tests' Tuesday morning") << QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    QTest::addRow("just after midnight on New Year's Day") << QDateTime(QDate(2025, 1, 1), QTime(0, 5));
    QTest::addRow("late on a leap day") << QDateTime(QDate(2028, 2, 29), QTime(23, 30));
}

void MoneyRoutesTest::aFreshDemoIsWhatItsRecordsAddUpTo()
{
    QFETCH(QDateTime, seededAt);
    // Stops the shared service and starts a fixture of its own. Its clock must be set before start
    // so the seeding uses it.
    stopService();
    ServiceFixture fixture;
    fixture.setClock([seededAt] { return seededAt; });
    QString error;
    QVERIFY2(fixture.start(&error), qPrintable(error));
    // A connection of its own, opened in a block, so every handle on it is gone before
    // removeDatabase. Qt needs that before a connection can be removed.
    const QString connection = QStringLiteral("freshDemo");
    QString off;
    QStringList badIssues;
    QStringList outsideTheirCard;
    QStringList cards;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(fixture.databasePath());
        QVERIFY(db.open());
        off = balancesOffTheirRecords(db);
        const auto column = [&db](const QString &sql) {
            QStringList values;
            QSqlQuery query(db);
            if (!query.exec(sql))
                values.append(query.lastError().text());
            while (query.next()) {
                QStringList fields;
                for (int i = 0; i < query.record().count(); ++i)
                    fields.append(query.value(i).toString());
                values.append(fields.join(' '));
            }
            return values;
        };
        // Lists each card without exactly one active kind 1 operation that starts from 0, adds the
        // type's initial quantity, ends at that quantity and carries the card's own creation time.
        // It also lists any card with more than one kind 1 operation of any status.
        badIssues = column(QStringLiteral(
            "SELECT c.card_no FROM cards c JOIN card_types t ON t.id = c.card_type_id WHERE (SELECT count(*) FROM "
            "card_operations op WHERE op.card_id = c.id AND op.kind = 1 AND op.status = 1 AND op.num_before = 0 "
            "AND op.change_num = t.initial_quantity AND op.num_after = t.initial_quantity "
            "AND op.created_at = c.created_at) <> 1 "
            "OR (SELECT count(*) FROM card_operations op WHERE op.card_id = c.id AND op.kind = 1) <> 1"));
        // Lists each paid order that was paid before it was created, created before its card,
        // dated outside the card's start and end dates, or paid after a kind 5 operation on its
        // card.
        outsideTheirCard = column(QStringLiteral(
            "SELECT o.id, c.card_no FROM orders o JOIN cards c ON c.id = o.card_id WHERE o.status = 2 AND "
            "(o.paid_at < o.created_at OR o.created_at < c.created_at OR o.date < c.start_date OR o.date > c.end_date "
            "OR EXISTS (SELECT 1 FROM card_operations r WHERE r.card_id = c.id AND r.kind = 5 "
            "AND r.created_at < o.paid_at))"));
        cards = column(QStringLiteral("SELECT card_no, left_num, status FROM cards ORDER BY id"));
    }
    QSqlDatabase::removeDatabase(connection);
    QVERIFY2(off.isEmpty(), qPrintable(off));
    QCOMPARE(badIssues, QStringList());
    QCOMPARE(outsideTheirCard, QStringList());
    // Each entry reads card number, balance and status. The list is in card id order, as the query
    // sorts it.
    QCOMPARE(cards,
        (QStringList {"VIP0001 500 1", "C0002 10 1", "H0003 20 1", "VIP0004 0 1", "C0005 6 1", "H0006 0 0",
            "1600000001 320.5 1", "1600000002 0 1", "1600000003 6 1"}));
}

// Builds main() with a non-GUI application, which is all the service and its HTTP client need.
QTEST_GUILESS_MAIN(MoneyRoutesTest)
#include "test_money_routes.moc"
