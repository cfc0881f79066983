#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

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

// What a new connection got for `request`: the whole answer, or a null array
// when the connection was closed, or stayed silent for `boundMs`, without
// one. `elapsedMs` is the time from connecting to the answer. The event loop
// runs meanwhile, as an in-process service needs.
inline QByteArray askOnNewConnection(quint16 port, const QByteArray &request, int boundMs, qint64 *elapsedMs = nullptr)
{
    QTcpSocket socket;
    QByteArray input;
    QByteArray answer;
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        input.append(socket.readAll());
        answer = takeAnswer(input);
        if (!answer.isNull())
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    bound.start(boundMs);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    if (elapsedMs)
        *elapsedMs = clock.elapsed();
    return answer;
}
