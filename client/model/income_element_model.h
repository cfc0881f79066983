#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One part of the finance page's income composition ("/finance/income_element").
// The value and the share are kept as the service wrote them: the doughnut's
// labels show them as sent ("170", "80.00"), and a share is shown by moving
// its decimal point, never by binary arithmetic.
struct IncomeElementModel {
    // "value", as written; nothing when it is missing or null.
    std::optional<QString> value;
    // Whether "value" came as a JSON number rather than a text: the number 0
    // still takes a share of the ring, the text "0" none.
    bool valueIsNumber = false;
    // "percent", a share of one ("0.2208"), as written; nothing when it is
    // missing or null.
    std::optional<QString> percent;
    // "color", a "#RRGGBB" text; empty when it is missing.
    QString color;

    bool operator==(const IncomeElementModel &) const = default;

    // Nothing when `object` is not a map.
    static std::optional<IncomeElementModel> fromJson(const JsonView &object);
};
