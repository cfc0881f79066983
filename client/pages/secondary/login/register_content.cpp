/*
 * Builds the two-step registration card over the shared LoginController. Step 1 asks for the venue
 * name, a picked region plus a street address, and the industry; step 2 asks for email, mobile,
 * the emailed code and a password. Each field is bound to a TextController held by the controller,
 * so typed text outlives a rebuilt step widget. The card swaps its step widget when cardChanged
 * reports a new step. The selects and the send button follow the controller through
 * addressChanged, industryChanged and sendBtnTitleChanged.
 */
#include "pages/secondary/login/auth_form_parts.h"
#include "pages/secondary/login/login_content.h"
#include "pages/secondary/login/login_controller.h"
#include "theme/kit_theme.h"
#include "tools/check_validity.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/kit_focus.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// With no province, an empty string lets the select show its placeholder instead of bare slashes;
// otherwise the three parts are joined as province/city/district.
QString addressText(const LoginController *controller)
{
    if (controller->province().isEmpty()) {
        return QString();
    }
    return controller->province() + QStringLiteral("/") + controller->city() + QStringLiteral("/")
        + controller->district();
}

QWidget *buildStep1(LoginController *controller)
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("registerStep1"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(50, 50, 50, 36);
    column->setSpacing(0);
    column->addWidget(AuthForm::cardHeader(QStringLiteral("账号注册")));
    column->addSpacing(40);

    AuthForm::addLabelled(column, QStringLiteral("场馆名称"),
        AuthForm::field({&controller->venueNameController, QStringLiteral("请输入场馆名称"), 350, false, std::nullopt,
            {}, {}, QStringLiteral("registerVenueName")}),
        20);

    CommonSelectButton::Params address;
    address.width = 350;
    address.height = 50;
    address.fontSize = 14;
    address.value = addressText(controller);
    address.placeholder = QStringLiteral("请选择");
    // Tapping only asks the controller; the picked region comes back through addressChanged, not
    // as a return value.
    address.onTap = [controller] { controller->getResult(); };
    auto *addressSelect = new CommonSelectButton(address);
    addressSelect->setObjectName(QStringLiteral("registerAddress"));
    // The select is the connection's context, so the connection ends when a rebuild deletes the
    // step.
    QObject::connect(controller, &LoginController::addressChanged, addressSelect,
        [addressSelect, controller] { addressSelect->setValue(addressText(controller)); });
    // The street address under the place: both named by "场馆地址".
    CommonTextField *detailAddress = AuthForm::field({&controller->detailAddressController,
        QStringLiteral("请输入详细地址"), 350, false, std::nullopt, {}, {}, QStringLiteral("registerDetailAddress")});
    column->addWidget(AuthForm::requiredLabel(QStringLiteral("场馆地址"), {addressSelect, detailAddress}));
    column->addSpacing(10);
    column->addWidget(addressSelect);
    column->addSpacing(10);
    column->addWidget(detailAddress);
    column->addSpacing(20);

    CommonSelectButton::Params industry;
    industry.width = 350;
    industry.height = 50;
    industry.fontSize = 14;
    industry.value = controller->industryName();
    industry.placeholder = QStringLiteral("请选择");
    QList<SelectItem> items;
    // The items come from industryList as it stands when the step is built; a later change to that
    // list shows only after the next rebuild.
    for (const QString &name : controller->industryList()) {
        // Each item's callback receives a label and passes it on, so selectIndustry gets the
        // industry name, not an index.
        items.append(buttonItem([controller](const QString &label) { controller->selectIndustry(label); }, name));
    }
    industry.items = items;
    auto *industrySelect = new CommonSelectButton(industry);
    industrySelect->setObjectName(QStringLiteral("registerIndustry"));
    QObject::connect(controller, &LoginController::industryChanged, industrySelect,
        [industrySelect, controller] { industrySelect->setValue(controller->industryName()); });
    AuthForm::addLabelled(column, QStringLiteral("所属行业"), industrySelect, 0);

    column->addStretch(1);
    column->addWidget(AuthForm::primaryButton(
        QStringLiteral("下一步"), 350, [controller] { controller->registerNextStep(); },
        QStringLiteral("registerNext")));
    column->addSpacing(20);
    auto *linkRow = new QHBoxLayout;
    linkRow->addStretch(1);
    linkRow->addWidget(AuthForm::linkLine(
        {{QStringLiteral("已有账号？点击"), KitTheme::textMuted}, {QStringLiteral("登录"), KitTheme::blue}},
        [controller] { controller->leaveRegisterKeepingInput(); }, QStringLiteral("registerStep1ToLogin")));
    linkRow->addStretch(1);
    column->addLayout(linkRow);
    return step;
}

QWidget *buildStep2(LoginController *controller)
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("registerStep2"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(50, 50, 50, 36);
    column->setSpacing(0);
    // One formatter list, shared by the emailed-code field and the password field.
    const QList<InputFormatter> lettersAndDigits {allowOnlyInputFormatter(engAndNumReg)};

    AuthForm::addLabelled(column, QStringLiteral("邮箱"),
        AuthForm::field({&controller->emailController, QStringLiteral("请输入邮箱"), 350, false, std::nullopt, {}, {},
            QStringLiteral("registerEmail")}),
        20);
    // At most 11 characters, and a formatter that admits only the digits 0 to 9.
    AuthForm::addLabelled(column, QStringLiteral("手机号"),
        AuthForm::field({&controller->mobileController, QStringLiteral("请输入手机号码"), 350, false, 11,
            {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")))}, {},
            QStringLiteral("registerMobile")}),
        20);

    // At most six characters, 180 pixels wide to leave room beside it for the send button.
    CommonTextField *code = AuthForm::field({&controller->emailCodeController, QStringLiteral("请输入验证码"), 180,
        false, 6, lettersAndDigits, {}, QStringLiteral("registerEmailCode")});
    column->addWidget(AuthForm::requiredLabel(QStringLiteral("邮箱验证码"), {code}));
    column->addSpacing(10);
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(0);
    codeRow->addWidget(code);
    codeRow->addSpacing(20);
    // The title starts from the controller's current one, so a countdown still running when the
    // step is rebuilt shows at once; later ticks arrive through sendBtnTitleChanged.
    auto *send = new AuthForm::SendCodeButton(
        140, controller->sendBtnTitle(), [controller] { controller->sendCaptchaEmail(); },
        QStringLiteral("registerSend"));
    QObject::connect(controller, &LoginController::sendBtnTitleChanged, send, &AuthForm::SendCodeButton::setTitle);
    codeRow->addWidget(send);
    codeRow->addStretch(1);
    column->addLayout(codeRow);
    column->addSpacing(20);

    // Masked entry, at most 30 characters, limited by the same formatter as the code field.
    AuthForm::addLabelled(column, QStringLiteral("密码"),
        AuthForm::field({&controller->registerPasswordController, QStringLiteral("密码至少6位，支持数字和字母"), 350,
            true, 30, lettersAndDigits, {}, QStringLiteral("registerPassword")}),
        0);

    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(AuthForm::outlineButton(
        QStringLiteral("上一步"), 160, [controller] { controller->registerPreviousStep(); },
        QStringLiteral("registerPrevious")));
    buttons->addSpacing(20);
    buttons->addWidget(AuthForm::primaryButton(
        QStringLiteral("注册"), 160, [controller] { controller->registerBtnDidClick(); },
        QStringLiteral("registerSubmit")));
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(20);
    auto *linkRow = new QHBoxLayout;
    linkRow->addStretch(1);
    // Unlike step 1's link, which keeps the fields filled, this one empties every registration
    // field.
    linkRow->addWidget(AuthForm::linkLine(
        {{QStringLiteral("已有账号？点击"), KitTheme::textMuted}, {QStringLiteral("登录"), KitTheme::blue}},
        [controller] { controller->leaveRegisterClearingInput(); }, QStringLiteral("registerStep2ToLogin")));
    linkRow->addStretch(1);
    column->addLayout(linkRow);
    return step;
}

// Shows the step the controller is at and swaps it when the step changes.
class RegisterCard : public QWidget {
public:
    explicit RegisterCard(LoginController *controller) : m_controller(controller)
    {
        setObjectName(QStringLiteral("registerCard"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        rebuild();
        // The page replaces whole cards; this rebuilds only on a step change while registration is
        // still shown, so leaving registration never builds a step the page is about to delete.
        connect(controller, &LoginController::cardChanged, this, [this] {
            if (m_controller->isRegister() && m_controller->isStep2() != m_showsStep2) {
                rebuild();
            }
        });
    }

private:
    void rebuild()
    {
        // The old step is deleted later, not at once, because its own button's click can lead here
        // through the controller.
        if (m_step) {
            // A field of the step going away must not pass the focus on.
            KitFocus::holdInWindow(m_step);
            m_step->hide();
            m_step->deleteLater();
        }
        m_showsStep2 = m_controller->isStep2();
        m_step = m_showsStep2 ? buildStep2(m_controller) : buildStep1(m_controller);
        m_layout->addWidget(m_step);
        m_step->show();
    }

    LoginController *m_controller;
    QVBoxLayout *m_layout;
    // A QPointer, so a step that has already been destroyed reads as null.
    QPointer<QWidget> m_step;
    bool m_showsStep2 = false;
};

} // namespace

// The card keeps no state beyond which step it shows; everything else is read from the controller.
QWidget *buildRegisterContent(LoginController *controller)
{
    return new RegisterCard(controller);
}
