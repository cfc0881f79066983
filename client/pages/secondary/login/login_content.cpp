/*
 * Builds the sign-in card. AuthCard is a fixed frame that paints a rounded white card with its
 * drop shadow and hosts content in body(). buildLoginContent lays out the header, the account,
 * password and captcha fields, the remember and forgot options, the submit button and the register
 * link. The fields, captcha, remember box, submit button and register link all work through
 * LoginController; the widgets keep no sign-in state of their own.
 */
#include "pages/secondary/login/login_content.h"

#include "common/feedback.h"
#include "pages/secondary/login/auth_form_parts.h"
#include "pages/secondary/login/captcha_image.h"
#include "pages/secondary/login/login_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/check_choice.h"
#include "widget/common_button.h"
#include "widget/gesture_tool.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

AuthCard::AuthCard(QWidget *parent) : QWidget(parent), m_body(new QWidget(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The widget is the card plus the margin on each side, 466 x 646 for the 450 x 630 card; the
    // translucent background leaves that margin clear for the shadow.
    setFixedSize(kWidth + 2 * kShadowMargin, kHeight + 2 * kShadowMargin);
    m_body->setGeometry(kShadowMargin, kShadowMargin, kWidth, kHeight);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AuthCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(kShadowMargin, kShadowMargin, kWidth, kHeight);
    // Shadow first, then the card over it, so only the part of the shadow outside the card shows.
    KitPaint::shadow(painter, card, 10, KitTheme::shadow, 0, 5, QPointF(2, 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitTheme::surface);
    painter.drawPath(KitPaint::roundedRect(card, BorderRadius::all(10)));
}

QWidget *buildLoginContent(LoginController *controller)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("loginCard"));
    auto *column = new QVBoxLayout(card);
    // Side margins of 50 leave 450 - 100 = 350 px, the width of the account, password and submit
    // controls.
    column->setContentsMargins(50, 50, 50, 36);
    column->setSpacing(0);
    // Enter in any of the three fields submits the same way as the button.
    const auto submit = [controller] { controller->loginBtnDidClick(); };

    column->addWidget(AuthForm::cardHeader(QStringLiteral("账号登录")));
    column->addSpacing(40);

    AuthForm::addLabelled(column, QStringLiteral("账号"),
        AuthForm::field({&controller->accountController, QStringLiteral("请输入手机号码或邮箱"), 350, false,
            std::nullopt, {}, submit, QStringLiteral("loginAccount")}),
        20);
    AuthForm::addLabelled(column, QStringLiteral("密码"),
        AuthForm::field({&controller->passwordController, QStringLiteral("请输入密码"), 350, true, std::nullopt, {},
            submit, QStringLiteral("loginPassword")}),
        20);

    // Limited to the captcha's kLength characters; 180 + 20 + the 140-px picture = 340 px, which
    // fits the 350-px row.
    CommonTextField *code = AuthForm::field({&controller->codeController, QStringLiteral("请输入验证码"), 180, false,
        ImageCaptchaController::kLength, {}, submit, QStringLiteral("loginCode")});
    column->addWidget(AuthForm::requiredLabel(QStringLiteral("验证码"), {code}));
    column->addSpacing(10);
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(0);
    codeRow->addWidget(code);
    codeRow->addSpacing(20);
    codeRow->addWidget(new CaptchaImage(&controller->captchaController));
    codeRow->addStretch(1);
    column->addLayout(codeRow);
    column->addSpacing(20);

    auto *optionsRow = new QHBoxLayout;
    optionsRow->setSpacing(0);
    // The box and its text are one check box: a click on either, or Space on
    // it, ticks it, and the keyboard stays on it.
    auto *remember = new CheckChoice(QStringLiteral("记住密码"), controller->isRemember(),
        {.box = 18, .gap = 8, .text = TextStyles::body.in(KitTheme::textSecondary)});
    remember->setObjectName(QStringLiteral("loginRemember"));
    // Two-way binding: a click flips the controller's flag, and the controller's change signal
    // sets the tick. setIsRemember ignores an unchanged value, so the pair cannot loop.
    QObject::connect(remember, &QAbstractButton::clicked, controller,
        [controller] { controller->setIsRemember(!controller->isRemember()); });
    QObject::connect(controller, &LoginController::isRememberChanged, remember,
        [remember, controller] { remember->setTicked(controller->isRemember()); });
    optionsRow->addWidget(remember);
    optionsRow->addStretch(1);
    auto *forgot = kitText(QStringLiteral("忘记密码?"), TextStyles::body.in(KitTheme::blue));
    forgot->setObjectName(QStringLiteral("loginForgot"));
    // Goes straight to the reset route; nothing in the sign-in form is cleared.
    optionsRow->addWidget(GestureTool::wrap(forgot, [] { Feedback::current().go(QStringLiteral("/resetpwd")); }));
    column->addLayout(optionsRow);

    // The stretch pushes the submit button and register link to the bottom of the card.
    column->addStretch(1);
    column->addWidget(AuthForm::primaryButton(QStringLiteral("立即登录"), 350, submit, QStringLiteral("loginSubmit")));
    column->addSpacing(20);
    auto *registerRow = new QHBoxLayout;
    registerRow->addStretch(1);
    registerRow->addWidget(AuthForm::linkLine(
        {{QStringLiteral("还没有账号？点击"), KitTheme::textMuted}, {QStringLiteral("立即注册"), KitTheme::blue}},
        [controller] { controller->openRegister(); }, QStringLiteral("loginToRegister")));
    registerRow->addStretch(1);
    column->addLayout(registerRow);
    return card;
}
