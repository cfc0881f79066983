#include "scripted_http_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QByteArray head(int status, qint64 contentLength, const QByteArray &location = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + QByteArray::number(contentLength)
        + (location.isEmpty() ? QByteArray() : "\r\nLocation: " + location) + "\r\nConnection: close\r\n\r\n";
}

} // namespace

bool ScriptedHttpServer::Request::hasHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QByteArray ScriptedHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

ScriptedHttpServer::ScriptedHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::onNewConnection);
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

bool ScriptedHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl ScriptedHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

ScriptedHttpServer::Script ScriptedHttpServer::answer(int status, const QByteArray &body, int delayMs)
{
    Script s;
    s.status = status;
    s.body = body;
    s.delayMs = delayMs;
    return s;
}

ScriptedHttpServer::Script ScriptedHttpServer::script(
    Behaviour behaviour, const QByteArray &body, int delayMs, int chunks)
{
    Script s;
    s.behaviour = behaviour;
    s.body = body;
    s.delayMs = delayMs;
    s.chunks = chunks;
    return s;
}

quint16 ScriptedHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void ScriptedHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

std::optional<ScriptedHttpServer::Request> ScriptedHttpServer::takeRequest(QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype mark = request.target.indexOf('?');
    request.hasQuery = mark >= 0;
    request.path = mark >= 0 ? request.target.left(mark) : request.target;
    request.query = mark >= 0 ? request.target.mid(mark + 1) : QByteArray();
    qint64 contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            continue;
        }
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            contentLength = value.toLongLong();
        }
    }
    if (buffer.size() - (headEnd + 4) < contentLength) {
        return std::nullopt;
    }
    request.body = buffer.mid(headEnd + 4, contentLength);
    buffer.remove(0, headEnd + 4 + contentLength);
    return request;
}

void ScriptedHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();

    // One request per connection is all the client tests need; answers close
    // the connection.
    std::optional<Request> taken = takeRequest(buffer);
    if (!taken) {
        return;
    }
    const Request request = *taken;
    buffer.clear();
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    m_requests.append(request);
    Q_EMIT requestReceived();
    respond(socket, request);
}

void ScriptedHttpServer::respond(QTcpSocket *socket, const Request &request)
{
    // A script for the whole target (path and query) goes before one for its path.
    const Script s = m_byPath.value(request.target, m_byPath.value(request.path, m_default));
    const QPointer<QTcpSocket> guard(socket);
    const QByteArray firstHalf = s.body.left(s.body.size() / 2);
    const qint64 length = s.announcedLength >= 0 ? s.announcedLength : s.body.size();

    switch (s.behaviour) {
    case Behaviour::NeverAnswer:
        return;
    case Behaviour::Answer:
        QTimer::singleShot(s.delayMs, this, [guard, s, length] {
            if (guard) {
                guard->write(head(s.status, length, s.location) + s.body);
                guard->disconnectFromHost();
            }
        });
        return;
    case Behaviour::CloseMidBody:
        socket->write(head(s.status, length) + firstHalf);
        socket->flush();
        socket->disconnectFromHost();
        return;
    case Behaviour::StallMidBody:
        socket->write(head(s.status, length) + firstHalf);
        socket->flush();
        return;
    case Behaviour::Endless: {
        socket->write("HTTP/1.1 " + QByteArray::number(s.status)
            + " OK\r\nContent-Type: application/json\r\n"
              "Connection: close\r\n\r\n[");
        const QByteArray filler(1024 * 1024, ' ');
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, filler] {
            if (socket->bytesToWrite() < filler.size()) {
                socket->write(filler);
            }
        });
        socket->write(filler);
        return;
    }
    case Behaviour::AnswerSlowly: {
        socket->write(head(s.status, length));
        socket->flush();
        const int chunks = qMax(1, s.chunks);
        const qsizetype piece = (s.body.size() + chunks - 1) / chunks;
        for (int i = 0; i < chunks; ++i) {
            const QByteArray part = s.body.mid(i * piece, piece);
            const bool last = i == chunks - 1;
            QTimer::singleShot((i + 1) * s.delayMs, this, [guard, part, last] {
                if (guard) {
                    guard->write(part);
                    guard->flush();
                    if (last) {
                        guard->disconnectFromHost();
                    }
                }
            });
        }
        return;
    }
    }
}
