// How long the stand-in service takes to answer a list while clients keep
// signing in (every sign-in costs a password hash), against the same list
// answered with nothing else going on.
#include "booking_service.h"

#include <benchmark/benchmark.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kSigningIn = 16;
QAtomicInt g_signInsAnswered = 0;

struct Service {
    QTemporaryDir dir;
    QThread thread;
    BookingService *service = nullptr;
    quint16 port = 0;
    QByteArray signIn;
    QByteArray list;
};

Service &service()
{
    static Service *running = [] {
        auto *s = new Service;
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
        return s;
    }();
    return *running;
}

// Takes one answer of the service's (its head and its Content-Length body)
// off the front of `buffer` once it is all there.
std::optional<QByteArray> takeAnswer(QByteArray &buffer)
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

QByteArray readAnswer(QTcpSocket &socket, QByteArray &buffer)
{
    for (;;) {
        if (const auto answer = takeAnswer(buffer))
            return *answer;
        if (!socket.waitForReadyRead(10000))
            return {};
        buffer += socket.readAll();
    }
}

QByteArray tokenOf(const QByteArray &answer)
{
    const qsizetype at = answer.indexOf("\"token\":\"");
    return at < 0 ? QByteArray() : answer.mid(at + 9, answer.indexOf('"', at + 9) - at - 9);
}

// Clients that sign in again as soon as each sign-in is answered.
class SignInLoad : public QObject {
public:
    void begin()
    {
        for (int i = 0; i < kSigningIn; ++i) {
            auto *socket = new QTcpSocket(this);
            auto *buffer = new QByteArray;
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
                *buffer += socket->readAll();
                while (const auto answer = takeAnswer(*buffer)) {
                    if (answer->contains("\"token\""))
                        g_signInsAnswered.fetchAndAddRelaxed(1);
                    socket->write(service().signIn);
                }
            });
            socket->connectToHost(QHostAddress::LocalHost, service().port);
            socket->write(service().signIn);
        }
    }
    void end() { qDeleteAll(findChildren<QTcpSocket *>()); }
};

void answerLists(benchmark::State &state, QTcpSocket &socket)
{
    QByteArray buffer;
    for (auto _ : state) {
        socket.write(service().list);
        const QByteArray answer = readAnswer(socket, buffer);
        if (!answer.startsWith("{\"code\":200"))
            state.SkipWithError("the list was not answered");
    }
}

std::unique_ptr<QTcpSocket> connectToService()
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, service().port);
    socket->waitForConnected(5000);
    return socket;
}

void BM_ListIdle(benchmark::State &state)
{
    auto socket = connectToService();
    answerLists(state, *socket);
}
BENCHMARK(BM_ListIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ListWhileSigningIn(benchmark::State &state)
{
    QThread loadThread;
    SignInLoad load;
    load.moveToThread(&loadThread);
    loadThread.start();
    QMetaObject::invokeMethod(
        &load, [&load] { load.begin(); }, Qt::BlockingQueuedConnection);
    QThread::msleep(100); // let the sign-ins fill the workers
    auto socket = connectToService();
    answerLists(state, *socket);
    QMetaObject::invokeMethod(
        &load, [&load] { load.end(); }, Qt::BlockingQueuedConnection);
    loadThread.quit();
    loadThread.wait();
}
BENCHMARK(BM_ListWhileSigningIn)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        auto socket = connectToService();
        QByteArray buffer;
        socket->write(service().signIn);
        const QByteArray token = tokenOf(readAnswer(*socket, buffer));
        if (token.isEmpty())
            qFatal("cannot sign in");
        service().list
            = "GET /setting/get_payment_pattern HTTP/1.1\r\nHost: 127.0.0.1\r\nauthorization: " + token + "\r\n\r\n";
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto loaded = reporter.seconds.find("BM_ListWhileSigningIn");
    const auto idle = reporter.seconds.find("BM_ListIdle");
    std::printf("Sign-ins answered meanwhile: %d\n", g_signInsAnswered.loadRelaxed());
    if (loaded != reporter.seconds.end() && idle != reporter.seconds.end() && idle->second > 0) {
        std::printf("List answer while %d clients sign in / idle: %.2fx (aim: within 5x)\n", kSigningIn,
            loaded->second / idle->second);
    }
    benchmark::Shutdown();
    // The service goes before the application that its database driver needs.
    Service &running = service();
    QMetaObject::invokeMethod(
        running.service, [&running] { delete running.service; }, Qt::BlockingQueuedConnection);
    running.thread.quit();
    running.thread.wait();
    return 0;
}
