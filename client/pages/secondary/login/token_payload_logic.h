#pragma once

#include "common/json.h"

#include <QString>

#include <optional>

// Reads the claims of a JSON Web Token without checking its signature: the
// client only needs the ids the service put there; the service itself checks
// the token on every request.
namespace TokenPayload {

// The payload object of `token`, or nothing when the token does not have
// three dot-separated parts, its middle part is not base64url (padding may be
// left out), or that part is not a UTF-8 JSON object.
std::optional<Json> decode(const QString &token);

} // namespace TokenPayload
