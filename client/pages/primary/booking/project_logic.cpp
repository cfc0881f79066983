/*
 * Formats amounts with the yuan sign, finds a slot's price in the project's template entries and
 * parses a price text back into Money.
 */
#include "pages/primary/booking/project_logic.h"

#include "model/record_reader.h"

#include <algorithm>
#include <limits>

namespace PriceRules {

QString priceText(double price)
{
    // No "-0.00" for a price that rounds to nothing.
    const QString amount = RecordRules::fixed(price, 2);
    // A price such as -0.001 is fixed to "-0.00" and is shown as ￥0.00.
    return kYuanSign + (amount == QLatin1String("-0.00") ? QStringLiteral("0.00") : amount);
}

QString slotPrice(const QList<TemplateEntry> &templates, const QString &groundId, qint64 slotSeconds, int slotDuration)
{
    std::optional<double> price;
    for (const TemplateEntry &entry : templates) {
        if (!entry.pricesGround(groundId))
            continue;
        const qsizetype period = entry.periodOf(slotSeconds);
        // Every matching entry overwrites the price found so far. An entry whose period has no
        // standard price keeps the earlier one.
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

std::optional<Money> priceAmount(const QString &priceText)
{
    // Every yuan sign is removed, so "￥" alone leaves an empty string for Money::parse.
    return Money::parse(QString(priceText).remove(kYuanSign));
}

} // namespace PriceRules
