#include "core/recording_proxy.h"

#include <QPointer>
#include <QTcpSocket>

#include <memory>

QByteArray RecordingProxy::everything(const Request &request)
{
    return request.method + ' ' + request.target + '\n' + request.header("authorization") + '\n' + request.body;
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

void RecordingProxy::record(QByteArray &buffer)
{
    while (std::optional<Request> request = ScriptedHttpServer::takeRequest(buffer))
        m_requests.append(*request);
}
