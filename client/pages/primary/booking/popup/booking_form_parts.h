#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

class BookingController;
class BookingFormController;
class CommonButton;
class CommonTextField;
class QColor;

// What the booking form and the fixed-booking forms build alike.
namespace BookingFormParts {

// A part of the forms, by the signal that tells of its change.
using FormPart = void (BookingFormController::*)();

// Keeps `part`, built once, showing the controller's forms: `refresh` runs
// when one of the `parts` it shows has changed, and after a sign-out. The
// controls stay, so one that the keyboard works keeps its focus and a field
// being typed in its caret. Answers `part`.
QWidget *following(
    BookingController *c, QWidget *part, std::initializer_list<FormPart> parts, std::function<void()> refresh);
// Shows or hides `widget` for `shown`; never shows one that has no parent
// yet, which would open it as a window of its own.
void showIf(QWidget *widget, bool shown);
// Lets the user type in `field`, or only read it.
void setEditable(CommonTextField *field, bool editable);

// The "支付方式" row over the controller's payment options.
QWidget *paymentRow(BookingController *c, int labelWidth);
// The "会员卡" row while `shown` says so: the card select and, once a card
// is chosen, its balance and expiry.
QWidget *cardRow(BookingController *c, int labelWidth, std::function<bool()> shown);
// The fee row: the money input and the unit after it.
QWidget *priceRow(BookingController *c, const QString &label, int labelWidth);
// "备注": several lines, at most 256 characters, with the counter.
QWidget *remarkRow(BookingController *c, int labelWidth, int height);
// The blue "选择会员" button (80 × 30).
CommonButton *selectMemberButton(BookingController *c);
// A footer button; `fill` empty for the white "取消".
CommonButton *footerButton(const QString &text, int width, const QColor &fill, std::function<void()> onPressed);
// `children` side by side, `spacing` apart, as one part of a form row.
QWidget *spaced(const QList<QWidget *> &children, int spacing = 10);
// The centred footer row of `buttons`, 10 apart.
QWidget *footerRow(const QList<QWidget *> &buttons);

} // namespace BookingFormParts
