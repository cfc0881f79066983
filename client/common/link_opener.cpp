/*
 * Hands links to the desktop's handler, or to a function a test installed in its place, and lets
 * through openWebAddress only absolute http or https addresses with a host.
 */
#include "common/link_opener.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &override_()
{
    static std::function<bool(const QUrl &)> fn;
    return fn;
}
} // namespace

bool LinkOpener::open(const QUrl &url)
{
    const auto &fn = override_();
    // An empty override falls back to the desktop.
    return fn ? fn(url) : QDesktopServices::openUrl(url);
}

void LinkOpener::setForTesting(std::function<bool(const QUrl &)> opener)
{
    override_() = std::move(opener);
}

bool LinkOpener::isWebAddress(const QUrl &address)
{
    const QString scheme = address.scheme();
    return address.isValid() && !address.isRelative()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !address.host().isEmpty();
}

bool LinkOpener::openWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return isWebAddress(url) && open(url);
}
