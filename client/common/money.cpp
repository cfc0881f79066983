/*
 * Turns decimal texts and JSON numbers into whole cents and back, doing the shifting and rounding
 * on text through DecimalText.
 */
#include "common/money.h"

#include "common/decimal_text.h"
#include "common/json.h"

#include <cstdlib>

std::optional<Money> Money::parse(QStringView text)
{
    // Example: "12.345" shifts to "1234.5" and rounds to "1235" cents; an empty result is taken as
    // no number.
    const QString cents = DecimalText::rounded(DecimalText::shift(text.toString(), 2), 0);
    if (cents.isEmpty())
        return std::nullopt;
    bool ok = false;
    // toLongLong fails for a count of cents beyond 64 bits, which gives nothing.
    const qint64 value = cents.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Money(value);
}

std::optional<Money> Money::fromJson(const JsonView &value)
{
    // Booleans, null, lists and maps are refused here, before toText would give them a text.
    if (!value.isNumber() && !value.isString())
        return std::nullopt;
    return parse(JsonUtils::toText(value));
}

QString Money::toString(int decimals) const
{
    // Rounded half away from nought to the decimals asked for.
    const QString exact = DecimalText::shift(QString::number(m_cents), -2);
    return DecimalText::rounded(exact, decimals);
}
