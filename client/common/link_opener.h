#pragma once

#include <QUrl>

#include <functional>

// Opens a link in the system's web browser. Tests replace it to see the link.
class LinkOpener {
public:
    static bool open(const QUrl &url);
    static void setForTesting(std::function<bool(const QUrl &)> opener);
};
