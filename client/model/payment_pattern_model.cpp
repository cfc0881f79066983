/*
 * Turns one JSON map into a payment method from "id", "typeName" and "status", refusing only a
 * non-map.
 */
#include "model/payment_pattern_model.h"

#include "model/record_reader.h"

std::optional<PaymentPatternModel> PaymentPatternModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    const RecordReader r(object);
    return PaymentPatternModel {r.text("id"), r.text("typeName"), r.status("status")};
}
