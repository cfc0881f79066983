#include "pages/secondary/password/reset_password_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "tools/check_validity.h"
#include "tools/code_utils.h"

ResetPasswordController::ResetPasswordController() : m_countdown(this)
{
    connect(&m_countdown, &SendCodeCountdown::titleChanged, this, &ResetPasswordController::sendBtnTitleChanged);
}

void ResetPasswordController::setCurrentStep(int step)
{
    if (step == m_currentStep) {
        return;
    }
    m_currentStep = step;
    Q_EMIT currentStepChanged(step);
}

void ResetPasswordController::sendCaptchaEmail()
{
    // The label is the button's enabled state.
    if (!m_countdown.isIdle()) {
        return;
    }
    const QString email = emailController.text();
    if (!passesChecks({
            {!email.isEmpty(), QStringLiteral("请输入邮箱")},
            {CheckValidity::isEmail(email), QStringLiteral("邮箱格式不正确")},
        })) {
        return;
    }
    m_mailedCode.issue(generateCaptchaCode(), email);
    const FormData query {{QStringLiteral("email"), email}, {QStringLiteral("code"), m_mailedCode.code()}};
    NetworkTool::instance().get(QStringLiteral("/account/send_captcha_email"), query, this,
        [this, visit = m_visit](std::optional<BaseEntity> reply) {
            if (!reply) {
                return;
            }
            if (!reply->isSuccess()) {
                Feedback::error(reply->message());
                return;
            }
            Feedback::success(reply->message());
            if (visit == m_visit) {
                m_countdown.start(kCountdownSecs);
            }
        });
}

void ResetPasswordController::goToStep2()
{
    const QString email = emailController.text();
    const QString code = emailCodeController.text();
    if (!passesChecks({
            {!email.isEmpty(), QStringLiteral("请输入邮箱")},
            {CheckValidity::isEmail(email), QStringLiteral("邮箱格式不正确")},
            {!code.isEmpty(), QStringLiteral("请输入验证码")},
            {m_mailedCode.matches(code, email), QStringLiteral("验证码不正确")},
        })) {
        return;
    }
    setCurrentStep(2);
}

void ResetPasswordController::resetPassword()
{
    if (m_resetting) {
        return;
    }
    const QString password = newPasswordController.text();
    const QString confirm = confirmPasswordController.text();
    if (!passesChecks({
            {!password.isEmpty(), QStringLiteral("请输入新密码")},
            {!confirm.isEmpty(), QStringLiteral("请输入确认密码")},
            {password.size() >= 6 && confirm.size() >= 6, QStringLiteral("密码长度必须大于6位")},
            {confirm == password, QStringLiteral("两次输入的密码不一致")},
        })) {
        return;
    }

    m_resetting = true;
    // "code" lets the service check that the mailed code belongs to this
    // address; without it anyone could reset any account's password.
    const FormData form {{QStringLiteral("email"), emailController.text()},
        {QStringLiteral("newPassword"), generateMD5(password)}, {QStringLiteral("type"), QStringLiteral("2")},
        {QStringLiteral("code"), emailCodeController.text()}};
    NetworkTool::instance().post(QStringLiteral("/account/reset_password"), form, this,
        [this, visit = m_visit](std::optional<BaseEntity> reply) {
            m_resetting = false;
            if (!reply) {
                return;
            }
            if (!reply->isSuccess()) {
                Feedback::error(reply->message());
                return;
            }
            Feedback::success(reply->message());
            if (visit == m_visit) {
                setCurrentStep(3);
            }
        });
}

void ResetPasswordController::clearInput()
{
    emailController.clear();
    emailCodeController.clear();
    newPasswordController.clear();
    confirmPasswordController.clear();
    m_countdown.stop();
    ++m_visit;
}

void ResetPasswordController::backToLogin()
{
    clearInput();
    setCurrentStep(1);
    Feedback::current().go(QStringLiteral("/login"));
}
