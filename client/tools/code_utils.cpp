/*
 * Hashes text to hex MD5 and builds verification codes by drawing characters one at a time from
 * kCaptchaAlphabet.
 */
#include "tools/code_utils.h"

#include "common/random_source.h"

#include <QCryptographicHash>

#include <iterator>

QString generateMD5(const QString &text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex());
}

QString generateCaptchaCode()
{
    // std::size also counts the array's terminating null, so one is subtracted to keep the null
    // out of the draw.
    constexpr quint32 alphabetSize = std::size(kCaptchaAlphabet) - 1;
    QString code;
    code.reserve(kCaptchaLength);
    for (int i = 0; i < kCaptchaLength; ++i) {
        code.append(QChar(kCaptchaAlphabet[RandomSource::bounded(alphabetSize)]));
    }
    return code;
}
