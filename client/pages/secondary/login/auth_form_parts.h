#pragma once

#include "theme/kit_theme.h"
#include "widget/common_text_field.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class QLabel;
class QVBoxLayout;
class TextController;

// The pieces the sign-in, registration and password-reset screens share.
namespace AuthForm {

// "label" followed by a red "*", both in the bold body style, over the
// fields it names (labelFields): a reader calls each field by it.
QWidget *requiredLabel(const QString &text, const QList<QWidget *> &fields);
// The required label, 10 px under it `control`, and `spaceAfter` under that.
void addLabelled(QVBoxLayout *column, const QString &label, QWidget *control, int spaceAfter);

struct FieldOptions {
    TextController *text = nullptr;
    QString placeholder;
    int width = 350;
    bool obscure = false;
    std::optional<int> maxLength;
    QList<InputFormatter> filters;
    std::function<void()> onSubmit;
    QString objectName;
};
// A 50-pixel-high text box with text and hint in size 14.
CommonTextField *field(const FieldOptions &row);

// Filled with the kit blue, with white text.
CommonButton *primaryButton(const QString &text, int width, std::function<void()> onPressed, const QString &objectName);
// White with a border and text of the kit blue.
CommonButton *outlineButton(const QString &text, int width, std::function<void()> onPressed, const QString &objectName);

// The centred header of the sign-in and registration cards: the logo, a
// divider and the title.
QWidget *cardHeader(const QString &title);

// A clickable line of texts in their colours, e.g. {"已有账号？点击", muted}, {"登录", blue}.
QWidget *linkLine(const QList<QPair<QString, QColor>> &parts, std::function<void()> onTap, const QString &objectName);

// The send button of an e-mailed code: `title` is its label, and it takes
// clicks only while the label reads "获取验证码" (in the text colour; muted otherwise).
class SendCodeButton : public QWidget {
    Q_OBJECT
public:
    SendCodeButton(int width, const QString &title, std::function<void()> onPressed, const QString &objectName,
        QWidget *parent = nullptr);
    void setTitle(const QString &title);
    QString title() const;
    CommonButton *button() const { return m_button; }

private:
    CommonButton *m_button = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace AuthForm
