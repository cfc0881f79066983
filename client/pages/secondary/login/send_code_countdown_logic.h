#pragma once

#include <QObject>
#include <QString>

class QTimer;

// The resend countdown of an e-mailed code's send button. Its title is the
// button's label and also its enabled state: the button takes clicks only
// while the title reads kIdleTitle.
class SendCodeCountdown : public QObject {
    Q_OBJECT
public:
    static inline const QString kIdleTitle = QStringLiteral("获取验证码");

    explicit SendCodeCountdown(QObject *parent = nullptr);

    const QString &title() const { return m_title; }
    bool isIdle() const { return m_title == kIdleTitle; }
    bool isRunning() const { return m_timer != nullptr; }

    // Counts `seconds` down, one tick a second; the title changes at the first
    // tick. A countdown that is still running is stopped first, so two sends
    // in a row never leave a second timer behind.
    void start(int seconds);
    // Stops a running countdown and makes the button usable again.
    void stop();

    // Tests shorten the tick so that a whole countdown runs in milliseconds.
    static void setTickIntervalForTesting(int msecs);

Q_SIGNALS:
    void titleChanged(const QString &title);

private:
    void tick();
    void setTitle(const QString &title);

    QTimer *m_timer = nullptr;
    int m_remaining = 0;
    QString m_title = kIdleTitle;
};

// The last code that was generated for mailing and the address it went to.
// A code proves ownership of that one address only.
class MailedCode {
public:
    void issue(const QString &code, const QString &email)
    {
        m_code = code;
        m_email = email;
    }
    void clear()
    {
        m_code.clear();
        m_email.clear();
    }
    const QString &code() const { return m_code; }
    const QString &email() const { return m_email; }

    // The typed code is the mailed one (letter case counts) and the address
    // now typed is the one it was mailed to. Before any send nothing matches.
    bool matches(const QString &typedCode, const QString &email) const
    {
        return !m_code.isEmpty() && typedCode == m_code && email == m_email;
    }

private:
    QString m_code;
    QString m_email;
};
