#pragma once

// The client decodes every answer with a JSON reader that keeps integers and
// reals apart (a JSON 3 and 3.0 are different values for the records and the
// envelope) and keeps the keys of an object in the order they arrived.
#include <nlohmann/json.hpp>

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string_view>

using Json = nlohmann::ordered_json;

namespace JsonUtils {

// Parses `bytes`; nothing when they are not one complete JSON value, or when
// it is nested more than 512 levels deep.
std::optional<Json> parse(QByteArrayView bytes);

QString toQString(const std::string &text);
std::string toStdString(const QString &text);

// The display-ready text of a scalar: a string as it is, an integer in decimal,
// a real as the reader writes it back (12.0 stays "12.0"), true/false, and
// "null" for JSON null. Objects and lists are written as compact JSON.
QString toText(const Json &value);

// The text of `object[key]`; "null" when `object` is not an object, the key is
// missing or its value is JSON null.
QString field(const Json &object, std::string_view key);

// Like field(), but nothing for a missing key or JSON null (optional fields).
std::optional<QString> optionalField(const Json &object, std::string_view key);

// The value under `key`, or nullptr when `object` is not an object or lacks it.
const Json *find(const Json &object, std::string_view key);

} // namespace JsonUtils
