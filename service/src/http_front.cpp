// Windows' select sets hold 64 sockets unless told otherwise before the first
// socket header; libmicrohttpd watches its sockets through them there.
#if defined(_WIN32) && !defined(FD_SETSIZE)
#define FD_SETSIZE 1024
#endif

#include "http_front.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>
#include <QtEndian>

#include <microhttpd.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <netinet/in.h>
#include <sys/resource.h>
#endif

Q_LOGGING_CATEGORY(lcHttp, "korvel.service.http", QtWarningMsg)

namespace booking {

namespace {

// Descriptors kept for what is not a connection: the database and its
// journal, the event loop's own, the server's listening and epoll ones, and
// whatever else the program that holds the service opens.
constexpr qint64 kReservedDescriptors = 256;

// The descriptors this process may hold, once its soft limit is raised to the
// hard one: a service that may hold thousands of connections needs more than
// the usual 1024. 0 where the system keeps no such count of sockets.
qint64 descriptorLimit()
{
#ifdef Q_OS_UNIX
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    rlim_t wanted = limit.rlim_max;
    // Linux takes no soft limit above its nr_open (a million by default),
    // whatever the hard one says.
    if (wanted == RLIM_INFINITY)
        wanted = 1024 * 1024;
#ifdef Q_OS_MACOS
    // Nor does macOS above OPEN_MAX.
    wanted = std::min<rlim_t>(wanted, OPEN_MAX);
#endif
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = wanted;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::numeric_limits<qint64>::max() : qint64(limit.rlim_cur);
#else
    return 0;
#endif
}

int connectionLimitFor(const HttpLimits &limits, bool select)
{
    qint64 connections = limits.maxConnections;
    if (const qint64 descriptors = descriptorLimit(); descriptors > 0)
        connections = std::min(connections, std::max(descriptors - kReservedDescriptors, descriptors / 2));
    // A select set holds FD_SETSIZE sockets (on POSIX, descriptors below it),
    // the listening socket and the server's wake-up channel among them.
    if (select)
        connections = std::min<qint64>(connections, FD_SETSIZE - 64);
    return int(std::max<qint64>(connections, 1));
}

MHD_Result refuse(MHD_Connection *connection, unsigned status)
{
    // Answered before the body is read: the server closes the connection
    // after this status, so nothing the client sent after the head is read
    // as another request.
    MHD_Response *response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
    if (!response)
        return MHD_NO;
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}

} // namespace

struct HttpFront::Connection {
    enum class Stage {
        Idle, // between requests
        Head, // the request line has come
        Body, // the head is taken, the body comes
        Handled, // the handler has the request
        Waiting, // for an answer given later, the connection suspended
        Answered,
    };

    quint64 id = 0;
    MHD_Connection *mhd = nullptr;
    QHostAddress peer;
    Stage stage = Stage::Idle;
    // Counts the connection's requests, so that an answer comes to its own.
    quint64 request = 0;
    QByteArray target;
    HttpRequest current;
    std::optional<HttpBody> answer;
};

// libmicrohttpd's callbacks, on the front's thread (inside MHD_run).
class HttpFront::Callbacks {
public:
    static void log(void *, const char *format, va_list arguments)
    {
        if (!lcHttp().isDebugEnabled())
            return;
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        qCDebug(lcHttp).noquote() << QByteArray(text).trimmed();
    }

    static void connectionChanged(
        void *cls, MHD_Connection *mhd, void **socketContext, MHD_ConnectionNotificationCode code)
    {
        auto &front = *static_cast<HttpFront *>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto *connection = new Connection;
            connection->id = ++front.m_lastId;
            connection->mhd = mhd;
            if (const MHD_ConnectionInfo *info = MHD_get_connection_info(mhd, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
                connection->peer = QHostAddress(info->client_addr);
            front.m_connections.insert(connection->id, connection);
            *socketContext = connection;
            return;
        }
        if (auto *connection = static_cast<Connection *>(*socketContext)) {
            // A daemon at its limit of connections takes the next one only
            // when it runs again after this one is gone, and nothing else
            // may make it run before its timeout.
            front.scheduleRun(0);
            front.endRequest(*connection);
            front.m_connections.remove(connection->id);
            delete connection;
            *socketContext = nullptr;
        }
    }

    // Called with the request line's target as it was sent, before the
    // server decodes it.
    static void *requestBegins(void *cls, const char *uri, MHD_Connection *mhd)
    {
        const MHD_ConnectionInfo *info = MHD_get_connection_info(mhd, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        auto *connection = info ? static_cast<Connection *>(info->socket_context) : nullptr;
        if (!connection)
            return nullptr;
        // Whatever the request before left (it has ended by now) is let go.
        static_cast<HttpFront *>(cls)->endRequest(*connection);
        connection->stage = Connection::Stage::Head;
        ++connection->request;
        connection->target = uri;
        connection->current.peer = connection->peer;
        return connection;
    }

    static MHD_Result request(void *cls, MHD_Connection *, const char *, const char *method, const char *,
        const char *upload, size_t *uploadSize, void **requestContext)
    {
        auto *connection = static_cast<Connection *>(*requestContext);
        if (!connection)
            return MHD_NO;
        return MHD_Result(static_cast<HttpFront *>(cls)->onRequest(*connection, method, upload, uploadSize));
    }

    static void requestEnded(void *cls, MHD_Connection *, void **requestContext, MHD_RequestTerminationCode)
    {
        if (auto *connection = static_cast<Connection *>(*requestContext))
            static_cast<HttpFront *>(cls)->endRequest(*connection);
        *requestContext = nullptr;
    }

    struct Head {
        HttpRequest &request;
        bool wellFormed;
    };
    static MHD_Result addHeader(
        void *cls, MHD_ValueKind, const char *name, size_t nameSize, const char *value, size_t valueSize)
    {
        auto &head = *static_cast<Head *>(cls);
        head.wellFormed = HttpHead::addHeader(head.request, QByteArrayView(name, qsizetype(nameSize)),
                              QByteArrayView(value, qsizetype(valueSize)))
            && head.wellFormed;
        return MHD_YES;
    }

    static void freeBytes(void *bytes) { delete static_cast<QByteArray *>(bytes); }
};

HttpFront::HttpFront(Handler handler, HttpLimits limits, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_limits(limits)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpFront::run);
}

HttpFront::~HttpFront()
{
    close();
}

quint16 HttpFront::listen(const QHostAddress &address, quint16 port)
{
    close();
    const bool epoll = m_polling == Polling::Best && MHD_is_feature_supported(MHD_FEATURE_EPOLL) == MHD_YES;
    m_connectionLimit = connectionLimitFor(m_limits, !epoll);
    const bool ipv6 = address.protocol() == QAbstractSocket::IPv6Protocol;

    sockaddr_in v4 {};
    sockaddr_in6 v6 {};
    const sockaddr *bound = nullptr;
    if (ipv6) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = qToBigEndian(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6.sin6_addr, bytes.c, sizeof bytes.c);
        bound = reinterpret_cast<const sockaddr *>(&v6);
    } else {
        v4.sin_family = AF_INET;
        v4.sin_port = qToBigEndian(port);
        v4.sin_addr.s_addr = qToBigEndian(address.toIPv4Address());
        bound = reinterpret_cast<const sockaddr *>(&v4);
    }

    // No thread of its own: the daemon runs when the event loop sees its
    // descriptors ready (run()), so every handler runs on this thread.
    const unsigned flags
        = MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG | (epoll ? MHD_USE_EPOLL : 0) | (ipv6 ? MHD_USE_IPv6 : 0);
    m_daemon = MHD_start_daemon(flags, port, nullptr, nullptr, &Callbacks::request, this, MHD_OPTION_EXTERNAL_LOGGER,
        &Callbacks::log, this, MHD_OPTION_SOCK_ADDR, bound, MHD_OPTION_CONNECTION_LIMIT, unsigned(m_connectionLimit),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, std::size_t(m_limits.connectionMemoryBytes), MHD_OPTION_CONNECTION_TIMEOUT,
        unsigned(m_limits.timeoutSeconds), MHD_OPTION_LISTEN_BACKLOG_SIZE, unsigned(m_limits.listenBacklog),
        MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::connectionChanged, this, MHD_OPTION_URI_LOG_CALLBACK,
        &Callbacks::requestBegins, this, MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::requestEnded, this, MHD_OPTION_END);
    if (!m_daemon)
        return 0;
    const MHD_DaemonInfo *chosen = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_BIND_PORT);
    if (!chosen || chosen->port == 0) {
        close();
        return 0;
    }
    const quint16 listening = chosen->port;
    if (epoll) {
        // Readable whenever the daemon has work: a connection or a socket
        // ready, or a suspended connection resumed.
        const MHD_DaemonInfo *info = MHD_get_daemon_info(m_daemon, MHD_DAEMON_INFO_EPOLL_FD);
        if (!info) {
            close();
            return 0;
        }
        m_epoll = std::make_unique<QSocketNotifier>(info->epoll_fd, QSocketNotifier::Read);
        connect(m_epoll.get(), &QSocketNotifier::activated, this, &HttpFront::run);
    }
    run();
    return listening;
}

void HttpFront::close()
{
    if (!m_daemon)
        return;
    // A suspended connection must be resumed before the daemon stops; the
    // handler, called for it once more, ends it, and its end counts it out
    // of the waiting.
    m_closing = true;
    for (Connection *connection : std::as_const(m_connections)) {
        if (connection->stage == Connection::Stage::Waiting)
            MHD_resume_connection(connection->mhd);
    }
    run();
    m_timer.stop();
    m_epoll.reset();
    qDeleteAll(m_sockets);
    m_sockets.clear();
    MHD_stop_daemon(m_daemon);
    m_daemon = nullptr;
    qDeleteAll(m_connections);
    m_connections.clear();
    m_waiting = 0;
    m_bodyBytesHeld = 0;
    m_closing = false;
}

int HttpFront::onRequest(Connection &connection, const char *method, const char *upload, std::size_t *uploadSize)
{
    using Stage = Connection::Stage;
    if (m_closing)
        return MHD_NO;
    switch (connection.stage) {
    case Stage::Head: {
        HttpRequest &request = connection.current;
        request.method = method;
        Callbacks::Head head {request, HttpHead::setTarget(request, connection.target)};
        MHD_get_connection_values_n(connection.mhd, MHD_HEADER_KIND, &Callbacks::addHeader, &head);
        const int status = head.wellFormed ? HttpHead::refusal(request, m_limits.maxBodyBytes) : 400;
        if (status != 0)
            return refuse(connection.mhd, unsigned(status));
        connection.stage = Stage::Body;
        return MHD_YES;
    }
    case Stage::Body: {
        if (*uploadSize > 0) {
            const auto size = qsizetype(*uploadSize);
            // The server cannot answer in the middle of a body: one that
            // would take what all bodies hold past the bound ends its
            // connection. Each is no longer than its length, checked above.
            if (connection.current.body.size() + size > m_limits.maxBodyBytes
                || m_bodyBytesHeld + size > m_limits.maxBodyBytesHeld) {
                qCDebug(lcHttp) << "closed a connection whose body finds no room";
                return MHD_NO;
            }
            connection.current.body.append(upload, size);
            m_bodyBytesHeld += size;
            *uploadSize = 0;
            return MHD_YES;
        }
        connection.stage = Stage::Handled;
        m_handler(connection.current,
            [front = QPointer<HttpFront>(this), id = connection.id, request = connection.request](
                const HttpBody &body) {
                if (front)
                    front->deliver(id, request, body);
            });
        if (connection.answer)
            return queueAnswer(connection);
        // Nothing more is read from the connection until its answer is
        // there, and it does not time out meanwhile: the handler answers
        // each request it takes later (the password checks are bounded).
        connection.stage = Stage::Waiting;
        ++m_waiting;
        MHD_suspend_connection(connection.mhd);
        return MHD_YES;
    }
    case Stage::Idle:
    case Stage::Handled:
    case Stage::Waiting:
    case Stage::Answered:
        break;
    }
    return MHD_NO;
}

int HttpFront::queueAnswer(Connection &connection)
{
    HttpBody body = std::move(*connection.answer);
    connection.answer.reset();
    connection.stage = Connection::Stage::Answered;
    // The server sends the bytes from where they are and frees them with the
    // response, once they are out or the connection is gone.
    auto *bytes = new QByteArray(std::move(body.bytes));
    MHD_Response *response = MHD_create_response_from_buffer_with_free_callback_cls(
        std::size_t(bytes->size()), bytes->data(), &Callbacks::freeBytes, bytes);
    if (!response) {
        delete bytes;
        return MHD_NO;
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, body.contentType.constData());
    const MHD_Result queued = MHD_queue_response(connection.mhd, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    return queued;
}

void HttpFront::deliver(quint64 id, quint64 request, const HttpBody &body)
{
    using Stage = Connection::Stage;
    Connection *connection = m_connections.value(id);
    if (!connection || connection->request != request || connection->answer)
        return;
    if (connection->stage == Stage::Handled) {
        // Answered from within the handler: queued as it returns.
        connection->answer = body;
    } else if (connection->stage == Stage::Waiting) {
        connection->answer = body;
        --m_waiting;
        queueAnswer(*connection);
        MHD_resume_connection(connection->mhd);
        scheduleRun(0);
    }
}

void HttpFront::endRequest(Connection &connection)
{
    if (connection.stage == Connection::Stage::Waiting)
        --m_waiting;
    m_bodyBytesHeld -= connection.current.body.size();
    connection.stage = Connection::Stage::Idle;
    connection.current = HttpRequest();
    connection.target.clear();
    connection.answer.reset();
}

void HttpFront::run()
{
    if (!m_daemon || m_running)
        return;
    m_running = true;
    MHD_run(m_daemon);
    m_running = false;
    if (!m_epoll)
        watchSockets();
    // The daemon must run again within its timeout (a connection's, or at
    // once when it has work it did not finish), whether or not a descriptor
    // becomes ready meanwhile.
    MHD_UNSIGNED_LONG_LONG timeout = 0;
    if (std::exchange(m_runAgain, false))
        m_timer.start(0);
    else if (MHD_get_timeout(m_daemon, &timeout) == MHD_YES)
        m_timer.start(int(std::min<MHD_UNSIGNED_LONG_LONG>(timeout, INT_MAX)));
    else
        m_timer.stop();
}

void HttpFront::scheduleRun(qint64 milliseconds)
{
    if (m_closing)
        return;
    // Within a run, after it: the run sets the timer as it ends.
    if (m_running) {
        m_runAgain = true;
        return;
    }
    if (!m_timer.isActive() || m_timer.remainingTime() > milliseconds)
        m_timer.start(int(milliseconds));
}

// Without epoll, a notifier for each descriptor in the daemon's select sets,
// kept in step with them after every run.
void HttpFront::watchSockets()
{
    fd_set sets[3];
    for (fd_set &set : sets)
        FD_ZERO(&set);
    MHD_socket highest = 0;
    if (MHD_get_fdset2(m_daemon, &sets[0], &sets[1], &sets[2], &highest, FD_SETSIZE) != MHD_YES) {
        qCDebug(lcHttp) << "the server's sockets do not fit a select set";
        return;
    }
    constexpr QSocketNotifier::Type kTypes[]
        = {QSocketNotifier::Read, QSocketNotifier::Write, QSocketNotifier::Exception};
    QHash<qintptr, QSocketNotifier *> watched;
    for (int kind = 0; kind < 3; ++kind) {
        const auto watch = [&](qintptr socket) {
            // One key per descriptor and kind of readiness.
            const qintptr key = socket * 3 + kind;
            QSocketNotifier *notifier = m_sockets.take(key);
            if (!notifier) {
                notifier = new QSocketNotifier(socket, kTypes[kind], this);
                connect(notifier, &QSocketNotifier::activated, this, &HttpFront::run);
            }
            watched.insert(key, notifier);
        };
#ifdef Q_OS_WIN
        for (u_int i = 0; i < sets[kind].fd_count; ++i)
            watch(qintptr(sets[kind].fd_array[i]));
#else
        for (MHD_socket socket = 0; socket <= highest; ++socket) {
            if (FD_ISSET(socket, &sets[kind]))
                watch(socket);
        }
#endif
    }
    qDeleteAll(m_sockets);
    m_sockets = std::move(watched);
}

} // namespace booking
