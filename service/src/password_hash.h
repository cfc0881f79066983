#pragma once

#include <QByteArray>
#include <QString>

namespace booking {

// What the service keeps of a password: the client sends the MD5 of it, and the
// service stores only a salted PBKDF2-SHA256 of that digest, as
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
namespace PasswordHash {

QString make(const QString &clientDigest);
bool matches(const QString &stored, const QString &clientDigest);
// A client digest is 32 lower-case hexadecimal digits.
bool isClientDigest(const QString &text);

} // namespace PasswordHash

} // namespace booking
