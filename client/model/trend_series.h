#pragma once

#include "common/json.h"
#include "common/money.h"

#include <QList>
#include <QString>

#include <optional>

// One day of a trend: the day as the service wrote it ("2024-03-15", possibly
// with a time after it; empty when it sent none) and that day's value.
template<class Value> struct TrendPoint {
    QString date;
    Value value {};

    bool operator==(const TrendPoint &) const = default;
};
using IncomePoint = TrendPoint<Money>;
using BookingPoint = TrendPoint<qint64>;

// The income and booking trend as a controller holds it: the two series of
// "/home/range_report", one point a day in reply order, and the step of the
// income axis. The finance page and the dashboard each hold their own and
// fill it the same way.
struct TrendSeries {
    static constexpr double kInitialAxisStep = 1000;

    QList<IncomePoint> income;
    QList<BookingPoint> bookings;
    double axisStep = kInitialAxisStep;

    bool operator==(const TrendSeries &) const = default;
};

namespace RangeReport {

// The step of the income axis for the largest income `m` (in yuan) of a
// period, by ranges that include their lower bound: 1 to 10 gives 2, 10 to
// 100 gives 20, and so on up to 2,000,000 for 5,000,000 to 10,000,000.
// Nothing below 1 (no income) and from 10,000,000 on: the axis then keeps the
// step it had.
std::optional<double> axisStepFor(double m);

// A point of the income series: its "value" an amount (Money::fromJson: a
// number or a numeric text, to the cent), nought when it is missing or no
// number. Any element makes a point, so that every day keeps its slot.
IncomePoint incomePoint(const JsonView &point);
// A point of the booking series: its "value" a count, a whole number sent as
// a number or a text (JsonUtils::wholeNumber), 0 for anything else.
BookingPoint bookingPoint(const JsonView &point);

// Applies the info of a successful reply of "/home/range_report" to `series`:
// only when it holds "income" and "booking" as lists. Both series are then
// replaced whole, in reply order, and the step follows the largest income
// (see axisStepFor). Answers whether the info was applied; anything else
// leaves `series` as it was.
bool apply(const JsonView &info, TrendSeries &series);

} // namespace RangeReport
