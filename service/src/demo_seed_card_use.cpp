#include "demo_seed.h"

#include "json_values.h"
#include "service_database.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <optional>

namespace booking {

namespace {

constexpr int minutes(int hour, int minute = 0)
{
    return hour * 60 + minute;
}

// A booking a member paid from a card on an earlier day: the ground at
// `ground` of the project at `project` (positions in their order), from
// `start` to `end` (minutes after midnight). `standard` is the walk-in price
// the demo's charge rules give those slots and `fee` what the card paid in
// its own unit: what the rules charge the card, unless staff typed another
// fee when checking the booking out after play.
struct PaidBookingSeed {
    const char *cardNo;
    int daysAgo;
    int project;
    int ground;
    int start;
    int end;
    double standard;
    double fee;
    bool checkedOut = false;
    const char *remark = "";
};

// Badminton (project 0) charges a stored-value card 40, 64 and 80 an hour
// from 00:00, 12:00 and 18:00 (walk-ins 50, 80, 100); tennis (project 1) 96
// an hour until 17:00, then 120 (walk-ins 120, 160). A count card pays a
// visit and an hour card an hour for each hour played.
const PaidBookingSeed kPaidBookings[] = {
    // 林女士's stored value, 1100, used up.
    {"VIP0004", 118, 0, 0, minutes(18), minutes(20), 200, 160},
    {"VIP0004", 111, 0, 0, minutes(18), minutes(20), 200, 160},
    {"VIP0004", 104, 0, 1, minutes(18), minutes(20), 200, 160},
    {"VIP0004", 97, 0, 0, minutes(18), minutes(20), 200, 160},
    {"VIP0004", 90, 0, 1, minutes(18), minutes(20), 200, 160},
    {"VIP0004", 76, 1, 0, minutes(17), minutes(18, 30), 240, 180},
    {"VIP0004", 62, 0, 2, minutes(10), minutes(11), 50, 40},
    {"VIP0004", 48, 0, 0, minutes(19), minutes(20), 100, 80},
    // Four of her ten visits.
    {"C0005", 113, 0, 3, minutes(14), minutes(16), 160, 2},
    {"C0005", 83, 0, 3, minutes(14), minutes(16), 160, 2},
    // Eight of her twenty hours, before she returns the card.
    {"H0006", 116, 0, 4, minutes(9), minutes(11), 100, 2},
    {"H0006", 102, 0, 2, minutes(20), minutes(22), 200, 2},
    {"H0006", 88, 1, 1, minutes(9), minutes(11), 240, 2},
    {"H0006", 69, 0, 1, minutes(16), minutes(18), 160, 2},
    // 张伟's stored value, 500 down to 320.50: an evening hour, and two
    // afternoon hours at the price of a promotion.
    {"1600000001", 53, 0, 0, minutes(18), minutes(19), 100, 80},
    {"1600000001", 39, 0, 1, minutes(12), minutes(14), 160, 99.5, true, "会员活动价"},
    // His ten visits, used up.
    {"1600000002", 115, 0, 2, minutes(19), minutes(21), 200, 2},
    {"1600000002", 108, 0, 2, minutes(19), minutes(21), 200, 2},
    {"1600000002", 101, 0, 2, minutes(19), minutes(21), 200, 2},
    {"1600000002", 94, 0, 2, minutes(19), minutes(21), 200, 2},
    {"1600000002", 87, 0, 2, minutes(19), minutes(21), 200, 2},
    // 李娜's fourteen hours of twenty in the year her card ran.
    {"1600000003", 370, 1, 0, minutes(10), minutes(12), 240, 2},
    {"1600000003", 330, 0, 5, minutes(8), minutes(10), 100, 2},
    {"1600000003", 290, 1, 0, minutes(10), minutes(12), 240, 2},
    {"1600000003", 250, 0, 5, minutes(8), minutes(10), 100, 2},
    {"1600000003", 210, 1, 0, minutes(10), minutes(12), 240, 2},
    {"1600000003", 170, 0, 5, minutes(8), minutes(10), 100, 2},
    {"1600000003", 130, 1, 0, minutes(10), minutes(12), 240, 2},
};

struct SeededCard {
    qint64 id = 0;
    qint64 customerId = 0;
    QString holder;
    QString mobile;
    int kind = 1;
    double unitPrice = 0;
    double left = 0;
    QString endDate;
};

std::optional<SeededCard> seededCard(const DemoOrg &org, const char *cardNo)
{
    QSqlQuery query = org.db.run(
        QStringLiteral("SELECT c.id, c.customer_id, u.realname, u.mobile, t.kind, t.price, c.left_num, c.end_date "
                       "FROM cards c JOIN card_types t ON t.id = c.card_type_id JOIN customers u ON u.id = "
                       "c.customer_id WHERE c.org_id = :org AND c.card_no = :no"),
        {{"org", org.orgId}, {"no", QString::fromUtf8(cardNo)}});
    if (!query.next())
        return std::nullopt;
    return SeededCard {query.value(0).toLongLong(), query.value(1).toLongLong(), query.value(2).toString(),
        query.value(3).toString(), query.value(4).toInt(), query.value(5).toDouble(), query.value(6).toDouble(),
        query.value(7).toString()};
}

double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

QVariant paymentNamed(const DemoOrg &org, const char *name)
{
    return org.db.scalar(QStringLiteral("SELECT id FROM payment_patterns WHERE org_id = :org AND name = :name"),
        {{"org", org.orgId}, {"name", QString::fromUtf8(name)}});
}

// The grounds of each project, in the projects' and the grounds' order.
QList<QList<qint64>> groundsByProject(const DemoOrg &org)
{
    QList<QList<qint64>> grounds;
    QSqlQuery projects = org.db.run(
        QStringLiteral("SELECT id FROM projects WHERE org_id = :org ORDER BY sort, id"), {{"org", org.orgId}});
    while (projects.next()) {
        QList<qint64> ids;
        QSqlQuery query = org.db.run(
            QStringLiteral("SELECT id FROM grounds WHERE org_id = :org AND project_id = :project ORDER BY sort, id"),
            {{"org", org.orgId}, {"project", projects.value(0)}});
        while (query.next())
            ids.append(query.value(0).toLongLong());
        grounds.append(ids);
    }
    return grounds;
}

// The order as the booking form writes one paid from a card (or as checkout
// leaves it), and the card holding that much less.
void seedPaidBooking(const DemoOrg &org, const QList<QList<qint64>> &grounds, const PaidBookingSeed &booking)
{
    const std::optional<SeededCard> card = seededCard(org, booking.cardNo);
    if (!card || booking.project >= grounds.size() || booking.ground >= grounds.at(booking.project).size())
        return;
    const QDate day = org.now.date().addDays(-booking.daysAgo);
    const QDateTime midnight(day, QTime(0, 0));
    // Booked an hour before play and paid then, or after play at checkout.
    const qint64 booked = midnight.addSecs(qint64(booking.start - 60) * 60).toSecsSinceEpoch();
    const qint64 paid = booking.checkedOut ? midnight.addSecs(qint64(booking.end) * 60).toSecsSinceEpoch() : booked;
    org.db.run(QStringLiteral("INSERT INTO orders (org_id, ground_id, customer_id, customer_type, customer_name, "
                              "customer_mobile, date, start_secs, end_secs, price, real_price, status, card_id, "
                              "card_debit, operator_id, created_at, paid_at, remark) VALUES (:org, :ground, "
                              ":customer, 1, :name, :mobile, :date, :start, :end, :price, :real, 2, :card, :debit, "
                              ":operator, :booked, :paid, :remark)"),
        {{"org", org.orgId}, {"ground", grounds.at(booking.project).at(booking.ground)}, {"customer", card->customerId},
            {"name", card->holder}, {"mobile", card->mobile}, {"date", dateText(day)}, {"start", booking.start * 60},
            {"end", booking.end * 60}, {"price", booking.standard},
            {"real", cents(card->kind == 1 ? booking.fee : booking.fee * card->unitPrice)}, {"card", card->id},
            {"debit", booking.fee}, {"operator", org.administratorId}, {"booked", booked}, {"paid", paid},
            {"remark", QString::fromUtf8(booking.remark)}});
    org.db.run(QStringLiteral("UPDATE cards SET left_num = left_num - :debit WHERE id = :card"),
        {{"debit", booking.fee}, {"card", card->id}});
}

// A recharge of `amount` in the card's unit for `money`, as the recharge
// route records it.
void seedRecharge(
    const DemoOrg &org, const char *cardNo, double amount, double money, const char *payment, const char *remark)
{
    const std::optional<SeededCard> card = seededCard(org, cardNo);
    if (!card)
        return;
    const double after = cents(card->left + amount);
    org.db.run(QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, num_before, num_after, "
                              "change_num, expiry_after, payment_id, operator_id, remark, created_at) VALUES (:org, "
                              ":card, 2, :money, :before, :after, :change, :end, :payment, :operator, :remark, :at)"),
        {{"org", org.orgId}, {"card", card->id}, {"money", money}, {"before", card->left}, {"after", after},
            {"change", amount}, {"end", card->endDate}, {"payment", paymentNamed(org, payment)},
            {"operator", org.administratorId}, {"remark", QString::fromUtf8(remark)},
            {"at", org.now.toSecsSinceEpoch()}});
    org.db.run(
        QStringLiteral("UPDATE cards SET left_num = :left WHERE id = :card"), {{"left", after}, {"card", card->id}});
}

// A return refunding `money`, as the return route leaves the card: the whole
// remainder goes back and the card holds nothing.
void seedReturn(const DemoOrg &org, const char *cardNo, double money, const char *payment)
{
    const std::optional<SeededCard> card = seededCard(org, cardNo);
    if (!card)
        return;
    org.db.run(QStringLiteral("INSERT INTO card_operations (org_id, card_id, kind, money, num_before, num_after, "
                              "change_num, expiry_before, expiry_after, payment_id, operator_id, created_at) VALUES "
                              "(:org, :card, 5, :money, :left, 0, :left, :end, :end, :payment, :operator, :at)"),
        {{"org", org.orgId}, {"card", card->id}, {"money", money}, {"left", card->left}, {"end", card->endDate},
            {"payment", paymentNamed(org, payment)}, {"operator", org.administratorId},
            {"at", org.now.toSecsSinceEpoch()}});
    org.db.run(QStringLiteral("UPDATE cards SET status = 0, left_num = 0 WHERE id = :card"), {{"card", card->id}});
}

} // namespace

void seedDemoCardUse(const DemoOrg &org)
{
    const QList<QList<qint64>> grounds = groundsByProject(org);
    for (const PaidBookingSeed &booking : kPaidBookings)
        seedPaidBooking(org, grounds, booking);
    // Today: 陈先生 tops up what his morning's booking took from his new card,
    // and 林女士 returns her hour card with twelve hours on it.
    seedRecharge(org, "VIP0001", 100, 100, "微信", "补足订场扣费");
    seedReturn(org, "H0006", 400, "现金");
}

} // namespace booking
