/*
 * Reads one part of the income composition, keeping the value and the share as text and noting
 * separately whether the value was a JSON number.
 */
#include "model/income_element_model.h"

namespace {

// A missing key and a JSON null both give nothing; any other value is turned into text.
std::optional<QString> writtenText(const JsonView &object, std::string_view key)
{
    const std::optional<JsonView> value = object.find(key);
    return value && !value->isNull() ? std::optional<QString>(JsonUtils::toText(*value)) : std::nullopt;
}

} // namespace

std::optional<IncomeElementModel> IncomeElementModel::fromJson(const JsonView &object)
{
    if (!object.isObject())
        return std::nullopt;
    const std::optional<JsonView> value = object.find("value");
    const std::optional<JsonView> color = object.find("color");
    return IncomeElementModel {
        writtenText(object, "value"),
        value && value->isNumber(),
        writtenText(object, "percent"),
        color ? JsonUtils::toText(*color) : QString(),
    };
}
