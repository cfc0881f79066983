#pragma once

#include "api/form_data.h"
#include "common/doughnut_geometry.h"
#include "common/json.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

// The finance page's rules that need no widget: the trend request and the
// trend panel's range choice, the income ratio's weights and labels, and the
// venue ranking's texts and colours.
namespace FinanceLogic {

// Periods of the operating data and of the trend.
inline constexpr int kCustomRange = 10;

// The query of "/home/range_report" for the trend panel: "type", then
// "stardDate" (the service's spelling) and "endDate", each date with the
// first or last second of its day, an empty date sent as the empty text.
FormData trendQuery(int type, const QString &startDate, const QString &endDate);

// What a range picked or reset in the trend panel's selector makes of the
// period: a custom range; with both ends empty (a reset) the last seven days
// again; with a start alone, the range up to `today`.
struct TrendPeriod {
    int type = 0;
    QString startDate;
    QString endDate;
};
TrendPeriod trendPeriodForRange(const QString &start, const QString &end, const QDate &today);

// An income element's weight in the doughnut: 1 when its "value" is the
// number zero, else "value" read as a decimal from its text form (0 when it
// reads as no number).
double incomeWeight(const JsonView &element);
// Its label in values mode: "value" as sent.
QString incomeValueLabel(const JsonView &element);
// Its label in percent mode: "percent" times 100 with a point and at least one
// decimal, and "%": 0.25 gives "25.0%", 0.07 gives "7.0%" (the point moved in
// the text, DecimalText::shift). Empty when "percent" is no number.
QString incomePercentLabel(const JsonView &element);
// The doughnut's parts: one per element, in order, labelled by `ratioMode`
// (0 values, 1 percentages), coloured by "color".
QList<DoughnutSlice> incomeSlices(const Json &elements, int ratioMode);

// A ranked ground's time span: "startTime" and "endTime" as HH:mm joined by "-".
QString venueSpan(const JsonView &ground);
// The rank's colour of row `position` (from 0) of the most booked grounds
// (`top`) or of the least booked; rows from the third on share the third colour.
QColor rankColor(bool top, qsizetype position);

// The amount under `key`, read as a decimal from its text form, with exactly
// two decimals, rounded; "0.00" when it is missing or no number.
QString amountText(const JsonView &map, std::string_view key);

} // namespace FinanceLogic
