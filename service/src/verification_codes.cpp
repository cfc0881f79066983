#include "verification_codes.h"

#include "json_web_token.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <iterator>

namespace booking {

QString VerificationCodes::generate()
{
    constexpr quint32 alphabetSize = std::size(kAlphabet) - 1;
    QString code;
    code.reserve(kLength);
    for (int i = 0; i < kLength; ++i)
        code.append(QChar(kAlphabet[QRandomGenerator::system()->bounded(alphabetSize)]));
    return code;
}

QByteArray VerificationCodes::digest(const QString &email, const QString &code) const
{
    const QByteArray message = QByteArrayLiteral("mailed-code:") + email.toUtf8() + '\n' + code.toUtf8();
    return QMessageAuthenticationCode::hash(message, m_key, QCryptographicHash::Sha256).toBase64();
}

void VerificationCodes::remember(const QString &email, const QString &code, const QDateTime &now) const
{
    const qint64 at = now.toSecsSinceEpoch();
    m_db.run(QStringLiteral("DELETE FROM mailed_codes WHERE sent_at < :live"), {{"live", at - kValiditySeconds}});
    // The wrong tries of a code still live carry over to its replacement:
    // asking for a new code does not buy new guesses.
    m_db.run(QStringLiteral("INSERT INTO mailed_codes (email, code_hash, sent_at, wrong_tries) "
                            "VALUES (:email, :hash, :at, 0) ON CONFLICT(email) DO UPDATE SET "
                            "code_hash = excluded.code_hash, sent_at = excluded.sent_at, "
                            "wrong_tries = CASE WHEN sent_at >= :live THEN wrong_tries ELSE 0 END"),
        {{"email", email}, {"hash", digest(email, code)}, {"at", at}, {"live", at - kValiditySeconds}});
}

bool VerificationCodes::check(const QString &email, const QString &code, const QDateTime &now) const
{
    const qint64 at = now.toSecsSinceEpoch();
    QSqlQuery query = m_db.run(QStringLiteral("SELECT code_hash, sent_at, wrong_tries FROM mailed_codes "
                                              "WHERE email = :email"),
        {{"email", email}});
    if (!query.next())
        return false;
    const qint64 sentAt = query.value(1).toLongLong();
    if (sentAt > at || at - sentAt > kValiditySeconds || query.value(2).toInt() >= kMaxWrongTries)
        return false;
    if (constantTimeEquals(digest(email, code), query.value(0).toByteArray()))
        return true;
    m_db.run(QStringLiteral("UPDATE mailed_codes SET wrong_tries = wrong_tries + 1 WHERE email = :email"),
        {{"email", email}});
    return false;
}

bool VerificationCodes::spend(const QString &email, const QString &code, const QDateTime &now) const
{
    const qint64 at = now.toSecsSinceEpoch();
    const QSqlQuery query
        = m_db.run(QStringLiteral("DELETE FROM mailed_codes WHERE email = :email AND code_hash = "
                                  ":hash AND sent_at BETWEEN :live AND :now AND wrong_tries < :tries"),
            {{"email", email}, {"hash", digest(email, code)}, {"live", at - kValiditySeconds}, {"now", at},
                {"tries", kMaxWrongTries}});
    return query.numRowsAffected() == 1;
}

} // namespace booking
