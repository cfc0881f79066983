#pragma once

#include "common/json.h"
#include "common/money.h"

#include <optional>
#include <string_view>

// How the figures of the dashboard's and the finance page's reports are read:
// amounts to the cent, counts as whole numbers.
namespace ReportFigures {

// The amount under `key` (Money::fromJson), nought when it is missing or no
// number: a figure the service left out shows as nothing earned.
Money amountAt(const JsonView &map, std::string_view key);
// A count: a whole number sent as a number or a text (JsonUtils::wholeNumber),
// 0 for anything else.
qint64 count(const JsonView &value);
// The count under `key`, 0 when it is missing.
qint64 countAt(const JsonView &map, std::string_view key);

} // namespace ReportFigures

// Today's figures of "/home/today_report".
struct TodayReportModel {
    qint64 bookings = 0; // "bookingNum"
    qint64 newMembers = 0; // "addMemberNum"
    qint64 walkIns = 0; // "addCustomerNum": bookings of customers without a card
    Money cardIncome;
    Money cardConsume;
    Money refunds; // "return"

    bool operator==(const TodayReportModel &) const = default;

    // Nothing when `object` is not a map; a field it lacks reads as nought.
    static std::optional<TodayReportModel> fromJson(const JsonView &object);
};

// The operating figures of "/finance/business_data" for the period asked.
struct BusinessDataModel {
    Money cardIncome;
    Money bookingIncome;
    Money cardConsume;
    Money refunds; // "returnCard"

    bool operator==(const BusinessDataModel &) const = default;

    // Nothing when `object` is not a map; a field it lacks reads as nought.
    static std::optional<BusinessDataModel> fromJson(const JsonView &object);
};

// The two counts of "/home/message_remind": members whose cards end within 30
// days, then within 7.
struct MessageRemindModel {
    qint64 within30Days = 0;
    qint64 within7Days = 0;

    bool operator==(const MessageRemindModel &) const = default;

    // The list's first element, then its last (one element counts for both).
    // Nothing for an empty list or anything but a list.
    static std::optional<MessageRemindModel> fromJson(const JsonView &counts);
};
