/*
 * Declares a staff department of three texts, comparable field by field, with a reader from JSON.
 */
#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// A staff department.
struct DepartmentModel {
    QString id;
    QString name;
    QString desc;

    bool operator==(const DepartmentModel &) const = default;

    static std::optional<DepartmentModel> fromJson(const JsonView &object);
};
