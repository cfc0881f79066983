#pragma once

#include "common/controller_registry.h"
#include "common/text_controller.h"
#include "pages/secondary/login/send_code_countdown_logic.h"

#include <QString>

// The password-reset screen's state: three steps (e-mail check, new password,
// done) and the send button of the e-mailed code.
class ResetPasswordController : public Controller {
    Q_OBJECT
public:
    static constexpr int kCountdownSecs = 120;

    ResetPasswordController();

    TextController emailController;
    TextController emailCodeController;
    TextController newPasswordController;
    TextController confirmPasswordController;

    int currentStep() const { return m_currentStep; }
    const QString &emailCode() const { return m_mailedCode.code(); }
    // The address the current code was generated for.
    const QString &emailCodeAddress() const { return m_mailedCode.email(); }
    const QString &sendBtnTitle() const { return m_countdown.title(); }
    bool isCountdownRunning() const { return m_countdown.isRunning(); }

    void sendCaptchaEmail();
    void goToStep2();
    void resetPassword();
    void backToLogin();
    void clearInput();

Q_SIGNALS:
    void currentStepChanged(int step);
    void sendBtnTitleChanged(const QString &title);

private:
    void setCurrentStep(int step);

    int m_currentStep = 1;
    bool m_resetting = false;
    // Bumped by clearInput: an answer to a request of an earlier visit must
    // not start a countdown or move the step of the next one.
    int m_visit = 0;
    MailedCode m_mailedCode;
    SendCodeCountdown m_countdown;
};
