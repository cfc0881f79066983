#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One ground of "/setting/get_venue_list": every value as the service wrote
// it ("null" for one it left out).
struct GroundModel {
    QString id;
    QString groundName;
    QString sort;
    QString projectId;

    bool operator==(const GroundModel &) const = default;

    // Nothing for anything but a map.
    static std::optional<GroundModel> fromJson(const JsonView &object);
};
