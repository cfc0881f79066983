/*
 * Drives LoginController's sign-in and registration logic against a local ScriptedHttpServer. The
 * clock, the random source and the send-code countdown's tick interval are replaced with test
 * versions. init builds a fresh controller from an emptied registry and cleared storage. Each test
 * then types into the controller's text controllers and triggers its actions. The tests check the
 * toasts and routes held by the feedback recorder, the stored values, and the requests the server
 * saw since the test began. cleanup rescripts every path back to 404, so no scripted answer
 * carries over. Server answers come asynchronously, so checks after a request use QTRY_ macros.
 */
#include "core/scripted_http_server.h"
#include "core/test_env.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "common/random_source.h"
#include "pages/secondary/login/login_controller.h"
#include "session/controller_registry.h"
#include "tools/secret_store.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Uses the URL-safe alphabet with no padding, the encoding of each part of the dotted tokens built
// below.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Builds a three-part dotted token whose middle part is the encoded payload. The header and the
// last part are fixed, so tests vary only the claims in the payload, such as employeeId and orgId.
QByteArray tokenFor(const QByteArray &payload)
{
    return base64Url(R"({"alg":"HS256"})") + '.' + base64Url(payload) + ".c2ln";
}

// A sign-in reply with code 200, an info object of profile fields, roleStr and the token. The
// token is spliced into the raw JSON unescaped, so it must not contain a quote.
QByteArray signInReply(const QByteArray &token)
{
    return R"({"code":200,"info":{"orgName":"星光网球馆","avatar":"assets/images/avatar2.png",)"
           R"("mobile":"13800000000","employeeName":"王小明"},"roleStr":"1,2,3","token":")"
        + token + R"("})";
}

// Storage keys of the sign-in path. forgetStorage removes each one before every test, so a value
// left by an earlier test cannot satisfy a check.
const QStringList signInKeys {"role_id", "token", "login_status", "employee_id", "org_id", "org_name", "user_icon",
    "user_mobile", "user_name", "account", "rememberPwd", "password"};

// A region picker that answers at once with its preset choice, or with no value to stand for a
// cancel. It counts how many times it was opened.
class StubPicker final : public RegionPicker {
public:
    std::optional<RegionChoice> answer;
    int opened = 0;
    void pick(const QObject *, Done done) override
    {
        ++opened;
        done(answer);
    }
};

} // namespace

class TestLoginController : public QObject {
    Q_OBJECT
private:
    // The time handed to Clock in init. Tests move it forward to age the captcha.
    QDateTime m_now {QDate(2024, 3, 1), QTime(9, 0)};
    ScriptedHttpServer m_server;
    RecordingFeedback *m_feedback = nullptr;
    LoginController *c = nullptr;
    // The number of requests the server had seen when the test began; requests() skips these.
    qsizetype m_seenRequests = 0;

    // The requests of the running test only.
    QList<ScriptedHttpServer::Request> requests() const { return m_server.requests().mid(m_seenRequests); }

    // Fills a well-formed account and password and copies the captcha currently drawn into the
    // code field, so every sign-in check passes.
    void typeValidSignIn(const QString &account = QStringLiteral("13800000000"))
    {
        c->accountController.setText(account);
        c->passwordController.setText(QStringLiteral("123456"));
        c->codeController.setText(c->captchaController.code());
    }

    void fillRegistration()
    {
        c->venueNameController.setText(QStringLiteral("星光网球馆"));
        // applyRegion sets the region directly, without opening the region picker.
        c->applyRegion({QStringLiteral("广东省"), QStringLiteral("深圳市"), QStringLiteral("南山区")});
        c->detailAddressController.setText(QStringLiteral("科技园 1 号"));
        c->selectIndustry(QStringLiteral("网球"));
        c->emailController.setText(QStringLiteral("ab@venue.cn"));
        c->mobileController.setText(QStringLiteral("13900000000"));
        c->registerPasswordController.setText(QStringLiteral("abc123"));
    }

    void forgetStorage()
    {
        for (const QString &key : signInKeys) {
            StorageUtils::removeData(key);
        }
    }

private Q_SLOTS:
    // Runs once for the whole class: it isolates storage, loads secrets, starts the server and
    // points NetworkTool at it. It also shortens the countdown tick, so countdowns end within a
    // QTRY wait.
    void initTestCase()
    {
        TestEnv::isolate();
        QVERIFY(TestEnv::loadSecrets());
        QVERIFY(m_server.listen());
        NetworkTool::instance().setBaseUrlForTesting(m_server.url());
        SendCodeCountdown::setTickIntervalForTesting(1);
    }

    void init()
    {
        // The lambda reads m_now through this, so a test that changes m_now moves the clock.
        Clock::setForTesting([this] { return m_now; });
        m_feedback = new RecordingFeedback();
        // The registry is reset and storage cleared before putIfAbsent, because a new controller
        // fills its form from the remembered values in storage.
        ControllerRegistry::resetForTesting();
        forgetStorage();
        c = ControllerRegistry::putIfAbsent<LoginController>();
        // Set again for every test, because some tests raise the tick interval and a failing test
        // exits before it restores it.
        SendCodeCountdown::setTickIntervalForTesting(1);
        // The server's request log keeps growing across tests, so its size is noted here as the
        // start of this test's requests.
        m_seenRequests = m_server.requests().size();
    }

    void cleanup()
    {
        ControllerRegistry::resetForTesting();
        delete m_feedback;
        Clock::setForTesting({});
        RandomSource::setForTesting({});
        // The default answer and each path used here are rescripted to 404, so the next test only
        // gets answers it scripts itself.
        m_server.setScript(ScriptedHttpServer::answer(404, {}));
        for (const char *path : {"/account/login", "/account/send_captcha_email", "/account/register"}) {
            m_server.setScript(path, ScriptedHttpServer::answer(404, {}));
        }
    }

    // The checks run in a fixed order: empty account, account format, empty password, then empty
    // captcha. Only the first that fails gives a toast. The e-mail row with an empty captcha shows
    // the password check comes before the captcha check.
    void signInChecksInOrder_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warning");
        QTest::addRow("empty account") << ""
                                       << ""
                                       << ""
                                       << "请输入账号";
        QTest::addRow("three letters") << "abc"
                                       << "123456"
                                       << "x"
                                       << "无效的账号";
        QTest::addRow("one character before the at sign") << "a@b.cn"
                                                          << "1"
                                                          << "x"
                                                          << "无效的账号";
        QTest::addRow("a blank in the number") << "138 0000000"
                                               << "1"
                                               << "x"
                                               << "无效的账号";
        QTest::addRow("empty password after a mobile") << "13800000000"
                                                       << ""
                                                       << "x"
                                                       << "请输入密码";
        QTest::addRow("empty password after an e-mail") << "ab@c.cn"
                                                        << ""
                                                        << ""
                                                        << "请输入密码";
        QTest::addRow("empty captcha") << "13800000000"
                                       << "123456"
                                       << ""
                                       << "请输入验证码";
    }
    // Besides the single warning, the test asserts that a failed check leaves the captcha undrawn
    // and sends no request.
    void signInChecksInOrder()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, code);
        QFETCH(QString, warning);
        c->accountController.setText(account);
        c->passwordController.setText(password);
        c->codeController.setText(code);
        const QString captcha = c->captchaController.code();
        c->loginBtnDidClick();
        QCOMPARE(m_feedback->toasts.size(), 1);
        QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Warning);
        QCOMPARE(m_feedback->lastToast(), warning);
        QCOMPARE(c->captchaController.code(), captcha);
        QVERIFY(requests().isEmpty());
    }

    // A wrong code and an expired captcha each give their own warning, and in both cases a new
    // captcha is drawn.
    void wrongOrExpiredCaptchaDrawsANewCode_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("warning");
        QTest::addRow("wrong") << false << "无效的验证码";
        QTest::addRow("expired") << true << "验证码已过期";
    }
    void wrongOrExpiredCaptchaDrawsANewCode()
    {
        QFETCH(bool, expired);
        QFETCH(QString, warning);
        quint32 next = 0;
        // A random source that counts up makes each draw differ, so a redraw is sure to change the
        // code.
        RandomSource::setForTesting([&next](quint32) { return next++; });
        c->captchaController.refresh();
        typeValidSignIn();
        if (expired) {
            // Moves the clock 601 seconds past the draw, which is past the captcha's lifetime,
            // while the typed code stays correct.
            m_now = m_now.addSecs(601);
        } else {
            c->codeController.setText(QStringLiteral("zzzz"));
        }
        const QString typed = c->codeController.text();
        const QString before = c->captchaController.code();
        c->loginBtnDidClick();
        QCOMPARE(m_feedback->lastToast(), warning);
        // The new code is drawn at the current clock time, and the typed code is left in the
        // field.
        QVERIFY(c->captchaController.code() != before);
        QCOMPARE(c->captchaController.drawnAt(), m_now);
        QCOMPARE(c->codeController.text(), typed);
        QVERIFY(requests().isEmpty());
    }

    void signInSendsAccountAndDigest()
    {
        m_server.setScript(
            "/account/login", ScriptedHttpServer::answer(200, signInReply(tokenFor(R"({"employeeId":7,"orgId":3})"))));
        typeValidSignIn();
        // The uppercased code is accepted, so the captcha comparison ignores case.
        c->codeController.setText(c->captchaController.code().toUpper());
        c->loginBtnDidClick();
        QTRY_COMPARE(m_feedback->routes, QList<QString> {"/home"});
        QCOMPARE(requests().size(), 1);
        const auto request = requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        // The request is a GET with the account and a hex digest in place of the typed password.
        QCOMPARE(
            request.target, QByteArray("/account/login?account=13800000000&password=e14fcd72fc01736928c70c08a0328de5"));
    }

    void successStoresTheSignInValues_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addRow("remembered") << true;
        QTest::addRow("not remembered") << false;
    }
    void successStoresTheSignInValues()
    {
        QFETCH(bool, remember);
        // A previously remembered password is stored first, to show that success overwrites it or
        // clears it.
        StorageKeys::rememberPwd.setData(true);
        StorageKeys::password.setData("old");
        // employeeId is a number and orgId a string in the payload. Both are stored as strings.
        const QByteArray token = tokenFor(R"({"employeeId":7,"orgId":"12"})");
        m_server.setScript("/account/login", ScriptedHttpServer::answer(200, signInReply(token)));
        c->setIsRemember(remember);
        typeValidSignIn();
        const QString code = c->captchaController.code();
        c->loginBtnDidClick();
        QTRY_COMPARE(m_feedback->routes.size(), 1);
        QCOMPARE(StorageKeys::roleId.data(), QJsonValue("1,2,3"));
        QCOMPARE(StorageKeys::token.data(), QJsonValue(QString::fromLatin1(token)));
        QCOMPARE(StorageKeys::loginStatus.data(), QJsonValue(true));
        QCOMPARE(StorageKeys::employeeId.data(), QJsonValue("7"));
        QCOMPARE(StorageKeys::orgId.data(), QJsonValue("12"));
        QCOMPARE(StorageKeys::orgName.data(), QJsonValue("星光网球馆"));
        QCOMPARE(StorageKeys::userIcon.data(), QJsonValue("assets/images/avatar2.png"));
        QCOMPARE(StorageKeys::userMobile.data(), QJsonValue("13800000000"));
        QCOMPARE(StorageKeys::userName.data(), QJsonValue("王小明"));
        QCOMPARE(StorageKeys::account.data(), QJsonValue("13800000000"));
        if (remember) {
            QCOMPARE(StorageKeys::rememberPwd.data(), QJsonValue(true));
            QCOMPARE(StorageKeys::password.data(), QJsonValue("123456"));
            QCOMPARE(c->accountController.text(), QStringLiteral("13800000000"));
            QCOMPARE(c->passwordController.text(), QStringLiteral("123456"));
        } else {
            // When not remembered, both keys are stored as empty strings and the account and
            // password fields are cleared.
            QCOMPARE(StorageKeys::rememberPwd.data(), QJsonValue(""));
            QCOMPARE(StorageKeys::password.data(), QJsonValue(""));
            QCOMPARE(c->accountController.text(), QString());
            QCOMPARE(c->passwordController.text(), QString());
        }
        QCOMPARE(c->codeController.text(), QString());
        // A successful sign-in keeps its captcha.
        QCOMPARE(c->captchaController.code(), code);
        QVERIFY(m_feedback->toasts.isEmpty());
    }

    // A claim absent from the payload is stored as the string "null", not left out.
    void missingClaimIsStoredAsNull()
    {
        m_server.setScript("/account/login", ScriptedHttpServer::answer(200, signInReply(tokenFor(R"({"orgId":5})"))));
        typeValidSignIn();
        c->loginBtnDidClick();
        QTRY_COMPARE(m_feedback->routes.size(), 1);
        QCOMPARE(StorageKeys::employeeId.data(), QJsonValue("null"));
        QCOMPARE(StorageKeys::orgId.data(), QJsonValue("5"));
    }

    // A missing token, a token of two parts, a payload that is not an object, and a payload that
    // is not base64url each make the reply unusable.
    void unusableTokenStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addRow("no token") << QByteArray(R"({"code":200,"info":{},"roleStr":"1"})");
        QTest::addRow("two parts") << signInReply("abc.def");
        QTest::addRow("payload not an object") << signInReply(tokenFor("[1]"));
        QTest::addRow("payload not base64url") << signInReply("a.%%%.b");
    }
    // An unusable token gives one error toast and no route. It writes no sign-in key, so the old
    // orgName stays. It draws a new captcha and keeps the account typed.
    void unusableTokenStoresNothing()
    {
        QFETCH(QByteArray, body);
        quint32 next = 0;
        RandomSource::setForTesting([&next](quint32) { return next++; });
        c->captchaController.refresh();
        StorageKeys::orgName.setData("旧场馆");
        m_server.setScript("/account/login", ScriptedHttpServer::answer(200, body));
        typeValidSignIn();
        const QString code = c->captchaController.code();
        c->loginBtnDidClick();
        QTRY_COMPARE(m_feedback->toasts.size(), 1);
        QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Error);
        QVERIFY(m_feedback->routes.isEmpty());
        QCOMPARE(StorageKeys::orgName.data(), QJsonValue("旧场馆"));
        for (const char *key : {"role_id", "token", "login_status", "employee_id", "account"}) {
            QCOMPARE(StorageUtils::getData(key), QJsonValue(""));
        }
        QVERIFY(c->captchaController.code() != code);
        QCOMPARE(c->accountController.text(), QStringLiteral("13800000000"));
    }

    // A reply whose code is not 200 shows its info text as an error toast and draws a new captcha.
    // The typed fields stay as they were.
    void refusalShowsInfoAndDrawsANewCode()
    {
        quint32 next = 0;
        RandomSource::setForTesting([&next](quint32) { return next++; });
        c->captchaController.refresh();
        m_server.setScript(
            "/account/login", ScriptedHttpServer::answer(200, R"({"code":500,"info":"账号或密码错误"})"));
        typeValidSignIn();
        const QString code = c->captchaController.code();
        c->loginBtnDidClick();
        QTRY_COMPARE(m_feedback->toasts.size(), 1);
        QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Error);
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("账号或密码错误"));
        QVERIFY(c->captchaController.code() != code);
        QCOMPARE(c->accountController.text(), QStringLiteral("13800000000"));
        QCOMPARE(c->passwordController.text(), QStringLiteral("123456"));
        QCOMPARE(StorageKeys::loginStatus.data(), QJsonValue(""));
    }

    // A failed HTTP exchange gives no toast and keeps the captcha. isSigningIn clears once the
    // exchange ends.
    void failedExchangeKeepsTheCaptcha()
    {
        m_server.setScript("/account/login", ScriptedHttpServer::answer(502, "bad gateway"));
        typeValidSignIn();
        const QString code = c->captchaController.code();
        c->loginBtnDidClick();
        QTRY_COMPARE(requests().size(), 1);
        // Once the exchange has ended, the button works again.
        QTRY_VERIFY(!c->isSigningIn());
        QVERIFY(m_feedback->toasts.isEmpty());
        QCOMPARE(c->captchaController.code(), code);
        QCOMPARE(StorageKeys::loginStatus.data(), QJsonValue(""));
    }

    // The answer is delayed, so the second click comes while the first exchange is still open and
    // sends nothing.
    void secondClickWhileSigningInIsIgnored()
    {
        m_server.setScript("/account/login",
            ScriptedHttpServer::answer(200, signInReply(tokenFor(R"({"employeeId":1,"orgId":1})")), 100));
        typeValidSignIn();
        c->loginBtnDidClick();
        c->loginBtnDidClick();
        QTRY_COMPARE(m_feedback->routes.size(), 1);
        QCOMPARE(requests().size(), 1);
    }

    // Only a stored true fills the form. A stored false and a key never stored both leave it
    // empty.
    void rememberedSignInFillsTheFormOfTheNextRun_data()
    {
        QTest::addColumn<QJsonValue>("remember");
        QTest::addColumn<bool>("filled");
        QTest::addRow("remembered") << QJsonValue(true) << true;
        QTest::addRow("remembered false") << QJsonValue(false) << false;
        QTest::addRow("never stored") << QJsonValue(QString()) << false;
    }
    void rememberedSignInFillsTheFormOfTheNextRun()
    {
        QFETCH(QJsonValue, remember);
        QFETCH(bool, filled);
        ControllerRegistry::resetForTesting();
        StorageKeys::account.setData("ab@c.cn");
        StorageKeys::password.setData("secret1");
        if (remember == QJsonValue(QString())) {
            StorageKeys::rememberPwd.remove();
        } else {
            StorageKeys::rememberPwd.setData(remember);
        }
        // The form is read when the controller is built, so it is built after storage is set up.
        c = ControllerRegistry::putIfAbsent<LoginController>();
        QCOMPARE(c->isRemember(), filled);
        QCOMPARE(c->accountController.text(), filled ? QStringLiteral("ab@c.cn") : QString());
        QCOMPARE(c->passwordController.text(), filled ? QStringLiteral("secret1") : QString());
    }

    // The next run's form as the program opens it: the password is the
    // credential store's, filled in once the store has answered, unless one
    // was typed meanwhile.
    void rememberedPasswordWaitsForTheCredentialStore_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addRow("filled in from the store") << QString() << QStringLiteral("secret1");
        QTest::addRow("what was typed meanwhile stays") << QStringLiteral("mine") << QStringLiteral("mine");
    }
    void rememberedPasswordWaitsForTheCredentialStore()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        ControllerRegistry::resetForTesting();
        StorageKeys::account.setData("ab@c.cn");
        StorageKeys::rememberPwd.setData(true);
        StorageKeys::password.setData("secret1");
        // Flushing writes the password to the credential store before that store is reset to start
        // a new run.
        StorageUtils::flush();
        // A new run: the password is in the credential store only.
        SecretStore::instance().resetForTesting();
        c = ControllerRegistry::putIfAbsent<LoginController>();
        QVERIFY(!StorageUtils::secretsLoaded());
        QVERIFY(c->isRemember());
        QCOMPARE(c->accountController.text(), QStringLiteral("ab@c.cn"));
        // The password stays empty until the credential store has answered, even though the
        // remember flag and account are already filled.
        QCOMPARE(c->passwordController.text(), QString());
        if (!typed.isEmpty()) {
            c->passwordController.setText(typed);
        }
        // Once the secrets are loaded, the stored password fills only a field left empty. A
        // password typed meanwhile wins.
        QTRY_VERIFY(StorageUtils::secretsLoaded());
        QCOMPARE(c->passwordController.text(), expected);
    }

    void industriesInTheirSelectOrder()
    {
        // venueType is the list position plus one, except for the last entry: "高尔夫" at 0 gives
        // "1", "游泳" at 18 gives "19", and "其他" gives "0".
        QCOMPARE(c->industryList().size(), 20);
        QCOMPARE(c->industryList().first(), QStringLiteral("高尔夫"));
        QCOMPARE(c->industryList().at(18), QStringLiteral("游泳"));
        QCOMPARE(c->industryList().last(), QStringLiteral("其他"));
        c->selectIndustry(QStringLiteral("高尔夫"));
        QCOMPARE(c->venueType(), QStringLiteral("1"));
        c->selectIndustry(QStringLiteral("游泳"));
        QCOMPARE(c->venueType(), QStringLiteral("19"));
        c->selectIndustry(QStringLiteral("其他"));
        QCOMPARE(c->venueType(), QStringLiteral("0"));
        QCOMPARE(c->industryName(), QStringLiteral("其他"));
    }

    void pickedAddress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("expected");
        QTest::addRow("with a district") << false << "南山区"
                                         << "广东省/深圳市/南山区";
        QTest::addRow("without a district the city stands in") << false << ""
                                                               << "广东省/深圳市/深圳市";
        QTest::addRow("cancelled") << true << ""
                                   << "//";
    }
    // Without a district, the city takes its place. A cancel leaves all three parts empty, which
    // join to "//".
    void pickedAddress()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, district);
        QFETCH(QString, expected);
        StubPicker picker;
        if (!cancel) {
            picker.answer = RegionChoice {QStringLiteral("广东省"), QStringLiteral("深圳市"), district};
        }
        RegionPicker::install(&picker);
        c->getResult();
        // The picker is uninstalled before any check, because it lives on the stack and a failing
        // QCOMPARE returns at once.
        RegionPicker::install(nullptr);
        QCOMPARE(picker.opened, 1);
        QCOMPARE(c->province() + "/" + c->city() + "/" + c->district(), expected);
    }

    void registrationStep1ChecksInOrder_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("warning");
        QTest::addRow("nothing") << 0 << "请输入场馆名称";
        QTest::addRow("name only") << 1 << "请选择场馆地址";
        QTest::addRow("no detail address") << 2 << "请输入详细地址";
        QTest::addRow("everything but the industry") << 3 << "请选择所属行业";
        QTest::addRow("everything") << 4 << "";
    }
    // filled adds the step-1 fields in order, and each row's warning names the first one missing.
    // Step 2 opens only when all four are given.
    void registrationStep1ChecksInOrder()
    {
        QFETCH(int, filled);
        QFETCH(QString, warning);
        c->openRegister();
        if (filled > 0)
            c->venueNameController.setText(QStringLiteral("馆"));
        if (filled > 1)
            c->applyRegion({QStringLiteral("北京市"), QStringLiteral("市辖区"), QStringLiteral("海淀区")});
        if (filled > 2)
            c->detailAddressController.setText(QStringLiteral("1 号"));
        if (filled > 3)
            c->selectIndustry(QStringLiteral("网球"));
        c->registerNextStep();
        QCOMPARE(m_feedback->lastToast(), warning);
        QCOMPARE(c->isStep2(), warning.isEmpty());
        QVERIFY(c->isRegister());
    }

    void registrationStep2ChecksInOrder_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("warning");
        // This matches the code the send below draws, so rows using it fail only on other fields.
        const QString code = QStringLiteral("MAKLED");
        QTest::addRow("no e-mail") << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "请输入邮箱";
        QTest::addRow("bad e-mail") << "a@b.c"
                                    << ""
                                    << ""
                                    << ""
                                    << "邮箱不正确";
        QTest::addRow("no mobile") << "ab@venue.cn"
                                   << ""
                                   << ""
                                   << ""
                                   << "请输入手机号";
        QTest::addRow("bad mobile") << "ab@venue.cn"
                                    << "15400000000"
                                    << ""
                                    << ""
                                    << "手机号不正确";
        QTest::addRow("no code") << "ab@venue.cn"
                                 << "13900000000"
                                 << ""
                                 << ""
                                 << "请输入验证码";
        // The right code typed against a different address is still refused, so the code is
        // checked against the address it was mailed to.
        QTest::addRow("code of another address") << "xy@venue.cn"
                                                 << "13900000000" << code << "abc123"
                                                 << "验证码不正确";
        QTest::addRow("no password") << "ab@venue.cn"
                                     << "13900000000" << code << ""
                                     << "请输入密码";
        // "abc12" has five characters and is refused, while fillRegistration's six-character
        // "abc123" passes.
        QTest::addRow("five characters") << "ab@venue.cn"
                                         << "13900000000" << code << "abc12"
                                         << "密码长度必须大于6位";
    }
    void registrationStep2ChecksInOrder()
    {
        QFETCH(QString, email);
        QFETCH(QString, mobile);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, warning);
        // Mails "MAKLED" to ab@venue.cn.
        const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ123456789");
        QString mailed = QStringLiteral("MAKLED");
        // Each draw returns the alphabet position of the next letter of "MAKLED", so the drawn
        // e-mail code comes out as "MAKLED". This assumes the controller picks letters from this
        // alphabet by that index.
        RandomSource::setForTesting(
            [&, i = 0](quint32) mutable { return quint32(alphabet.indexOf(mailed.at(i++ % 6))); });
        m_server.setScript(
            "/account/send_captcha_email", ScriptedHttpServer::answer(200, R"({"code":200,"info":"发送成功"})"));
        c->emailController.setText(QStringLiteral("ab@venue.cn"));
        c->sendCaptchaEmail();
        QCOMPARE(c->emailCode(), mailed);
        QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("发送成功"));
        m_feedback->clear();

        c->emailController.setText(email);
        c->mobileController.setText(mobile);
        c->emailCodeController.setText(code);
        c->registerPasswordController.setText(password);
        c->registerBtnDidClick();
        QCOMPARE(m_feedback->toasts.size(), 1);
        QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Warning);
        QCOMPARE(m_feedback->lastToast(), warning);
        // A refused registration sends nothing, so the mailing is the only request.
        QCOMPARE(requests().size(), 1); // only the mailing
    }

    // With no send, no code has been drawn, so any typed code is wrong.
    void codeBeforeAnySendIsWrong()
    {
        fillRegistration();
        c->emailCodeController.setText(QStringLiteral("ABCDEF"));
        c->registerBtnDidClick();
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("验证码不正确"));
    }

    // The countdown starts as soon as a code is sent, whether the service accepts it, refuses it
    // or the exchange fails.
    void sendStartsTheCountdownWhateverTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addRow("accepted") << QByteArray(R"({"code":200,"info":"发送成功"})") << 200 << "发送成功";
        QTest::addRow("refused") << QByteArray(R"({"code":400,"info":"邮箱已注册"})") << 200 << "邮箱已注册";
        QTest::addRow("failed exchange") << QByteArray() << 500 << "";
    }
    void sendStartsTheCountdownWhateverTheAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        // A long tick keeps the countdown running through every check in this test.
        SendCodeCountdown::setTickIntervalForTesting(100000);
        m_server.setScript("/account/send_captcha_email", ScriptedHttpServer::answer(status, body));
        c->emailController.setText(QStringLiteral("ab@venue.cn"));
        c->sendCaptchaEmail();
        QVERIFY(c->isCountdownRunning());
        QCOMPARE(c->emailCode().size(), 6);
        QTRY_COMPARE(requests().size(), 1);
        const auto request = requests().first();
        QCOMPARE(request.path, QByteArray("/account/send_captcha_email"));
        // The query carries the code drawn by the client, with type=1.
        QCOMPARE(request.query, "email=ab%40venue.cn&code=" + c->emailCode().toLatin1() + "&type=1");
        if (!toast.isEmpty()) {
            QTRY_COMPARE(m_feedback->lastToast(), toast);
        }
        QVERIFY(c->isCountdownRunning());
        SendCodeCountdown::setTickIntervalForTesting(1);
        // Clears the register input, including the drawn code, before the next row's fresh
        // controller starts.
        c->clearRegisterInput();
    }

    void sendChecksTheAddress_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("warning");
        QTest::addRow("empty") << ""
                               << "请输入邮箱";
        // Sending checks the address with its own warning, not the one registerBtnDidClick gives.
        QTest::addRow("not an address") << "ab@venue"
                                        << "邮箱格式不正确";
    }
    void sendChecksTheAddress()
    {
        QFETCH(QString, email);
        QFETCH(QString, warning);
        c->emailController.setText(email);
        c->sendCaptchaEmail();
        QCOMPARE(m_feedback->lastToast(), warning);
        QVERIFY(!c->isCountdownRunning());
        QCOMPARE(c->emailCode(), QString());
    }

    void countdownRunsSixtySecondsAndSurvivesStepChanges()
    {
        m_server.setScript(
            "/account/send_captcha_email", ScriptedHttpServer::answer(200, R"({"code":200,"info":"发送成功"})"));
        QStringList titles;
        connect(c, &LoginController::sendBtnTitleChanged, this, [&titles](const QString &t) { titles.append(t); });
        fillRegistration();
        c->openRegister();
        c->registerNextStep();
        QVERIFY(c->isStep2());
        c->sendCaptchaEmail();
        // A second send in the countdown's first second restarts it; no
        // second timer stays behind to change the label afterwards.
        c->sendCaptchaEmail();
        c->registerPreviousStep();
        c->registerNextStep();
        QTRY_COMPARE(requests().size(), 2);
        QTRY_VERIFY(!c->isCountdownRunning());
        QCOMPARE(c->sendBtnTitle(), QStringLiteral("获取验证码"));
        QCOMPARE(titles.first(), QStringLiteral("60秒后重新获取"));
        // The title changes sixty times, counting down from 60, with 2 seconds at position 58.
        QCOMPARE(titles.at(58), QStringLiteral("2秒后重新获取"));
        QCOMPARE(titles.size(), 60);
        // Every countdown timer is removed once the countdown ends, including the one from the
        // first send.
        QTRY_COMPARE(c->findChildren<QTimer *>().size(), 0);
    }

    void leavingByTheStep1LinkStopsTheCountdownAndKeepsTheFields()
    {
        SendCodeCountdown::setTickIntervalForTesting(100000);
        m_server.setScript(
            "/account/send_captcha_email", ScriptedHttpServer::answer(200, R"({"code":200,"info":"发送成功"})"));
        fillRegistration();
        c->openRegister();
        c->sendCaptchaEmail();
        QVERIFY(c->isCountdownRunning());
        QTRY_COMPARE(requests().size(), 1);
        // Leaving registration this way stops the countdown and resets the button label, but keeps
        // the fields. Reopening starts again at step 1.
        c->leaveRegisterKeepingInput();
        QVERIFY(!c->isRegister());
        QVERIFY(!c->isCountdownRunning());
        QCOMPARE(c->sendBtnTitle(), QStringLiteral("获取验证码"));
        c->openRegister();
        QVERIFY(!c->isStep2());
        QCOMPARE(c->venueNameController.text(), QStringLiteral("星光网球馆"));
        QCOMPARE(c->emailController.text(), QStringLiteral("ab@venue.cn"));
        // Leaving with clearing empties the fields, region, industry and drawn code.
        c->leaveRegisterClearingInput();
        QCOMPARE(c->venueNameController.text(), QString());
        QCOMPARE(c->province(), QString());
        QCOMPARE(c->venueType(), QString());
        QCOMPARE(c->emailCode(), QString());
        SendCodeCountdown::setTickIntervalForTesting(1);
    }

    void registrationSendsTheFormWithTheCode_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addRow("accepted") << true;
        QTest::addRow("refused") << false;
    }
    void registrationSendsTheFormWithTheCode()
    {
        QFETCH(bool, accepted);
        m_server.setScript(
            "/account/send_captcha_email", ScriptedHttpServer::answer(200, R"({"code":200,"info":"发送成功"})"));
        m_server.setScript("/account/register",
            ScriptedHttpServer::answer(
                200, accepted ? R"({"code":200,"info":"注册成功"})" : R"({"code":400,"info":"验证码不正确"})"));
        fillRegistration();
        c->openRegister();
        c->registerNextStep();
        c->sendCaptchaEmail();
        QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("发送成功"));
        // The code the service mailed, which the client never saw.
        const QString code = QStringLiteral("K7Q2MZ");
        c->emailCodeController.setText(code);
        c->registerBtnDidClick();
        QTRY_COMPARE(requests().size(), 2);
        const auto request = requests().at(1);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/account/register"));
        // The request is a form-encoded POST with the fillRegistration values percent-encoded in
        // UTF-8. The district goes under "distinct", 网球 gives venueType 2, and the password is
        // sent as a hex digest.
        QCOMPARE(QString::fromUtf8(request.body),
            QStringLiteral("venueName=%E6%98%9F%E5%85%89%E7%BD%91%E7%90%83%E9%A6%86"
                           "&province=%E5%B9%BF%E4%B8%9C%E7%9C%81&city=%E6%B7%B1%E5%9C%B3%E5%B8%82"
                           "&distinct=%E5%8D%97%E5%B1%B1%E5%8C%BA"
                           "&address=%E7%A7%91%E6%8A%80%E5%9B%AD+1+%E5%8F%B7&venueType=2"
                           "&email=ab%40venue.cn&mobile=13900000000"
                           "&password=e9a5b934db6905019371cfe0d9a9ede8&code=")
                + code);
        // An accepted registration leaves registration, clears the fields, stops the countdown and
        // reopens at step 1. A refused one stays on step 2 with the input kept.
        if (accepted) {
            QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("注册成功"));
            QVERIFY(!c->isRegister());
            QVERIFY(!c->isStep2());
            QCOMPARE(c->venueNameController.text(), QString());
            QCOMPARE(c->emailController.text(), QString());
            QCOMPARE(c->registerPasswordController.text(), QString());
            QVERIFY(!c->isCountdownRunning());
            c->openRegister();
            QVERIFY(!c->isStep2());
        } else {
            QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("验证码不正确"));
            QCOMPARE(m_feedback->toasts.last().kind, Feedback::ToastKind::Error);
            QVERIFY(c->isStep2());
            QCOMPARE(c->venueNameController.text(), QStringLiteral("星光网球馆"));
            QCOMPARE(c->emailCodeController.text(), code);
            c->clearRegisterInput();
        }
    }
};

QTEST_GUILESS_MAIN(TestLoginController)
#include "test_login_controller.moc"
