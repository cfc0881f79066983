#include "api/base_entity.h"

#include <limits>

namespace {

enum class Kind { Absent, Usable, Unusable };

// A missing key leaves its field absent; a present value of the wrong kind,
// JSON null included, makes the whole answer unusable.
Kind readInteger(const std::optional<JsonView> &value, std::optional<qint64> &out)
{
    if (!value) {
        return Kind::Absent;
    }
    // An unsigned value is one beyond the signed 64-bit range.
    if (value->type() != JsonView::Type::Integer) {
        return Kind::Unusable;
    }
    out = value->toInt64();
    return Kind::Usable;
}

Kind readText(const std::optional<JsonView> &value, std::optional<QString> &out)
{
    if (!value) {
        return Kind::Absent;
    }
    if (!value->isString()) {
        return Kind::Unusable;
    }
    out = JsonUtils::toQString(value->toStringView());
    return Kind::Usable;
}

} // namespace

std::optional<BaseEntity> BaseEntity::fromJson(const Json &object)
{
    if (!object.isObject()) {
        return std::nullopt;
    }
    // One pass over the envelope's few fields; the payload is skipped over,
    // not walked. Of two fields with the same key the later one counts.
    std::optional<JsonView> code;
    std::optional<JsonView> info;
    std::optional<JsonView> total;
    std::optional<JsonView> roleStr;
    std::optional<JsonView> token;
    for (const JsonField &field : object.fields()) {
        if (field.key == "code") {
            code = field.value;
        } else if (field.key == "info") {
            info = field.value;
        } else if (field.key == "total") {
            total = field.value;
        } else if (field.key == "roleStr") {
            roleStr = field.value;
        } else if (field.key == "token") {
            token = field.value;
        }
    }
    BaseEntity entity;
    if (readInteger(code, entity.code) == Kind::Unusable || readInteger(total, entity.total) == Kind::Unusable
        || readText(roleStr, entity.roleStr) == Kind::Unusable || readText(token, entity.token) == Kind::Unusable) {
        return std::nullopt;
    }
    if (info) {
        entity.info = object.hold(*info);
    }
    return entity;
}

QString BaseEntity::message() const
{
    if (!info || info->isNull()) {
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
    return info && info->isArray() ? info : nullptr;
}

const Json *successObject(const std::optional<BaseEntity> &reply)
{
    const Json *info = successInfo(reply);
    return info && info->isObject() ? info : nullptr;
}
