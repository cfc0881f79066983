#pragma once

#include <QString>

// One day of the booking page's seven-day strip.
struct WeekModel {
    QString weekday; // "周一" … "周日"
    QString day; // two-digit day of the month
    QString date; // "yyyy-MM-dd"

    WeekModel(QString weekday, QString day, QString date)
        : weekday(std::move(weekday)), day(std::move(day)), date(std::move(date))
    {
    }
};
