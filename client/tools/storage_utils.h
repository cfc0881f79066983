#pragma once

#include <QJsonValue>
#include <QString>

// The program's only way into the per-user preferences store. Every value is
// kept as its JSON text; reads see writes at once (the store is held in memory,
// the disk is written behind). The keys "password" and "token" are secrets:
// they live under the platform's credential protection, never in the
// preferences file; with no credential store the password is not remembered
// and the token lives in memory for this run only.
class StorageUtils {
public:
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
