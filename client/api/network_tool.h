#pragma once

#include "api/base_entity.h"
#include "api/form_data.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

// The one process-wide client of the booking service. Every exchange yields a
// reply envelope, or nothing on any failure; the client itself shows nothing.
//
// The handler runs on the UI thread when the exchange ends, and only while
// `context` still exists: a dialog closed while its request is in flight is not
// touched by the late reply.
class NetworkTool : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(std::optional<BaseEntity>)>;

    static NetworkTool &instance();

    void get(const QString &path, const FormData &data, const QObject *context, Handler handler);
    void get(const QString &path, const QObject *context, Handler handler)
    {
        get(path, {}, context, std::move(handler));
    }
    void post(const QString &path, const FormData &data, const QObject *context, Handler handler);

    QUrl baseUrl() const { return m_baseUrl; }

    // Exchanges sent whose handler has not run (or been dropped) yet. A
    // handler that sends a follow-up request does so before its own exchange
    // is counted out, so a chain of requests never reads as zero in between.
    int exchangesInFlight() const { return m_inFlight; }

    // Seams for tests: where the service is, and shorter time-outs.
    void setBaseUrlForTesting(const QUrl &url) { m_baseUrl = url; }
    void setTimeoutsForTesting(int connectMs, int receiveMs);

Q_SIGNALS:
    // The last exchange in flight has ended and its handler has run.
    void idle();

private:
    NetworkTool();
    void send(
        const QByteArray &method, const QString &path, const FormData &data, const QObject *context, Handler handler);
    // The exchange itself, once the token is known.
    void dispatch(const QByteArray &method, const QString &path, const FormData &data, bool guarded,
        const QPointer<const QObject> &guard, Handler handler);

    QNetworkAccessManager *m_manager = nullptr;
    QUrl m_baseUrl;
    int m_connectTimeoutMs = 6000;
    int m_receiveTimeoutMs = 6000;
    int m_inFlight = 0;
};
