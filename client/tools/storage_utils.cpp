/*
 * Routes each stored value by key to one of two back ends: the two secret keys go to SecretStore,
 * every other key to a QSettings file mirrored in a hash. Values pass through encodeValue on the
 * way in and decodeValue on the way out, so each is kept as one JSON fragment in text form.
 * PreferencesStore is created on first use, reads the whole file into memory then, and hooks
 * StorageUtils::flush to application quit; later reads come from the hash alone.
 */
#include "tools/storage_utils.h"

#include "tools/secret_store.h"
#include "tools/storage_keys.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace {

const QStringList secretKeys = {StorageKeys::password.name(), StorageKeys::token.name()};

bool isSecret(const QString &key)
{
    return secretKeys.contains(key);
}

// Without a credential store the remembered password is not kept at all; the
// token is still needed for the run's requests, so it stays in memory.
bool mustNotOutliveStore(const QString &key)
{
    return key == StorageKeys::password.name();
}

// The JSON text of one value: a text with its quote marks, true as "true".
QString encodeValue(const QJsonValue &value)
{
    // Undefined has no JSON form, so it is stored as null.
    const QJsonValue stored = value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
    // QJsonDocument writes only arrays and objects, so the value is wrapped in a one-element array
    // and the brackets are cut off: [true] leaves true, ["a"] leaves "a".
    const QByteArray wrapped = QJsonDocument(QJsonArray {stored}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QJsonValue decodeValue(const QString &text)
{
    QJsonParseError error {};
    // The same wrapping in reverse: the text true parses as [true]. Text that is not one JSON
    // value, such as a hand-edited entry, decodes to "" instead of failing.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
        return QString();
    }
    return document.array().first();
}

class PreferencesStore {
public:
    static PreferencesStore &instance()
    {
        static PreferencesStore *store = new PreferencesStore();
        return *store;
    }

    std::optional<QString> value(const QString &key) const
    {
        const auto it = m_values.constFind(key);
        return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
    }

    void setValue(const QString &key, const QString &text)
    {
        // Reads are answered from m_values only, so it and the file must change together.
        m_values.insert(key, text);
        m_settings.setValue(key, text);
    }

    void remove(const QString &key)
    {
        m_values.remove(key);
        m_settings.remove(key);
    }

    void sync() { m_settings.sync(); }

private:
    PreferencesStore()
        : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvel"), QStringLiteral("korvel"))
    {
        // Secrets never belong in this file; a clear-text copy left by an
        // older build or a hand edit is dropped rather than carried on.
        bool purged = false;
        for (const QString &key : secretKeys) {
            if (m_settings.contains(key)) {
                m_settings.remove(key);
                purged = true;
            }
        }
        if (purged) {
            // Syncing at once puts the removal on disk even if nothing is written again this run.
            m_settings.sync();
        }
        const QStringList keys = m_settings.allKeys();
        for (const QString &key : keys) {
            // Each value is read back as text, since setValue only ever writes a QString.
            m_values.insert(key, m_settings.value(key).toString());
        }
        // Without an application object yet, no quit hook is installed.
        if (QCoreApplication *app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { StorageUtils::flush(); });
        }
    }

    QSettings m_settings;
    QHash<QString, QString> m_values;
};

} // namespace

void StorageUtils::loadSecrets()
{
    SecretStore::instance().load(secretKeys);
}

bool StorageUtils::secretsLoaded()
{
    return SecretStore::instance().isLoaded();
}

void StorageUtils::whenSecretsLoaded(const QObject *context, std::function<void()> done)
{
    // Starting the load here means done never waits on a load nobody began; the load's timer ends
    // it within the read timeout.
    loadSecrets();
    SecretStore::instance().whenLoaded(context, std::move(done));
}

QJsonValue StorageUtils::getData(const QString &key)
{
    PreferencesStore &store = PreferencesStore::instance();
    // A secret not answered yet reads as nullopt and so as "", the same as a key never stored.
    const std::optional<QString> text = isSecret(key) ? SecretStore::instance().read(key) : store.value(key);
    if (!text) {
        return QString();
    }
    return decodeValue(*text);
}

void StorageUtils::setData(const QString &key, const QJsonValue &value)
{
    PreferencesStore &store = PreferencesStore::instance();
    const QString text = encodeValue(value);
    if (isSecret(key)) {
        // Secrets never reach PreferencesStore, so the file never holds them.
        SecretStore::instance().write(key, text, mustNotOutliveStore(key));
        return;
    }
    store.setValue(key, text);
}

void StorageUtils::removeData(const QString &key)
{
    PreferencesStore &store = PreferencesStore::instance();
    if (isSecret(key)) {
        SecretStore::instance().remove(key);
        return;
    }
    store.remove(key);
}

QString StorageUtils::getString(const QString &key)
{
    const QJsonValue value = getData(key);
    // Because getData gives "" for nothing stored, an empty stored text and no value look the same
    // here.
    return value.isString() ? value.toString() : QString();
}

bool StorageUtils::getBool(const QString &key)
{
    const QJsonValue value = getData(key);
    return value.isBool() && value.toBool();
}

void StorageUtils::flush()
{
    // SecretStore::flush can run an event loop for up to its default 3000 ms before the file is
    // synced.
    SecretStore::instance().flush();
    PreferencesStore::instance().sync();
}
