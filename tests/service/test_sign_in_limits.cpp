#include "connection_flood.h"
#include "password_queue.h"
#include "raw_http_client.h"
#include "service_fixture.h"
#include "service_test_client.h"

#include <QTest>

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
    void theQueueSharesItsRoom_data();
    void theQueueSharesItsRoom();
    void oneCheckAtATimePerPerson_data();
    void oneCheckAtATimePerPerson();
    void aFullQueueRefusesSignInsAtOnce();
    void oneOrganisationsFloodLeavesOthersAPlace_data();
    void oneOrganisationsFloodLeavesOthersAPlace();

private:
    // A sign-in on a new connection, answered while the test goes on.
    std::unique_ptr<AwaitedAnswer> signInLater(const QString &account, const QString &password)
    {
        return std::make_unique<AwaitedAnswer>(m_fixture->service().port(), signInRequest(account, password));
    }
};

void SignInLimitsTest::init()
{
    startService();
}

void SignInLimitsTest::cleanup()
{
    stopService();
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
        QCOMPARE(infoText(m_client->signInReply(first, wrong)), kWrong);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(infoText(m_client->signInReply(second, wrong)), kWrong);
    if (!samePerson) {
        // Each was slowed on its own, and neither is yet.
        QCOMPARE(infoText(m_client->signInReply(first, wrong)), kWrong);
        QCOMPARE(infoText(m_client->signInReply(second, wrong)), kWrong);
        return;
    }
    const Json refused = m_client->signInReply(first, m_fixture->adminPassword());
    QCOMPARE(codeOf(refused), 429);
    QCOMPARE(infoText(refused), kSlowed.arg(1));
    QCOMPARE(infoText(m_client->signInReply(second, wrong)), kSlowed.arg(1));
    // One wait, doubled by a failure whichever way the account is typed.
    m_now = m_now.addSecs(1);
    QCOMPARE(infoText(m_client->signInReply(second, wrong)), kWrong);
    QCOMPARE(infoText(m_client->signInReply(first, wrong)), kSlowed.arg(2));
    m_now = m_now.addSecs(2);
    if (first.contains(QLatin1String("nobody")))
        return;
    // A success clears it for every way of typing the account.
    QCOMPARE(codeOf(m_client->signInReply(second, m_fixture->adminPassword())), 200);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(infoText(m_client->signInReply(i % 2 ? first : second, wrong)), kWrong);
}

void SignInLimitsTest::theQueueSharesItsRoom_data()
{
    // Steps in order: "<group>/<holder>" taken ("+") or refused ("-"), or
    // given back ("^"); a group is an organisation's id, "n" the names that
    // match nobody, "r" the registrations; an empty holder may be in twice.
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QString>("steps");
    QTest::addRow("one employee at a time") << 8 << "1/a+ 1/a- 1/b+";
    QTest::addRow("an employee again once the check is answered") << 8 << "1/a+ ^1/a 1/a+";
    QTest::addRow("one registration or reset of an address at a time") << 8 << "r/x+ r/x- 1/y+ 1/y-";
    QTest::addRow("an organisation holds half") << 8 << "1/a+ 1/b+ 1/c+ 1/d+ 1/e- 2/a+";
    QTest::addRow("names of nobody hold half") << 8 << "n/a+ n/b+ n/c+ n/d+ n/e- 1/a+";
    QTest::addRow("registrations hold half") << 8 << "r/a+ r/b+ r/c+ r/d+ r/e- n/a+";
    QTest::addRow("passwords the staff give, in their organisation's half") << 8 << "1/+ 1/+ 1/+ 1/+ 1/- 2/+";
    QTest::addRow("a place given back is free again") << 8 << "1/a+ 1/b+ 1/c+ 1/d+ 1/e- ^1/b 1/e+";
    QTest::addRow("two floods leave a third group its place")
        << 8 << "1/a+ 1/b+ 1/c+ n/a+ n/b+ n/c+ 1/d- n/d- 2/a+ 3/a+ 4/a-";
    QTest::addRow("a group that holds nothing finds a place while one is free")
        << 8 << "1/a+ 1/b+ 1/c+ 1/d+ n/a+ n/b+ n/c- 2/a+ 2/b- 3/a+ 4/a-";
    QTest::addRow("the least queue") << 2 << "1/a+ 1/b- n/a+ r/a-";
}

void SignInLimitsTest::theQueueSharesItsRoom()
{
    QFETCH(int, capacity);
    QFETCH(QString, steps);
    using booking::PasswordQueue;
    PasswordQueue queue;
    queue.setCapacity(capacity);
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const bool back = step.startsWith(QLatin1Char('^'));
        const QString work = back ? step.mid(1) : step.chopped(1);
        const QString group = work.section(QLatin1Char('/'), 0, 0);
        const PasswordQueue::Ticket ticket {group == u"n" ? PasswordQueue::kNamesOfNobody
                : group == u"r"                           ? PasswordQueue::kNewOrganisations
                                                          : group.toLongLong(),
            work.endsWith(QLatin1Char('/')) ? QString() : work};
        if (back) {
            queue.giveBack(ticket);
            continue;
        }
        const bool room = step.endsWith(QLatin1Char('+'));
        QVERIFY2(queue.hasRoom(ticket) == room, qPrintable(step));
        if (room)
            queue.take(ticket);
    }
}

void SignInLimitsTest::oneCheckAtATimePerPerson_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("samePerson");
    const QString mobile = QStringLiteral("13800138000");
    QTest::addRow("mobile, then mobile") << mobile << mobile << true;
    QTest::addRow("mobile, then e-mail in capitals") << mobile << QStringLiteral("Admin@KORVEL.example") << true;
    QTest::addRow("e-mail, then mobile") << kAdminEmail << mobile << true;
    QTest::addRow("a name of nobody, then the same in capitals")
        << QStringLiteral("nobody@korvel.example") << QStringLiteral("NOBODY@korvel.example") << true;
    QTest::addRow("two employees of one organisation") << mobile << QStringLiteral("13800138001") << false;
    QTest::addRow("two names of nobody") << QStringLiteral("13900000001") << QStringLiteral("13900000002") << false;
    QTest::addRow("the employee, then a name of nobody") << mobile << QStringLiteral("13900000001") << false;
}

void SignInLimitsTest::oneCheckAtATimePerPerson()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, samePerson);
    holdHashingBack();
    const QString wrong = QStringLiteral("wrong-password");
    const auto firstTry = signInLater(first, wrong);
    QTRY_COMPARE(m_fixture->service().passwordChecksPending(), 1);
    std::unique_ptr<AwaitedAnswer> secondTry;
    if (samePerson) {
        // Refused at once while the first is checked, the right password too.
        const Json busy = m_client->signInReply(second, m_fixture->adminPassword());
        QCOMPARE(codeOf(busy), 429);
        QCOMPARE(infoText(busy), kBusy);
        QCOMPARE(m_fixture->service().passwordChecksPending(), 1);
    } else {
        secondTry = signInLater(second, wrong);
        QTRY_COMPARE(m_fixture->service().passwordChecksPending(), 2);
    }
    letHashingThrough(100);
    QTRY_VERIFY(firstTry->done());
    QCOMPARE(infoText(replyOf(firstTry->answer)), kWrong);
    if (secondTry) {
        QTRY_VERIFY(secondTry->done());
        QCOMPARE(infoText(replyOf(secondTry->answer)), kWrong);
        return;
    }
    // The refused try was no failure: four of the five free ones are left.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(infoText(m_client->signInReply(second, wrong)), kWrong);
    QCOMPARE(infoText(m_client->signInReply(second, wrong)), kSlowed.arg(1));
}

void SignInLimitsTest::aFullQueueRefusesSignInsAtOnce()
{
    const QByteArray other = registerSecondOrganisation();
    QVERIFY(!other.isEmpty());
    // Room for four checks, two of them for names that match nobody and two
    // for any one organisation.
    m_fixture->service().setPasswordQueueForTesting(4);
    holdHashingBack();
    std::vector<std::unique_ptr<AwaitedAnswer>> waiting;
    const auto sendWaiting = [&](const QString &account, const QString &password) {
        waiting.push_back(signInLater(account, password));
        QTRY_COMPARE(m_fixture->service().passwordChecksPending(), int(waiting.size()));
    };
    const QString wrong = QStringLiteral("wrong-password");
    const QString stranger = QStringLiteral("13900000003");
    sendWaiting(QStringLiteral("13900000001"), wrong);
    sendWaiting(QStringLiteral("13900000002"), wrong);

    // Names of nobody have had their share: refused at once, in an envelope
    // the client shows, and counted as no failure.
    for (int i = 0; i < 6; ++i) {
        const Json busy = m_client->signInReply(stranger, wrong);
        QCOMPARE(m_client->lastHttpStatus(), 200);
        QCOMPARE(codeOf(busy), 429);
        QCOMPARE(infoText(busy), kBusy);
    }
    QCOMPARE(m_fixture->service().passwordChecksPending(), 2);
    // The staff's sign-ins still find room...
    sendWaiting(m_fixture->adminAccount(), wrong);
    sendWaiting(QStringLiteral("13600000002"), QStringLiteral("second2"));
    // ...until the queue is full.
    QCOMPARE(infoText(m_client->signInReply(QStringLiteral("13800138001"), wrong)), kBusy);

    letHashingThrough(100);
    const QList<int> codes = {400, 400, 400, 200};
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        QTRY_VERIFY(waiting[i]->done());
        QCOMPARE(codeOf(replyOf(waiting[i]->answer)), codes.at(qsizetype(i)));
    }
    QCOMPARE(m_fixture->service().passwordChecksPending(), 0);
    // The refused attempts left the stranger all its free failures.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(infoText(m_client->signInReply(stranger, wrong)), kWrong);
    QCOMPARE(infoText(m_client->signInReply(stranger, wrong)), kSlowed.arg(1));
}

void SignInLimitsTest::oneOrganisationsFloodLeavesOthersAPlace_data()
{
    // How many of its own accounts the flood signs in to, with their right
    // passwords; whether made-up names come between; how many of the eight
    // places it then holds.
    QTest::addColumn<int>("accounts");
    QTest::addColumn<bool>("withNamesOfNobody");
    QTest::addColumn<int>("placesHeld");
    QTest::addRow("one account of its own") << 1 << false << 1;
    QTest::addRow("every account of its own") << 9 << false << 4;
    QTest::addRow("its accounts beside names of nobody") << 9 << true << 6;
}

void SignInLimitsTest::oneOrganisationsFloodLeavesOthersAPlace()
{
    QFETCH(int, accounts);
    QFETCH(bool, withNamesOfNobody);
    QFETCH(int, placesHeld);
    // Registration is open: the flood comes from an organisation of its own,
    // with as many employees as it likes.
    const QByteArray attacker = registerSecondOrganisation();
    QVERIFY(!attacker.isEmpty());
    QList<QByteArray> signIns {signInRequest(QStringLiteral("13600000002"), QStringLiteral("second2"))};
    for (int i = 1; i < accounts; ++i) {
        const QString mobile = QStringLiteral("1370000%1").arg(i, 4, 10, QLatin1Char('0'));
        const Json added = m_client->post(QStringLiteral("/setting/create_employee"),
            {{"icon", ""}, {"name", QStringLiteral("员工%1").arg(i)}, {"gender", "1"}, {"mobile", mobile},
                {"birthdayMonth", ""}, {"birthdayDay", ""}, {"email", QStringLiteral("staff%1@flood.example").arg(i)},
                {"password", ServiceTestClient::digest(QStringLiteral("member1"))}, {"joinDate", ""},
                {"department", ""}, {"roleId", "3"}},
            attacker);
        QCOMPARE(codeOf(added), 200);
        signIns.append(signInRequest(mobile, QStringLiteral("member1")));
    }
    m_fixture->service().setPasswordQueueForTesting(8);
    // No check is let through: what the flood holds, it holds for good.
    holdHashingBack();
    const quint16 port = m_fixture->service().port();
    const ConnectionFlood flood(ConnectionFlood::Kind::SignIns, port, 128, [signIns, withNamesOfNobody](int n) {
        return withNamesOfNobody && n % 2 ? madeUpSignIn(n) : signIns.at(n % signIns.size());
    });
    // Refused a thousand times: it has taken every place it may.
    QTRY_VERIFY(flood.busy.load() >= 1000);
    QCOMPARE(m_fixture->service().passwordChecksPending(), placesHeld);

    // Another organisation's administrator gets a place within five tries,
    // each refused at once when it does not.
    int tries = 0;
    std::unique_ptr<AwaitedAnswer> signIn;
    bool admitted = false;
    while (!admitted && tries < 5) {
        ++tries;
        signIn = signInLater(m_fixture->adminAccount(), m_fixture->adminPassword());
        QTRY_VERIFY(signIn->done() || m_fixture->service().passwordChecksPending() > placesHeld);
        admitted = !signIn->done();
        if (!admitted)
            QCOMPARE(infoText(replyOf(signIn->answer)), kBusy);
    }
    qInfo("the administrator got a place at try %d; the flood was turned away %d times", tries, flood.busy.load());
    QVERIFY2(admitted, "the flood left no place");
    letHashingThrough(1'000'000);
    QTRY_VERIFY(signIn->done());
    QCOMPARE(codeOf(replyOf(signIn->answer)), 200);
}

QTEST_GUILESS_MAIN(SignInLimitsTest)
#include "test_sign_in_limits.moc"
