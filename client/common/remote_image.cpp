/*
 * Keeps one process-wide fetcher that serves an address from its cache of finished bodies, adds
 * callers who ask for an address already on its way to that address's waiting list, and otherwise
 * starts a single GET. finish() caches the body, an empty one when the fetch failed, and then
 * calls back each waiter whose context still exists.
 */
#include "common/remote_image.h"

#include "common/link_opener.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {
// As long as the service client waits in silence.
constexpr int kTransferTimeoutMs = 6000;
constexpr int kMaxRedirects = 5;
} // namespace

RemoteImage &RemoteImage::instance()
{
    // Never deleted, so the object and its network manager last until the process ends.
    static RemoteImage *images = new RemoteImage;
    return *images;
}

RemoteImage::RemoteImage() : m_network(new QNetworkAccessManager(this))
{
    // Its own manager: no cookie, cache or credential of the service client's
    // goes along.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

void RemoteImage::load(const QString &address, QObject *context, std::function<void(const QByteArray &)> done)
{
    // A failed fetch is cached as an empty body too, so a failed address is not fetched again.
    if (const auto fetched = m_fetched.constFind(address); fetched != m_fetched.cend()) {
        done(*fetched);
        return;
    }
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!LinkOpener::isWebAddress(url)) {
        done(QByteArray());
        return;
    }
    // Only the first asker for an address starts the request; later ones join its list until
    // finish().
    const bool started = m_waiting.contains(address);
    m_waiting[address].append(Waiter {context, std::move(done)});
    if (started)
        return;

    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply *reply = m_network->get(request);
    // Under the user-verified policy a redirect goes on only after redirectAllowed(); an aborted
    // reply still ends in finished() with an error, so its waiters get an empty body.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (LinkOpener::isWebAddress(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] { finish(reply, address); });
}

void RemoteImage::finish(QNetworkReply *reply, const QString &address)
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    const QByteArray body = ok ? reply->readAll() : QByteArray();
    m_fetched.insert(address, body);
    const QList<Waiter> waiters = m_waiting.take(address);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(body);
    }
}

void RemoteImage::clearForTesting()
{
    m_fetched.clear();
}
