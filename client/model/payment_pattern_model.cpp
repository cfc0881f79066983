#include "model/payment_pattern_model.h"

#include "model/record_reader.h"

std::optional<PaymentPatternModel> PaymentPatternModel::fromJson(const Json &object)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const RecordReader r(object);
    return PaymentPatternModel {r.text("id"), r.text("typeName"), r.text("status")};
}
