/*
 * Runs the resend countdown on one QTimer owned by the object. start replaces any running timer,
 * and each timeout calls tick, which counts down and sets the title. stop drops the timer and
 * restores the idle title, and setTitle emits titleChanged only on a real change.
 */
#include "pages/secondary/login/send_code_countdown_logic.h"

#include <QTimer>

namespace {
// Shared by every countdown and read only when start builds a timer, so changing it affects later
// starts only.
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
    // The title stays unchanged until the first tick; start(60) shows "60秒后重新获取" one tick later.
    m_remaining = seconds;
    m_timer = new QTimer(this);
    m_timer->setInterval(tickIntervalMsecs);
    connect(m_timer, &QTimer::timeout, this, &SendCodeCountdown::tick);
    m_timer->start();
}

void SendCodeCountdown::stop()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    setTitle(kIdleTitle);
}

void SendCodeCountdown::tick()
{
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
    if (title == m_title) {
        return;
    }
    m_title = title;
    Q_EMIT titleChanged(m_title);
}
