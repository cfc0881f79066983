#include "booking_form_rules.h"

#include "json_values.h"
#include "reply_error.h"
#include "service_context.h"

#include <QSqlQuery>

#include <cmath>

namespace booking::forms {

namespace {

constexpr int kDaySecs = 24 * 3600;

// One period of a charge rule, with the member amount of the card type that pays.
struct PricedPeriod {
    int startHour = 0;
    int endHour = 0;
    int priceType = 1;
    double standard = 0;
    double member = 0;
    std::optional<double> cardTypePrice;
};

// The period of a rule a slot starting at `slotStart` belongs to, as the
// grid prices it: the one running from its start up to, not including, its
// end, so that the slot on an hour two periods share is the later one's. The
// slot starting where the day's last period ends (a "24:00" column) has no
// later period and is the last one's. Nothing when no period has the slot.
const PricedPeriod *periodOf(const QList<PricedPeriod> &periods, int slotStart)
{
    const PricedPeriod *last = nullptr;
    for (const PricedPeriod &period : periods) {
        if (period.startHour * 3600 <= slotStart && slotStart < period.endHour * 3600)
            return &period;
        if (!last || period.endHour > last->endHour)
            last = &period;
    }
    return last && last->endHour * 3600 == slotStart ? last : nullptr;
}

// The amount per hour a card of `card` pays in a period, in its own unit: the
// rule's amount for its card type where the rule has one per card type, else
// the member price for a stored-value card and one visit or one hour per hour
// for the other two kinds.
double cardAmountPerHour(const PricedPeriod &period, const MemberCard &card)
{
    if (period.priceType == 2 && period.cardTypePrice)
        return *period.cardTypePrice;
    return card.kind == 1 ? period.member : 1.0;
}

} // namespace

double cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

ProjectColumns ProjectColumns::build(int openingSecs, int closingSecs, int duration)
{
    ProjectColumns columns;
    columns.duration = duration;
    columns.step = duration == 60 ? 3600 : 1800;
    const double from = openingSecs / 3600.0;
    const double to = closingSecs / 3600.0;
    const bool halfHourStart = from != std::floor(from);
    for (int half = 0; half <= 48; ++half) {
        const double hours = half / 2.0;
        if (hours < from || hours > to)
            continue;
        if (duration == 60 && (half % 2 == 1) != halfHourStart)
            continue;
        columns.starts.append(half * 1800);
    }
    return columns;
}

std::optional<QList<int>> ProjectColumns::slotsBetween(int start, int end) const
{
    if (end == 0)
        end = kDaySecs;
    if (start < 0 || end <= start || end > kDaySecs + step || (end - start) % step != 0)
        return std::nullopt;
    QList<int> slots;
    for (int slot = start; slot < end; slot += step) {
        if (!starts.contains(slot))
            return std::nullopt;
        slots.append(slot);
    }
    return slots;
}

ProjectColumns projectColumns(const RequestContext &context, qint64 projectId)
{
    QSqlQuery project = context.db().run(
        QStringLiteral("SELECT start_secs, end_secs, duration, min_num FROM projects WHERE id = :id AND org_id = :org"),
        {{"id", projectId}, {"org", context.orgId}});
    if (!project.next())
        throw ReplyError {CodeNotFound, QStringLiteral("项目不存在")};
    ProjectColumns columns
        = ProjectColumns::build(project.value(0).toInt(), project.value(1).toInt(), project.value(2).toInt());
    columns.projectId = projectId;
    columns.minNum = project.value(3).toInt();
    return columns;
}

void checkGroundOfProject(const RequestContext &context, qint64 groundId, qint64 projectId)
{
    if (!context.db()
             .scalar(QStringLiteral("SELECT 1 FROM grounds WHERE id = :ground AND project_id = :project AND org_id = "
                                    ":org"),
                 {{"ground", groundId}, {"project", projectId}, {"org", context.orgId}})
             .isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("场地不存在")};
}

void checkSlotsFree(const RequestContext &context, qint64 groundId, const QDate &date, const QList<int> &starts,
    int step, const QString &prefix)
{
    const QDateTime now = context.now();
    const QTime time = now.time();
    // As the grid has it: a slot of today is past once the minute after its start has begun.
    const int nowSecs = time.hour() * 3600 + time.minute() * 60;
    const SqlBindings day = {{"org", context.orgId}, {"ground", groundId}, {"date", dateText(date)}};
    for (const int start : starts) {
        if (date < now.date() || (date == now.date() && start < nowSecs))
            throw ReplyError {CodeConflict, prefix + QStringLiteral("该时段已过期")};
    }
    QSqlQuery locks = context.db().run(
        QStringLiteral(
            "SELECT start_secs FROM ground_locks WHERE org_id = :org AND ground_id = :ground AND date = :date"),
        day);
    while (locks.next()) {
        if (starts.contains(locks.value(0).toInt()))
            throw ReplyError {CodeConflict, prefix + QStringLiteral("该时段已锁场")};
    }
    QSqlQuery orders = context.db().run(
        QStringLiteral("SELECT start_secs, end_secs FROM orders WHERE org_id = :org AND ground_id = :ground "
                       "AND date = :date AND status IN (1, 2, 3)"),
        day);
    while (orders.next()) {
        const int orderStart = orders.value(0).toInt();
        int orderEnd = orders.value(1).toInt();
        if (orderEnd == 0)
            orderEnd = kDaySecs;
        for (const int start : starts) {
            if (start < orderEnd && start + step > orderStart)
                throw ReplyError {CodeConflict, prefix + QStringLiteral("该时段已被预订")};
        }
    }
}

MemberCard memberCard(const RequestContext &context, qint64 customerId, const QString &cardNo)
{
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT c.id, c.card_no, c.card_type_id, t.kind, c.status, c.end_date, c.left_num, t.price "
                       "FROM cards c JOIN card_types t ON t.id = c.card_type_id AND t.org_id = c.org_id "
                       "WHERE c.org_id = :org AND c.customer_id = :customer AND c.card_no = :card"),
        {{"org", context.orgId}, {"customer", customerId}, {"card", cardNo}});
    if (!query.next())
        throw ReplyError {CodeBadRequest, QStringLiteral("会员卡与会员不符")};
    MemberCard card;
    card.id = query.value(0).toLongLong();
    card.cardNo = query.value(1).toString();
    card.typeId = query.value(2).toLongLong();
    card.kind = query.value(3).toInt();
    card.status = query.value(4).toInt();
    card.endDate = QDate::fromString(query.value(5).toString(), QStringLiteral("yyyy-MM-dd"));
    card.leftNum = query.value(6).toDouble();
    card.unitPrice = query.value(7).toDouble();
    return card;
}

void checkCardUsable(const RequestContext &context, const MemberCard &card)
{
    if (card.status != 1)
        throw ReplyError {CodeConflict, QStringLiteral("该会员卡已停用")};
    if (!card.endDate.isValid() || card.endDate < context.now().date())
        throw ReplyError {CodeConflict, QStringLiteral("该会员卡已过期")};
}

SlotCharges slotCharges(const RequestContext &context, const ProjectColumns &columns, qint64 groundId,
    const QList<int> &starts, const MemberCard *card)
{
    // The enabled templates of the project that price the ground, in the
    // order the grid reads them, each with its rule's periods.
    QSqlQuery query = context.db().run(
        QStringLiteral(
            "SELECT t.id, i.price_type, i.start_hour, i.end_hour, i.standard_price, i.member_price, "
            "(SELECT cp.price FROM price_rule_card_prices cp WHERE cp.item_id = i.id AND cp.card_type_id = :type) "
            "FROM price_templates t "
            "JOIN price_template_grounds tg ON tg.template_id = t.id AND tg.ground_id = :ground "
            "JOIN price_rule_items i ON i.rule_id = t.rule_id "
            "WHERE t.org_id = :org AND t.project_id = :project AND t.status = 1 "
            "ORDER BY t.sort, t.id, i.start_hour, i.id"),
        {{"type", card ? card->typeId : 0}, {"ground", groundId}, {"org", context.orgId},
            {"project", columns.projectId}});
    QList<QList<PricedPeriod>> templates;
    qint64 lastTemplate = -1;
    while (query.next()) {
        if (query.value(0).toLongLong() != lastTemplate) {
            templates.append(QList<PricedPeriod>());
            lastTemplate = query.value(0).toLongLong();
        }
        PricedPeriod period;
        period.priceType = query.value(1).toInt();
        period.startHour = query.value(2).toInt();
        period.endHour = query.value(3).toInt();
        period.standard = query.value(4).toDouble();
        period.member = query.value(5).toDouble();
        if (!query.value(6).isNull())
            period.cardTypePrice = query.value(6).toDouble();
        templates.last().append(period);
    }
    // Prices are per hour; a half-hour project's slot costs half of one.
    const double share = columns.duration == 30 ? 0.5 : 1.0;
    SlotCharges charges;
    for (const int start : starts) {
        // The last template that prices the slot decides.
        const PricedPeriod *winner = nullptr;
        for (const QList<PricedPeriod> &periods : templates) {
            if (const PricedPeriod *period = periodOf(periods, start))
                winner = period;
        }
        if (winner)
            charges.standard += winner->standard * share;
        if (card) {
            if (winner)
                charges.forCard += cardAmountPerHour(*winner, *card) * share;
            else if (card->kind != 1)
                charges.forCard += columns.step / 3600.0;
        }
    }
    charges.standard = cents(charges.standard);
    charges.forCard = cents(charges.forCard);
    return charges;
}

} // namespace booking::forms
