/*
 * Holds the state of the sign-in and registration cards: the text controllers of every field, the
 * image captcha, the e-mailed code sender, and which card and step is shown (setCard, announced by
 * cardChanged). Sign-in checks the fields, validates the captcha locally and sends the account
 * with the MD5 of the password. On success it decodes the token, stores the session and goes to
 * the shell. Registration runs in two steps, first the venue details, then contact and password,
 * posted with the mailed code for the service to check. Each setter emits its signal only when a
 * value changes.
 */
#include "pages/secondary/login/login_controller.h"

#include "api/network_tool.h"
#include "common/constants.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "pages/secondary/login/token_payload_logic.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "tools/check_validity.h"
#include "tools/code_utils.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"

#include <QJsonValue>

namespace {

// A text of the reply's `info` as it is stored: the text, or nothing when
// the service left the key out.
QJsonValue infoText(const std::optional<Json> &info, std::string_view key)
{
    // An absent info object and an absent key give the same Null.
    if (!info) {
        return QJsonValue(QJsonValue::Null);
    }
    const std::optional<QString> text = JsonUtils::optionalField(*info, key);
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Registration's sender: a countdown of kRegisterCountdownSecs started as it asks, and "type" "1"
// in the request; its titles reach the view through sendBtnTitleChanged.
LoginController::LoginController() : m_codeSender({kRegisterCountdownSecs, false, QStringLiteral("1")}, this)
{
    connect(&m_codeSender, &EmailCodeSender::titleChanged, this, &LoginController::sendBtnTitleChanged);
}

void LoginController::onInit()
{
    // Codes 1 to 19 in order, "其他" (code 0) last.
    m_industryList = kIndustryNameList.mid(1);
    // Example: names [其他, A, B] are shown as [A, B, 其他]; the code is still each name's index in
    // kIndustryNameList (see selectIndustry).
    m_industryList.append(kIndustryNameList.first());
    getLocalStorage();
}

void LoginController::setIsRemember(bool on)
{
    if (on == m_isRemember) {
        return;
    }
    m_isRemember = on;
    Q_EMIT isRememberChanged(on);
}

void LoginController::getLocalStorage()
{
    const QJsonValue remember = StorageKeys::rememberPwd.data();
    if (remember == QJsonValue(QString())) {
        return;
    }
    // A stored value that is not a JSON true reads as false here, which leaves the account and
    // password fields as they are.
    setIsRemember(remember.toBool());
    if (m_isRemember) {
        accountController.setText(StorageKeys::account.value());
        // The password is the credential store's: filled in once it has
        // answered (at once when it has), unless the user has typed one or
        // unticked "记住密码" meanwhile.
        StorageUtils::whenSecretsLoaded(this, [this] {
            if (m_isRemember && passwordController.text().isEmpty()) {
                passwordController.setText(StorageKeys::password.value());
            }
        });
    }
}

void LoginController::signInScreenShown()
{
    // A fresh code each time the screen is shown, which also restarts its 600-second validity.
    captchaController.refresh();
}

void LoginController::clearInput()
{
    accountController.clear();
    passwordController.clear();
    codeController.clear();
}

void LoginController::openRegister()
{
    setCard(true, false);
}

void LoginController::setCard(bool isRegister, bool isStep2)
{
    // No signal when the card and step are the ones already shown, so the register card is not
    // rebuilt for nothing.
    if (isRegister == m_isRegister && isStep2 == m_isStep2) {
        return;
    }
    m_isRegister = isRegister;
    m_isStep2 = isStep2;
    Q_EMIT cardChanged();
}

void LoginController::loginBtnDidClick()
{
    // One sign-in at a time: a second click while the first is on its way
    // would store everything twice and go to the shell twice.
    if (m_signingIn) {
        return;
    }
    const QString account = accountController.text();
    const QString password = passwordController.text();
    const QString code = codeController.text();
    if (!passesChecks({
            {!account.isEmpty(), QStringLiteral("请输入账号")},
            {CheckValidity::isPhoneNumber(account) || CheckValidity::isEmail(account), QStringLiteral("无效的账号")},
            {!password.isEmpty(), QStringLiteral("请输入密码")},
            {!code.isEmpty(), QStringLiteral("请输入验证码")},
        })) {
        return;
    }
    // The captcha is judged on the client before any request. An expired or wrong code is replaced
    // at once, so the next attempt needs the new picture.
    switch (captchaController.validate(code)) {
    case ImageCaptchaController::Result::Expired:
        captchaController.refresh();
        Feedback::warning(QStringLiteral("验证码已过期"));
        return;
    case ImageCaptchaController::Result::Wrong:
        captchaController.refresh();
        Feedback::warning(QStringLiteral("无效的验证码"));
        return;
    case ImageCaptchaController::Result::Valid:
        break;
    }

    // Set only after every local check has passed, and cleared in the reply handler before
    // anything else, so even an absent reply lets the user try again.
    m_signingIn = true;
    // The service gets the MD5 of the password; the plain text is kept in the closure only to be
    // stored when "记住密码" is ticked.
    const FormData query {{QStringLiteral("account"), account}, {QStringLiteral("password"), generateMD5(password)}};
    NetworkTool::instance().get(
        QStringLiteral("/account/login"), query, this, [this, account, password](std::optional<BaseEntity> reply) {
            m_signingIn = false;
            if (!reply) {
                return;
            }
            if (!reply->isSuccess()) {
                Feedback::error(reply->message());
                // A refused sign-in also draws a new captcha, so the code just typed cannot be
                // sent again.
                captchaController.refresh();
                return;
            }
            signedIn(account, password, *reply);
        });
}

void LoginController::signedIn(const QString &account, const QString &password, const BaseEntity &reply)
{
    const QString token = reply.token.value_or(QString());
    // Decoding comes before any storing, so a reply without a usable token changes nothing that is
    // stored.
    const std::optional<Json> payload = TokenPayload::decode(token);
    if (!payload) {
        // Without its ids the shell cannot work: keep the previous sign-in's
        // values and let the user try again.
        Feedback::error(QStringLiteral("登录信息无效，请重新登录"));
        captchaController.refresh();
        return;
    }

    StorageKeys::roleId.set(reply.roleStr.value_or(QString()));
    StorageKeys::token.set(token);
    StorageKeys::loginStatus.set(true);
    StorageKeys::employeeId.set(JsonUtils::field(*payload, "employeeId"));
    StorageKeys::orgId.set(JsonUtils::field(*payload, "orgId"));
    StorageKeys::orgName.setData(infoText(reply.info, "orgName"));
    StorageKeys::userIcon.setData(infoText(reply.info, "avatar"));
    StorageKeys::userMobile.setData(infoText(reply.info, "mobile"));
    StorageKeys::userName.setData(infoText(reply.info, "employeeName"));
    StorageKeys::account.set(account);

    // When the password is remembered, the account and password stay in their fields for the next
    // sign-in and only the code is cleared. Otherwise the stored password and flag are removed and
    // every field is emptied.
    if (m_isRemember) {
        StorageKeys::rememberPwd.set(true);
        StorageKeys::password.set(password);
        codeController.clear();
    } else {
        StorageKeys::rememberPwd.remove();
        StorageKeys::password.remove();
        clearInput();
    }

    // A shell that exists already (a sign-in after a sign-out) reloads for the
    // new user; a shell shown for the first time runs its own start load. The
    // router builds the shell as it goes, so look before going.
    NavigationController *shell = ControllerRegistry::find<NavigationController>();
    Feedback::current().go(QStringLiteral("/home"));
    if (shell) {
        shell->loadData();
    }
}

void LoginController::selectIndustry(const QString &name)
{
    // The code is the name's index in kIndustryNameList, e.g. index 3 gives "3"; an unknown name
    // changes nothing.
    const qsizetype code = kIndustryNameList.indexOf(name);
    if (code < 0) {
        return;
    }
    setIndustry(name, QString::number(code));
}

void LoginController::setIndustry(const QString &name, const QString &code)
{
    if (name == m_industryName && code == m_venueType) {
        return;
    }
    m_industryName = name;
    m_venueType = code;
    Q_EMIT industryChanged();
}

void LoginController::getResult()
{
    RegionPicker *picker = RegionPicker::current();
    if (!picker) {
        return;
    }
    // A cancelled pick (no choice) leaves the address as it was.
    picker->pick(this, [this](std::optional<RegionChoice> choice) {
        if (choice) {
            applyRegion(*choice);
        }
    });
}

void LoginController::applyRegion(const RegionChoice &choice)
{
    // A region without a district takes the city in its place: province P, city C and district ""
    // are stored as P, C, C.
    setAddress(choice.province, choice.city, choice.district.isEmpty() ? choice.city : choice.district);
}

void LoginController::setAddress(const QString &province, const QString &city, const QString &district)
{
    if (province == m_province && city == m_city && district == m_district) {
        return;
    }
    m_province = province;
    m_city = city;
    m_district = district;
    Q_EMIT addressChanged();
}

void LoginController::registerNextStep()
{
    // Step one's checks. Only the province is checked for the address, since applyRegion sets all
    // three parts together.
    if (!passesChecks({
            {!venueNameController.text().isEmpty(), QStringLiteral("请输入场馆名称")},
            {!m_province.isEmpty(), QStringLiteral("请选择场馆地址")},
            {!detailAddressController.text().isEmpty(), QStringLiteral("请输入详细地址")},
            {!m_venueType.isEmpty(), QStringLiteral("请选择所属行业")},
        })) {
        return;
    }
    setCard(true, true);
}

void LoginController::sendCaptchaEmail()
{
    m_codeSender.send(emailController.text());
}

void LoginController::registerBtnDidClick()
{
    if (m_registering) {
        return;
    }
    const QString email = emailController.text();
    const QString mobile = mobileController.text();
    const QString code = emailCodeController.text();
    const QString password = registerPasswordController.text();
    // wasMailedTo needs the same address as the last mailing, so changing the e-mail after sending
    // fails here with "验证码不正确" before any request.
    if (!passesChecks({
            {!email.isEmpty(), QStringLiteral("请输入邮箱")},
            {CheckValidity::isEmail(email), QStringLiteral("邮箱不正确")},
            {!mobile.isEmpty(), QStringLiteral("请输入手机号")},
            {CheckValidity::isPhoneNumber(mobile), QStringLiteral("手机号不正确")},
            {!code.isEmpty(), QStringLiteral("请输入验证码")},
            // Only the service knows the code it mailed; a code can be right
            // only for the address it was asked for.
            {m_codeSender.wasMailedTo(email), QStringLiteral("验证码不正确")},
            {!password.isEmpty(), QStringLiteral("请输入密码")},
            {password.size() >= 6, QStringLiteral("密码长度必须大于6位")},
        })) {
        return;
    }

    m_registering = true;
    // The service checks the typed code and refuses a wrong one ("验证码不正确").
    const FormData form {{QStringLiteral("venueName"), venueNameController.text()},
        {QStringLiteral("province"), m_province}, {QStringLiteral("city"), m_city},
        {QStringLiteral("distinct"), m_district}, {QStringLiteral("address"), detailAddressController.text()},
        {QStringLiteral("venueType"), m_venueType}, {QStringLiteral("email"), email},
        {QStringLiteral("mobile"), mobile}, {QStringLiteral("password"), generateMD5(password)},
        {QStringLiteral("code"), code}};
    NetworkTool::instance().post(
        QStringLiteral("/account/register"), form, this, [this](std::optional<BaseEntity> reply) {
            m_registering = false;
            if (!reply) {
                return;
            }
            if (!reply->isSuccess()) {
                Feedback::error(reply->message());
                return;
            }
            // Back to the sign-in card first, then the toast; then the registration fields are
            // emptied and the code sender is cleared.
            setCard(false, false);
            Feedback::success(reply->message());
            clearRegisterInput();
        });
}

void LoginController::clearRegisterInput()
{
    // clear() stops the countdown and forgets the mailed address, so an old code no longer passes
    // wasMailedTo.
    m_codeSender.clear();
    venueNameController.clear();
    // The address and industry setters emit their change signals only when something had been set.
    setAddress(QString(), QString(), QString());
    detailAddressController.clear();
    setIndustry(QString(), QString());
    emailController.clear();
    mobileController.clear();
    emailCodeController.clear();
    registerPasswordController.clear();
}

void LoginController::registerPreviousStep()
{
    setCard(true, false);
}

void LoginController::leaveRegisterKeepingInput()
{
    setCard(false, false);
    // Only the countdown stops; the mailed address is kept, so on returning the code already typed
    // still passes wasMailedTo.
    m_codeSender.stop();
}

void LoginController::leaveRegisterClearingInput()
{
    setCard(false, false);
    clearRegisterInput();
}
