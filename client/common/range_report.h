#pragma once

#include "api/base_entity.h"
#include "common/json.h"

#include <optional>

// The income and booking trend as a controller holds it: the two series of
// "/home/range_report", one point a day (maps with "value" and "date", kept
// as the service sent them), and the step of the income axis. The finance
// page and the dashboard each hold their own and fill it the same way.
struct TrendSeries {
    static constexpr double kInitialAxisStep = 1000;

    Json incomeList = Json::array();
    Json bookingList = Json::array();
    double axisStep = kInitialAxisStep;
};

namespace RangeReport {

// The step of the income axis for the largest income `m` of a period, by
// ranges that include their lower bound: 1 to 10 gives 2, 10 to 100 gives 20,
// and so on up to 2,000,000 for 5,000,000 to 10,000,000. Nothing below 1 (no
// income) and from 10,000,000 on: the axis then keeps the step it had.
std::optional<double> axisStepFor(double m);

// A point's "value" read as a decimal from its text form (the number 7, the
// number 7.5 and the text "7.5" alike); 0 for anything that reads as no number.
double pointValue(const JsonView &point);

// Applies a reply of "/home/range_report" to `series`: only a code 200 whose
// info holds "income" and "booking" as lists. Both series are then replaced
// whole, in reply order, and the step follows the largest income (see
// axisStepFor). Answers whether the reply was applied; anything else leaves
// `series` as it was.
bool apply(const std::optional<BaseEntity> &reply, TrendSeries &series);

} // namespace RangeReport
