/*
 * Drives the booking routes for single bookings, fixed weekday bookings and a member's card list
 * against a running service, signing in as the admin before each test. Each test builds a form
 * body from defaults plus overrides through withChanges, posts it, and checks the reply code and
 * info text. It then reads the written rows straight from the database through rows, row and
 * value, and the day's grid through lastOrderOf. Refusal tests take a ledger snapshot of order
 * statuses and card balances before and after the request, so a refused request must change
 * neither.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

#include <algorithm>

// The booking forms' paths on the demo organisation, on Tuesday 2024-03-05 at
// 10:00: a member's cards, booking the selected slots (walk-in or member, by
// a method or from a card, paid or not, an extension), fixed bookings by
// weekday, each refusal, and the rows that the statements, bills, figures
// and card balances are read from.

namespace {

// The demo organisation's ids: badminton (hourly 08:00 to 22:00, grounds 1
// to 6, 50 an hour before noon and 80 after, members 40 and 64), tennis
// (half-hourly, grounds 7 and 8, at least two slots); 陈先生 (1) holds
// VIP0001 (500元储值卡, type 1, 500 left), C0002 (10次卡, type 3, 30 a
// visit, 10 left) and H0003; 林女士 (2) holds VIP0004 (used up), C0005 (6
// left) and H0006 (returned). Methods: 现金 1, 微信 2, 银行卡 4 (off).
const QString kBadminton = QStringLiteral("1");
// Project ids are kept as strings because they are only ever sent as form values.
const QString kTennis = QStringLiteral("2");

// Each change overwrites the value of every field with the same key, so the key keeps its position
// in the form. A key that is not yet there is appended at the end. Changes are applied in order,
// so a later change to the same key wins. For example, single({{"count", "1"}}) keeps count in
// place, while an unknown key such as "price" would be added last.
Fields withChanges(Fields fields, const Fields &changes)
{
    for (const auto &[key, value] : changes) {
        bool found = false;
        for (auto &field : fields) {
            if (field.first == key) {
                field.second = value;
                found = true;
            }
        }
        if (!found)
            fields.append({key, value});
    }
    return fields;
}

// A walk-in paying cash at once for 3号场 from 10:00 to 12:00, in the keys
// and order the booking form sends; `changes` replace or add keys.
Fields single(const Fields &changes = {})
{
    // Times are seconds after midnight: 36000 is 10:00 and 43200 is 12:00. That makes two hourly
    // slots, which matches count 2 and duration 60. standardPrice 100 is two morning hours at 50.
    // statusId 2 books and pays at once.
    const Fields body = {{"groundId", "3"}, {"customerType", "0"}, {"customerId", ""}, {"cardId", ""},
        {"projectid", kBadminton}, {"date", "2024-03-05"}, {"startTime", "36000"}, {"endTime", "43200"}, {"payId", "1"},
        {"standardPrice", "100.00"}, {"realPrice", ""}, {"statusId", "2"}, {"name", "赵先生"},
        {"mobile", "13800001111"}, {"fixedBooking", "0"}, {"cardTypeId", ""}, {"remark", "散客"}, {"count", "2"},
        {"duration", "60"}};
    // Applying the changes last lets every test start from this walk-in and alter only what it
    // exercises.
    return withChanges(body, changes);
}

// 陈先生 paying from VIP0001.
const Fields kMemberByCard = {{"customerType", "1"}, {"customerId", "1"}, {"cardId", "VIP0001"}, {"payId", ""},
    {"cardTypeId", "1"}, {"name", "陈先生"}, {"mobile", "13700003333"}};

// 4号场 from 18:00 to 20:00 on the Mondays, Wednesdays and Fridays of the
// next two weeks, for a walk-in, as the fixed-booking form sends it.
Fields batch(const Fields &changes = {})
{
    // 64800 is 18:00 and 72000 is 20:00. weeks lists weekday numbers joined by underscores. From
    // 2024-03-06 to 2024-03-19 there are six such days. statusId 1 leaves every order unpaid.
    const Fields body = {{"customerId", ""}, {"name", "吴女士"}, {"mobile", "13700005555"}, {"startDate", "2024-03-06"},
        {"endDate", "2024-03-19"}, {"customerType", "0"}, {"cardId", ""}, {"weeks", "1_3_5"}, {"groundId", "4"},
        {"startTime", "64800"}, {"endTime", "72000"}, {"price", ""}, {"remark", "每周固定"}, {"projectid", kBadminton},
        {"statusId", "1"}, {"count", "4.0"}, {"duration", "60"}};
    return withChanges(body, changes);
}

// JSON strings are returned as they are, and any other value as its JSON text, so a number 500
// becomes "500" and null becomes "null". Comparisons therefore do not depend on whether the
// service sends a field as a number or a string.
QString text(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

// ServiceTestBed is inherited privately for the service lifecycle, m_client, m_fixture, the
// service clock m_now and direct database access. This class adds the sign-in token and SQL
// helpers that read and write rows without going through the service.
class BookingFormRoutesTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // If starting the service recorded a failure, sign-in is skipped. QTest still runs the
        // function body, so the early return prevents requests to a service that is not up.
        startService();
        if (QTest::currentTestFailed())
            return;
        // Every request helper below sends this token, so a failed sign-in has to stop the test
        // here.
        m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
        QVERIFY(!m_token.isEmpty());
    }

    // Runs after every test function and after every data row, so each row gets its own service
    // run.
    void cleanup() { stopService(); }

    // Only the cards that can pay today, by number, with unit and balance.
    void aMembersCards()
    {
        // Ending H0003 the day before the demo day makes it expired, so the card list must leave
        // it out while keeping the count card C0002.
        exec("UPDATE cards SET end_date = '2024-03-04' WHERE card_no = 'H0003'");
        // Formats each card as "number type-name balance unit", for example "VIP0001 500元储值卡
        // 500元". The list order the service returns is therefore part of the comparison.
        const auto numbers = [this](const QString &customer) {
            const Json reply
                = m_client->get(QStringLiteral("/booking/get_customer_cardlist"), {{"id", customer}}, m_token);
            QStringList cards;
            for (const Json &card : reply["info"])
                cards.append(QStringLiteral("%1 %2 %3%4")
                                 .arg(text(card["cardId"]), text(card["cardTypeName"]), text(card["leftNum"]),
                                     text(card["unit"])));
            return cards;
        };
        QCOMPARE(numbers("1"), (QStringList {"VIP0001 500元储值卡 500元", "C0002 10次卡 10次"}));
        // Customer 2's used-up VIP0004 and returned H0006 are both left out. Only C0005, with 6
        // visits left, can pay.
        QCOMPARE(numbers("2"), (QStringList {"C0005 10次卡 6次"}));
        const Json card
            = m_client->get(QStringLiteral("/booking/get_customer_cardlist"), {{"id", "1"}}, m_token)["info"][0];
        QCOMPARE(text(card["endTime"]), QStringLiteral("2025-03-05"));
        // cardTypeId must arrive as a JSON integer, not a numeric string.
        QVERIFY(card["cardTypeId"].is_number_integer());

        const QByteArray second = registerSecondOrganisation();
        QVERIFY(!second.isEmpty());
        // The second organisation asks for customer 1, who belongs to the demo organisation, and
        // this organisation asks for the unknown customer 99. Both must get the same 404 and
        // message, so a foreign member cannot be told apart from a missing one.
        for (const QByteArray &token : {second, m_token}) {
            const Json unknown = m_client->get(
                QStringLiteral("/booking/get_customer_cardlist"), {{"id", token == m_token ? "99" : "1"}}, token);
            QCOMPARE(codeOf(unknown), 404);
            QCOMPARE(infoText(unknown), QStringLiteral("未找到该会员"));
        }
    }

    // A walk-in paid in cash: a paid order at the standard price under the
    // method, in the day's grid, the bills and the day's income.
    void aWalkInPaidInCash()
    {
        const Json reply = post("/booking/single_booking", single());
        QCOMPARE(codeOf(reply), 200);
        // row returns each column as a string. real_price 100 prints without decimals, and card_id
        // IS NULL yields "1". paid_at and created_at must both equal the service clock in epoch
        // seconds.
        QCOMPARE(row("SELECT status, real_price, price, payment_id, card_id IS NULL, paid_at, operator_id, created_at, "
                     "fixed_booking, customer_type, customer_name, remark FROM orders ORDER BY id DESC LIMIT 1"),
            (QStringList {"2", "100", "100", "1", "1", stamp(), "1", stamp(), "0", "0", "赵先生", "散客"}));
        // The same order must also appear in the grid for ground 3 with the booked times and the
        // walk-in's name.
        const Json order = lastOrderOf("2024-03-05", "3");
        QCOMPARE(order["statusId"].get<int>(), 2);
        QCOMPARE(order["startTime"].get<int>(), 36000);
        QCOMPARE(order["endTime"].get<int>(), 43200);
        QCOMPARE(text(order["realName"]), QStringLiteral("赵先生"));

        // Empty dates ask for bills of any day, page 0 of size 50. The loop passes if any bill
        // carries the walk-in's name and money "100".
        const Json bills = m_client->get(QStringLiteral("/finance/get_bill_list"),
            {{"type", "0"}, {"startDate", ""}, {"endDate", ""}, {"page", "0"}, {"pageSize", "50"}}, m_token)["info"];
        bool billed = false;
        for (const Json &bill : bills["list"])
            billed = billed || (text(bill["realname"]) == QStringLiteral("赵先生") && text(bill["money"]) == "100");
        QVERIFY(billed);

        // The typed fee is what is charged.
        QCOMPARE(codeOf(post("/booking/single_booking",
                     single({{"groundId", "4"}, {"startTime", "43200"}, {"endTime", "46800"}, {"count", "1"},
                         {"realPrice", "66.5"}, {"payId", "2"}}))),
            200);
        QCOMPARE(value("SELECT real_price FROM orders ORDER BY id DESC LIMIT 1"), QStringLiteral("66.5"));
    }

    // From a card: its charge-rule amount in its unit, taken from the card at
    // once; what the grid shows as the fee is the card's debit.
    void aMemberPaysFromACard_data()
    {
        // Each row gives the body changes, the card paid from, the expected card_debit and
        // real_price, and the card's balance afterwards.
        QTest::addColumn<Fields>("changes");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("worth");
        QTest::addColumn<QString>("left");
        // 12:00 begins the afternoon's period: both hours are afternoon hours.
        QTest::addRow("stored value, member price 64 twice") << Fields {} << "VIP0001"
                                                             << "128"
                                                             << "128"
                                                             << "372";
        // The typed fee replaces the member price as the debit, so VIP0001 keeps 500 - 99.5 =
        // 400.5.
        QTest::addRow("stored value, the fee typed") << Fields {{"realPrice", "99.5"}} << "VIP0001"
                                                     << "99.5"
                                                     << "99.5"
                                                     << "400.5";
        // Two hourly slots take 2 visits from C0002. They are worth 2 × 30 = 60, and 10 - 2 = 8
        // visits are left.
        QTest::addRow("count card, one visit an hour at 30 a visit")
            << Fields {{"cardId", "C0002"}, {"cardTypeId", "3"}} << "C0002"
            << "2"
            << "60"
            << "8";
    }

    void aMemberPaysFromACard()
    {
        QFETCH(Fields, changes);
        QFETCH(QString, card);
        QFETCH(QString, debit);
        QFETCH(QString, worth);
        QFETCH(QString, left);
        const Fields body
            = withChanges(withChanges(single({{"startTime", "43200"}, {"endTime", "50400"}}), kMemberByCard), changes);
        const Json reply = post("/booking/single_booking", body);
        QCOMPARE(codeOf(reply), 200);
        // The join gives the card's number. payment_id IS NULL must be "1" because a card payment
        // carries no method.
        QCOMPARE(row("SELECT o.status, o.card_debit, o.real_price, o.payment_id IS NULL, c.card_no, o.customer_id, "
                     "o.paid_at FROM orders o JOIN cards c ON c.id = o.card_id ORDER BY o.id DESC LIMIT 1"),
            (QStringList {"2", debit, worth, "1", card, "1", stamp()}));
        QCOMPARE(value(QStringLiteral("SELECT left_num FROM cards WHERE card_no = '%1'").arg(card)), left);
        const Json order = lastOrderOf("2024-03-05", "3");
        // The grid shows the card debit as the fee: 2 for the count card, not 60. The empty payid
        // compares equal to the null QString.
        QCOMPARE(text(order["realPrice"]), debit);
        QCOMPARE(text(order["cardId"]), card);
        QCOMPARE(text(order["payid"]), QString());
    }

    // Unpaid ("1"): nothing taken yet, from a card or otherwise; cancelling
    // it gives the card nothing back.
    void anUnpaidBookingWaitsForCheckout()
    {
        // The default 10:00 to 12:00 lies before noon, so the member price is 40 twice = 80. It is
        // recorded as card_debit, but the card balance is not touched.
        QCOMPARE(codeOf(post("/booking/single_booking", withChanges(single({{"statusId", "1"}}), kMemberByCard))), 200);
        QCOMPARE(row("SELECT status, paid_at IS NULL, card_debit, real_price FROM orders ORDER BY id DESC LIMIT 1"),
            (QStringList {"1", "1", "80", "80"}));
        QCOMPARE(value("SELECT left_num FROM cards WHERE card_no = 'VIP0001'"), QStringLiteral("500"));
        const QString id = value("SELECT id FROM orders ORDER BY id DESC LIMIT 1");
        // Cancelling the unpaid order through the statement route, with no method, must leave
        // VIP0001 at 500 because nothing was taken.
        QCOMPARE(codeOf(post("/statement/cancel_consume", {{"id", id}, {"payId", ""}})), 200);
        QCOMPARE(value("SELECT left_num FROM cards WHERE card_no = 'VIP0001'"), QStringLiteral("500"));

        // An unpaid walk-in keeps the chosen method 2 and the standard price 100, but has no
        // paid_at.
        QCOMPARE(codeOf(post("/booking/single_booking", single({{"statusId", "1"}, {"payId", "2"}}))), 200);
        QCOMPARE(row("SELECT status, paid_at IS NULL, payment_id, real_price FROM orders ORDER BY id DESC LIMIT 1"),
            (QStringList {"1", "1", "2", "100"}));
    }

    // The answer names what was done: an extension is no new booking.
    void eachKindOfBookingIsAnsweredAsWhatItIs_data()
    {
        QTest::addColumn<Fields>("body");
        QTest::addColumn<QString>("answer");
        QTest::addRow("left for checkout") << single({{"statusId", "1"}}) << "预订成功";
        // The default body pays at once (statusId 2).
        QTest::addRow("paid at once") << single() << "预订并付款成功";
        // 1号场 has an unpaid order from 14:00 to 15:00.
        QTest::addRow("an extension") << single(
            {{"groundId", "1"}, {"startTime", "54000"}, {"endTime", "57600"}, {"count", "1"}, {"statusId", "3"}})
                                      << "加时成功";
    }

    void eachKindOfBookingIsAnsweredAsWhatItIs()
    {
        QFETCH(Fields, body);
        QFETCH(QString, answer);
        const Json reply = post("/booking/single_booking", body);
        QCOMPARE(codeOf(reply), 200);
        QCOMPARE(infoText(reply), answer);
        // Finds statusId in the body. The stored status must be exactly what was sent (1, 2 or 3).
        // Every body here comes from single, which always has that key, so the iterator is never
        // end.
        const auto status = std::find_if(
            body.cbegin(), body.cend(), [](const auto &field) { return field.first == QLatin1String("statusId"); });
        QCOMPARE(value("SELECT status FROM orders ORDER BY id DESC LIMIT 1"), status->second);
    }

    // An extension starts where a standing order of the ground ends and may
    // be a single slot of a project whose minimum is more.
    void anExtension()
    {
        // 1号场 has an unpaid order from 14:00 to 15:00.
        const Fields extension = single({{"groundId", "1"}, {"startTime", "54000"}, {"endTime", "57600"},
            {"count", "1"}, {"statusId", "3"}, {"realPrice", ""}, {"remark", ""}});
        // The extension runs 15:00 to 16:00 on ground 1, starting exactly where the 14:00 to 15:00
        // order ends.
        QCOMPARE(codeOf(post("/booking/single_booking", extension)), 200);
        QCOMPARE(value("SELECT status FROM orders ORDER BY id DESC LIMIT 1"), QStringLiteral("3"));
        // After the first extension ground 1 is booked until 16:00. Moving to 17:00 to 18:00
        // leaves an hour's gap, so no order ends where this one starts.
        const Json detached
            = post("/booking/single_booking", withChanges(extension, {{"startTime", "61200"}, {"endTime", "64800"}}));
        QCOMPARE(codeOf(detached), 400);
        QCOMPARE(infoText(detached), QStringLiteral("加时须紧接在该场地的订单之后"));
    }

    void singleBookingRefusals_data()
    {
        QTest::addColumn<Fields>("body");
        QTest::addColumn<QString>("message");
        // The shared member body that the card rows below alter.
        const Fields member = withChanges(single(), kMemberByCard);
        // 14:00 to 16:00 on ground 1 overlaps the unpaid 14:00 to 15:00 order.
        QTest::addRow("a booked slot") << single({{"groundId", "1"}, {"startTime", "50400"}, {"endTime", "57600"}})
                                       << "该时段已被预订";
        QTest::addRow("a locked slot") << single({{"groundId", "6"}}) << "该时段已锁场";
        // 09:00 to 11:00 began an hour before the 10:00 clock.
        QTest::addRow("a slot begun more than a minute ago")
            << single({{"startTime", "32400"}, {"endTime", "39600"}}) << "该时段已过期";
        QTest::addRow("a past day") << single({{"date", "2024-03-04"}}) << "该时段已过期";
        // 10:30 to 12:30 falls between the hourly columns.
        QTest::addRow("off the columns") << single({{"startTime", "37800"}, {"endTime", "45000"}})
                                         << "预订时段不在场地的可预订时段内";
        // The 23:00 start lies after the 22:00 close. endTime 0 is how the form sends midnight.
        QTest::addRow("after closing") << single({{"startTime", "82800"}, {"endTime", "0"}, {"count", "1"}})
                                       << "预订时段不在场地的可预订时段内";
        QTest::addRow("an end before the start")
            << single({{"startTime", "43200"}, {"endTime", "36000"}}) << "预订时段不在场地的可预订时段内";
        // Two hourly slots sent with count 3.
        QTest::addRow("a count that is not the slots") << single({{"count", "3"}}) << "预订场次与时段不符";
        QTest::addRow("another slot length") << single({{"duration", "30"}}) << "时段长度与项目不符";
        QTest::addRow("a ground of another project") << single({{"groundId", "7"}}) << "场地不存在";
        QTest::addRow("an unknown project") << single({{"projectid", "99"}}) << "项目不存在";
        // 12:30 to 13:00 is one tennis half-hour on ground 7, fewer than the project's minimum of
        // two.
        QTest::addRow("below the minimum") << single({{"projectid", kTennis}, {"groundId", "7"}, {"startTime", "45000"},
            {"endTime", "46800"}, {"count", "1"}, {"duration", "30"}})
                                           << "所选时段未达到最低起订场数";
        QTest::addRow("neither a method nor a card") << single({{"payId", ""}}) << "请选择支付方式";
        // Method 4 exists but is switched off, and it is refused with the same message as no
        // method at all.
        QTest::addRow("a method switched off") << single({{"payId", "4"}}) << "请选择支付方式";
        QTest::addRow("a walk-in without a name") << single({{"name", ""}}) << "请输入姓名";
        QTest::addRow("a walk-in without a mobile") << single({{"mobile", ""}}) << "请输入手机号";
        QTest::addRow("a fee below zero")
            << single({{"realPrice", "-5"}}) << "预订费用须为0到99999999.99之间的数字，最多两位小数";
        QTest::addRow("a fee that is no number")
            << single({{"realPrice", "1e3"}}) << "预订费用须为0到99999999.99之间的数字，最多两位小数";
        QTest::addRow("an unknown member") << withChanges(member, {{"customerId", "99"}}) << "未找到该会员";
        QTest::addRow("another member's card") << withChanges(member, {{"cardId", "VIP0004"}}) << "会员卡与会员不符";
        QTest::addRow("a card of another type") << withChanges(member, {{"cardTypeId", "3"}}) << "会员卡与会员不符";
        // Card type ids must match the card, so these rows set each card's own type to reach the
        // status and balance checks.
        QTest::addRow("a returned card") << withChanges(
            member, {{"customerId", "2"}, {"cardId", "H0006"}, {"cardTypeId", "4"}})
                                         << "该会员卡已停用";
        QTest::addRow("a used-up card") << withChanges(
            member, {{"customerId", "2"}, {"cardId", "VIP0004"}, {"cardTypeId", "2"}})
                                        << "会员卡余额不足";
        // The typed fee 7 asks for more than the 6 visits C0005 has left.
        QTest::addRow("more visits than the card holds")
            << withChanges(member, {{"customerId", "2"}, {"cardId", "C0005"}, {"cardTypeId", "3"}, {"realPrice", "7"}})
            << "会员卡余额不足";
        // -1 is not a status a booking may be created with, so it fails as a format error.
        QTest::addRow("a status of no booking") << single({{"statusId", "-1"}}) << "参数格式错误：statusId";
    }

    // Refused with the message, and nothing written: no order, no card debited.
    void singleBookingRefusals()
    {
        QFETCH(Fields, body);
        QFETCH(QString, message);
        // The ledger covers every order's status and every card's balance, so any new order or
        // debit would change it.
        const QStringList before = ledger();
        const Json reply = post("/booking/single_booking", body);
        QVERIFY(codeOf(reply) >= 400);
        QCOMPARE(infoText(reply), message);
        QCOMPARE(ledger(), before);
    }

    void anExpiredCardIsRefused()
    {
        // VIP0001 ended the day before the demo day.
        exec("UPDATE cards SET end_date = '2024-03-04' WHERE card_no = 'VIP0001'");
        const Json reply = post("/booking/single_booking", withChanges(single(), kMemberByCard));
        QCOMPARE(infoText(reply), QStringLiteral("该会员卡已过期"));
    }

    // Another organisation books nothing on this one's grounds or members.
    void anotherOrganisationBooksNothingHere()
    {
        const QByteArray second = registerSecondOrganisation();
        QVERIFY(!second.isEmpty());
        // The demo ids mean nothing to the second organisation: project 1 is refused as unknown,
        // the fixed booking gets 404, and a request with no token gets 401.
        QCOMPARE(infoText(m_client->post(QStringLiteral("/booking/single_booking"), single(), second)),
            QStringLiteral("项目不存在"));
        QCOMPARE(codeOf(m_client->post(QStringLiteral("/booking/batch_booking"), batch(), second)), 404);
        QCOMPARE(codeOf(m_client->post(QStringLiteral("/booking/single_booking"), single(), QByteArray())), 401);
    }

    // Two weeks of Mondays, Wednesdays and Fridays: one fixed order a day on
    // those days only, marked fixed in the grid.
    void aFixedBookingOverTwoWeeks()
    {
        const Json reply = post("/booking/batch_booking", batch());
        QCOMPARE(codeOf(reply), 200);
        // Each order is flattened to one string. printf('%g') prints 200 rather than 200.0.
        // Filtering on dates after the demo day keeps only the fixed range.
        QCOMPARE(
            rows(
                "SELECT date || ' ' || start_secs || '-' || end_secs || ' ' || status || ' ' || fixed_booking "
                "|| ' ' || printf('%g', real_price) FROM orders WHERE customer_name = '吴女士' AND date > '2024-03-05' "
                "ORDER BY date"),
            (QStringList {"2024-03-06 64800-72000 1 1 200", "2024-03-08 64800-72000 1 1 200",
                "2024-03-11 64800-72000 1 1 200", "2024-03-13 64800-72000 1 1 200", "2024-03-15 64800-72000 1 1 200",
                "2024-03-18 64800-72000 1 1 200"}));
        // The grid carries the flag under both fixedBooking and fixed_booking, and both must be 1.
        const Json order = lastOrderOf("2024-03-11", "4");
        QCOMPARE(order["fixedBooking"].get<int>(), 1);
        QCOMPARE(order["fixed_booking"].get<int>(), 1);
        // 2024-03-12 is a Tuesday, which is not among 1_3_5, so ground 4 has no order that day.
        QVERIFY(lastOrderOf("2024-03-12", "4").is_null());
    }

    // Paid at once from the card, for the whole; otherwise with no method.
    void aFixedBookingPaidAtOnce()
    {
        // Typed price 50 a day over six days takes 300 from VIP0001, leaving 500 - 300 = 200.
        const Fields byCard = batch({{"customerType", "1"}, {"customerId", "1"}, {"cardId", "VIP0001"},
            {"name", "陈先生"}, {"statusId", "2"}, {"price", "50"}});
        QCOMPARE(codeOf(post("/booking/batch_booking", byCard)), 200);
        QCOMPARE(value("SELECT left_num FROM cards WHERE card_no = 'VIP0001'"), QStringLiteral("200"));
        QCOMPARE(
            rows(
                "SELECT DISTINCT status || ' ' || printf('%g', card_debit) || ' ' || (paid_at IS NOT NULL) FROM orders "
                "WHERE card_id IS NOT NULL AND fixed_booking = 1"),
            (QStringList {"2 50 1"}));
        // At the member price (64 twice a day, six days) the card cannot pay.
        const QStringList before = ledger();
        // Ground 5 from 16:00 to 18:00 with the price cleared costs the member price 64 × 2 × 6 =
        // 768, more than the 200 left. The whole batch must then be refused.
        const Json tooMuch = post("/booking/batch_booking",
            withChanges(byCard, {{"groundId", "5"}, {"startTime", "57600"}, {"endTime", "64800"}, {"price", ""}}));
        QCOMPARE(infoText(tooMuch), QStringLiteral("会员卡余额不足"));
        QCOMPARE(ledger(), before);

        // A paid walk-in fixed booking with no method stores status 2 with both payment_id and
        // card_id null.
        QCOMPARE(codeOf(post("/booking/batch_booking", batch({{"statusId", "2"}, {"groundId", "3"}}))), 200);
        QCOMPARE(rows("SELECT DISTINCT status || ' ' || (payment_id IS NULL) || ' ' || (card_id IS NULL) || ' ' || "
                      "printf('%g', real_price) FROM orders WHERE ground_id = 3 AND fixed_booking = 1 AND date > "
                      "'2024-03-05'"),
            (QStringList {"2 1 1 200"}));
    }

    void fixedBookingRefusals_data()
    {
        QTest::addColumn<Fields>("body");
        QTest::addColumn<QString>("message");
        // Weekday 2 from 2024-03-05 reaches the demo day itself, where 14:00 to 16:00 on ground 1
        // clashes with the 14:00 order. The message is prefixed with the clashing date.
        QTest::addRow("a taken day names its date") << batch({{"groundId", "1"}, {"startDate", "2024-03-05"},
            {"weeks", "2"}, {"startTime", "50400"}, {"endTime", "57600"}})
                                                    << "2024-03-05 该时段已被预订";
        QTest::addRow("a locked day names its date")
            << batch({{"groundId", "6"}, {"startDate", "2024-03-05"}, {"weeks", "2_3"}}) << "2024-03-05 该时段已锁场";
        // 2024-03-06 and 2024-03-07 are a Wednesday and a Thursday, so no Monday falls in the
        // range.
        QTest::addRow("a range without those weekdays")
            << batch({{"startDate", "2024-03-06"}, {"endDate", "2024-03-07"}, {"weeks", "1"}})
            << "所选日期范围内没有所选星期";
        QTest::addRow("no weekday") << batch({{"weeks", ""}}) << "请选择星期";
        QTest::addRow("a start before today") << batch({{"startDate", "2024-03-04"}}) << "开始日期不能早于今天";
        QTest::addRow("an end before the start") << batch({{"endDate", "2024-03-05"}}) << "结束日期不能早于开始日期";
        // 2024-03-06 to 2025-03-07 spans more than a year.
        QTest::addRow("more than a year") << batch({{"endDate", "2025-03-07"}}) << "日期范围不能超过一年";
        QTest::addRow("no end date") << batch({{"endDate", ""}}) << "请设置结束日期";
        // 18:30 is off the hourly columns.
        QTest::addRow("off the columns") << batch({{"startTime", "66600"}}) << "预订时段不在场地的可预订时段内";
        // C0005 belongs to customer 2, not customer 1.
        QTest::addRow("another member's card")
            << batch({{"customerType", "1"}, {"customerId", "1"}, {"cardId", "C0005"}}) << "会员卡与会员不符";
        QTest::addRow("a walk-in without a name") << batch({{"name", ""}}) << "请输入姓名";
    }

    // All or nothing: a refusal writes no day at all.
    void fixedBookingRefusals()
    {
        QFETCH(Fields, body);
        QFETCH(QString, message);
        const QStringList before = ledger();
        const Json reply = post("/booking/batch_booking", body);
        QVERIFY(codeOf(reply) >= 400);
        QCOMPARE(infoText(reply), message);
        QCOMPARE(ledger(), before);
    }

private:
    Json post(const char *path, const Fields &fields)
    {
        // Every request is sent as the signed-in admin of the demo organisation.
        return m_client->post(QString::fromUtf8(path), fields, m_token);
    }

    // The service clock in epoch seconds, which is what the service writes into paid_at and
    // created_at.
    QString stamp() const { return QString::number(m_now.toSecsSinceEpoch()); }

    // The newest order of a ground in the day's grid, or null.
    Json lastOrderOf(const QString &date, const QString &ground)
    {
        // Fetches the day's badminton grid and keeps the order with the highest orderId on that
        // ground. The result stays a null Json when the ground has no order.
        const Json day = m_client->get(QStringLiteral("/booking/get_booking_info"),
            {{"date", date}, {"projectId", kBadminton}}, m_token)["info"]["orders"];
        Json found;
        for (const Json &order : day) {
            if (text(order["groundId"]) == ground
                && (found.is_null() || order["orderId"].get<qint64>() > found["orderId"].get<qint64>()))
                found = order;
        }
        return found;
    }

    // Everything a booking may change: the orders and the cards' balances.
    QStringList ledger()
    {
        // UNION ALL keeps both halves in one list, so a new order, a changed status or a changed
        // balance all make it differ.
        return rows("SELECT 'order ' || id || ' ' || status FROM orders UNION ALL "
                    "SELECT 'card ' || card_no || ' ' || left_num FROM cards");
    }

    QStringList rows(const QString &sql)
    {
        QSqlQuery query(directDatabase());
        QStringList found;
        // A failing query yields the single entry "failed" and a warning, so a broken query cannot
        // pass by matching an empty list.
        if (!query.exec(sql)) {
            qWarning() << sql;
            return {QStringLiteral("failed")};
        }
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns.append(query.value(i).toString());
            // Columns are joined with '|' so that one string stands for one row.
            found.append(columns.join(QLatin1Char('|')));
        }
        return found;
    }

    QStringList row(const QString &sql)
    {
        const QStringList found = rows(sql);
        // Splits the first row back into its columns. The result is an empty list when nothing
        // matched.
        return found.isEmpty() ? QStringList() : found.first().split(QLatin1Char('|'));
    }

    // For a one-column query this is the first row's value, and an empty QString when no row
    // matched.
    QString value(const QString &sql) { return rows(sql).value(0); }

    void exec(const QString &sql)
    {
        QSqlQuery query(directDatabase());
        // A failed statement fails the current test and shows the SQL.
        QVERIFY2(query.exec(sql), qPrintable(sql));
    }

    // The admin's sign-in token, set in init and sent by post.
    QByteArray m_token;
};

QTEST_GUILESS_MAIN(BookingFormRoutesTest)
#include "test_booking_form_routes.moc"
