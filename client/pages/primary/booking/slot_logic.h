#pragma once

#include "model/week_model.h"

#include <QDate>
#include <QList>
#include <QString>

// One column of the grid: its start as "HH:mm", the same time in hours and in
// seconds since midnight.
struct TimeSlot {
    QString time;
    double value = 0;
    qint64 seconds = 0;
};

// The grid's columns and the week strip.
namespace SlotRules {

inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The columns of a project open from `startSecs` to `endSecs` (seconds since
// midnight, both ends included) in slots of `duration` minutes, taken from the
// half-hour points of the day: hour slots keep the points of the start's kind
// (half hours after a half-hour start, whole hours otherwise); any other
// duration keeps every half-hour point. A start after the end gives none.
QList<TimeSlot> buildTimeSlots(double startSecs, double endSecs, int duration);

// How far apart two adjacent slots start: 1800 seconds for half-hour slots,
// 3600 for hour slots, and 0 for any other length (no slot is adjacent then).
qint64 slotLengthSeconds(int duration);

// The strip of the week (Monday to Sunday) that holds `day`. Days are counted
// on the calendar, so a change of clocks in between moves no day.
QList<WeekModel> weekOf(const QDate &day);

inline QDate readDate(const QString &text)
{
    return QDate::fromString(text, kDateFormat);
}
inline QString dateText(const QDate &date)
{
    return date.toString(kDateFormat);
}
// The day of the clock (Clock) now.
QString today();

} // namespace SlotRules
