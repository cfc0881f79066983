#pragma once

#include "http_request.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>

struct MHD_Connection;
struct MHD_Daemon;
class QSocketNotifier;

namespace booking {

// What the service's HTTP server lets clients make it hold. A form of this
// protocol is a few hundred bytes; every connection is bounded by the
// server's memory for it, and all of them together by their number.
struct HttpLimits {
    // The body of one request, from its Content-Length: beyond it, 413
    // before a byte of it is read.
    qsizetype maxBodyBytes = 1024 * 1024;
    // The bodies all connections are receiving, together: a connection whose
    // body would take them past it is closed.
    qsizetype maxBodyBytesHeld = 64 * 1024 * 1024;
    // What the server keeps for one connection: its request's head (so a
    // longer head is refused with 431, or 414 for its target), what it has
    // read ahead of the request being answered, and the answer's head. Not
    // above 32 KiB: libmicrohttpd maps a larger one on its own for each
    // connection, and mapping memory waits for the password hashes', which
    // map 64 MiB each, stalling the whole service.
    std::size_t connectionMemoryBytes = 32 * 1024;
    // Connections held at once, fewer where the process may not open as many
    // descriptors (see connectionLimit()); newcomers beyond it wait in the
    // system's queue of this many.
    int maxConnections = 4096;
    int listenBacklog = 1024;
    // Seconds a connection may go without a byte read or written, whether it
    // idles between requests, sends its request or takes its answer; then it
    // is closed.
    unsigned timeoutSeconds = 10;
};

// What a handler answers with: JSON unless it names another type (the one
// image the service serves).
struct HttpBody {
    HttpBody(QByteArray json) : bytes(std::move(json)) { }
    HttpBody(QByteArray body, QByteArray type) : bytes(std::move(body)), contentType(std::move(type)) { }

    QByteArray bytes;
    QByteArray contentType = QByteArrayLiteral("application/json; charset=utf-8");
};

// The service's HTTP/1.1 server: libmicrohttpd, driven from the Qt event
// loop of the thread it lives on, so that every handler runs there. Every
// complete request goes to one handler, which answers through `respond` at
// once or later (a sign-in waits for its password check); one connection
// carries one request at a time and reads the next only once the answer is
// on its way, so answers keep their order. Every answer has status 200 and
// the handler's body; a request the server cannot frame without doubt, or
// that passes a limit, gets an error status (no handler sees it) and the
// connection is closed.
class HttpFront : public QObject {
    Q_OBJECT
public:
    // Call once, on the front's thread; a call after the connection is gone
    // does nothing.
    using Respond = std::function<void(const HttpBody &body)>;
    using Handler = std::function<void(const HttpRequest &request, const Respond &respond)>;

    // How the server's descriptors are watched: one epoll descriptor where
    // the system has it, else the sockets one by one (select's sets).
    enum class Polling { Best, Select };

    explicit HttpFront(Handler handler, HttpLimits limits = {}, QObject *parent = nullptr);
    ~HttpFront() override;

    // Call before listen().
    void setPollingForTesting(Polling polling) { m_polling = polling; }

    // The port listened on (the chosen one for 0), or 0 when it cannot listen.
    quint16 listen(const QHostAddress &address, quint16 port);
    // Stops listening and drops every connection.
    void close();

    int connectionCount() const { return int(m_connections.size()); }
    // The connections held at once: the limit's, or fewer when the process
    // may not open enough descriptors for them.
    int connectionLimit() const { return m_connectionLimit; }
    // Connections whose handler has not answered yet.
    int waitingCount() const { return m_waiting; }
    qsizetype bodyBytesHeld() const { return m_bodyBytesHeld; }

private:
    struct Connection;
    class Callbacks;
    friend class Callbacks;

    int onRequest(Connection &connection, const char *method, const char *upload, std::size_t *uploadSize);
    int queueAnswer(Connection &connection);
    void deliver(quint64 id, quint64 request, const HttpBody &body);
    void endRequest(Connection &connection);
    void run();
    void watchSockets();
    void scheduleRun(qint64 milliseconds);

    Handler m_handler;
    HttpLimits m_limits;
    Polling m_polling = Polling::Best;
    MHD_Daemon *m_daemon = nullptr;
    QHash<quint64, Connection *> m_connections;
    quint64 m_lastId = 0;
    int m_connectionLimit = 0;
    int m_waiting = 0;
    qsizetype m_bodyBytesHeld = 0;
    bool m_running = false;
    bool m_runAgain = false;
    bool m_closing = false;
    // The daemon's epoll descriptor, or each socket it waits on.
    std::unique_ptr<QSocketNotifier> m_epoll;
    QHash<qintptr, QSocketNotifier *> m_sockets;
    QTimer m_timer;
};

} // namespace booking
