#pragma once

#include "booking_service.h"
#include "raw_http_client.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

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

// The body of the next answer on `socket`, once it is all there; null when
// none comes.
inline QByteArray readAnswer(QTcpSocket &socket, QByteArray &buffer)
{
    for (;;) {
        if (const QByteArray answer = takeAnswer(buffer); !answer.isNull())
            return bodyOf(answer);
        if (!socket.waitForReadyRead(10000))
            return {};
        buffer += socket.readAll();
    }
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
        s->signIn = signInRequest(admin.account, admin.password);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, s->port);
        socket.waitForConnected(5000);
        QByteArray buffer;
        socket.write(s->signIn);
        const QByteArray token = tokenOf(readAnswer(socket, buffer));
        if (token.isEmpty())
            qFatal("cannot sign in");
        s->list = listRequest(token);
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
