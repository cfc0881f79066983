#include "http_front.h"
#include "service_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

using booking::HttpFront;
using booking::HttpLimits;
using booking::HttpRequest;

namespace {

// Timeouts short enough for a test to see them run out.
HttpLimits testLimits()
{
    HttpLimits limits;
    limits.maxHeadBytes = 4096;
    limits.maxBodyBytes = 1024;
    limits.maxConnections = 8;
    limits.requestTimeoutMs = 200;
    limits.idleTimeoutMs = 200;
    limits.writeTimeoutMs = 200;
    return limits;
}

QByteArray request(const QByteArray &path, const QByteArray &extraHeaders = {}, const QByteArray &body = {})
{
    QByteArray out = (body.isEmpty() ? "GET " : "POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders;
    if (!body.isEmpty())
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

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

} // namespace

class HttpFrontTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void refusesWhatItCannotFrame_data();
    void refusesWhatItCannotFrame();
    void answersRequestsWithinTheLimits_data();
    void answersRequestsWithinTheLimits();
    void takesOneRequestAtATimeAndAnswersInOrder();
    void closesConnectionsThatHoldOn_data();
    void closesConnectionsThatHoldOn();
    void capsTheConnectionsHeld();
    void serviceRefusesAnOversizedBodyBeforeReadingIt();

private:
    void startFront(const HttpLimits &limits);
    std::unique_ptr<QTcpSocket> connectClient();

    std::unique_ptr<HttpFront> m_front;
    quint16 m_port = 0;
    QList<HttpRequest> m_requests;
    QList<HttpFront::Respond> m_held;
    bool m_holdAnswers = false;
    QByteArray m_answer;
};

void HttpFrontTest::init()
{
    m_requests.clear();
    m_held.clear();
    m_holdAnswers = false;
    m_answer = QByteArrayLiteral("{\"code\":200}");
    startFront(testLimits());
}

void HttpFrontTest::cleanup()
{
    m_held.clear();
    m_front.reset();
}

void HttpFrontTest::startFront(const HttpLimits &limits)
{
    m_front = std::make_unique<HttpFront>(
        [this](const HttpRequest &request, const HttpFront::Respond &respond) {
            m_requests.append(request);
            if (m_holdAnswers)
                m_held.append(respond);
            else
                respond(m_answer);
        },
        limits);
    m_port = m_front->listen(QHostAddress::LocalHost, 0);
    QVERIFY(m_port != 0);
}

std::unique_ptr<QTcpSocket> HttpFrontTest::connectClient()
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket->waitForConnected(2000))
        return nullptr;
    return socket;
}

void HttpFrontTest::refusesWhatItCannotFrame_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("status");

    QTest::addRow("garbage bytes") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)
                                   << QByteArray("400");
    QTest::addRow("request line without a version") << QByteArray("GET /x\r\n\r\n") << QByteArray("400");
    QTest::addRow("target that is not a path")
        << QByteArray("GET http://elsewhere/ HTTP/1.1\r\n\r\n") << QByteArray("400");
    QTest::addRow("header line folded onto the one before")
        << QByteArray("GET /x HTTP/1.1\r\nX-A: 1\r\n  2\r\n\r\n") << QByteArray("400");
    QTest::addRow("two lengths that disagree")
        << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nab") << QByteArray("400");
    QTest::addRow("a transfer coding") << QByteArray("POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                       << QByteArray("501");
    QTest::addRow("announced body over the limit")
        << QByteArray("POST /x HTTP/1.1\r\nContent-Length: 419430400\r\n\r\n") << QByteArray("413");
    QTest::addRow("head over the limit, never ended")
        << QByteArray("GET /x HTTP/1.1\r\nX-Padding: " + QByteArray(5000, 'a')) << QByteArray("431");
    QTest::addRow("websocket upgrade") << request("/account/login",
        "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n")
                                       << QByteArray("400");
}

void HttpFrontTest::refusesWhatItCannotFrame()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, status);
    auto client = connectClient();
    QVERIFY(client);
    client->write(sent);
    QByteArray received;
    QTRY_VERIFY((received += client->readAll(), client->state() == QAbstractSocket::UnconnectedState));
    received += client->readAll();
    // One bare status, nothing after it, and the connection closed.
    QVERIFY2(received.startsWith(QByteArray("HTTP/1.1 " + status + ' ')), received.constData());
    QCOMPARE(received.count("HTTP/1.1"), 1);
    QVERIFY(received.endsWith("\r\n\r\n"));
    QVERIFY(m_requests.isEmpty());
    QTRY_COMPARE(m_front->connectionCount(), 0);
}

void HttpFrontTest::answersRequestsWithinTheLimits_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("answers");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QByteArray>("lastBody");

    const QByteArray fullBody(1024, 'b');
    QTest::addRow("body of exactly the limit") << request("/a", {}, fullBody) << 1 << true << fullBody;
    QTest::addRow("two requests on one connection")
        << request("/a") + request("/b", {}, "k=v") << 2 << true << QByteArray("k=v");
    QTest::addRow("the client asks to close") << request("/a", "Connection: close\r\n") << 1 << false << QByteArray();
    QTest::addRow("HTTP/1.0 closes unless kept alive")
        << QByteArray("GET /a HTTP/1.0\r\n\r\n") << 1 << false << QByteArray();
    QTest::addRow("a client waiting for 100 Continue")
        << request("/a", "Expect: 100-continue\r\n", "k=v") << 1 << true << QByteArray("k=v");
}

void HttpFrontTest::answersRequestsWithinTheLimits()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, answers);
    QFETCH(bool, staysOpen);
    QFETCH(QByteArray, lastBody);
    auto client = connectClient();
    QVERIFY(client);
    client->write(sent);
    QByteArray received;
    QTRY_COMPARE((received += client->readAll()).count("HTTP/1.1 200 OK"), answers);
    QVERIFY(received.endsWith(m_answer));
    QCOMPARE(m_requests.size(), answers);
    QCOMPARE(m_requests.last().body, lastBody);
    QCOMPARE(m_requests.last().peer, QHostAddress(QHostAddress::LocalHost));
    if (staysOpen) {
        QVERIFY(received.contains("Connection: keep-alive"));
        QCOMPARE(client->state(), QAbstractSocket::ConnectedState);
    } else {
        QVERIFY(received.contains("Connection: close"));
        QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
    }
}

void HttpFrontTest::takesOneRequestAtATimeAndAnswersInOrder()
{
    m_holdAnswers = true;
    auto client = connectClient();
    QVERIFY(client);
    client->write(request("/first") + request("/second"));
    QTRY_COMPARE(m_requests.size(), 1);
    // The second request has arrived whole and waits until the first is answered.
    QTRY_COMPARE(m_front->bytesWaiting(), qint64(request("/second").size()));
    QCOMPARE(m_requests.size(), 1);
    m_held.takeFirst()(QByteArrayLiteral("{\"n\":1}"));
    QTRY_COMPARE(m_requests.size(), 2);
    QCOMPARE(m_requests.at(1).path, QStringLiteral("/second"));
    m_held.takeFirst()(QByteArrayLiteral("{\"n\":2}"));
    QByteArray received;
    QTRY_VERIFY((received += client->readAll()).endsWith("{\"n\":2}"));
    QVERIFY(received.indexOf("{\"n\":1}") < received.indexOf("{\"n\":2}"));
}

void HttpFrontTest::closesConnectionsThatHoldOn_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addRow("silent after connecting") << QStringLiteral("silent");
    QTest::addRow("sending a request a byte at a time") << QStringLiteral("trickle");
    QTest::addRow("idle after an answer") << QStringLiteral("idle");
    QTest::addRow("never reading its answer") << QStringLiteral("unread");
}

void HttpFrontTest::closesConnectionsThatHoldOn()
{
    QFETCH(QString, behaviour);
    if (behaviour == QLatin1String("unread"))
        m_answer = QByteArray(32 * 1024 * 1024, 'x'); // more than the sockets' buffers hold
    auto client = connectClient();
    QVERIFY(client);
    // Reads nothing beyond one byte: what the client does not take stays with the service.
    client->setReadBufferSize(1);
    QTimer trickle;
    if (behaviour == QLatin1String("trickle")) {
        client->write("GET /x HTTP/1.1\r\n");
        connect(&trickle, &QTimer::timeout, client.get(), [&] { client->write("X"); });
        trickle.start(20);
    } else if (behaviour != QLatin1String("silent")) {
        client->write(request("/x"));
        QTRY_COMPARE(m_requests.size(), 1);
    }
    QTRY_COMPARE(m_front->connectionCount(), 0);
    trickle.stop();
    client->setReadBufferSize(0);
    QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
    if (behaviour == QLatin1String("trickle") || behaviour == QLatin1String("silent"))
        QVERIFY(m_requests.isEmpty());
}

void HttpFrontTest::capsTheConnectionsHeld()
{
    HttpLimits limits = testLimits();
    limits.maxConnections = 3;
    limits.requestTimeoutMs = limits.idleTimeoutMs = 60'000;
    startFront(limits);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < limits.maxConnections; ++i) {
        held.push_back(connectClient());
        QVERIFY(held.back());
    }
    QTRY_COMPARE(m_front->connectionCount(), limits.maxConnections);
    auto refused = connectClient();
    if (refused)
        QTRY_COMPARE(refused->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_front->connectionCount(), limits.maxConnections);

    // One held connection goes; a newcomer is served again.
    held.front()->disconnectFromHost();
    QTRY_COMPARE(m_front->connectionCount(), limits.maxConnections - 1);
    auto next = connectClient();
    QVERIFY(next);
    next->write(request("/x"));
    QByteArray received;
    QTRY_VERIFY((received += next->readAll()).startsWith("HTTP/1.1 200 OK"));
}

void HttpFrontTest::serviceRefusesAnOversizedBodyBeforeReadingIt()
{
    ServiceFixture service;
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    const QUrl url(service.baseUrl());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(url.port()));
    QVERIFY(client.waitForConnected(2000));

    // 400 MB announced, then sent as fast as the service takes it.
    const qint64 before = residentBytes();
    client.write("POST /account/register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                 "application/x-www-form-urlencoded\r\nContent-Length: 419430400\r\n\r\n");
    const QByteArray chunk(1024 * 1024, 'a');
    qint64 pushed = 0;
    QElapsedTimer clock;
    clock.start();
    while (
        client.state() == QAbstractSocket::ConnectedState && pushed < 256 * chunk.size() && !clock.hasExpired(10000)) {
        if (client.bytesToWrite() < chunk.size()) {
            client.write(chunk);
            pushed += chunk.size();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
    // Cut off at the head: what got through is what the sockets' buffers
    // hold, and the service's memory did not grow with the body.
    QVERIFY2(pushed < 64 * chunk.size(), qPrintable(QString::number(pushed)));
    QVERIFY2(residentBytes() - before < 32 * chunk.size(), qPrintable(QString::number(residentBytes() - before)));
}

QTEST_GUILESS_MAIN(HttpFrontTest)
#include "test_http_front.moc"
