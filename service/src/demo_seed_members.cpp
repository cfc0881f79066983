#include "demo_seed.h"

#include "json_values.h"
#include "service_database.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>

namespace booking {

namespace {

struct CardSeed {
    const char *cardNo;
    const char *cardType; // the name of one of the organisation's card types
    double leftNum;
    int status; // 1 in use, 0 returned
};

struct MemberSeed {
    const char *name;
    const char *mobile;
    int gender;
    QList<CardSeed> cards;
};

} // namespace

// Two members, each with a card of every kind: one stored-value card used
// up, one hour card returned, the rest with something left. Each card has
// the operation that issued it, the returned one its return too.
void seedDemoMembers(const DemoOrg &org)
{
    const qint64 at = org.now.toSecsSinceEpoch();
    const QDate today = org.now.date();
    const QList<MemberSeed> members = {
        {"陈先生", "13700003333", 1,
            {{"VIP0001", "500元储值卡", 500, 1}, {"C0002", "10次卡", 10, 1}, {"H0003", "20小时卡", 20, 1}}},
        {"林女士", "13900004444", 2,
            {{"VIP0004", "1000元储值卡", 0, 1}, {"C0005", "10次卡", 6, 1}, {"H0006", "20小时卡", 12, 0}}},
    };
    for (const MemberSeed &member : members) {
        const qint64 customerId
            = org.db
                  .run(QStringLiteral("INSERT INTO customers (org_id, realname, mobile, gender, created_at) "
                                      "VALUES (:org, :name, :mobile, :gender, :at)"),
                      {{"org", org.orgId}, {"name", QString::fromUtf8(member.name)},
                          {"mobile", QString::fromUtf8(member.mobile)}, {"gender", member.gender}, {"at", at}})
                  .lastInsertId()
                  .toLongLong();
        for (const CardSeed &card : member.cards) {
            QSqlQuery type = org.db.run(
                QStringLiteral("SELECT id, validity_days, value FROM card_types WHERE org_id = :org AND name = :name"),
                {{"org", org.orgId}, {"name", QString::fromUtf8(card.cardType)}});
            if (!type.next())
                continue;
            const qint64 typeId = type.value(0).toLongLong();
            const int validity = type.value(1).toInt();
            const double value = type.value(2).toDouble();
            const qint64 cardId
                = org.db
                      .run(QStringLiteral(
                               "INSERT INTO cards (org_id, card_no, card_type_id, customer_id, status, start_date, "
                               "end_date, left_num, created_at) VALUES (:org, :no, :type, :customer, :status, "
                               ":start, :end, :left, :at)"),
                          {{"org", org.orgId}, {"no", QString::fromUtf8(card.cardNo)}, {"type", typeId},
                              {"customer", customerId}, {"status", card.status}, {"start", dateText(today)},
                              {"end", dateText(today.addDays(validity))}, {"left", card.leftNum}, {"at", at}})
                      .lastInsertId()
                      .toLongLong();
            const auto operation = [&](int kind, double money) {
                org.db.run(QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, num_before, "
                                          "num_after, change_num, expiry_after, operator_id, created_at) VALUES "
                                          "(:org, :card, :kind, :money, 0, :left, :left, :end, :operator, :at)"),
                    {{"org", org.orgId}, {"card", cardId}, {"kind", kind}, {"money", money}, {"left", card.leftNum},
                        {"end", dateText(today.addDays(validity))}, {"operator", org.administratorId}, {"at", at}});
            };
            operation(1, value);
            if (card.status != 1)
                operation(5, value / 2);
        }
    }
}

} // namespace booking
