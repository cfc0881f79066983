#pragma once

#include "booking_service.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

// The stand-in service for the benchmarks that measure it: on a thread of its
// own with its own event loop, as a separate program would run, the clients
// on the benchmark's thread. Made on first use; call stopService() before the
// application ends, since its database driver needs the application.
struct InProcessService {
    QTemporaryDir dir;
    QThread thread;
    BookingService *service = nullptr;
    quint16 port = 0;
    // The demo administrator's sign-in, and a list that needs its token.
    QByteArray signIn;
    QByteArray list;
};

// Takes one answer of the service's (its head and its Content-Length body)
// off the front of `buffer` once it is all there.
inline std::optional<QByteArray> takeAnswer(QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    const qsizetype at = buffer.indexOf("Content-Length: ");
    if (headEnd < 0 || at < 0)
        return std::nullopt;
    const qsizetype length = buffer.mid(at + 16, buffer.indexOf('\r', at) - at - 16).toLongLong();
    if (buffer.size() < headEnd + 4 + length)
        return std::nullopt;
    const QByteArray body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    return body;
}

inline QByteArray readAnswer(QTcpSocket &socket, QByteArray &buffer)
{
    for (;;) {
        if (const auto answer = takeAnswer(buffer))
            return *answer;
        if (!socket.waitForReadyRead(10000))
            return {};
        buffer += socket.readAll();
    }
}

inline QByteArray tokenOf(const QByteArray &answer)
{
    const qsizetype at = answer.indexOf("\"token\":\"");
    return at < 0 ? QByteArray() : answer.mid(at + 9, answer.indexOf('"', at + 9) - at - 9);
}

inline InProcessService &service()
{
    static InProcessService *running = [] {
        auto *s = new InProcessService;
        s->service = new BookingService;
        s->service->moveToThread(&s->thread);
        s->thread.start();
        bool started = false;
        QMetaObject::invokeMethod(
            s->service, [s, &started] { started = s->service->start(s->dir.filePath(QStringLiteral("bench.sqlite"))); },
            Qt::BlockingQueuedConnection);
        if (!started || !s->service->seededAdministrator())
            qFatal("the service did not start");
        s->port = s->service->port();
        const auto admin = *s->service->seededAdministrator();
        const QByteArray digest = QCryptographicHash::hash(admin.password.toUtf8(), QCryptographicHash::Md5).toHex();
        s->signIn = "GET /account/login?account=" + admin.account.toLatin1() + "&password=" + digest
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, s->port);
        socket.waitForConnected(5000);
        QByteArray buffer;
        socket.write(s->signIn);
        const QByteArray token = tokenOf(readAnswer(socket, buffer));
        if (token.isEmpty())
            qFatal("cannot sign in");
        s->list
            = "GET /setting/get_payment_pattern HTTP/1.1\r\nHost: 127.0.0.1\r\nauthorization: " + token + "\r\n\r\n";
        return s;
    }();
    return *running;
}

inline void stopService()
{
    InProcessService &running = service();
    QMetaObject::invokeMethod(
        running.service, [&running] { delete running.service; }, Qt::BlockingQueuedConnection);
    running.thread.quit();
    running.thread.wait();
}
