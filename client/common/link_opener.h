#pragma once

#include <QUrl>

#include <functional>

// Opens a link in the system's web browser. Tests replace it to see the link.
class LinkOpener {
public:
    static bool open(const QUrl &url);

    // Whether `address` is an absolute http or https address with a host:
    // the only links the client hands to the browser or fetches on the
    // service's say-so (a "file:" path or another registered scheme would
    // run whatever the desktop binds to it).
    static bool isWebAddress(const QUrl &address);
    // Opens `address` when it is a web address; false, doing nothing, for any
    // other text.
    static bool openWebAddress(const QString &address);
    static void setForTesting(std::function<bool(const QUrl &)> opener);
};
