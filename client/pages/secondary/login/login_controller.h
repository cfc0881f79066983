#pragma once

#include "api/base_entity.h"
#include "common/text_controller.h"
#include "pages/secondary/login/captcha_logic.h"
#include "pages/secondary/login/email_code_logic.h"
#include "pages/secondary/login/region_logic.h"
#include "session/controller_registry.h"

#include <QString>
#include <QStringList>

// The sign-in screen's state: the sign-in card, and the two-step venue
// registration card that the same screen shows in its place.
class LoginController : public Controller {
    Q_OBJECT
public:
    // Registration's resend countdown, in seconds.
    static constexpr int kRegisterCountdownSecs = 60;

    LoginController();

    // Sign-in card.
    TextController accountController;
    TextController passwordController;
    TextController codeController;
    ImageCaptchaController captchaController;

    bool isRemember() const { return m_isRemember; }
    void setIsRemember(bool on);
    bool isRegister() const { return m_isRegister; }
    bool isStep2() const { return m_isStep2; }
    // A sign-in request is on its way.
    bool isSigningIn() const { return m_signingIn; }

    void getLocalStorage();
    // The sign-in screen is shown (again): a new captcha code. The one drawn
    // at the last visit was checked and kept by that sign-in, and has most
    // likely expired in the time the user worked since.
    void signInScreenShown();
    void loginBtnDidClick();
    void clearInput();
    // "立即注册": the registration card at its first step, fields as left.
    void openRegister();

    // Registration card.
    TextController venueNameController;
    TextController detailAddressController;
    TextController emailController;
    TextController mobileController;
    TextController emailCodeController;
    TextController registerPasswordController;

    const QString &province() const { return m_province; }
    const QString &city() const { return m_city; }
    const QString &district() const { return m_district; }
    const QString &industryName() const { return m_industryName; }
    const QString &venueType() const { return m_venueType; }
    // The industry names in the order the select offers them.
    const QStringList &industryList() const { return m_industryList; }
    // What the last mailing sent under "code", and the address it went to.
    const QString &emailCode() const { return m_codeSender.sentCode(); }
    const QString &emailCodeAddress() const { return m_codeSender.mailedTo(); }
    const QString &sendBtnTitle() const { return m_codeSender.title(); }
    bool isCountdownRunning() const { return m_codeSender.isRunning(); }

    void selectIndustry(const QString &name);
    // Opens the address picker and takes what it gives back.
    void getResult();
    // A picked address; a missing district is taken to be the city itself.
    void applyRegion(const RegionChoice &choice);

    void registerNextStep();
    void sendCaptchaEmail();
    void registerBtnDidClick();
    void clearRegisterInput();
    // "上一步": back to step 1, everything else (the countdown too) goes on.
    void registerPreviousStep();
    // The step-1 "登录" link: the sign-in card, the fields keep their text.
    void leaveRegisterKeepingInput();
    // The step-2 "登录" link: the sign-in card with every registration field emptied.
    void leaveRegisterClearingInput();

Q_SIGNALS:
    void isRememberChanged(bool on);
    // isRegister or isStep2 changed.
    void cardChanged();
    void addressChanged();
    void industryChanged();
    void sendBtnTitleChanged(const QString &title);

protected:
    void onInit() override;

private:
    void setCard(bool isRegister, bool isStep2);
    void setAddress(const QString &province, const QString &city, const QString &district);
    void setIndustry(const QString &name, const QString &code);
    void signedIn(const QString &account, const QString &password, const BaseEntity &reply);

    bool m_isRemember = false;
    bool m_isRegister = false;
    bool m_isStep2 = false;
    bool m_signingIn = false;
    bool m_registering = false;
    QString m_province;
    QString m_city;
    QString m_district;
    QString m_industryName;
    QString m_venueType;
    QStringList m_industryList;
    EmailCodeSender m_codeSender;
};
