#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace booking {
struct RequestContext;
}

namespace booking::forms {

// What every booking of ground time must respect, whichever path takes it:
// the project's columns, the ground's locks and orders, the clock, the
// pricing and, when a member card pays, the card.

// The columns of a project's grid, as the client builds them from its hours
// and slot length (both ends of the hours included; hour slots stay on the
// half hours when the project opens on one).
struct ProjectColumns {
    qint64 projectId = 0;
    int duration = 0; // the project's slot length in minutes, as stored
    int step = 1800; // seconds from one column to the next
    int minNum = 0;
    QList<int> starts; // seconds since midnight

    static ProjectColumns build(int openingSecs, int closingSecs, int duration);
    // The starts of the slots from `start` to `end` (end excluded, 0 standing
    // for 24:00); nothing unless every one of them is a column.
    std::optional<QList<int>> slotsBetween(int start, int end) const;
};

// The columns of the organisation's project `projectId`; "项目不存在" for
// another organisation's or an unknown one.
ProjectColumns projectColumns(const RequestContext &context, qint64 projectId);

// Refuses ("场地不存在") a ground that is not one of the project's.
void checkGroundOfProject(const RequestContext &context, qint64 groundId, qint64 projectId);

// Refuses the first slot of `starts` on the ground and date that is locked
// ("该时段已锁场"), taken by a standing order ("该时段已被预订") or past
// ("该时段已过期": any slot of an earlier day; today's from the minute after
// its start). `prefix` goes before the message (the date of a fixed booking).
void checkSlotsFree(const RequestContext &context, qint64 groundId, const QDate &date, const QList<int> &starts,
    int step, const QString &prefix = QString());

// A member card as a booking uses it.
struct MemberCard {
    qint64 id = 0;
    QString cardNo;
    qint64 typeId = 0;
    int kind = 1; // 1 stored value (yuan), 2 visits, 3 hours
    int status = 0;
    QDate endDate;
    double leftNum = 0;
    double unitPrice = 0; // the card type's price of one visit or hour

    // What a fee in the card's unit is worth in yuan.
    double yuanWorth(double fee) const { return kind == 1 ? fee : fee * unitPrice; }
};

// The card numbered `cardNo` of the organisation's customer; "会员卡与会员不符"
// when the customer holds no such card.
MemberCard memberCard(const RequestContext &context, qint64 customerId, const QString &cardNo);
// Refuses a card that is not in use ("该会员卡已停用") or has expired
// ("该会员卡已过期") on the service's day.
void checkCardUsable(const RequestContext &context, const MemberCard &card);

// The amounts of one booking's slots on a ground, as the project's pricing
// gives them: the standard (walk-in) price in yuan, and for a card its
// charge-rule amount in the card's unit.
struct SlotCharges {
    double standard = 0;
    double forCard = 0;
};
SlotCharges slotCharges(const RequestContext &context, const ProjectColumns &columns, qint64 groundId,
    const QList<int> &starts, const MemberCard *card);

// An amount rounded to cents.
double cents(double amount);

} // namespace booking::forms
