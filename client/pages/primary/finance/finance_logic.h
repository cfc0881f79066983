#pragma once

#include "api/form_data.h"
#include "common/doughnut_geometry.h"
#include "common/money.h"
#include "model/bill_model.h"
#include "model/income_element_model.h"
#include "model/table_header_model.h"
#include "model/venue_rank_model.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The finance page's rules that need no widget: the trend request and the
// trend panel's range choice, the figures' texts, the income ratio's weights
// and labels, and the venue ranking's texts and colours.
namespace FinanceLogic {

// Periods of the operating data, the trend and the bills.
inline constexpr int kCustomRange = 10;

// A period as the page's segments and range selectors choose it: its type
// (kCustomRange for a range) and the range's dates, "yyyy-MM-dd", either
// possibly empty.
struct Period {
    int type = 0;
    QString startDate;
    QString endDate;

    bool operator==(const Period &) const = default;
};

// The query of "/home/range_report" for the trend panel: "type", then
// "stardDate" (the service's spelling) and "endDate", each date with the
// first or last second of its day, an empty date sent as the empty text.
FormData trendQuery(int type, const QString &startDate, const QString &endDate);

// What a range picked or reset in the trend panel's selector makes of the
// period: a custom range; with both ends empty (a reset) the last seven days
// again; with a start alone, the range up to `today`.
Period trendPeriodForRange(const QString &start, const QString &end, const QDate &today);

// An operating figure as shown: "0.0" before any reply, else the amount with
// two decimals.
QString figureText(const std::optional<Money> &amount);

// An income element's weight in the doughnut: 1 when its "value" is the
// number zero, else "value" read as a decimal from its text form (0 when it
// reads as no number).
double incomeWeight(const IncomeElementModel &element);
// Its label in values mode: "value" as sent.
QString incomeValueLabel(const IncomeElementModel &element);
// Its label in percent mode: "percent" times 100 with a point and at least one
// decimal, and "%": 0.25 gives "25.0%", 0.07 gives "7.0%" (the point moved in
// the text, DecimalText::shift). Empty when "percent" is no number.
QString incomePercentLabel(const IncomeElementModel &element);
// The income ratio's legend, fixed whatever the data: each kind of income
// and its colour, in the order shown.
struct IncomeKind {
    QString name;
    QColor color;
};
QList<IncomeKind> incomeLegend();
// The doughnut's parts: one per element, in order, labelled by `ratioMode`
// (0 values, 1 percentages), coloured by "color", and called by the legend's
// name of that colour (none for a colour the legend does not show).
QList<DoughnutSlice> incomeSlices(const QList<IncomeElementModel> &elements, int ratioMode);

// A ranked ground's time span: its start and end as HH:mm joined by "-".
QString venueSpan(const VenueRankModel &ground);
// The rank's colour of row `position` (from 0) of the most booked grounds
// (`top`) or of the least booked; rows from the third on share the third colour.
QColor rankColor(bool top, qsizetype position);

// The bill list's nine columns, their titles centred.
QList<TableHeaderModel> billColumns();
// A bill's nine cells: a returned card ("退卡") is an expense, "支出" and its
// amount after "-"; every other kind income, "收入" and "+".
QStringList billCells(const BillListModel &bill);
// What tells a bill apart from the others of its list: its order, the kind
// of entry and when it was made (an order may have a payment and a refund).
QString billKey(const BillListModel &bill);

} // namespace FinanceLogic
