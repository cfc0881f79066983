#include "api/network_tool.h"

#include "api/interceptor.h"
#include "api/loading_host.h"
#include "common/json.h"
#include "tools/storage_utils.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>

namespace {

// Far above any answer the service gives; a body beyond it is treated as a
// broken exchange instead of being buffered without end.
constexpr qint64 maxBodyBytes = JsonUtils::kMaxBytes;

const QByteArray formContentType = QByteArrayLiteral("application/x-www-form-urlencoded");

std::optional<BaseEntity> decodeEnvelope(const QByteArray &body)
{
    const std::optional<Json> json = JsonUtils::parse(body);
    if (!json || !json->isObject()) {
        return std::nullopt;
    }
    return BaseEntity::fromJson(*json);
}

} // namespace

NetworkTool &NetworkTool::instance()
{
    // Lives until the program ends; it is never closed or replaced.
    static NetworkTool *tool = new NetworkTool();
    return *tool;
}

NetworkTool::NetworkTool()
    : m_manager(new QNetworkAccessManager(this)), m_baseUrl(QUrl(QStringLiteral(KORVEL_SERVICE_URL)))
{
}

void NetworkTool::setTimeoutsForTesting(int connectMs, int receiveMs)
{
    m_connectTimeoutMs = connectMs;
    m_receiveTimeoutMs = receiveMs;
}

void NetworkTool::get(const QString &path, const FormData &data, const QObject *context, Handler handler)
{
    send(QByteArrayLiteral("GET"), path, data, context, std::move(handler));
}

void NetworkTool::post(const QString &path, const FormData &data, const QObject *context, Handler handler)
{
    send(QByteArrayLiteral("POST"), path, data, context, std::move(handler));
}

void NetworkTool::send(
    const QByteArray &method, const QString &path, const FormData &data, const QObject *context, Handler handler)
{
    if (LoadingHost *host = LoadingHost::current(); host && !host->isShowing()) {
        host->show();
    }
    ++m_inFlight;

    // A null context ties the handler to nothing; otherwise the handler is
    // dropped once the context is gone.
    const bool guarded = context != nullptr;
    const QPointer<const QObject> guard(context);

    // Every request carries the token, which is known once the credential
    // store has answered: a request made before that goes out then (and, as
    // any other, even when its context has gone meanwhile).
    if (!StorageUtils::secretsLoaded()) {
        StorageUtils::whenSecretsLoaded(this, [this, method, path, data, guarded, guard, handler] {
            dispatch(method, path, data, guarded, guard, handler);
        });
        return;
    }
    dispatch(method, path, data, guarded, guard, std::move(handler));
}

void NetworkTool::dispatch(const QByteArray &method, const QString &path, const FormData &data, bool guarded,
    const QPointer<const QObject> &guard, Handler handler)
{
    const bool isGet = method == "GET";
    const QByteArray encoded = FormEncoding::encode(data);

    // The address is put together from already-encoded parts so that QUrl
    // cannot re-encode the query (it would leave "+" and "%2B" ambiguous).
    QByteArray address = m_baseUrl.toEncoded(QUrl::StripTrailingSlash);
    address += QUrl::toPercentEncoding(path, "/");
    if (isGet && !data.isEmpty()) {
        address += '?';
        address += encoded;
    }

    QNetworkRequest request(QUrl::fromEncoded(address, QUrl::StrictMode));
    request.setTransferTimeout(m_receiveTimeoutMs);
    // The token travels with every request, so a redirect is followed only
    // within the service's own origin; anywhere else ends the exchange.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (!isGet) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, formContentType);
    }
    CustomInterceptors::onRequest(request);

    QNetworkReply *reply = isGet ? m_manager->get(request) : m_manager->post(request, encoded);

    // The transfer time-out only measures silence once the request is on its
    // way; a connection that never opens is ended by this timer.
    auto *connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    connectTimer->setInterval(m_connectTimeoutMs);
    connect(connectTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::requestSent, connectTimer, &QTimer::stop);
    connect(reply, &QNetworkReply::uploadProgress, connectTimer, &QTimer::stop);
    connect(reply, &QNetworkReply::metaDataChanged, connectTimer, &QTimer::stop);
    connect(reply, &QNetworkReply::readyRead, connectTimer, &QTimer::stop);
    connectTimer->start();

    // The body is buffered until the answer is complete; one that says it is,
    // or grows, too big to be a service answer ends the exchange.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBodyBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > maxBodyBytes) {
            reply->abort();
        }
    });

    connect(reply, &QNetworkReply::finished, this, [this, reply, guarded, guard, handler = std::move(handler)]() {
        reply->deleteLater();
        // Counted out once the handler is done, whichever way it ends.
        const auto countOut = qScopeGuard([this] {
            if (--m_inFlight == 0) {
                Q_EMIT idle();
            }
        });

        std::optional<BaseEntity> envelope;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool answered = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
        if (answered) {
            // The overlay goes as soon as a good answer is in, before
            // its body is decoded: a body that then fails to decode
            // has still ended the wait.
            if (LoadingHost *host = LoadingHost::current(); host && host->isShowing()) {
                host->dismiss();
            }
            envelope = decodeEnvelope(reply->readAll());
        }

        if (!handler || (guarded && guard.isNull())) {
            return;
        }
        handler(std::move(envelope));
    });
}
