#pragma once

#include "common/money.h"
#include "model/project_model.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace PriceRules {

inline const QString kYuanSign = QStringLiteral("￥");

// "￥" and `price` with two decimals.
QString priceText(double price);

// The price of one slot of a ground: of every template entry that lists the
// ground, in order, the period the slot belongs to (TemplateEntry::periodOf)
// gives its price (halved for half-hour slots, whose price is per hour); the
// last entry that gives one decides. "￥" alone when none does.
QString slotPrice(const QList<TemplateEntry> &templates, const QString &groundId, qint64 slotSeconds, int slotDuration);

// Every ground that some entry lists.
QSet<QString> pricedGroundIds(const QList<TemplateEntry> &templates);

// The amount of a price text ("￥40.00", "40.00"); nothing when it holds no
// number ("￥" alone).
std::optional<Money> priceAmount(const QString &priceText);

} // namespace PriceRules
