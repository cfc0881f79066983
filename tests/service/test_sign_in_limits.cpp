#include "service_fixture.h"
#include "service_test_client.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

const QString kAdminEmail = QStringLiteral("admin@korvel.example");
const QString kBusy = QStringLiteral("登录请求过多，请稍后再试");
const QString kWrong = QStringLiteral("账号或密码错误");
const QString kSlowed = QStringLiteral("登录失败次数过多，请%1秒后再试");

QByteArray signInRequest(const QString &account, const QString &password)
{
    return "GET /account/login?account=" + QUrl::toPercentEncoding(account)
        + "&password=" + ServiceTestClient::digest(password).toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Takes one answer off the front of `input`: its body, or a null array while
// it has not arrived whole.
QByteArray takeAnswer(QByteArray &input)
{
    const qsizetype headEnd = input.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return {};
    const QByteArray head = input.first(headEnd).toLower();
    const qsizetype field = head.indexOf("content-length:");
    const qsizetype length = field < 0 ? 0 : head.mid(field + 15).split('\r').first().trimmed().toLongLong();
    if (input.size() < headEnd + 4 + length)
        return {};
    QByteArray body = input.mid(headEnd + 4, length);
    input.remove(0, headEnd + 4 + length);
    return body.isNull() ? QByteArray("") : body;
}

// Sign-ins of made-up accounts sent back to back over many keep-alive
// connections, from a thread of its own as an outside client would; a
// connection the service closes is opened again at once. It stops when told,
// or by itself after a minute or a million requests.
class SignInFlood : public QObject {
public:
    SignInFlood(quint16 port, int connections) : m_port(port), m_connections(connections) { }

    // On the flood's thread.
    void begin()
    {
        auto *deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this] { m_stopped = true; });
        deadline->start(60'000);
        for (int i = 0; i < m_connections; ++i)
            open();
    }
    void end()
    {
        m_stopped = true;
        qDeleteAll(children());
    }

    std::atomic<int> answers = 0;
    // Answered at once with the envelope that tells the client to try later.
    std::atomic<int> busy = 0;
    std::atomic<int> reopened = 0;

private:
    void open()
    {
        auto *socket = new QTcpSocket(this);
        auto input = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::connected, this, [this, socket] { send(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, input] {
            input->append(socket->readAll());
            for (QByteArray body = takeAnswer(*input); !body.isNull(); body = takeAnswer(*input)) {
                ++answers;
                const Json reply = Json::parse(body.begin(), body.end(), nullptr, false);
                if (codeOf(reply) == 429 && infoText(reply) == kBusy)
                    ++busy;
                send(socket);
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            if (!m_stopped) {
                ++reopened;
                open();
            }
        });
        socket->connectToHost(QHostAddress::LocalHost, m_port);
    }
    void send(QTcpSocket *socket)
    {
        if (m_stopped || ++m_sent > 1'000'000)
            return;
        socket->write(
            signInRequest(QStringLiteral("139%1").arg(m_sent, 8, 10, QLatin1Char('0')), QStringLiteral("guess")));
    }

    const quint16 m_port;
    const int m_connections;
    int m_sent = 0;
    bool m_stopped = false;
};

// What a new connection got for `request`: the body of the answer, or a null
// array when the connection was closed (or stayed silent for `boundMs`)
// without one. The event loop runs meanwhile, as the service's own would.
QByteArray askOnNewConnection(quint16 port, const QByteArray &request, int boundMs, qint64 *elapsedMs)
{
    QTcpSocket socket;
    QByteArray input;
    QByteArray body;
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        input.append(socket.readAll());
        body = takeAnswer(input);
        if (!body.isNull())
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    bound.start(boundMs);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    *elapsedMs = clock.elapsed();
    return body;
}

} // namespace

// How the service limits sign-ins: per person, and against floods.
class SignInLimitsTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void failuresCountPerPerson_data();
    void failuresCountPerPerson();
    void aFullQueueRefusesSignInsAtOnce();
    void aFloodOfSignInsLeavesTheServiceOpen();

private:
    Json signInReply(const QString &account, const QString &password);

    QSemaphore m_hashingGate;
};

void SignInLimitsTest::init()
{
    startService();
}

void SignInLimitsTest::cleanup()
{
    // A test that failed while holding checks back lets them go first.
    m_hashingGate.release(1000);
    if (m_fixture)
        m_fixture->service().setBeforeHashingForTesting({});
    stopService();
    m_hashingGate.acquire(m_hashingGate.available());
}

Json SignInLimitsTest::signInReply(const QString &account, const QString &password)
{
    return m_client->get(QStringLiteral("/account/login"),
        {{QStringLiteral("account"), account}, {QStringLiteral("password"), ServiceTestClient::digest(password)}});
}

void SignInLimitsTest::failuresCountPerPerson_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("samePerson");
    const QString mobile = QStringLiteral("13800138000");
    QTest::addRow("mobile, then e-mail") << mobile << kAdminEmail << true;
    QTest::addRow("e-mail, then mobile") << kAdminEmail << mobile << true;
    QTest::addRow("e-mail in capitals, then e-mail") << QStringLiteral("ADMIN@Korvel.EXAMPLE") << kAdminEmail << true;
    QTest::addRow("mobile, then e-mail in capitals") << mobile << QStringLiteral("Admin@KORVEL.example") << true;
    QTest::addRow("a name of nobody, then the same in capitals")
        << QStringLiteral("nobody@korvel.example") << QStringLiteral("NOBODY@korvel.example") << true;
    QTest::addRow("two names of nobody") << QStringLiteral("13900000001") << QStringLiteral("13900000002") << false;
    QTest::addRow("a name of nobody, then the employee") << QStringLiteral("13900000001") << mobile << false;
    QTest::addRow("the employee, then a name of nobody") << kAdminEmail << QStringLiteral("13900000001") << false;
}

void SignInLimitsTest::failuresCountPerPerson()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, samePerson);
    QCOMPARE(m_fixture->adminAccount(), QStringLiteral("13800138000"));
    const QString wrong = QStringLiteral("wrong-password");
    // Five failures in all, the free ones of a single person.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(infoText(signInReply(first, wrong)), kWrong);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(infoText(signInReply(second, wrong)), kWrong);
    if (!samePerson) {
        // Each was slowed on its own, and neither is yet.
        QCOMPARE(infoText(signInReply(first, wrong)), kWrong);
        QCOMPARE(infoText(signInReply(second, wrong)), kWrong);
        return;
    }
    const Json refused = signInReply(first, m_fixture->adminPassword());
    QCOMPARE(codeOf(refused), 429);
    QCOMPARE(infoText(refused), kSlowed.arg(1));
    QCOMPARE(infoText(signInReply(second, wrong)), kSlowed.arg(1));
    // One wait, doubled by a failure whichever way the account is typed.
    m_now = m_now.addSecs(1);
    QCOMPARE(infoText(signInReply(second, wrong)), kWrong);
    QCOMPARE(infoText(signInReply(first, wrong)), kSlowed.arg(2));
    m_now = m_now.addSecs(2);
    if (first.contains(QLatin1String("nobody")))
        return;
    // A success clears it for every way of typing the account.
    QCOMPARE(codeOf(signInReply(second, m_fixture->adminPassword())), 200);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(infoText(signInReply(i % 2 ? first : second, wrong)), kWrong);
}

void SignInLimitsTest::aFullQueueRefusesSignInsAtOnce()
{
    // Room for four checks, two of them for names that match nobody; every
    // check waits at the gate until the test opens it (or cleanup() does).
    m_fixture->service().setPasswordQueueForTesting(4);
    m_fixture->service().setBeforeHashingForTesting([this] { m_hashingGate.acquire(); });
    QNetworkAccessManager manager;
    std::vector<std::unique_ptr<QNetworkReply>> waiting;
    const auto sendWaiting = [&](const QString &account, const QString &password) {
        QUrl url(m_fixture->baseUrl() + QStringLiteral("/account/login"));
        url.setQuery(QStringLiteral("account=%1&password=%2").arg(account, ServiceTestClient::digest(password)));
        waiting.emplace_back(manager.get(QNetworkRequest(url)));
    };
    const QString wrong = QStringLiteral("wrong-password");
    const QString stranger = QStringLiteral("13900000003");
    sendWaiting(QStringLiteral("13900000001"), wrong);
    QTRY_COMPARE(m_fixture->service().passwordChecksPending(), 1);
    sendWaiting(QStringLiteral("13900000002"), wrong);
    QTRY_COMPARE(m_fixture->service().passwordChecksPending(), 2);

    // Names of nobody have had their share: refused at once, in an envelope
    // the client shows, and counted as no failure.
    for (int i = 0; i < 6; ++i) {
        const Json busy = signInReply(stranger, wrong);
        QCOMPARE(m_client->lastHttpStatus(), 200);
        QCOMPARE(codeOf(busy), 429);
        QCOMPARE(infoText(busy), kBusy);
    }
    QCOMPARE(m_fixture->service().passwordChecksPending(), 2);
    // The staff's sign-ins still find room...
    sendWaiting(m_fixture->adminAccount(), wrong);
    QTRY_COMPARE(m_fixture->service().passwordChecksPending(), 3);
    sendWaiting(kAdminEmail, m_fixture->adminPassword());
    QTRY_COMPARE(m_fixture->service().passwordChecksPending(), 4);
    // ...until the queue is full.
    QCOMPARE(infoText(signInReply(m_fixture->adminAccount(), m_fixture->adminPassword())), kBusy);

    m_hashingGate.release(100);
    const QList<int> codes = {400, 400, 400, 200};
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        QTRY_VERIFY(waiting[i]->isFinished());
        const QByteArray body = waiting[i]->readAll();
        QCOMPARE(codeOf(Json::parse(body.begin(), body.end(), nullptr, false)), codes.at(qsizetype(i)));
    }
    QCOMPARE(m_fixture->service().passwordChecksPending(), 0);
    // The refused attempts left the stranger all its free failures.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(infoText(signInReply(stranger, wrong)), kWrong);
    QCOMPARE(infoText(signInReply(stranger, wrong)), kSlowed.arg(1));
}

void SignInLimitsTest::aFloodOfSignInsLeavesTheServiceOpen()
{
    // Passwords cost what they cost in use, so the checks pile up as they
    // would; the service's own clock.
    ServiceFixture service;
    service.setAreaDemoData(false);
    service.setPasswordCost(booking::PasswordHash::Cost::Interactive);
    QString error;
    QVERIFY2(service.start(&error), qPrintable(error));
    ServiceTestClient client(service.baseUrl());
    const QByteArray token = client.signIn(service.adminAccount(), service.adminPassword());
    QVERIFY(!token.isEmpty());
    const quint16 port = service.service().port();

    QThread thread;
    SignInFlood flood(port, 128);
    flood.moveToThread(&thread);
    thread.start();
    const auto stopFlood = qScopeGuard([&] {
        QMetaObject::invokeMethod(
            &flood, [&flood] { flood.end(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    });
    QMetaObject::invokeMethod(&flood, [&flood] { flood.begin(); });
    // Every slot is taken and the checks' queue is full.
    QTRY_VERIFY(flood.busy.load() >= 1000);

    // Requests with a token, each from a new connection, are all answered,
    // and soon: they never wait for the workers, and no connection makes
    // room before its request is read.
    const int newcomers = 87;
    const int boundMs = 10'000;
    const qint64 promptMs = 1'000;
    const QByteArray listRequest
        = "GET /setting/get_payment_pattern HTTP/1.1\r\nHost: 127.0.0.1\r\nauthorization: " + token + "\r\n\r\n";
    std::vector<qint64> times;
    int closed = 0;
    for (int i = 0; i < newcomers; ++i) {
        qint64 elapsed = 0;
        const QByteArray body = askOnNewConnection(port, listRequest, boundMs, &elapsed);
        const Json reply = Json::parse(body.begin(), body.end(), nullptr, false);
        if (codeOf(reply) == 200)
            times.push_back(elapsed);
        else
            ++closed;
    }
    std::sort(times.begin(), times.end());
    qInfo("newcomers with a token: %d answered, %d closed or unanswered; median %lld ms, slowest %lld ms",
        int(times.size()), closed, times.empty() ? -1LL : times[times.size() / 2], times.empty() ? -1LL : times.back());
    QCOMPARE(closed, 0);
    QVERIFY2(times.back() <= promptMs, qPrintable(QStringLiteral("slowest answer %1 ms").arg(times.back())));

    // The administrator gets in within a few tries, each answered at once
    // when it does not.
    int tries = 0;
    QByteArray signedIn;
    while (signedIn.isEmpty() && tries < 5) {
        ++tries;
        qint64 elapsed = 0;
        const QByteArray body = askOnNewConnection(
            port, signInRequest(service.adminAccount(), service.adminPassword()), boundMs, &elapsed);
        const Json reply = Json::parse(body.begin(), body.end(), nullptr, false);
        qInfo("sign-in try %d: code %d in %lld ms", tries, codeOf(reply), elapsed);
        if (codeOf(reply) == 200)
            signedIn = body;
        else
            QCOMPARE(infoText(reply), kBusy);
    }
    QVERIFY2(!signedIn.isEmpty(), "no sign-in got through the flood");
    qInfo("flood: %d answers, %d of them busy, %d connections opened again", flood.answers.load(), flood.busy.load(),
        flood.reopened.load());
}

QTEST_GUILESS_MAIN(SignInLimitsTest)
#include "test_sign_in_limits.moc"
