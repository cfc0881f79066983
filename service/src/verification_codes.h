#pragma once

#include "service_database.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace booking {

// The codes mailed to e-mail addresses. The service makes each code itself
// from the secure random source, so that only whoever reads the mailbox knows
// it, and it opens one registration or password reset of that address, within
// ten minutes of its mailing. Only a keyed digest of a code is stored, and the
// codes live in the database so that spending one is part of the transaction
// it opens.
//
// Whoever knows an address may ask for its codes and type guesses, so nothing
// they do may keep the address's owner from the codes in the mailbox: a new
// code leaves the live ones working (an address gets one a minute at most,
// each live for ten minutes), and wrong guesses count against the codes live when they
// are typed, five for each, so that guessing among the codes' 33^6 values
// gets five tries a code, and a code mailed later has its own five. No
// request moves any time on: a code's life and the minute before the next
// one both run from its mailing.
class VerificationCodes {
public:
    static constexpr qint64 kValiditySeconds = 10 * 60;
    static constexpr int kMaxWrongTries = 5;
    // One new code an address a minute, and so many a minute in all: a mail
    // costs its sender, and mailing is what others can make the service do.
    static constexpr qint64 kMailIntervalSeconds = 60;
    static constexpr int kMailsPerMinute = 60;
    // The letters and digits that cannot be mistaken for one another, the
    // same as the client's own codes.
    static constexpr char16_t kAlphabet[] = u"ABCDEFGHJKLMNPQRSTUVWXYZ123456789";
    static constexpr int kLength = 6;

    // `key` keys the stored digests.
    VerificationCodes(const ServiceDatabase &db, const QByteArray &key) : m_db(db), m_key(key) { }

    static QString generate();

    // How many seconds must pass before a code may be mailed to `email`
    // (0: now), by the codes mailed to it and to every address in the last
    // minute.
    qint64 mailWait(const QString &email, const QDateTime &now) const;
    // Remembers `code` as mailed to `email` now, and forgets the codes that
    // have expired.
    void remember(const QString &email, const QString &code, const QDateTime &now) const;
    // Whether `code` is one of the live codes of `email`; a wrong one counts
    // as a wrong try against each of them. Spends nothing.
    bool check(const QString &email, const QString &code, const QDateTime &now) const;
    // Spends the live codes of `email` when `code` is one of them; false when
    // it is not (any more). Run inside the transaction of what the code opens,
    // so that the code is spent exactly when that is done.
    bool spend(const QString &email, const QString &code, const QDateTime &now) const;

private:
    QByteArray digest(const QString &email, const QString &code) const;
    // The id of the live code of `email` that `code` is, or 0.
    qint64 liveCode(const QString &email, const QString &code, qint64 at) const;

    const ServiceDatabase &m_db;
    QByteArray m_key;
};

} // namespace booking
