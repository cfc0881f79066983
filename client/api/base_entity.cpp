#include "api/base_entity.h"

#include <limits>
#include <utility>

namespace {

enum class Kind { Absent, Usable, Unusable };

// A missing key leaves its field absent; a present value of the wrong kind,
// JSON null included, makes the whole answer unusable.
Kind readInteger(const Json &object, std::string_view key, std::optional<qint64> &out)
{
    const Json *value = JsonUtils::find(object, key);
    if (!value) {
        return Kind::Absent;
    }
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qint64>::max())) {
            return Kind::Unusable;
        }
        out = qint64(number);
        return Kind::Usable;
    }
    if (value->is_number_integer()) {
        out = value->get<std::int64_t>();
        return Kind::Usable;
    }
    return Kind::Unusable;
}

Kind readText(const Json &object, std::string_view key, std::optional<QString> &out)
{
    const Json *value = JsonUtils::find(object, key);
    if (!value) {
        return Kind::Absent;
    }
    if (!value->is_string()) {
        return Kind::Unusable;
    }
    out = JsonUtils::toQString(value->get_ref<const std::string &>());
    return Kind::Usable;
}

} // namespace

std::optional<BaseEntity> BaseEntity::fromJson(const Json &object)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    BaseEntity entity;
    if (readInteger(object, "code", entity.code) == Kind::Unusable
        || readInteger(object, "total", entity.total) == Kind::Unusable
        || readText(object, "roleStr", entity.roleStr) == Kind::Unusable
        || readText(object, "token", entity.token) == Kind::Unusable) {
        return std::nullopt;
    }
    if (const Json *info = JsonUtils::find(object, "info")) {
        entity.info = *info;
    }
    return entity;
}

std::optional<BaseEntity> BaseEntity::fromJson(Json &&object)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    std::optional<Json> info;
    if (const auto it = object.find("info"); it != object.end()) {
        info = std::move(*it);
        object.erase(it);
    }
    std::optional<BaseEntity> entity = fromJson(std::as_const(object));
    if (entity) {
        entity->info = std::move(info);
    }
    return entity;
}

QString BaseEntity::message() const
{
    if (!info || info->is_null()) {
        return QString();
    }
    // toText writes a string as it is and anything else as compact JSON.
    return JsonUtils::toText(*info);
}

const Json *successInfo(const std::optional<BaseEntity> &reply)
{
    return reply && reply->isSuccess() && reply->info ? &*reply->info : nullptr;
}

const Json *successList(const std::optional<BaseEntity> &reply)
{
    const Json *info = successInfo(reply);
    return info && info->is_array() ? info : nullptr;
}

const Json *successObject(const std::optional<BaseEntity> &reply)
{
    const Json *info = successInfo(reply);
    return info && info->is_object() ? info : nullptr;
}
