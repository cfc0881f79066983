/*
 * Turns the finance page's inputs and reply models into a trend request form, a trend period,
 * figure texts, doughnut slices, rank colours and bill table rows; none of it touches a widget.
 * incomeSlices draws on incomeLegend, incomeWeight and one of the two label functions per element.
 * billCells yields its nine cells in the same order as billColumns' nine titles, and billKey
 * builds each bill row's identity from three of the same fields.
 */
#include "pages/primary/finance/finance_logic.h"

#include "common/decimal_text.h"
#include "common/time_utils.h"
#include "extension/hex_color.h"
#include "model/table_rows_model.h"
#include "theme/kit_palette.h"

#include <algorithm>
#include <array>

namespace FinanceLogic {

FormData trendQuery(int type, const QString &startDate, const QString &endDate)
{
    // Each non-empty date gets the day's first or last second appended, so both whole end days
    // fall inside the query; an empty date stays empty rather than becoming a bare time.
    return {
        {QStringLiteral("type"), type},
        {QStringLiteral("stardDate"), startDate.isEmpty() ? QString() : startDate + QStringLiteral(" 00:00:00")},
        {QStringLiteral("endDate"), endDate.isEmpty() ? QString() : endDate + QStringLiteral(" 23:59:59")},
    };
}

Period trendPeriodForRange(const QString &start, const QString &end, const QDate &today)
{
    // Starts as a custom range with both given dates and is then adjusted: both empty falls back
    // to type 0, and a start alone takes today's date, formatted yyyy-MM-dd, as its end. An end
    // alone is kept unchanged.
    Period period {kCustomRange, start, end};
    if (start.isEmpty() && end.isEmpty())
        period.type = 0;
    else if (!start.isEmpty() && end.isEmpty())
        period.endDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    return period;
}

QString figureText(const std::optional<Money> &amount)
{
    return amount ? amount->toString(2) : QStringLiteral("0.0");
}

double incomeWeight(const IncomeElementModel &element)
{
    if (!element.value)
        return 0;
    // A value flagged as numeric that reads as zero is given weight 1; this is checked before the
    // text parse, which would otherwise yield 0.
    if (element.valueIsNumber && element.value->toDouble() == 0)
        return 1;
    bool ok = false;
    // Leading and trailing spaces are dropped before parsing, so " 12.5 " weighs 12.5 and "abc"
    // weighs 0.
    const double weight = element.value->trimmed().toDouble(&ok);
    return ok ? weight : 0;
}

QString incomeValueLabel(const IncomeElementModel &element)
{
    return element.value.value_or(QString());
}

QString incomePercentLabel(const IncomeElementModel &element)
{
    if (!element.percent)
        return QString();
    const QString shifted = DecimalText::shift(*element.percent, 2);
    // An empty shift result gives an empty label, with no lone "%".
    return shifted.isEmpty() ? QString() : shifted + QLatin1Char('%');
}

QList<IncomeKind> incomeLegend()
{
    return {
        {QStringLiteral("订场"), KitTheme::incomeBooking},
        {QStringLiteral("会员开卡"), KitTheme::incomeNewCards},
        {QStringLiteral("会员充值"), KitTheme::incomeTopUps},
        {QStringLiteral("其他"), KitTheme::incomeOther},
    };
}

QList<DoughnutSlice> incomeSlices(const QList<IncomeElementModel> &elements, int ratioMode)
{
    const QList<IncomeKind> legend = incomeLegend();
    QList<DoughnutSlice> slices;
    slices.reserve(elements.size());
    for (const IncomeElementModel &element : elements) {
        // The element's hex colour is compared with QColor equality against each legend colour, so
        // a slice is named only when the colours match exactly.
        const QColor color = HexColor(element.color);
        const auto kind = std::find_if(
            legend.begin(), legend.end(), [&color](const IncomeKind &entry) { return entry.color == color; });
        // ratioMode 1 selects the percent label and any other value selects the raw value label;
        // the weight is the same in both modes.
        slices.append(
            {incomeWeight(element), color, ratioMode == 1 ? incomePercentLabel(element) : incomeValueLabel(element),
                kind == legend.end() ? QString() : kind->name});
    }
    return slices;
}

QString venueSpan(const VenueRankModel &ground)
{
    return secToTimeString(ground.startTime) + QLatin1Char('-') + secToTimeString(ground.endTime);
}

QColor rankColor(bool top, qsizetype position)
{
    static const std::array<QColor, 3> hot {
        KitTheme::rankBusiestFirst, KitTheme::rankBusiestSecond, KitTheme::rankBusiestThird};
    static const std::array<QColor, 3> cold {
        KitTheme::rankQuietestFirst, KitTheme::rankQuietestSecond, KitTheme::rankQuietestThird};
    // Positions are clamped into 0..2, so position 5 uses the third colour and a negative position
    // uses the first.
    const std::size_t at = std::size_t(std::clamp<qsizetype>(position, 0, 2));
    return top ? hot[at] : cold[at];
}

QList<TableHeaderModel> billColumns()
{
    return {
        {QStringLiteral("时间"), 3, false},
        {QStringLiteral("订单号"), 3, false},
        {QStringLiteral("类别"), 1, false},
        {QStringLiteral("收支类型"), 2, false},
        {QStringLiteral("金额（元）"), 2, false},
        {QStringLiteral("支付方式"), 2, false},
        {QStringLiteral("客户姓名"), 2, false},
        {QStringLiteral("客户电话"), 2, false},
        {QStringLiteral("操作员"), 2, false},
    };
}

QString billKey(const BillListModel &bill)
{
    return compositeKey({bill.orderId.value_or(QString()), bill.orderType, bill.time});
}

QStringList billCells(const BillListModel &bill)
{
    // Only the exact kind "退卡" counts as an expense; every other kind, including an empty one, is
    // shown as income with "+".
    const bool expense = bill.orderType == u"退卡";
    return {bill.time, bill.orderId.value_or(QString()), bill.orderType,
        expense ? QStringLiteral("支出") : QStringLiteral("收入"),
        (expense ? QStringLiteral("-") : QStringLiteral("+")) + bill.money, bill.payTypeName, bill.realname,
        bill.mobile, bill.operatorName};
}

} // namespace FinanceLogic
