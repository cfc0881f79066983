#include "pages/primary/finance/finance_logic.h"

#include "common/decimal_text.h"
#include "common/time_utils.h"
#include "extension/hex_color.h"

#include <algorithm>
#include <array>

namespace FinanceLogic {

FormData trendQuery(int type, const QString &startDate, const QString &endDate)
{
    return {
        {QStringLiteral("type"), type},
        {QStringLiteral("stardDate"), startDate.isEmpty() ? QString() : startDate + QStringLiteral(" 00:00:00")},
        {QStringLiteral("endDate"), endDate.isEmpty() ? QString() : endDate + QStringLiteral(" 23:59:59")},
    };
}

TrendPeriod trendPeriodForRange(const QString &start, const QString &end, const QDate &today)
{
    TrendPeriod period {kCustomRange, start, end};
    if (start.isEmpty() && end.isEmpty())
        period.type = 0;
    else if (!start.isEmpty() && end.isEmpty())
        period.endDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    return period;
}

double incomeWeight(const JsonView &element)
{
    const std::optional<JsonView> value = element.find("value");
    if (!value)
        return 0;
    if (value->isNumber() && value->toDouble() == 0)
        return 1;
    bool ok = false;
    const double weight = JsonUtils::toText(*value).trimmed().toDouble(&ok);
    return ok ? weight : 0;
}

QString incomeValueLabel(const JsonView &element)
{
    const std::optional<JsonView> value = element.find("value");
    return value && !value->isNull() ? JsonUtils::toText(*value) : QString();
}

QString incomePercentLabel(const JsonView &element)
{
    const std::optional<JsonView> percent = element.find("percent");
    if (!percent || percent->isNull())
        return QString();
    const QString shifted = DecimalText::shift(JsonUtils::toText(*percent), 2);
    return shifted.isEmpty() ? QString() : shifted + QLatin1Char('%');
}

QList<DoughnutSlice> incomeSlices(const Json &elements, int ratioMode)
{
    QList<DoughnutSlice> slices;
    for (const Json element : elements) {
        const std::optional<JsonView> color = element.find("color");
        slices.append({incomeWeight(element), HexColor(color ? JsonUtils::toText(*color) : QString()),
            ratioMode == 1 ? incomePercentLabel(element) : incomeValueLabel(element)});
    }
    return slices;
}

QString venueSpan(const JsonView &ground)
{
    const auto seconds = [&ground](std::string_view key) {
        const std::optional<JsonView> value = ground.find(key);
        return value ? JsonUtils::toText(*value).toLongLong() : 0;
    };
    return secToTimeString(seconds("startTime")) + QLatin1Char('-') + secToTimeString(seconds("endTime"));
}

QColor rankColor(bool top, qsizetype position)
{
    static const std::array<QColor, 3> hot {
        QColor(0xF7, 0x00, 0x00), QColor(0xF7, 0x74, 0x00), QColor(0xF7, 0xC0, 0x00)};
    static const std::array<QColor, 3> cold {
        QColor(0x09, 0x66, 0xF0), QColor(0x09, 0xA7, 0xF0), QColor(0x7A, 0xE3, 0xF6)};
    const std::size_t at = std::size_t(std::clamp<qsizetype>(position, 0, 2));
    return top ? hot[at] : cold[at];
}

QString amountText(const JsonView &map, std::string_view key)
{
    const std::optional<JsonView> value = map.find(key);
    const QString rounded = value ? DecimalText::rounded(JsonUtils::toText(*value), 2) : QString();
    return rounded.isEmpty() ? QStringLiteral("0.00") : rounded;
}

} // namespace FinanceLogic
