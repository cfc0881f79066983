#include "connection_flood.h"
#include "process_memory.h"
#include "raw_http_client.h"
#include "service_fixture.h"
#include "service_test_client.h"

#include <QTest>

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
    const FloodFigures figures = runFloodTrial({kind, connections, port, listRequest(token),
        signInRequest(service.adminAccount(), service.adminPassword()), 20, 0, [] { return residentBytes(); }});
    qInfo("newcomers: %d of %d answered in time, slowest %lld ms; the administrator at try %d; memory %lld MB "
          "before, %lld MB at most; %s",
        figures.prompt, figures.newcomers, figures.slowestMs, figures.tries, figures.before / kMiB, figures.peak / kMiB,
        qPrintable(figures.flood));
    QVERIFY2(figures.established, qPrintable(figures.flood));
    QVERIFY2(figures.firstMiss.isEmpty(), qPrintable(figures.firstMiss));
    // A try that does not get in is turned away with the envelope that
    // tells the client to try later, never left unanswered.
    for (const QByteArray &refusal : figures.refusals)
        QCOMPARE(infoText(replyOf(refusal)), QStringLiteral("登录请求过多，请稍后再试"));
    QVERIFY2(figures.tries > 0, "the administrator did not get in within five tries");
    if (!boundsMemory || figures.before < 0)
        return;
    QVERIFY2(figures.peak < 300 * kMiB, qPrintable(QStringLiteral("%1 MB").arg(figures.peak / kMiB)));
    // What the flood made the service hold is given back once it is over.
    QTRY_VERIFY2_WITH_TIMEOUT(residentBytes() < figures.before + 20 * kMiB,
        qPrintable(QStringLiteral("%1 MB after the flood, %2 MB before")
                       .arg(residentBytes() / kMiB)
                       .arg(figures.before / kMiB)),
        10'000);
}

QTEST_GUILESS_MAIN(ConnectionFloodsTest)
#include "test_connection_floods.moc"
