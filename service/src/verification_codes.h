#pragma once

#include "service_database.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace booking {

// The codes mailed to e-mail addresses. The service makes each code itself
// from the secure random source, so that only whoever reads the mailbox knows
// it, and it opens one registration or password reset of that address, within
// ten minutes of the mailing. A new code for an address replaces the one
// before. Only a keyed digest of a code is stored, and the codes live in the
// database so that spending one is part of the transaction it opens.
//
// Wrong tries count against the address: after five, its code opens nothing
// until one is mailed more than ten minutes after the last mailing, so that
// guessing among the codes' 33^6 values gets nowhere.
class VerificationCodes {
public:
    static constexpr qint64 kValiditySeconds = 10 * 60;
    static constexpr int kMaxWrongTries = 5;
    // The letters and digits that cannot be mistaken for one another, the
    // same as the client's own codes.
    static constexpr char16_t kAlphabet[] = u"ABCDEFGHJKLMNPQRSTUVWXYZ123456789";
    static constexpr int kLength = 6;

    // `key` keys the stored digests.
    VerificationCodes(const ServiceDatabase &db, const QByteArray &key) : m_db(db), m_key(key) { }

    static QString generate();

    // Remembers `code` as the one mailed to `email` now, and forgets the codes
    // that have expired.
    void remember(const QString &email, const QString &code, const QDateTime &now) const;
    // Whether `code` is the live code of `email`; a wrong one counts as a
    // wrong try. Spends nothing.
    bool check(const QString &email, const QString &code, const QDateTime &now) const;
    // Spends the live code of `email` when it is `code`; false when it is not
    // (any more). Run inside the transaction of what the code opens, so that
    // the code is spent exactly when that is done.
    bool spend(const QString &email, const QString &code, const QDateTime &now) const;

private:
    QByteArray digest(const QString &email, const QString &code) const;

    const ServiceDatabase &m_db;
    QByteArray m_key;
};

} // namespace booking
