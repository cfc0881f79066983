#pragma once

#include "http_request.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace booking {

// What one client may hold of the service. A form of this protocol is a few
// hundred bytes; the limits keep a client from buffering, holding or stalling
// more than that and its answer.
struct HttpLimits {
    qsizetype maxHeadBytes = 1024 * 1024;
    qsizetype maxBodyBytes = 1024 * 1024;
    // Connections held at once, so the service never runs out of descriptors,
    // and all of them together hold a few hundred megabytes at the very most.
    // A client keeps a handful (Qt's network access keeps six per host). When
    // all are taken, a newcomer takes the place of the connection that has
    // been idle or receiving its request the longest; while every connection
    // owes its client an answer, a few newcomers wait, unread, for the first
    // one done with its answer, and any more are closed as they come.
    int maxConnections = 128;
    // Connections waiting for an answer given later (a sign-in waits for its
    // password check) hold at most this many of the slots; any beyond make
    // room like idle ones, the one waiting longest first. The other slots go
    // to requests answered at once, such as every one that carries a token.
    int maxWaitingConnections = 64;
    // Newcomers that may wait for room at once; any more are closed as they come.
    int maxHeldBack = 32;
    // A connection this young that has sent nothing yet is not closed to make
    // room: its request is likely on its way, unread. A newcomer that finds
    // only such connections waits for the end of the first one's grace.
    int newcomerGraceMs = 1'000;
    // A connection must deliver a complete request within this time of its
    // opening or of the request's first byte...
    int requestTimeoutMs = 10'000;
    // ...and may wait this long between requests.
    int idleTimeoutMs = 30'000;
    // A client must take its answer within this time, else it is dropped.
    int writeTimeoutMs = 30'000;
};

class HttpConnection;

// What a handler answers with: JSON unless it names another type (the one
// image the service serves).
struct HttpBody {
    HttpBody(QByteArray json) : bytes(std::move(json)) { }
    HttpBody(QByteArray body, QByteArray type) : bytes(std::move(body)), contentType(std::move(type)) { }

    QByteArray bytes;
    QByteArray contentType = QByteArrayLiteral("application/json; charset=utf-8");
};

// The service's HTTP/1.1 server. Every complete request goes to one handler,
// which answers through `respond` at once or later (a sign-in waits for its
// password check); one connection carries one request at a time and reads
// the next only once the answer is out, so answers keep their order and a
// client cannot pile up work. Every answer has status 200 and the JSON the
// handler gives (or its body of another type); requests that cannot be framed or exceed a limit get a bare
// error status and the connection is closed.
class HttpFront : public QObject {
    Q_OBJECT
public:
    // Call once, on the front's thread; a call after the connection is gone
    // does nothing.
    using Respond = std::function<void(const HttpBody &body)>;
    using Handler = std::function<void(const HttpRequest &request, const Respond &respond)>;

    explicit HttpFront(Handler handler, HttpLimits limits = {}, QObject *parent = nullptr);
    ~HttpFront() override;

    // The port listened on (the chosen one for 0), or 0 when it cannot listen.
    quint16 listen(const QHostAddress &address, quint16 port);
    // Stops listening and drops every connection.
    void close();
    int connectionCount() const { return m_connections; }
    // Bytes the connections have received but not yet taken as a request
    // (what waits behind a request being answered).
    qint64 bytesWaiting() const;

private:
    friend class HttpConnection;
    void acceptConnections();
    // Closes the connection that a newcomer replaces; false when every one
    // is owed an answer.
    bool makeRoom();
    // Keeps a newcomer that found no room, for the first connection done
    // with its answer; false when too many wait already.
    bool holdBack(QTcpSocket *socket);
    bool holdsNewcomers() const;
    // Takes in the newcomers held back, as long as there is room, once the
    // event that made room is over.
    void admitHeldBackSoon();
    void admitHeldBack();

    Handler m_handler;
    HttpLimits m_limits;
    QTcpServer m_server;
    int m_connections = 0;
    // Connections whose handler has not answered yet.
    int m_waiting = 0;
    QList<QPointer<QTcpSocket>> m_heldBack;
    bool m_admitQueued = false;
    // Ends when the first newcomer's grace does, while newcomers wait for room.
    QTimer m_graceEnds;
    // Orders the connections' changes of state.
    quint64 m_stamp = 0;
};

} // namespace booking
