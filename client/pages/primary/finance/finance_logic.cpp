#include "pages/primary/finance/finance_logic.h"

#include "common/time_utils.h"
#include "extension/hex_color.h"

#include <QRegularExpression>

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

QString shiftDecimalPoint(const QString &decimal, int places)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch match = number.match(decimal.trimmed());
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0))
        return QString();
    QString digits = match.captured(2) + match.captured(3);
    bool exponentOk = true;
    const qint64 exponent = match.capturedLength(4) ? match.captured(4).toLongLong(&exponentOk) : 0;
    // Far beyond any share: a text like that is not what a percent looks like.
    if (!exponentOk || exponent > 1000 || exponent < -1000)
        return QString();
    qint64 point = match.capturedLength(2) + exponent + places;
    if (point <= 0) {
        digits.prepend(QString(qsizetype(1 - point), QLatin1Char('0')));
        point = 1;
    }
    if (point > digits.size())
        digits.append(QString(qsizetype(point - digits.size()), QLatin1Char('0')));
    QString whole = digits.left(qsizetype(point));
    QString fraction = digits.mid(qsizetype(point));
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.isEmpty())
        fraction = QStringLiteral("0");
    const bool zero = whole == QLatin1String("0") && fraction == QLatin1String("0");
    const QString sign = match.captured(1) == QLatin1String("-") && !zero ? QStringLiteral("-") : QString();
    return sign + whole + QLatin1Char('.') + fraction;
}

QString incomePercentLabel(const JsonView &element)
{
    const std::optional<JsonView> percent = element.find("percent");
    if (!percent || percent->isNull())
        return QString();
    const QString shifted = shiftDecimalPoint(JsonUtils::toText(*percent), 2);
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

QString roundDecimal(const QString &decimal, int places)
{
    const QString plain = shiftDecimalPoint(decimal, 0);
    if (plain.isEmpty())
        return QString();
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = plain.mid(negative ? 1 : 0, point - (negative ? 1 : 0));
    QString fraction = plain.mid(point + 1);
    const bool up = fraction.size() > places && fraction.at(places) >= QLatin1Char('5');
    fraction = fraction.left(places).leftJustified(places, QLatin1Char('0'));
    QString digits = whole + fraction;
    if (up) {
        qsizetype at = digits.size() - 1;
        while (at >= 0 && digits.at(at) == QLatin1Char('9'))
            digits[at--] = QLatin1Char('0');
        if (at < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[at] = QChar(digits.at(at).unicode() + 1);
    }
    const qsizetype wholeLength = digits.size() - places;
    QString text = digits.left(wholeLength);
    if (places > 0)
        text += QLatin1Char('.') + digits.mid(wholeLength);
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative && !zero ? QLatin1Char('-') + text : text;
}

QString amountText(const JsonView &map, std::string_view key)
{
    const std::optional<JsonView> value = map.find(key);
    const QString rounded = value ? roundDecimal(JsonUtils::toText(*value), 2) : QString();
    return rounded.isEmpty() ? QStringLiteral("0.00") : rounded;
}

} // namespace FinanceLogic
