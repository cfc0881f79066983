/*
 * Exercises the booking service's accounts end to end over HTTP: sign-in and its tokens, stored
 * password hashes, throttling of failed sign-ins, registration and password reset by mailed code,
 * and how the service keeps its signing secret and its database files. Each test runs against a
 * freshly started service from ServiceTestBed. The tests move that service's clock, m_now, forward
 * to expire tokens, codes and waits. They also read or change its database directly to check what
 * was stored. tokenPayload and base64Url take apart and rebuild token segments so that tests can
 * forge altered tokens.
 */
#include "json_web_token.h"
#include "service_fixture.h"
#include "service_test_client.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPasswordDigestor>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// Decodes the middle segment of a token as JSON. A token without exactly three dot-separated parts
// gives an empty value, and bytes that do not parse give a non-object value because parsing is
// asked not to throw.
Json tokenPayload(const QByteArray &token)
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return {};
    const QByteArray bytes
        = QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return Json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// Encodes a value's JSON text in the unpadded base64url form a token segment takes, so tests can
// build headers and payloads by hand.
QByteArray base64Url(const Json &value)
{
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Not registered at start: registration tests take it as the new organisation's e-mail, and reset
// tests use it as an address no one holds.
const QString kNewEmail = QStringLiteral("owner@venue.example");
// The demo administrator's e-mail, which reset and duplicate-address tests rely on being
// registered already.
const QString kAdminEmail = QStringLiteral("admin@korvel.example");
// What a caller who wants someone else's account would ask to be mailed.
const QString kChosenCode = QStringLiteral("PWNED1");
// A mobile that no seeded account uses; tests check whether it can sign in to tell whether a
// registration went through.
const QString kNewMobile = QStringLiteral("13912345678");

} // namespace

class ServiceAccountTest : public QObject, private ServiceTestBed {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void signInAnswersEnvelopeWithTokenAndProfile();
    void signInWithEmailAccount();
    void signInRefused_data();
    void signInRefused();
    void tokenCarriesEmployeeAndOrganisation();
    void protectedPathsCheckTheToken_data();
    void protectedPathsCheckTheToken();
    void expiredTokenIsRefused();
    void disabledEmployeeIsSignedOut();
    void passwordIsStoredSaltedNotAsDigest();
    void tokensIssuedBeforeAChangeAreRefused_data();
    void tokensIssuedBeforeAChangeAreRefused();
    void knownAndUnknownAccountsAreAnsweredAlike();
    void signInsDoNotHoldUpOtherRequests();
    void repeatedFailuresSlowTheNextAttempt_data();
    void repeatedFailuresSlowTheNextAttempt();
    void othersFailuresNeverSlowAnAccount();
    void olderHashIsReplacedAtSignIn_data();
    void olderHashIsReplacedAtSignIn();

    void registerWithMailedCode();
    void registerRefused_data();
    void registerRefused();
    void expiredCodeIsRefused();
    void usedCodeIsSpent();
    void duplicateEmailOrMobileKeepsTheCode_data();
    void duplicateEmailOrMobileKeepsTheCode();
    void sendCodeChecksTheAddress_data();
    void sendCodeChecksTheAddress();
    void aCodeTheCallerChoseOpensNothing_data();
    void aCodeTheCallerChoseOpensNothing();
    void expiredCodesAreForgotten();
    void aFailedWriteLeavesTheCode_data();
    void aFailedWriteLeavesTheCode();
    void resetPasswordThenSignIn();
    void resetPasswordRefused_data();
    void resetPasswordRefused();

    void secretSurvivesRestart();
    void fixedSecretReplacesStoredOne();
    void busyPortCreatesNoDatabase();
    void databaseFilesAreTheOwnersAlone_data();
    void databaseFilesAreTheOwnersAlone();
};

// Every test starts from a fresh service, so codes, failure counts and database changes never
// carry over from one test to the next.
void ServiceAccountTest::init()
{
    startService();
}

void ServiceAccountTest::cleanup()
{
    stopService();
}

void ServiceAccountTest::signInAnswersEnvelopeWithTokenAndProfile()
{
    const Json reply = m_client->signInReply(m_fixture->adminAccount(), m_fixture->adminPassword());
    // Checks the HTTP status and the envelope's own code separately, since they are two different
    // values.
    QCOMPARE(m_client->lastHttpStatus(), 200);
    QCOMPARE(codeOf(reply), 200);
    QVERIFY(reply["code"].is_number_integer());
    QCOMPARE(QString::fromStdString(reply["roleStr"].get<std::string>()), QStringLiteral("1,2,3,4,5,6"));
    QVERIFY(reply["token"].is_string());
    const Json &info = reply["info"];
    QCOMPARE(QString::fromStdString(info["orgName"].get<std::string>()), QStringLiteral("星河体育中心"));
    QCOMPARE(QString::fromStdString(info["mobile"].get<std::string>()), m_fixture->adminAccount());
    QCOMPARE(QString::fromStdString(info["employeeName"].get<std::string>()), QStringLiteral("管理员"));
    QVERIFY(info["avatar"].is_string());

    // The keys come in the envelope's order.
    std::vector<std::string> keys;
    for (auto it = reply.begin(); it != reply.end(); ++it)
        keys.push_back(it.key());
    // Every key is listed, so an extra key in the envelope fails as much as a missing or reordered
    // one.
    QCOMPARE(keys, (std::vector<std::string> {"code", "info", "roleStr", "token"}));
}

void ServiceAccountTest::signInWithEmailAccount()
{
    QVERIFY(!m_client->signIn(QStringLiteral("ADMIN@korvel.example"), m_fixture->adminPassword()).isEmpty());
}

void ServiceAccountTest::signInRefused_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("message");
    // Every credential failure below gets this one message, so a reply never tells whether the
    // account exists. Only a missing key gets a message of its own.
    const QString wrong = QStringLiteral("账号或密码错误");
    const QString account = QStringLiteral("13800138000");
    QTest::addRow("wrong password")
        << QStringLiteral("account=%1&password=%2").arg(account, ServiceTestClient::digest(QStringLiteral("nope")))
        << wrong;
    QTest::addRow("unknown account")
        << QStringLiteral("account=13900000000&password=%1").arg(ServiceTestClient::digest(QStringLiteral("x")))
        << wrong;
    QTest::addRow("empty password") << QStringLiteral("account=%1&password=").arg(account) << wrong;
    // 65 characters, one more than any stored account can be long; it is still answered like a
    // wrong password.
    QTest::addRow("account longer than any there can be")
        << QStringLiteral("account=%1&password=%2")
               .arg(QString(65, QLatin1Char('1')), ServiceTestClient::digest(QStringLiteral("x")))
        << wrong;
    // The login path takes the client's digest of the password, so a clear password never matches
    // even when it is right.
    QTest::addRow("clear password instead of digest")
        << QStringLiteral("account=%1&password=abc").arg(account) << wrong;
    QTest::addRow("no password key") << QStringLiteral("account=%1").arg(account)
                                     << QStringLiteral("缺少参数：password");
    QTest::addRow("no keys at all") << QString() << QStringLiteral("缺少参数：account");
}

void ServiceAccountTest::signInRefused()
{
    QFETCH(QString, query);
    QFETCH(QString, message);
    // getRaw sends the query exactly as written, which lets the rows leave keys out or send them
    // empty.
    const Json reply = m_client->getRaw(QStringLiteral("/account/login"), query.toLatin1());
    // Requires a real refusal: any code other than 200, and not the 0 that codeOf yields when
    // there is no usable code.
    QVERIFY(codeOf(reply) != 200 && codeOf(reply) != 0);
    QCOMPARE(infoText(reply), message);
    QVERIFY(!reply.contains("token"));
}

void ServiceAccountTest::tokenCarriesEmployeeAndOrganisation()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QCOMPARE(token.count('.'), 2);
    const Json header = [&] {
        // The header is decoded inline because tokenPayload reads only the middle segment.
        const QByteArray bytes = QByteArray::fromBase64(token.split('.').at(0), QByteArray::Base64UrlEncoding);
        return Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    }();
    QCOMPARE(QString::fromStdString(header["alg"].get<std::string>()), QStringLiteral("HS256"));
    const Json payload = tokenPayload(token);
    QVERIFY(payload.is_object());
    QVERIFY(payload["employeeId"].is_number_integer());
    QVERIFY(payload["orgId"].is_number_integer());
    // The demo administrator and organisation are the first rows seeded, so both ids are 1.
    QCOMPARE(payload["employeeId"].get<int>(), 1);
    QCOMPARE(payload["orgId"].get<int>(), 1);
    // The expiry is compared against the test clock, not the machine's clock.
    QVERIFY(payload["exp"].get<qint64>() > m_now.toSecsSinceEpoch());
}

void ServiceAccountTest::protectedPathsCheckTheToken_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("missing") << QStringLiteral("missing");
    QTest::addRow("garbage") << QStringLiteral("garbage");
    QTest::addRow("payload changed to another organisation") << QStringLiteral("tampered");
    QTest::addRow("signed with another secret") << QStringLiteral("other secret");
    QTest::addRow("algorithm none") << QStringLiteral("none");
    QTest::addRow("with a scheme word") << QStringLiteral("bearer");
    QTest::addRow("valid") << QStringLiteral("valid");
}

void ServiceAccountTest::protectedPathsCheckTheToken()
{
    QFETCH(QString, kind);
    const QByteArray valid = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!valid.isEmpty());
    // Each bad kind below is derived from a token that was really issued, so only the altered part
    // can be the reason for the refusal.
    const QList<QByteArray> parts = valid.split('.');
    Json payload = tokenPayload(valid);
    QByteArray token;
    if (kind == QLatin1String("garbage")) {
        token = "not-a-token";
    } else if (kind == QLatin1String("tampered")) {
        // Keeps the original header and signature over a changed payload, so the signature no
        // longer matches the payload.
        payload["orgId"] = 2;
        token = parts.at(0) + '.' + base64Url(payload) + '.' + parts.at(2);
    } else if (kind == QLatin1String("other secret")) {
        // Same payload, correctly formed, but signed with a key the service does not hold.
        token = booking::JsonWebToken::sign(payload, QByteArrayLiteral("some other secret"));
    } else if (kind == QLatin1String("none")) {
        // Declares no algorithm and leaves the signature segment empty; it must be refused as
        // firmly as a bad signature.
        token = base64Url(Json {{"alg", "none"}, {"typ", "JWT"}}) + '.' + base64Url(payload) + '.';
    } else if (kind == QLatin1String("bearer")) {
        // The scheme word is refused: the service takes only the bare token.
        token = "Bearer " + valid;
    } else if (kind == QLatin1String("valid")) {
        token = valid;
    }
    const Json reply = m_client->get(QStringLiteral("/setting/get_org_info"), {}, token);
    if (kind == QLatin1String("valid")) {
        QCOMPARE(codeOf(reply), 200);
    } else {
        QCOMPARE(codeOf(reply), 401);
        // Every bad token, whatever its fault, gets the same 401 and the same message.
        QCOMPARE(infoText(reply), QStringLiteral("登录已失效，请重新登录"));
    }
}

void ServiceAccountTest::expiredTokenIsRefused()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    // A token is still good after six days and refused after eight, so its lifetime ends somewhere
    // in between.
    m_now = m_now.addDays(6);
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, token)), 200);
    m_now = m_now.addDays(2);
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, token)), 401);
}

void ServiceAccountTest::disabledEmployeeIsSignedOut()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QSqlQuery query(directDatabase());
    // Changes the row behind the service's back, so the refusal below shows that each request
    // looks the employee up instead of trusting the token alone.
    QVERIFY(query.exec(QStringLiteral("UPDATE employees SET status = 0 WHERE id = 1")));
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, token)), 401);
    const Json reply = m_client->signInReply(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(codeOf(reply) != 200);
    // A disabled employee gets a message of its own rather than the generic wrong-credentials one,
    // even with the right password.
    QCOMPARE(infoText(reply), QStringLiteral("账号已停用，请联系管理员"));
}

void ServiceAccountTest::passwordIsStoredSaltedNotAsDigest()
{
    // As the service hashes when it runs for its users.
    stopService();
    // The fixture normally hashes at a cheaper cost, so the service is restarted at the
    // interactive cost to see the stored format real users get.
    startService(true, booking::PasswordHash::Cost::Interactive);
    if (QTest::currentTestFailed())
        return;
    QSqlQuery query(directDatabase());
    QVERIFY(query.exec(QStringLiteral("SELECT password_hash FROM employees WHERE id = 1")));
    QVERIFY(query.next());
    const QString stored = query.value(0).toString();
    // Argon2id with libsodium's interactive limits (64 MiB, two passes).
    QVERIFY2(stored.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(stored));
    // The stored value contains neither the client's digest nor the clear password, so knowing
    // either cannot be matched against the column directly.
    QVERIFY(!stored.contains(ServiceTestClient::digest(m_fixture->adminPassword())));
    QVERIFY(!stored.contains(m_fixture->adminPassword()));
    // Nor does the employee list hand the stored value out.
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    const Json list = m_client->get(QStringLiteral("/setting/get_employee_list"),
        {{QStringLiteral("page"), QStringLiteral("0")}, {QStringLiteral("pageSize"), QStringLiteral("20")}}, token);
    // The list does fill the password field, but with a value that is neither the stored hash nor
    // the digest.
    const QString listed = QString::fromStdString(list["info"][0]["password"].get<std::string>());
    QVERIFY(!listed.isEmpty());
    QVERIFY(!stored.contains(listed));
    QVERIFY(listed != ServiceTestClient::digest(m_fixture->adminPassword()));
}

void ServiceAccountTest::tokensIssuedBeforeAChangeAreRefused_data()
{
    // A statement run on the database stands in for the settings paths that
    // change an employee; a reset goes through its own path.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("revokes");
    QTest::addRow("password reset") << QStringLiteral("reset") << true;
    // Disabling and then enabling ends with status as it was, yet the old token is still expected
    // to be refused; the change itself invalidates tokens, not just the final state.
    QTest::addRow("disabled, then enabled again")
        << QStringLiteral("UPDATE employees SET status = 0 WHERE id = 1; UPDATE employees SET status = 1 WHERE id = 1")
        << true;
    // A role is looked up at every request instead.
    QTest::addRow("role changed") << QStringLiteral("UPDATE employees SET role = 2 WHERE id = 1") << false;
    QTest::addRow("name changed") << QStringLiteral("UPDATE employees SET name = '店长' WHERE id = 1") << false;
}

void ServiceAccountTest::tokensIssuedBeforeAChangeAreRefused()
{
    QFETCH(QString, change);
    QFETCH(bool, revokes);
    const QByteArray before = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, before)), 200);
    QString password = m_fixture->adminPassword();
    if (change == QLatin1String("reset")) {
        password = QStringLiteral("fresh99");
        QCOMPARE(codeOf(sendCode(kAdminEmail, false)), 200);
        QCOMPARE(codeOf(resetPassword(kAdminEmail, m_fixture->service().lastMailedCode(kAdminEmail), password)), 200);
    } else {
        QSqlQuery query(directDatabase());
        // A QSqlQuery runs one statement per exec, so the pair is split at "; " and each part runs
        // on its own.
        for (const QString &statement : change.split(QStringLiteral("; ")))
            QVERIFY(query.exec(statement));
    }
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, before)), revokes ? 401 : 200);
    // A sign-in after the change gets a token that works.
    const QByteArray after = m_client->signIn(m_fixture->adminAccount(), password);
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, after)), 200);
}

void ServiceAccountTest::knownAndUnknownAccountsAreAnsweredAlike()
{
    QAtomicInt hashes = 0;
    // The hook can be called from the threads that check passwords, hence the atomic counter.
    m_fixture->service().setBeforeHashingForTesting([&hashes] { hashes.fetchAndAddRelaxed(1); });
    const Json known = m_client->signInReply(m_fixture->adminAccount(), QStringLiteral("wrong-password"));
    QCOMPARE(hashes.loadRelaxed(), 1);
    const Json unknown = m_client->signInReply(QStringLiteral("13900000000"), QStringLiteral("wrong-password"));
    // The unknown account costs a password check as well, so it takes as long.
    QCOMPARE(hashes.loadRelaxed(), 2);
    // The two refusals must be identical byte for byte, so neither content nor shape tells a known
    // account from an unknown one.
    QCOMPARE(QByteArray::fromStdString(unknown.dump()), QByteArray::fromStdString(known.dump()));
    QCOMPARE(infoText(known), QStringLiteral("账号或密码错误"));
}

void ServiceAccountTest::signInsDoNotHoldUpOtherRequests()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!token.isEmpty());
    // Every password check waits until the test lets it through (or
    // cleanup() does, should the test fail first); the sign-ins below stay
    // unanswered until then. (Were a check made on the event loop, the list
    // would never be answered.)
    holdHashingBack();
    // Room for all of them, whatever the machine's count of workers.
    m_fixture->service().setPasswordQueueForTesting(16);
    // Its own manager sends the sign-ins on connections apart from m_client's, so the list request
    // below does not queue behind them.
    QNetworkAccessManager manager;
    QList<QNetworkReply *> signIns;
    for (int i = 0; i < 8; ++i) {
        QUrl url(m_fixture->baseUrl() + QStringLiteral("/account/login"));
        url.setQuery(QStringLiteral("account=1390000000%1&password=%2")
                         .arg(QString::number(i), ServiceTestClient::digest(QStringLiteral("wrong"))));
        signIns.append(manager.get(QNetworkRequest(url)));
    }
    // An unrelated list on another connection is answered meanwhile.
    const Json list = m_client->get(QStringLiteral("/setting/get_payment_pattern"), {}, token);
    QCOMPARE(codeOf(list), 200);
    for (QNetworkReply *reply : std::as_const(signIns))
        QVERIFY(!reply->isFinished());

    // Releases exactly as many checks as were sent. QTRY_VERIFY then spins the event loop until
    // each reply arrives.
    letHashingThrough(int(signIns.size()));
    for (QNetworkReply *reply : std::as_const(signIns)) {
        QTRY_VERIFY(reply->isFinished());
        const QByteArray body = reply->readAll();
        QCOMPARE(infoText(Json::parse(body.begin(), body.end(), nullptr, false)), QStringLiteral("账号或密码错误"));
        // deleteLater, because the replies belong to the manager and are still in its event
        // handling.
        reply->deleteLater();
    }
}

void ServiceAccountTest::repeatedFailuresSlowTheNextAttempt_data()
{
    QTest::addColumn<bool>("knownAccount");
    QTest::addColumn<int>("accounts");
    QTest::addColumn<int>("freeFailures");
    QTest::addRow("one account") << true << 1 << 5;
    QTest::addRow("an unknown account, like a known one") << false << 1 << 5;
}

void ServiceAccountTest::repeatedFailuresSlowTheNextAttempt()
{
    QFETCH(bool, knownAccount);
    QFETCH(int, accounts);
    QFETCH(int, freeFailures);
    // Counts attempts so that the unknown-account case can cycle through numbered accounts.
    int failures = 0;
    const auto failOnce = [&] {
        const QString account = knownAccount
            ? m_fixture->adminAccount()
            : QStringLiteral("1390000%1").arg(failures % accounts, 4, 10, QLatin1Char('0'));
        ++failures;
        return m_client->signInReply(account, QStringLiteral("wrong-password"));
    };
    const QString slowed = QStringLiteral("登录失败次数过多，请%1秒后再试");
    // Five failures are answered normally; the sixth attempt is the first one slowed.
    for (int i = 0; i < freeFailures; ++i)
        QCOMPARE(infoText(failOnce()), QStringLiteral("账号或密码错误"));

    // Refused at once, even with the right password, and told how long to wait.
    const Json refused = m_client->signInReply(
        knownAccount || accounts > 1 ? m_fixture->adminAccount() : QStringLiteral("13900000000"),
        m_fixture->adminPassword());
    QCOMPARE(codeOf(refused), 429);
    // The first wait is one second, and it applies even to the right password.
    QCOMPARE(infoText(refused), slowed.arg(1));
    // The wait doubles with each further failure...
    m_now = m_now.addSecs(1);
    // Once the second has passed, one more failure is answered normally; the attempt after it is
    // refused with a wait of two seconds.
    QCOMPARE(infoText(failOnce()), QStringLiteral("账号或密码错误"));
    QCOMPARE(infoText(failOnce()), slowed.arg(2));
    // ...and the rightful user gets in once it is over.
    m_now = m_now.addSecs(2);
    // The administrator signs in after the two-second wait, in both cases.
    QCOMPARE(codeOf(m_client->signInReply(m_fixture->adminAccount(), m_fixture->adminPassword())), 200);
    if (knownAccount)
        QCOMPARE(infoText(failOnce()), QStringLiteral("账号或密码错误"));
    // Long after, everything is forgotten.
    m_now = m_now.addSecs(3600);
    QCOMPARE(infoText(failOnce()), QStringLiteral("账号或密码错误"));
}

void ServiceAccountTest::othersFailuresNeverSlowAnAccount()
{
    // Every client of the service comes from loopback: 40 failures on made-up
    // accounts are no failures of the administrator's.
    for (int i = 0; i < 40; ++i) {
        const Json reply = m_client->signInReply(
            QStringLiteral("1390000%1").arg(i % 20, 4, 10, QLatin1Char('0')), QStringLiteral("wrong-password"));
        QCOMPARE(infoText(reply), QStringLiteral("账号或密码错误"));
    }
    const Json admitted = m_client->signInReply(m_fixture->adminAccount(), m_fixture->adminPassword());
    QCOMPARE(codeOf(admitted), 200);
    QVERIFY(admitted["token"].is_string());
    // Each of those accounts is still slowed on its own.
    const QString guessed = QStringLiteral("13900000007");
    for (int i = 0; i < 3; ++i)
        QCOMPARE(infoText(m_client->signInReply(guessed, QStringLiteral("wrong-password"))),
            QStringLiteral("账号或密码错误"));
    QCOMPARE(codeOf(m_client->signInReply(guessed, QStringLiteral("wrong-password"))), 429);
    // Right after that refusal the administrator still gets in, since only the guessed account is
    // slowed.
    QCOMPARE(codeOf(m_client->signInReply(m_fixture->adminAccount(), m_fixture->adminPassword())), 200);
}

void ServiceAccountTest::olderHashIsReplacedAtSignIn_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("replaced");
    // What versions before Argon2id stored for the administrator's password:
    // PBKDF2-SHA256 of the digest, 20,000 iterations, salt "korvel-salt-0001".
    const QByteArray salt = QByteArrayLiteral("korvel-salt-0001");
    const QString pbkdf2 = QStringLiteral("pbkdf2-sha256$20000$%1$%2");
    QTest::addRow("a PBKDF2 hash is replaced")
        << pbkdf2.arg(QString::fromLatin1(salt.toBase64()), QStringLiteral("$DERIVED")) << true;
    // An empty value leaves the Argon2id hash seeded at start in place.
    QTest::addRow("an Argon2id hash is kept") << QString() << false;
}

void ServiceAccountTest::olderHashIsReplacedAtSignIn()
{
    QFETCH(QString, stored);
    QFETCH(bool, replaced);
    const QString digest = ServiceTestClient::digest(m_fixture->adminPassword());
    if (stored.contains(QStringLiteral("$DERIVED"))) {
        // Field 2 of the "$"-separated text is the base64 salt, which is decoded again to derive
        // the key.
        const QByteArray salt = QByteArray::fromBase64(stored.section(QLatin1Char('$'), 2, 2).toLatin1());
        // The $DERIVED mark becomes the real 32-byte PBKDF2 key of the digest, so the row verifies
        // exactly as a hash of the old format would.
        stored.replace(QStringLiteral("$DERIVED"),
            QString::fromLatin1(
                QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, digest.toUtf8(), salt, 20000, 32)
                    .toBase64()));
    }
    QSqlQuery query(directDatabase());
    if (!stored.isEmpty()) {
        query.prepare(QStringLiteral("UPDATE employees SET password_hash = ? WHERE id = 1"));
        query.addBindValue(stored);
        QVERIFY(query.exec());
    }
    // Reads the hash and the generation as they are before any sign-in, for comparison afterwards.
    QVERIFY(query.exec(QStringLiteral("SELECT password_hash, token_generation FROM employees WHERE id = 1")));
    QVERIFY(query.next());
    stored = query.value(0).toString();
    const qint64 generation = query.value(1).toLongLong();
    // Ends the read here, before the service is called, so that no statement stays open on the
    // file while the service writes to it.
    query.finish();

    // A wrong password changes nothing; the right one signs in.
    QCOMPARE(infoText(m_client->signInReply(m_fixture->adminAccount(), QStringLiteral("wrong-password"))),
        QStringLiteral("账号或密码错误"));
    QVERIFY(query.exec(QStringLiteral("SELECT password_hash FROM employees WHERE id = 1")) && query.next());
    // A failed check must not rewrite the hash.
    QCOMPARE(query.value(0).toString(), stored);
    query.finish();
    const QByteArray first = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!first.isEmpty());

    QVERIFY(query.exec(QStringLiteral("SELECT password_hash, token_generation FROM employees WHERE id = 1")));
    QVERIFY(query.next());
    const QString now = query.value(0).toString();
    // Only the PBKDF2 row changes; an Argon2id hash at the current cost stays as it was.
    QCOMPARE(now != stored, replaced);
    QVERIFY(now.startsWith(QStringLiteral("$argon2id$")));
    // The same password under a new hash: the sessions signed in stay.
    QCOMPARE(query.value(1).toLongLong(), generation);
    query.finish();
    // The token from before the rehash still works, since the generation is unchanged.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, first)), 200);
    const QByteArray second = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QVERIFY(!second.isEmpty());
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, second)), 200);
    // The new hash still refuses a wrong password.
    QVERIFY(m_client->signIn(m_fixture->adminAccount(), QStringLiteral("wrong-password")).isEmpty());
}

void ServiceAccountTest::registerWithMailedCode()
{
    // The spy records the signal the service emits when it mails a code; its second argument is
    // the code.
    QSignalSpy mailed(&m_fixture->service(), &BookingService::codeMailed);
    // Asks for kChosenCode to be mailed; the service must ignore it and send a code of its own.
    const Json sent = sendCode(kNewEmail, true, kChosenCode);
    QCOMPARE(codeOf(sent), 200);
    QCOMPARE(mailed.count(), 1);
    const QString code = m_fixture->service().lastMailedCode(kNewEmail);
    QCOMPARE(mailed.at(0).at(1).toString(), code);
    // The service's own code, in the alphabet and length of the client's.
    QVERIFY(code != kChosenCode);
    QCOMPARE(code.size(), 6);
    for (const QChar c : code)
        QVERIFY(QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ123456789").contains(c));

    const Json reply = m_client->post(QStringLiteral("/account/register"), registration(code, kNewEmail, kNewMobile));
    QCOMPARE(codeOf(reply), 200);
    QVERIFY(!infoText(reply).isEmpty());

    // The new administrator signs in to a new organisation with all modules.
    const Json login = m_client->signInReply(kNewMobile, QStringLiteral("secret1"));
    QCOMPARE(codeOf(login), 200);
    QCOMPARE(QString::fromStdString(login["roleStr"].get<std::string>()), QStringLiteral("1,2,3,4,5,6"));
    QCOMPARE(QString::fromStdString(login["info"]["orgName"].get<std::string>()), QStringLiteral("城东 网球馆"));
    const QByteArray token = QByteArray::fromStdString(login["token"].get<std::string>());
    // The demo organisation has id 1, so the first registration creates id 2.
    QCOMPARE(tokenPayload(token)["orgId"].get<int>(), 2);
    const Json org = m_client->get(QStringLiteral("/setting/get_org_info"), {}, token);
    QCOMPARE(QString::fromStdString(org["info"]["distinct"].get<std::string>()), QStringLiteral("西湖区"));
    QCOMPARE(org["info"]["orgType"].get<int>(), 2);
    QCOMPARE(QString::fromStdString(org["info"]["email"].get<std::string>()), kNewEmail);
}

void ServiceAccountTest::registerRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addRow("code mailed to another address")
        << QStringLiteral("email") << QStringLiteral("someone@else.example") << QStringLiteral("验证码不正确");
    QTest::addRow("wrong code") << QStringLiteral("code") << QStringLiteral("ZZZZZZ") << QStringLiteral("验证码不正确");
    QTest::addRow("code in other letter case")
        << QStringLiteral("code") << QStringLiteral("lower") << QStringLiteral("验证码不正确");
    QTest::addRow("no code") << QStringLiteral("code") << QString() << QStringLiteral("请输入验证码");
    QTest::addRow("no venue name") << QStringLiteral("venueName") << QString() << QStringLiteral("请输入场馆名称");
    QTest::addRow("venue name longer than the profile holds")
        << QStringLiteral("venueName") << QString(17, QChar(0x9986)) << QStringLiteral("场馆名称不能超过16个字符");
    QTest::addRow("street address longer than the profile holds")
        << QStringLiteral("address") << QString(65, QLatin1Char('a')) << QStringLiteral("详细地址不能超过64个字符");
    QTest::addRow("district name beyond any region's")
        << QStringLiteral("distinct") << QString(21, QChar(0x533A)) << QStringLiteral("场馆地址不能超过20个字符");
    QTest::addRow("e-mail longer than the profile holds")
        << QStringLiteral("email") << QString(60, QLatin1Char('a')) + QStringLiteral("@b.cn")
        << QStringLiteral("邮箱不能超过64个字符");
    QTest::addRow("industry out of range")
        << QStringLiteral("venueType") << QStringLiteral("20") << QStringLiteral("请选择所属行业");
    QTest::addRow("industry not a number")
        << QStringLiteral("venueType") << QStringLiteral("x") << QStringLiteral("参数格式错误：venueType");
    QTest::addRow("malformed e-mail") << QStringLiteral("email") << QStringLiteral("a@b")
                                      << QStringLiteral("邮箱格式不正确");
    QTest::addRow("malformed mobile") << QStringLiteral("mobile") << QStringLiteral("1234")
                                      << QStringLiteral("手机号不正确");
    QTest::addRow("password not a digest")
        << QStringLiteral("password") << QStringLiteral("secret1") << QStringLiteral("密码格式不正确");
}

void ServiceAccountTest::registerRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
    const QString code = m_fixture->service().lastMailedCode(kNewEmail);
    Fields fields = registration(code, kNewEmail, kNewMobile);
    // Changes only the named field and keeps the rest of a valid registration, so the message
    // comes from that field alone.
    for (auto &[key, current] : fields) {
        if (key == field)
            current = value == QLatin1String("lower") ? code.toLower() : value;
    }
    // The skip comes after building the fields: a code made only of digits is unchanged by
    // lowering, so the row would test nothing.
    if (value == QLatin1String("lower") && code.toLower() == code)
        QSKIP("the mailed code has no letters");
    const Json reply = m_client->post(QStringLiteral("/account/register"), fields);
    QVERIFY(codeOf(reply) != 200);
    QCOMPARE(infoText(reply), message);
    // Nothing was created: the number cannot sign in.
    QVERIFY(m_client->signIn(kNewMobile, QStringLiteral("secret1")).isEmpty());
}

void ServiceAccountTest::expiredCodeIsRefused()
{
    QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
    const QString code = m_fixture->service().lastMailedCode(kNewEmail);
    // 601 seconds is one second past the ten minutes, so the code is refused.
    m_now = m_now.addSecs(10 * 60 + 1);
    const Json reply = m_client->post(QStringLiteral("/account/register"), registration(code, kNewEmail, kNewMobile));
    QCOMPARE(infoText(reply), QStringLiteral("验证码不正确"));

    // Within the ten minutes it still works.
    QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
    // Exactly 600 seconds is still accepted: the ten minutes include their last second.
    m_now = m_now.addSecs(10 * 60);
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/account/register"),
                 registration(m_fixture->service().lastMailedCode(kNewEmail), kNewEmail, kNewMobile))),
        200);
}

void ServiceAccountTest::usedCodeIsSpent()
{
    QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
    const QString code = m_fixture->service().lastMailedCode(kNewEmail);
    QCOMPARE(
        codeOf(m_client->post(QStringLiteral("/account/register"), registration(code, kNewEmail, kNewMobile))), 200);
    // A code spent by registration opens no reset for the same address, and the password from
    // registration keeps working.
    const Json again = resetPassword(kNewEmail, code, QStringLiteral("other1"));
    QCOMPARE(infoText(again), QStringLiteral("验证码不正确"));
    QVERIFY(!m_client->signIn(kNewMobile, QStringLiteral("secret1")).isEmpty());
}

void ServiceAccountTest::duplicateEmailOrMobileKeepsTheCode_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("message");
    QTest::addRow("mobile of the demo administrator")
        << kNewEmail << QStringLiteral("13800138000") << QStringLiteral("该手机号已注册");
    QTest::addRow("e-mail registered before")
        << QStringLiteral("first@venue.example") << QStringLiteral("13700000001") << QStringLiteral("该邮箱已注册");
}

void ServiceAccountTest::duplicateEmailOrMobileKeepsTheCode()
{
    QFETCH(QString, email);
    QFETCH(QString, mobile);
    QFETCH(QString, message);
    // A first registration under first@venue.example.
    QCOMPARE(codeOf(sendCode(QStringLiteral("first@venue.example"))), 200);
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/account/register"),
                 registration(m_fixture->service().lastMailedCode(QStringLiteral("first@venue.example")),
                     QStringLiteral("first@venue.example"), QStringLiteral("13700000000")))),
        200);

    QString code;
    if (email == kNewEmail) {
        QCOMPARE(codeOf(sendCode(email)), 200);
        code = m_fixture->service().lastMailedCode(email);
    } else {
        // This code was never mailed, yet the reply is the duplicate-address 409 and not a
        // bad-code refusal, so the address is checked before the code.
        code = QStringLiteral("ABCDEF");
    }
    // Both rows use an address or mobile that is already taken, and both must get 409 with the
    // message naming which one.
    const Json reply = m_client->post(QStringLiteral("/account/register"), registration(code, email, mobile));
    QCOMPARE(codeOf(reply), 409);
    QCOMPARE(infoText(reply), message);
    if (email == kNewEmail) {
        // The refusal did not spend the code: with a free number it goes through.
        QCOMPARE(
            codeOf(m_client->post(QStringLiteral("/account/register"), registration(code, email, kNewMobile))), 200);
    }
}

void ServiceAccountTest::aCodeTheCallerChoseOpensNothing_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("forRegistration");
    QTest::addRow("reset of someone's password") << kAdminEmail << false;
    QTest::addRow("registration under someone's address") << kNewEmail << true;
}

void ServiceAccountTest::aCodeTheCallerChoseOpensNothing()
{
    QFETCH(QString, email);
    QFETCH(bool, forRegistration);
    const auto attempt = [&](const QString &code) {
        return forRegistration
            ? m_client->post(QStringLiteral("/account/register"), registration(code, email, kNewMobile))
            : resetPassword(email, code, QStringLiteral("taken1"));
    };
    // The caller asks for a code of its choosing to be mailed, then uses it.
    QCOMPARE(codeOf(sendCode(email, forRegistration, kChosenCode)), 200);
    const QString mailed = m_fixture->service().lastMailedCode(email);
    QVERIFY(mailed != kChosenCode);
    const Json taken = attempt(kChosenCode);
    QVERIFY(codeOf(taken) != 200 && codeOf(taken) != 0);
    QCOMPARE(infoText(taken), QStringLiteral("验证码不正确"));
    // The administrator's old password still works, so the chosen code reset nothing.
    QVERIFY(!m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword()).isEmpty());
    QVERIFY(m_client->signIn(kNewMobile, QStringLiteral("secret1")).isEmpty());

    // Only the code in the mailbox opens the account, and only once.
    QCOMPARE(codeOf(attempt(mailed)), 200);
    // A second use of the mailed code is refused; the code was spent by the first.
    const Json again = attempt(mailed);
    QVERIFY(codeOf(again) != 200);
}

void ServiceAccountTest::expiredCodesAreForgotten()
{
    const auto storedCodes = [this] {
        QSqlQuery query(directDatabase());
        // Returns -1 when the count cannot be read, which then fails the comparison instead of
        // passing by chance.
        return query.exec(QStringLiteral("SELECT count(*) FROM mailed_codes")) && query.next() ? query.value(0).toInt()
                                                                                               : -1;
    };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(codeOf(sendCode(QStringLiteral("visitor%1@venue.example").arg(i))), 200);
    QCOMPARE(storedCodes(), 3);
    m_now = m_now.addSecs(10 * 60 + 1);
    // Sending any new code clears every expired one, so only this new code remains.
    QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
    QCOMPARE(storedCodes(), 1);
    QCOMPARE(m_fixture->service().lastMailedCode(QStringLiteral("visitor0@venue.example")), QString());
}

void ServiceAccountTest::aFailedWriteLeavesTheCode_data()
{
    QTest::addColumn<QString>("failingTrigger");
    QTest::addColumn<bool>("forRegistration");
    QTest::addRow("registration") << QStringLiteral("BEFORE INSERT ON orgs") << true;
    QTest::addRow("password reset") << QStringLiteral("BEFORE UPDATE OF password_hash ON employees") << false;
}

void ServiceAccountTest::aFailedWriteLeavesTheCode()
{
    QFETCH(QString, failingTrigger);
    QFETCH(bool, forRegistration);
    const QString email = forRegistration ? kNewEmail : kAdminEmail;
    QCOMPARE(codeOf(sendCode(email, forRegistration)), 200);
    const QString code = m_fixture->service().lastMailedCode(email);
    const auto attempt = [&] {
        return forRegistration
            ? m_client->post(QStringLiteral("/account/register"), registration(code, kNewEmail, kNewMobile))
            : resetPassword(email, code, QStringLiteral("fresh99"));
    };
    // The write fails as it would on a full disk.
    QSqlQuery query(directDatabase());
    // The trigger aborts the one write each path makes, as a full disk would, inside the service's
    // own statement.
    QVERIFY(query.exec(
        QStringLiteral("CREATE TRIGGER disk_full %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(failingTrigger)));
    const Json failed = attempt();
    QCOMPARE(codeOf(failed), 500);
    QCOMPARE(infoText(failed), QStringLiteral("服务器内部错误"));
    // The trigger is dropped so that the retry below meets a working database.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER disk_full")));
    // Nothing was half done and the code is still the user's.
    QCOMPARE(codeOf(attempt()), 200);
    const QString account = forRegistration ? kNewMobile : m_fixture->adminAccount();
    QVERIFY(
        !m_client->signIn(account, forRegistration ? QStringLiteral("secret1") : QStringLiteral("fresh99")).isEmpty());
}

void ServiceAccountTest::sendCodeChecksTheAddress_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("forRegistration");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addRow("registration to a new address") << kNewEmail << true << 200 << QStringLiteral("验证码已发送至邮箱");
    QTest::addRow("registration to a registered address")
        << QStringLiteral("admin@korvel.example") << true << 409 << QStringLiteral("该邮箱已注册");
    QTest::addRow("reset for a registered address")
        << QStringLiteral("admin@korvel.example") << false << 200 << QStringLiteral("验证码已发送至邮箱");
    QTest::addRow("reset for an unknown address") << kNewEmail << false << 404 << QStringLiteral("该邮箱未注册");
    QTest::addRow("malformed address") << QStringLiteral("not-an-address") << true << 400
                                       << QStringLiteral("邮箱格式不正确");
    QTest::addRow("empty address") << QString() << true << 400 << QStringLiteral("请输入邮箱");
}

void ServiceAccountTest::sendCodeChecksTheAddress()
{
    QFETCH(QString, email);
    QFETCH(bool, forRegistration);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Json reply = sendCode(email, forRegistration);
    QCOMPARE(codeOf(reply), code);
    QCOMPARE(infoText(reply), message);
    // A code is mailed exactly when the reply is 200.
    QCOMPARE(m_fixture->service().lastMailedCode(email).isEmpty(), code != 200);
}

void ServiceAccountTest::resetPasswordThenSignIn()
{
    const QString email = QStringLiteral("admin@korvel.example");
    QCOMPARE(codeOf(sendCode(email, false)), 200);
    const Json reply = resetPassword(email, m_fixture->service().lastMailedCode(email), QStringLiteral("fresh99"));
    QCOMPARE(codeOf(reply), 200);
    QVERIFY(!m_client->signIn(m_fixture->adminAccount(), QStringLiteral("fresh99")).isEmpty());
    // The old password stops working once the reset goes through.
    QVERIFY(m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword()).isEmpty());
}

void ServiceAccountTest::resetPasswordRefused_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addRow("code mailed to another address")
        << QStringLiteral("admin@korvel.example") << QStringLiteral("other") << QStringLiteral("验证码不正确");
    QTest::addRow("no code sent") << QStringLiteral("admin@korvel.example") << QStringLiteral("ABCDEF")
                                  << QStringLiteral("验证码不正确");
    QTest::addRow("unknown address") << QStringLiteral("nobody@venue.example") << QStringLiteral("ABCDEF")
                                     << QStringLiteral("该邮箱未注册");
}

void ServiceAccountTest::resetPasswordRefused()
{
    QFETCH(QString, email);
    QFETCH(QString, code);
    QFETCH(QString, message);
    // "other" marks the row that uses a real code mailed to kNewEmail for registration, not one
    // mailed to this address.
    if (code == QLatin1String("other")) {
        // A code mailed for a registration elsewhere does not open this account.
        QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
        code = m_fixture->service().lastMailedCode(kNewEmail);
    }
    const Json reply = resetPassword(email, code, QStringLiteral("fresh99"));
    QVERIFY(codeOf(reply) != 200);
    QCOMPARE(infoText(reply), message);
    // None of the refusals changed the administrator's password.
    QVERIFY(!m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword()).isEmpty());
}

void ServiceAccountTest::secretSurvivesRestart()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QString error;
    // Restarts the service on the same database file; the secret the token was signed with must
    // come back from there.
    QVERIFY2(m_fixture->restart(&error), qPrintable(error));
    // The restarted service is a new instance, so it is given the test clock again.
    m_fixture->service().setClockForTesting([this] { return m_now; });
    // An administrator is seeded only into an empty database, so none is seeded on restart.
    QVERIFY(!m_fixture->service().seededAdministrator().has_value());
    // A new client, since the restarted service's base URL may differ.
    ServiceTestClient client(m_fixture->baseUrl());
    QCOMPARE(codeOf(client.get(QStringLiteral("/setting/get_org_info"), {}, token)), 200);
    // The demo data was not seeded twice.
    const Json types = client.get(QStringLiteral("/setting/get_payment_pattern"), {}, token);
    // Four payment types, not eight, shows the demo data was not added a second time.
    QCOMPARE(types["info"].size(), std::size_t(4));
}

void ServiceAccountTest::fixedSecretReplacesStoredOne()
{
    const QByteArray stored = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    // A second service on the same file, given its own secret: tokens signed
    // with the stored secret mean nothing there, its own ones do.
    BookingService fixed;
    fixed.setJwtSecret(QStringLiteral("a fixed secret"));
    // Hashed as cheaply as the fixture's service, or the sign-in below
    // renews the stored hash at full cost.
    fixed.setPasswordCostForTesting(booking::PasswordHash::Cost::Least);
    QString error;
    // Opens the fixture's own database file, so the stored secret is there but setJwtSecret
    // overrides it.
    QVERIFY2(fixed.start(m_fixture->databasePath(), 0, &error), qPrintable(error));
    ServiceTestClient client(fixed.baseUrl());
    QCOMPARE(codeOf(client.get(QStringLiteral("/setting/get_org_info"), {}, stored)), 401);
    const QByteArray own = client.signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QCOMPARE(codeOf(client.get(QStringLiteral("/setting/get_org_info"), {}, own)), 200);
    QVERIFY(booking::JsonWebToken::verify(own, QByteArrayLiteral("a fixed secret")).has_value());
    // The fixture's service, still on the stored secret, refuses the token signed with the fixed
    // one.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, own)), 401);
}

void ServiceAccountTest::busyPortCreatesNoDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.sqlite"));
    BookingService second;
    QString error;
    // The fixture already holds this port, so the second service must fail to start and give a
    // reason.
    QVERIFY(!second.start(path, m_fixture->service().port(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!second.isRunning());
    // Nothing was seeded behind the user's back with a password never shown.
    QVERIFY(!QFile::exists(path));
    // The fixture's service is still answering after the failed start.
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/account/login"), {{"account", "x"}, {"password", "y"}})), 400);
}

void ServiceAccountTest::databaseFilesAreTheOwnersAlone_data()
{
    QTest::addColumn<bool>("leftOpenBefore");
    QTest::addRow("a new database") << false;
    QTest::addRow("one an older version left readable by all") << true;
}

void ServiceAccountTest::databaseFilesAreTheOwnersAlone()
{
    QFETCH(bool, leftOpenBefore);
    const QString path = m_fixture->databasePath();
    // SQLite's write-ahead log and shared-memory files sit next to the database and hold its data
    // too, so all three are checked.
    const QStringList files = {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
    if (leftOpenBefore) {
        const auto open
            = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        for (const QString &file : files)
            QVERIFY(QFile::setPermissions(file, open));
        QString error;
        QVERIFY2(m_fixture->restart(&error), qPrintable(error));
        // The restarted service may listen elsewhere, so the client is made anew.
        m_client = std::make_unique<ServiceTestClient>(m_fixture->baseUrl());
    }
    // A write, so that the journal files are in use.
    QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &file : files) {
        QVERIFY2(QFile::exists(file), qPrintable(file));
        // None of the group or other bits may remain set, whether the file was new or left open
        // before.
        QCOMPARE(QFile::permissions(file) & others, QFileDevice::Permissions());
    }
}

QTEST_GUILESS_MAIN(ServiceAccountTest)
#include "test_service_account.moc"
