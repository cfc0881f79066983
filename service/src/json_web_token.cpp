/*
 * Signs and checks HS256 tokens. sign() base64url-encodes a fixed header and the payload, then
 * appends their HMAC-SHA256. verify() splits the token into exactly three parts and checks the
 * signature before decoding anything. Only then does it require the header's algorithm to be HS256
 * and the payload to be a JSON object. constantTimeEquals serves this signature check and is also
 * used for password digests.
 */
#include "json_web_token.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>

#include <sodium.h>

namespace booking {

namespace {

// Unpadded base64url, so a token holds no '=' and its parts match what sign() writes.
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const nlohmann::ordered_json &value)
{
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size())).toBase64(kBase64Url);
}

std::optional<nlohmann::ordered_json> decodePart(QByteArrayView part)
{
    // AbortOnBase64DecodingErrors makes any character outside the alphabet fail the decode instead
    // of being skipped.
    const auto decoded
        = QByteArray::fromBase64Encoding(part.toByteArray(), kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Parsing runs without exceptions; malformed JSON comes back discarded, and any value that
    // isn't an object (array, number) is refused too.
    auto value = nlohmann::ordered_json::parse(decoded.decoded.begin(), decoded.decoded.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

QByteArray signature(QByteArrayView signingInput, const QByteArray &secret)
{
    return QMessageAuthenticationCode::hash(signingInput.toByteArray(), secret, QCryptographicHash::Sha256)
        .toBase64(kBase64Url);
}

} // namespace

bool constantTimeEquals(QByteArrayView a, QByteArrayView b)
{
    // The lengths are no secret (a signature's or a digest's is fixed); the
    // bytes are compared without an early exit.
    if (a.size() != b.size())
        return false;
    return a.isEmpty() || sodium_memcmp(a.data(), b.data(), std::size_t(a.size())) == 0;
}

QByteArray JsonWebToken::sign(const nlohmann::ordered_json &payload, const QByteArray &secret)
{
    const nlohmann::ordered_json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const QByteArray signingInput = encodePart(header) + '.' + encodePart(payload);
    return signingInput + '.' + signature(signingInput, secret);
}

std::optional<nlohmann::ordered_json> JsonWebToken::verify(QByteArrayView token, const QByteArray &secret)
{
    if (secret.isEmpty())
        return std::nullopt;
    const qsizetype firstDot = token.indexOf('.');
    const qsizetype lastDot = token.lastIndexOf('.');
    // The token needs exactly two dots and a non-empty header. For example, "a.b.c" passes, while
    // ".b.c", "a.b" and "a.b.c.d" fail.
    if (firstDot <= 0 || lastDot == firstDot || token.sliced(firstDot + 1, lastDot - firstDot - 1).contains('.'))
        return std::nullopt;
    const QByteArrayView signingInput = token.first(lastDot);
    // The signature is compared as base64url text against the HMAC of everything before the last
    // dot, so no part is decoded until it is proven signed.
    if (!constantTimeEquals(signature(signingInput, secret), token.sliced(lastDot + 1)))
        return std::nullopt;
    // The algorithm is fixed here, never taken from the token, so a header
    // saying "none" or another algorithm is refused rather than obeyed.
    const auto header = decodePart(token.first(firstDot));
    if (!header || header->value("alg", std::string()) != "HS256")
        return std::nullopt;
    return decodePart(token.sliced(firstDot + 1, lastDot - firstDot - 1));
}

} // namespace booking
