// What floods of connections that cost an attacker nothing do to the
// stand-in service, run as its own program (korvel-service) so that its
// memory is its own: 1,000 sockets that connect and send nothing,
// reconnecting when closed; 500 heads sent a byte every half second; 128
// connections pipelining requests and never reading; 128 connections signing
// in to made-up accounts. During each, 60 requests with a token on new
// connections (one every quarter second) and the administrator's sign-in;
// the service's memory before, at most during, and 10 s after.
//
//     bench_service_floods [--service PROGRAM] [--repetitions N] [--flood silent|slow|pipelines|signins]...
//
// The last line gives the figures the service must meet: every newcomer
// answered within 1 s, the administrator within five tries, and (but for the
// sign-ins, whose password checks take 64 MiB each) under 300 MB during the
// flood and within 20 MB of where it was 10 s after; the worst of the
// repetitions.
#include "connection_flood.h"
#include "process_memory.h"
#include "raw_http_client.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

constexpr qint64 kMiB = 1024 * 1024;

struct Flood {
    const char *name;
    const char *label;
    ConnectionFlood::Kind kind;
    int connections;
    bool boundsMemory;
};

const Flood kFloods[] = {
    {"silent", "1,000 silent sockets", ConnectionFlood::Kind::Silent, 1000, true},
    {"slow", "500 slow heads", ConnectionFlood::Kind::SlowHeads, 500, true},
    {"pipelines", "128 unread pipelines", ConnectionFlood::Kind::UnreadPipelines, 128, true},
    {"signins", "128 made-up sign-ins", ConnectionFlood::Kind::SignIns, 128, false},
};

struct Figures : FloodFigures {
    qint64 after = 0;
};

// korvel-service on a free port with a database of its own.
class ServiceProgram {
public:
    bool start(const QString &program)
    {
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--database"),
            m_dir.filePath("flood.sqlite")});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10'000))
            return false;
        QByteArray log;
        static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
        static const QRegularExpression administrator(QStringLiteral("administrator account (\\S+), password (\\S+)"));
        QRegularExpressionMatch admin;
        spinEventLoop(30'000, [&] {
            log += m_process.readAllStandardError();
            admin = administrator.match(QString::fromUtf8(log));
            return admin.hasMatch() || m_process.state() != QProcess::Running;
        });
        const QRegularExpressionMatch port = listening.match(QString::fromUtf8(log));
        if (!port.hasMatch() || !admin.hasMatch())
            return false;
        port_ = quint16(port.captured(1).toUInt());
        m_account = admin.captured(1);
        m_password = admin.captured(2);
        m_token = tokenOf(askOnNewConnection(port_, signInRequest(m_account, m_password), 10'000));
        return !m_token.isEmpty();
    }
    ~ServiceProgram()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10'000))
            m_process.kill();
        m_process.waitForFinished();
    }

    quint16 port() const { return port_; }
    qint64 pid() const { return m_process.processId(); }
    QByteArray signIn() const { return signInRequest(m_account, m_password); }
    QByteArray list() const { return listRequest(m_token); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 port_ = 0;
    QString m_account;
    QString m_password;
    QByteArray m_token;
};

std::optional<Figures> runFlood(const QString &program, const Flood &flood)
{
    ServiceProgram service;
    if (!service.start(program)) {
        std::fprintf(stderr, "%s: the service did not start or let the administrator in\n", flood.name);
        return std::nullopt;
    }
    // Its memory once it has answered a few lists, as it runs.
    for (int i = 0; i < 20; ++i)
        askOnNewConnection(service.port(), service.list(), 5'000);
    Figures figures {runFloodTrial({flood.kind, flood.connections, service.port(), service.list(), service.signIn(), 60,
        250, [&service] { return residentBytes(service.pid()); }})};
    if (!figures.established)
        std::fprintf(stderr, "%s: %s\n", flood.name, qPrintable(figures.flood));
    // What the service gives back once the flood is over.
    spinEventLoop(10'000);
    figures.after = residentBytes(service.pid());
    std::printf("%s: %d of %d newcomers answered within %lld ms, slowest %lld ms; the administrator in %s; "
                "memory %lld MB before, %lld MB at most, %lld MB 10 s after\n",
        flood.label, figures.prompt, figures.newcomers, kPromptMs, figures.slowestMs,
        figures.tries ? qPrintable(QStringLiteral("try %1").arg(figures.tries)) : "no try of five",
        figures.before / kMiB, figures.peak / kMiB, figures.after / kMiB);
    std::fflush(stdout);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption programOption(QStringLiteral("service"), QStringLiteral("korvel-service to flood."),
        QStringLiteral("program"), QStringLiteral(KORVEL_SERVICE_PROGRAM));
    const QCommandLineOption repetitionsOption(
        QStringLiteral("repetitions"), QStringLiteral("Runs of each flood."), QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption floodOption(
        QStringLiteral("flood"), QStringLiteral("silent, slow, pipelines or signins (all by default)."), "flood");
    parser.addOptions({programOption, repetitionsOption, floodOption});
    parser.addHelpOption();
    parser.process(app);
#ifdef Q_OS_UNIX
    // A thousand sockets and more of its own.
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
#endif
    const QStringList chosen = parser.values(floodOption);
    const int repetitions = std::max(1, parser.value(repetitionsOption).toInt());

    QStringList summary;
    bool met = true;
    for (const Flood &flood : kFloods) {
        if (!chosen.isEmpty() && !chosen.contains(QLatin1String(flood.name)))
            continue;
        std::optional<Figures> worst;
        for (int i = 0; i < repetitions; ++i) {
            const std::optional<Figures> run = runFlood(parser.value(programOption), flood);
            if (!run) {
                met = false;
                continue;
            }
            if (!worst) {
                worst = run;
                continue;
            }
            // The run with the smallest share of newcomers answered in time.
            if (qint64(run->prompt) * worst->newcomers < qint64(worst->prompt) * run->newcomers) {
                worst->prompt = run->prompt;
                worst->newcomers = run->newcomers;
            }
            worst->slowestMs = std::max(worst->slowestMs, run->slowestMs);
            worst->tries = (worst->tries == 0 || run->tries == 0) ? 0 : std::max(worst->tries, run->tries);
            worst->peak = std::max(worst->peak, run->peak);
            if (run->after - run->before > worst->after - worst->before) {
                worst->before = run->before;
                worst->after = run->after;
            }
        }
        if (!worst)
            continue;
        met = met && worst->prompt == worst->newcomers && worst->tries > 0
            && (!flood.boundsMemory || (worst->peak < 300 * kMiB && worst->after - worst->before < 20 * kMiB));
        QString memory = flood.boundsMemory ? QStringLiteral("%1 MB at most, %2%3 MB 10 s after")
                                                  .arg(worst->peak / kMiB)
                                                  .arg(worst->after >= worst->before ? QStringLiteral("+") : QString())
                                                  .arg((worst->after - worst->before) / kMiB)
                                            : QStringLiteral("%1 MB at most").arg(worst->peak / kMiB);
        summary.append(QStringLiteral("%1: %2/%3 within 1 s (slowest %4 ms), administrator in %5, %6")
                           .arg(QLatin1String(flood.label))
                           .arg(worst->prompt)
                           .arg(worst->newcomers)
                           .arg(worst->slowestMs)
                           .arg(worst->tries ? QStringLiteral("try %1").arg(worst->tries) : QStringLiteral("no try"))
                           .arg(memory));
    }
    std::printf("Floods, worst of %d: %s; %s\n", repetitions, qPrintable(summary.join(QStringLiteral("; "))),
        met ? "every bound met" : "a bound missed");
    return 0;
}
