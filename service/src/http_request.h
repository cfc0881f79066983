#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

namespace booking {

// One HTTP/1.x request as the service's handlers see it.
struct HttpRequest {
    QByteArray method;
    // The path, percent-decoded; the query as it was sent (without the "?"),
    // for the service's own form decoding.
    QString path;
    QByteArray query;
    // Header names in lower case, in the order they came.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHostAddress peer;

    // The first header of that name (any letter case), or "".
    QByteArray header(QByteArrayView name) const;
};

// What the service takes of a request the HTTP server has read, before its
// body is read: only what it can frame without doubt, so that nothing a
// client sends can be read as two requests by one reader and one by another.
namespace HttpHead {

// Sets the request's path and query from the target of its request line,
// which must be in origin form ("/path?query") of visible ASCII (a client
// percent-encodes anything else); false for any other target.
bool setTarget(HttpRequest &request, QByteArrayView target);

// Adds a header as the server read it: the name must be a token and the
// value hold no control character but a tab; false otherwise.
bool addHeader(HttpRequest &request, QByteArrayView name, QByteArrayView value);

// The bare status a request with this method and these headers is refused
// with before its body is read, or 0 when it is taken: 400 for a method that
// is no token, lengths that disagree or a websocket upgrade, 501 for a transfer coding (the service's clients send
// every body with its length), 413 for a body announced over `maxBodyBytes`.
int refusal(const HttpRequest &request, qsizetype maxBodyBytes);

} // namespace HttpHead

} // namespace booking
