// How long the stand-in service takes to answer a list while clients keep
// signing in (every sign-in costs a password hash), against the same list
// answered with nothing else going on.
#include "in_process_service.h"
#include "median_reporter.h"

#include <benchmark/benchmark.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

// Each of these clients keeps exactly one sign-in in flight at a time.
constexpr int kSigningIn = 16;
// Written from the load thread and read by main only after every load thread has been joined; the
// count spans all repetitions of the loaded benchmark.
QAtomicInt g_signInsAnswered = 0;

// Clients that sign in again as soon as each sign-in is answered.
class SignInLoad : public QObject {
public:
    void begin()
    {
        for (int i = 0; i < kSigningIn; ++i) {
            // Parented to the load object, so the sockets live in its thread and end() can find
            // every one of them.
            auto *socket = new QTcpSocket(this);
            auto *buffer = new QByteArray;
            // Each socket's partial-answer buffer is freed when that socket is destroyed.
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
                *buffer += socket->readAll();
                // A new sign-in is sent for every complete answer, even one without a token, so
                // the load never stalls; only answers that carry a token are counted.
                for (QByteArray answer = takeAnswer(*buffer); !answer.isNull(); answer = takeAnswer(*buffer)) {
                    if (!tokenOf(answer).isEmpty())
                        g_signInsAnswered.fetchAndAddRelaxed(1);
                    socket->write(service().signIn);
                }
            });
            socket->connectToHost(QHostAddress::LocalHost, service().port);
            socket->write(service().signIn);
        }
    }
    // Deleting the sockets also frees their buffers through the destroyed connections. This must
    // run on the load thread, which is why it is invoked there.
    void end() { qDeleteAll(findChildren<QTcpSocket *>()); }
};

void answerLists(benchmark::State &state, QTcpSocket &socket)
{
    // Holds bytes left over after an answer, so they carry into the next iteration's read.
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
    // Blocking, so that all sixteen sockets exist on the load thread before any list is timed.
    QMetaObject::invokeMethod(
        &load, [&load] { load.begin(); }, Qt::BlockingQueuedConnection);
    QThread::msleep(100); // let the sign-ins fill the workers
    auto socket = connectToService();
    answerLists(state, *socket);
    // The sockets are torn down before the thread quits, while its event loop can still run their
    // destruction.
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    service();
    MedianReporter reporter(MedianReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Sign-ins answered meanwhile: %d\n", g_signInsAnswered.loadRelaxed());
    if (const double ratio = reporter.ratio("BM_ListWhileSigningIn", "BM_ListIdle"); ratio > 0)
        std::printf("List answer while %d clients sign in / idle: %.2fx (aim: within 5x)\n", kSigningIn, ratio);
    benchmark::Shutdown();
    stopService();
    return 0;
}
