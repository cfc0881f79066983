#include "tools/secret_store.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// EntryNotFound is an answer of a working store; every other error means the
// store could not be used.
bool storeAnswered(QKeychain::Error error)
{
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

} // namespace

SecretStore &SecretStore::instance()
{
    static SecretStore *store = new SecretStore();
    return *store;
}

SecretStore::SecretStore() : m_service(QStringLiteral("Korvel")) { }

std::optional<QString> SecretStore::read(const QString &key)
{
    if (!m_entries.contains(key)) {
        load(key);
    }
    return m_entries.value(key).value;
}

void SecretStore::load(const QString &key)
{
    // The entry exists from here on, so a read made while we wait below (the
    // wait runs the event loop) does not start a second job for the same key.
    m_entries.insert(key, Entry {});
    if (m_reachable == false) {
        return;
    }

    struct Outcome {
        bool done = false;
    };
    auto outcome = std::make_shared<Outcome>();
    const quint64 generation = m_entries[key].generation;

    auto *job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this, key, generation, outcome](QKeychain::Job *finished) {
        const bool lateAnswer = !outcome->done && m_reachable == false;
        outcome->done = true;
        if (!lateAnswer) {
            m_reachable = storeAnswered(finished->error());
        }
        Entry &entry = m_entries[key];
        if (entry.generation == generation && finished->error() == QKeychain::NoError) {
            entry.value = static_cast<QKeychain::ReadPasswordJob *>(finished)->textData();
        }
    });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job->start();
    timer.start(readTimeoutMs);
    // Some back ends fail at once, before the loop would run.
    if (!outcome->done) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!outcome->done) {
        // A store that does not answer in time counts as missing for this run,
        // so no later read waits again. Should the answer still come, it is
        // taken in unless the value was changed here meanwhile.
        m_reachable = false;
    }
}

void SecretStore::track(QKeychain::Job *job)
{
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *finished) {
        if (!storeAnswered(finished->error())) {
            m_reachable = false;
        }
        if (--m_pending == 0) {
            Q_EMIT idle();
        }
    });
}

void SecretStore::write(const QString &key, const QString &value, bool forgetWithoutStore)
{
    // Whether the store is there decides what may be kept; learn it first.
    if (!m_reachable.has_value() && !m_entries.contains(key)) {
        load(key);
    }

    Entry &entry = m_entries[key];
    ++entry.generation;
    if (m_reachable == false) {
        entry.value = forgetWithoutStore ? std::nullopt : std::optional<QString>(value);
        return;
    }
    entry.value = value;

    auto *job = new QKeychain::WritePasswordJob(m_service, this);
    job->setKey(key);
    job->setTextData(value);
    track(job);
    job->start();
}

void SecretStore::remove(const QString &key)
{
    Entry &entry = m_entries[key];
    ++entry.generation;
    entry.value.reset();
    if (m_reachable == false) {
        return;
    }

    auto *job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setKey(key);
    track(job);
    job->start();
}

void SecretStore::flush(int timeoutMs)
{
    if (m_pending == 0) {
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SecretStore::idle, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
