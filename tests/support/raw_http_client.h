#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>

// Raw HTTP/1.1 on loopback, for tests that need what a network client cannot
// make QNetworkAccessManager do: bytes of their own choosing, connections
// that stay silent, answers measured from the moment of connecting.

// Takes one whole answer (head and Content-Length body) off the front of
// `input`: the answer's bytes, or a null array while it has not arrived whole.
inline QByteArray takeAnswer(QByteArray &input)
{
    const qsizetype headEnd = input.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return {};
    const QByteArray head = input.first(headEnd).toLower();
    const qsizetype field = head.indexOf("\r\ncontent-length:");
    const qsizetype length = field < 0 ? 0 : head.mid(field + 17).split('\r').first().trimmed().toLongLong();
    if (input.size() < headEnd + 4 + length)
        return {};
    QByteArray answer = input.first(headEnd + 4 + length);
    input.remove(0, headEnd + 4 + length);
    return answer;
}

// The body of a whole answer as takeAnswer gives it.
inline QByteArray bodyOf(const QByteArray &answer)
{
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    return headEnd < 0 ? QByteArray() : answer.mid(headEnd + 4);
}

// A sign-in as the client sends it: the account, and the MD5 of the password typed.
inline QByteArray signInRequest(const QString &account, const QString &password)
{
    return "GET /account/login?account=" + QUrl::toPercentEncoding(account)
        + "&password=" + QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex()
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// A short list, answered only to a caller signed in with `token`.
inline QByteArray listRequest(const QByteArray &token)
{
    return "GET /setting/get_payment_pattern HTTP/1.1\r\nHost: 127.0.0.1\r\nauthorization: " + token + "\r\n\r\n";
}

// The token a sign-in's answer (or its body) carries, or "" when it carries none.
inline QByteArray tokenOf(const QByteArray &answer)
{
    const qsizetype at = answer.indexOf("\"token\":\"");
    return at < 0 ? QByteArray() : answer.mid(at + 9, answer.indexOf('"', at + 9) - at - 9);
}

// A request sent on a new connection, answered while the event loop runs:
// `answer` stays null until it has come whole, and `closed` tells a
// connection closed without one. `onDone` is called at either.
class AwaitedAnswer {
public:
    AwaitedAnswer(quint16 port, const QByteArray &request)
    {
        QObject::connect(&m_socket, &QTcpSocket::connected, [this, request] { m_socket.write(request); });
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            m_input.append(m_socket.readAll());
            if (answer.isNull()) {
                answer = takeAnswer(m_input);
                if (!answer.isNull() && onDone)
                    onDone();
            }
        });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] {
            closed = true;
            if (onDone)
                onDone();
        });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    AwaitedAnswer(const AwaitedAnswer &) = delete;
    AwaitedAnswer &operator=(const AwaitedAnswer &) = delete;

    bool done() const { return !answer.isNull() || closed; }

    QByteArray answer;
    bool closed = false;
    std::function<void()> onDone;

private:
    QByteArray m_input;
    // Last, so that it is gone before what its signals reach.
    QTcpSocket m_socket;
};

// What a new connection got for `request`: the whole answer, or a null array
// when the connection was closed, or stayed silent for `boundMs`, without
// one. `elapsedMs` is the time from connecting to the answer. The event loop
// runs meanwhile, as an in-process service needs.
inline QByteArray askOnNewConnection(quint16 port, const QByteArray &request, int boundMs, qint64 *elapsedMs = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    AwaitedAnswer awaited(port, request);
    awaited.onDone = [&loop] { loop.quit(); };
    QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
    if (!awaited.done())
        loop.exec();
    if (elapsedMs)
        *elapsedMs = clock.elapsed();
    return awaited.answer;
}
