#pragma once

#include "common/json.h"

#include <QList>

#include <optional>

// One record per element of a reply list, in order. Rows that cannot be read
// are left out; anything but a list gives no rows.
template<typename T> QList<T> listFromJson(const JsonView &list)
{
    QList<T> rows;
    if (!list.isArray()) {
        return rows;
    }
    rows.reserve(qsizetype(list.size()));
    for (const JsonView element : list) {
        if (std::optional<T> row = T::fromJson(element)) {
            rows.append(std::move(*row));
        }
    }
    return rows;
}

// For the loads that take a reply whole or not at all: every element must
// make a record, else nothing (and the caller keeps the list it shows).
template<typename T> std::optional<QList<T>> completeListFromJson(const JsonView &list)
{
    if (!list.isArray()) {
        return std::nullopt;
    }
    QList<T> rows;
    rows.reserve(qsizetype(list.size()));
    for (const JsonView element : list) {
        std::optional<T> row = T::fromJson(element);
        if (!row) {
            return std::nullopt;
        }
        rows.append(std::move(*row));
    }
    return rows;
}
