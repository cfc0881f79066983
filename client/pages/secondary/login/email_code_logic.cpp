/*
 * Drives the send button of an e-mailed code. SendCodeCountdown turns a QTimer's ticks into button
 * titles. EmailCodeSender checks the address, asks the service to mail a code and starts that
 * countdown, either at once or once the service accepts. The sender forwards the countdown's
 * titleChanged, so a screen needs to watch only the sender.
 */
#include "pages/secondary/login/email_code_logic.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "tools/check_validity.h"
#include "tools/code_utils.h"

#include <QTimer>

namespace {
// Shared by every countdown; only setTickIntervalForTesting changes it, and it applies to
// countdowns started afterwards, since start reads it.
int tickIntervalMsecs = 1000;
}

SendCodeCountdown::SendCodeCountdown(QObject *parent) : QObject(parent) { }

void SendCodeCountdown::setTickIntervalForTesting(int msecs)
{
    tickIntervalMsecs = msecs;
}

void SendCodeCountdown::start(int seconds)
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_remaining = seconds;
    m_timer = new QTimer(this);
    m_timer->setInterval(tickIntervalMsecs);
    connect(m_timer, &QTimer::timeout, this, &SendCodeCountdown::tick);
    m_timer->start();
}

void SendCodeCountdown::stop()
{
    // stop() is also called from tick(), that is, inside the timer's own timeout; deleteLater
    // keeps the timer alive until that emission returns.
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    setTitle(kIdleTitle);
}

void SendCodeCountdown::tick()
{
    // Worked example: start(3) shows "3秒后重新获取" at the first tick and "2秒后重新获取" at the second; at
    // the third the count reaches 0 and the idle title is back.
    const int shown = m_remaining;
    --m_remaining;
    if (m_remaining <= 0) {
        // The last second is never shown: the label turns back at once.
        stop();
        return;
    }
    setTitle(QString::number(shown) + QStringLiteral("秒后重新获取"));
}

void SendCodeCountdown::setTitle(const QString &title)
{
    // Unchanged titles emit nothing, so stop() on an idle countdown stays silent.
    if (title == m_title) {
        return;
    }
    m_title = title;
    Q_EMIT titleChanged(m_title);
}

EmailCodeSender::EmailCodeSender(Setup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_countdown(this)
{
    connect(&m_countdown, &SendCodeCountdown::titleChanged, this, &EmailCodeSender::titleChanged);
}

void EmailCodeSender::send(const QString &email)
{
    // The label is the button's enabled state; a click that reaches here
    // during a countdown changes nothing.
    if (!m_countdown.isIdle())
        return;
    if (!passesChecks({
            {!email.isEmpty(), QStringLiteral("请输入邮箱")},
            {CheckValidity::isEmail(email), QStringLiteral("邮箱格式不正确")},
        }))
        return;
    // The address and code are remembered before the request goes out, so wasMailedTo holds for
    // this address whatever the service answers.
    m_mailedTo = email;
    m_sentCode = generateCaptchaCode();
    if (!m_setup.countdownOnAcceptance)
        m_countdown.start(m_setup.countdownSecs);

    FormData query {{QStringLiteral("email"), email}, {QStringLiteral("code"), m_sentCode}};
    if (!m_setup.type.isEmpty())
        query.append({QStringLiteral("type"), m_setup.type});
    const ReplyTickets::Ticket ticket = m_replies.take(QStringLiteral("mailing"));
    NetworkTool::instance().get(
        QStringLiteral("/account/send_captcha_email"), query, this, [this, ticket](std::optional<BaseEntity> reply) {
            if (!reply)
                return;
            if (!reply->isSuccess()) {
                Feedback::error(reply->message());
                return;
            }
            // The outcome is told even when the user has moved on; only a
            // countdown for a screen left meanwhile is not started.
            Feedback::success(reply->message());
            if (m_setup.countdownOnAcceptance && ticket.isCurrent())
                m_countdown.start(m_setup.countdownSecs);
        });
}

void EmailCodeSender::stop()
{
    m_replies.dropAll();
    m_countdown.stop();
}

void EmailCodeSender::clear()
{
    stop();
    m_mailedTo.clear();
    m_sentCode.clear();
}
