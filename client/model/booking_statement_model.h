#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One booking of the booking statement.
struct BookingStatementModel {
    QString id;
    QString groundName;
    QString payId;
    QString projectName;
    // "2024-03-05 09:00-10:00": the date, then the start and end times.
    QString bookingPeriod;
    QString realName;
    QString mobile;
    QString cardId;
    QString realPrice; // two decimals
    QString payType;
    QString operatorName; // "operator" (a C++ keyword)
    QString statusId; // "2" paid, "1" unpaid, "-1" cancelled, "3" extension unpaid

    const QString &bookingTime() const { return bookingPeriod; }

    bool operator==(const BookingStatementModel &) const = default;

    // Nothing when the times are not whole seconds or the price not a number.
    static std::optional<BookingStatementModel> fromJson(const JsonView &object);
};
