#include "common/json.h"

namespace {

// The reader's writer, copy and comparison recurse once per level of nesting:
// a reply nested deeper than any the service sends is refused before it is
// read, so that it cannot exhaust the stack later.
constexpr int kMaxDepth = 512;

bool nestedTooDeep(QByteArrayView bytes)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

namespace JsonUtils {

std::optional<Json> parse(QByteArrayView bytes)
{
    if (nestedTooDeep(bytes)) {
        return std::nullopt;
    }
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
