#include "http_front.h"
#include "service_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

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

// Ends what the client sends, keeping the connection open for the answer
// (QTcpSocket itself closes both ways).
bool shutDownSending(QTcpSocket &socket)
{
#ifdef Q_OS_WIN
    return ::shutdown(SOCKET(socket.socketDescriptor()), SD_SEND) == 0;
#else
    return ::shutdown(int(socket.socketDescriptor()), SHUT_WR) == 0;
#endif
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
    void capsTheConnectionsHeld_data();
    void capsTheConnectionsHeld();
    void answersAClientThatStoppedSending_data();
    void answersAClientThatStoppedSending();
    void serviceRefusesAnOversizedBodyBeforeReadingIt();
    void slowHeadsKeepNoSignInOut();
    void serviceAnswersASignInThatStoppedSending();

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

void HttpFrontTest::capsTheConnectionsHeld_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("maxWaiting");
    QTest::addColumn<int>("graceMs");
    QTest::addColumn<bool>("newcomerServed");
    // Which of the connections held makes room for a newcomer served.
    QTest::addColumn<int>("leaving");
    const int longGrace = 60'000;
    QTest::addRow("idle connections past their grace make room") << QStringLiteral("idle") << 3 << 0 << true << 0;
    QTest::addRow("idle connections in their grace make room once it is over")
        << QStringLiteral("idle") << 3 << 300 << true << 0;
    QTest::addRow("one in its grace stays, one idle after an answer makes room")
        << QStringLiteral("silent, then answered") << 3 << longGrace << true << 1;
    QTest::addRow("connections receiving a head make room") << QStringLiteral("head") << 3 << longGrace << true << 0;
    QTest::addRow("connections receiving a body make room") << QStringLiteral("body") << 3 << longGrace << true << 0;
    QTest::addRow("idle after an answer, they make room") << QStringLiteral("answered") << 3 << longGrace << true << 0;
    QTest::addRow("connections waiting for their answers keep theirs")
        << QStringLiteral("waiting") << 3 << longGrace << false << 0;
    QTest::addRow("connections waiting beyond their share make room")
        << QStringLiteral("waiting") << 2 << longGrace << true << 0;
}

void HttpFrontTest::capsTheConnectionsHeld()
{
    QFETCH(QString, held);
    QFETCH(int, maxWaiting);
    QFETCH(int, graceMs);
    QFETCH(bool, newcomerServed);
    QFETCH(int, leaving);
    HttpLimits limits = testLimits();
    limits.maxConnections = 3;
    limits.maxWaitingConnections = maxWaiting;
    limits.newcomerGraceMs = graceMs;
    limits.maxHeldBack = 2;
    limits.requestTimeoutMs = limits.idleTimeoutMs = 60'000;
    startFront(limits);
    m_holdAnswers = held == QLatin1String("waiting");
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    qint64 partSent = 0;
    for (int i = 0; i < limits.maxConnections; ++i) {
        clients.push_back(connectClient());
        QVERIFY(clients.back());
        QTRY_COMPARE(m_front->connectionCount(), i + 1);
        QByteArray part;
        if (held == QLatin1String("head"))
            part = "GET / HTTP/1.1\r\nX: ";
        else if (held == QLatin1String("body"))
            part = "POST /x HTTP/1.1\r\nContent-Length: 10\r\n\r\nab";
        if (!part.isEmpty()) {
            // Received before the next one comes, so that the first is the
            // one that has been receiving the longest.
            clients.back()->write(part);
            partSent += part.size();
            QTRY_COMPARE(m_front->bytesWaiting(), partSent);
        } else if (held == QLatin1String("silent, then answered")) {
            if (i > 0) {
                clients.back()->write(request("/x"));
                QTRY_COMPARE(m_requests.size(), i);
                QByteArray received;
                QTRY_VERIFY((received += clients.back()->readAll()).startsWith("HTTP/1.1 200 OK"));
            }
        } else if (held != QLatin1String("idle")) {
            clients.back()->write(request("/x"));
        }
        if (held == QLatin1String("answered") || held == QLatin1String("waiting"))
            QTRY_COMPARE(m_requests.size(), i + 1);
        if (held == QLatin1String("answered")) {
            QByteArray received;
            QTRY_VERIFY((received += clients.back()->readAll()).startsWith("HTTP/1.1 200 OK"));
        }
    }
    QCOMPARE(m_front->connectionCount(), limits.maxConnections);

    m_holdAnswers = false;
    auto newcomer = connectClient();
    QVERIFY(newcomer);
    newcomer->write(request("/newcomer"));
    const auto closed = [&] {
        return std::count_if(clients.cbegin(), clients.cend(),
            [](const auto &client) { return client->state() == QAbstractSocket::UnconnectedState; });
    };
    if (newcomerServed) {
        QByteArray received;
        QTRY_VERIFY((received += newcomer->readAll()).startsWith("HTTP/1.1 200 OK"));
        // The one held the longest, of those that may, made room; the
        // others stay.
        QTRY_COMPARE(clients[std::size_t(leaving)]->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(closed(), 1);
        QCOMPARE(m_front->connectionCount(), limits.maxConnections);
        return;
    }
    // A few newcomers wait for room; one more is closed as it comes.
    auto second = connectClient();
    QVERIFY(second);
    second->write(request("/second"));
    auto third = connectClient();
    QVERIFY(third);
    QTRY_COMPARE(third->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(newcomer->state(), QAbstractSocket::ConnectedState);
    QCOMPARE(m_front->connectionCount(), limits.maxConnections);
    QCOMPARE(m_requests.size(), limits.maxConnections);

    // The first connection done with its answer gives its place to the
    // newcomer that waited longest, and every held request is still answered.
    m_held.takeFirst()(m_answer);
    QByteArray received;
    QTRY_VERIFY((received += newcomer->readAll()).startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(m_requests.at(limits.maxConnections).path, QStringLiteral("/newcomer"));
    received.clear();
    QTRY_VERIFY(
        (received += clients.front()->readAll(), clients.front()->state() == QAbstractSocket::UnconnectedState));
    QVERIFY(received.startsWith("HTTP/1.1 200 OK"));
    for (const HttpFront::Respond &respond : std::as_const(m_held))
        respond(m_answer);
    for (std::size_t i = 1; i < clients.size(); ++i) {
        received.clear();
        QTRY_VERIFY((received += clients[i]->readAll()).startsWith("HTTP/1.1 200 OK"));
    }
    received.clear();
    QTRY_VERIFY((received += second->readAll()).startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(m_front->connectionCount(), limits.maxConnections);
}

void HttpFrontTest::answersAClientThatStoppedSending_data()
{
    QTest::addColumn<bool>("answerLater");
    QTest::addRow("answered at once") << false;
    QTest::addRow("answered after the end has arrived") << true;
}

void HttpFrontTest::answersAClientThatStoppedSending()
{
    QFETCH(bool, answerLater);
    m_holdAnswers = answerLater;
    auto client = connectClient();
    QVERIFY(client);
    client->write(request("/x"));
    QVERIFY(client->waitForBytesWritten(2000));
    QVERIFY(shutDownSending(*client));
    QTRY_COMPARE(m_requests.size(), 1);
    if (answerLater) {
        // Another client's whole exchange takes the front through its events
        // after the end of the first client's request has reached it.
        auto other = connectClient();
        QVERIFY(other);
        m_holdAnswers = false;
        other->write(request("/other"));
        QByteArray otherReceived;
        QTRY_VERIFY((otherReceived += other->readAll()).startsWith("HTTP/1.1 200 OK"));
        QCOMPARE(m_held.size(), 1);
        m_held.takeFirst()(QByteArrayLiteral("{\"late\":1}"));
    }
    // The answer comes, then the connection ends.
    QByteArray received;
    QTRY_VERIFY((received += client->readAll(), client->state() == QAbstractSocket::UnconnectedState));
    received += client->readAll();
    QVERIFY2(received.startsWith("HTTP/1.1 200 OK"), received.constData());
    QVERIFY(received.endsWith(answerLater ? QByteArray("{\"late\":1}") : m_answer));
    QTRY_COMPARE(m_front->connectionCount(), 0);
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

void HttpFrontTest::slowHeadsKeepNoSignInOut()
{
    ServiceFixture service;
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    const quint16 port = quint16(QUrl(service.baseUrl()).port());
    // More connections than the service holds, each stopped inside its head.
    const int slow = 200;
    const int slots = HttpLimits().maxConnections;
    std::vector<std::unique_ptr<QTcpSocket>> heads;
    for (int i = 0; i < slow; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(socket->state(), QAbstractSocket::ConnectedState);
        socket->write("GET / HTTP/1.1\r\nX: ");
        heads.push_back(std::move(socket));
    }
    const auto open = [&heads] {
        return std::count_if(heads.cbegin(), heads.cend(),
            [](const auto &socket) { return socket->state() == QAbstractSocket::ConnectedState; });
    };
    QTRY_COMPARE(open(), slots);

    QNetworkAccessManager manager;
    QUrl url(service.baseUrl() + QStringLiteral("/account/login"));
    url.setQuery(QStringLiteral("account=%1&password=%2")
                     .arg(service.adminAccount(), ServiceFixture::passwordDigest(service.adminPassword())));
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 1000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    const QByteArray body = reply->readAll();
    QVERIFY2(body.startsWith("{\"code\":200,"), body.constData());
    QVERIFY(body.contains("\"token\":"));
    // One slow connection made room for it.
    QTRY_COMPARE(open(), slots - 1);
}

void HttpFrontTest::serviceAnswersASignInThatStoppedSending()
{
    ServiceFixture service;
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(QUrl(service.baseUrl()).port()));
    QVERIFY(client.waitForConnected(2000));
    // The password is checked on a worker, long after the end of the request
    // has arrived.
    client.write("GET /account/login?account=" + service.adminAccount().toLatin1() + "&password="
        + ServiceFixture::passwordDigest(service.adminPassword()).toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QVERIFY(client.waitForBytesWritten(2000));
    QVERIFY(shutDownSending(client));
    QByteArray received;
    QTRY_VERIFY((received += client.readAll(), client.state() == QAbstractSocket::UnconnectedState));
    received += client.readAll();
    QVERIFY2(received.startsWith("HTTP/1.1 200 OK"), received.constData());
    QVERIFY2(received.contains("{\"code\":200,"), received.constData());
}

QTEST_GUILESS_MAIN(HttpFrontTest)
#include "test_http_front.moc"
