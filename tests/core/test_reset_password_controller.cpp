/*
 * Drives ResetPasswordController against a ScriptedHttpServer that answers each path with a
 * scripted status, body and optional delay, and records each request it gets. A RecordingFeedback
 * collects toasts and routes, and the tests compare them with the expected warnings. init builds a
 * fresh controller through ControllerRegistry, fixes every generated code to AB12CD and notes how
 * many requests the server had already seen, so requests() lists only those made by the current
 * test. Tests follow the flow: mail a code, move to step 2 once the code checks pass, then post
 * the reset and reach step 3 on acceptance.
 */
#include "core/scripted_http_server.h"
#include "core/test_env.h"

#include "api/network_tool.h"
#include "common/random_source.h"
#include "pages/secondary/password/reset_password_controller.h"
#include "session/controller_registry.h"

#include <QTest>
#include <QTimer>

namespace {
// The alphabet used below to turn each wanted character into the index that RandomSource should
// return.
const QString kAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ123456789");
// The body of an accepted mailing, whose info text becomes the success toast.
const QByteArray kSent = R"({"code":200,"info":"发送成功"})";
} // namespace

class TestResetPasswordController : public QObject {
    Q_OBJECT
private:
    // One server serves every test, so its request list keeps growing across tests.
    ScriptedHttpServer m_server;
    RecordingFeedback *m_feedback = nullptr;
    ResetPasswordController *c = nullptr;
    // Request count when the current test began; requests() skips everything before it.
    qsizetype m_seenRequests = 0;

    QList<ScriptedHttpServer::Request> requests() const { return m_server.requests().mid(m_seenRequests); }

    // Every generated code is "AB12CD".
    void fixCodes()
    {
        RandomSource::setForTesting(
            [i = 0](quint32) mutable { return quint32(kAlphabet.indexOf(QStringLiteral("AB12CD").at(i++ % 6))); });
    }

    void mailCodeTo(const QString &email)
    {
        // The send must be answered, and the success toast waited for, before anything after it
        // runs.
        m_server.setScript("/account/send_captcha_email", ScriptedHttpServer::answer(200, kSent));
        c->emailController.setText(email);
        c->sendCaptchaEmail();
        QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("发送成功"));
        // Clears the mailing's toast so the caller sees only later toasts.
        m_feedback->clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        QVERIFY(m_server.listen());
        NetworkTool::instance().setBaseUrlForTesting(m_server.url());
    }

    void init()
    {
        m_feedback = new RecordingFeedback();
        ControllerRegistry::resetForTesting();
        // The registry was reset above, so a new controller is created for each test.
        c = ControllerRegistry::putIfAbsent<ResetPasswordController>();
        // A tick of 1 lets a full countdown finish in a test, and tests that need it to keep
        // running set it larger.
        SendCodeCountdown::setTickIntervalForTesting(1);
        fixCodes();
        m_seenRequests = m_server.requests().size();
    }

    void cleanup()
    {
        ControllerRegistry::resetForTesting();
        delete m_feedback;
        // Clears the fixed codes and scripts 404 for every path, so no test inherits an answer
        // from another.
        RandomSource::setForTesting({});
        m_server.setScript(ScriptedHttpServer::answer(404, {}));
    }

    void sendChecksTheAddress_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("warning");
        QTest::addRow("empty") << ""
                               << "请输入邮箱";
        // One character before the at sign counts as a bad format.
        QTest::addRow("one character before the at sign") << "a@venue.cn"
                                                          << "邮箱格式不正确";
    }
    void sendChecksTheAddress()
    {
        QFETCH(QString, email);
        QFETCH(QString, warning);
        c->emailController.setText(email);
        c->sendCaptchaEmail();
        QCOMPARE(m_feedback->lastToast(), warning);
        // A refused address creates no code and sends no request.
        QCOMPARE(c->emailCode(), QString());
        QVERIFY(requests().isEmpty());
    }

    void sendAsksWithoutType()
    {
        mailCodeTo(QStringLiteral("ab@venue.cn"));
        QCOMPARE(requests().size(), 1);
        QCOMPARE(requests().first().method, QByteArray("GET"));
        // The code generated on the client goes with the request, and the at sign is
        // percent-encoded.
        QCOMPARE(requests().first().target, QByteArray("/account/send_captcha_email?email=ab%40venue.cn&code=AB12CD"));
    }

    void countdownStartsOnlyOnAcceptance_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("running");
        QTest::addRow("accepted") << 200 << kSent << true;
        QTest::addRow("refused") << 200 << QByteArray(R"({"code":404,"info":"邮箱未注册"})") << false;
        QTest::addRow("failed exchange") << 503 << QByteArray() << false;
    }
    void countdownStartsOnlyOnAcceptance()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, running);
        // A long tick keeps an accepted countdown running until the checks below.
        SendCodeCountdown::setTickIntervalForTesting(100000);
        m_server.setScript("/account/send_captcha_email", ScriptedHttpServer::answer(status, body));
        c->emailController.setText(QStringLiteral("ab@venue.cn"));
        c->sendCaptchaEmail();
        // The countdown waits for the answer and does not start on the click.
        QVERIFY(!c->isCountdownRunning());
        QTRY_COMPARE(requests().size(), 1);
        if (running) {
            QTRY_VERIFY(c->isCountdownRunning());
            QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Success);
        } else if (status == 200) {
            QTRY_COMPARE(m_feedback->lastToast(), QStringLiteral("邮箱未注册"));
            QCOMPARE(m_feedback->toasts.first().kind, Feedback::ToastKind::Error);
        }
        QCOMPARE(c->isCountdownRunning(), running);
        QCOMPARE(c->sendBtnTitle(), QStringLiteral("获取验证码"));
        // The unmailed code of a refused send still replaces the old one.
        QCOMPARE(c->emailCode(), QStringLiteral("AB12CD"));
    }

    void countdownLastsOneHundredTwentyTicks()
    {
        QStringList titles;
        connect(
            c, &ResetPasswordController::sendBtnTitleChanged, this, [&titles](const QString &t) { titles.append(t); });
        mailCodeTo(QStringLiteral("ab@venue.cn"));
        // Waits for the whole countdown with the tick of 1 set in init.
        QTRY_VERIFY(!c->isCountdownRunning());
        // Titles count down from 120 to 2, which are 119 titles at indices 0 to 118, and the last
        // change restores the button text, making 120.
        QCOMPARE(titles.size(), 120);
        QCOMPARE(titles.first(), QStringLiteral("120秒后重新获取"));
        QCOMPARE(titles.at(118), QStringLiteral("2秒后重新获取"));
        QCOMPARE(titles.last(), QStringLiteral("获取验证码"));
    }

    void twoAcceptedSendsLeaveOneTimer()
    {
        SendCodeCountdown::setTickIntervalForTesting(100000);
        // The 50 delay holds the first answer long enough for the second click to be sent as well.
        m_server.setScript("/account/send_captcha_email", ScriptedHttpServer::answer(200, kSent, 50));
        c->emailController.setText(QStringLiteral("ab@venue.cn"));
        // Both clicks land before the first answer, while the button still reads "获取验证码".
        c->sendCaptchaEmail();
        c->sendCaptchaEmail();
        QTRY_COMPARE(m_feedback->toasts.size(), 2);
        QVERIFY(c->isCountdownRunning());
        // Two accepted answers must leave a single running countdown timer.
        QTRY_COMPARE(c->findChildren<QTimer *>().size(), 1);
        c->backToLogin();
        QVERIFY(!c->isCountdownRunning());
        // Leaving for login stops the countdown, and its timer must go away with it.
        QTRY_COMPARE(c->findChildren<QTimer *>().size(), 0);
    }

    void toStep2ChecksInOrder_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warning");
        QTest::addRow("no e-mail") << ""
                                   << "AB12CD"
                                   << "请输入邮箱";
        QTest::addRow("bad e-mail") << "ab@venue.c"
                                    << "AB12CD"
                                    << "邮箱格式不正确";
        QTest::addRow("no code") << "ab@venue.cn"
                                 << ""
                                 << "请输入验证码";
        // The code must belong to the address that was last mailed, so the right code for another
        // address fails.
        QTest::addRow("code mailed to another address") << "xy@venue.cn"
                                                        << "AB12CD"
                                                        << "验证码不正确";
        // The service judges the code with the reset; any code passes here.
        QTest::addRow("a code for the address mailed") << "ab@venue.cn"
                                                       << "ab12cd"
                                                       << "";
    }
    void toStep2ChecksInOrder()
    {
        QFETCH(QString, email);
        QFETCH(QString, code);
        QFETCH(QString, warning);
        mailCodeTo(QStringLiteral("ab@venue.cn"));
        c->emailController.setText(email);
        c->emailCodeController.setText(code);
        c->goToStep2();
        QCOMPARE(m_feedback->lastToast(), warning);
        QCOMPARE(c->currentStep(), warning.isEmpty() ? 2 : 1);
        // Moving to step 2 sends no request; the single request is the mailing.
        QCOMPARE(requests().size(), 1);
    }

    void codeBeforeAnySendIsWrong()
    {
        c->emailController.setText(QStringLiteral("ab@venue.cn"));
        c->emailCodeController.setText(QStringLiteral("AB12CD"));
        c->goToStep2();
        QCOMPARE(m_feedback->lastToast(), QStringLiteral("验证码不正确"));
        // With nothing mailed in this test, no code is accepted.
        QCOMPARE(c->currentStep(), 1);
    }

    void resetChecksInOrder_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("warning");
        QTest::addRow("nothing") << ""
                                 << ""
                                 << "请输入新密码";
        QTest::addRow("no confirmation") << "abc123"
                                         << ""
                                         << "请输入确认密码";
        // Five characters in either field fail the length check, checked before the two fields are
        // compared.
        QTest::addRow("new one five characters") << "abc12"
                                                 << "abc123"
                                                 << "密码长度必须大于6位";
        QTest::addRow("confirmation five characters") << "abc123"
                                                      << "abc12"
                                                      << "密码长度必须大于6位";
        QTest::addRow("different") << "abc123"
                                   << "abc124"
                                   << "两次输入的密码不一致";
    }
    void resetChecksInOrder()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, warning);
        c->newPasswordController.setText(password);
        c->confirmPasswordController.setText(confirm);
        c->resetPassword();
        // Each row ends at its first failed check, so exactly one toast appears.
        QCOMPARE(m_feedback->toasts.size(), 1);
        QCOMPARE(m_feedback->lastToast(), warning);
        // Failed checks send nothing to the service.
        QVERIFY(requests().isEmpty());
    }

    void resetSendsTheAddressDigestAndCode_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("step");
        QTest::addRow("accepted") << QByteArray(R"({"code":200,"info":"修改成功"})") << 3;
        QTest::addRow("refused") << QByteArray(R"({"code":400,"info":"验证码不正确"})") << 2;
    }
    void resetSendsTheAddressDigestAndCode()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, step);
        mailCodeTo(QStringLiteral("ab@venue.cn"));
        // The code the service mailed, which the client never saw.
        c->emailCodeController.setText(QStringLiteral("K7Q2MZ"));
        c->goToStep2();
        QCOMPARE(c->currentStep(), 2);
        m_server.setScript("/account/reset_password", ScriptedHttpServer::answer(200, body));
        // Exactly six characters pass.
        c->newPasswordController.setText(QStringLiteral("abc123"));
        c->confirmPasswordController.setText(QStringLiteral("abc123"));
        c->resetPassword();
        QTRY_COMPARE(m_feedback->toasts.size(), 1);
        const auto request = requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/account/reset_password"));
        // The body holds the address, a digest in place of the typed password, type=2 and the code
        // as typed.
        QCOMPARE(request.body,
            QByteArray("email=ab%40venue.cn&newPassword=e9a5b934db6905019371cfe0d9a9ede8&type=2&code=K7Q2MZ"));
        // Acceptance moves to step 3, and a refusal keeps step 2.
        QCOMPARE(c->currentStep(), step);
        QCOMPARE(
            m_feedback->toasts.first().kind, step == 3 ? Feedback::ToastKind::Success : Feedback::ToastKind::Error);
        // The typed password stays in its field whichever way the reset was answered.
        QCOMPARE(c->newPasswordController.text(), QStringLiteral("abc123"));
    }

    void backToLoginStartsOver()
    {
        SendCodeCountdown::setTickIntervalForTesting(100000);
        mailCodeTo(QStringLiteral("ab@venue.cn"));
        QTRY_VERIFY(c->isCountdownRunning());
        c->emailCodeController.setText(QStringLiteral("AB12CD"));
        c->goToStep2();
        c->newPasswordController.setText(QStringLiteral("abc"));
        c->backToLogin();
        // The only route taken is to the login page.
        QCOMPARE(m_feedback->routes, QList<QString> {"/login"});
        QCOMPARE(c->currentStep(), 1);
        QCOMPARE(c->emailController.text(), QString());
        QCOMPARE(c->emailCodeController.text(), QString());
        QCOMPARE(c->newPasswordController.text(), QString());
        QVERIFY(!c->isCountdownRunning());
        QCOMPARE(c->sendBtnTitle(), QStringLiteral("获取验证码"));
        // The last code stays for the rest of the run.
        QCOMPARE(c->emailCode(), QStringLiteral("AB12CD"));
    }

    void answerAfterBackToLoginLeavesTheNextVisitAtStep1_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addRow("accepted mailing") << false;
        QTest::addRow("accepted reset") << true;
    }
    void answerAfterBackToLoginLeavesTheNextVisitAtStep1()
    {
        QFETCH(bool, reset);
        SendCodeCountdown::setTickIntervalForTesting(100000);
        if (reset) {
            mailCodeTo(QStringLiteral("ab@venue.cn"));
            c->backToLogin();
            c->emailController.setText(QStringLiteral("ab@venue.cn"));
            c->emailCodeController.setText(QStringLiteral("AB12CD"));
            c->goToStep2();
            QCOMPARE(c->currentStep(), 2);
            // The 100 delay makes the answer arrive after backToLogin below has run.
            m_server.setScript(
                "/account/reset_password", ScriptedHttpServer::answer(200, R"({"code":200,"info":"修改成功"})", 100));
            c->newPasswordController.setText(QStringLiteral("abc123"));
            c->confirmPasswordController.setText(QStringLiteral("abc123"));
            c->resetPassword();
        } else {
            // The 100 delay makes the accepted mailing arrive after backToLogin below has run.
            m_server.setScript("/account/send_captcha_email", ScriptedHttpServer::answer(200, kSent, 100));
            c->emailController.setText(QStringLiteral("ab@venue.cn"));
            c->sendCaptchaEmail();
        }
        c->backToLogin();
        // A late answer still shows its toast.
        QTRY_COMPARE(m_feedback->lastToast(), reset ? QStringLiteral("修改成功") : QStringLiteral("发送成功"));
        // The late answer leaves the controller at step 1 and does not restart the countdown.
        QCOMPARE(c->currentStep(), 1);
        QVERIFY(!c->isCountdownRunning());
        QCOMPARE(c->sendBtnTitle(), QStringLiteral("获取验证码"));
    }
};

QTEST_GUILESS_MAIN(TestResetPasswordController)
#include "test_reset_password_controller.moc"
