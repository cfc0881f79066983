#pragma once

#include "common/text_controller.h"
#include "pages/secondary/login/email_code_logic.h"
#include "session/controller_registry.h"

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
    // What the last mailing sent under "code", and the address it went to.
    const QString &emailCode() const { return m_codeSender.sentCode(); }
    const QString &emailCodeAddress() const { return m_codeSender.mailedTo(); }
    const QString &sendBtnTitle() const { return m_codeSender.title(); }
    bool isCountdownRunning() const { return m_codeSender.isRunning(); }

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
    EmailCodeSender m_codeSender;
};
