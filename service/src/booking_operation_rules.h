#pragma once

#include <QString>

#include <optional>

namespace booking {

struct RequestContext;

// The rules of the operations on the grid's slots: the grid's columns, what
// stands on a slot, the booking rule of an extension and the payment from a
// member card.
namespace operations {

// A project's grid as the client lays it out: its columns start on the
// half-hour points from opening to closing time, both included (hour slots
// keep the points of the opening's kind), and each lasts `duration` minutes.
struct ProjectSlots {
    qint64 projectId = 0;
    int duration = 0;
    qint64 startSecs = 0;
    qint64 endSecs = 0;
    int minNum = 0;

    qint64 slotSeconds() const { return qint64(duration) * 60; }
    // Whether a slot of the grid starts at `start` (seconds since midnight).
    bool isColumn(qint64 start) const;
    // The end of the slot starting at `start` as requests write it: 0 for a
    // slot that ends at midnight.
    qint64 wireEnd(qint64 start) const { return (start + slotSeconds()) % 86400; }
};

// The organisation's project (another organisation's is "项目不存在").
ProjectSlots projectSlots(const RequestContext &context, qint64 projectId);
// Refuses ("场地不存在") a ground that is not one of the project's.
void checkGroundOfProject(const RequestContext &context, qint64 groundId, qint64 projectId);

// What stands on one slot of a ground on a date.
bool isSlotLocked(const RequestContext &context, qint64 groundId, const QString &date, qint64 start);
// A live order (unpaid, paid or extension unpaid) covers part of [start, end).
bool isSlotBooked(const RequestContext &context, qint64 groundId, const QString &date, qint64 start, qint64 end);
// The slot has begun more than a minute ago: any slot of an earlier day, and
// today's once the minute it starts in is over.
bool isSlotExpired(const RequestContext &context, const QString &date, qint64 start);

// What a payment of `consume` takes: from a member card `cardDebit` in the
// card's unit, and `realPrice` in yuan.
struct Charge {
    double cardDebit = 0;
    double realPrice = 0;
};

// An amount the staff typed, bounded as every amount is
// (RequestParams::checkAmount), refused otherwise with the rule it breaks.
double amountOf(const QString &text, const QString &label);

// The payment rule of a booking paid from a member card: the card, one of the
// organisation's, must be in use ("该会员卡已停用"), unexpired ("该会员卡已过期")
// and hold `consume` in its unit ("会员卡余额不足"); its balance falls by it.
// The charge's yuan worth is `consume` on a stored-value card and `consume`
// times the card type's unit price on a count or hour card. Runs inside the
// caller's transaction.
Charge chargeCard(const RequestContext &context, qint64 cardId, double consume);

} // namespace operations
} // namespace booking
