/*
 * Reads one ranked ground from a reply object. A non-object gives nothing, and missing times give
 * 0.
 */
#include "model/venue_rank_model.h"

namespace {

// Seconds as a number or a text of digits ("30600").
qint64 secondsAt(const JsonView &object, std::string_view key)
{
    const std::optional<JsonView> value = object.find(key);
    // A value whose text is not all digits converts to 0.
    return value ? JsonUtils::toText(*value).toLongLong() : 0;
}

} // namespace

std::optional<VenueRankModel> VenueRankModel::fromJson(const JsonView &object)
{
    if (!object.isObject())
        return std::nullopt;
    return VenueRankModel {
        JsonUtils::field(object, "groundName"),
        secondsAt(object, "startTime"),
        secondsAt(object, "endTime"),
    };
}
