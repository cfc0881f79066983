#pragma once

#include "core/scripted_http_server.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// Stands between the client and a real server on loopback: every connection
// is passed through to the server unchanged, and every request the client
// sends is remembered, so an end-to-end test can say what went over the wire.
class RecordingProxy : public QObject {
    Q_OBJECT
public:
    using Request = ScriptedHttpServer::Request;

    // Path, query, the "authorization" header and the body of `request` in
    // one text, for looking for a value anywhere in it.
    static QByteArray everything(const Request &request);

    explicit RecordingProxy(QObject *parent = nullptr);
    ~RecordingProxy() override;

    // Listens on a free loopback port and passes everything on to `upstream`.
    bool listen(const QUrl &upstream);
    QUrl url() const;

    const QList<Request> &requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    void onNewConnection();
    void record(QByteArray &buffer);

    QTcpServer m_server;
    QUrl m_upstream;
    QList<Request> m_requests;
};
