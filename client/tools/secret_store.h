#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace QKeychain {
class Job;
}

// Secrets of the preferences store ("password", "token"), kept under the
// platform's credential store through QtKeychain and mirrored in memory, so
// that reading the token before every request costs nothing.
//
// Nothing here waits for the credential store. The program asks it once, at
// start-up, for every key it keeps (load()); the answers come in while the
// program goes on, and whatever needs a secret runs once they are in
// (whenLoaded()). From then on reads come from memory. A store that has not
// answered within readTimeoutMs counts as missing for this run: values
// handed to write() then live in memory for this run only, unless the key is
// one that must not be kept at all without protection (see write()).
class SecretStore : public QObject {
    Q_OBJECT
public:
    static SecretStore &instance();

    // Starts reading `keys` from the credential store and returns at once;
    // loaded() follows when every key has answered, or after readTimeoutMs.
    // Only the first call reads anything.
    void load(const QStringList &keys);
    bool isLoaded() const { return m_state == State::Loaded; }
    // Runs `done` once loaded: now when the store is loaded already, else
    // when loaded() comes, provided `context` (when given) still exists then.
    void whenLoaded(const QObject *context, std::function<void()> done);

    // What memory holds for `key`: the credential store's value once loaded,
    // or what this run has written since.
    std::optional<QString> read(const QString &key) const;
    // Memory holds the value at once; the credential store is written behind.
    // With no credential store reachable, a key for which forgetWithoutStore
    // is true is not kept in memory either (and is dropped from it should the
    // store turn out to be missing later in the run).
    void write(const QString &key, const QString &value, bool forgetWithoutStore);
    void remove(const QString &key);

    // Waits, at most timeoutMs, for writes still on their way; called when
    // the program ends.
    void flush(int timeoutMs = 3000);

    // Tells whether the credential store answered; unknown before the first
    // exchange with it.
    std::optional<bool> isReachable() const { return m_reachable; }

    // Each test program keeps its secrets under its own service name, so that
    // test programs sharing one keyring do not read each other's values.
    void setServiceForTesting(const QString &service) { m_service = service; }
    QString service() const { return m_service; }
    // Back to the state of a program that has just started: nothing loaded
    // and nothing in memory (the credential store keeps its values). Answers
    // to reads made before are ignored.
    void resetForTesting();

    static constexpr int readTimeoutMs = 3000;
    // How long this run's load waits for the store: readTimeoutMs unless a
    // test, whose keyring is known to be there, waits longer.
    int readTimeout() const { return m_loadTimer.interval(); }
    void setReadTimeoutForTesting(int ms) { m_loadTimer.setInterval(ms); }

Q_SIGNALS:
    // Every key given to load() has answered, or the store was given up on.
    void loaded();
    void idle();

private:
    SecretStore();

    enum class State { NotLoaded, Loading, Loaded };

    struct Entry {
        std::optional<QString> value;
        // Written or removed in this run: an answer to the load that comes
        // after that does not overwrite it.
        bool changedHere = false;
        bool forgetWithoutStore = false;
    };

    void answered(const QString &key, QKeychain::Job *job);
    void finishLoading();
    void storeMissing();
    void track(QKeychain::Job *job);

    QString m_service;
    QHash<QString, Entry> m_entries;
    std::optional<bool> m_reachable;
    int m_pending = 0;

    State m_state = State::NotLoaded;
    int m_unanswered = 0;
    // Tells the answers of the current load from those of one before a reset.
    quint64 m_loadRun = 0;
    QTimer m_loadTimer;
};
