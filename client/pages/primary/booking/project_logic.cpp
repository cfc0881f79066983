#include "pages/primary/booking/project_logic.h"

#include "model/record_reader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace PriceRules {

QString priceText(double price)
{
    // No "-0.00" for a price that rounds to nothing.
    const QString amount = RecordRules::fixed(price, 2);
    return kYuanSign + (amount == QLatin1String("-0.00") ? QStringLiteral("0.00") : amount);
}

QString slotPrice(const QList<TemplateEntry> &templates, const QString &groundId, qint64 slotSeconds, int slotDuration)
{
    std::optional<double> price;
    for (const TemplateEntry &entry : templates) {
        if (!entry.pricesGround(groundId))
            continue;
        const qsizetype period = entry.periodOf(slotSeconds);
        if (period >= 0 && entry.items.at(period).standardPrice)
            price = *entry.items.at(period).standardPrice * (slotDuration == 30 ? 0.5 : 1.0);
    }
    return price ? priceText(*price) : kYuanSign;
}

QSet<QString> pricedGroundIds(const QList<TemplateEntry> &templates)
{
    QSet<QString> ids;
    for (const TemplateEntry &entry : templates) {
        for (const QString &id : entry.grounds)
            ids.insert(id);
    }
    return ids;
}

std::optional<qint64> priceCents(const QString &priceText)
{
    const std::optional<double> amount = RecordRules::parseNumber(QString(priceText).remove(kYuanSign));
    if (!amount || std::abs(*amount) > 1e15)
        return std::nullopt;
    return qRound64(*amount * 100);
}

QString priceTotal(const QStringList &priceTexts)
{
    qint64 cents = 0;
    for (const QString &text : priceTexts)
        cents += priceCents(text).value_or(0);
    const qint64 whole = std::llabs(cents);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

} // namespace PriceRules
