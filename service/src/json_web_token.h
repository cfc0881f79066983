#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <optional>

namespace booking {

// HS256 JSON Web Tokens: base64url header and payload, signed with HMAC-SHA256.
namespace JsonWebToken {

QByteArray sign(const nlohmann::ordered_json &payload, const QByteArray &secret);

// The payload of a token whose header says HS256 and whose signature matches
// `secret`; nothing otherwise. Expiry is the caller's business.
std::optional<nlohmann::ordered_json> verify(QByteArrayView token, const QByteArray &secret);

} // namespace JsonWebToken

// Whether two secrets (signatures, digests) are equal, compared without an
// early exit (libsodium's sodium_memcmp).
bool constantTimeEquals(QByteArrayView a, QByteArrayView b);

} // namespace booking
