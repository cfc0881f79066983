/*
 * Creates the demo organisation's customers and their cards, and records each card's issue as a
 * card operation of kind 1. For every card, the card type is looked up by name, and its row
 * supplies the id, the validity in days, the money value and the initial quantity. The card runs
 * from its issue date for that many days and starts holding the initial quantity. Its issue
 * operation goes from 0 to that quantity for that money. Customers are inserted first and their
 * ids taken from lastInsertId, so each card can name its holder; card types and payment patterns
 * must already exist under the organisation.
 */
#include "demo_seed.h"
#include "json_values.h"
#include "service_database.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace booking {

namespace {

// Each seed has a name, icon and birthday. The third seed passes an empty icon and 0 for both
// month and day, and these are stored as given.
struct CustomerSeed {
    const char *name;
    const char *mobile;
    int gender;
    const char *icon;
    int month;
    int day;
    const char *remark;
};

// A card of a holder, issued `issuedDaysAgo` days ago and lasting its type's
// validity.
struct CardSeed {
    // Position of the holder in the list of customers seedCustomers inserts. It indexes the ids
    // collected there, so it must be 0, 1 or 2.
    int holder;
    const char *cardNo;
    const char *cardTypeName;
    // Counted back from the organisation's current time. It sets both the card's start date and
    // the time of its issue operation.
    int issuedDaysAgo;
    const char *payment;
    const char *remark;
};

// Runs a scalar query that binds only :org and :name. When no row matches, the invalid result
// converts to 0.
qint64 idOf(const DemoOrg &org, const QString &sql, const QString &name)
{
    return org.db.scalar(sql, {{"org", org.orgId}, {"name", name}}).toLongLong();
}

struct MemberCardSeed {
    const char *cardNo;
    const char *cardType; // the name of one of the organisation's card types
    // Name of a payment pattern, resolved to its id for the issue operation.
    const char *payment;
};

struct MemberSeed {
    const char *name;
    const char *mobile;
    int gender;
    // Also dates the customer row and every card and issue operation of that member.
    int joinedDaysAgo; // when the member took the cards
    QList<MemberCardSeed> cards;
};

// Two members, each with a card of every kind: 陈先生 took his today, 林女士
// hers four months ago and has used them since (seedDemoCardUse): the
// stored value up, the count card in part, the hour card in part before
// returning it. Each card has the operation that issued it.
void seedMembersWithEveryCard(const DemoOrg &org)
{
    // Each member gets one card of each of three types. seedDemoCardUse finds cards by these card
    // numbers and seeds nothing for a number it cannot find.
    const QList<MemberSeed> members = {
        {"陈先生", "13700003333", 1, 0,
            {{"VIP0001", "500元储值卡", "微信"}, {"C0002", "10次卡", "现金"}, {"H0003", "20小时卡", "微信"}}},
        {"林女士", "13900004444", 0, 120,
            {{"VIP0004", "1000元储值卡", "支付宝"}, {"C0005", "10次卡", "现金"}, {"H0006", "20小时卡", "微信"}}},
    };
    for (const MemberSeed &member : members) {
        // Subtracting days from the current date and time keeps the time of day.
        const QDateTime joined = org.now.addDays(-member.joinedDaysAgo);
        const qint64 at = joined.toSecsSinceEpoch();
        const qint64 customerId
            = org.db
                  .run(QStringLiteral("INSERT INTO customers (org_id, realname, mobile, gender, created_at) "
                                      "VALUES (:org, :name, :mobile, :gender, :at)"),
                      {{"org", org.orgId}, {"name", QString::fromUtf8(member.name)},
                          {"mobile", QString::fromUtf8(member.mobile)}, {"gender", member.gender}, {"at", at}})
                  .lastInsertId()
                  .toLongLong();
        for (const MemberCardSeed &card : member.cards) {
            QSqlQuery type = org.db.run(QStringLiteral("SELECT id, validity_days, value, initial_quantity FROM "
                                                       "card_types WHERE org_id = :org AND name = :name"),
                {{"org", org.orgId}, {"name", QString::fromUtf8(card.cardType)}});
            // A card type missing from the organisation skips only that card; the customer row
            // stays.
            if (!type.next())
                continue;
            // The end date is the join date plus the type's validity. For example, a type valid
            // for 365 days on cards taken 120 days ago ends 245 days after today.
            const QString end = dateText(joined.date().addDays(type.value(1).toInt()));
            // Kept as the raw column value, so the same quantity feeds the card's remainder and
            // both counts of the issue operation.
            const QVariant quantity = type.value(3);
            const qint64 cardId
                = org.db
                      .run(QStringLiteral(
                               "INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, start_date, "
                               "end_date, left_num, created_at) VALUES (:org, :no, :type, :customer, 1, :start, "
                               ":end, :left, :at)"),
                          {{"org", org.orgId}, {"no", QString::fromUtf8(card.cardNo)}, {"type", type.value(0)},
                              {"customer", customerId}, {"start", dateText(joined.date())}, {"end", end},
                              {"left", quantity}, {"at", at}})
                      .lastInsertId()
                      .toLongLong();
            // Unlike the issue rows in seedCustomers, this one sets no remark or status column.
            org.db.run(QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, num_before, "
                                      "num_after, change_num, expiry_after, payment_id, operator_id, created_at) "
                                      "VALUES (:org, :card, 1, :money, 0, :quantity, :quantity, :end, :payment, "
                                      ":operator, :at)"),
                {{"org", org.orgId}, {"card", cardId}, {"money", type.value(2)}, {"quantity", quantity}, {"end", end},
                    {"payment",
                        idOf(org,
                            QStringLiteral("SELECT id FROM payment_patterns WHERE org_id = :org AND name = :name"),
                            QString::fromUtf8(card.payment))},
                    {"operator", org.administratorId}, {"at", at}});
        }
    }
}

// One prospect and two holders. The first holds a stored-value card in use
// and a count card (seedDemoCardUse uses the one partly, the other up); the
// second an hour card that has expired. Each card has the issue row that
// statements and report figures read.
void seedCustomers(const DemoOrg &org)
{
    // Each customer is created one day after the one before: 400, 399 and 398 days before now,
    // through the post-increment of created.
    const CustomerSeed customers[] = {
        {"张伟", "13800000001", 1, "assets/images/avatar1.png", 5, 9, "周末常来打羽毛球"},
        {"李娜", "13900000002", 0, "assets/images/avatar3.png", 11, 23, ""},
        {"王强", "13700000003", 1, "", 0, 0, "电话咨询过次卡"},
    };
    QList<qint64> customerIds;
    int created = 0;
    for (const CustomerSeed &customer : customers) {
        customerIds.append(
            org.db
                .run(QStringLiteral("INSERT INTO customers (org_id, realname, icon, mobile, gender, birth_month, "
                                    "birth_day, remark, created_at) VALUES (:org, :name, :icon, :mobile, :gender, "
                                    ":month, :day, :remark, :at)"),
                    {{"org", org.orgId}, {"name", QString::fromUtf8(customer.name)},
                        {"icon", QString::fromUtf8(customer.icon)}, {"mobile", QString::fromUtf8(customer.mobile)},
                        {"gender", customer.gender}, {"month", customer.month}, {"day", customer.day},
                        {"remark", QString::fromUtf8(customer.remark)},
                        {"at", org.now.addDays(-400 + created++).toSecsSinceEpoch()}})
                .lastInsertId()
                .toLongLong());
    }

    // The first customer holds the first two cards and the second customer holds the third.
    // Issuing 380 days back leaves that card's end date before today whenever its type's validity
    // is under 380 days.
    const CardSeed cards[] = {
        {0, "1600000001", "500元储值卡", 60, "微信", "开业活动办卡"},
        {0, "1600000002", "10次卡", 120, "现金", ""},
        {1, "1600000003", "20小时卡", 380, "支付宝", "年卡已过期"},
    };
    for (const CardSeed &card : cards) {
        QSqlQuery type = org.db.run(QStringLiteral("SELECT id, validity_days, value, initial_quantity FROM card_types "
                                                   "WHERE org_id = :org AND name = :name"),
            {{"org", org.orgId}, {"name", QString::fromUtf8(card.cardTypeName)}});
        if (!type.next())
            continue;
        const QDateTime issued = org.now.addDays(-card.issuedDaysAgo);
        const QString start = dateText(issued.date());
        // addDays takes a 64-bit count, hence toLongLong here where the members' cards use toInt;
        // the result is the same.
        const QString end = dateText(issued.date().addDays(type.value(1).toLongLong()));
        const qint64 cardId
            = org.db
                  .run(QStringLiteral("INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, "
                                      "start_date, end_date, left_num, created_at) VALUES (:org, :no, :type, "
                                      ":customer, 1, :start, :end, :left, :at)"),
                      {{"org", org.orgId}, {"no", QString::fromUtf8(card.cardNo)}, {"type", type.value(0)},
                          {"customer", customerIds.at(card.holder)}, {"start", start}, {"end", end},
                          {"left", type.value(3)}, {"at", issued.toSecsSinceEpoch()}})
                  .lastInsertId()
                  .toLongLong();
        // Zero when no payment pattern carries that name.
        const qint64 paymentId
            = idOf(org, QStringLiteral("SELECT id FROM payment_patterns WHERE org_id = :org AND name = :name"),
                QString::fromUtf8(card.payment));
        // The money is the type's value, num_before is 0, and num_after and change_num are both
        // the initial quantity; the row also carries status 1 and the card's remark.
        org.db.run(QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, num_before, num_after, "
                                  "change_num, expiry_after, payment_id, operator_id, remark, status, created_at) "
                                  "VALUES (:org, :card, 1, :money, 0, :quantity, :quantity, :end, :payment, "
                                  ":operator, :remark, 1, :at)"),
            {{"org", org.orgId}, {"card", cardId}, {"money", type.value(2)}, {"quantity", type.value(3)}, {"end", end},
                {"payment", paymentId}, {"operator", org.administratorId}, {"remark", QString::fromUtf8(card.remark)},
                {"at", issued.toSecsSinceEpoch()}});
    }
}

} // namespace

// The members who book and pay by card come first: the demo bookings are
// made for the organisation's first member.
void seedDemoMembers(const DemoOrg &org)
{
    seedMembersWithEveryCard(org);
    // Runs second, so its customers and cards get ids after both members'.
    seedCustomers(org);
}

} // namespace booking
