/*
 * Builds charge-rule periods in two ways. The constructor makes a fresh period for the form; the
 * reader fills one from a JSON map and checks ok() after the prices.
 */
#include "model/price_rule_item_model.h"

#include "model/record_reader.h"

// cardPriceCount starts at "0" here, whereas a period read from the service leaves it empty.
PriceItemModel::PriceItemModel(const QString &startTime)
    : startTime(startTime), endTime(QStringLiteral("24:00")), standardPrice(QStringLiteral("")),
      memberPrice(QStringLiteral("")), start(QStringLiteral("")), end(QStringLiteral("")),
      cardPriceCount(QStringLiteral("0"))
{
}

std::optional<PriceItemModel> PriceItemModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    RecordReader r(object);
    PriceItemModel m;
    m.startTime = r.twoDigits("startTime");
    m.endTime = r.twoDigits("endTime");
    m.standardPrice = r.money("standardPrice");
    m.memberPrice = r.money("memberPrice");
    // priceType replaces the default "1" with whatever text the service sent.
    m.priceType = r.text("priceType");
    if (!r.ok()) {
        return std::nullopt;
    }
    return m;
}
