/*
 * Declares a payment method of three texts, comparable field by field, with a reader from JSON.
 */
#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// A payment method.
struct PaymentPatternModel {
    QString id;
    QString typeName;
    QString status;

    bool operator==(const PaymentPatternModel &) const = default;

    static std::optional<PaymentPatternModel> fromJson(const JsonView &object);
};
