#include "password_hash.h"

#include "json_web_token.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace booking {

namespace {

constexpr int kIterations = 20000;
constexpr int kKeyLength = 32;

QByteArray derive(const QString &clientDigest, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, clientDigest.toUtf8(), salt, iterations, kKeyLength);
}

} // namespace

QString PasswordHash::make(const QString &clientDigest)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()),
            QString::fromLatin1(derive(clientDigest, salt, kIterations).toBase64()));
}

bool PasswordHash::matches(const QString &stored, const QString &clientDigest)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    return constantTimeEquals(derive(clientDigest, salt, iterations), expected);
}

bool PasswordHash::isClientDigest(const QString &text)
{
    if (text.size() != 32)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

} // namespace booking
