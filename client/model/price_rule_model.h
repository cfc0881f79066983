#pragma once

#include "common/json.h"
#include "model/price_rule_item_model.h"

#include <QList>
#include <QString>

#include <optional>

// A charge rule with its periods in the service's order.
struct PriceRuleModel {
    QString id;
    QString ruleName;
    QString sort;
    QList<PriceItemModel> items;

    // Nothing when "items" is neither absent nor a list of readable periods.
    static std::optional<PriceRuleModel> fromJson(const JsonView &object);
};
