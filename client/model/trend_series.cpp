/*
 * Turns the info of a range report reply into a TrendSeries. Each list element becomes a dated
 * point through incomePoint or bookingPoint. The largest income then picks the income axis step
 * from axisStepFor's range table. apply drives the whole path; the other functions each handle one
 * element or one number.
 */
#include "model/trend_series.h"

#include <algorithm>
#include <array>

namespace RangeReport {

namespace {

QString dateOf(const JsonView &point)
{
    const std::optional<JsonView> date = point.find("date");
    // A missing or null "date" gives an empty text rather than the text form of null.
    return date && !date->isNull() ? JsonUtils::toText(*date) : QString();
}

} // namespace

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
    // Written as a negation so that NaN is turned away along with 10,000,000 and above: any
    // comparison with NaN is false.
    if (!(m < 10'000'000))
        return std::nullopt;
    // The first range whose lower bound m reaches wins. For example, 750 passes over 1,000 and
    // stops at {500, 200}, giving 200; 10 gives 20.
    for (const Range &range : kRanges) {
        if (m >= range.from)
            return range.step;
    }
    // Only values below 1 get here, such as 0 when every day had no income.
    return std::nullopt;
}

IncomePoint incomePoint(const JsonView &point)
{
    const std::optional<JsonView> value = point.find("value");
    return {dateOf(point), value ? Money::fromJson(*value).value_or(Money()) : Money()};
}

BookingPoint bookingPoint(const JsonView &point)
{
    const std::optional<JsonView> value = point.find("value");
    return {dateOf(point), value ? JsonUtils::wholeNumber(*value).value_or(0) : 0};
}

bool apply(const JsonView &info, TrendSeries &series)
{
    const std::optional<JsonView> income = info.find("income");
    const std::optional<JsonView> booking = info.find("booking");
    if (!income || !income->isArray() || !booking || !booking->isArray())
        return false;
    series.income.clear();
    series.bookings.clear();
    for (const JsonView point : *income)
        series.income.append(incomePoint(point));
    for (const JsonView point : *booking)
        series.bookings.append(bookingPoint(point));
    // With no income points the step stays at whatever the series held before.
    if (!series.income.isEmpty()) {
        const IncomePoint &largest = *std::max_element(series.income.begin(), series.income.end(),
            [](const IncomePoint &a, const IncomePoint &b) { return a.value < b.value; });
        // The amount is turned from cents into yuan for the table. For example, 123456 cents is
        // 1234.56 yuan, which gives a step of 1000. With no step, the old one is kept.
        if (const std::optional<double> step = axisStepFor(double(largest.value.cents()) / 100))
            series.axisStep = *step;
    }
    return true;
}

} // namespace RangeReport
