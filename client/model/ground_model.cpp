/*
 * Builds a ground from four fields of a JSON map, each taken through JsonUtils::field with no type
 * check.
 */
#include "model/ground_model.h"

std::optional<GroundModel> GroundModel::fromJson(const JsonView &object)
{
    if (!object.isObject())
        return std::nullopt;
    return GroundModel {JsonUtils::field(object, "id"), JsonUtils::field(object, "groundName"),
        JsonUtils::field(object, "sort"), JsonUtils::field(object, "projectId")};
}
