/*
 * Builds the widgets the sign-in, registration and reset screens share: required-field labels,
 * text boxes, filled and outline buttons, the card header, tappable text lines and the e-mailed
 * code's send button. The free builders create their widgets without a parent, so the layout or
 * widget they are added to takes them over. Heights are fixed at 50 px for controls and 20 px for
 * label rows, so the screens line up. The send button's label doubles as its enabled state through
 * setTitle.
 */
#include "pages/secondary/login/auth_form_parts.h"

#include "pages/secondary/login/email_code_logic.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "widget/common_button.h"
#include "widget/form_row.h"
#include "widget/gesture_tool.h"
#include "widget/kit_painting.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace AuthForm {

QWidget *requiredLabel(const QString &text, const QList<QWidget *> &fields)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The text and the star are two labels with no spacing, so the star sits right after the text;
    // only the text label is tied to the fields.
    QLabel *label = kitText(text, TextStyles::bodyBold);
    layout->addWidget(label);
    layout->addWidget(kitText(QStringLiteral("*"), TextStyles::bodyBold.in(KitTheme::required)));
    layout->addStretch(1);
    row->setFixedHeight(20);
    labelFields(label, fields);
    return row;
}

void addLabelled(QVBoxLayout *column, const QString &label, QWidget *control, int spaceAfter)
{
    column->addWidget(requiredLabel(label, {control}));
    column->addSpacing(10);
    column->addWidget(control);
    column->addSpacing(spaceAfter);
}

// Everything but the fixed sizes comes from the options: the width defaults to 350 in
// FieldOptions, and maxLength is passed on as given, empty included.
CommonTextField *field(const FieldOptions &row)
{
    CommonTextField::Params params;
    params.textController = row.text;
    params.placeholder = row.placeholder;
    params.onSubmit = row.onSubmit;
    params.placeholderSize = 14;
    params.textSize = 14;
    params.inputFormatters = row.filters;
    params.obscureText = row.obscure;
    params.width = row.width;
    params.height = 50;
    params.maxLength = row.maxLength;
    auto *box = new CommonTextField(params);
    box->setObjectName(row.objectName);
    return box;
}

namespace {

// One builder for both looks. Filled gives a blue background and textOnFill text with no border.
// Outline gives the surface colour, blue text and a 1-pixel blue border. The text label is named
// objectName + "Text", e.g. "loginSubmit" gives "loginSubmitText".
CommonButton *button(
    const QString &text, int width, std::function<void()> onPressed, const QString &objectName, bool filled)
{
    CommonButton::Params params;
    params.width = width;
    params.height = 50;
    params.onPressed = std::move(onPressed);
    params.child = kitText(text, TextStyles::body.in(filled ? KitTheme::textOnFill : KitTheme::blue));
    params.child->setObjectName(objectName + QStringLiteral("Text"));
    params.backgroundColor = filled ? KitTheme::blue : KitTheme::surface;
    params.showBorder = !filled;
    params.borderSide = BorderSide {KitTheme::blue, 1};
    params.foregroundColor = filled ? KitTheme::textOnFill : KitTheme::blue;
    params.radius = 4;
    auto *result = new CommonButton(params);
    result->setObjectName(objectName);
    return result;
}

} // namespace

CommonButton *primaryButton(const QString &text, int width, std::function<void()> onPressed, const QString &objectName)
{
    return button(text, width, std::move(onPressed), objectName, true);
}

CommonButton *outlineButton(const QString &text, int width, std::function<void()> onPressed, const QString &objectName)
{
    return button(text, width, std::move(onPressed), objectName, false);
}

QWidget *cardHeader(const QString &title)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stretches on both sides centre the logo, divider and title as one group.
    row->addStretch(1);
    auto *logo = new QLabel;
    logo->setObjectName(QStringLiteral("cardLogo"));
    const QPixmap image = kitImage(QStringLiteral("assets/images/login_logo.png"));
    // When the logo image cannot be loaded the label stays empty, but its fixed 124-pixel width
    // keeps the divider and title where they would be.
    if (!image.isNull()) {
        logo->setPixmap(image.scaledToWidth(124, Qt::SmoothTransformation));
    }
    logo->setFixedWidth(124);
    row->addWidget(logo);
    row->addSpacing(25);
    auto *divider = new QFrame;
    divider->setFixedSize(1, 30);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(KitTheme::divider)));
    row->addWidget(divider);
    row->addSpacing(25);
    auto *label = kitText(title, TextStyles::headingLarge);
    label->setObjectName(QStringLiteral("cardTitle"));
    row->addWidget(label);
    row->addStretch(1);
    return header;
}

QWidget *linkLine(const QList<QPair<QString, QColor>> &parts, std::function<void()> onTap, const QString &objectName)
{
    auto *line = new QWidget;
    line->setObjectName(objectName);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const auto &[text, color] : parts) {
        row->addWidget(kitText(text, TextStyles::body.in(color)));
    }
    // The tap is on the whole line, so a click on the muted text fires onTap as well as one on the
    // coloured part.
    GestureTool::wrap(line, std::move(onTap));
    return line;
}

// The outer widget gets objectName and a fixed width x 50 size, the inner CommonButton gets
// objectName + "Button", and the label gets objectName + "Text", so each can be found on its own.
SendCodeButton::SendCodeButton(
    int width, const QString &title, std::function<void()> onPressed, const QString &objectName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CommonButton::Params params;
    params.width = width;
    params.height = 50;
    params.onPressed = std::move(onPressed);
    m_label = kitText(title, TextStyles::body);
    m_label->setObjectName(objectName + QStringLiteral("Text"));
    params.child = m_label;
    params.backgroundColor = KitTheme::sendButtonFill;
    params.showBorder = true;
    params.borderSide = BorderSide {KitTheme::line, 1};
    params.radius = 4;
    m_button = new CommonButton(params);
    m_button->setObjectName(objectName + QStringLiteral("Button"));
    layout->addWidget(m_button);
    setFixedSize(width, 50);
    // Running setTitle here makes the first label's colour and the enabled state follow the same
    // rule as every later title.
    setTitle(title);
}

void SendCodeButton::setTitle(const QString &title)
{
    // Exact comparison with the countdown's idle title: any other text, e.g. "59秒后重新获取", mutes the
    // label and disables the button.
    const bool idle = title == SendCodeCountdown::kIdleTitle;
    m_label->setText(title);
    applyTextStyle(m_label, TextStyles::body.in(idle ? KitTheme::text : KitTheme::textMuted));
    m_button->setEnabled(idle);
}

QString SendCodeButton::title() const
{
    return m_label->text();
}

} // namespace AuthForm
