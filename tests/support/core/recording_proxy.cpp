#include "core/recording_proxy.h"

#include <QPointer>
#include <QTcpSocket>

#include <memory>

QByteArray RecordingProxy::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray RecordingProxy::Request::everything() const
{
    return method + ' ' + target + '\n' + header("authorization") + '\n' + body;
}

RecordingProxy::RecordingProxy(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RecordingProxy::onNewConnection);
}

RecordingProxy::~RecordingProxy() = default;

bool RecordingProxy::listen(const QUrl &upstream)
{
    m_upstream = upstream;
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl RecordingProxy::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void RecordingProxy::onNewConnection()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        client->setParent(this);
        auto *server = new QTcpSocket(client);
        auto pending = std::make_shared<QByteArray>();
        auto buffer = std::make_shared<QByteArray>();
        const QPointer<QTcpSocket> clientAlive(client);
        connect(server, &QTcpSocket::connected, client, [server, pending] {
            server->write(*pending);
            pending->clear();
        });
        connect(client, &QTcpSocket::readyRead, client, [this, client, server, pending, buffer] {
            const QByteArray bytes = client->readAll();
            buffer->append(bytes);
            record(*buffer);
            if (server->state() == QAbstractSocket::ConnectedState)
                server->write(bytes);
            else
                pending->append(bytes);
        });
        connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
        connect(server, &QTcpSocket::disconnected, client, [clientAlive] {
            if (clientAlive)
                clientAlive->disconnectFromHost();
        });
        connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
        server->connectToHost(m_upstream.host(), quint16(m_upstream.port()));
    }
}

// Takes every complete request off the front of `buffer`.
void RecordingProxy::record(QByteArray &buffer)
{
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        const qsizetype total = headEnd + 4 + length;
        if (buffer.size() < total)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, total);
        m_requests.append(request);
    }
}
