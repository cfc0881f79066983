#pragma once

#include <QHash>
#include <QString>

namespace booking {

// Slows down the guessing of passwords. Failed sign-ins are counted per
// account and per client address; past a few free ones, the next attempt is
// taken only after a wait that doubles with each further failure, up to a
// short ceiling, so the rightful user, who types slowly and rarely wrong, is
// held up for seconds at most, while a guesser gets a few tries a minute.
// Failures are forgotten some time after the last one, and a success clears
// its account's. Unknown accounts count like known ones, so the answers do
// not tell which accounts exist.
//
// A loopback address is not counted: every client of a service on loopback
// shares it, so its failures would slow everybody's sign-in, and one guesser
// could keep all users out. Their accounts are still slowed one by one.
//
// An attempt counts as a failure from the moment it is admitted until it
// turns out right: attempts sent side by side cannot all slip in before the
// first of them fails.
class SignInThrottle {
public:
    struct Limits {
        int freeAccountFailures = 5;
        // One address may be a front desk where several people sign in.
        int freeAddressFailures = 20;
        qint64 firstWaitMs = 1000;
        qint64 longestWaitMs = 30'000;
        qint64 forgetAfterMs = 15 * 60 * 1000;
    };

    SignInThrottle() = default;
    explicit SignInThrottle(Limits limits) : m_limits(limits) { }

    // Admits an attempt of `account` from `address` at `nowMs` and returns 0,
    // or returns how many milliseconds must pass before one is admitted.
    qint64 admit(const QString &account, const QString &address, qint64 nowMs);
    // The admitted attempt was right: it was no failure.
    void succeeded(const QString &account, const QString &address);

private:
    // Whether failures from `address` are counted as the address's own.
    static bool countsAddress(const QString &address);

    struct Record {
        int failures = 0;
        qint64 lastFailureMs = 0;
    };
    qint64 waitFor(const QHash<QString, Record> &records, const QString &key, int freeFailures, qint64 nowMs) const;
    void forgetOld(qint64 nowMs);

    Limits m_limits;
    QHash<QString, Record> m_accounts;
    QHash<QString, Record> m_addresses;
    qsizetype m_sizeAtLastSweep = 0;
};

} // namespace booking
