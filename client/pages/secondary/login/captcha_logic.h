#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The code behind the sign-in screen's image captcha: drawing a code, and
// telling a typed code valid, wrong or expired. The picture itself is painted
// by the view from code().
class ImageCaptchaController : public QObject {
    Q_OBJECT
public:
    enum class Result { Valid, Wrong, Expired };

    // Letters and digits that are hard to mistake for one another when drawn.
    static inline const QString kAlphabet = QStringLiteral("abdefghnryABDEFGHNQRY3468");
    static constexpr int kLength = 4;
    static constexpr qint64 kValiditySecs = 600;

    explicit ImageCaptchaController(QObject *parent = nullptr);

    const QString &code() const { return m_code; }
    const QDateTime &drawnAt() const { return m_drawnAt; }

    // Draws a new code (Clock::now() becomes its start of validity).
    void refresh();

    // Expiry is judged before the comparison, which ignores letter case.
    Result validate(const QString &typed) const;

Q_SIGNALS:
    void codeChanged(const QString &code);

private:
    QString m_code;
    QDateTime m_drawnAt;
};
