/*
 * Implements the grid rules used by the slot operations. It reads a project's slot shape from its
 * row, tests a start against it, and confirms that a ground belongs to a project. It asks the
 * locks and the live orders what stands on a slot, judges a slot past by the service clock, and
 * charges a member card. Every query is limited to the request's organisation. chargeCard reads
 * and checks the card before it lowers the balance, inside the caller's open transaction.
 */
#include "booking_operation_rules.h"

#include "reply_error.h"
#include "service_context.h"

#include <QSqlQuery>

#include <cmath>

namespace booking::operations {

namespace {

constexpr qint64 kDaySeconds = 86400;

// One refusal shared by every slot that does not fit the grid, so each path answers with the same
// message.
[[noreturn]] void slotsDoNotFit()
{
    throw ReplyError {CodeBadRequest, QStringLiteral("可预约时段不符合要求")};
}

} // namespace

bool ProjectSlots::isColumn(qint64 start) const
{
    // Worked through for opening 32400 (09:00) and closing 75600 (21:00): 30600 falls before
    // opening and is refused, 75600 itself is accepted because closing is included, and 86400 can
    // never start a slot.
    if (start < 0 || start >= kDaySeconds || start % 1800 != 0 || start < startSecs || start > endSecs)
        return false;
    // Hour slots keep the half-hour points of the opening's kind.
    if (duration == 60)
        return (start % 3600 == 0) == (startSecs % 3600 == 0);
    return true;
}

ProjectSlots projectSlots(const RequestContext &context, qint64 projectId)
{
    QSqlQuery query = context.db().run(
        QStringLiteral("SELECT duration, start_secs, end_secs, min_num FROM projects WHERE id = :id AND org_id = :org"),
        {{"id", projectId}, {"org", context.orgId}});
    if (!query.next())
        throw ReplyError {CodeNotFound, QStringLiteral("项目不存在")};
    ProjectSlots project;
    project.projectId = projectId;
    project.duration = query.value(0).toInt();
    project.startSecs = query.value(1).toLongLong();
    project.endSecs = query.value(2).toLongLong();
    project.minNum = query.value(3).toInt();
    // A slot length of zero or less is refused here, so slotSeconds and wireEnd never work with an
    // empty slot.
    if (project.duration <= 0)
        slotsDoNotFit();
    return project;
}

void checkGroundOfProject(const RequestContext &context, qint64 groundId, qint64 projectId)
{
    if (!context.db()
             .scalar(
                 QStringLiteral("SELECT 1 FROM grounds WHERE id = :ground AND project_id = :project AND org_id = :org"),
                 {{"ground", groundId}, {"project", projectId}, {"org", context.orgId}})
             .isValid())
        throw ReplyError {CodeNotFound, QStringLiteral("场地不存在")};
}

bool isSlotLocked(const RequestContext &context, qint64 groundId, const QString &date, qint64 start)
{
    return context.db()
        .scalar(
            QStringLiteral("SELECT 1 FROM ground_locks WHERE org_id = :org AND ground_id = :ground AND date = :date "
                           "AND start_secs = :start"),
            {{"org", context.orgId}, {"ground", groundId}, {"date", date}, {"start", start}})
        .isValid();
}

bool isSlotBooked(const RequestContext &context, qint64 groundId, const QString &date, qint64 start, qint64 end)
{
    // The two intervals overlap when each starts before the other ends. An order from 32400 to
    // 36000 books the slot 34200 to 36000, but leaves the slot starting at 36000 free. Cancelled
    // orders (status -1) never count.
    return context.db()
        .scalar(QStringLiteral("SELECT 1 FROM orders WHERE org_id = :org AND ground_id = :ground AND date = :date "
                               "AND status IN (1, 2, 3) AND start_secs < :end AND end_secs > :start"),
            {{"org", context.orgId}, {"ground", groundId}, {"date", date}, {"start", start}, {"end", end}})
        .isValid();
}

bool isSlotExpired(const RequestContext &context, const QString &date, qint64 start)
{
    const QDateTime now = context.now();
    const QString today = dateText(now.date());
    // Another day is past only when its text sorts before today's.
    if (date != today)
        return date < today;
    // At 10:00:40 this gives 36000, so the 10:00 slot is still open. From 10:01:00 onward that
    // slot counts as past.
    const qint64 minuteBegun = now.time().hour() * 3600 + now.time().minute() * 60;
    return start < minuteBegun;
}

double amountOf(const QString &text, const QString &label)
{
    return RequestParams::checkAmount(text, label);
}

Charge chargeCard(const RequestContext &context, qint64 cardId, double consume)
{
    QSqlQuery card
        = context.db().run(QStringLiteral("SELECT c.status, c.end_date, c.left_num, t.kind, t.price FROM cards c "
                                          "JOIN card_types t ON t.id = c.card_type_id AND t.org_id = c.org_id "
                                          "WHERE c.id = :card AND c.org_id = :org"),
            {{"card", cardId}, {"org", context.orgId}});
    if (!card.next())
        throw ReplyError {CodeNotFound, QStringLiteral("未找到该会员卡")};
    // Only status 1 lets a card pay.
    if (card.value(0).toInt() != 1)
        throw ReplyError {CodeConflict, QStringLiteral("该会员卡已停用")};
    // The end date is compared as text, so a card ending today still pays today.
    if (card.value(1).toString() < dateText(context.now().date()))
        throw ReplyError {CodeConflict, QStringLiteral("该会员卡已过期")};
    // Compared in cents, so that a balance of 0.3 pays a fee of 0.3.
    if (std::llround(card.value(2).toDouble() * 100) < std::llround(consume * 100))
        throw ReplyError {CodeConflict, QStringLiteral("会员卡余额不足")};
    const bool storedValue = card.value(3).toInt() == 1;
    const double unitPrice = card.value(4).toDouble();
    // Finishing the read before the update means no results are left pending on the query while
    // the card row is written.
    card.finish();

    // The balance falls by `consume` in the card's own unit, whatever that unit is.
    context.db().run(
        QStringLiteral("UPDATE cards SET left_num = left_num - :consume WHERE id = :card AND org_id = :org"),
        {{"consume", consume}, {"card", cardId}, {"org", context.orgId}});
    // On an hour card priced 40, a consume of 2 gives a debit of 2 and a real price of 80. On a
    // stored-value card, 120 gives 120 for both.
    return Charge {consume, storedValue ? consume : consume * unitPrice};
}

} // namespace booking::operations
