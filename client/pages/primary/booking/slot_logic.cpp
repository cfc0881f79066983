/*
 * Builds the grid's time columns from a project's opening hours, maps slot durations to seconds,
 * and gives the week strip and today's date as "yyyy-MM-dd" text.
 */
#include "pages/primary/booking/slot_logic.h"

#include "common/clock.h"
#include "common/constants.h"

#include <cmath>

namespace SlotRules {

QList<TimeSlot> buildTimeSlots(double startSecs, double endSecs, int duration)
{
    const double first = startSecs / 3600;
    const double last = endSecs / 3600;
    const bool startsOnHalf = first != std::floor(first);
    QList<TimeSlot> columns;
    // The loop walks the 49 half-hour points from 00:00 to 24:00 and keeps those inside the range.
    for (int half = 0; half <= 48; ++half) {
        const double value = half / 2.0;
        if (value < first || value > last)
            continue;
        // With a start of 09:30, an end of 12:00 and 60-minute slots, only odd points are kept:
        // 09:30, 10:30 and 11:30.
        if (duration == 60 && (half % 2 == 1) != startsOnHalf)
            continue;
        const QString time = QStringLiteral("%1:%2")
                                 .arg(half / 2, 2, 10, QLatin1Char('0'))
                                 .arg(half % 2 ? 30 : 0, 2, 10, QLatin1Char('0'));
        // The seconds come from the point's index: 21 half hours gives 10:30 and 37800.
        columns.append(TimeSlot {time, value, qint64(half) * 1800});
    }
    return columns;
}

qint64 slotLengthSeconds(int duration)
{
    if (duration == 30)
        return 1800;
    if (duration == 60)
        return 3600;
    return 0;
}

QList<WeekModel> weekOf(const QDate &day)
{
    QList<WeekModel> week;
    if (!day.isValid())
        return week;
    // dayOfWeek runs from 1 for Monday, so a Wednesday steps back two days.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    for (int i = 0; i < 7; ++i) {
        const QDate date = monday.addDays(i);
        week.append(WeekModel(weekStringList.at(i), date.toString(QStringLiteral("dd")), dateText(date)));
    }
    return week;
}

QString today()
{
    return dateText(Clock::now().date());
}

} // namespace SlotRules
