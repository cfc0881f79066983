#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

namespace booking {

// One HTTP/1.x request as the service's handlers see it.
struct HttpRequest {
    QByteArray method;
    // The path, percent-decoded; the query as it was sent (without the "?").
    QString path;
    QByteArray query;
    // Header names in lower case, in the order they came.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHostAddress peer;
    bool keepAlive = true;

    // The first header of that name (any letter case), or "".
    QByteArray header(QByteArrayView name) const;
};

// Reads HTTP/1.0 and 1.1 requests from the bytes a connection has received.
// It takes only what it can frame without doubt: a request line in origin
// form, plain header lines, and a body announced by one Content-Length.
// Anything else (a transfer coding, a folded or malformed line, lengths that
// disagree) is refused rather than guessed at, and nothing is buffered beyond
// the limits: a head is refused as soon as its bytes pass the head limit, a
// body as soon as its announced length passes the body limit.
class HttpRequestParser {
public:
    enum class Result {
        NeedMore,
        Complete,
        Malformed,
        HeadTooLarge,
        BodyTooLarge,
        UnsupportedTransferCoding,
        WebSocketUpgrade,
    };

    HttpRequestParser(qsizetype maxHeadBytes, qsizetype maxBodyBytes);

    // Looks at the request at the front of `input`. On Complete the request's
    // bytes are removed from `input` (what follows them stays) and request()
    // holds it; call reset() before the next one. Any other result but
    // NeedMore ends the connection.
    Result parse(QByteArray &input);
    const HttpRequest &request() const { return m_request; }
    void reset();

    // The head is read, the client announced "Expect: 100-continue" and the
    // body has not arrived yet.
    bool waitsForContinue() const;

private:
    Result parseHead(QByteArrayView head);

    qsizetype m_maxHeadBytes;
    qsizetype m_maxBodyBytes;
    // How far `input` was searched for the end of the head, so that a head
    // arriving a byte at a time is searched once, not once per byte.
    qsizetype m_searched = 0;
    qsizetype m_requestLineEnd = -1;
    bool m_requestLineChecked = false;
    qsizetype m_headLength = 0;
    qint64 m_contentLength = 0;
    bool m_expectsContinue = false;
    HttpRequest m_request;
};

} // namespace booking
