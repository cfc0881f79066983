#include "verification_codes.h"

#include "json_web_token.h"

#include <QRandomGenerator>

namespace booking {

void VerificationCodes::remember(const QString &email, const QString &code, const QDateTime &sentAt)
{
    m_entries.insert(normalise(email), Entry {code, sentAt, false});
}

bool VerificationCodes::consume(const QString &email, const QString &code, const QDateTime &now)
{
    const auto it = m_entries.find(normalise(email));
    if (it == m_entries.end() || it->spent || code.isEmpty())
        return false;
    const qint64 age = it->sentAt.secsTo(now);
    if (age < 0 || age > kValiditySeconds)
        return false;
    if (!constantTimeEquals(it->code.toUtf8(), code.toUtf8()))
        return false;
    it->spent = true;
    return true;
}

QString VerificationCodes::lastCode(const QString &email) const
{
    return m_entries.value(normalise(email)).code;
}

QString VerificationCodes::generate()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ123456789");
    QString code;
    for (int i = 0; i < 6; ++i)
        code.append(alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))));
    return code;
}

} // namespace booking
