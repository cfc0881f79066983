/*
 * Hashes and checks the client's password digest. New hashes are Argon2id strings from libsodium,
 * and make() returns "" on failure, which made() turns into an internal error. matches() chooses
 * the scheme by the stored text's prefix, and any prefix it doesn't know never matches.
 * needsRehash() reports true for every non-Argon2id form and for Argon2id made with other limits.
 * A sign-in that passes matches() can therefore replace a PBKDF2 hash, or an outdated one, with
 * make()'s output.
 */
#include "password_hash.h"

#include "json_web_token.h"
#include "reply_error.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QStringList>

#include <sodium.h>

#include <utility>

namespace booking {

namespace {

const QString kArgon2idPrefix = QStringLiteral("$argon2id$");
const QString kPbkdf2Prefix = QStringLiteral("pbkdf2-sha256$");
constexpr int kPbkdf2KeyLength = 32;

// libsodium picks its fastest implementations once; every call below needs it.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Least is libsodium's minimum operation and memory limits; every other cost uses the interactive
// ones.
std::pair<unsigned long long, std::size_t> limits(PasswordHash::Cost cost)
{
    if (cost == PasswordHash::Cost::Least)
        return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

bool matchesPbkdf2(const QString &stored, const QByteArray &digest)
{
    // The stored text must split into exactly four fields: prefix, iterations, salt and hash. The
    // iteration count must be a positive int.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    // A 32-byte key is derived from the digest and compared without an early exit. A stored hash
    // of any other length fails on its size.
    return constantTimeEquals(
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, digest, salt, iterations, kPbkdf2KeyLength),
        expected);
}

} // namespace

QString PasswordHash::make(const QString &clientDigest, Cost cost)
{
    if (!sodiumReady())
        return {};
    const QByteArray digest = clientDigest.toUtf8();
    const auto [operations, memory] = limits(cost);
    char stored[crypto_pwhash_STRBYTES];
    // libsodium writes a NUL-terminated string with its own random salt and the limits into the
    // buffer; a nonzero result means the hash was not made.
    if (crypto_pwhash_str(stored, digest.constData(), quint64(digest.size()), operations, memory) != 0)
        return {};
    return QString::fromLatin1(stored);
}

QString PasswordHash::made(const QVariant &result)
{
    QString stored = result.toString();
    if (stored.isEmpty())
        throw ReplyError {CodeInternal, QStringLiteral("服务器内部错误")};
    return stored;
}

bool PasswordHash::matches(const QString &stored, const QString &clientDigest)
{
    const QByteArray digest = clientDigest.toUtf8();
    // An Argon2id text is checked by libsodium with the parameters it carries. A failed
    // sodium_init means no match.
    if (stored.startsWith(kArgon2idPrefix)) {
        const QByteArray text = stored.toLatin1();
        // The string form is NUL-terminated and shorter than the buffer libsodium writes it to.
        if (!sodiumReady() || text.size() >= qsizetype(crypto_pwhash_STRBYTES))
            return false;
        return crypto_pwhash_str_verify(text.constData(), digest.constData(), quint64(digest.size())) == 0;
    }
    if (stored.startsWith(kPbkdf2Prefix))
        return matchesPbkdf2(stored, digest);
    return false;
}

bool PasswordHash::needsRehash(const QString &stored, Cost cost)
{
    // A PBKDF2 or unknown text always needs a new hash. An Argon2id one needs it when libsodium
    // reports that its limits differ from `cost`'s, or reports an error.
    if (!stored.startsWith(kArgon2idPrefix))
        return true;
    const QByteArray text = stored.toLatin1();
    const auto [operations, memory] = limits(cost);
    return !sodiumReady() || crypto_pwhash_str_needs_rehash(text.constData(), operations, memory) != 0;
}

bool PasswordHash::isClientDigest(const QString &text)
{
    // Upper-case hex is refused, so "ABC…" of 32 characters fails while the same digits in lower
    // case pass.
    if (text.size() != 32)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

} // namespace booking
