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

    // Nothing for anything but a map.
    bool operator==(const GroundModel &) const = default;

    static std::optional<GroundModel> fromJson(const JsonView &object);
};
