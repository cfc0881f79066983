/*
 * Turns one JSON map into a department from "id", "name" and "desc"; only a non-map is refused.
 */
#include "model/department_model.h"

#include "model/record_reader.h"

std::optional<DepartmentModel> DepartmentModel::fromJson(const JsonView &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    const RecordReader r(object);
    return DepartmentModel {r.text("id"), r.text("name"), r.text("desc")};
}
