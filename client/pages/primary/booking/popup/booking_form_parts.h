#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class BookingController;
class CommonButton;
class QColor;

// What the booking form and the fixed-booking forms build alike.
namespace BookingFormParts {

// A part of a form built again whenever `key` gives another value after one
// of the controller's form changes (its choices, the member, the cards), and
// only then, so that a field being typed in keeps its focus.
class RebuiltPart : public QWidget {
public:
    RebuiltPart(BookingController *controller, std::function<QString()> key, std::function<QWidget *()> build);

private:
    void rebuild();

    std::function<QString()> m_key;
    std::function<QWidget *()> m_build;
    QString m_lastKey;
    QWidget *m_part = nullptr;
};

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
