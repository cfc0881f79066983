#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace booking {

// What the service keeps of a password: the client sends the MD5 of it, and the
// service stores only an Argon2id hash of that digest, in libsodium's string form
// ("$argon2id$v=19$m=...,t=...,p=...$<salt>$<hash>"). Databases made by older
// versions hold "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>"; such a
// hash still verifies, and is replaced at the employee's next sign-in.
namespace PasswordHash {

// What a new hash costs: libsodium's interactive limits (64 MiB, two passes),
// or the least it allows, for tests that sign in over and over and prove
// nothing about the cost.
enum class Cost { Interactive, Least };

// The stored form of a new password; "" only when the hash could not be made
// (the memory it needs was refused).
QString make(const QString &clientDigest, Cost cost = Cost::Interactive);
// What make() gave on a worker, for storing; throws a ReplyError (500) for "".
QString made(const QVariant &result);
bool matches(const QString &stored, const QString &clientDigest);
// Whether `stored` is not what make() gives today at `cost`, so that a
// sign-in that proved the password should store a new hash of it.
bool needsRehash(const QString &stored, Cost cost = Cost::Interactive);
// A client digest is 32 lower-case hexadecimal digits.
bool isClientDigest(const QString &text);

} // namespace PasswordHash

} // namespace booking
