/*
 * Fills a TrendSeries from a range report reply and picks the income axis step from the largest
 * income, by a table of ranges searched from the top.
 */
#include "common/range_report.h"

#include <algorithm>
#include <array>
#include <limits>

namespace RangeReport {

std::optional<double> axisStepFor(double m)
{
    struct Range {
        double from;
        double step;
    };
    // Highest first; each range runs up to the lower bound of the one above.
    static constexpr std::array<Range, 12> kRanges {{
        {5'000'000, 2'000'000},
        {1'000'000, 1'000'000},
        {500'000, 200'000},
        {100'000, 100'000},
        {50'000, 20'000},
        {10'000, 10'000},
        {5'000, 2'000},
        {1'000, 1'000},
        {500, 200},
        {100, 100},
        {10, 20},
        {1, 2},
    }};
    // Written negated so that NaN, as well as 10,000,000 and above, gives nothing.
    if (!(m < 10'000'000))
        return std::nullopt;
    for (const Range &range : kRanges) {
        // Example: 750 passes over the higher ranges and stops at 500, giving a step of 200.
        if (m >= range.from)
            return range.step;
    }
    return std::nullopt;
}

double pointValue(const JsonView &point)
{
    const std::optional<JsonView> value = point.find("value");
    if (!value)
        return 0;
    bool ok = false;
    // A null value reads as "null", which is no number and gives 0.
    const double number = JsonUtils::toText(*value).trimmed().toDouble(&ok);
    return ok ? number : 0;
}

bool apply(const std::optional<BaseEntity> &reply, TrendSeries &series)
{
    const Json *info = successObject(reply);
    if (!info)
        return false;
    const std::optional<Json> income = info->find("income");
    const std::optional<Json> booking = info->find("booking");
    if (!income || !income->isArray() || !booking || !booking->isArray())
        return false;
    series.incomeList = *income;
    series.bookingList = *booking;
    // With an empty income list the largest stays minus infinity, so no step is found and the axis
    // keeps its step.
    double largest = -std::numeric_limits<double>::infinity();
    for (const JsonView point : *income)
        largest = std::max(largest, pointValue(point));
    if (const std::optional<double> step = axisStepFor(largest))
        series.axisStep = *step;
    return true;
}

} // namespace RangeReport
