#include "demo_seed.h"

#include "json_values.h"
#include "service_database.h"

#include <QSqlQuery>
#include <QVariant>

namespace booking {

namespace {

struct OrderSeed {
    int ground; // position among the project's grounds
    int startHour;
    int endHour;
    int status; // 1 unpaid, 2 paid, 3 extension unpaid
    bool fixed;
    bool member; // booked for the organisation's first member, when it has one
    const char *name;
    const char *mobile;
    const char *remark;
};

// The price of an hour of the first project, as its demo charge rule has it.
double hourPrice(int hour)
{
    return hour < 12 ? 50 : hour < 18 ? 80 : 100;
}

} // namespace

// Orders of every status on the day the database is made, and locks (one
// ground wholly), on the first project's grounds, so that each colour of the
// grid can be seen.
void seedDemoBookings(const DemoOrg &org)
{
    const qint64 at = org.now.toSecsSinceEpoch();
    const QString today = dateText(org.now.date());
    QSqlQuery projects = org.db.run(
        QStringLiteral("SELECT id, start_secs, end_secs, duration FROM projects WHERE org_id = :org ORDER BY sort, id "
                       "LIMIT 1"),
        {{"org", org.orgId}});
    if (!projects.next())
        return;
    const qint64 projectId = projects.value(0).toLongLong();
    const int opening = projects.value(1).toInt();
    const int closing = projects.value(2).toInt();
    const int step = projects.value(3).toInt() == 60 ? 3600 : 1800;
    QList<qint64> grounds;
    QSqlQuery groundQuery
        = org.db.run(QStringLiteral("SELECT id FROM grounds WHERE org_id = :org AND project_id = :project "
                                    "ORDER BY sort, id"),
            {{"org", org.orgId}, {"project", projectId}});
    while (groundQuery.next())
        grounds.append(groundQuery.value(0).toLongLong());
    if (grounds.size() < 6)
        return;
    const QVariant payment = org.db.scalar(
        QStringLiteral("SELECT id FROM payment_patterns WHERE org_id = :org AND status = 1 ORDER BY id LIMIT 1"),
        {{"org", org.orgId}});
    const QVariant member = org.db.scalar(
        QStringLiteral("SELECT id FROM customers WHERE org_id = :org ORDER BY id LIMIT 1"), {{"org", org.orgId}});
    // The member pays by a card of theirs, when they hold one.
    const QVariant card = member.isValid()
        ? org.db.scalar(QStringLiteral("SELECT id FROM cards WHERE org_id = :org AND customer_id = :customer "
                                       "ORDER BY id LIMIT 1"),
            {{"org", org.orgId}, {"customer", member}})
        : QVariant();

    const OrderSeed orders[] = {
        {0, 8, 10, 2, false, false, "王先生", "13700001111", "散客现金"},
        {0, 14, 15, 1, false, false, "李女士", "13700002222", ""},
        {1, 10, 12, 1, false, true, "陈先生", "13700003333", "会员预订"},
        {1, 12, 13, 3, false, true, "陈先生", "13700003333", "加时一场"},
        {2, 18, 20, 2, true, false, "周先生", "13700004444", "每周固定"},
        {3, 19, 21, 1, true, false, "吴女士", "13700005555", "每周固定"},
        {4, 9, 11, 2, false, true, "陈先生", "13700003333", ""},
    };
    for (const OrderSeed &order : orders) {
        double price = 0;
        for (int hour = order.startHour; hour < order.endHour; ++hour)
            price += hourPrice(hour);
        const bool asMember = order.member && member.isValid();
        const bool byCard = asMember && card.isValid();
        const QVariant none(QMetaType::fromType<qint64>());
        org.db.run(
            QStringLiteral(
                "INSERT INTO orders (org_id, ground_id, customer_id, customer_type, customer_name, "
                "customer_mobile, date, start_secs, end_secs, price, real_price, status, payment_id, "
                "card_id, card_debit, operator_id, created_at, paid_at, fixed_booking, remark) VALUES (:org, :ground, "
                ":customer, :type, :name, :mobile, :date, :start, :end, :price, :price, :status, :payment, :card, "
                ":debit, :operator, "
                ":at, :paid, :fixed, :remark)"),
            {{"org", org.orgId}, {"ground", grounds.at(order.ground)},
                {"customer", asMember ? member : QVariant(QMetaType::fromType<qint64>())}, {"type", asMember ? 1 : 0},
                {"name", QString::fromUtf8(order.name)}, {"mobile", QString::fromUtf8(order.mobile)}, {"date", today},
                {"start", order.startHour * 3600}, {"end", order.endHour * 3600}, {"price", price},
                {"status", order.status}, {"payment", byCard ? none : payment}, {"card", byCard ? card : none},
                // The member's first card holds yuan: its fee is the price.
                {"debit", byCard ? price : 0.0}, {"operator", org.administratorId}, {"at", at},
                {"paid", order.status == 2 ? QVariant(at) : QVariant(QMetaType::fromType<qint64>())},
                {"fixed", order.fixed ? 1 : 0}, {"remark", QString::fromUtf8(order.remark)}});
        // Paid at once from the card, as the booking form pays: the card
        // holds that much less.
        if (byCard && order.status == 2)
            org.db.run(QStringLiteral("UPDATE cards SET left_num = left_num - :debit WHERE id = :card"),
                {{"debit", price}, {"card", card}});
    }

    // 5号场 locked for the evening, 6号场 for the whole day.
    const auto lock = [&](qint64 ground, int start) {
        org.db.run(QStringLiteral("INSERT INTO ground_locks (org_id, ground_id, date, start_secs, operator_id, "
                                  "created_at) VALUES (:org, :ground, :date, :start, :operator, :at)"),
            {{"org", org.orgId}, {"ground", ground}, {"date", today}, {"start", start},
                {"operator", org.administratorId}, {"at", at}});
    };
    for (int start = 20 * 3600; start <= closing; start += step)
        lock(grounds.at(4), start);
    for (int start = opening; start <= closing; start += step)
        lock(grounds.at(5), start);
}

} // namespace booking
