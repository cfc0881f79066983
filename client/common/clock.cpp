/*
 * Now comes from a test-installed function while one is set, and from the system clock otherwise.
 */
#include "common/clock.h"

namespace {
std::function<QDateTime()> &override_()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime Clock::now()
{
    const auto &fn = override_();
    return fn ? fn() : QDateTime::currentDateTime();
}

void Clock::setForTesting(std::function<QDateTime()> now)
{
    override_() = std::move(now);
}
