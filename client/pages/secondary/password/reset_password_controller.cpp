#include "pages/secondary/password/reset_password_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "tools/check_validity.h"
#include "tools/code_utils.h"

ResetPasswordController::ResetPasswordController() : m_codeSender({kCountdownSecs, true, QString()}, this)
{
    connect(&m_codeSender, &EmailCodeSender::titleChanged, this, &ResetPasswordController::sendBtnTitleChanged);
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
    m_codeSender.send(emailController.text());
}

void ResetPasswordController::goToStep2()
{
    const QString email = emailController.text();
    const QString code = emailCodeController.text();
    if (!passesChecks({
            {!email.isEmpty(), QStringLiteral("请输入邮箱")},
            {CheckValidity::isEmail(email), QStringLiteral("邮箱格式不正确")},
            {!code.isEmpty(), QStringLiteral("请输入验证码")},
            // The service checks the code itself with the reset; a code can
            // be right only for the address it was asked for.
            {m_codeSender.wasMailedTo(email), QStringLiteral("验证码不正确")},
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
    // The service accepts only the live code it mailed to this address and
    // refuses any other ("验证码不正确").
    const FormData form {{QStringLiteral("email"), emailController.text()},
        {QStringLiteral("newPassword"), generateMD5(password)}, {QStringLiteral("type"), QStringLiteral("2")},
        {QStringLiteral("code"), emailCodeController.text()}};
    // An answer that comes after the user left the screen is still told, but
    // must not move the step of the next visit.
    const ReplyTickets::Ticket ticket = replies().take(QStringLiteral("reset"));
    NetworkTool::instance().post(
        QStringLiteral("/account/reset_password"), form, this, [this, ticket](std::optional<BaseEntity> reply) {
            m_resetting = false;
            if (!reply) {
                return;
            }
            if (!reply->isSuccess()) {
                Feedback::error(reply->message());
                return;
            }
            Feedback::success(reply->message());
            if (ticket.isCurrent()) {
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
    m_codeSender.stop();
    replies().dropAll();
}

void ResetPasswordController::backToLogin()
{
    clearInput();
    setCurrentStep(1);
    Feedback::current().go(QStringLiteral("/login"));
}
