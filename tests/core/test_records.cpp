/*
 * Checks that each record type's JSON decoder either builds the expected fields or refuses the
 * input, mostly through table-driven Qt Test rows. Every record type has a fieldsOf overload that
 * flattens it into a map of field name to text. decode<T> joins T::fromJson with that overload,
 * and decoders() maps a kind name such as "customer" to the joined function. Each data slot calls
 * columns() and then adds rows through row() or refused(). check() looks up the row's kind, parses
 * its JSON, compares whether a record was built and then compares only the fields the row names.
 * The remaining slots call list decoding, string ownership, number and text formats, constructors
 * and client-built records directly.
 */
#include "model/account_change_model.h"
#include "model/bill_model.h"
#include "model/booking_statement_model.h"
#include "model/card_model.h"
#include "model/card_type_model.h"
#include "model/customer_model.h"
#include "model/department_model.h"
#include "model/employee_model.h"
#include "model/extend_card_model.h"
#include "model/industry_news_model.h"
#include "model/issuing_card_model.h"
#include "model/operate_button_model.h"
#include "model/payment_pattern_model.h"
#include "model/price_rule_item_card_model.h"
#include "model/price_rule_item_model.h"
#include "model/price_rule_model.h"
#include "model/recharge_card_model.h"
#include "model/record_list.h"
#include "model/return_card_model.h"
#include "model/table_header_model.h"
#include "model/week_model.h"

#include <QMap>
#include <QTest>

#include <functional>

namespace {

using Fields = QMap<QString, QString>;

// How an absent optional field shows in the expected tables.
const QString kNone = QStringLiteral("<none>");

// Lets expected tables tell an absent optional text apart from an empty text or the word "null",
// because an absent value becomes kNone.
QString opt(const std::optional<QString> &value)
{
    return value ? *value : kNone;
}

// The boolean selected becomes the word "true" or "false", since Fields holds only strings; the
// keys here are the names the expected tables use.
Fields fieldsOf(const CustomerModel &m)
{
    return {{"id", m.id}, {"realname", m.realname}, {"icon", m.icon}, {"mobile", m.mobile}, {"gender", m.gender},
        {"month", m.month}, {"day", m.day}, {"statusId", m.statusId}, {"remark", m.remark},
        {"selected", m.selected ? "true" : "false"}};
}

Fields fieldsOf(const CardTypeModel &m)
{
    // cardTypeName is optional, so a row expects kNone when the decoder left it absent, e.g. when
    // the name is missing or null.
    return {{"id", m.id}, {"type", m.type}, {"cardTypeName", opt(m.cardTypeName)}, {"validityDate", m.validityDate},
        {"value", m.value}, {"price", m.price}, {"sort", m.sort}, {"status", m.status},
        {"initialQuantity", m.initialQuantity}, {"desc", m.desc}};
}

Fields fieldsOf(const PaymentPatternModel &m)
{
    return {{"id", m.id}, {"typeName", m.typeName}, {"status", m.status}};
}

Fields fieldsOf(const CardModel &m)
{
    return {{"cardId", m.cardId}, {"cardTypeId", m.cardTypeId}, {"customerId", m.customerId}, {"statusId", m.statusId},
        {"startTime", m.startTime}, {"endTime", m.endTime}, {"leftNum", m.leftNum}, {"unit", m.unit},
        {"realName", m.realName}, {"mobile", m.mobile}, {"icon", m.icon}, {"cardTypeName", m.cardTypeName}};
}

Fields fieldsOf(const EmployeeModel &m)
{
    // Only the keys listed here can be checked by employee rows, and check() fails on any expected
    // key that is not in this map.
    return {{"employeeId", m.employeeId}, {"employeeIcon", m.employeeIcon}, {"employeeName", m.employeeName},
        {"mobile", m.mobile}, {"email", m.email}, {"password", m.password}, {"deptId", m.deptId}, {"gender", m.gender},
        {"role", m.role}, {"deptName", m.deptName}, {"statusId", m.statusId}, {"birthMonth", m.birthMonth},
        {"birthDay", m.birthDay}, {"joinDate", m.joinDate}};
}

Fields fieldsOf(const DepartmentModel &m)
{
    return {{"id", m.id}, {"name", m.name}, {"desc", m.desc}};
}

// The two text controllers are folded into one "inputs" entry, "set" if either exists. This lets
// rows check that a decoded period has none without comparing pointers. The card price list shows
// only as its size.
Fields fieldsOf(const PriceItemModel &m)
{
    return {{"startTime", m.startTime}, {"endTime", m.endTime}, {"standardPrice", m.standardPrice},
        {"memberPrice", m.memberPrice}, {"priceType", m.priceType}, {"start", m.start}, {"end", m.end},
        {"memberPriceMode", m.memberPriceMode},
        {"inputs", m.standardPriceController || m.memberPriceController ? "set" : kNone},
        {"cardPriceList", QString::number(m.cardPriceList.size())}, {"cardPriceCount", m.cardPriceCount}};
}

// Flattens a rule and then each of its periods under indexed keys, so a row can check one field of
// one period and, through the index, the order of periods. For example, the second period's
// standard price is "items[1].standardPrice".
Fields fieldsOf(const PriceRuleModel &m)
{
    Fields fields {
        {"id", m.id}, {"ruleName", m.ruleName}, {"sort", m.sort}, {"items", QString::number(m.items.size())}};
    for (qsizetype i = 0; i < m.items.size(); ++i) {
        const Fields item = fieldsOf(m.items[i]);
        for (auto it = item.begin(); it != item.end(); ++it) {
            // The key carries the period's index, so inserts never overwrite one another or the
            // rule's own keys.
            fields.insert(QStringLiteral("items[%1].%2").arg(i).arg(it.key()), it.value());
        }
    }
    return fields;
}

Fields fieldsOf(const BookingStatementModel &m)
{
    return {{"id", m.id}, {"groundName", m.groundName}, {"payId", m.payId}, {"projectName", m.projectName},
        {"bookingPeriod", m.bookingPeriod}, {"realName", m.realName}, {"mobile", m.mobile}, {"cardId", m.cardId},
        {"realPrice", m.realPrice}, {"payType", m.payType}, {"operator", m.operatorName}, {"statusId", m.statusId}};
}

Fields fieldsOf(const IssuingCardModel &m)
{
    return {{"realname", m.realname}, {"mobile", m.mobile}, {"cardId", m.cardId}, {"cardTypeName", m.cardTypeName},
        {"price", m.price}, {"initialNum", m.initialNum}, {"leftnumUnits", m.leftnumUnits},
        {"paymentType", m.paymentType}, {"datetimeStart", m.datetimeStart}, {"creator", m.creator},
        {"remark", m.remark}};
}

Fields fieldsOf(const RechargeCardModel &m)
{
    return {{"realName", m.realName}, {"mobile", m.mobile}, {"cardId", m.cardId}, {"cardTypeName", m.cardTypeName},
        {"oldNum", m.oldNum}, {"rechargeNum", m.rechargeNum}, {"balanceAfter", m.balanceAfter}, {"unit", m.unit},
        {"paymentType", m.paymentType}, {"expiredDate", m.expiredDate}, {"createTime", m.createTime},
        {"creator", m.creator}, {"remark", m.remark}};
}

Fields fieldsOf(const AccountChangeModel &m)
{
    // The creator goes under "cratetor", the same spelling the balance-change rows send and
    // expect. realName is optional and goes through opt.
    return {{"cardId", m.cardId}, {"realName", opt(m.realName)}, {"mobile", m.mobile}, {"leftNumAfter", m.leftNumAfter},
        {"unit", m.unit}, {"cardTypeName", m.cardTypeName}, {"createTime", m.createTime}, {"cratetor", m.creator},
        {"remark", m.remark}, {"changeText", m.changeText}};
}

Fields fieldsOf(const ReturnCardModel &m)
{
    return {{"realName", m.realName}, {"mobile", m.mobile}, {"cardId", m.cardId}, {"cardTypeName", m.cardTypeName},
        {"returnNum", m.returnNum}, {"unit", m.unit}, {"returnMoney", m.returnMoney}, {"returnTime", m.returnTime},
        {"operator", m.operatorName}, {"remark", m.remark}};
}

Fields fieldsOf(const ExtendCardModel &m)
{
    // As with balance changes, the creator sits under the key "cratetor" that the extension rows
    // use.
    return {{"id", m.id}, {"cardId", m.cardId}, {"realName", m.realName}, {"mobile", m.mobile},
        {"cardTypeName", m.cardTypeName}, {"delayDays", m.delayDays}, {"expirydateBefore", m.expirydateBefore},
        {"expirydateAfter", m.expirydateAfter}, {"money", m.money}, {"cratetor", m.creator},
        {"createTime", m.createTime}, {"remark", m.remark}, {"payMethod", m.payMethod}};
}

Fields fieldsOf(const BillListModel &m)
{
    // orderId is optional, so a bill without one shows kNone.
    return {{"time", m.time}, {"orderId", opt(m.orderId)}, {"orderType", m.orderType}, {"money", m.money},
        {"payTypeName", m.payTypeName}, {"realname", m.realname}, {"mobile", m.mobile}, {"operator", m.operatorName}};
}

Fields fieldsOf(const IndustryNewsModel &m)
{
    // All five news fields are optional texts, so each one goes through opt.
    return {{"title", opt(m.title)}, {"imgs", opt(m.imgs)}, {"desc", opt(m.desc)}, {"link", opt(m.link)},
        {"date", opt(m.date)}};
}

// Gives every record type the same signature: a refused input yields nullopt and a built one
// yields its flattened fields. This is what lets check() and the loops below treat all kinds
// alike.
template<typename T> std::optional<Fields> decode(const Json &json)
{
    const std::optional<T> record = T::fromJson(json);
    return record ? std::optional<Fields>(fieldsOf(*record)) : std::nullopt;
}

// The map is a function-local static built on the first call, and a reference to it is returned.
// Because of that, decoders().begin() and decoders().end() from separate calls walk the same
// container, and iteration follows the kind names in sorted key order.
const QMap<QString, std::function<std::optional<Fields>(const Json &)>> &decoders()
{
    static const QMap<QString, std::function<std::optional<Fields>(const Json &)>> map {
        {"customer", decode<CustomerModel>},
        {"cardType", decode<CardTypeModel>},
        {"payment", decode<PaymentPatternModel>},
        {"card", decode<CardModel>},
        {"employee", decode<EmployeeModel>},
        {"department", decode<DepartmentModel>},
        {"priceItem", decode<PriceItemModel>},
        {"priceRule", decode<PriceRuleModel>},
        {"bookingStatement", decode<BookingStatementModel>},
        {"issuingCard", decode<IssuingCardModel>},
        {"rechargeCard", decode<RechargeCardModel>},
        {"accountChange", decode<AccountChangeModel>},
        {"returnCard", decode<ReturnCardModel>},
        {"extendCard", decode<ExtendCardModel>},
        {"bill", decode<BillListModel>},
        {"news", decode<IndustryNewsModel>},
    };
    return map;
}

Json parseJson(const QByteArray &text)
{
    // A malformed test input aborts the whole run through qFatal and prints the text, since there
    // would be no Json value to hand to a decoder.
    std::optional<Json> json = JsonUtils::parse(text);
    if (!json) {
        qFatal("bad test JSON: %s", text.constData());
    }
    return *json;
}

const QString kStamp = QStringLiteral("2024-03-05T14:30:00+08:00");

} // namespace

// Each private slot ending in _data fills a table, and Qt Test then runs the slot of the same name
// once per row.
class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Shared and statement rows are split into two tables with the same columns and the same
    // check(), so each group reports under its own slot name.
    void sharedRecords_data()
    {
        columns();
        sharedRows();
    }
    // check() reads the current row with QFETCH, so it only works when it is called from a slot
    // that has a _data table built by columns().
    void sharedRecords() { check(); }

    void statementRecords_data()
    {
        columns();
        statementRows();
    }
    void statementRecords() { check(); }

    void everyDecoderRefusesWhatIsNotAnObject_data()
    {
        // Every row is valid JSON but not an object. The list row even holds a readable object, so
        // a decoder must not fall back to its first element.
        QTest::addColumn<QByteArray>("json");
        QTest::addRow("list") << QByteArray(R"([{"id":1}])");
        QTest::addRow("text") << QByteArray(R"("id")");
        QTest::addRow("number") << QByteArray("12");
        QTest::addRow("null") << QByteArray("null");
        QTest::addRow("boolean") << QByteArray("true");
    }

    void everyDecoderRefusesWhatIsNotAnObject()
    {
        QFETCH(QByteArray, json);
        const Json value = parseJson(json);
        for (auto it = decoders().begin(); it != decoders().end(); ++it) {
            // Any decoder that builds a record from these inputs fails the row, and the kind name
            // is printed.
            QVERIFY2(!it.value()(value), qPrintable(it.key()));
        }
    }

    void everyDecoderSurvivesOddValues_data()
    {
        // The values sit at edges: the limits of 64-bit integers, the largest and a near-smallest
        // double, words that some readers take as numbers, an empty text, a single character and a
        // boolean.
        QTest::addColumn<QByteArray>("value");
        QTest::addRow("list") << QByteArray("[1,2]");
        QTest::addRow("map") << QByteArray(R"({"a":{"b":[]}})");
        QTest::addRow("huge integer") << QByteArray("18446744073709551615");
        QTest::addRow("huge negative integer") << QByteArray("-9223372036854775808");
        QTest::addRow("huge real") << QByteArray("1.7976931348623157e308");
        QTest::addRow("tiny real") << QByteArray("-4.9e-324");
        QTest::addRow("nan text") << QByteArray(R"("NaN")");
        QTest::addRow("infinity text") << QByteArray(R"("Infinity")");
        QTest::addRow("empty text") << QByteArray(R"("")");
        QTest::addRow("one character") << QByteArray(R"("T")");
        QTest::addRow("boolean") << QByteArray("false");
    }

    // Every key of every record gets the same odd value: no decoder may crash,
    // and those that build a record keep the text fields readable.
    void everyDecoderSurvivesOddValues()
    {
        QFETCH(QByteArray, value);
        // The keys cover fields that decoders pad, round, sum, cut or require. Both "realname" and
        // "realName" are included because keys match with their case.
        const QStringList keys {"id", "realname", "realName", "month", "day", "value", "price", "cardTypeName",
            "leftNum", "unit", "birthMonth", "items", "startTime", "endTime", "standardPrice", "memberPrice", "date",
            "realPrice", "datetimeStart", "oldNum", "rechargeNum", "leftNumBefore", "leftNumAfter", "createTime",
            "returnNum", "returnMoney", "returnTime", "expirydateBefore", "money", "time", "orderId", "orderType",
            "title", "link"};
        QByteArray object = "{";
        for (const QString &key : keys) {
            // A comma goes before every key but the first. Once anything follows the opening
            // brace, object.size() is above one. For value 12 the result starts
            // {"id":12,"realname":12,...
            object += (object.size() > 1 ? "," : "") + ('"' + key.toUtf8() + "\":" + value);
        }
        object += "}";
        const Json json = parseJson(object);
        for (auto it = decoders().begin(); it != decoders().end(); ++it) {
            // Refusing is allowed, and the main check is that no call crashes. A built record must
            // still flatten to a non-empty map.
            if (const std::optional<Fields> fields = it.value()(json)) {
                QVERIFY(!fields->isEmpty());
            }
        }
    }

    void listKeepsTheRowsItCanRead()
    {
        // Row two has a word as its value and row three is not an object, so listFromJson keeps
        // only rows one and four. completeListFromJson refuses the whole reply because of them.
        // Values come back with two decimals, e.g. text "2.5" as "2.50".
        const Json reply = parseJson(R"([{"id":1,"value":10},{"id":2,"value":"x"},3,{"id":4,"value":"2.5"}])");
        const QList<CardTypeModel> rows = listFromJson<CardTypeModel>(reply);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].id, QStringLiteral("1"));
        QCOMPARE(rows[0].value, QStringLiteral("10.00"));
        QCOMPARE(rows[1].id, QStringLiteral("4"));
        QCOMPARE(rows[1].value, QStringLiteral("2.50"));
        QVERIFY(!completeListFromJson<CardTypeModel>(reply));
    }

    void listOfWhatIsNotAListIsEmpty()
    {
        const Json map = parseJson(R"({"id":1})");
        // A non-list reply gives an empty list from listFromJson but nullopt from
        // completeListFromJson. An empty list is a built, empty result, so only the complete
        // variant tells the two cases apart.
        QVERIFY(listFromJson<CustomerModel>(map).isEmpty());
        QVERIFY(!completeListFromJson<CustomerModel>(map));
        const Json empty = parseJson("[]");
        const std::optional<QList<CustomerModel>> none = completeListFromJson<CustomerModel>(empty);
        QVERIFY(none);
        QVERIFY(none->isEmpty());
    }

    void completeListKeepsOrder()
    {
        // The ids are deliberately out of alphabetical order, so any sorting would show in the
        // comparison.
        const Json reply = parseJson(R"([{"id":"b"},{"id":"a"},{"id":"c"}])");
        const std::optional<QList<DepartmentModel>> rows = completeListFromJson<DepartmentModel>(reply);
        QVERIFY(rows);
        QStringList ids;
        for (const DepartmentModel &row : *rows) {
            ids << row.id;
        }
        QCOMPARE(ids, QStringList({"b", "a", "c"}));
    }

    // Each text behaves as a QString of its own and outlives the record and its
    // reply; small numbers' texts are shared between records, so changing one
    // leaves the others as they were.
    void textsOfARecordAreStringsOfTheirOwn()
    {
        // Month 3 arrives as a number and day "7" as a text; both are expected padded to two
        // digits.
        std::optional<CustomerModel> record
            = CustomerModel::fromJson(parseJson(R"({"id":12,"realname":"张三","mobile":"138","month":3,"day":"7"})"));
        QVERIFY(record);
        QString name = record->realname;
        const QString mobile = record->mobile;
        QString id = record->id;
        // Both the appended character and the overwritten digit change only this record: month
        // "03" becomes "13", while mobile and the copies taken above stay as they were.
        record->realname.append(QStringLiteral("丰"));
        record->month[0] = u'1';
        QCOMPARE(record->realname, QStringLiteral("张三丰"));
        QCOMPARE(record->month, QStringLiteral("13"));
        QCOMPARE(record->mobile, QStringLiteral("138"));
        QCOMPARE(record->day, QStringLiteral("07"));
        // Month 3 must still read "03" here after the earlier record's "03" was overwritten, so a
        // text shared between records must not change in place.
        const std::optional<CustomerModel> next = CustomerModel::fromJson(parseJson(R"({"id":3,"month":3,"day":12})"));
        QVERIFY(next);
        QCOMPARE(next->month, QStringLiteral("03"));
        QCOMPARE(next->id, QStringLiteral("3"));
        QCOMPARE(next->day, QStringLiteral("12"));
        // Destroying the record must leave the copies taken from it usable and independently
        // changeable.
        record.reset();
        name.append(QStringLiteral("!"));
        id.prepend(u'#');
        QCOMPARE(name, QStringLiteral("张三!"));
        QCOMPARE(mobile, QStringLiteral("138"));
        QCOMPARE(id, QStringLiteral("#12"));
        // Each text ends where it says, as a QString's own storage does.
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(mobile.utf16())), mobile);
    }

    // A whole number as a record shows it: as text (id), padded to two digits
    // (month) and as a status, on both sides of the small numbers whose
    // texts are made once.
    void wholeNumbersAsTexts_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("twoDigits");
        // Up to 99 a number is padded to two digits and 100 is written out, so rows sit on both
        // sides of that edge. Negative and three-digit numbers are never padded, e.g. -1 stays
        // "-1".
        QTest::addRow("zero") << QByteArray("0") << "0"
                              << "00";
        QTest::addRow("one digit") << QByteArray("7") << "7"
                                   << "07";
        QTest::addRow("two digits") << QByteArray("10") << "10"
                                    << "10";
        QTest::addRow("largest made once") << QByteArray("99") << "99"
                                           << "99";
        QTest::addRow("first written out") << QByteArray("100") << "100"
                                           << "100";
        QTest::addRow("minus one") << QByteArray("-1") << "-1"
                                   << "-1";
        QTest::addRow("largest 64-bit") << QByteArray("9223372036854775807") << "9223372036854775807"
                                        << "9223372036854775807";
        QTest::addRow("smallest 64-bit") << QByteArray("-9223372036854775808") << "-9223372036854775808"
                                         << "-9223372036854775808";
    }

    void wholeNumbersAsTexts()
    {
        QFETCH(QByteArray, number);
        QFETCH(QString, text);
        QFETCH(QString, twoDigits);
        // The same number goes into id, month and statusId, so one row checks the plain, padded
        // and status forms at once.
        const std::optional<CustomerModel> record = CustomerModel::fromJson(
            parseJson(R"({"id":)" + number + R"(,"month":)" + number + R"(,"statusId":)" + number + "}"));
        QVERIFY(record);
        QCOMPARE(record->id, text);
        QCOMPARE(record->month, twoDigits);
        QCOMPARE(record->statusId, text);
    }

    // Texts as the service sent them, in every width of UTF-8 and across the
    // reader's runs of eight ASCII bytes.
    void textsAsSent_data()
    {
        // The 7, 8 and 17 byte ASCII rows end before, at and past a run of eight bytes. The
        // multibyte rows put wider characters right after or between such runs.
        QTest::addColumn<QString>("text");
        QTest::addRow("empty") << QString();
        QTest::addRow("seven ASCII") << QStringLiteral("abcdefg");
        QTest::addRow("eight ASCII") << QStringLiteral("abcdefgh");
        QTest::addRow("seventeen ASCII") << QStringLiteral("abcdefghijklmnopq");
        QTest::addRow("two-byte after ASCII") << QStringLiteral("abcdefghé");
        QTest::addRow("three-byte between ASCII") << QStringLiteral("周末abcdefgh常来");
        QTest::addRow("four-byte") << QString::fromUtf8("x\xF0\x9F\x8E\xBEy");
        // The byte-order mark is inside the JSON text, and the expected value and the size
        // comparison both count it as a character.
        QTest::addRow("leading byte-order mark") << QString::fromUtf8("\xEF\xBB\xBFmark");
    }

    void textsAsSent()
    {
        QFETCH(QString, text);
        const std::optional<CustomerModel> record
            = CustomerModel::fromJson(parseJson(R"({"realname":")" + text.toUtf8() + R"("})"));
        QVERIFY(record);
        QCOMPARE(record->realname, text);
        // In the empty row the expected QString() is null and compares equal to an empty string.
        // This extra check therefore requires the decoded name to be empty but not null.
        QVERIFY(!record->realname.isNull());
        QCOMPARE(record->realname.size(), text.size());
    }

    void placeholdersAreEmpty()
    {
        const CustomerModel customer;
        // A default record has empty texts and selected false. The full constructor takes ten
        // arguments in the same order that fieldsOf lists them.
        QVERIFY(customer.id.isEmpty() && customer.realname.isEmpty() && customer.month.isEmpty());
        QVERIFY(!customer.selected);
        const CustomerModel full(
            "1", "张三", "assets/images/avatar1.png", "13812345678", "1", "03", "14", "1", "", true);
        QCOMPARE(full.realname, QStringLiteral("张三"));
        QVERIFY(full.selected);

        // Passing an empty text for the optional cardTypeName gives a present but empty name, not
        // an absent one; an empty and a null QString compare equal here.
        const CardTypeModel allTypes("", "", QString(""), "", "", "", "", "", "", "");
        QCOMPARE(allTypes.cardTypeName, std::optional<QString>(QString()));
        QVERIFY(CardModel().cardId.isEmpty());
        QVERIFY(EmployeeModel().employeeId.isEmpty());
        // A news record built from five empty texts has each field present and empty, unlike a
        // decoded record with the field missing.
        const IndustryNewsModel promo("", "", "", "", "");
        QCOMPARE(promo.link, std::optional<QString>(QString()));
    }

    void newPricePeriod()
    {
        // Built from a start time alone, a period ends at "24:00", has empty prices, bounds and
        // card prices, a price type of "1" and the mode text shown below.
        const PriceItemModel period(QStringLiteral("13:00"));
        const Fields fields = fieldsOf(period);
        QCOMPARE(fields["startTime"], QStringLiteral("13:00"));
        QCOMPARE(fields["endTime"], QStringLiteral("24:00"));
        QCOMPARE(fields["standardPrice"], QString());
        QCOMPARE(fields["memberPrice"], QString());
        QCOMPARE(fields["priceType"], QStringLiteral("1"));
        QCOMPARE(fields["cardPriceCount"], QStringLiteral("0"));
        QCOMPARE(fields["memberPriceMode"], QStringLiteral("统一设置"));
        QCOMPARE(fields["start"], QString());
        QCOMPARE(fields["end"], QString());
        QCOMPARE(fields["cardPriceList"], QStringLiteral("0"));
    }

    void pricePeriodCopiesShareTheirInputs()
    {
        PriceItemModel period(QStringLiteral("08:00"));
        // Controllers are held through std::shared_ptr, so a copy points at the same controller.
        // Text set through the original is read back through the copy.
        period.standardPriceController = std::make_shared<TextController>();
        const PriceItemModel copy = period;
        period.standardPriceController->setText(QStringLiteral("50"));
        QCOMPARE(copy.standardPriceController->text(), QStringLiteral("50"));
    }

    void clientBuiltRecords()
    {
        // These records are built in client code rather than from JSON, so only their constructors
        // and fields are checked.
        const TableHeaderModel column(QStringLiteral("会员姓名"), 10, false);
        QCOMPARE(column.title, QStringLiteral("会员姓名"));
        QCOMPARE(column.flex, 10);
        QVERIFY(!column.leftAligned);

        const WeekModel day(QStringLiteral("周一"), QStringLiteral("04"), QStringLiteral("2024-03-04"));
        QCOMPARE(day.weekday, QStringLiteral("周一"));
        QCOMPARE(day.day, QStringLiteral("04"));
        QCOMPARE(day.date, QStringLiteral("2024-03-04"));

        OperateButtonModel button(QStringLiteral("预约"));
        // A button starts with no tap handler. The test then assigns one that counts through a
        // captured reference and calls it once.
        QVERIFY(!button.onTap);
        int taps = 0;
        button.onTap = [&] { ++taps; };
        button.onTap();
        QCOMPARE(taps, 1);

        const RuleItemCardModel price(QStringLiteral("7"), QStringLiteral("30"), QStringLiteral("2"));
        QCOMPARE(price.id, QStringLiteral("7"));
        QCOMPARE(price.price, QStringLiteral("30"));
        QCOMPARE(price.type, QStringLiteral("2"));
    }

    void aliasesOfTheOlderNames()
    {
        // total() adds oldNum 1 and rechargeNum 2 into "3.00" for the unit 元. changeNum() gives
        // after minus before with a sign, so 2 minus 1 is "+1" for the unit 次. bookingTime() reads
        // times as seconds, so endTime 60 shows as "00:01".
        const auto recharge = RechargeCardModel::fromJson(parseJson(R"({"oldNum":1,"rechargeNum":2,"unit":"元"})"));
        QVERIFY(recharge);
        QCOMPARE(recharge->total(), QStringLiteral("3.00"));
        const auto change
            = AccountChangeModel::fromJson(parseJson(R"({"leftNumBefore":1,"leftNumAfter":2,"unit":"次"})"));
        QVERIFY(change);
        QCOMPARE(change->changeNum(), QStringLiteral("+1"));
        const auto booking = BookingStatementModel::fromJson(
            parseJson(R"({"date":"2024-03-05","startTime":0,"endTime":60,"realPrice":0})"));
        QVERIFY(booking);
        QCOMPARE(booking->bookingTime(), QStringLiteral("2024-03-05 00:00-00:01"));
    }

private:
    static void columns()
    {
        // All four columns are filled by every row. A refused row has built false and an empty
        // expected map.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("built");
        QTest::addColumn<Fields>("expected");
    }

    static void row(const char *name, const QString &kind, const QByteArray &json, const Fields &expected)
    {
        QTest::addRow("%s", name) << kind << json << true << expected;
    }

    static void refused(const char *name, const QString &kind, const QByteArray &json)
    {
        QTest::addRow("%s", name) << kind << json << false << Fields {};
    }

    static void check()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, json);
        QFETCH(bool, built);
        QFETCH(Fields, expected);
        // The kind is checked first, because the const map's operator[] would return an empty
        // std::function for a misspelled kind, and calling that throws std::bad_function_call.
        QVERIFY2(decoders().contains(kind), qPrintable(kind));
        const std::optional<Fields> fields = decoders()[kind](parseJson(json));
        // When this comparison fails, the row's built flag and the decoder disagree. A refused row
        // then ends here with nothing more to compare.
        QCOMPARE(bool(fields), built);
        if (!fields) {
            return;
        }
        // Only the keys a row names are compared, so rows stay short and extra fields are ignored.
        // Each named key must exist, which catches a key misspelled in fieldsOf or in the table.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QVERIFY2(fields->contains(it.key()), qPrintable(it.key()));
            QCOMPARE(fields->value(it.key()), it.value());
        }
    }

    static void sharedRows()
    {
        // The extra keys "year" and "cardCount" are ignored. A missing remark is expected to read
        // as the word "null", not as an empty text.
        row("customer: month and day padded, missing remark is null", "customer",
            R"({"id":7,"realname":"张三","icon":"assets/images/avatar1.png","mobile":"13812345678","gender":1,"month":3,"day":14,"year":1990,"statusId":1,"cardCount":2})",
            {{"id", "7"}, {"realname", "张三"}, {"mobile", "13812345678"}, {"gender", "1"}, {"month", "03"},
                {"day", "14"}, {"statusId", "1"}, {"remark", "null"}, {"selected", "false"}});
        row("customer: nulls and missing keys read null", "customer", R"({"realname":null,"month":null})",
            {{"id", "null"}, {"realname", "null"}, {"month", "null"}, {"day", "null"}});
        row("customer: padding of texts", "customer", R"({"month":"3","day":"","remark":""})",
            {{"month", "03"}, {"day", "00"}, {"remark", ""}});
        // Numbers sent as reals keep their point, so id 3.0 stays "3.0" and month 12.0 is not
        // padded.
        row("customer: real keeps its point", "customer", R"({"id":3.0,"month":12.0})",
            {{"id", "3.0"}, {"month", "12.0"}});
        row("customer: booleans as words", "customer", R"({"remark":true,"statusId":false})",
            {{"remark", "true"}, {"statusId", "false"}});
        row("customer: map under a text key is its JSON", "customer", R"({"remark":{"a":[1,"b"]}})",
            {{"remark", R"({"a":[1,"b"]})"}});
        // An integer wider than 64 bits is expected in double form with seventeen significant
        // digits, as it would be if read as a real.
        row("customer: huge integer beyond 64 bits", "customer", R"({"id":123456789012345678901234567890})",
            {{"id", "1.2345678901234568e+29"}});
        row("customer: keys match with their case", "customer", R"({"realName":"李四"})", {{"realname", "null"}});
        row("customer: integer past 64 bits, negative", "customer", R"({"id":-123456789012345678901234567890})",
            {{"id", "-1.2345678901234568e+29"}});
        // Exponent forms are reals, so 1e2 is expected as "100.0" and 5E-1 as the unpadded "0.5".
        row("customer: a real written 1e2", "customer", R"({"id":1e2,"month":5E-1})",
            {{"id", "100.0"}, {"month", "0.5"}});
        // With repeated keys the last occurrence wins whatever its type: id "2" replaces 1, and
        // month 11 replaces "3".
        row("customer: of two fields with one key the later counts", "customer",
            R"({"id":1,"realname":"甲","id":"2","month":"3","month":11})",
            {{"id", "2"}, {"realname", "甲"}, {"month", "11"}});
        row("customer: texts beyond the ASCII range", "customer",
            R"({"realname":"张三😀","remark":"é\u00e9\ud83d\ude00","icon":"a\u0000b"})",
            {{"realname", "张三😀"}, {"remark", "éé😀"}, {"icon", QString::fromUtf16(u"a\u0000b", 3)}});

        // value is expected with two decimals while price stays as sent, so 100 becomes "100.00"
        // and 99.9 stays "99.9". With no cardTypeName the name is absent.
        row("card type: value to two decimals, price as sent, no name", "cardType",
            R"({"id":1,"type":1,"validityDate":365,"value":100,"price":99.9,"sort":1,"status":1,"initialQuantity":100,"desc":"年卡"})",
            {{"id", "1"}, {"type", "1"}, {"cardTypeName", kNone}, {"validityDate", "365"}, {"value", "100.00"},
                {"price", "99.9"}, {"initialQuantity", "100"}, {"desc", "年卡"}});
        row("card type: value 12.5 and a name", "cardType", R"({"value":12.5,"cardTypeName":"储值卡"})",
            {{"value", "12.50"}, {"cardTypeName", "储值卡"}});
        row("card type: value zero", "cardType", R"({"value":0})", {{"value", "0.00"}});
        row("card type: value as text", "cardType", R"({"value":"12.5"})", {{"value", "12.50"}});
        // 0.125 is exact in binary, so this is a true tie, and the expected "0.13" shows rounding
        // away from zero.
        row("card type: tie rounds away from zero", "cardType", R"({"value":0.125})", {{"value", "0.13"}});
        row("card type: null name has no name", "cardType", R"({"value":1,"cardTypeName":null})",
            {{"cardTypeName", kNone}});
        // value is required and must be a finite number or numeric text: missing, null, empty,
        // word, NaN, overflowing, boolean and non-text-name inputs all refuse the record.
        refused("card type: missing value", "cardType", R"({"id":1})");
        refused("card type: null value", "cardType", R"({"value":null})");
        refused("card type: empty value", "cardType", R"({"value":""})");
        refused("card type: word value", "cardType", R"({"value":"abc"})");
        refused("card type: NaN text value", "cardType", R"({"value":"NaN"})");
        refused("card type: infinite text value", "cardType", R"({"value":"1e400"})");
        refused("card type: boolean value", "cardType", R"({"value":true})");
        refused("card type: numeric name", "cardType", R"({"value":1,"cardTypeName":5})");
        // Only the last of two "value" keys is judged, so "x" then 2 builds, while 2 then "x"
        // refuses.
        row("card type: of two values the later counts", "cardType", R"({"value":"x","value":2})", {{"value", "2.00"}});
        refused("card type: a later value spoils an earlier one", "cardType", R"({"value":2,"value":"x"})");
        // An integer value past 64 bits keeps all its digits before the two added decimals.
        row("card type: value past 64 bits", "cardType", R"({"value":18446744073709551616})",
            {{"value", "18446744073709551616.00"}});

        // Integers are written as plain text, and typeName is kept as sent.
        row("payment: integers as texts", "payment", R"({"id":3,"typeName":"微信","status":1})",
            {{"id", "3"}, {"typeName", "微信"}, {"status", "1"}});
        row("payment: real id keeps .0", "payment", R"({"id":3.0,"status":1})", {{"id", "3.0"}, {"status", "1"}});
        // A status is its number however it is sent.
        row("payment: status as a text", "payment", R"({"status":"1"})", {{"status", "1"}});
        // Statuses become integer text whatever their form, so "1", 1.0, "2", "0" and 0.0 all read
        // as plain digits. Ids sent as 3.0 instead keep "3.0".
        row("card type: status as a real", "cardType", R"({"value":1,"status":1.0})", {{"status", "1"}});
        row("card: status as a text", "card", R"({"statusId":"2"})", {{"statusId", "2"}});
        row("customer: status as a text", "customer", R"({"statusId":"0"})", {{"statusId", "0"}});
        row("employee: status as a real", "employee", R"({"statusId":0.0})", {{"statusId", "0"}});
        // A status text that holds no number is kept unchanged rather than refused.
        row("card: a status that is no number is kept as sent", "card", R"({"statusId":"停用"})",
            {{"statusId", "停用"}});

        // With the unit 元 the balance leftNum is expected with two decimals. The other fields stay
        // as sent, and the extra gender key is ignored.
        row("card: yuan balance to two decimals", "card",
            R"({"cardId":"C1","cardTypeId":2,"customerId":7,"statusId":1,"startTime":"2024-01-01","endTime":"2025-01-01","leftNum":5,"unit":"元","realName":"张三","mobile":"13812345678","icon":"","cardTypeName":"储值卡","gender":1})",
            {{"cardId", "C1"}, {"cardTypeId", "2"}, {"customerId", "7"}, {"leftNum", "5.00"}, {"unit", "元"},
                {"realName", "张三"}, {"icon", ""}, {"cardTypeName", "储值卡"}});
        // For other units leftNum stays as sent, so 5 reads "5" and 5.0 reads "5.0". A missing
        // leftNum reads as "null".
        row("card: count kept as sent", "card", R"({"leftNum":5,"unit":"次"})", {{"leftNum", "5"}});
        row("card: count 5.0 stays 5.0", "card", R"({"leftNum":5.0,"unit":"次"})", {{"leftNum", "5.0"}});
        row("card: count missing reads null", "card", R"({"unit":"小时"})", {{"leftNum", "null"}});
        row("card: no unit keeps the text", "card", R"({"leftNum":"3"})", {{"leftNum", "3"}, {"unit", "null"}});
        // Only a 元 balance must be numeric; the same word with another unit or with no unit would
        // be kept as text.
        refused("card: yuan balance not a number", "card", R"({"leftNum":"abc","unit":"元"})");

        // birthMonth 3 and birthDay 9 are padded to "03" and "09", the unused birthYear is
        // ignored, and the password text is kept exactly as sent.
        row("employee: birthday padded, password as sent", "employee",
            R"({"employeeId":5,"employeeIcon":"assets/images/avatar2.png","employeeName":"王五","mobile":"13900000000","email":"ww@example.com","password":"e10adc3949ba59abbe56e057f20f883e","deptId":1,"gender":0,"role":3,"deptName":"前台","statusId":1,"birthYear":1995,"birthMonth":3,"birthDay":9,"joinDate":"2023-01-01"})",
            {{"employeeId", "5"}, {"employeeName", "王五"}, {"password", "e14fcd72fc01736928c70c08a0328de5"},
                {"role", "3"}, {"birthMonth", "03"}, {"birthDay", "09"}, {"joinDate", "2023-01-01"}});
        row("employee: missing birthday reads null", "employee", R"({})",
            {{"birthMonth", "null"}, {"birthDay", "null"}, {"email", "null"}});

        row("department", "department", R"({"id":1,"name":"前台","desc":null})",
            {{"id", "1"}, {"name", "前台"}, {"desc", "null"}});

        // Hours are padded, e.g. 8 becomes "08", and prices take two decimals, so 45.5 becomes
        // "45.50". A decoded period has no input controllers, empty bounds and no card prices.
        row("price period from the service", "priceItem",
            R"({"id":9,"startTime":8,"endTime":22,"standardPrice":50,"memberPrice":45.5,"priceType":1})",
            {{"startTime", "08"}, {"endTime", "22"}, {"standardPrice", "50.00"}, {"memberPrice", "45.50"},
                {"priceType", "1"}, {"memberPriceMode", "统一设置"}, {"start", ""}, {"end", ""}, {"inputs", kNone},
                {"cardPriceList", "0"}});
        refused("price period: price not a number", "priceItem",
            R"({"startTime":8,"endTime":22,"standardPrice":"x","memberPrice":1})");

        // Both periods keep the order they were sent in and their own price types.
        row("charge rule with its periods in order", "priceRule",
            R"({"id":1,"ruleName":"周末","sort":2,"items":[{"startTime":8,"endTime":12,"standardPrice":50,"memberPrice":45.5,"priceType":2},{"startTime":12,"endTime":22,"standardPrice":60,"memberPrice":55,"priceType":1}]})",
            {{"id", "1"}, {"ruleName", "周末"}, {"sort", "2"}, {"items", "2"}, {"items[0].startTime", "08"},
                {"items[0].endTime", "12"}, {"items[0].memberPrice", "45.50"}, {"items[0].priceType", "2"},
                {"items[1].startTime", "12"}, {"items[1].standardPrice", "60.00"}});
        // A missing or null items key gives zero periods. Items that are not a list, hold a
        // non-map or hold a period the period decoder refuses all refuse the whole rule.
        row("charge rule without periods", "priceRule", R"({"id":1,"ruleName":"空"})", {{"items", "0"}});
        row("charge rule with null periods", "priceRule", R"({"id":1,"items":null})", {{"items", "0"}});
        refused("charge rule: periods not a list", "priceRule", R"({"id":1,"items":{"startTime":8}})");
        refused("charge rule: a period not a map", "priceRule",
            R"({"id":1,"items":[{"startTime":8,"endTime":9,"standardPrice":1,"memberPrice":1},3]})");
        refused("charge rule: a period without prices", "priceRule", R"({"id":1,"items":[{"startTime":8}]})");
    }

    static void statementRows()
    {
        // Times are seconds from midnight, so 32400 and 36000 show as "09:00-10:00" after the
        // date. realPrice takes two decimals.
        row("booking statement: date and times", "bookingStatement",
            R"({"id":11,"groundName":"1号场","payId":"P1","projectName":"羽毛球","date":"2024-03-05","startTime":32400,"endTime":36000,"realName":"张三","mobile":"13812345678","cardId":"C1","realPrice":88,"payType":"微信","operator":"管理员","statusId":2})",
            {{"id", "11"}, {"groundName", "1号场"}, {"bookingPeriod", "2024-03-05 09:00-10:00"}, {"realPrice", "88.00"},
                {"operator", "管理员"}, {"statusId", "2"}});
        row("booking statement: a cancelled status as a text", "bookingStatement",
            R"({"id":11,"date":"2024-03-05","startTime":32400,"endTime":36000,"realPrice":88,"statusId":"-1"})",
            {{"statusId", "-1"}});
        row("booking statement: starts at half past", "bookingStatement",
            R"({"date":"2024-03-05","startTime":34200,"endTime":36000,"realPrice":0})",
            {{"bookingPeriod", "2024-03-05 09:30-10:00"}});
        // Only the date part of a stamp is used, and an end of 86400 seconds shows as "24:00".
        row("booking statement: date of a stamp", "bookingStatement",
            R"({"date":"2024-03-05T00:00:00+08:00","startTime":0,"endTime":86400,"realPrice":1})",
            {{"bookingPeriod", "2024-03-05 00:00-24:00"}});
        // A missing date still builds a record, with the word "null" standing in the period text.
        row("booking statement: missing date reads null", "bookingStatement",
            R"({"startTime":3600,"endTime":7200,"realPrice":1})", {{"bookingPeriod", "null 01:00-02:00"}});
        // Start and end must be non-negative integers, so text, real and negative times are
        // refused, as is a missing time or a missing realPrice.
        refused("booking statement: time as text", "bookingStatement",
            R"({"date":"2024-03-05","startTime":"32400","endTime":36000,"realPrice":1})");
        refused("booking statement: time as real", "bookingStatement",
            R"({"date":"2024-03-05","startTime":32400.0,"endTime":36000,"realPrice":1})");
        refused("booking statement: negative time", "bookingStatement",
            R"({"date":"2024-03-05","startTime":-1,"endTime":36000,"realPrice":1})");
        refused("booking statement: missing time", "bookingStatement",
            R"({"date":"2024-03-05","endTime":36000,"realPrice":1})");
        refused("booking statement: missing price", "bookingStatement",
            R"({"date":"2024-03-05","startTime":0,"endTime":36000})");

        // The expected stamps all fit one rule: at nine characters or more, the last nine are
        // dropped and the T becomes a space. "2024-03-05T14:30:00+08:00" gives "2024-03-05 14:30",
        // "123456789" gives "", thirteen digits give four, and "2024" is kept.
        row("issuing: stamp cut, price to two decimals", "issuingCard",
            R"({"realname":"张三","mobile":"13812345678","cardId":"C1","cardTypeName":"次卡","price":100,"initialNum":10,"leftnumUnits":"10次","paymentType":"现金","datetimeStart":"2024-03-05T14:30:00+08:00","creator":"管理员","remark":""})",
            {{"realname", "张三"}, {"price", "100.00"}, {"initialNum", "10"}, {"leftnumUnits", "10次"},
                {"datetimeStart", "2024-03-05 14:30"}, {"remark", ""}});
        row("issuing: short stamp kept", "issuingCard", R"({"price":1,"datetimeStart":"2024"})",
            {{"datetimeStart", "2024"}});
        row("issuing: missing stamp reads null", "issuingCard", R"({"price":1})", {{"datetimeStart", "null"}});
        row("issuing: nine characters leave nothing", "issuingCard", R"({"price":1,"datetimeStart":"123456789"})",
            {{"datetimeStart", ""}});
        row("issuing: numeric stamp", "issuingCard", R"({"price":1,"datetimeStart":1709620200000})",
            {{"datetimeStart", "1709"}});
        // price must be numeric; a word refuses the record.
        refused("issuing: price not a number", "issuingCard", R"({"price":"免费"})");

        // oldNum always takes two decimals, but for a count unit the recharge and the balance
        // after it are whole numbers. Stamps are cut the same way as when issuing a card.
        row("recharge of a count card", "rechargeCard",
            R"({"realName":"张三","oldNum":5,"rechargeNum":10,"unit":"次","expiredDate":"2025-03-05T00:00:00+08:00","createTime":"2024-03-05T14:30:00+08:00"})",
            {{"oldNum", "5.00"}, {"rechargeNum", "10"}, {"balanceAfter", "15"}, {"unit", "次"},
                {"expiredDate", "2025-03-05 00:00"}, {"createTime", "2024-03-05 14:30"}});
        row("recharge of a stored-value card", "rechargeCard", R"({"oldNum":5,"rechargeNum":10,"unit":"元"})",
            {{"oldNum", "5.00"}, {"rechargeNum", "10.00"}, {"balanceAfter", "15.00"}});
        // The 小时 recharge 2.5 shows as "3". The balance adds what is shown, so 5.5 plus 3 is 8.5
        // and rounds to "9", where the raw sum 5.5 plus 2.5 would give 8.
        row("recharge: count rounded, total of what is shown", "rechargeCard",
            R"({"oldNum":5.5,"rechargeNum":2.5,"unit":"小时"})",
            {{"oldNum", "5.50"}, {"rechargeNum", "3"}, {"balanceAfter", "9"}});
        // oldNum is required, and a recharge amount must be a number.
        refused("recharge: missing old balance", "rechargeCard", R"({"rechargeNum":10,"unit":"元"})");
        refused("recharge: text amount", "rechargeCard", R"({"oldNum":1,"rechargeNum":"十","unit":"元"})");

        // The change is after minus before, so 80 minus 100 gives "-20.00" for 元. A zero or
        // positive change gets a plus sign.
        row("balance change: fell", "accountChange",
            R"({"id":1,"cardTypeId":2,"cardId":"C1","realName":"张三","leftNumBefore":100,"leftNumAfter":80,"unit":"元","createTime":"2024-03-05T14:30:00+08:00","cratetor":"管理员","remark":"调整"})",
            {{"realName", "张三"}, {"leftNumAfter", "80.00"}, {"changeText", "-20.00"},
                {"createTime", "2024-03-05 14:30"}, {"cratetor", "管理员"}});
        row("balance change: rose", "accountChange", R"({"leftNumBefore":80,"leftNumAfter":100,"unit":"元"})",
            {{"changeText", "+20.00"}, {"leftNumAfter", "100.00"}});
        // Unchanged balances show "+0" for a count and "+0.00" for money, following the unit's
        // format.
        row("balance change: unchanged count", "accountChange", R"({"leftNumBefore":3,"leftNumAfter":3,"unit":"次"})",
            {{"changeText", "+0"}, {"leftNumAfter", "3"}});
        row("balance change: unchanged money", "accountChange", R"({"leftNumBefore":3,"leftNumAfter":3,"unit":"元"})",
            {{"changeText", "+0.00"}});
        row("balance change: no name", "accountChange", R"({"leftNumBefore":1,"leftNumAfter":1,"unit":"次"})",
            {{"realName", kNone}});
        // realName may be missing but not a number, and leftNumBefore is required.
        refused("balance change: numeric name", "accountChange",
            R"({"realName":7,"leftNumBefore":1,"leftNumAfter":1,"unit":"次"})");
        refused("balance change: missing balance before", "accountChange", R"({"leftNumAfter":1,"unit":"次"})");

        // returnNum follows the unit, "2" for 次 and "2.00" for 元, while returnMoney always takes
        // two decimals.
        row("return of a count card", "returnCard",
            R"({"realName":"张三","returnNum":2,"unit":"次","returnMoney":50,"returnTime":"2024-03-05T14:30:00+08:00","operator":"前台"})",
            {{"returnNum", "2"}, {"returnMoney", "50.00"}, {"returnTime", "2024-03-05 14:30"}, {"operator", "前台"}});
        row("return of a stored-value card", "returnCard", R"({"returnNum":2,"unit":"元","returnMoney":2})",
            {{"returnNum", "2.00"}});
        // returnMoney is required; without it the record is refused.
        refused("return: missing money", "returnCard", R"({"returnNum":2,"unit":"元"})");

        // Expiry stamps keep only their first ten characters, while createTime is cut as on other
        // statements. Extra keys such as orderId are ignored.
        row("extension: dates of stamps", "extendCard",
            R"({"id":3,"cardId":"C1","delayDays":30,"expirydateBefore":"2024-03-05T14:30:00+08:00","expirydateAfter":"2024-04-04T14:30:00+08:00","money":30,"cratetor":"管理员","createTime":"2024-03-05T14:30:00+08:00","payMethod":"现金","cardTypeId":1,"customerId":2,"orderId":3})",
            {{"id", "3"}, {"delayDays", "30"}, {"expirydateBefore", "2024-03-05"}, {"expirydateAfter", "2024-04-04"},
                {"money", "30.00"}, {"createTime", "2024-03-05 14:30"}, {"payMethod", "现金"}});
        // An expiry text shorter than ten characters is kept whole, and a missing one reads as
        // "null".
        row("extension: short dates kept", "extendCard", R"({"expirydateBefore":"2024-3-5","money":0})",
            {{"expirydateBefore", "2024-3-5"}, {"expirydateAfter", "null"}});
        // money must be a number, so null refuses the record.
        refused("extension: fee not a number", "extendCard", R"({"money":null})");

        // orderType is mapped to a label: 1 办卡, 2 充值 (as a number or text), 3 延期 and 4 订场.
        // Anything else, including a missing kind or the real 1.0, reads 退卡.
        row("bill: booking", "bill",
            R"({"time":"2024-03-05T14:30:00+08:00","orderId":"O1","orderType":4,"money":88,"payTypeName":"微信","realname":"张三","mobile":"13812345678","operator":"前台"})",
            {{"time", "2024-03-05 14:30"}, {"orderId", "O1"}, {"orderType", "订场"}, {"money", "88.00"},
                {"operator", "前台"}});
        row("bill: card issue", "bill", R"({"orderType":1,"money":1})", {{"orderType", "办卡"}});
        row("bill: recharge as text", "bill", R"({"orderType":"2","money":1})", {{"orderType", "充值"}});
        row("bill: extension", "bill", R"({"orderType":3,"money":1})", {{"orderType", "延期"}});
        row("bill: other kind is a return", "bill", R"({"orderType":5,"money":1})", {{"orderType", "退卡"}});
        row("bill: no kind is a return", "bill", R"({"money":1})", {{"orderType", "退卡"}, {"orderId", kNone}});
        row("bill: real kind is a return", "bill", R"({"orderType":1.0,"money":1})", {{"orderType", "退卡"}});
        // orderId is optional but must be text when present, and money must be numeric.
        refused("bill: numeric order id", "bill", R"({"orderId":12,"money":1})");
        refused("bill: money not a number", "bill", R"({"money":"x"})");

        row("news: every field", "news",
            R"({"id":1,"type":2,"title":"新馆开业","imgs":"https://example.com/a.png","desc":"简介","link":"https://example.com/n/1","date":"2024-03-05"})",
            {{"title", "新馆开业"}, {"imgs", "https://example.com/a.png"}, {"desc", "简介"},
                {"link", "https://example.com/n/1"}, {"date", "2024-03-05"}});
        // A null link and a missing imgs both read as absent, while a number in a text field
        // refuses the record.
        row("news: no link", "news", R"({"title":"标题","link":null})", {{"link", kNone}, {"imgs", kNone}});
        refused("news: numeric date", "news", R"({"title":"标题","date":20240305})");
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating a Qt application object. The .moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestRecords)
#include "test_records.moc"
