#pragma once

#include "common/reply_tickets.h"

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

// The send button of an e-mailed code as the registration and the password
// reset share it: the checks of the address, the mailing request, the toasts
// of its answer and the resend countdown, whose title is the button's label
// and also its enabled state.
//
// The service chooses the code it mails and alone checks the one the user
// types; the client remembers only the address it asked a code for, so that
// a code is never offered for an address it was not mailed to.
class EmailCodeSender : public QObject {
    Q_OBJECT
public:
    struct Setup {
        int countdownSecs = 60;
        // Registration counts down as it asks; the reset only once the
        // service has accepted.
        bool countdownOnAcceptance = false;
        // Registration asks with "type" "1"; the reset sends no "type".
        QString type;
    };

    explicit EmailCodeSender(Setup setup, QObject *parent = nullptr);

    const QString &title() const { return m_countdown.title(); }
    bool isIdle() const { return m_countdown.isIdle(); }
    bool isRunning() const { return m_countdown.isRunning(); }

    // The address of the last mailing, "" before any.
    const QString &mailedTo() const { return m_mailedTo; }
    // Whether a code was asked for `email` (and it has not changed since).
    bool wasMailedTo(const QString &email) const { return !m_mailedTo.isEmpty() && email == m_mailedTo; }
    // What the last mailing sent under "code" (the protocol keeps the key;
    // the code mailed is the service's own).
    const QString &sentCode() const { return m_sentCode; }

    // The button's action: warns "请输入邮箱" or "邮箱格式不正确", or asks the
    // service to mail a code to `email`. Does nothing during a countdown.
    void send(const QString &email);
    // Stops the countdown; an answer still on its way starts none.
    void stop();
    // stop(), and the last mailing is forgotten.
    void clear();

Q_SIGNALS:
    void titleChanged(const QString &title);

private:
    Setup m_setup;
    SendCodeCountdown m_countdown;
    ReplyTickets m_replies;
    QString m_mailedTo;
    QString m_sentCode;
};
