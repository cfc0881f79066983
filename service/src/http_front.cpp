#include "http_front.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace booking {

namespace {

// What the socket buffers ahead of the parser; while an answer is pending
// nothing more is read, so a client that keeps sending meets TCP's own
// back-pressure instead of the service's memory.
constexpr qint64 kReadBufferBytes = 64 * 1024;

QByteArray statusLine(int status)
{
    switch (status) {
    case 200:
        return QByteArrayLiteral("200 OK");
    case 413:
        return QByteArrayLiteral("413 Content Too Large");
    case 431:
        return QByteArrayLiteral("431 Request Header Fields Too Large");
    case 501:
        return QByteArrayLiteral("501 Not Implemented");
    default:
        return QByteArrayLiteral("400 Bad Request");
    }
}

} // namespace

class HttpConnection : public QObject {
public:
    HttpConnection(HttpFront &front, QTcpSocket *socket);
    ~HttpConnection() override;

    qint64 bytesWaiting() const { return m_input.size() + m_socket->bytesAvailable(); }
    // Whether the connection may be closed to make room for a newcomer: it
    // owes its client no answer (it is idle, still receiving a request, or
    // done with it), or it waits for a later answer while more connections
    // than their share do. One just opened that has sent nothing yet keeps
    // its place for a moment: its request is likely on its way, unread, and
    // ranked by idle time alone it would be the first to go, so that clients
    // reconnecting as fast as they are closed would close every newcomer.
    bool mayMakeRoom() const
    {
        if (graceLeftMs() > 0)
            return false;
        if (m_waiting)
            return m_front.m_waiting > m_front.m_limits.maxWaitingConnections;
        return m_state != State::Handling && m_state != State::Writing;
    }
    // Which of two such connections goes first: one that is done, then one
    // that owes no answer, then the one that has been in its state the longest.
    bool goesBefore(const HttpConnection &other) const
    {
        const int rank = this->rank();
        const int otherRank = other.rank();
        return rank != otherRank ? rank < otherRank : m_stateStamp < other.m_stateStamp;
    }
    // Closes at once, whatever the client has not taken.
    void drop();
    // How long a newcomer that has sent nothing yet keeps its place; 0 for
    // any other connection.
    qint64 graceLeftMs() const
    {
        if (m_state != State::Waiting || m_sequence != 0)
            return 0;
        return std::max<qint64>(m_front.m_limits.newcomerGraceMs - m_opened.elapsed(), 0);
    }

private:
    int rank() const { return m_state == State::Closing ? 0 : m_waiting ? 2 : 1; }
    void setWaiting(bool waiting);

    enum class State {
        Waiting, // for the first byte of a request
        Receiving, // a request has begun
        Handling, // the handler has the request
        Writing, // the answer is on its way
        Closing,
    };

    void onReadable();
    void onWritten();
    void onTimeout();
    void readRequests();
    void answer(quint64 sequence, const HttpBody &body);
    void refuse(int status);
    void setDeadline(int milliseconds);
    void setState(State state);
    void setReading(bool reading);

    HttpFront &m_front;
    QTcpSocket *m_socket;
    HttpRequestParser m_parser;
    QByteArray m_input;
    QTimer m_timer;
    QElapsedTimer m_opened;
    State m_state = State::Waiting;
    // When the connection entered its state, in the front's order of events.
    quint64 m_stateStamp = 0;
    quint64 m_sequence = 0;
    bool m_keepAlive = true;
    bool m_continueSent = false;
    // The handler has the request and answers later.
    bool m_waiting = false;
};

HttpConnection::HttpConnection(HttpFront &front, QTcpSocket *socket)
    : QObject(&front), m_front(front), m_socket(socket),
      m_parser(front.m_limits.maxHeadBytes, front.m_limits.maxBodyBytes)
{
    ++m_front.m_connections;
    m_stateStamp = ++m_front.m_stamp;
    m_opened.start();
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kReadBufferBytes);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::onTimeout);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadable);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    setDeadline(m_front.m_limits.requestTimeoutMs);
    if (m_socket->bytesAvailable() > 0)
        readRequests();
}

HttpConnection::~HttpConnection()
{
    setWaiting(false);
    --m_front.m_connections;
    if (m_front.holdsNewcomers())
        m_front.admitHeldBackSoon();
}

void HttpConnection::setWaiting(bool waiting)
{
    if (waiting == m_waiting)
        return;
    m_waiting = waiting;
    m_front.m_waiting += waiting ? 1 : -1;
}

void HttpConnection::setDeadline(int milliseconds)
{
    m_timer.start(milliseconds);
}

void HttpConnection::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_stateStamp = ++m_front.m_stamp;
}

// QTcpSocket knows no half-closed connection: when it reads the end of what
// the client sends, it closes the whole connection, answer or none. While an
// answer is owed nothing is read anyway (one request at a time), so the
// socket's read notifier is switched off until the answer is out: a client
// that shut down its sending side after a request gets the answer, and the
// end is seen after it.
void HttpConnection::setReading(bool reading)
{
    for (QSocketNotifier *notifier : m_socket->findChildren<QSocketNotifier *>()) {
        if (notifier->type() == QSocketNotifier::Read)
            notifier->setEnabled(reading);
    }
}

void HttpConnection::drop()
{
    m_socket->abort();
    delete this;
}

void HttpConnection::onReadable()
{
    if (m_state == State::Waiting || m_state == State::Receiving)
        readRequests();
}

void HttpConnection::readRequests()
{
    m_input.append(m_socket->readAll());
    if (m_input.isEmpty())
        return;
    if (m_state == State::Waiting) {
        setState(State::Receiving);
        setDeadline(m_front.m_limits.requestTimeoutMs);
    }
    using Result = HttpRequestParser::Result;
    switch (m_parser.parse(m_input)) {
    case Result::NeedMore:
        if (m_parser.waitsForContinue() && !m_continueSent) {
            m_continueSent = true;
            m_socket->write(QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n"));
        }
        return;
    case Result::Complete:
        break;
    case Result::Malformed:
    case Result::WebSocketUpgrade:
        refuse(400);
        return;
    case Result::HeadTooLarge:
        refuse(431);
        return;
    case Result::BodyTooLarge:
        refuse(413);
        return;
    case Result::UnsupportedTransferCoding:
        refuse(501);
        return;
    }

    HttpRequest request = m_parser.request();
    m_parser.reset();
    m_continueSent = false;
    request.peer = m_socket->peerAddress();
    m_keepAlive = request.keepAlive;
    setState(State::Handling);
    setReading(false);
    m_timer.stop();
    const quint64 sequence = ++m_sequence;
    const bool head = request.method == "HEAD";
    QPointer<HttpConnection> self(this);
    m_front.m_handler(request, [self, sequence, head](const HttpBody &body) {
        if (self)
            self->answer(sequence, head ? HttpBody(QByteArray(), body.contentType) : body);
    });
    if (self && m_state == State::Handling && sequence == m_sequence)
        setWaiting(true);
}

void HttpConnection::answer(quint64 sequence, const HttpBody &body)
{
    const QByteArray &json = body.bytes;
    if (m_state != State::Handling || sequence != m_sequence || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    setWaiting(false);
    QByteArray out = QByteArrayLiteral("HTTP/1.1 ") + statusLine(200) + QByteArrayLiteral("\r\nContent-Type: ")
        + body.contentType + QByteArrayLiteral("\r\nContent-Length: ") + QByteArray::number(json.size())
        + (m_keepAlive ? QByteArrayLiteral("\r\nConnection: keep-alive\r\n\r\n")
                       : QByteArrayLiteral("\r\nConnection: close\r\n\r\n"));
    out.append(json);
    setState(State::Writing);
    setDeadline(m_front.m_limits.writeTimeoutMs);
    m_socket->write(out);
}

void HttpConnection::onWritten()
{
    if (m_state != State::Writing || m_socket->bytesToWrite() > 0)
        return;
    // A newcomer held back for want of room takes this connection's place,
    // before the client's next request can make it owe another answer.
    if (!m_keepAlive || m_front.holdsNewcomers()) {
        setState(State::Closing);
        m_socket->disconnectFromHost();
        if (m_front.holdsNewcomers())
            m_front.admitHeldBackSoon();
        return;
    }
    setState(State::Waiting);
    setReading(true);
    setDeadline(m_front.m_limits.idleTimeoutMs);
    // A request the client sent before this answer was out.
    if (!m_input.isEmpty() || m_socket->bytesAvailable() > 0)
        readRequests();
}

void HttpConnection::refuse(int status)
{
    setState(State::Closing);
    m_input.clear();
    m_socket->write(QByteArrayLiteral("HTTP/1.1 ") + statusLine(status)
        + QByteArrayLiteral("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    // Closes once the status is out; a client that does not take even that
    // is cut off by the timer.
    m_socket->disconnectFromHost();
    setDeadline(m_front.m_limits.writeTimeoutMs);
}

void HttpConnection::onTimeout()
{
    // An answer or refusal the client has not taken is dropped with the
    // connection; an idle or half-sent one is simply closed.
    if (m_state == State::Writing || m_state == State::Closing)
        m_socket->abort();
    else
        m_socket->disconnectFromHost();
    setState(State::Closing);
    deleteLater();
}

HttpFront::HttpFront(Handler handler, HttpLimits limits, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_limits(limits)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpFront::acceptConnections);
    m_graceEnds.setSingleShot(true);
    connect(&m_graceEnds, &QTimer::timeout, this, &HttpFront::admitHeldBack);
}

HttpFront::~HttpFront()
{
    close();
}

quint16 HttpFront::listen(const QHostAddress &address, quint16 port)
{
    // Connections not yet taken wait in the system's queue, whose overflow
    // drops them unanswered until their client retries a second later: a
    // client that reconnects at once whenever closed must not crowd others
    // out of it.
    m_server.setListenBacklogSize(m_limits.maxConnections + m_limits.maxHeldBack);
    return m_server.listen(address, port) ? m_server.serverPort() : 0;
}

void HttpFront::close()
{
    m_server.close();
    for (const QPointer<QTcpSocket> &socket : std::exchange(m_heldBack, {}))
        delete socket.data();
    for (HttpConnection *connection : findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly))
        delete connection;
}

qint64 HttpFront::bytesWaiting() const
{
    qint64 bytes = 0;
    for (const HttpConnection *connection : findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly))
        bytes += connection->bytesWaiting();
    return bytes;
}

bool HttpFront::makeRoom()
{
    HttpConnection *leaving = nullptr;
    qint64 graceLeftMs = 0;
    for (HttpConnection *connection : findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly)) {
        if (connection->mayMakeRoom() && (!leaving || connection->goesBefore(*leaving)))
            leaving = connection;
        if (const qint64 left = connection->graceLeftMs(); left > 0)
            graceLeftMs = graceLeftMs > 0 ? std::min(graceLeftMs, left) : left;
    }
    if (!leaving) {
        // The newcomer waiting for room gets it, at the latest, from the
        // first connection whose moment of grace ends without a request.
        if (graceLeftMs > 0 && (!m_graceEnds.isActive() || m_graceEnds.remainingTime() > graceLeftMs))
            m_graceEnds.start(int(graceLeftMs));
        return false;
    }
    leaving->drop();
    return true;
}

bool HttpFront::holdBack(QTcpSocket *socket)
{
    m_heldBack.removeAll(nullptr);
    if (m_heldBack.size() >= m_limits.maxHeldBack)
        return false;
    // What it sends meanwhile stays in its buffer, bounded as a connection's;
    // one that is never given room is closed as one that never sends. It
    // stays the server's child: the front's children are its connections.
    socket->setReadBufferSize(kReadBufferBytes);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_heldBack.removeAll(socket);
        socket->deleteLater();
    });
    auto *deadline = new QTimer(socket);
    deadline->setObjectName(QStringLiteral("heldBackDeadline"));
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    deadline->start(m_limits.requestTimeoutMs);
    m_heldBack.append(socket);
    return true;
}

bool HttpFront::holdsNewcomers() const
{
    return std::any_of(m_heldBack.cbegin(), m_heldBack.cend(), [](const QPointer<QTcpSocket> &socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    });
}

void HttpFront::admitHeldBackSoon()
{
    // A connection that makes room does so from within its own socket's
    // signals; the newcomer comes in once they are over.
    if (m_admitQueued)
        return;
    m_admitQueued = true;
    QMetaObject::invokeMethod(this, &HttpFront::admitHeldBack, Qt::QueuedConnection);
}

void HttpFront::admitHeldBack()
{
    m_admitQueued = false;
    while (!m_heldBack.isEmpty()) {
        const QPointer<QTcpSocket> socket = m_heldBack.first();
        if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
            m_heldBack.removeFirst();
            if (socket)
                socket->deleteLater();
            continue;
        }
        if (m_connections >= m_limits.maxConnections && !makeRoom())
            return;
        m_heldBack.removeFirst();
        socket->disconnect(this);
        delete socket->findChild<QTimer *>(QStringLiteral("heldBackDeadline"), Qt::FindDirectChildrenOnly);
        new HttpConnection(*this, socket);
    }
}

void HttpFront::acceptConnections()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Slots held by connections that send nothing, or their request a
        // byte now and then, go to newcomers; the connections whose answers
        // are on their way keep theirs, and a newcomer waits for the first of
        // them to be done.
        if (!holdsNewcomers() && (m_connections < m_limits.maxConnections || makeRoom())) {
            new HttpConnection(*this, socket);
        } else if (holdBack(socket)) {
            admitHeldBack();
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }
}

} // namespace booking
