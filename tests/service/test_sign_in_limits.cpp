#include "service_fixture.h"
#include "service_test_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

const QString kAdminEmail = QStringLiteral("admin@korvel.example");
const QString kBusy = QStringLiteral("登录请求过多，请稍后再试");
const QString kWrong = QStringLiteral("账号或密码错误");
const QString kSlowed = QStringLiteral("登录失败次数过多，请%1秒后再试");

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

QTEST_GUILESS_MAIN(SignInLimitsTest)
#include "test_sign_in_limits.moc"
