/*
 * Reads the figures of the dashboard and finance reports. Amounts go through Money::fromJson and
 * counts through JsonUtils::wholeNumber. Each figure falls back to nought, so one bad field never
 * costs the whole report; only a reply of the wrong shape gives no model.
 */
#include "model/report_figures.h"

namespace ReportFigures {

Money amountAt(const JsonView &map, std::string_view key)
{
    const std::optional<JsonView> value = map.find(key);
    // A value that is present but not readable as money reads as nought, just as a missing one
    // does.
    return value ? Money::fromJson(*value).value_or(Money()) : Money();
}

qint64 count(const JsonView &value)
{
    return JsonUtils::wholeNumber(value).value_or(0);
}

qint64 countAt(const JsonView &map, std::string_view key)
{
    const std::optional<JsonView> value = map.find(key);
    return value ? count(*value) : 0;
}

} // namespace ReportFigures

using ReportFigures::amountAt;
using ReportFigures::countAt;

std::optional<TodayReportModel> TodayReportModel::fromJson(const JsonView &object)
{
    if (!object.isObject())
        return std::nullopt;
    return TodayReportModel {
        countAt(object, "bookingNum"),
        countAt(object, "addMemberNum"),
        countAt(object, "addCustomerNum"),
        amountAt(object, "cardIncome"),
        amountAt(object, "cardConsume"),
        amountAt(object, "return"),
    };
}

std::optional<BusinessDataModel> BusinessDataModel::fromJson(const JsonView &object)
{
    if (!object.isObject())
        return std::nullopt;
    return BusinessDataModel {
        amountAt(object, "cardIncome"),
        amountAt(object, "bookingIncome"),
        amountAt(object, "cardConsume"),
        amountAt(object, "returnCard"),
    };
}

std::optional<MessageRemindModel> MessageRemindModel::fromJson(const JsonView &counts)
{
    if (!counts.isArray() || counts.empty())
        return std::nullopt;
    // The list is walked once to reach its last element. With a single element, first and last are
    // the same, so both counts read it.
    JsonView last;
    for (const JsonView element : counts)
        last = element;
    return MessageRemindModel {ReportFigures::count(*counts.begin()), ReportFigures::count(last)};
}
