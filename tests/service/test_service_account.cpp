#include "json_web_token.h"
#include "service_fixture.h"
#include "service_test_client.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

Json tokenPayload(const QByteArray &token)
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return {};
    const QByteArray bytes
        = QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return Json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

QByteArray base64Url(const Json &value)
{
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

const QString kNewEmail = QStringLiteral("owner@venue.example");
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

    void registerWithMailedCode();
    void registerRefused_data();
    void registerRefused();
    void expiredCodeIsRefused();
    void usedCodeIsSpent();
    void duplicateEmailOrMobileKeepsTheCode_data();
    void duplicateEmailOrMobileKeepsTheCode();
    void sendCodeChecksTheAddress_data();
    void sendCodeChecksTheAddress();
    void sendCodeProposals_data();
    void sendCodeProposals();
    void resetPasswordThenSignIn();
    void resetPasswordRefused_data();
    void resetPasswordRefused();

    void secretSurvivesRestart();
    void fixedSecretReplacesStoredOne();
    void busyPortCreatesNoDatabase();

private:
    Json sendCode(const QString &email, bool forRegistration = true);
    Fields registration(
        const QString &code, const QString &email = kNewEmail, const QString &mobile = kNewMobile) const;
};

void ServiceAccountTest::init()
{
    startService();
}

void ServiceAccountTest::cleanup()
{
    stopService();
}

Json ServiceAccountTest::sendCode(const QString &email, bool forRegistration)
{
    Fields query = {{QStringLiteral("email"), email}, {QStringLiteral("code"), QStringLiteral("AAAAAA")}};
    if (forRegistration)
        query.append({QStringLiteral("type"), QStringLiteral("1")});
    return m_client->get(QStringLiteral("/account/send_captcha_email"), query);
}

Fields ServiceAccountTest::registration(const QString &code, const QString &email, const QString &mobile) const
{
    return {{QStringLiteral("venueName"), QStringLiteral("城东 网球馆")},
        {QStringLiteral("province"), QStringLiteral("浙江省")}, {QStringLiteral("city"), QStringLiteral("杭州市")},
        {QStringLiteral("distinct"), QStringLiteral("西湖区")},
        {QStringLiteral("address"), QStringLiteral("文三路 8 号")}, {QStringLiteral("venueType"), QStringLiteral("2")},
        {QStringLiteral("email"), email}, {QStringLiteral("mobile"), mobile},
        {QStringLiteral("password"), ServiceTestClient::digest(QStringLiteral("secret1"))},
        {QStringLiteral("code"), code}};
}

void ServiceAccountTest::signInAnswersEnvelopeWithTokenAndProfile()
{
    const Json reply = m_client->get(QStringLiteral("/account/login"),
        {{QStringLiteral("account"), m_fixture->adminAccount()},
            {QStringLiteral("password"), ServiceTestClient::digest(m_fixture->adminPassword())}});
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
    const QString wrong = QStringLiteral("账号或密码错误");
    const QString account = QStringLiteral("13800138000");
    QTest::addRow("wrong password")
        << QStringLiteral("account=%1&password=%2").arg(account, ServiceTestClient::digest(QStringLiteral("nope")))
        << wrong;
    QTest::addRow("unknown account")
        << QStringLiteral("account=13900000000&password=%1").arg(ServiceTestClient::digest(QStringLiteral("x")))
        << wrong;
    QTest::addRow("empty password") << QStringLiteral("account=%1&password=").arg(account) << wrong;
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
    const Json reply = m_client->getRaw(QStringLiteral("/account/login"), query.toLatin1());
    QVERIFY(codeOf(reply) != 200 && codeOf(reply) != 0);
    QCOMPARE(infoText(reply), message);
    QVERIFY(!reply.contains("token"));
}

void ServiceAccountTest::tokenCarriesEmployeeAndOrganisation()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QCOMPARE(token.count('.'), 2);
    const Json header = [&] {
        const QByteArray bytes = QByteArray::fromBase64(token.split('.').at(0), QByteArray::Base64UrlEncoding);
        return Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    }();
    QCOMPARE(QString::fromStdString(header["alg"].get<std::string>()), QStringLiteral("HS256"));
    const Json payload = tokenPayload(token);
    QVERIFY(payload.is_object());
    QVERIFY(payload["employeeId"].is_number_integer());
    QVERIFY(payload["orgId"].is_number_integer());
    QCOMPARE(payload["employeeId"].get<int>(), 1);
    QCOMPARE(payload["orgId"].get<int>(), 1);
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
    const QList<QByteArray> parts = valid.split('.');
    Json payload = tokenPayload(valid);
    QByteArray token;
    if (kind == QLatin1String("garbage")) {
        token = "not-a-token";
    } else if (kind == QLatin1String("tampered")) {
        payload["orgId"] = 2;
        token = parts.at(0) + '.' + base64Url(payload) + '.' + parts.at(2);
    } else if (kind == QLatin1String("other secret")) {
        token = booking::JsonWebToken::sign(payload, QByteArrayLiteral("some other secret"));
    } else if (kind == QLatin1String("none")) {
        token = base64Url(Json {{"alg", "none"}, {"typ", "JWT"}}) + '.' + base64Url(payload) + '.';
    } else if (kind == QLatin1String("bearer")) {
        token = "Bearer " + valid;
    } else if (kind == QLatin1String("valid")) {
        token = valid;
    }
    const Json reply = m_client->get(QStringLiteral("/setting/get_org_info"), {}, token);
    if (kind == QLatin1String("valid")) {
        QCOMPARE(codeOf(reply), 200);
    } else {
        QCOMPARE(codeOf(reply), 401);
        QCOMPARE(infoText(reply), QStringLiteral("登录已失效，请重新登录"));
    }
}

void ServiceAccountTest::expiredTokenIsRefused()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    m_now = m_now.addDays(6);
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, token)), 200);
    m_now = m_now.addDays(2);
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, token)), 401);
}

void ServiceAccountTest::disabledEmployeeIsSignedOut()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QSqlQuery query(directDatabase());
    QVERIFY(query.exec(QStringLiteral("UPDATE employees SET status = 0 WHERE id = 1")));
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, token)), 401);
    const Json reply = m_client->get(QStringLiteral("/account/login"),
        {{QStringLiteral("account"), m_fixture->adminAccount()},
            {QStringLiteral("password"), ServiceTestClient::digest(m_fixture->adminPassword())}});
    QVERIFY(codeOf(reply) != 200);
    QCOMPARE(infoText(reply), QStringLiteral("账号已停用，请联系管理员"));
}

void ServiceAccountTest::passwordIsStoredSaltedNotAsDigest()
{
    QSqlQuery query(directDatabase());
    QVERIFY(query.exec(QStringLiteral("SELECT password_hash FROM employees WHERE id = 1")));
    QVERIFY(query.next());
    const QString stored = query.value(0).toString();
    QVERIFY(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    QVERIFY(!stored.contains(ServiceTestClient::digest(m_fixture->adminPassword())));
    QVERIFY(!stored.contains(m_fixture->adminPassword()));
    // Nor does the employee list hand the stored value out.
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    const Json list = m_client->get(QStringLiteral("/setting/get_employee_list"),
        {{QStringLiteral("page"), QStringLiteral("0")}, {QStringLiteral("pageSize"), QStringLiteral("20")}}, token);
    const QString listed = QString::fromStdString(list["info"][0]["password"].get<std::string>());
    QVERIFY(!listed.isEmpty());
    QVERIFY(!stored.contains(listed));
    QVERIFY(listed != ServiceTestClient::digest(m_fixture->adminPassword()));
}

void ServiceAccountTest::registerWithMailedCode()
{
    QSignalSpy mailed(&m_fixture->service(), &BookingService::codeMailed);
    const Json sent = sendCode(kNewEmail);
    QCOMPARE(codeOf(sent), 200);
    QCOMPARE(mailed.count(), 1);
    const QString code = m_fixture->service().lastMailedCode(kNewEmail);
    QCOMPARE(mailed.at(0).at(1).toString(), code);
    // The service mails the code the client will check against.
    QCOMPARE(code, QStringLiteral("AAAAAA"));

    const Json reply = m_client->post(QStringLiteral("/account/register"), registration(code));
    QCOMPARE(codeOf(reply), 200);
    QVERIFY(!infoText(reply).isEmpty());

    // The new administrator signs in to a new organisation with all modules.
    const Json login = m_client->get(QStringLiteral("/account/login"),
        {{QStringLiteral("account"), kNewMobile},
            {QStringLiteral("password"), ServiceTestClient::digest(QStringLiteral("secret1"))}});
    QCOMPARE(codeOf(login), 200);
    QCOMPARE(QString::fromStdString(login["roleStr"].get<std::string>()), QStringLiteral("1,2,3,4,5,6"));
    QCOMPARE(QString::fromStdString(login["info"]["orgName"].get<std::string>()), QStringLiteral("城东 网球馆"));
    const QByteArray token = QByteArray::fromStdString(login["token"].get<std::string>());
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
        << QStringLiteral("email") << QStringLiteral("someone@else.example") << QStringLiteral("验证码错误或已过期");
    QTest::addRow("wrong code") << QStringLiteral("code") << QStringLiteral("ZZZZZZ")
                                << QStringLiteral("验证码错误或已过期");
    QTest::addRow("code in other letter case")
        << QStringLiteral("code") << QStringLiteral("lower") << QStringLiteral("验证码错误或已过期");
    QTest::addRow("no code") << QStringLiteral("code") << QString() << QStringLiteral("请输入验证码");
    QTest::addRow("no venue name") << QStringLiteral("venueName") << QString() << QStringLiteral("请输入场馆名称");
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
    Fields fields = registration(code);
    for (auto &[key, current] : fields) {
        if (key == field)
            current = value == QLatin1String("lower") ? code.toLower() : value;
    }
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
    m_now = m_now.addSecs(10 * 60 + 1);
    const Json reply = m_client->post(QStringLiteral("/account/register"), registration(code));
    QCOMPARE(infoText(reply), QStringLiteral("验证码错误或已过期"));

    // Within the ten minutes it still works.
    QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
    m_now = m_now.addSecs(10 * 60);
    QCOMPARE(codeOf(m_client->post(
                 QStringLiteral("/account/register"), registration(m_fixture->service().lastMailedCode(kNewEmail)))),
        200);
}

void ServiceAccountTest::usedCodeIsSpent()
{
    QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
    const QString code = m_fixture->service().lastMailedCode(kNewEmail);
    QCOMPARE(codeOf(m_client->post(QStringLiteral("/account/register"), registration(code))), 200);
    const Json again = m_client->post(QStringLiteral("/account/reset_password"),
        {{QStringLiteral("email"), kNewEmail},
            {QStringLiteral("newPassword"), ServiceTestClient::digest(QStringLiteral("other1"))},
            {QStringLiteral("type"), QStringLiteral("2")}, {QStringLiteral("code"), code}});
    QCOMPARE(infoText(again), QStringLiteral("验证码错误或已过期"));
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
        code = QStringLiteral("ABCDEF");
    }
    const Json reply = m_client->post(QStringLiteral("/account/register"), registration(code, email, mobile));
    QCOMPARE(codeOf(reply), 409);
    QCOMPARE(infoText(reply), message);
    if (email == kNewEmail) {
        // The refusal did not spend the code: with a free number it goes through.
        QCOMPARE(
            codeOf(m_client->post(QStringLiteral("/account/register"), registration(code, email, kNewMobile))), 200);
    }
}

void ServiceAccountTest::sendCodeProposals_data()
{
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("mailed"); // empty: any generated 6-character code

    QTest::addRow("the client's code is mailed") << QStringLiteral("Ab3dE6") << 200 << QStringLiteral("Ab3dE6");
    QTest::addRow("no proposal: the service makes one") << QString() << 200 << QString();
    QTest::addRow("a proposal with punctuation is refused") << QStringLiteral("ab&c=1") << 400 << QString();
    QTest::addRow("a proposal too long is refused") << QString(40, QLatin1Char('A')) << 400 << QString();
}

void ServiceAccountTest::sendCodeProposals()
{
    QFETCH(QString, proposed);
    QFETCH(int, code);
    QFETCH(QString, mailed);
    const Json reply = m_client->get(QStringLiteral("/account/send_captcha_email"),
        {{QStringLiteral("email"), kNewEmail}, {QStringLiteral("code"), proposed},
            {QStringLiteral("type"), QStringLiteral("1")}});
    QCOMPARE(codeOf(reply), code);
    const QString sent = m_fixture->service().lastMailedCode(kNewEmail);
    if (code != 200) {
        QVERIFY(sent.isEmpty());
    } else if (!mailed.isEmpty()) {
        QCOMPARE(sent, mailed);
    } else {
        QCOMPARE(sent.size(), 6);
    }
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
    QCOMPARE(m_fixture->service().lastMailedCode(email).isEmpty(), code != 200);
}

void ServiceAccountTest::resetPasswordThenSignIn()
{
    const QString email = QStringLiteral("admin@korvel.example");
    QCOMPARE(codeOf(sendCode(email, false)), 200);
    const Json reply = m_client->post(QStringLiteral("/account/reset_password"),
        {{QStringLiteral("email"), email},
            {QStringLiteral("newPassword"), ServiceTestClient::digest(QStringLiteral("fresh99"))},
            {QStringLiteral("type"), QStringLiteral("2")},
            {QStringLiteral("code"), m_fixture->service().lastMailedCode(email)}});
    QCOMPARE(codeOf(reply), 200);
    QVERIFY(!m_client->signIn(m_fixture->adminAccount(), QStringLiteral("fresh99")).isEmpty());
    QVERIFY(m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword()).isEmpty());
}

void ServiceAccountTest::resetPasswordRefused_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addRow("code mailed to another address")
        << QStringLiteral("admin@korvel.example") << QStringLiteral("other") << QStringLiteral("验证码错误或已过期");
    QTest::addRow("no code sent") << QStringLiteral("admin@korvel.example") << QStringLiteral("ABCDEF")
                                  << QStringLiteral("验证码错误或已过期");
    QTest::addRow("unknown address") << QStringLiteral("nobody@venue.example") << QStringLiteral("ABCDEF")
                                     << QStringLiteral("该邮箱未注册");
}

void ServiceAccountTest::resetPasswordRefused()
{
    QFETCH(QString, email);
    QFETCH(QString, code);
    QFETCH(QString, message);
    if (code == QLatin1String("other")) {
        // A code mailed for a registration elsewhere does not open this account.
        QCOMPARE(codeOf(sendCode(kNewEmail)), 200);
        code = m_fixture->service().lastMailedCode(kNewEmail);
    }
    const Json reply = m_client->post(QStringLiteral("/account/reset_password"),
        {{QStringLiteral("email"), email},
            {QStringLiteral("newPassword"), ServiceTestClient::digest(QStringLiteral("fresh99"))},
            {QStringLiteral("type"), QStringLiteral("2")}, {QStringLiteral("code"), code}});
    QVERIFY(codeOf(reply) != 200);
    QCOMPARE(infoText(reply), message);
    QVERIFY(!m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword()).isEmpty());
}

void ServiceAccountTest::secretSurvivesRestart()
{
    const QByteArray token = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QString error;
    QVERIFY2(m_fixture->restart(&error), qPrintable(error));
    m_fixture->service().setClockForTesting([this] { return m_now; });
    QVERIFY(!m_fixture->service().seededAdministrator().has_value());
    ServiceTestClient client(m_fixture->baseUrl());
    QCOMPARE(codeOf(client.get(QStringLiteral("/setting/get_org_info"), {}, token)), 200);
    // The demo data was not seeded twice.
    const Json types = client.get(QStringLiteral("/setting/get_payment_pattern"), {}, token);
    QCOMPARE(types["info"].size(), std::size_t(4));
}

void ServiceAccountTest::fixedSecretReplacesStoredOne()
{
    const QByteArray stored = m_client->signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    // A second service on the same file, given its own secret: tokens signed
    // with the stored secret mean nothing there, its own ones do.
    BookingService fixed;
    fixed.setJwtSecret(QStringLiteral("a fixed secret"));
    QString error;
    QVERIFY2(fixed.start(m_fixture->databasePath(), 0, &error), qPrintable(error));
    ServiceTestClient client(fixed.baseUrl());
    QCOMPARE(codeOf(client.get(QStringLiteral("/setting/get_org_info"), {}, stored)), 401);
    const QByteArray own = client.signIn(m_fixture->adminAccount(), m_fixture->adminPassword());
    QCOMPARE(codeOf(client.get(QStringLiteral("/setting/get_org_info"), {}, own)), 200);
    QVERIFY(booking::JsonWebToken::verify(own, QByteArrayLiteral("a fixed secret")).has_value());
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/setting/get_org_info"), {}, own)), 401);
}

void ServiceAccountTest::busyPortCreatesNoDatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.sqlite"));
    BookingService second;
    QString error;
    QVERIFY(!second.start(path, m_fixture->service().port(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!second.isRunning());
    // Nothing was seeded behind the user's back with a password never shown.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(codeOf(m_client->get(QStringLiteral("/account/login"), {{"account", "x"}, {"password", "y"}})), 400);
}

QTEST_GUILESS_MAIN(ServiceAccountTest)
#include "test_service_account.moc"
