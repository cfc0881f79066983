/*
 * Implements the sign-in throttle. admit() first drops stale records, then answers with the longer
 * of the account's wait and the address's wait. Only when both are zero does it count the attempt
 * as a failure in advance, and succeeded() takes that count back. waitFor() derives a wait from a
 * record's failure count and the time of its last failure.
 */
#include "sign_in_throttle.h"

#include <QHostAddress>

#include <algorithm>

namespace booking {

qint64 SignInThrottle::waitFor(
    const QHash<QString, Record> &records, const QString &key, int freeFailures, qint64 nowMs) const
{
    const auto it = records.constFind(key);
    if (it == records.cend() || it->failures < freeFailures)
        return 0;
    // Past the free failures the wait doubles. With the defaults (5 free, first wait 1000 ms), 5
    // failures give 1000 ms, 6 give 2000 ms, and 10 would give 32000 ms, which longestWaitMs cuts
    // to 30000.
    const int doublings = std::min(it->failures - freeFailures, 30);
    const qint64 wait = std::min(m_limits.firstWaitMs << doublings, m_limits.longestWaitMs);
    // The wait runs from the last failure, so time already passed is subtracted, and the result
    // never goes below 0.
    return std::max<qint64>(0, it->lastFailureMs + wait - nowMs);
}

bool SignInThrottle::countsAddress(const QString &address)
{
    return !QHostAddress(address).isLoopback();
}

qint64 SignInThrottle::admit(const QString &account, const QString &address, qint64 nowMs)
{
    forgetOld(nowMs);
    const bool byAddress = countsAddress(address);
    for (auto [records, key] : {std::pair {&m_accounts, &account}, std::pair {&m_addresses, &address}}) {
        const auto it = records->find(*key);
        if (it != records->end() && nowMs - it->lastFailureMs > m_limits.forgetAfterMs)
            records->erase(it);
    }
    const qint64 wait = std::max(waitFor(m_accounts, account, m_limits.freeAccountFailures, nowMs),
        byAddress ? waitFor(m_addresses, address, m_limits.freeAddressFailures, nowMs) : 0);
    // A refused attempt is not counted, so attempts sent during the wait do not lengthen it.
    if (wait > 0)
        return wait;
    const auto countFailure = [nowMs](Record &record) {
        ++record.failures;
        record.lastFailureMs = nowMs;
    };
    countFailure(m_accounts[account]);
    if (byAddress)
        countFailure(m_addresses[address]);
    return 0;
}

void SignInThrottle::succeeded(const QString &account, const QString &address)
{
    m_accounts.remove(account);
    if (!countsAddress(address))
        return;
    const auto it = m_addresses.find(address);
    // Only the one failure this attempt added is taken back from the address, while the account's
    // record is removed whole.
    if (it != m_addresses.end() && --it->failures <= 0)
        m_addresses.erase(it);
}

void SignInThrottle::forgetOld(qint64 nowMs)
{
    // Swept when the tables have doubled since the last sweep, so that each
    // attempt pays a constant share of it.
    const qsizetype size = m_accounts.size() + m_addresses.size();
    // With 50 records left by the last sweep, the next sweep runs at 100; below 64 records no
    // sweep runs at all.
    if (size < 64 || size < 2 * m_sizeAtLastSweep)
        return;
    for (QHash<QString, Record> *records : {&m_accounts, &m_addresses}) {
        records->removeIf([&](const QHash<QString, Record>::iterator &it) {
            return nowMs - it->lastFailureMs > m_limits.forgetAfterMs;
        });
    }
    m_sizeAtLastSweep = m_accounts.size() + m_addresses.size();
}

} // namespace booking
