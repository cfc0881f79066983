/*
 * Tests StorageUtils, which keeps values as JSON text in a QSettings preferences file and keeps
 * "password" and "token" in the credential store that SecretStore reaches through QtKeychain.
 * TestStorageUtils relies on its slots running in declaration order. initTestCase plants
 * clear-text secrets in the file, and the first slot watches the asynchronous first load of
 * secrets. Later slots check round trips, the file's bytes and the store's entries, which helpers
 * here read and write past StorageUtils. withoutCredentialStore reruns this executable with a
 * switch that main routes to TestStorageWithoutCredentialStore, under a session bus that leads
 * nowhere or never answers. Both classes share the SecretStore singleton and the preferences file,
 * so state left by one slot is seen by the next.
 */
#include "core/test_env.h"
#include "tools/secret_store.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonValue>
#include <QLocalServer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Distinctive values, so a search of the preferences file for them, or for fragments such as
// "Pw-Only" and "tok-7731", is unlikely to match anything else.
const QString passwordSecret = QStringLiteral("Pw-Only-In-Keychain-7731");
const QString tokenSecret = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJlbXBsb3llZUlkIjo0Mn0.tok-7731");
// Command-line argument that makes main run TestStorageWithoutCredentialStore instead of
// TestStorageUtils.
const char *childSwitch = "--without-credential-store";

QString preferencesPath()
{
    // Must name the same file QSettings opens for organization "Korvel" and application "korvel";
    // initTestCase checks that file exists at this path after writing through QSettings.
    return TestEnv::root() + QStringLiteral("/config/Korvel/korvel.conf");
}

QByteArray preferencesBytes()
{
    // Flushes first so writes still pending in StorageUtils are in the file before its bytes are
    // read.
    StorageUtils::flush();
    QFile file(preferencesPath());
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable or missing file gives an empty array, on which every "does not contain"
        // check passes; secretsAreNowhereInPreferencesFile guards against that with its isEmpty
        // check.
        return {};
    }
    return file.readAll();
}

// What the credential store itself holds under `key` for this program, read
// past StorageUtils: nothing when it has no entry.
std::optional<QString> keychainEntry(const QString &key)
{
    QKeychain::ReadPasswordJob job(SecretStore::instance().service());
    // The job lives on the stack, so it must not delete itself after finishing as QtKeychain jobs
    // otherwise do.
    job.setAutoDelete(false);
    job.setKey(key);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // A nested loop runs until the job's finished signal, so the read is synchronous for the
    // caller; queued events of the test also run here.
    loop.exec();
    if (job.error() != QKeychain::NoError) {
        // Any error, a missing entry included, reads as no entry.
        return std::nullopt;
    }
    // The store holds JSON text, so a string secret comes back with its quotes, as
    // secretsLiveInCredentialStore expects.
    return job.textData();
}

bool writeKeychainEntry(const QString &key, const QString &text)
{
    // Same pattern as keychainEntry: a stack job with auto-delete off, waited on in a nested loop;
    // true only when the job reports no error.
    QKeychain::WritePasswordJob job(SecretStore::instance().service());
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(text);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

class TestStorageUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        // What an older build might have left: secrets in clear text in the
        // preferences file. The store must drop them when it opens.
        QSettings stale(
            QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvel"), QStringLiteral("korvel"));
        // Values are written as JSON text, with quotes, the form StorageUtils itself stores, so
        // only the key decides whether they must be dropped; the account entry must survive.
        stale.setValue(QStringLiteral("password"), QStringLiteral("\"stale-clear-password\""));
        stale.setValue(QStringLiteral("token"), QStringLiteral("\"stale-clear-token\""));
        stale.setValue(QStringLiteral("account"), QStringLiteral("\"13800000000\""));
        stale.sync();
        QVERIFY(QFile::exists(preferencesPath()));
    }

    void cleanupTestCase()
    {
        // Deletes both secrets through StorageUtils; the flush makes the deletions reach the
        // credential store before the process ends.
        StorageUtils::removeData(QStringLiteral("password"));
        StorageUtils::removeData(QStringLiteral("token"));
        StorageUtils::flush();
    }

    // Runs first: nothing in this program has loaded the secrets yet, so what
    // getData yields once they are can only come from the credential store.
    void secretsLoadWithoutWaiting()
    {
        // Written straight to the store in JSON text form; getData must later return it as the
        // plain string.
        QVERIFY(writeKeychainEntry(QStringLiteral("token"), QStringLiteral("\"from-the-keychain\"")));
        QVERIFY(!StorageUtils::secretsLoaded());

        // Queued before the load: a loop run while loading or reading would run it.
        QObject context;
        bool queuedRan = false;
        // A zero-delay timer only fires when an event loop runs, so queuedRan shows whether
        // anything below spun one.
        QTimer::singleShot(0, &context, [&queuedRan] { queuedRan = true; });
        QSignalSpy loaded(&SecretStore::instance(), &SecretStore::loaded);
        bool queuedRanBeforeLoaded = false;
        QJsonValue tokenWhenLoaded;
        // The callback records whether the timer had already fired, which proves the load finished
        // from the event loop and not inside this call.
        StorageUtils::whenSecretsLoaded(&context, [&] {
            queuedRanBeforeLoaded = queuedRan;
            tokenWhenLoaded = StorageUtils::getData(QStringLiteral("token"));
        });
        // Read before the store answered: the secret is not there yet, and the result is the empty
        // text a missing key gives.
        const QJsonValue tokenBeforeAnswer = StorageUtils::getData(QStringLiteral("token"));

        QVERIFY(!queuedRan);
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!StorageUtils::secretsLoaded());
        QCOMPARE(tokenBeforeAnswer, QJsonValue(QString()));

        // Waiting runs the event loop; the bound is the store's own read timeout plus a margin, so
        // even a load that gives up has time to emit.
        QVERIFY(loaded.wait(SecretStore::instance().readTimeout() + 2000));
        QVERIFY(queuedRanBeforeLoaded);
        QCOMPARE(tokenWhenLoaded, QJsonValue(QStringLiteral("from-the-keychain")));
        QCOMPARE(StorageUtils::getData(QStringLiteral("token")), QJsonValue(QStringLiteral("from-the-keychain")));
        QCOMPARE(SecretStore::instance().isReachable(), std::optional<bool>(true));

        // Loaded: what needs a secret runs at once, and nothing is loaded twice.
        bool ranAtOnce = false;
        StorageUtils::whenSecretsLoaded(&context, [&ranAtOnce] { ranAtOnce = true; });
        QVERIFY(ranAtOnce);
        // A second load once loaded must not read again; the spy count staying at one proves no
        // further loaded signal.
        StorageUtils::loadSecrets();
        QVERIFY(StorageUtils::secretsLoaded());
        QCOMPARE(loaded.count(), 1);
    }

    void staleClearTextSecretsAreDropped()
    {
        // By now the store has opened and loaded, which is when the stale clear-text secrets must
        // have been removed from the file.
        const QByteArray bytes = preferencesBytes();
        QVERIFY(!bytes.contains("stale-clear-password"));
        QVERIFY(!bytes.contains("stale-clear-token"));
        // Non-secret stale entries stay, in the file and through getString.
        QVERIFY(bytes.contains("13800000000"));
        QCOMPARE(StorageUtils::getData(QStringLiteral("password")), QJsonValue(QString()));
        QCOMPARE(StorageUtils::getString(QStringLiteral("account")), QStringLiteral("13800000000"));
    }

    void missingKeyReadsEmptyText()
    {
        for (const QString &key :
            {QStringLiteral("login_status"), QStringLiteral("role_id"), QStringLiteral("rememberPwd")}) {
            // A key never written reads as an empty string value, not as null or undefined;
            // getBool of it is false.
            QCOMPARE(StorageUtils::getData(key), QJsonValue(QString()));
            QCOMPARE(StorageUtils::getBool(key), false);
        }
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // The exact text QSettings holds: JSON encoding of the value, e.g. the string 1,2,3,6 is
        // stored as "1,2,3,6" with quotes and true as the bare word true.
        QTest::addColumn<QString>("storedText"); // in the preferences store

        // Stored as two quotes, yet getData of it equals what a missing key gives, so callers
        // cannot tell the two apart.
        QTest::addRow("empty text reads like a missing key")
            << QStringLiteral("org_name") << QJsonValue(QString()) << QStringLiteral("\"\"");
        QTest::addRow("text with quotes, backslash and Chinese")
            << QStringLiteral("user_name") << QJsonValue(QStringLiteral("张 \"三\\"))
            << QStringLiteral("\"张 \\\"三\\\\\"");
        QTest::addRow("boolean true") << QStringLiteral("login_status") << QJsonValue(true) << QStringLiteral("true");
        QTest::addRow("boolean false after sign-out")
            << QStringLiteral("login_status") << QJsonValue(false) << QStringLiteral("false");
        QTest::addRow("nothing") << QStringLiteral("user_icon") << QJsonValue(QJsonValue::Null)
                                 << QStringLiteral("null");
        QTest::addRow("module list") << QStringLiteral("role_id") << QJsonValue(QStringLiteral("1,2,3,6"))
                                     << QStringLiteral("\"1,2,3,6\"");
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, storedText);

        StorageUtils::setData(key, value);
        // Read before anything reached the disk.
        QCOMPARE(StorageUtils::getData(key), value);

        StorageUtils::flush();
        // A fresh QSettings reads the file written by the flush, not StorageUtils' in-memory copy.
        QSettings file(
            QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvel"), QStringLiteral("korvel"));
        QCOMPARE(file.value(key).toString(), storedText);
    }

    // The typed keys are the texts the store has always used, so a store
    // written by an earlier build reads the same.
    void typedKeysNameTheStoredKeys()
    {
        const QList<QPair<QString, QString>> keys {
            {StorageKeys::loginStatus.name(), "login_status"},
            {StorageKeys::token.name(), "token"},
            {StorageKeys::roleId.name(), "role_id"},
            {StorageKeys::employeeId.name(), "employee_id"},
            {StorageKeys::orgId.name(), "org_id"},
            {StorageKeys::orgName.name(), "org_name"},
            {StorageKeys::userIcon.name(), "user_icon"},
            {StorageKeys::userMobile.name(), "user_mobile"},
            {StorageKeys::userName.name(), "user_name"},
            {StorageKeys::account.name(), "account"},
            {StorageKeys::rememberPwd.name(), "rememberPwd"},
            {StorageKeys::password.name(), "password"},
        };
        // Each typed key's name must equal the plain text used by the string-keyed calls elsewhere
        // in this file.
        for (const auto &[typed, stored] : keys)
            QCOMPARE(typed, stored);
    }

    void typedValuesReadTheirKind_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::addRow("nothing stored") << QJsonValue(QString()) << QString() << false;
        QTest::addRow("a text") << QJsonValue(QStringLiteral("星河")) << QStringLiteral("星河") << false;
        // The number 12 reads as the text "12" through the typed text key, but as false through
        // the typed flag.
        QTest::addRow("a number as the service sent it") << QJsonValue(12) << QStringLiteral("12") << false;
        QTest::addRow("null") << QJsonValue(QJsonValue::Null) << QString() << false;
        // Only a stored true reads as a true flag; a true value reads as empty text through
        // orgName.
        QTest::addRow("true") << QJsonValue(true) << QString() << true;
        QTest::addRow("false") << QJsonValue(false) << QString() << false;
    }
    void typedValuesReadTheirKind()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, text);
        QFETCH(bool, flag);
        StorageKeys::orgName.setData(stored);
        StorageKeys::loginStatus.setData(stored);
        QCOMPARE(StorageKeys::orgName.value(), text);
        QCOMPARE(StorageKeys::loginStatus.value(), flag);
        // data() returns what was stored unchanged, whatever value() makes of it.
        QCOMPARE(StorageKeys::loginStatus.data(), stored);
        // Removing both keys keeps one row's value from leaking into the next row or later slots.
        StorageKeys::orgName.remove();
        StorageKeys::loginStatus.remove();
    }

    void preferencesFileHoldsJsonText()
    {
        StorageUtils::setData(QStringLiteral("account"), QStringLiteral("13912345678"));
        StorageUtils::setData(QStringLiteral("rememberPwd"), true);
        const QByteArray bytes = preferencesBytes();
        // The file holds the JSON quotes escaped once more by QSettings, so the bytes are
        // account=\"13912345678\" with literal backslashes.
        QVERIFY2(bytes.contains("account=\\\"13912345678\\\""), bytes.constData());
        QVERIFY2(bytes.contains("rememberPwd=true"), bytes.constData());
        QCOMPARE(StorageUtils::getBool(QStringLiteral("rememberPwd")), true);
    }

    void readsSeeWritesAndRemovalsAtOnce()
    {
        StorageUtils::setData(QStringLiteral("org_id"), QStringLiteral("12"));
        QCOMPARE(StorageUtils::getString(QStringLiteral("org_id")), QStringLiteral("12"));
        StorageUtils::setData(QStringLiteral("org_id"), QStringLiteral("13"));
        QCOMPARE(StorageUtils::getString(QStringLiteral("org_id")), QStringLiteral("13"));
        // Removal is visible to reads at once and, after the flush below, the key is absent from
        // the file.
        StorageUtils::removeData(QStringLiteral("org_id"));
        QCOMPARE(StorageUtils::getData(QStringLiteral("org_id")), QJsonValue(QString()));

        // The token path goes through the secret store, and its writes and removals are seen at
        // once as well.
        StorageUtils::setData(QStringLiteral("token"), QStringLiteral("t1"));
        QCOMPARE(StorageUtils::getString(QStringLiteral("token")), QStringLiteral("t1"));
        StorageUtils::removeData(QStringLiteral("token"));
        QCOMPARE(StorageUtils::getData(QStringLiteral("token")), QJsonValue(QString()));

        StorageUtils::flush();
        QSettings file(
            QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvel"), QStringLiteral("korvel"));
        QVERIFY(!file.contains(QStringLiteral("org_id")));
    }

    void secretsLiveInCredentialStore()
    {
        StorageUtils::setData(QStringLiteral("password"), passwordSecret);
        StorageUtils::setData(QStringLiteral("token"), tokenSecret);
        QCOMPARE(StorageUtils::getString(QStringLiteral("password")), passwordSecret);
        QCOMPARE(StorageUtils::getString(QStringLiteral("token")), tokenSecret);
        StorageUtils::flush();

        // The store keeps the JSON text of each secret, quotes included.
        QCOMPARE(keychainEntry(QStringLiteral("password")), std::optional<QString>('"' + passwordSecret + '"'));
        QCOMPARE(keychainEntry(QStringLiteral("token")), std::optional<QString>('"' + tokenSecret + '"'));

        StorageUtils::removeData(QStringLiteral("password"));
        QCOMPARE(StorageUtils::getData(QStringLiteral("password")), QJsonValue(QString()));
        StorageUtils::flush();
        // After removal and a flush the store has no entry at all, not an empty one.
        QCOMPARE(keychainEntry(QStringLiteral("password")), std::nullopt);

        // Puts the password back so the following slots and cleanupTestCase find it in the store.
        StorageUtils::setData(QStringLiteral("password"), passwordSecret);
        StorageUtils::flush();
    }

    void secretsAreNowhereInPreferencesFile()
    {
        StorageUtils::setData(QStringLiteral("password"), passwordSecret);
        StorageUtils::setData(QStringLiteral("token"), tokenSecret);
        StorageUtils::setData(QStringLiteral("rememberPwd"), true);
        StorageUtils::setData(QStringLiteral("login_status"), true);

        const QByteArray bytes = preferencesBytes();
        // Guards the negative checks below: an empty or unreadable file would pass them all.
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains(passwordSecret.toUtf8()));
        QVERIFY(!bytes.contains(tokenSecret.toUtf8()));
        // Fragments of the secrets are checked too, so a secret split or re-encoded on its way
        // into the file would still be found.
        QVERIFY(!bytes.contains("Pw-Only"));
        QVERIFY(!bytes.contains("tok-7731"));
        QSettings file(
            QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvel"), QStringLiteral("korvel"));
        // Neither secret key appears in the file, even with an empty value.
        QVERIFY(!file.contains(QStringLiteral("password")));
        QVERIFY(!file.contains(QStringLiteral("token")));
    }

    // What needs the secrets and is gone before the store answers is not run.
    void goneBeforeTheAnswerIsNotRun()
    {
        // Returns the store to not loaded, which the check after the context is destroyed
        // confirms.
        SecretStore::instance().resetForTesting();
        bool ran = false;
        auto context = std::make_unique<QObject>();
        StorageUtils::whenSecretsLoaded(context.get(), [&ran] { ran = true; });
        // The context is destroyed while the load is still pending, before any callback could run.
        context.reset();
        QVERIFY(!StorageUtils::secretsLoaded());
        // Spins the event loop until the load finishes; only then can it be known that the
        // callback was skipped.
        QTRY_VERIFY(StorageUtils::secretsLoaded());
        QVERIFY(!ran);
    }

    // A change made here while the store is being read is what the key holds
    // afterwards, whatever the store's answer.
    void localChangeOutlivesTheStoresAnswer_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("change"); // "write", "remove" or ""
        QTest::addColumn<QJsonValue>("expected");
        QTest::addRow("nothing changed: the store's value")
            << QStringLiteral("token") << QString() << QJsonValue(QStringLiteral("in-the-store"));
        QTest::addRow("token written meanwhile")
            << QStringLiteral("token") << QStringLiteral("write") << QJsonValue(QStringLiteral("typed-here"));
        QTest::addRow("token removed meanwhile")
            << QStringLiteral("token") << QStringLiteral("remove") << QJsonValue(QString());
        QTest::addRow("password written meanwhile")
            << QStringLiteral("password") << QStringLiteral("write") << QJsonValue(QStringLiteral("typed-here"));
        QTest::addRow("password removed meanwhile")
            << QStringLiteral("password") << QStringLiteral("remove") << QJsonValue(QString());
    }

    void localChangeOutlivesTheStoresAnswer()
    {
        QFETCH(QString, key);
        QFETCH(QString, change);
        QFETCH(QJsonValue, expected);
        // The store holds a value that differs from every local change, so the result shows which
        // one won.
        QVERIFY(writeKeychainEntry(key, QStringLiteral("\"in-the-store\"")));
        SecretStore::instance().resetForTesting();
        QSignalSpy loaded(&SecretStore::instance(), &SecretStore::loaded);
        // The load does not wait for the answer, so the change below is made while the read is
        // still outstanding.
        StorageUtils::loadSecrets();
        if (change == QLatin1String("write")) {
            StorageUtils::setData(key, QStringLiteral("typed-here"));
        } else if (change == QLatin1String("remove")) {
            StorageUtils::removeData(key);
        }
        QVERIFY(loaded.wait(SecretStore::instance().readTimeout() + 2000));
        QCOMPARE(StorageUtils::getData(key), expected);
        // Flushing must not bring back the store's answer over the local change; the second read
        // checks that.
        StorageUtils::flush();
        QCOMPARE(StorageUtils::getData(key), expected);
    }

    // A machine without a usable credential store, in a child process of this
    // program whose session bus leads nowhere or never answers.
    void withoutCredentialStore_data()
    {
        // False points the bus address at a socket path nobody listens on; true points it at a
        // listening socket that accepts and never replies.
        QTest::addColumn<bool>("busListens");
        QTest::addRow("session bus address leads nowhere") << false;
        QTest::addRow("session bus never answers") << true;
    }

    void withoutCredentialStore()
    {
        QFETCH(bool, busListens);
        const QString busPath
            = TestEnv::root() + (busListens ? QStringLiteral("/silent-bus") : QStringLiteral("/no-bus"));
        QLocalServer silentBus;
        if (busListens) {
            // silentBus is never given a handler, so connections to it stay open without an answer
            // until the test ends.
            QVERIFY(silentBus.listen(busPath));
        }

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the child sees this session bus, so the credential store cannot be reached there
        // while this process keeps its own.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + busPath);
        child.setProcessEnvironment(env);
        // Merged output lets the totals line and any failure messages be searched in one stream
        // and shown when a check fails.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childSwitch)});
        // Bounded so a child stuck on the silent bus fails this test instead of hanging it.
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        // QTest::qExec returns the number of failures, so exit code zero means every child slot
        // passed.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        // The count must change whenever a slot or data row is added to or removed from
        // TestStorageWithoutCredentialStore.
        QVERIFY2(output.contains("Totals: 8 passed, 0 failed, 0 skipped"), output.constData());
    }
};

// Run only in the child process of withoutCredentialStore().
class TestStorageWithoutCredentialStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        // No store answers here: the load gives up after the program's own bound.
        SecretStore::instance().setReadTimeoutForTesting(SecretStore::readTimeoutMs);
    }

    // The load gives up on the store (at once, or after its bound) without
    // running a loop of its own.
    void loadEndsWithoutStore()
    {
        QObject context;
        bool queuedRan = false;
        // As in secretsLoadWithoutWaiting, the zero-delay timer shows whether loadSecrets spins an
        // event loop.
        QTimer::singleShot(0, &context, [&queuedRan] { queuedRan = true; });
        StorageUtils::loadSecrets();
        QVERIFY(!queuedRan);
        // Waits either for a refused connection or for the read timeout against the silent bus,
        // whichever case this child runs.
        QTRY_VERIFY_WITH_TIMEOUT(StorageUtils::secretsLoaded(), SecretStore::readTimeoutMs + 5000);
        // isReachable is known and false once the load ends, and no token was loaded.
        QCOMPARE(SecretStore::instance().isReachable(), std::optional<bool>(false));
        QCOMPARE(StorageUtils::getData(QStringLiteral("token")), QJsonValue(QString()));
    }

    // Written before the store was found missing: the password is dropped
    // then, the token kept for the run.
    void writtenBeforeStoreFoundMissing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("expected");
        QTest::addRow("password forgotten") << QStringLiteral("password") << QJsonValue(QString());
        QTest::addRow("token kept in memory") << QStringLiteral("token") << QJsonValue(tokenSecret);
    }

    void writtenBeforeStoreFoundMissing()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, expected);
        // Each row starts from an unloaded store, so the write below happens before the store is
        // found missing.
        SecretStore::instance().resetForTesting();
        const QString secret = key == QLatin1String("password") ? passwordSecret : tokenSecret;
        StorageUtils::setData(key, secret);
        // Before the store is known missing, both secrets read back from memory like any other
        // write.
        QCOMPARE(StorageUtils::getData(key), QJsonValue(secret));
        StorageUtils::loadSecrets();
        QTRY_VERIFY_WITH_TIMEOUT(StorageUtils::secretsLoaded(), SecretStore::readTimeoutMs + 5000);
        QCOMPARE(SecretStore::instance().isReachable(), std::optional<bool>(false));
        // Once unreachable, the password row reads empty text and the token row still reads the
        // secret.
        QCOMPARE(StorageUtils::getData(key), expected);
        // Leaves the key unset for the next row and for tokenLivesInMemory, which expects no token
        // at its start.
        StorageUtils::removeData(key);
    }

    void passwordIsNotRemembered()
    {
        // Now that the store is known to be unreachable, a password write is dropped at once and
        // never reads back.
        StorageUtils::setData(QStringLiteral("password"), passwordSecret);
        QCOMPARE(SecretStore::instance().isReachable(), std::optional<bool>(false));
        QCOMPARE(StorageUtils::getData(QStringLiteral("password")), QJsonValue(QString()));
    }

    void tokenLivesInMemory()
    {
        QCOMPARE(StorageUtils::getData(QStringLiteral("token")), QJsonValue(QString()));
        StorageUtils::setData(QStringLiteral("token"), tokenSecret);
        QCOMPARE(StorageUtils::getString(QStringLiteral("token")), tokenSecret);
        StorageUtils::removeData(QStringLiteral("token"));
        QCOMPARE(StorageUtils::getData(QStringLiteral("token")), QJsonValue(QString()));
        // Leaves the token set so neitherFallsBackToPreferencesFile can check it did not reach the
        // file.
        StorageUtils::setData(QStringLiteral("token"), tokenSecret);
    }

    void neitherFallsBackToPreferencesFile()
    {
        StorageUtils::setData(QStringLiteral("login_status"), true);
        const QByteArray bytes = preferencesBytes();
        // Proves the file is written in this child, so the absence of the secrets below is
        // meaningful.
        QVERIFY(bytes.contains("login_status=true"));
        QVERIFY(!bytes.contains(passwordSecret.toUtf8()));
        QVERIFY(!bytes.contains(tokenSecret.toUtf8()));
    }
};

int main(int argc, char **argv)
{
    // The application object is needed for the event loops, timers, QSettings and QProcess used by
    // the tests.
    QCoreApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (argc > 1 && qstrcmp(argv[1], childSwitch) == 0) {
        TestStorageWithoutCredentialStore test;
        // Passes only the program name, so the switch is not handed to QTest as an option it does
        // not know.
        return QTest::qExec(&test, QStringList {QString::fromLocal8Bit(argv[0])});
    }
    TestStorageUtils test;
    // The parent passes the full command line, so the usual QTest options apply to
    // TestStorageUtils.
    return QTest::qExec(&test, argc, argv);
}

#include "test_storage_utils.moc"
