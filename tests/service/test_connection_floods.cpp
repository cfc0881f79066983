#include "connection_flood.h"
#include "process_memory.h"
#include "raw_http_client.h"
#include "service_fixture.h"
#include "service_test_client.h"

#include <QTest>

#include <algorithm>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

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
    QTest::addRow("sign-ins of made-up accounts") << ConnectionFlood::Kind::SignIns << 128 << false;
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
    if (kind == ConnectionFlood::Kind::SignIns)
        service.setPasswordCost(booking::PasswordHash::Cost::Interactive);
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    const quint16 port = service.service().port();
    const QByteArray token
        = ServiceTestClient(service.baseUrl()).signIn(service.adminAccount(), service.adminPassword());
    QVERIFY(!token.isEmpty());
    const qint64 before = residentBytes();

    ConnectionFlood flood(kind, port, connections);
    QTRY_VERIFY2(flood.established(),
        qPrintable(QStringLiteral("%1 of %2 connections open, %3 reopened, %4 stalled")
                       .arg(flood.connected.load())
                       .arg(connections)
                       .arg(flood.reopened.load())
                       .arg(flood.stalled.load())));

    qint64 peak = residentBytes();
    const int newcomers = 20;
    const qint64 promptMs = 1'000;
    const QByteArray list = listRequest(token);
    qint64 slowest = 0;
    for (int i = 0; i < newcomers; ++i) {
        qint64 elapsed = 0;
        const QByteArray answer = askOnNewConnection(port, list, 5'000, &elapsed);
        const QString state = QStringLiteral("newcomer %1 of %2 after %3 ms (%4 connections of the flood open, %5 "
                                             "reopened)")
                                  .arg(i + 1)
                                  .arg(newcomers)
                                  .arg(elapsed)
                                  .arg(flood.connected.load())
                                  .arg(flood.reopened.load());
        QVERIFY2(codeOf(replyOf(answer)) == 200, qPrintable(QStringLiteral("no answer: ") + state));
        QVERIFY2(elapsed <= promptMs, qPrintable(QStringLiteral("answered late: ") + state));
        slowest = std::max(slowest, elapsed);
        peak = std::max(peak, residentBytes());
    }

    // A try that does not get in is turned away with the envelope that
    // tells the client to try later, never left unanswered.
    int tries = 0;
    bool signedIn = false;
    while (!signedIn && tries < 5) {
        ++tries;
        const QByteArray answer
            = askOnNewConnection(port, signInRequest(service.adminAccount(), service.adminPassword()), 10'000);
        const Json reply = replyOf(answer);
        signedIn = codeOf(reply) == 200;
        if (!signedIn)
            QCOMPARE(infoText(reply), QStringLiteral("登录请求过多，请稍后再试"));
        peak = std::max(peak, residentBytes());
    }
    qInfo("newcomers: %d answered, slowest %lld ms; the administrator at try %d; memory %lld MB before, %lld MB "
          "at most; %d connections reopened",
        newcomers, slowest, tries, before / kMiB, peak / kMiB, flood.reopened.load());
    QVERIFY2(signedIn, "the administrator did not get in within five tries");
    if (!boundsMemory || before < 0)
        return;
    QVERIFY2(peak < 300 * kMiB, qPrintable(QStringLiteral("%1 MB").arg(peak / kMiB)));
    flood.end();
    // What the flood made the service hold is given back once it is over.
    QTRY_VERIFY2_WITH_TIMEOUT(residentBytes() < before + 20 * kMiB,
        qPrintable(
            QStringLiteral("%1 MB after the flood, %2 MB before").arg(residentBytes() / kMiB).arg(before / kMiB)),
        10'000);
}

QTEST_GUILESS_MAIN(ConnectionFloodsTest)
#include "test_connection_floods.moc"
