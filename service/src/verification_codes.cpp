#include "verification_codes.h"

#include "json_web_token.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <iterator>

namespace booking {

namespace {

// The codes of an address that a typed code is checked against at a
// moment: neither spent nor guessed at too often, and mailed within their
// validity up to then.
const QString kLiveCodes
    = QStringLiteral("email = :email AND spent = 0 AND wrong_tries < :tries AND sent_at BETWEEN :live AND :now");

QList<std::pair<QString, QVariant>> liveCodesOf(const QString &email, qint64 at)
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("tries"), VerificationCodes::kMaxWrongTries},
        {QStringLiteral("live"), at - VerificationCodes::kValiditySeconds}, {QStringLiteral("now"), at}};
}

} // namespace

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

qint64 VerificationCodes::mailWait(const QString &email, const QDateTime &now) const
{
    const qint64 at = now.toSecsSinceEpoch();
    // Codes mailed within the minute up to now; one stamped later than now
    // (the clock was set back) holds nothing back.
    const QVariant last = m_db.scalar(QStringLiteral("SELECT max(sent_at) FROM mailed_codes WHERE email = :email "
                                                     "AND sent_at > :since AND sent_at <= :now"),
        {{"email", email}, {"since", at - kMailIntervalSeconds}, {"now", at}});
    if (!last.isNull())
        return last.toLongLong() + kMailIntervalSeconds - at;
    // The service's minute slides: the next code may go when the oldest of
    // the last minute's full count is a minute old.
    const QVariant oldest = m_db.scalar(QStringLiteral("SELECT sent_at FROM mailed_codes WHERE sent_at > :since AND "
                                                       "sent_at <= :now ORDER BY sent_at DESC LIMIT 1 OFFSET :full"),
        {{"since", at - kMailIntervalSeconds}, {"now", at}, {"full", kMailsPerMinute - 1}});
    return oldest.isValid() ? oldest.toLongLong() + kMailIntervalSeconds - at : 0;
}

void VerificationCodes::remember(const QString &email, const QString &code, const QDateTime &now) const
{
    const qint64 at = now.toSecsSinceEpoch();
    m_db.run(QStringLiteral("DELETE FROM mailed_codes WHERE sent_at < :live"), {{"live", at - kValiditySeconds}});
    m_db.run(QStringLiteral("INSERT INTO mailed_codes (email, code_hash, sent_at) VALUES (:email, :hash, :at)"),
        {{"email", email}, {"hash", digest(email, code)}, {"at", at}});
}

qint64 VerificationCodes::liveCode(const QString &email, const QString &code, qint64 at) const
{
    const QByteArray typed = digest(email, code);
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT id, code_hash FROM mailed_codes WHERE ") + kLiveCodes, liveCodesOf(email, at));
    qint64 found = 0;
    // Every live code is compared, so that how long the answer takes tells
    // nothing of which one matched.
    while (query.next()) {
        if (constantTimeEquals(typed, query.value(1).toByteArray()))
            found = query.value(0).toLongLong();
    }
    return found;
}

bool VerificationCodes::check(const QString &email, const QString &code, const QDateTime &now) const
{
    const qint64 at = now.toSecsSinceEpoch();
    if (liveCode(email, code, at) != 0)
        return true;
    m_db.run(QStringLiteral("UPDATE mailed_codes SET wrong_tries = wrong_tries + 1 WHERE ") + kLiveCodes,
        liveCodesOf(email, at));
    return false;
}

bool VerificationCodes::spend(const QString &email, const QString &code, const QDateTime &now) const
{
    if (liveCode(email, code, now.toSecsSinceEpoch()) == 0)
        return false;
    // What the code opens is done: the address's other codes open nothing
    // more either.
    m_db.run(QStringLiteral("UPDATE mailed_codes SET spent = 1 WHERE email = :email"), {{"email", email}});
    return true;
}

} // namespace booking
