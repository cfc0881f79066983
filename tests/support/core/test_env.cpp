#include "test_env.h"

#include "core/wait_bounds.h"
#include "tools/secret_store.h"
#include "tools/storage_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {
QTemporaryDir *dir()
{
    static QTemporaryDir *d = new QTemporaryDir(); // lives for the whole test program
    return d;
}
} // namespace

void TestEnv::isolate()
{
    const QString base = dir()->path();
    const QString runtime = base + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, base + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, base + QStringLiteral("/config"));
    // Test programs may share one keyring (they run in parallel): each keeps
    // its secrets under a service name of its own.
    SecretStore::instance().setServiceForTesting(
        QStringLiteral("Korvel-test-%1").arg(QCoreApplication::applicationPid()));
    // The test keyring is there (the test command starts and unlocks it); on
    // a busy machine it may answer late, which is no reason to take it for a
    // missing one.
    SecretStore::instance().setReadTimeoutForTesting(kWaitBoundMs);
}

bool TestEnv::loadSecrets()
{
    StorageUtils::loadSecrets();
    return QTest::qWaitFor(
        [] { return StorageUtils::secretsLoaded(); }, SecretStore::instance().readTimeout() + 2000);
}

QString TestEnv::root()
{
    return dir()->path();
}
