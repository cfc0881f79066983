#include "tools/secret_store.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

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

SecretStore::SecretStore() : m_service(QStringLiteral("Korvel"))
{
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(readTimeoutMs);
    connect(&m_loadTimer, &QTimer::timeout, this, [this] {
        if (m_state != State::Loading) {
            return;
        }
        // A store that does not answer in time counts as missing for this
        // run, so nothing waits on it again. Should an answer still come, it
        // is taken in unless the value was changed here meanwhile.
        storeMissing();
        finishLoading();
    });
}

void SecretStore::load(const QStringList &keys)
{
    if (m_state != State::NotLoaded) {
        return;
    }
    m_state = State::Loading;
    if (keys.isEmpty() || m_reachable == false) {
        finishLoading();
        return;
    }

    const quint64 run = m_loadRun;
    m_unanswered = int(keys.size());
    m_loadTimer.start();
    for (const QString &key : keys) {
        auto *job = new QKeychain::ReadPasswordJob(m_service, this);
        job->setKey(key);
        connect(job, &QKeychain::Job::finished, this, [this, key, run](QKeychain::Job *finished) {
            if (run == m_loadRun) {
                answered(key, finished);
            }
        });
        job->start();
        // Some back ends fail at once, and the last of them ends the load.
        if (m_state != State::Loading) {
            return;
        }
    }
}

void SecretStore::answered(const QString &key, QKeychain::Job *job)
{
    const bool inTime = m_state == State::Loading;
    if (inTime) {
        if (!storeAnswered(job->error())) {
            storeMissing();
        } else if (!m_reachable.has_value()) {
            m_reachable = true;
        }
    }
    Entry &entry = m_entries[key];
    if (!entry.changedHere && job->error() == QKeychain::NoError) {
        entry.value = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
    }
    if (inTime && --m_unanswered == 0) {
        finishLoading();
    }
}

void SecretStore::finishLoading()
{
    m_loadTimer.stop();
    m_state = State::Loaded;
    Q_EMIT loaded();
}

void SecretStore::whenLoaded(const QObject *context, std::function<void()> done)
{
    if (m_state == State::Loaded) {
        done();
        return;
    }
    connect(this, &SecretStore::loaded, context ? context : this, std::move(done), Qt::SingleShotConnection);
}

void SecretStore::storeMissing()
{
    m_reachable = false;
    for (Entry &entry : m_entries) {
        if (entry.forgetWithoutStore) {
            entry.value.reset();
        }
    }
}

std::optional<QString> SecretStore::read(const QString &key) const
{
    return m_entries.value(key).value;
}

void SecretStore::resetForTesting()
{
    ++m_loadRun;
    m_loadTimer.stop();
    m_state = State::NotLoaded;
    m_unanswered = 0;
    m_entries.clear();
    m_reachable.reset();
}

void SecretStore::track(QKeychain::Job *job)
{
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this](QKeychain::Job *finished) {
        if (!storeAnswered(finished->error())) {
            storeMissing();
        }
        if (--m_pending == 0) {
            Q_EMIT idle();
        }
    });
}

void SecretStore::write(const QString &key, const QString &value, bool forgetWithoutStore)
{
    Entry &entry = m_entries[key];
    entry.changedHere = true;
    entry.forgetWithoutStore = forgetWithoutStore;
    if (m_reachable == false) {
        entry.value = forgetWithoutStore ? std::nullopt : std::optional<QString>(value);
        return;
    }
    // Kept while the store's answer is awaited; a store that turns out to
    // be missing takes it back (storeMissing).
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
    entry.changedHere = true;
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
