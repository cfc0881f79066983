/*
 * Drives the grid operations (locking slots and whole grounds, checkout, cancelling and
 * extensions) against the running service on the demo day. init signs in and reads the project ids
 * and the six ground ids from the settings routes, so tests name grounds by their index in
 * m_grounds. Requests are built by lock and extension and sent through post. Effects are read back
 * through the grid (lockedHours) and straight from the database (value, orderAt). cardOrder
 * inserts a member, a card and an unpaid card order, and stores the card's id in m_cardId, which
 * the balance checks then read.
 */
#include "service_fixture.h"
#include "service_test_client.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// The stand-in's operations on the booking grid: locking and unlocking slots
// and whole grounds, extending, checking out and cancelling a booking, each
// refusal, and the rows each leaves for the grid, the cards and the figures.
//
// The demo day (2024-03-05, the service's clock at 10:00) of the hourly
// project open 08:00 to 22:00: ground 1 has a paid walk-in 08:00-10:00 and an
// unpaid walk-in 14:00-15:00; ground 2 an unpaid member 10:00-12:00 and its
// extension 12:00-13:00; ground 4 an unpaid fixed booking 19:00-21:00;
// ground 5 is locked from 20:00, ground 6 all day.

namespace {

// Every request and query here is for this one day.
const QString kDay = QStringLiteral("2024-03-05");

// Each hour h becomes a "start-end" pair in seconds, and pairs are joined by commas. The end wraps
// modulo 24, so {16, 17} gives "57600-61200,61200-64800" and {23} gives "82800-0".
QString timesOf(std::initializer_list<int> hours)
{
    QStringList pairs;
    for (const int hour : hours)
        pairs.append(QStringLiteral("%1-%2").arg(hour * 3600).arg((hour + 1) % 24 * 3600));
    return pairs.join(QLatin1Char(','));
}

} // namespace

// Lets Fields be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Fields)

class BookingOperationsTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { stopService(); }

    void lockingAndUnlockingTheSelection();
    void lockRefusals_data();
    void lockRefusals();
    void aLockIsAllOrNothing();
    void aSlotListedTwiceIsLockedOnce();
    void theLastSlotOfTheDayEndsAtMidnight();
    void aWholeGroundLocksWhatIsFreeAndUnlocksTheDay();

    void checkingOutAWalkIn();
    void checkingOutFromACard_data();
    void checkingOutFromACard();
    void checkoutRefusals_data();
    void checkoutRefusals();
    void cardRefusalsLeaveTheOrderUnpaid_data();
    void cardRefusalsLeaveTheOrderUnpaid();

    void cancellingFreesTheSlot();
    void cancellingAPaidCardOrderGivesTheCardBack();
    void cancelRefusals_data();
    void cancelRefusals();

    void anExtensionFollowsItsOrder();
    void anExtensionToMidnight();
    void anExtensionIntoThePastIsRefused();
    void extensionRefusals_data();
    void extensionRefusals();

    void operationsStayInTheirOrganisation_data();
    void operationsStayInTheirOrganisation();

private:
    Json post(const QString &path, const Fields &fields) { return m_client->post(path, fields, m_token); }
    // Both lock routes take the same keys. statusId "1" locks and "0" unlocks. An empty project
    // falls back to the hourly project.
    Json lock(const QString &path, qint64 ground, const QString &status, const QString &times,
        const QString &project = QString())
    {
        return post(path,
            {{"groundId", QString::number(ground)}, {"date", kDay}, {"statusId", status},
                {"projectId", project.isEmpty() ? m_project : project}, {"times", times}});
    }
    // The hours of the ground locked on the demo day.
    QList<int> lockedHours(qint64 ground);
    QVariant value(const QString &sql);
    void exec(const QString &sql);
    qint64 orderAt(qint64 ground, int startHour);
    // A member with a card of `kind` holding `left`, and an unpaid order of
    // theirs paid from it on ground 3 at 15:00; the order's id.
    qint64 cardOrder(int kind, double left, int cardStatus = 1, const QString &endDate = QStringLiteral("2025-01-01"));
    Fields extension(qint64 ground, int startHour, int count, const QString &end = QString());

    // The sign-in token sent by post.
    QByteArray m_token;
    // The hourly project's id and the tennis project's id, read in init.
    QString m_project;
    QString m_tennis;
    // The hourly project's grounds in the order get_venue_list returns them.
    QList<qint64> m_grounds;
    // The card created by the last cardOrder call, 0 until one is made.
    qint64 m_cardId = 0;
};

void BookingOperationsTest::init()
{
    startService();
    if (QTest::currentTestFailed())
        return;
    m_token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!m_token.isEmpty());
    // Takes the first project as the hourly one and the second as tennis, as the settings route
    // lists them.
    const Json projects = m_client->get(QStringLiteral("/setting/get_project"), {}, m_token)["info"];
    QVERIFY(projects.size() >= 2);
    m_project = QString::number(projects[0]["id"].get<qint64>());
    m_tennis = QString::number(projects[1]["id"].get<qint64>());
    // Cleared so the list holds only the grounds read for this test.
    m_grounds.clear();
    const Json grounds = m_client->get(
        QStringLiteral("/setting/get_venue_list"), {{"projectid", m_project}, {"search", QString()}}, m_token);
    for (const Json &ground : grounds["info"])
        m_grounds.append(ground["id"].get<qint64>());
    // The tests index grounds 0 to 5, so exactly six must be listed.
    QCOMPARE(m_grounds.size(), 6);
}

QList<int> BookingOperationsTest::lockedHours(qint64 ground)
{
    QList<int> hours;
    const Json day = m_client->get(
        QStringLiteral("/booking/get_booking_info"), {{"date", kDay}, {"projectId", m_project}}, m_token);
    // Lock entries come under occupys. Each startTime in seconds is turned into its hour, for
    // example 57600 into 16.
    for (const Json &lock : day["info"]["occupys"]) {
        if (lock["groundId"].get<qint64>() == ground)
            hours.append(int(lock["startTime"].get<qint64>() / 3600));
    }
    return hours;
}

QVariant BookingOperationsTest::value(const QString &sql)
{
    QSqlQuery query(directDatabase());
    // A failed query or an empty result gives an invalid QVariant, which toInt and toLongLong turn
    // into 0.
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

void BookingOperationsTest::exec(const QString &sql)
{
    QSqlQuery query(directDatabase());
    // On failure the driver's error text is shown.
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

qint64 BookingOperationsTest::orderAt(qint64 ground, int startHour)
{
    // Matches the order whatever its status, and gives 0 when the ground has no order starting at
    // that hour.
    return value(QStringLiteral("SELECT id FROM orders WHERE ground_id = %1 AND date = '%2' AND start_secs = %3")
                     .arg(ground)
                     .arg(kDay)
                     .arg(startHour * 3600))
        .toLongLong();
}

qint64 BookingOperationsTest::cardOrder(int kind, double left, int cardStatus, const QString &endDate)
{
    // The new customer's id is taken as the largest id afterwards.
    exec(QStringLiteral("INSERT INTO customers (org_id, realname, mobile, created_at) VALUES (1, '赵会员', "
                        "'13900009999', 0)"));
    const qint64 customer = value(QStringLiteral("SELECT max(id) FROM customers")).toLongLong();
    // Uses the first active card type of the requested kind.
    const qint64 type = value(
        QStringLiteral("SELECT id FROM card_types WHERE kind = %1 AND status = 1 ORDER BY id LIMIT 1").arg(kind))
                            .toLongLong();
    // The card number is KV followed by the customer id. It is valid from 2024-01-01 to endDate,
    // with the given status and balance.
    exec(QStringLiteral("INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, start_date, end_date, "
                        "left_num, created_at) VALUES (1, 'KV%1', %2, %3, %4, '2024-01-01', '%5', %6, 0)")
             .arg(customer)
             .arg(type)
             .arg(customer)
             .arg(cardStatus)
             .arg(endDate)
             .arg(left));
    m_cardId = value(QStringLiteral("SELECT max(id) FROM cards")).toLongLong();
    // The order runs 15:00 to 16:00 (54000 to 57600) on the third ground at 80. It is unpaid, has
    // card_id set and no payment_id, so checkout has to pay it from the card.
    exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_id, customer_type, date, start_secs, "
                        "end_secs, price, real_price, status, card_id, created_at) VALUES (1, %1, %2, 1, '%3', 54000, "
                        "57600, 80, 80, 1, %4, 0)")
             .arg(m_grounds.at(2))
             .arg(customer)
             .arg(kDay)
             .arg(m_cardId));
    return value(QStringLiteral("SELECT max(id) FROM orders")).toLongLong();
}

Fields BookingOperationsTest::extension(qint64 ground, int startHour, int count, const QString &end)
{
    // A walk-in extension paid by method 1, with standard price 80 per slot. The end defaults to
    // startHour + count hours, and `end` overrides it, for example with "0" for midnight.
    return {{"groundId", QString::number(ground)}, {"customerType", "0"}, {"customerId", ""}, {"cardId", ""},
        {"projectid", m_project}, {"date", kDay}, {"startTime", QString::number(startHour * 3600)},
        {"endTime", end.isEmpty() ? QString::number((startHour + count) * 3600) : end}, {"payId", "1"},
        {"standardPrice", QString::number(count * 80) + ".00"}, {"realPrice", ""}, {"statusId", "3"},
        {"name", "李女士"}, {"mobile", "13700002222"}, {"fixedBooking", "0"}, {"cardTypeId", ""}, {"remark", ""},
        {"count", QString::number(count)}, {"duration", "60"}};
}

// ---- Locks

void BookingOperationsTest::lockingAndUnlockingTheSelection()
{
    const QString path = QStringLiteral("/booking/multiple_venue_lock");
    // Locks 16:00 and 17:00 on ground 1. Two lock rows must be written, both under operator 1.
    Json reply = lock(path, m_grounds.at(0), "1", timesOf({16, 17}));
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(lockedHours(m_grounds.at(0)), (QList<int> {16, 17}));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM ground_locks WHERE ground_id = %1 AND operator_id = 1")
                       .arg(m_grounds.at(0)))
                 .toInt(),
        2);

    // 17:00 is already locked, so the whole request fails with 409. The later unlock shows that
    // 18:00 was not locked either.
    reply = lock(path, m_grounds.at(0), "1", timesOf({17, 18}));
    QCOMPARE(codeOf(reply), 409);
    QCOMPARE(infoText(reply), QStringLiteral("该时段已锁场"));

    QCOMPARE(codeOf(lock(path, m_grounds.at(0), "0", timesOf({17}))), 200);
    QCOMPARE(lockedHours(m_grounds.at(0)), (QList<int> {16}));
    // Unlocking 16:00 together with the free 17:00 is refused as a whole, so 16:00 stays locked.
    reply = lock(path, m_grounds.at(0), "0", timesOf({16, 17}));
    QCOMPARE(infoText(reply), QStringLiteral("该时段未锁场"));
    QCOMPARE(lockedHours(m_grounds.at(0)), (QList<int> {16}));
}

void BookingOperationsTest::lockRefusals_data()
{
    // ground indexes m_grounds. tennis sends the tennis project's id with an hourly ground.
    QTest::addColumn<int>("ground");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("times");
    QTest::addColumn<bool>("tennis");
    QTest::addColumn<QString>("message");
    QTest::addRow("a booked slot") << 0 << "1" << timesOf({14}) << false << "该时段已被预订";
    // 09:00 lies inside the paid 08:00 to 10:00 order, not at its start.
    QTest::addRow("a slot inside a longer booking") << 0 << "1" << timesOf({9}) << false << "该时段已被预订";
    // Ground 2's 12:00 to 13:00 extension blocks the slot like any order.
    QTest::addRow("an extension's slot") << 1 << "1" << timesOf({12}) << false << "该时段已被预订";
    // 08:30 to 09:30 is not on the hourly columns.
    QTest::addRow("a half hour of an hourly project") << 0 << "1"
                                                      << "30600-34200" << false << "可预约时段不符合要求";
    // One pair spanning 16:00 to 18:00 is two slots, not one.
    QTest::addRow("an end that is not the slot's") << 0 << "1"
                                                   << "57600-64800" << false << "可预约时段不符合要求";
    QTest::addRow("after closing time") << 0 << "1" << timesOf({23}) << false << "可预约时段不符合要求";
    QTest::addRow("before opening time") << 0 << "1" << timesOf({7}) << false << "可预约时段不符合要求";
    QTest::addRow("no pair") << 0 << "1"
                             << "57600" << false << "可预约时段不符合要求";
    // The trailing comma leaves an empty pair, which fails the whole list.
    QTest::addRow("a trailing comma") << 0 << "1" << timesOf({16}) + "," << false << "可预约时段不符合要求";
    QTest::addRow("no slot") << 0 << "1"
                             << "" << false << "请选择时段";
    QTest::addRow("another status") << 0 << "2" << timesOf({16}) << false << "参数格式错误：statusId";
    QTest::addRow("a ground of another project") << 0 << "1" << timesOf({16}) << true << "场地不存在";
    QTest::addRow("unlocking a free slot") << 0 << "0" << timesOf({16}) << false << "该时段未锁场";
}

void BookingOperationsTest::lockRefusals()
{
    QFETCH(int, ground);
    QFETCH(QString, status);
    QFETCH(QString, times);
    QFETCH(bool, tennis);
    QFETCH(QString, message);
    const Json reply = lock(QStringLiteral("/booking/multiple_venue_lock"), m_grounds.at(ground), status, times,
        tennis ? m_tennis : QString());
    QVERIFY(codeOf(reply) != 200);
    QCOMPARE(infoText(reply), message);
    // After any refusal, neither of the first two grounds may have a lock row.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM ground_locks WHERE ground_id IN (%1, %2)")
                       .arg(m_grounds.at(0))
                       .arg(m_grounds.at(1)))
                 .toInt(),
        0);
}

void BookingOperationsTest::aLockIsAllOrNothing()
{
    // 15:00 is free and 14:00 booked. Listing the free slot first must not let it be locked before
    // the booked one is found.
    const Json reply = lock(QStringLiteral("/booking/multiple_venue_lock"), m_grounds.at(0), "1", timesOf({15, 14}));
    QCOMPARE(infoText(reply), QStringLiteral("该时段已被预订"));
    QVERIFY(lockedHours(m_grounds.at(0)).isEmpty());

    // Ground 5 is locked for hours 20 to 22. Unlocking 21 together with the free 19 is refused,
    // and all three locks stay.
    QCOMPARE(
        codeOf(lock(QStringLiteral("/booking/multiple_venue_lock"), m_grounds.at(4), "0", timesOf({21, 19}))), 409);
    QCOMPARE(lockedHours(m_grounds.at(4)), (QList<int> {20, 21, 22}));
}

void BookingOperationsTest::aSlotListedTwiceIsLockedOnce()
{
    const QString path = QStringLiteral("/booking/multiple_venue_lock");
    // The duplicated 16:00 must produce one lock, and unlocking the same pair twice must still
    // succeed.
    QCOMPARE(codeOf(lock(path, m_grounds.at(0), "1", timesOf({16, 16}))), 200);
    QCOMPARE(lockedHours(m_grounds.at(0)), (QList<int> {16}));
    QCOMPARE(codeOf(lock(path, m_grounds.at(0), "0", timesOf({16, 16}))), 200);
    QVERIFY(lockedHours(m_grounds.at(0)).isEmpty());
}

void BookingOperationsTest::theLastSlotOfTheDayEndsAtMidnight()
{
    // Moving end_secs to 82800 makes 23:00 a column. Its pair is written with end 0.
    exec(QStringLiteral("UPDATE projects SET end_secs = 82800 WHERE id = %1").arg(m_project));
    QCOMPARE(timesOf({23}), QStringLiteral("82800-0"));
    const Json reply = lock(QStringLiteral("/booking/multiple_venue_lock"), m_grounds.at(0), "1", timesOf({23}));
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(lockedHours(m_grounds.at(0)), (QList<int> {23}));
    // Ending at 24:00 is no slot of its own.
    QCOMPARE(infoText(lock(QStringLiteral("/booking/multiple_venue_lock"), m_grounds.at(0), "1", "82800-86400")),
        QStringLiteral("可预约时段不符合要求"));
}

void BookingOperationsTest::aWholeGroundLocksWhatIsFreeAndUnlocksTheDay()
{
    const QString path = QStringLiteral("/booking/venue_lock");
    // Hours 8 to 22, the full column list of the hourly project.
    const QString everyColumn = timesOf({8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
    // 20:00 is locked first, so the whole-ground lock meets an existing lock and must still
    // succeed.
    QCOMPARE(codeOf(lock(QStringLiteral("/booking/multiple_venue_lock"), m_grounds.at(0), "1", timesOf({20}))), 200);
    const Json reply = lock(path, m_grounds.at(0), "1", everyColumn);
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("锁场成功"));
    // Booked 08:00-10:00 and 14:00 stay booked; the slots gone by (none free
    // here before 10:00) and the one locked before are locked.
    QCOMPARE(lockedHours(m_grounds.at(0)), (QList<int> {10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22}));

    // Ground 4 leaves out 19 and 20 for its fixed booking. The 08:00 and 09:00 slots, already
    // past, are locked as well.
    QCOMPARE(codeOf(lock(path, m_grounds.at(3), "1", everyColumn)), 200);
    QCOMPARE(lockedHours(m_grounds.at(3)), (QList<int> {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22}));

    // Unlocking ground 1 for the whole day clears it but leaves ground 4's 13 locks.
    QCOMPARE(codeOf(lock(path, m_grounds.at(0), "0", everyColumn)), 200);
    QVERIFY(lockedHours(m_grounds.at(0)).isEmpty());
    QCOMPARE(lockedHours(m_grounds.at(3)).size(), 13);
    QCOMPARE(infoText(lock(path, m_grounds.at(0), "1", "")), QStringLiteral("请选择时段"));
}

// ---- Checkout

void BookingOperationsTest::checkingOutAWalkIn()
{
    // The unpaid 14:00 walk-in on ground 1, and the card_operations count before checkout.
    const qint64 order = orderAt(m_grounds.at(0), 14);
    const int cardOperations = value(QStringLiteral("SELECT count(*) FROM card_operations")).toInt();
    // The clock moves to 15:05, so paid_at must equal that time.
    m_now = QDateTime(QDate(2024, 3, 5), QTime(15, 5));
    const Json reply = post(QStringLiteral("/booking/checking_out"),
        {{"orderId", QString::number(order)}, {"payId", "1"}, {"consume", "75.5"}, {"newRemark", "现金付清"}});
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(infoText(reply), QStringLiteral("结账成功"));
    QSqlQuery row(directDatabase());
    QVERIFY(row.exec(
        QStringLiteral("SELECT status, real_price, paid_at, remark, card_debit, payment_id FROM orders WHERE id = %1")
            .arg(order)));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 2);
    QCOMPARE(row.value(1).toDouble(), 75.5);
    QCOMPARE(row.value(2).toLongLong(), m_now.toSecsSinceEpoch());
    QCOMPARE(row.value(3).toString(), QStringLiteral("现金付清"));
    QCOMPARE(row.value(4).toDouble(), 0.0);
    QCOMPARE(row.value(5).toInt(), 1);
    // A method payment writes no card operation.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM card_operations")).toInt(), cardOperations);
}

void BookingOperationsTest::checkingOutFromACard_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("consume");
    QTest::addColumn<double>("leftAfter");
    QTest::addColumn<double>("realPrice");
    // The demo's count card costs 30 a visit, its hour card 40 an hour.
    QTest::addRow("stored value") << 1 << 500.0 << "80" << 420.0 << 80.0;
    QTest::addRow("count card") << 2 << 5.0 << "2" << 3.0 << 60.0;
    QTest::addRow("hour card, a half hour") << 3 << 4.0 << "1.5" << 2.5 << 60.0;
    QTest::addRow("the whole balance") << 1 << 80.3 << "80.3" << 0.0 << 80.3;
    // A debit of 0 takes nothing, and the fee is 0.
    QTest::addRow("nothing") << 2 << 5.0 << "0" << 5.0 << 0.0;
}

void BookingOperationsTest::checkingOutFromACard()
{
    QFETCH(int, kind);
    QFETCH(double, left);
    QFETCH(QString, consume);
    QFETCH(double, leftAfter);
    QFETCH(double, realPrice);
    const qint64 order = cardOrder(kind, left);
    const Json day = m_client->get(
        QStringLiteral("/booking/get_booking_info"), {{"date", kDay}, {"projectId", m_project}}, m_token);
    // Before checkout the grid shows payid as an empty string for the card order.
    for (const Json &entry : day["info"]["orders"]) {
        if (entry["orderId"].get<qint64>() == order)
            QVERIFY(entry["payid"] == Json(""));
    }
    const Json reply = post(QStringLiteral("/booking/checking_out"),
        {{"orderId", QString::number(order)}, {"payId", ""}, {"consume", consume}, {"newRemark", ""}});
    QCOMPARE(codeOf(reply), 200);
    // The debit comes off the card, for example 5 - 2 = 3 for the count card.
    QCOMPARE(value(QStringLiteral("SELECT left_num FROM cards WHERE id = %1").arg(m_cardId)).toDouble(), leftAfter);
    QCOMPARE(
        value(QStringLiteral("SELECT card_debit FROM orders WHERE id = %1").arg(order)).toDouble(), consume.toDouble());
    QCOMPARE(value(QStringLiteral("SELECT real_price FROM orders WHERE id = %1").arg(order)).toDouble(), realPrice);
    QCOMPARE(value(QStringLiteral("SELECT status FROM orders WHERE id = %1").arg(order)).toInt(), 2);
}

void BookingOperationsTest::checkoutRefusals_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("payId");
    QTest::addColumn<QString>("consume");
    QTest::addColumn<QString>("message");
    // which picks the order: unknown, unpaid at 14:00, paid at 08:00, or the 14:00 order cancelled
    // directly in the database.
    QTest::addRow("unknown order") << "unknown"
                                   << "1"
                                   << "80"
                                   << "未找到该订单";
    // The 14:00 order was booked with method 1. Checking it out with method 2, or with no method,
    // finds no order to check out.
    QTest::addRow("another payment method") << "unpaid"
                                            << "2"
                                            << "80"
                                            << "未找到该订单";
    QTest::addRow("no payment method for a method's order") << "unpaid"
                                                            << ""
                                                            << "80"
                                                            << "未找到该订单";
    QTest::addRow("paid already") << "paid"
                                  << "1"
                                  << "80"
                                  << "该订单已结账";
    QTest::addRow("cancelled") << "cancelled"
                               << "1"
                               << "80"
                               << "该订单已取消";
    QTest::addRow("a fee that is no number") << "unpaid"
                                             << "1"
                                             << "八十"
                                             << "预订费用须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("a negative fee") << "unpaid"
                                    << "1"
                                    << "-5"
                                    << "预订费用须为0到99999999.99之间的数字，最多两位小数";
    // A fee of only blanks counts as no number.
    QTest::addRow("blanks") << "unpaid"
                            << "1"
                            << "  "
                            << "预订费用须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("an exponent") << "unpaid"
                                 << "1"
                                 << "1e3"
                                 << "预订费用须为0到99999999.99之间的数字，最多两位小数";
    QTest::addRow("not a finite number") << "unpaid"
                                         << "1"
                                         << "inf"
                                         << "预订费用须为0到99999999.99之间的数字，最多两位小数";
}

void BookingOperationsTest::checkoutRefusals()
{
    QFETCH(QString, which);
    QFETCH(QString, payId);
    QFETCH(QString, consume);
    QFETCH(QString, message);
    const qint64 unpaid = orderAt(m_grounds.at(0), 14);
    // 999999 is used as an id no demo order has.
    qint64 order = 999999;
    if (which == QLatin1String("unpaid"))
        order = unpaid;
    else if (which == QLatin1String("paid"))
        order = orderAt(m_grounds.at(0), 8);
    else if (which == QLatin1String("cancelled")) {
        order = unpaid;
        // Status -1 is written directly, so the route sees an order that is already cancelled.
        exec(QStringLiteral("UPDATE orders SET status = -1 WHERE id = %1").arg(order));
    }
    const Json reply = post(QStringLiteral("/booking/checking_out"),
        {{"orderId", QString::number(order)}, {"payId", payId}, {"consume", consume}, {"newRemark", "x"}});
    QVERIFY(codeOf(reply) != 200);
    QCOMPARE(infoText(reply), message);
    // The remark "x" sent with each refusal must not reach any order.
    QVERIFY(value(QStringLiteral("SELECT count(*) FROM orders WHERE remark = 'x'")).toInt() == 0);
}

void BookingOperationsTest::cardRefusalsLeaveTheOrderUnpaid_data()
{
    QTest::addColumn<int>("cardStatus");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("consume");
    QTest::addColumn<QString>("message");
    QTest::addRow("a card not in use") << 0 << "2025-01-01"
                                       << "1"
                                       << "该会员卡已停用";
    QTest::addRow("a card expired yesterday") << 1 << "2024-03-04"
                                              << "1"
                                              << "该会员卡已过期";
    QTest::addRow("more than it holds") << 1 << "2025-01-01"
                                        << "5.01"
                                        << "会员卡余额不足";
}

void BookingOperationsTest::cardRefusalsLeaveTheOrderUnpaid()
{
    QFETCH(int, cardStatus);
    QFETCH(QString, endDate);
    QFETCH(QString, consume);
    QFETCH(QString, message);
    // A count card holding 5 visits. The last row asks for 5.01.
    const qint64 order = cardOrder(2, 5, cardStatus, endDate);
    const Json reply = post(QStringLiteral("/booking/checking_out"),
        {{"orderId", QString::number(order)}, {"payId", ""}, {"consume", consume}, {"newRemark", ""}});
    QCOMPARE(infoText(reply), message);
    // After each refusal the balance, the unpaid status and a zero card_debit all stay as they
    // were.
    QCOMPARE(value(QStringLiteral("SELECT left_num FROM cards WHERE id = %1").arg(m_cardId)).toDouble(), 5.0);
    QCOMPARE(value(QStringLiteral("SELECT status FROM orders WHERE id = %1").arg(order)).toInt(), 1);
    QCOMPARE(value(QStringLiteral("SELECT card_debit FROM orders WHERE id = %1").arg(order)).toDouble(), 0.0);
}

// ---- Cancel

void BookingOperationsTest::cancellingFreesTheSlot()
{
    // Cancels the unpaid 14:00 walk-in, which must then leave the grid.
    const qint64 order = orderAt(m_grounds.at(0), 14);
    const Json reply
        = post(QStringLiteral("/booking/cancel_booking"), {{"orderId", QString::number(order)}, {"payId", "1"}});
    QCOMPARE(codeOf(reply), 200);
    QCOMPARE(value(QStringLiteral("SELECT status FROM orders WHERE id = %1").arg(order)).toInt(), -1);
    const Json day = m_client->get(
        QStringLiteral("/booking/get_booking_info"), {{"date", kDay}, {"projectId", m_project}}, m_token);
    for (const Json &entry : day["info"]["orders"])
        QVERIFY(entry["orderId"].get<qint64>() != order);
    // The slot is free again: it can be locked.
    QCOMPARE(codeOf(lock(QStringLiteral("/booking/multiple_venue_lock"), m_grounds.at(0), "1", timesOf({14}))), 200);
}

void BookingOperationsTest::cancellingAPaidCardOrderGivesTheCardBack()
{
    // The count card goes from 5 to 3 at checkout and back to 5 on cancel. A second cancel is
    // refused and must not credit the card again.
    const qint64 order = cardOrder(2, 5);
    QCOMPARE(codeOf(post(QStringLiteral("/booking/checking_out"),
                 {{"orderId", QString::number(order)}, {"payId", ""}, {"consume", "2"}, {"newRemark", ""}})),
        200);
    QCOMPARE(value(QStringLiteral("SELECT left_num FROM cards WHERE id = %1").arg(m_cardId)).toDouble(), 3.0);
    QCOMPARE(
        codeOf(post(QStringLiteral("/booking/cancel_booking"), {{"orderId", QString::number(order)}, {"payId", ""}})),
        200);
    QCOMPARE(value(QStringLiteral("SELECT left_num FROM cards WHERE id = %1").arg(m_cardId)).toDouble(), 5.0);
    // Once only.
    QVERIFY(
        codeOf(post(QStringLiteral("/booking/cancel_booking"), {{"orderId", QString::number(order)}, {"payId", ""}}))
        != 200);
    QCOMPARE(value(QStringLiteral("SELECT left_num FROM cards WHERE id = %1").arg(m_cardId)).toDouble(), 5.0);
}

void BookingOperationsTest::cancelRefusals_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("payId");
    // The wording checkout uses for the same refusals; "" where the message
    // is about the request itself.
    QTest::addColumn<QString>("message");
    QTest::addRow("unknown order") << "unknown"
                                   << "1"
                                   << "未找到该订单";
    // The 14:00 order was booked with method 1, so method 3 finds no order.
    QTest::addRow("another payment method") << "unpaid"
                                            << "3"
                                            << "未找到该订单";
    QTest::addRow("cancelled already") << "cancelled"
                                       << "1"
                                       << "该订单已取消";
    // With no order id any refusal is accepted, as long as it carries a message.
    QTest::addRow("no order id") << "none"
                                 << "1"
                                 << "";
}

void BookingOperationsTest::cancelRefusals()
{
    QFETCH(QString, which);
    QFETCH(QString, payId);
    QFETCH(QString, message);
    const qint64 unpaid = orderAt(m_grounds.at(0), 14);
    if (which == QLatin1String("cancelled"))
        exec(QStringLiteral("UPDATE orders SET status = -1 WHERE id = %1").arg(unpaid));
    // Chooses the order id sent: 999999, empty, or the 14:00 order.
    const QString order = which == QLatin1String("unknown") ? QStringLiteral("999999")
        : which == QLatin1String("none")                    ? QString()
                                                            : QString::number(unpaid);
    const Json reply = post(QStringLiteral("/booking/cancel_booking"), {{"orderId", order}, {"payId", payId}});
    QVERIFY(codeOf(reply) != 200);
    QVERIFY(!infoText(reply).isEmpty());
    if (!message.isEmpty())
        QCOMPARE(infoText(reply), message);
    // Only the row that cancelled the order in the database may find it at -1. Every other refusal
    // leaves it unpaid at 1.
    QCOMPARE(value(QStringLiteral("SELECT status FROM orders WHERE id = %1").arg(unpaid)).toInt(),
        which == QLatin1String("cancelled") ? -1 : 1);
}

// ---- Extension

void BookingOperationsTest::anExtensionFollowsItsOrder()
{
    // Extends ground 1 from 15:00 to 17:00, right after its 14:00 to 15:00 order.
    const Json reply = post(QStringLiteral("/booking/single_booking"), extension(m_grounds.at(0), 15, 2));
    QCOMPARE(codeOf(reply), 200);
    QSqlQuery row(directDatabase());
    QVERIFY(row.exec(QStringLiteral("SELECT status, customer_type, customer_name, customer_mobile, payment_id, "
                                    "end_secs, price, real_price, operator_id, fixed_booking FROM orders "
                                    "WHERE ground_id = %1 AND start_secs = 54000")
                         .arg(m_grounds.at(0))));
    QVERIFY(row.next());
    // The stored extension is status 3, a walk-in under the sent name and mobile, paid by method
    // 1, ending at 17:00, entered by operator 1 and not fixed.
    QCOMPARE(row.value(0).toInt(), 3);
    QCOMPARE(row.value(1).toInt(), 0);
    QCOMPARE(row.value(2).toString(), QStringLiteral("李女士"));
    QCOMPARE(row.value(3).toString(), QStringLiteral("13700002222"));
    QCOMPARE(row.value(4).toInt(), 1);
    QCOMPARE(row.value(5).toInt(), 17 * 3600);
    // 80 an hour after 12:00.
    QCOMPARE(row.value(6).toDouble(), 160.0);
    QCOMPARE(row.value(7).toDouble(), 160.0);
    QCOMPARE(row.value(8).toInt(), 1);
    QCOMPARE(row.value(9).toInt(), 0);

    // The project's fewest slots do not bind an extension; the extension
    // itself can be extended.
    exec(QStringLiteral("UPDATE projects SET min_num = 3 WHERE id = %1").arg(m_project));
    QCOMPARE(codeOf(post(QStringLiteral("/booking/single_booking"), extension(m_grounds.at(0), 17, 1))), 200);
}

void BookingOperationsTest::anExtensionToMidnight()
{
    // end_secs 82800 makes 23:00 a column, and the inserted 22:00 to 23:00 order is the one the
    // extension follows.
    exec(QStringLiteral("UPDATE projects SET end_secs = 82800 WHERE id = %1").arg(m_project));
    exec(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_type, customer_name, date, start_secs, "
                        "end_secs, status, created_at) VALUES (1, %1, 0, '夜场', '%2', 79200, 82800, 1, 0)")
             .arg(m_grounds.at(0))
             .arg(kDay));
    QCOMPARE(codeOf(post(QStringLiteral("/booking/single_booking"), extension(m_grounds.at(0), 23, 1, "0"))), 200);
    // The end sent as "0" is stored as 86400, the end of the same day.
    QCOMPARE(value(QStringLiteral("SELECT end_secs FROM orders WHERE start_secs = 82800")).toInt(), 86400);
}

// The slot after the 08:00-10:00 order, as the clock passes its first minute.
void BookingOperationsTest::anExtensionIntoThePastIsRefused()
{
    // At 10:01 the 10:00 slot is past its first minute and refused. At 10:00:59 it is still
    // allowed.
    m_now = QDateTime(QDate(2024, 3, 5), QTime(10, 1));
    QCOMPARE(infoText(post(QStringLiteral("/booking/single_booking"), extension(m_grounds.at(0), 10, 1))),
        QStringLiteral("该时段已过期"));
    m_now = QDateTime(QDate(2024, 3, 5), QTime(10, 0, 59));
    QCOMPARE(codeOf(post(QStringLiteral("/booking/single_booking"), extension(m_grounds.at(0), 10, 1))), 200);
}

void BookingOperationsTest::extensionRefusals_data()
{
    QTest::addColumn<int>("ground");
    QTest::addColumn<int>("startHour");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // key and value replace one field of the extension. A value of "tennis" is swapped for the
    // tennis project's id.
    QTest::addRow("not after an order") << 0 << 16 << 1 << ""
                                        << ""
                                        << "加时须紧接在该场地的订单之后";
    // Ground 5's 20:00 slot is locked.
    QTest::addRow("into a locked slot") << 4 << 20 << 1 << ""
                                        << ""
                                        << "该时段已锁场";
    // Ground 2's 11:00 lies inside the member's 10:00 to 12:00 order.
    QTest::addRow("into a booked slot") << 1 << 11 << 1 << ""
                                        << ""
                                        << "该时段已被预订";
    // Five hours from 10:00 on ground 1 run over the 14:00 order.
    QTest::addRow("over another booking") << 0 << 10 << 5 << ""
                                          << ""
                                          << "该时段已被预订";
    // Three hours from 21:00 end at 24:00, beyond the last column.
    QTest::addRow("past closing") << 3 << 21 << 3 << ""
                                  << ""
                                  << "预订时段不在场地的可预订时段内";
    QTest::addRow("a count that is not the slots") << 0 << 15 << 2 << "count"
                                                   << "3"
                                                   << "预订场次与时段不符";
    // A count of 0 makes the end equal the start.
    QTest::addRow("no slot") << 0 << 15 << 0 << ""
                             << ""
                             << "预订时段不在场地的可预订时段内";
    QTest::addRow("another slot length") << 0 << 15 << 1 << "duration"
                                         << "30"
                                         << "时段长度与项目不符";
    QTest::addRow("a ground of another project") << 0 << 15 << 1 << "projectid"
                                                 << "tennis"
                                                 << "场地不存在";
    // On the next day no order on ground 1 ends at 15:00.
    QTest::addRow("another day") << 0 << 15 << 1 << "date"
                                 << "2024-03-06"
                                 << "加时须紧接在该场地的订单之后";
}

void BookingOperationsTest::extensionRefusals()
{
    QFETCH(int, ground);
    QFETCH(int, startHour);
    QFETCH(int, count);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Fields fields = extension(m_grounds.at(ground), startHour, count);
    for (auto &field : fields) {
        // Only the named key changes. An empty key matches no field, so the extension is sent as
        // built.
        if (field.first == key)
            field.second = value == QLatin1String("tennis") ? m_tennis : value;
    }
    // this-> is needed because the fetched QString value hides the member function.
    const int before = this->value(QStringLiteral("SELECT count(*) FROM orders")).toInt();
    const Json reply = post(QStringLiteral("/booking/single_booking"), fields);
    QVERIFY(codeOf(reply) != 200);
    QVERIFY(!infoText(reply).isEmpty());
    if (!message.isEmpty())
        QCOMPARE(infoText(reply), message);
    // A refused extension must add no order.
    QCOMPARE(this->value(QStringLiteral("SELECT count(*) FROM orders")).toInt(), before);
}

// ---- Every operation

void BookingOperationsTest::operationsStayInTheirOrganisation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("selection lock") << "/booking/multiple_venue_lock";
    QTest::addRow("whole-ground lock") << "/booking/venue_lock";
    QTest::addRow("checkout") << "/booking/checking_out";
    QTest::addRow("cancel") << "/booking/cancel_booking";
    QTest::addRow("extension") << "/booking/single_booking";
}

void BookingOperationsTest::operationsStayInTheirOrganisation()
{
    QFETCH(QString, path);
    const qint64 order = orderAt(m_grounds.at(0), 14);
    // Lock routes get a 16:00 lock of ground 1, the booking route a 15:00 extension, and checkout
    // and cancel the 14:00 order with method 1.
    Fields fields = path.contains(QLatin1String("lock")) ? Fields {{"groundId", QString::number(m_grounds.at(0))},
                        {"date", kDay}, {"statusId", "1"}, {"projectId", m_project}, {"times", timesOf({16})}}
        : path.contains(QLatin1String("single"))
        ? extension(m_grounds.at(0), 15, 1)
        : Fields {{"orderId", QString::number(order)}, {"payId", "1"}, {"consume", "80"}, {"newRemark", ""}};
    // Without a token, then as another organisation: nothing changes.
    QCOMPARE(codeOf(m_client->post(path, fields)), 401);
    const QByteArray second = registerSecondOrganisation();
    QVERIFY(!second.isEmpty());
    // The second organisation gets 404 for ground 1 and for the order, as if they did not exist.
    const Json reply = m_client->post(path, fields, second);
    QCOMPARE(codeOf(reply), 404);
    // Nothing may change: no lock on ground 1, the 14:00 order still unpaid, and no order starting
    // at 15:00.
    QCOMPARE(
        value(QStringLiteral("SELECT count(*) FROM ground_locks WHERE ground_id = %1").arg(m_grounds.at(0))).toInt(),
        0);
    QCOMPARE(value(QStringLiteral("SELECT status FROM orders WHERE id = %1").arg(order)).toInt(), 1);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM orders WHERE start_secs = 54000")).toInt(), 0);
}

QTEST_GUILESS_MAIN(BookingOperationsTest)
#include "test_booking_operations.moc"
