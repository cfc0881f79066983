// How long the stand-in service takes to answer a list when 32 clients ask
// for it at once, each as soon as its last answer came, against one client
// alone: the 99th percentile of the answers' times, over the same number of
// requests. Each repetition is one run of them; the report is the median of
// the repetitions' percentiles.
#include "in_process_service.h"
#include "median_reporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRequests = 6400;

// `clients` keep-alive connections asking for the list back to back until
// kRequests are answered in all: each answer's time, from its request
// written to its last byte read, in seconds.
std::vector<double> answerTimes(int clients)
{
    struct Client {
        std::unique_ptr<QTcpSocket> socket;
        QByteArray buffer;
        QElapsedTimer sent;
        int left = 0;
    };
    std::vector<double> times;
    times.reserve(kRequests);
    std::vector<Client> all(static_cast<std::size_t>(clients));
    QEventLoop loop;
    int pending = clients;
    for (Client &client : all) {
        client.left = kRequests / clients;
        client.socket = std::make_unique<QTcpSocket>();
        client.socket->connectToHost(QHostAddress::LocalHost, service().port);
        if (!client.socket->waitForConnected(5000))
            qFatal("cannot connect");
        QObject::connect(client.socket.get(), &QTcpSocket::readyRead, &loop, [&client, &times, &pending, &loop] {
            client.buffer += client.socket->readAll();
            for (QByteArray answer = takeAnswer(client.buffer); !answer.isNull(); answer = takeAnswer(client.buffer)) {
                times.push_back(double(client.sent.nsecsElapsed()) / 1e9);
                if (!bodyOf(answer).startsWith("{\"code\":200"))
                    qFatal("the list was not answered");
                if (--client.left == 0) {
                    if (--pending == 0)
                        loop.quit();
                    return;
                }
                client.sent.start();
                client.socket->write(service().list);
            }
        });
    }
    for (Client &client : all) {
        client.sent.start();
        client.socket->write(service().list);
    }
    loop.exec();
    return times;
}

double percentile99(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
}

void answerAtOnce(benchmark::State &state, int clients)
{
    for (auto _ : state)
        state.SetIterationTime(percentile99(answerTimes(clients)));
}

void BM_ListP99OneClient(benchmark::State &state)
{
    answerAtOnce(state, 1);
}
BENCHMARK(BM_ListP99OneClient)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);

void BM_ListP99ThirtyTwoClients(benchmark::State &state)
{
    answerAtOnce(state, 32);
}
BENCHMARK(BM_ListP99ThirtyTwoClients)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!initializeInterleaved(argc, argv))
        return 1;
    service();
    MedianReporter reporter(MedianReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double one = reporter.medians["BM_ListP99OneClient"];
    const double many = reporter.medians["BM_ListP99ThirtyTwoClients"];
    if (const double ratio = reporter.ratio("BM_ListP99ThirtyTwoClients", "BM_ListP99OneClient"); ratio > 0)
        std::printf(
            "List answer, 99th percentile: %.3f ms with 32 clients / %.3f ms with one: %.2fx\n", many, one, ratio);
    benchmark::Shutdown();
    stopService();
    return 0;
}
