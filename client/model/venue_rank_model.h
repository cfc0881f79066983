#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// One ground of the finance page's ranking ("/finance/venue_rank"): the most
// or the least booked, with the time span of its bookings.
struct VenueRankModel {
    QString groundName; // as written; "null" when missing
    // Seconds from midnight; 0 when missing or no whole number of them.
    qint64 startTime = 0;
    qint64 endTime = 0;

    bool operator==(const VenueRankModel &) const = default;

    // Nothing when `object` is not a map.
    static std::optional<VenueRankModel> fromJson(const JsonView &object);
};
