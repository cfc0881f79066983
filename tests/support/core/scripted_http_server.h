#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <optional>

class QTcpSocket;

// A tiny HTTP/1.1 server on loopback for client tests: it answers each request
// the way it was told to (a status and a body, no answer at all, a body cut
// off or stalled half way, a body sent slowly in pieces) and remembers every
// request exactly as it arrived.
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Answer, // status line, headers and the whole body
        NeverAnswer, // reads the request and stays silent
        CloseMidBody, // promises the whole body, sends half, closes
        StallMidBody, // promises the whole body, sends half, then nothing
        AnswerSlowly, // sends the body in `chunks` pieces, `delayMs` apart
        Endless, // no Content-Length, and a body that never ends
    };

    struct Script {
        Behaviour behaviour = Behaviour::Answer;
        int status = 200;
        QByteArray body;
        int delayMs = 0; // Answer: wait this long first; AnswerSlowly: between pieces
        int chunks = 1;
        qint64 announcedLength = -1; // Content-Length to promise; -1: the body's size
        QByteArray location; // Answer: a Location header, for redirects
    };

    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray path;
        QByteArray query; // without "?"; empty when there is none
        bool hasQuery = false;
        QList<QPair<QByteArray, QByteArray>> headers; // names as sent
        QByteArray body;

        bool hasHeader(const QByteArray &name) const;
        QByteArray header(const QByteArray &name) const; // case-insensitive
    };

    explicit ScriptedHttpServer(QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    // Listens on 127.0.0.1 on a free port.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QUrl url() const;

    // The script for every request, unless its path has one of its own; a
    // script for a whole target ("/path?key=value", as sent) goes before
    // the one for its path.
    void setScript(const Script &script) { m_default = script; }
    void setScript(const QByteArray &pathOrTarget, const Script &script) { m_byPath.insert(pathOrTarget, script); }

    static Script answer(int status, const QByteArray &body, int delayMs = 0);
    static Script script(Behaviour behaviour, const QByteArray &body = {}, int delayMs = 0, int chunks = 1);

    QList<Request> requests() const { return m_requests; }
    // Forgets what was asked so far (the next step of a test counts afresh).
    void clearRequests() { m_requests.clear(); }
    // The requests to `path` alone, in the order they came.
    QList<Request> requestsTo(const QByteArray &path) const
    {
        QList<Request> found;
        for (const Request &request : m_requests)
            if (request.path == path)
                found.append(request);
        return found;
    }

    // Takes the first complete request off the front of `buffer`; nothing
    // while the request is not complete yet.
    static std::optional<Request> takeRequest(QByteArray &buffer);

    // A loopback port that was just listened on and closed again, so a
    // connection to it is refused.
    static quint16 closedPort();

Q_SIGNALS:
    void requestReceived();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);

    QTcpServer m_server;
    Script m_default;
    QHash<QByteArray, Script> m_byPath;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};
