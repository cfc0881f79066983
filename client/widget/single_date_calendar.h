#pragma once

#include "widget/calendar_card.h"

#include <QString>

#include <functional>

class QWidget;

// The range calendar card from today on, for a start and an end date text
// ("" = none). OK reports the first and the last day picked, or one day and
// ""; "重置" reports "" and ""; cancel reports nothing. It never writes the
// dates itself. Show it with KitFlyout::open; it closes that flyout itself.
CalendarCard *showRangeDateCalendar(QWidget *context, const QString &startDate, const QString &endDate,
    std::function<void(const QString &start, const QString &end)> onChanged);

// The parts of a range card that every range calendar shares: the first
// selection from the two date texts, today, and OK / "重置" reported through
// `onChanged` as above. The caller sets the first and last days offered.
CalendarCard::Params rangeCalendarParams(const QDate &today, const QString &startDate, const QString &endDate,
    std::function<void(const QString &start, const QString &end)> onChanged);

// The single-date card for one date text. OK writes the picked day through
// `writeDate`, then runs `action`; "重置" writes today, then runs `action`;
// cancel changes nothing.
CalendarCard *showSingleDateCalendar(QWidget *context, const QString &date,
    std::function<void(const QString &date)> writeDate, std::function<void()> action = {});

// The last day that the calendars offer by default: 1 January, fifty years on.
QDate defaultLastCalendarDate(const QDate &today);
// Today as the program sees it (Clock).
QDate calendarToday();
// The first selection of a range card from its two date texts.
QList<QDate> initialRangeSelection(const QString &startDate, const QString &endDate);
