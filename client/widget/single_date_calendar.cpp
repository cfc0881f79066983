/*
 * Builds calendar cards for picking one date or a range. It turns text dates into the card's first
 * selection and turns the confirmed days back into text for the callers. Both kinds end on 1
 * January fifty years on; the range card starts at today and the single card starts far earlier.
 * Empty callbacks are allowed and skipped.
 */
#include "widget/single_date_calendar.h"

#include "common/clock.h"

QDate calendarToday()
{
    return Clock::now().date();
}

QDate defaultLastCalendarDate(const QDate &today)
{
    // Any day in year Y gives 1 January of year Y + 50.
    return QDate(today.year() + 50, 1, 1);
}

QList<QDate> initialRangeSelection(const QString &startDate, const QString &endDate)
{
    const QDate start = CalendarCard::parseDate(startDate);
    // An unreadable start means no selection, whatever the end says.
    if (!start.isValid())
        return {};
    const QDate end = CalendarCard::parseDate(endDate);
    // An unreadable end, or an end equal to the start, selects one day.
    if (!end.isValid() || end == start)
        return {start};
    // Reversed text dates are put in order, so the earlier day comes first.
    return end < start ? QList<QDate> {end, start} : QList<QDate> {start, end};
}

CalendarCard::Params rangeCalendarParams(const QDate &today, const QString &startDate, const QString &endDate,
    std::function<void(const QString &start, const QString &end)> onChanged)
{
    CalendarCard::Params params;
    params.mode = CalendarCard::Mode::Range;
    params.initialSelection = initialRangeSelection(startDate, endDate);
    params.today = today;
    params.onConfirm = [onChanged](const QList<QDate> &days) {
        if (!onChanged)
            return;
        // With two or more days, the first and last are the bounds; a single day gives an empty
        // end.
        if (days.size() >= 2)
            onChanged(CalendarCard::dateText(days.first()), CalendarCard::dateText(days.last()));
        else
            onChanged(CalendarCard::dateText(days.first()), QString());
    };
    params.onReset = [onChanged] {
        if (onChanged)
            onChanged(QString(), QString());
    };
    return params;
}

CalendarCard *showRangeDateCalendar(QWidget *context, const QString &startDate, const QString &endDate,
    std::function<void(const QString &start, const QString &end)> onChanged)
{
    const QDate today = calendarToday();
    CalendarCard::Params params = rangeCalendarParams(today, startDate, endDate, std::move(onChanged));
    // Only this range card starts at today; the card's own params leave firstDate unset.
    params.firstDate = today;
    params.lastDate = defaultLastCalendarDate(today);
    auto *card = new CalendarCard(std::move(params), context);
    card->setObjectName(QStringLiteral("rangeDateCalendar"));
    return card;
}

CalendarCard *showSingleDateCalendar(QWidget *context, const QString &date,
    std::function<void(const QString &date)> writeDate, std::function<void()> action)
{
    const QDate today = calendarToday();
    CalendarCard::Params params;
    params.mode = CalendarCard::Mode::Single;
    const QDate current = CalendarCard::parseDate(date);
    // An unreadable date leaves nothing selected.
    if (current.isValid())
        params.initialSelection = {current};
    params.firstDate = QDate(1970, 1, 1);
    params.lastDate = defaultLastCalendarDate(today);
    params.today = today;
    params.onConfirm = [writeDate, action](const QList<QDate> &days) {
        if (writeDate)
            writeDate(CalendarCard::dateText(days.first()));
        if (action)
            action();
    };
    params.onReset = [writeDate, action] {
        // Reset here writes today's date instead of clearing it, then runs the action as confirm
        // does.
        if (writeDate)
            writeDate(CalendarCard::dateText(calendarToday()));
        if (action)
            action();
    };
    auto *card = new CalendarCard(std::move(params), context);
    card->setObjectName(QStringLiteral("singleDateCalendar"));
    return card;
}
