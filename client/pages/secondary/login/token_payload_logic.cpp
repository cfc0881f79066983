/*
 * Splits the token at its dots and pads the middle part. It then decodes that part as base64url,
 * rejecting bad characters, and parses the bytes as JSON, returning nothing at any failed step.
 */
#include "pages/secondary/login/token_payload_logic.h"

#include <QByteArray>
#include <QStringList>

namespace TokenPayload {

std::optional<Json> decode(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3 || parts.at(1).isEmpty()) {
        return std::nullopt;
    }
    QByteArray segment = parts.at(1).toLatin1();
    // A token carries no padding; the decoder wants it.
    while (segment.size() % 4 != 0) {
        // A 22-character part gets two '=' to reach 24.
        segment.append('=');
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        segment, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    std::optional<Json> payload = JsonUtils::parse(*decoded);
    if (!payload || !payload->isObject()) {
        return std::nullopt;
    }
    return payload;
}

} // namespace TokenPayload
