#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>

class QObject;

// The program's only way into the per-user preferences store. Every value is
// kept as its JSON text; reads see writes at once (the store is held in memory,
// the disk is written behind). The keys "password" and "token" are secrets:
// they live under the platform's credential protection, never in the
// preferences file; with no credential store the password is not remembered
// and the token lives in memory for this run only.
//
// The secrets are read from the credential store once, without waiting for
// it (loadSecrets); until it has answered they read as nothing (or as this
// run wrote them), so whatever needs one runs through whenSecretsLoaded.
class StorageUtils {
public:
    // Starts reading the secrets from the credential store and returns at
    // once; the program does so as it starts. Later calls do nothing.
    static void loadSecrets();
    static bool secretsLoaded();
    // Runs `done` once the secrets are in memory: at once when they are, else
    // once the credential store has answered (or was given up on, at most
    // SecretStore::readTimeoutMs after the load began), provided `context`
    // still exists then. Starts the load when nothing has.
    static void whenSecretsLoaded(const QObject *context, std::function<void()> done);

    // The decoded value, or the empty text "" when the key holds nothing.
    static QJsonValue getData(const QString &key);
    static void setData(const QString &key, const QJsonValue &value);
    static void removeData(const QString &key);

    // Convenience: the stored text ("" when nothing or not a text), and the
    // stored boolean (false when nothing or not a boolean).
    static QString getString(const QString &key);
    static bool getBool(const QString &key);

    // Waits (bounded) for writes that are still on their way to the disk or the
    // credential store; called when the program ends and by tests.
    static void flush();
};
