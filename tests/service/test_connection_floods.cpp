#include "raw_http_client.h"
#include "service_fixture.h"
#include "service_test_client.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// What this process holds in memory now, or -1 where the system does not
// say. The service runs in this process, so its memory is part of it.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

QByteArray signInRequest(const QString &account, const QString &password)
{
    return "GET /account/login?account=" + QUrl::toPercentEncoding(account)
        + "&password=" + ServiceTestClient::digest(password).toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

const QByteArray kImageRequest = QByteArrayLiteral("GET /home/promotion.svg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

// Connections that an attacker holds on the service's port at no cost, from a
// thread of their own as an outside client would; a connection the service
// closes is opened again at once. It stops when told, or by itself after two
// minutes.
class ConnectionFlood : public QObject {
public:
    enum class Kind {
        // Connect and send nothing.
        Silent,
        // Send a head that never ends, a byte every half second.
        SlowHeads,
        // Send request after request without reading a byte of the answers.
        UnreadPipelines,
        // Sign in to made-up accounts, back to back, reading each answer.
        MadeUpSignIns,
    };

    ConnectionFlood(Kind kind, quint16 port, int connections) : m_kind(kind), m_port(port), m_connections(connections)
    {
    }

    // On the flood's thread.
    void begin()
    {
        auto *deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this] { m_stopped = true; });
        deadline->start(120'000);
        if (m_kind == Kind::UnreadPipelines) {
            // A pipeline has stalled once the service takes none of its
            // requests: what the socket holds unsent stays as it was.
            auto *watch = new QTimer(this);
            connect(watch, &QTimer::timeout, this, [this] {
                int count = 0;
                for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
                    const qint64 unsent = socket->bytesToWrite();
                    if (socket->state() == QAbstractSocket::ConnectedState && unsent > 0
                        && socket->property("unsent").toLongLong() == unsent)
                        ++count;
                    socket->setProperty("unsent", unsent);
                }
                stalled = count;
            });
            watch->start(100);
        }
        if (m_kind == Kind::SlowHeads) {
            auto *trickle = new QTimer(this);
            connect(trickle, &QTimer::timeout, this, [this] {
                for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
                    if (socket->state() == QAbstractSocket::ConnectedState)
                        socket->write("a");
                }
                ++ticks;
            });
            trickle->start(500);
        }
        for (int i = 0; i < m_connections; ++i)
            open();
    }
    void end()
    {
        m_stopped = true;
        qDeleteAll(children());
    }
    // Whether every connection of the flood is open and doing its worst: a
    // pipeline whose service reads nothing more, a head a few bytes long, a
    // queue of password checks that turns sign-ins away.
    bool established() const
    {
        if (connected.load() < m_connections)
            return false;
        switch (m_kind) {
        case Kind::Silent:
            return true;
        case Kind::SlowHeads:
            return ticks.load() >= 4;
        case Kind::UnreadPipelines:
            return stalled.load() >= m_connections;
        case Kind::MadeUpSignIns:
            return busy.load() >= 1000;
        }
        return false;
    }

    std::atomic<int> connected = 0;
    std::atomic<int> reopened = 0;
    std::atomic<int> ticks = 0;
    // Pipelines whose requests the service no longer takes.
    std::atomic<int> stalled = 0;
    std::atomic<int> answers = 0;
    // Sign-ins answered at once with the envelope that tells the client to try later.
    std::atomic<int> busy = 0;

private:
    void open()
    {
        auto *socket = new QTcpSocket(this);
        if (m_kind == Kind::UnreadPipelines) {
            // What the socket takes from the system before it stops reading.
            socket->setReadBufferSize(1);
        }
        connect(socket, &QTcpSocket::connected, this, [this, socket] {
            ++connected;
            switch (m_kind) {
            case Kind::Silent:
                break;
            case Kind::SlowHeads:
                socket->write("GET /home/promotion.svg HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
                break;
            case Kind::UnreadPipelines:
                // What the system takes in for it, small: the service's
                // answers soon have nowhere to go.
                socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
                feed(socket);
                break;
            case Kind::MadeUpSignIns:
                signIn(socket);
                break;
            }
        });
        if (m_kind == Kind::UnreadPipelines) {
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feed(socket); });
        }
        if (m_kind == Kind::MadeUpSignIns) {
            auto input = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, input] {
                input->append(socket->readAll());
                for (QByteArray answer = takeAnswer(*input); !answer.isNull(); answer = takeAnswer(*input)) {
                    ++answers;
                    const QByteArray body = bodyOf(answer);
                    const Json reply = Json::parse(body.begin(), body.end(), nullptr, false);
                    if (codeOf(reply) == 429)
                        ++busy;
                    signIn(socket);
                }
            });
        }
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --connected;
            socket->deleteLater();
            if (!m_stopped) {
                ++reopened;
                open();
            }
        });
        socket->connectToHost(QHostAddress::LocalHost, m_port);
    }
    // Keeps a few hundred requests on their way, as long as the service takes them.
    void feed(QTcpSocket *socket)
    {
        if (!m_stopped && socket->bytesToWrite() == 0)
            socket->write(kImageRequest.repeated(256));
    }
    void signIn(QTcpSocket *socket)
    {
        if (m_stopped)
            return;
        socket->write(signInRequest(
            QStringLiteral("139%1").arg(++m_sent % 100'000'000, 8, 10, QLatin1Char('0')), QStringLiteral("guess")));
    }

    const Kind m_kind;
    const quint16 m_port;
    const int m_connections;
    int m_sent = 0;
    bool m_stopped = false;
};

} // namespace

Q_DECLARE_METATYPE(ConnectionFlood::Kind)

// Floods of connections that cost an attacker nothing keep nobody else out:
// every request with a token on a new connection is answered within a
// second, the administrator signs in within five tries, and the service's
// memory stays bounded.
class ConnectionFloodsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newcomersAreAnsweredDuringAFlood_data();
    void newcomersAreAnsweredDuringAFlood();
};

void ConnectionFloodsTest::newcomersAreAnsweredDuringAFlood_data()
{
    QTest::addColumn<ConnectionFlood::Kind>("kind");
    QTest::addColumn<int>("connections");
    // Whether the service's memory is bounded while it lasts: password checks
    // take 64 MiB each on every worker, whatever the front holds.
    QTest::addColumn<bool>("boundsMemory");
    // Each holds more connections than the service used to hold at all.
    QTest::addRow("silent sockets, reconnecting when closed") << ConnectionFlood::Kind::Silent << 300 << true;
    QTest::addRow("slow heads, a byte every half second") << ConnectionFlood::Kind::SlowHeads << 300 << true;
    QTest::addRow("pipelined requests never read") << ConnectionFlood::Kind::UnreadPipelines << 128 << true;
    QTest::addRow("sign-ins of made-up accounts") << ConnectionFlood::Kind::MadeUpSignIns << 128 << false;
}

void ConnectionFloodsTest::newcomersAreAnsweredDuringAFlood()
{
    QFETCH(ConnectionFlood::Kind, kind);
    QFETCH(int, connections);
    QFETCH(bool, boundsMemory);
    ServiceFixture service;
    service.setAreaDemoData(false);
    // Sign-ins cost what they cost in use, so that their checks pile up as
    // they would.
    if (kind == ConnectionFlood::Kind::MadeUpSignIns)
        service.setPasswordCost(booking::PasswordHash::Cost::Interactive);
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    const quint16 port = service.service().port();
    const QByteArray token
        = ServiceTestClient(service.baseUrl()).signIn(service.adminAccount(), service.adminPassword());
    QVERIFY(!token.isEmpty());
    const qint64 before = residentBytes();

    QThread thread;
    ConnectionFlood flood(kind, port, connections);
    flood.moveToThread(&thread);
    thread.start();
    bool flooding = true;
    const auto endFlood = [&] {
        if (!std::exchange(flooding, false))
            return;
        QMetaObject::invokeMethod(
            &flood, [&flood] { flood.end(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    };
    const auto stopFlood = qScopeGuard(endFlood);
    QMetaObject::invokeMethod(&flood, [&flood] { flood.begin(); });
    QTRY_VERIFY2(flood.established(),
        qPrintable(QStringLiteral("%1 of %2 connections open, %3 reopened, %4 stalled")
                       .arg(flood.connected.load())
                       .arg(connections)
                       .arg(flood.reopened.load())
                       .arg(flood.stalled.load())));

    qint64 peak = residentBytes();
    const int newcomers = 20;
    const qint64 promptMs = 1'000;
    const QByteArray listRequest
        = "GET /setting/get_payment_pattern HTTP/1.1\r\nHost: 127.0.0.1\r\nauthorization: " + token + "\r\n\r\n";
    qint64 slowest = 0;
    for (int i = 0; i < newcomers; ++i) {
        qint64 elapsed = 0;
        const QByteArray answer = askOnNewConnection(port, listRequest, 5'000, &elapsed);
        const QByteArray body = bodyOf(answer);
        const QString state = QStringLiteral("newcomer %1 of %2 after %3 ms (%4 connections of the flood open, %5 "
                                             "reopened)")
                                  .arg(i + 1)
                                  .arg(newcomers)
                                  .arg(elapsed)
                                  .arg(flood.connected.load())
                                  .arg(flood.reopened.load());
        QVERIFY2(codeOf(Json::parse(body.begin(), body.end(), nullptr, false)) == 200,
            qPrintable(QStringLiteral("no answer: ") + state));
        QVERIFY2(elapsed <= promptMs, qPrintable(QStringLiteral("answered late: ") + state));
        slowest = std::max(slowest, elapsed);
        peak = std::max(peak, residentBytes());
    }

    int tries = 0;
    bool signedIn = false;
    while (!signedIn && tries < 5) {
        ++tries;
        const QByteArray answer
            = askOnNewConnection(port, signInRequest(service.adminAccount(), service.adminPassword()), 10'000);
        const QByteArray body = bodyOf(answer);
        signedIn = codeOf(Json::parse(body.begin(), body.end(), nullptr, false)) == 200;
        peak = std::max(peak, residentBytes());
    }
    qInfo("newcomers: %d answered, slowest %lld ms; the administrator in %d tries; memory %lld MB before, %lld MB "
          "at most; %d connections reopened",
        newcomers, slowest, tries, before / kMiB, peak / kMiB, flood.reopened.load());
    QVERIFY2(signedIn, "the administrator did not get in within five tries");
    if (!boundsMemory || before < 0)
        return;
    QVERIFY2(peak < 300 * kMiB, qPrintable(QStringLiteral("%1 MB").arg(peak / kMiB)));
    endFlood();
    // What the flood made the service hold is given back once it is over.
    QTRY_VERIFY2_WITH_TIMEOUT(residentBytes() < before + 20 * kMiB,
        qPrintable(
            QStringLiteral("%1 MB after the flood, %2 MB before").arg(residentBytes() / kMiB).arg(before / kMiB)),
        10'000);
}

QTEST_GUILESS_MAIN(ConnectionFloodsTest)
#include "test_connection_floods.moc"
