/*
 * Draws a random kLength-character code from kAlphabet, stamps it with the clock and announces it;
 * validate judges a typed code against the current one.
 */
#include "pages/secondary/login/captcha_logic.h"

#include "common/clock.h"
#include "common/random_source.h"

ImageCaptchaController::ImageCaptchaController(QObject *parent) : QObject(parent)
{
    refresh();
}

void ImageCaptchaController::refresh()
{
    QString code;
    code.reserve(kLength);
    for (int i = 0; i < kLength; ++i) {
        code.append(kAlphabet.at(qsizetype(RandomSource::bounded(quint32(kAlphabet.size())))));
    }
    m_code = code;
    m_drawnAt = Clock::now();
    Q_EMIT codeChanged(m_code);
}

ImageCaptchaController::Result ImageCaptchaController::validate(const QString &typed) const
{
    // Strictly greater: at exactly 600 000 ms the code is still valid.
    if (m_drawnAt.msecsTo(Clock::now()) > kValiditySecs * 1000) {
        return Result::Expired;
    }
    return typed.compare(m_code, Qt::CaseInsensitive) == 0 ? Result::Valid : Result::Wrong;
}
