#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches images from addresses that the service names (the dashboard's
// promotional image), apart from the service client: a plain GET with no
// "authorization" header and no loading overlay, redirects followed only to
// http or https addresses, and only for absolute http or https addresses.
// Each address is fetched once per run; later asks get what that fetch gave.
class RemoteImage : public QObject {
    Q_OBJECT
public:
    static RemoteImage &instance();

    // Calls `done` with the body fetched from `address`, or with nothing when
    // the address is no web address or the fetch failed; `done` is dropped
    // when `context` goes first. May call `done` before it returns.
    void load(const QString &address, QObject *context, std::function<void(const QByteArray &body)> done);

    // Forgets every fetched address (tests).
    void clearForTesting();

private:
    RemoteImage();
    void finish(QNetworkReply *reply, const QString &address);

    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const QByteArray &)> done;
    };
    QNetworkAccessManager *m_network;
    QHash<QString, QByteArray> m_fetched;
    QHash<QString, QList<Waiter>> m_waiting;
};
