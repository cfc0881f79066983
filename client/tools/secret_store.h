#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace QKeychain {
class Job;
}

// Secrets of the preferences store ("password", "token"), kept under the
// platform's credential store through QtKeychain and mirrored in memory once
// read, so that reading the token before every request costs nothing.
//
// Whether the credential store can be reached is learnt from the first
// exchange with it (bounded in time). Without one, values handed to write()
// live in memory for this run only, unless the key is one that must not be
// kept at all without protection (see write()).
class SecretStore : public QObject {
    Q_OBJECT
public:
    static SecretStore &instance();

    // The stored text, or nothing. The first read of a key may wait for the
    // credential store, at most readTimeoutMs.
    std::optional<QString> read(const QString &key);
    // Memory holds the value at once; the credential store is written behind.
    // With no credential store reachable, a key for which forgetWithoutStore is true
    // is forgotten instead of being kept in memory.
    void write(const QString &key, const QString &value, bool forgetWithoutStore);
    void remove(const QString &key);

    // Waits, at most timeoutMs, for writes still on their way.
    void flush(int timeoutMs = 3000);

    // Tells whether the credential store answered; unknown before the first
    // exchange with it.
    std::optional<bool> isReachable() const { return m_reachable; }

    // Each test program keeps its secrets under its own service name, so that
    // test programs sharing one keyring do not read each other's values.
    void setServiceForTesting(const QString &service) { m_service = service; }
    QString service() const { return m_service; }

    static constexpr int readTimeoutMs = 3000;

Q_SIGNALS:
    void idle();

private:
    SecretStore();

    struct Entry {
        std::optional<QString> value;
        // Bumped by every local change, so a read that comes back after the
        // value was changed here does not overwrite it.
        quint64 generation = 0;
    };

    void load(const QString &key);
    void track(QKeychain::Job *job);

    QString m_service;
    QHash<QString, Entry> m_entries;
    std::optional<bool> m_reachable;
    int m_pending = 0;
};
