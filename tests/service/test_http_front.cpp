/*
 * Drives booking::HttpFront over real loopback TCP sockets to check how the server frames
 * requests, which limits it enforces and how connections live and end. The last three tests do the
 * same against the whole service through ServiceFixture. Each test gets a fresh front from init on
 * a port the system picks. Its handler records every HttpRequest in m_requests, then either
 * answers at once with m_answer or, for paths under /later, parks the Respond callback in m_held
 * so the test chooses when that answer goes out. Tests write raw bytes, use QTRY_ macros to wait
 * on the server's counters (connectionCount, waitingCount, bodyBytesHeld), and read replies until
 * the socket closes.
 */
#include "form_decoder.h"
#include "http_front.h"
#include "process_memory.h"
#include "raw_http_client.h"
#include "service_fixture.h"
#include "service_test_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/resource.h>
#include <sys/socket.h>
#endif

using booking::HttpFront;
using booking::HttpLimits;
using booking::HttpRequest;

namespace {

// Limits small enough for a test to pass them, and a timeout short enough to
// see it run out.
HttpLimits testLimits()
{
    HttpLimits limits;
    // The body limit is exactly the 1024 bytes that 'body of exactly the limit' sends. The 8 KiB
    // of connection memory is passed by a 10,000-byte head or target, but not by the 6 KiB padding
    // row.
    limits.maxBodyBytes = 1024;
    limits.connectionMemoryBytes = 8 * 1024;
    limits.maxConnections = 16;
    // One second keeps the tests of connections that hold on quick. A test that needs connections
    // kept longer raises it.
    limits.timeoutSeconds = 1;
    return limits;
}

// Builds a minimal HTTP/1.1 request: GET when there is no body, otherwise POST with a matching
// Content-Length (body "k=v" gives "Content-Length: 3"). extraHeaders must carry their own CRLFs,
// because they are pasted in just before the blank line.
QByteArray request(const QByteArray &path, const QByteArray &extraHeaders = {}, const QByteArray &body = {})
{
    QByteArray out = (body.isEmpty() ? "GET " : "POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders;
    if (!body.isEmpty())
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// What a client sends after a request it meant the server to refuse whole:
// read as a request of its own, it would have been smuggled in.
const QByteArray kSmuggled = QByteArrayLiteral("GET /smuggled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

// Ends what the client sends, keeping the connection open for the answer
// (QTcpSocket itself closes both ways).
bool shutDownSending(QTcpSocket &socket)
{
#ifdef Q_OS_WIN
    // Calls the platform's shutdown on the descriptor QTcpSocket holds. The half-close gives the
    // server end of input while the client can still read the answer.
    return ::shutdown(SOCKET(socket.socketDescriptor()), SD_SEND) == 0;
#else
    return ::shutdown(int(socket.socketDescriptor()), SHUT_WR) == 0;
#endif
}

// Everything the socket receives until the other side closes it.
QByteArray readUntilClosed(QTcpSocket &socket)
{
    QByteArray received;
    // QTRY_VERIFY returns from the enclosing function on failure, so it sits in a lambda that
    // returns void. The comma expression appends whatever has arrived before each state check. The
    // final readAll takes any bytes still buffered after the disconnect.
    [&] { QTRY_VERIFY((received += socket.readAll(), socket.state() == QAbstractSocket::UnconnectedState)); }();
    return received + socket.readAll();
}

} // namespace

// Registers Polling so it can be a QTest data column in answersRequestsWithinTheLimits.
Q_DECLARE_METATYPE(HttpFront::Polling)

// The service's HTTP server as clients meet it: what it refuses and how, what
// its handler gets, the order of answers, and what a client that holds on,
// goes away or never reads costs it.
class HttpFrontTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void refusesWhatItCannotFrame_data();
    void refusesWhatItCannotFrame();
    void givesTheHandlerTheRequestAsSent_data();
    void givesTheHandlerTheRequestAsSent();
    void answersRequestsWithinTheLimits_data();
    void answersRequestsWithinTheLimits();
    void takesOneRequestAtATimeAndAnswersInOrder();
    void aClientGoneMidAnswerIsHarmless_data();
    void aClientGoneMidAnswerIsHarmless();
    void closesConnectionsThatHoldOn_data();
    void closesConnectionsThatHoldOn();
    void boundsTheBodiesHeldTogether();
    void newcomersPastTheLimitWaitForRoom();
    void raisesTheDescriptorLimitToFitItsConnections();
    void answersAClientThatStoppedSending();
    void stopsWithAnswersStillOwed();
    void serviceAnswersInItsEnvelope_data();
    void serviceAnswersInItsEnvelope();
    void serviceRefusesAnOversizedBodyBeforeReadingIt();
    void serviceAnswersASignInThatStoppedSending();

private:
    // Replaces any running front, so a test may restart it after init with other limits or another
    // polling mode.
    void startFront(const HttpLimits &limits, HttpFront::Polling polling = HttpFront::Polling::Best);
    // Returns null if the connection is not made within two seconds; every caller QVERIFYs the
    // result.
    std::unique_ptr<QTcpSocket> connectClient();

    std::unique_ptr<HttpFront> m_front;
    quint16 m_port = 0;
    // Every request the handler got, in arrival order. Tests count it and compare its fields to
    // see what the server passed on.
    QList<HttpRequest> m_requests;
    // Answers to requests whose path starts with "/later", given by the test.
    QList<HttpFront::Respond> m_held;
    // The body of every answer not under /later. Tests swap it for a large body, or a marked one,
    // to tell answers apart.
    QByteArray m_answer;
};

void HttpFrontTest::init()
{
    m_requests.clear();
    m_held.clear();
    // Reset for each test, since several tests replace it.
    m_answer = QByteArrayLiteral("{\"code\":200}");
    startFront(testLimits());
}

void HttpFrontTest::cleanup()
{
    // Respond callbacks taken from this front are dropped before the front itself is destroyed.
    m_held.clear();
    m_front.reset();
}

void HttpFrontTest::startFront(const HttpLimits &limits, HttpFront::Polling polling)
{
    // The old front is destroyed before the new one is built, so only one front listens at a time.
    m_front.reset();
    m_front = std::make_unique<HttpFront>(
        [this](const HttpRequest &request, const HttpFront::Respond &respond) {
            m_requests.append(request);
            if (request.path.startsWith(QLatin1String("/later")))
                m_held.append(respond);
            else
                respond(m_answer);
        },
        limits);
    // The Select rows run the same exchanges through select instead of the best mechanism the
    // platform offers.
    m_front->setPollingForTesting(polling);
    // Port 0 has the system pick a free port. listen returns the chosen port, and 0 fails the
    // QVERIFY below.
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
    // The status line's code.
    QTest::addColumn<QByteArray>("status");

    // Each row's bytes are sent with kSmuggled right behind them. status is the code that the
    // refusal's status line must carry.
    QTest::addRow("bytes that are not HTTP")
        << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) << QByteArray("400");
    QTest::addRow("a method that is no word")
        << QByteArray("G{T /x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << QByteArray("400");
    QTest::addRow("request line without a version") << QByteArray("GET /x\r\n\r\n") << QByteArray("400");
    // A version other than HTTP/1 gets 505 rather than the 400 given for bad syntax.
    QTest::addRow("a version that is not HTTP/1")
        << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << QByteArray("505");
    QTest::addRow("target that is not a path")
        << QByteArray("GET http://elsewhere/x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << QByteArray("400");
    QTest::addRow("target of a blank") << QByteArray("GET /x y HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                                       << QByteArray("400");
    QTest::addRow("a line ended by a bare CR")
        << QByteArray("GET /x HTTP/1.1\rHost: 127.0.0.1\r\r\n\r\n") << QByteArray("400");
    QTest::addRow("a control character in a header")
        << QByteArray("GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nX: a\x01z\r\n\r\n") << QByteArray("400");
    // The line that starts with a blank folds onto the header before it. Refusing the fold means
    // neither of the two readings of Content-Length is ever used.
    QTest::addRow("a line folded onto the one before, hiding a length") << QByteArray(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nX-A: 1\r\n Content-Length: 43\r\n"
        "Content-Length: 2\r\n\r\nab") << QByteArray("400");
    QTest::addRow("two lengths that disagree")
        << QByteArray("POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\nContent-Length: 45\r\n\r\nab")
        << QByteArray("400");
    QTest::addRow("a list of lengths") << QByteArray(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2, 2\r\n\r\nab")
                                       << QByteArray("400");
    QTest::addRow("a length with a sign")
        << QByteArray("POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: +2\r\n\r\nab") << QByteArray("400");
    // Any transfer coding is refused with 501, whether or not a Content-Length comes with it and
    // in either order.
    QTest::addRow("a transfer coding") << QByteArray(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nk=v\r\n0\r\n\r\n")
                                       << QByteArray("501");
    QTest::addRow("a transfer coding beside a length") << QByteArray(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n"
        "0\r\n\r\n") << QByteArray("501");
    QTest::addRow("a transfer coding, then a length") << QByteArray(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 48\r\n\r\n"
        "0\r\n\r\n") << QByteArray("501");
    // The blank before the colon makes the header line itself malformed. That is refused as 400,
    // not treated as a transfer coding.
    QTest::addRow("a transfer coding named with a blank before its colon") << QByteArray(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\nTransfer-Encoding : chunked\r\n\r\n"
        "ab") << QByteArray("400");
    QTest::addRow("chunks badly framed") << QByteArray(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nk=v\r\n0\r\n\r\n")
                                         << QByteArray("501");
    QTest::addRow("a coding besides chunked") << QByteArray(
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nk=v\r\n0\r\n\r\n")
                                              << QByteArray("501");
    // Only two body bytes follow, so the 413 comes from the announced length alone.
    QTest::addRow("announced body over the limit")
        << QByteArray("POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 419430400\r\n\r\nab")
        << QByteArray("413");
    // The head never ends, so the 431 must come once the head passes the connection's memory, with
    // no end of head to wait for.
    QTest::addRow("head over the connection's memory, never ended")
        << QByteArray("GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + QByteArray(10'000, 'a'))
        << QByteArray("431");
    // An overlong target is told apart from an overlong head: it gets 414 rather than 431.
    QTest::addRow("target over the connection's memory")
        << QByteArray("GET /x?" + QByteArray(10'000, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        << QByteArray("414");
    // An upgrade to websocket is refused with 400 instead of the connection being switched.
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
    // The smuggled request arrives in the same write, so it is already in the server's buffer when
    // the refusal is made.
    client->write(sent + kSmuggled);
    const QByteArray received = readUntilClosed(*client);
    // One refusal, and the connection closed after it: nothing that followed
    // was taken as a request, nor anything of the refused one handed on.
    QVERIFY2(received.startsWith(QByteArray("HTTP/1.1 " + status + ' ')), received.constData());
    // No 200 anywhere means kSmuggled was never answered.
    QVERIFY2(!received.contains("HTTP/1.1 200"), received.constData());
    QVERIFY(m_requests.isEmpty());
    // QTRY, because the server closes its side only after the refusal has been written.
    QTRY_COMPARE(m_front->connectionCount(), 0);
}

void HttpFrontTest::givesTheHandlerTheRequestAsSent_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("body");

    // The service decodes queries and bodies itself, "+" as a blank; the
    // server's own decoding must not come first.
    QTest::addRow("a query as it was sent")
        << request("/member/list?searchWords=a+b%2Bc&name=%E5%BC%A0&bad=%zz&bare&k=%C0%AF") << QByteArray("GET")
        << QStringLiteral("/member/list") << QByteArray("searchWords=a+b%2Bc&name=%E5%BC%A0&bad=%zz&bare&k=%C0%AF")
        << QByteArray();
    // Unlike the query, the path is percent-decoded by the server: '%2F' becomes '/' and '%20' a
    // blank.
    QTest::addRow("a path percent-decoded") << request("/a%2Fb%20c?x=1") << QByteArray("GET")
                                            << QStringLiteral("/a/b c") << QByteArray("x=1") << QByteArray();
    QTest::addRow("a form body as it was sent") << request("/setting/create_department",
        "Content-Type: application/x-www-form-urlencoded\r\n", "name=%E5%89%8D+%E5%8F%B0&desc=a%26b+")
                                                << QByteArray("POST") << QStringLiteral("/setting/create_department")
                                                << QByteArray() << QByteArray("name=%E5%89%8D+%E5%8F%B0&desc=a%26b+");
    // The method is passed on by name; the server leaves it to the handler what a PUT means.
    QTest::addRow("a method of another name")
        << QByteArray("PUT /x?y HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << QByteArray("PUT") << QStringLiteral("/x")
        << QByteArray("y") << QByteArray();
}

void HttpFrontTest::givesTheHandlerTheRequestAsSent()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, body);
    auto client = connectClient();
    QVERIFY(client);
    // The extra headers go right after Host. The Authorization value has blanks on both sides, and
    // header() must trim them.
    client->write(sent.replace("Host: 127.0.0.1\r\n", "Host: 127.0.0.1\r\nAuthorization:  tok.en \r\nX-Two: 2\r\n"));
    QTRY_COMPARE(m_requests.size(), 1);
    const HttpRequest &got = m_requests.front();
    QCOMPARE(got.method, method);
    QCOMPARE(got.path, path);
    QCOMPARE(got.query, query);
    QCOMPARE(got.body, body);
    QCOMPARE(got.peer, QHostAddress(QHostAddress::LocalHost));
    // header() is asked with a lower-case name, matching how names are stored.
    QCOMPARE(got.header("authorization"), QByteArray("tok.en"));
    // Names in lower case, in the order they came.
    QCOMPARE(got.headers.at(0).first, QByteArray("host"));
    QCOMPARE(got.headers.at(1).first, QByteArray("authorization"));
    QCOMPARE(got.headers.at(2), qMakePair(QByteArray("x-two"), QByteArray("2")));
    // What the service's forms read of it, as before.
    const booking::FormFields fields = booking::FormFields::decode(method == "GET" ? got.query : got.body);
    if (path == QLatin1String("/member/list")) {
        QCOMPARE(fields.value(QStringLiteral("searchWords")), QStringLiteral("a b+c"));
        QCOMPARE(fields.value(QStringLiteral("name")), QStringLiteral("张"));
        QCOMPARE(fields.value(QStringLiteral("bad")), QStringLiteral("%zz"));
        QCOMPARE(fields.value(QStringLiteral("bare")), QString());
        // "k" is named even though the server handed the query on untouched: '%C0%AF' is refused
        // once FormFields decodes it.
        QCOMPARE(fields.invalidField(), QStringLiteral("k"));
    } else if (method == "POST") {
        QCOMPARE(fields.value(QStringLiteral("name")), QStringLiteral("前 台"));
        QCOMPARE(fields.value(QStringLiteral("desc")), QStringLiteral("a&b "));
    }
}

void HttpFrontTest::answersRequestsWithinTheLimits_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("answers");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QByteArray>("lastBody");
    QTest::addColumn<HttpFront::Polling>("polling");

    // 1024 bytes, exactly maxBodyBytes in testLimits.
    const QByteArray fullBody(1024, 'b');
    // The three rows in this loop run under both polling modes. The rows after it run only under
    // Best.
    for (const HttpFront::Polling polling : {HttpFront::Polling::Best, HttpFront::Polling::Select}) {
        const char *loop = polling == HttpFront::Polling::Best ? "" : ", watched through select";
        QTest::addRow("body of exactly the limit%s", loop)
            << request("/a", {}, fullBody) << 1 << true << fullBody << polling;
        QTest::addRow("two requests on one connection%s", loop)
            << request("/a") + request("/b", {}, "k=v") << 2 << true << QByteArray("k=v") << polling;
        QTest::addRow("the client asks to close%s", loop)
            << request("/a", "Connection: close\r\n") << 1 << false << QByteArray() << polling;
    }
    // Without a Connection header, an HTTP/1.0 request is answered and then closed. With
    // keep-alive it stays open, and either way the answer's status line is HTTP/1.1.
    QTest::addRow("HTTP/1.0 closes unless kept alive")
        << QByteArray("GET /a HTTP/1.0\r\n\r\n") << 1 << false << QByteArray() << HttpFront::Polling::Best;
    QTest::addRow("HTTP/1.0 kept alive") << QByteArray("GET /a HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << 1 << true
                                         << QByteArray() << HttpFront::Polling::Best;
    // The body follows the head at once, without waiting for any interim reply, and must still
    // reach the handler whole.
    QTest::addRow("a client waiting for 100 Continue") << request("/a", "Expect: 100-continue\r\n", "k=v") << 1 << true
                                                       << QByteArray("k=v") << HttpFront::Polling::Best;
    // The 6 KiB of padding plus the rest of the head stays under the 8 KiB of connection memory,
    // so this head is accepted.
    QTest::addRow("a head just within the connection's memory")
        << request("/a", "X-Padding: " + QByteArray(6 * 1024, 'p') + "\r\n") << 1 << true << QByteArray()
        << HttpFront::Polling::Best;
}

void HttpFrontTest::answersRequestsWithinTheLimits()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, answers);
    QFETCH(bool, staysOpen);
    QFETCH(QByteArray, lastBody);
    QFETCH(HttpFront::Polling, polling);
    startFront(testLimits(), polling);
    auto client = connectClient();
    QVERIFY(client);
    client->write(sent);
    QByteArray received;
    // Keeps appending what arrives and retries until the expected number of answers has come.
    QTRY_COMPARE((received += client->readAll()).count("HTTP/1.1 200 OK"), answers);
    // Each answer's body is m_answer, so the stream read so far ends with it.
    QVERIFY(received.endsWith(m_answer));
    QVERIFY(received.contains("Content-Type: application/json; charset=utf-8\r\n"));
    QCOMPARE(m_requests.size(), answers);
    QCOMPARE(m_requests.last().body, lastBody);
    QCOMPARE(m_requests.last().peer, QHostAddress(QHostAddress::LocalHost));
    if (staysOpen) {
        // Another request on the same connection is answered too.
        client->write(request("/again"));
        QTRY_COMPARE((received += client->readAll()).count("HTTP/1.1 200 OK"), answers + 1);
        QCOMPARE(client->state(), QAbstractSocket::ConnectedState);
    } else {
        QVERIFY(received.contains("Connection: close"));
        // QTRY, because the close follows the answer rather than coming with it.
        QTRY_COMPARE(client->state(), QAbstractSocket::UnconnectedState);
    }
}

void HttpFrontTest::takesOneRequestAtATimeAndAnswersInOrder()
{
    auto client = connectClient();
    QVERIFY(client);
    // Both requests go in one write. The first is held under /later, so the second must wait
    // behind it on the same connection.
    client->write(request("/later/first") + request("/second"));
    QTRY_COMPARE(m_requests.size(), 1);
    // Another client's whole exchange takes the server through its events
    // after the second request has reached it: it waits, unread, for the
    // first one's answer.
    const QByteArray other = askOnNewConnection(m_port, request("/other"), 5'000);
    QVERIFY(other.startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(m_requests.size(), 2);
    QCOMPARE(m_requests.at(1).path, QStringLiteral("/other"));
    // One answer, for /later/first, is still owed. /second has not reached the handler.
    QCOMPARE(m_front->waitingCount(), 1);

    // m_answer changes before the first answer is released. /second is handled only afterwards and
    // gets {"n":2}, so the order of the two bodies in the stream shows the order of the answers.
    m_answer = QByteArrayLiteral("{\"n\":2}");
    m_held.takeFirst()(QByteArrayLiteral("{\"n\":1}"));
    QTRY_COMPARE(m_requests.size(), 3);
    QCOMPARE(m_requests.at(2).path, QStringLiteral("/second"));
    QByteArray received;
    QTRY_VERIFY((received += client->readAll()).endsWith("{\"n\":2}"));
    QVERIFY(received.indexOf("{\"n\":1}") < received.indexOf("{\"n\":2}"));
    QCOMPARE(m_front->waitingCount(), 0);
}

void HttpFrontTest::aClientGoneMidAnswerIsHarmless_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::addRow("gone while its answer is worked out") << QStringLiteral("while owed");
    QTest::addRow("gone partway through a long answer") << QStringLiteral("partway");
    QTest::addRow("reset right after its request") << QStringLiteral("reset");
}

void HttpFrontTest::aClientGoneMidAnswerIsHarmless()
{
    QFETCH(QString, leaving);
    auto client = connectClient();
    QVERIFY(client);
    if (leaving == QLatin1String("while owed")) {
        client->write(request("/later"));
        QTRY_COMPARE(m_front->waitingCount(), 1);
        // abort resets the connection at once, while its answer is still owed.
        client->abort();
        // The answer comes once the client is gone, and goes nowhere.
        m_held.takeFirst()(QByteArrayLiteral("{\"late\":1}"));
        // Answering clears the owed entry even though there is nowhere to write it.
        QCOMPARE(m_front->waitingCount(), 0);
    } else if (leaving == QLatin1String("partway")) {
        m_answer = QByteArray(32 * 1024 * 1024, 'x'); // more than the sockets' buffers hold
        client->write(request("/long"));
        // Part of the answer has arrived, so the server is in the middle of writing when the
        // client aborts.
        QTRY_VERIFY(client->bytesAvailable() > 0);
        client->abort();
        // Restored so that the answer to /next, checked against m_answer below, is small again.
        m_answer = QByteArrayLiteral("{\"code\":200}");
    } else {
        client->write(request("/x"));
        // The request is fully sent before the abort, so the server may see the request and the
        // reset close together.
        QVERIFY(client->waitForBytesWritten(2000));
        client->abort();
    }
    // Every way of leaving must end with no connection left on the server.
    QTRY_COMPARE(m_front->connectionCount(), 0);
    // The server goes on answering others.
    const QByteArray next = askOnNewConnection(m_port, request("/next"), 5'000);
    QVERIFY2(next.startsWith("HTTP/1.1 200 OK"), next.constData());
    QVERIFY(next.endsWith(m_answer));
}

void HttpFrontTest::closesConnectionsThatHoldOn_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addRow("silent after connecting") << QStringLiteral("silent");
    QTest::addRow("silent partway through its head") << QStringLiteral("half a head");
    QTest::addRow("idle after an answer") << QStringLiteral("idle");
    QTest::addRow("never reading its answer") << QStringLiteral("unread");
    QTest::addRow("trickling a head past the connection's memory") << QStringLiteral("trickle");
}

void HttpFrontTest::closesConnectionsThatHoldOn()
{
    QFETCH(QString, behaviour);
    if (behaviour == QLatin1String("unread"))
        m_answer = QByteArray(32 * 1024 * 1024, 'x'); // more than the sockets' buffers hold
    auto client = connectClient();
    QVERIFY(client);
    // Waits until the server has accepted the connection, so a count of 0 later can only come from
    // the server closing it.
    QTRY_COMPARE(m_front->connectionCount(), 1);
    // Reads nothing beyond one byte: what the client does not take stays with the service.
    client->setReadBufferSize(1);
    QTimer trickle;
    if (behaviour == QLatin1String("trickle")) {
        // Each byte comes well within the timeout, so only the head's bound ends it.
        client->write("GET /x HTTP/1.1\r\nX-Padding: ");
        connect(&trickle, &QTimer::timeout, client.get(), [&] { client->write(QByteArray(64, 'a')); });
        // 64 bytes every 2 ms passes the 8 KiB of connection memory in about 256 ms. That is well
        // inside the one-second timeout, so the timeout never fires between bytes.
        trickle.start(2);
    } else if (behaviour == QLatin1String("half a head")) {
        client->write("GET /x HTTP/1.1\r\nHost: 12");
    } else if (behaviour != QLatin1String("silent")) {
        client->write(request("/x"));
        // The idle and unread cases wait until the request is handled, then leave the timeout to
        // run.
        QTRY_COMPARE(m_requests.size(), 1);
    }
    // In every case the server must close the connection itself, since the client never closes it.
    QTRY_COMPARE(m_front->connectionCount(), 0);
    trickle.stop();
    // 0 lifts the one-byte bound so that readUntilClosed can drain what is left.
    client->setReadBufferSize(0);
    // (The 431 that ends the trickle may not reach it: its socket is closed
    // with the client's bytes unread, which resets the connection.)
    readUntilClosed(*client);
    // Only the idle and unread cases sent a whole request. In the others the handler must have
    // seen nothing.
    if (behaviour != QLatin1String("idle") && behaviour != QLatin1String("unread"))
        QVERIFY(m_requests.isEmpty());
}

void HttpFrontTest::boundsTheBodiesHeldTogether()
{
    HttpLimits limits = testLimits();
    // 1500 leaves room for one 1000-byte body but not for two.
    limits.maxBodyBytesHeld = 1500;
    startFront(limits);
    const QByteArray body(1000, 'b');
    const QByteArray head = "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\n";
    auto first = connectClient();
    QVERIFY(first);
    // 900 of the 1000 announced bytes, so the body stays incomplete and stays held.
    first->write(head + body.first(900));
    QTRY_COMPARE(m_front->bodyBytesHeld(), qsizetype(900));
    // A second body would take them past the bound: its connection ends.
    auto second = connectClient();
    QVERIFY(second);
    // Another 900 bytes would make 1800 held, past the bound of 1500.
    second->write(head + body.first(900));
    const QByteArray refused = readUntilClosed(*second);
    QVERIFY2(!refused.contains("HTTP/1.1 200"), refused.constData());
    // The refused connection's bytes did not add to the count.
    QCOMPARE(m_front->bodyBytesHeld(), qsizetype(900));
    // The first one's body, once whole, is answered and no longer held.
    first->write(body.mid(900));
    QByteArray received;
    QTRY_VERIFY((received += first->readAll()).startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests.front().body, body);
    QTRY_COMPARE(m_front->bodyBytesHeld(), qsizetype(0));
    // With nothing held any more, a whole 1000-byte body fits again.
    const QByteArray third = askOnNewConnection(m_port, head + body, 5'000);
    QVERIFY2(third.startsWith("HTTP/1.1 200 OK"), third.constData());
}

void HttpFrontTest::newcomersPastTheLimitWaitForRoom()
{
    HttpLimits limits = testLimits();
    // Three connections, and a timeout long enough that none closes for being idle while the test
    // runs.
    limits.maxConnections = 3;
    limits.timeoutSeconds = 60;
    startFront(limits);
    QCOMPARE(m_front->connectionLimit(), 3);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < limits.maxConnections; ++i) {
        held.push_back(connectClient());
        QVERIFY(held.back());
        QTRY_COMPARE(m_front->connectionCount(), i + 1);
    }
    // The system takes the newcomer in and the server leaves it there,
    // unread, until a connection closes.
    auto newcomer = connectClient();
    QVERIFY(newcomer);
    newcomer->write(request("/newcomer"));
    // Gets nothing within 500 ms: a connection past the limit is not served either.
    const QByteArray other = askOnNewConnection(m_port, request("/other"), 500);
    QVERIFY2(other.isEmpty(), other.constData());
    QVERIFY(m_requests.isEmpty());
    QCOMPARE(m_front->connectionCount(), limits.maxConnections);
    // Freeing one slot lets the server take the newcomer and answer the request it had already
    // sent.
    held.front()->abort();
    QByteArray received;
    QTRY_VERIFY((received += newcomer->readAll()).startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(m_requests.front().path, QStringLiteral("/newcomer"));
}

void HttpFrontTest::raisesTheDescriptorLimitToFitItsConnections()
{
#ifdef Q_OS_UNIX
    // Started as most programs are, with a soft limit of 1024 descriptors.
    rlimit limit {};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlim_t hard = limit.rlim_max;
    // Needs 4096 connections plus 256 more descriptors under the hard limit; with fewer the test
    // is skipped.
    if (hard < 4096 + 256)
        QSKIP("the system lets this process hold too few descriptors for the service's connections");
    // Lowers only the soft limit and keeps the hard one, which the front is expected to raise the
    // soft limit towards.
    limit.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
    HttpLimits limits;
    limits.maxConnections = 4096;
    startFront(limits);
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The soft limit ends at the hard one, not just at the 4096 the connections need.
    QCOMPARE(limit.rlim_cur, hard);
    QCOMPARE(m_front->connectionLimit(), 4096);
#else
    QSKIP("no limit of descriptors to raise here");
#endif
}

void HttpFrontTest::answersAClientThatStoppedSending()
{
    auto client = connectClient();
    QVERIFY(client);
    client->write(request("/x"));
    // The request must be out before the half-close, so the server gets the request and then end
    // of input.
    QVERIFY(client->waitForBytesWritten(2000));
    QVERIFY(shutDownSending(*client));
    // The answer comes, then the connection ends.
    const QByteArray received = readUntilClosed(*client);
    QVERIFY2(received.startsWith("HTTP/1.1 200 OK"), received.constData());
    QVERIFY(received.endsWith(m_answer));
    QCOMPARE(m_requests.size(), 1);
    QTRY_COMPARE(m_front->connectionCount(), 0);
}

void HttpFrontTest::stopsWithAnswersStillOwed()
{
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(connectClient());
        QVERIFY(clients.back());
        // Each of the three clients is owed a held /later answer.
        clients.back()->write(request("/later"));
    }
    QTRY_COMPARE(m_front->waitingCount(), 3);
    // close ends every connection without sending the owed answers.
    m_front->close();
    for (const auto &client : clients)
        QVERIFY(readUntilClosed(*client).isEmpty());
    QCOMPARE(m_front->connectionCount(), 0);
    QCOMPARE(m_front->waitingCount(), 0);
    // An answer given after the stop goes nowhere.
    for (const HttpFront::Respond &respond : std::as_const(m_held))
        respond(m_answer);
}

void HttpFrontTest::serviceAnswersInItsEnvelope_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("contentType");

    // Every answer from the service is JSON in this charset, except the image.
    const QByteArray json("application/json; charset=utf-8");
    QTest::addRow("an unknown path") << request("/nowhere") << 404 << json;
    QTest::addRow("a wrong method") << request("/account/login", {}, "a=b") << 405 << json;
    QTest::addRow("no token") << request("/setting/get_payment_pattern") << 401 << json;
    QTest::addRow("a key left out") << request("/account/login?account=13800138000") << 400 << json;
    QTest::addRow("a value that is no UTF-8") << request("/account/login?account=%C0%AF&password=x") << 400 << json;
    // Code 0 marks the one row with no JSON envelope to check.
    QTest::addRow("the promotional image") << request("/home/promotion.svg") << 0 << QByteArray("image/svg+xml");
}

void HttpFrontTest::serviceAnswersInItsEnvelope()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, code);
    QFETCH(QByteArray, contentType);
    ServiceFixture service;
    service.setAreaDemoData(false);
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    const QByteArray answer = askOnNewConnection(service.service().port(), sent, 10'000);
    // The head ends at the first blank line. first(headEnd + 2) keeps the last header's CRLF, so
    // each header can be matched with CRLF on both sides.
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    QVERIFY2(headEnd > 0, answer.constData());
    const QByteArray head = answer.first(headEnd + 2);
    const QByteArray body = bodyOf(answer);
    // Every answer has status 200; what went wrong is the envelope's.
    QVERIFY2(head.startsWith("HTTP/1.1 200 OK\r\n"), head.constData());
    QVERIFY2(head.contains(QByteArray("\r\nContent-Type: " + contentType + "\r\n")), head.constData());
    // Content-Length must equal the bytes after the head, so the body is neither cut short nor
    // followed by extra bytes.
    QVERIFY2(
        head.contains(QByteArray("\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n")), head.constData());
    if (code == 0) {
        QVERIFY(body.contains("<svg"));
        return;
    }
    const Json reply = Json::parse(body.begin(), body.end(), nullptr, false);
    QCOMPARE(codeOf(reply), code);
    QVERIFY(!infoText(reply).isEmpty());
}

void HttpFrontTest::serviceRefusesAnOversizedBodyBeforeReadingIt()
{
    ServiceFixture service;
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, service.service().port());
    QVERIFY(client.waitForConnected(2000));

    // 400 MB announced, then sent as fast as the service takes it.
    const qint64 before = residentBytes();
    client.write("POST /account/register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                 "application/x-www-form-urlencoded\r\nContent-Length: 419430400\r\n\r\n");
    const QByteArray chunk(1024 * 1024, 'a');
    qint64 pushed = 0;
    QElapsedTimer clock;
    clock.start();
    // Writes a new megabyte only when less than one is still queued, which keeps the client's own
    // buffer small. The loop stops once the service closes the connection, 256 MB have been
    // pushed, or ten seconds have passed.
    while (
        client.state() == QAbstractSocket::ConnectedState && pushed < 256 * chunk.size() && !clock.hasExpired(10000)) {
        if (client.bytesToWrite() < chunk.size()) {
            client.write(chunk);
            pushed += chunk.size();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The loop must have ended because the service closed the connection, not because of the byte
    // count or the clock.
    QCOMPARE(client.state(), QAbstractSocket::UnconnectedState);
    // Cut off at the head: what got through is what the sockets' buffers
    // hold, and the service's memory did not grow with the body.
    QVERIFY2(pushed < 64 * chunk.size(), qPrintable(QString::number(pushed)));
    QVERIFY2(residentBytes() - before < 32 * chunk.size(), qPrintable(QString::number(residentBytes() - before)));
}

void HttpFrontTest::serviceAnswersASignInThatStoppedSending()
{
    ServiceFixture service;
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, service.service().port());
    QVERIFY(client.waitForConnected(2000));
    // The password is checked on a worker, after the end of the request has
    // arrived. (The server reads that end before it sends an answer given
    // later when other connections keep it busy meanwhile, and closes the
    // connection unanswered; here nothing else goes on.)
    client.write("GET /account/login?account=" + service.adminAccount().toLatin1() + "&password="
        + ServiceFixture::passwordDigest(service.adminPassword()).toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QVERIFY(client.waitForBytesWritten(2000));
    // Half-closes right after the request, so the answer has to be sent after end of input has
    // arrived.
    QVERIFY(shutDownSending(client));
    const QByteArray received = readUntilClosed(client);
    QVERIFY2(received.startsWith("HTTP/1.1 200 OK"), received.constData());
    // Code 200 inside the envelope shows that the sign-in itself succeeded, not only that HTTP
    // answered.
    QVERIFY2(received.contains("{\"code\":200,"), received.constData());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, whose event loop the sockets and the QTRY_ waits
// need.
QTEST_GUILESS_MAIN(HttpFrontTest)
#include "test_http_front.moc"
