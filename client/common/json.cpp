#include "common/json.h"

namespace JsonUtils {

std::optional<Json> parse(QByteArrayView bytes)
{
    Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

QString toQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStdString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

QString toText(const Json &value)
{
    if (value.is_string()) {
        return toQString(value.get_ref<const std::string &>());
    }
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    // Numbers and booleans: the reader's own writer keeps "12.0" as "12.0"
    // and writes integers without a point. Objects and lists come out compact.
    return toQString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

const Json *find(const Json &object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

QString field(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    return value ? toText(*value) : QStringLiteral("null");
}

std::optional<QString> optionalField(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return toText(*value);
}

} // namespace JsonUtils
