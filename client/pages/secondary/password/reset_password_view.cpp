/*
 * Builds the password-reset screen: a coloured page with a drag strip above a centred white card
 * that holds the step indicator, three captions and the current step's form. The page and its
 * ResetStepLine both follow the controller's currentStepChanged: the line repaints, and showStep
 * discards the shown step widget and builds a fresh one, then recolours the captions. The step
 * forms bind their fields to the controller's TextControllers and their buttons to its methods
 * (goToStep2, resetPassword, backToLogin), so the controller, not the widgets, is what outlives a
 * step change.
 */
#include "pages/secondary/password/reset_password_view.h"

#include "pages/secondary/login/auth_form_parts.h"
#include "pages/secondary/password/reset_password_controller.h"
#include "session/controller_registry.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "tools/check_validity.h"
#include "widget/common_button.h"
#include "widget/gesture_tool.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/window_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// kReached paints the parts of the indicator whose step is reached and kAhead those still ahead;
// kScreen fills the page around the card.
const QColor kReached = KitTheme::blue;
const QColor kAhead = KitTheme::stepAhead;
const QColor kScreen = KitTheme::resetScreen;
const QColor kText = KitTheme::text;

// Indicator geometry: circle diameter, line length, and the gap on each side of a line.
constexpr int kCircle = 26;
constexpr int kLine = 157;
constexpr int kLineGap = 10;

// The white card with rounded corners.
class ResetCard : public QWidget {
public:
    ResetCard()
    {
        setObjectName(QStringLiteral("resetCard"));
        setFixedSize(800, 530);
    }

protected:
    // Only the rounded path is filled, with no outline, so the page colour shows in the cut-off
    // corners.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitTheme::surface);
        painter.drawPath(KitPaint::roundedRect(QRectF(rect()), BorderRadius::all(10)));
    }
};

// Puts the child in a margin-less row with equal stretch on both sides, which centres it
// horizontally; the holder has no parent until the caller adds it to a layout.
QWidget *centred(QWidget *child)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(child);
    row->addStretch(1);
    return holder;
}

// The object name goes on the label itself, not on the clickable wrapper that GestureTool::wrap
// returns.
QWidget *backLink(ResetPasswordController *controller, const QString &objectName)
{
    auto *link = kitText(QStringLiteral("返回登录"), TextStyles::body.in(KitTheme::blue));
    link->setObjectName(objectName);
    return centred(GestureTool::wrap(link, [controller] { controller->backToLogin(); }));
}

// Each call builds new widgets; showStep calls it again whenever the screen returns to step 1.
QWidget *buildStep1(ResetPasswordController *controller)
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("resetStep1"));
    step->setFixedWidth(340);
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Enter in a field presses "下一步", as it presses "立即登录" on the sign-in card.
    const auto next = [controller] { controller->goToStep2(); };
    AuthForm::addLabelled(column, QStringLiteral("邮箱"),
        AuthForm::field({&controller->emailController, QStringLiteral("请输入邮箱"), 340, false, std::nullopt, {}, next,
            QStringLiteral("resetEmail")}),
        30);
    // The code field is 190 wide so that with the 20 gap and the 130-wide send button the row
    // fills the 340 column (190 + 20 + 130 = 340).
    CommonTextField *code = AuthForm::field({&controller->emailCodeController, QStringLiteral("请输入验证码"), 190,
        false, 6, {allowOnlyInputFormatter(engAndNumReg)}, next, QStringLiteral("resetEmailCode")});
    column->addWidget(AuthForm::requiredLabel(QStringLiteral("邮箱验证码"), {code}));
    column->addSpacing(10);
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(0);
    codeRow->addWidget(code);
    codeRow->addSpacing(20);
    // The button starts with the controller's current title, which may already be a running
    // countdown, and then follows sendBtnTitleChanged; Qt drops that connection when the button is
    // destroyed with its step.
    auto *send = new AuthForm::SendCodeButton(
        130, controller->sendBtnTitle(), [controller] { controller->sendCaptchaEmail(); }, QStringLiteral("resetSend"));
    QObject::connect(
        controller, &ResetPasswordController::sendBtnTitleChanged, send, &AuthForm::SendCodeButton::setTitle);
    codeRow->addWidget(send);
    column->addLayout(codeRow);
    column->addSpacing(40);
    column->addWidget(AuthForm::primaryButton(QStringLiteral("下一步"), 340, next, QStringLiteral("resetNext")));
    column->addSpacing(20);
    column->addWidget(backLink(controller, QStringLiteral("resetStep1Back")));
    return step;
}

QWidget *buildStep2(ResetPasswordController *controller)
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("resetStep2"));
    step->setFixedWidth(340);
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<InputFormatter> lettersAndDigits {allowOnlyInputFormatter(engAndNumReg)};
    // Enter in either password field and the "确定" button both call resetPassword, which validates
    // before anything is posted.
    const auto confirm = [controller] { controller->resetPassword(); };
    AuthForm::addLabelled(column, QStringLiteral("新密码"),
        AuthForm::field({&controller->newPasswordController, QStringLiteral("请输入新密码 (至少6位，支持数字和字母)"),
            340, true, 30, lettersAndDigits, confirm, QStringLiteral("resetNewPassword")}),
        30);
    AuthForm::addLabelled(column, QStringLiteral("确认密码"),
        AuthForm::field(
            {&controller->confirmPasswordController, QStringLiteral("再次输入密码 (至少6位，支持数字和字母)"), 340,
                true, 30, lettersAndDigits, confirm, QStringLiteral("resetConfirmPassword")}),
        40);
    column->addWidget(AuthForm::primaryButton(QStringLiteral("确定"), 340, confirm, QStringLiteral("resetConfirm")));
    column->addSpacing(20);
    column->addWidget(backLink(controller, QStringLiteral("resetStep2Back")));
    return step;
}

QWidget *buildStep3(ResetPasswordController *controller)
{
    auto *step = new QWidget;
    step->setObjectName(QStringLiteral("resetStep3"));
    step->setFixedWidth(340);
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(44);
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("resetSuccessImage"));
    const QPixmap picture = kitImage(QStringLiteral("assets/images/reset_success.png"));
    // The picture is set only when it loads; the fixed height of 50 keeps the layout the same
    // either way.
    if (!picture.isNull()) {
        image->setPixmap(picture.scaledToHeight(50, Qt::SmoothTransformation));
    }
    image->setFixedHeight(50);
    column->addWidget(centred(image));
    column->addSpacing(10);
    column->addWidget(centred(kitText(QStringLiteral("修改成功"), TextStyles::body.in(kText))));
    column->addSpacing(100);
    column->addWidget(AuthForm::primaryButton(
        QStringLiteral("去登录"), 340, [controller] { controller->backToLogin(); }, QStringLiteral("resetGoLogin")));
    return step;
}

} // namespace

ResetStepLine::ResetStepLine(ResetPasswordController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("resetStepLine"));
    // Exactly fits the drawing: 3 × 26 + 2 × (157 + 2 × 10) = 78 + 354 = 432 wide, 26 high.
    setFixedSize(3 * kCircle + 2 * (kLine + 2 * kLineGap), kCircle);
    // qOverload<> picks the argument-free update(), so any step change schedules a repaint.
    connect(controller, &ResetPasswordController::currentStepChanged, this, qOverload<>(&QWidget::update));
}

// Circle 1 is always reached, circle 2 from step 2 on, and any other number only in step 3.
QColor ResetStepLine::circleColor(int circle) const
{
    const int step = m_controller->currentStep();
    switch (circle) {
    case 1:
        return kReached;
    case 2:
        return step != 1 ? kReached : kAhead;
    default:
        return step == 3 ? kReached : kAhead;
    }
}

QColor ResetStepLine::lineColor(int line) const
{
    return circleColor(line + 1);
}

void ResetStepLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(TextStyles::subtitle.font());
    qreal x = 0;
    for (int i = 1; i <= 3; ++i) {
        const QRectF circle(x, 0, kCircle, kCircle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(circleColor(i));
        painter.drawEllipse(circle);
        painter.setPen(KitTheme::textOnFill);
        painter.drawText(circle, Qt::AlignCenter, QString::number(i));
        x += kCircle;
        if (i < 3) {
            x += kLineGap;
            // A 1-pixel line at y = 13, the vertical middle of the circles.
            painter.fillRect(QRectF(x, kCircle / 2.0, kLine, 1), lineColor(i));
            x += kLine + kLineGap;
        }
    }
}

ResetPasswordPage::ResetPasswordPage(QWidget *parent)
    : QWidget(parent), m_controller(ControllerRegistry::putIfAbsent<ResetPasswordController>())
{
    setObjectName(QStringLiteral("resetPasswordScreen"));
    // Auto-fill with the palette's Window colour is what paints kScreen behind the whole page.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kScreen);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new DragStrip(45, kScreen));

    auto *card = new ResetCard;
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(0, 60, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(centred(new ResetStepLine(m_controller)));
    inner->addSpacing(19);

    auto *captions = new QWidget;
    captions->setObjectName(QStringLiteral("resetCaptions"));
    // Stretches go only between captions, so the first and last sit at the edges of this 472-wide
    // row, 40 wider than the 432-wide step line.
    captions->setFixedWidth(472);
    auto *captionRow = new QHBoxLayout(captions);
    captionRow->setContentsMargins(0, 0, 0, 0);
    const QStringList words {QStringLiteral("邮箱验证"), QStringLiteral("密码修改"), QStringLiteral("修改成功")};
    for (int i = 0; i < words.size(); ++i) {
        if (i > 0) {
            captionRow->addStretch(1);
        }
        auto *caption = kitText(words.at(i), TextStyles::subtitle.in(kText));
        caption->setObjectName(QStringLiteral("resetCaption%1").arg(i + 1));
        captionRow->addWidget(caption);
        // Kept so showStep can recolour the captions on each step change.
        m_captions.append(caption);
    }
    inner->addWidget(centred(captions));
    inner->addSpacing(56);

    // The layout in which showStep swaps one step widget for the next.
    m_stepHolder = new QVBoxLayout;
    m_stepHolder->setContentsMargins(0, 0, 0, 0);
    inner->addLayout(m_stepHolder);
    inner->addStretch(1);

    column->addStretch(1);
    column->addWidget(centred(card));
    column->addStretch(1);

    // Called once before connecting so the page opens on whatever step the controller already
    // holds.
    showStep();
    connect(m_controller, &ResetPasswordController::currentStepChanged, this, &ResetPasswordPage::showStep);
}

void ResetPasswordPage::showStep()
{
    if (m_step) {
        KitFocus::holdInWindow(m_step);
        m_step->hide();
        // deleteLater, not delete: the step change usually comes from a click inside this very
        // step widget, which must survive until its handler returns.
        m_step->deleteLater();
    }
    const int step = m_controller->currentStep();
    // Any step other than 1 or 2 shows step 3.
    QWidget *content = step == 1 ? buildStep1(m_controller)
        : step == 2              ? buildStep2(m_controller)
                                 : buildStep3(m_controller);
    m_step = centred(content);
    // E.g. "resetStep2" becomes "resetStep2Holder".
    m_step->setObjectName(content->objectName() + QStringLiteral("Holder"));
    m_stepHolder->addWidget(m_step);
    m_step->show();

    // Caption 1 is always kText, caption 2 from step 2 on, caption 3 only in step 3; step 2 gives
    // kText, kText, kAhead.
    const QList<QColor> colors {kText, step == 1 ? kAhead : kText, step == 3 ? kText : kAhead};
    for (int i = 0; i < m_captions.size(); ++i) {
        // Skips a caption that is gone or not a QLabel.
        if (auto *label = qobject_cast<QLabel *>(m_captions.at(i).data())) {
            applyTextStyle(label, TextStyles::subtitle.in(colors.at(i)));
        }
    }
}
