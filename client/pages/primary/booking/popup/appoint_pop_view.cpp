/*
 * Builds the booking drawer's form body and its footer row. The body stacks the selection rows, a
 * thin rule, then customer type, customer info, payment, card, price and remark rows. Rows that
 * depend on the controller re-read it when its signals fire, either by a direct connect or through
 * following. The footer's cancel button closes the drawer. The other two both call
 * payAndBookingGround, with true for paying now and false for booking only.
 */
#include "pages/primary/booking/popup/appoint_pop_view.h"

#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_form_logic.h"
#include "pages/primary/booking/popup/booking_form_parts.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/form_customer_widget.h"
#include "widget/form_select.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace BookingFormParts;

namespace {

// Every row uses the same label width, so their labels line up in one column.
constexpr int kLabelWidth = 55;
const QColor kAmountRed = KitTheme::price;
const QColor kPayGreen = KitTheme::payConfirm;

// A one-pixel-high separator filled with lineSoft across its whole width.
class Rule : public QWidget {
public:
    Rule() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), KitTheme::lineSoft); }
};

// "预订时段" and "预订金额", which follow the selection.
QWidget *selectionRows(BookingController *c)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *slots = kitText(QString(), TextStyles::bodyBold);
    slots->setObjectName(QStringLiteral("bookedSlots"));
    slots->setWordWrap(true);
    slots->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *slotsBox = new QWidget;
    // The fixed width combined with word wrap makes a long list of slots wrap inside the tinted
    // box instead of widening the form.
    slotsBox->setFixedWidth(500);
    slotsBox->setAutoFillBackground(true);
    QPalette palette = slotsBox->palette();
    palette.setColor(QPalette::Window, KitTheme::lineSoft);
    slotsBox->setPalette(palette);
    auto *boxLayout = new QHBoxLayout(slotsBox);
    boxLayout->setContentsMargins(12, 8, 12, 8);
    boxLayout->addWidget(slots);
    column->addWidget(new FormCustomerWidget({.label = QStringLiteral("预订时段"),
        .labelWidth = kLabelWidth,
        .children = {slotsBox},
        .crossAxisAlignment = Qt::AlignTop}));

    auto *amount = kitText(QString(), TextStyles::subtitle.in(kAmountRed));
    amount->setObjectName(QStringLiteral("bookingAmount"));
    auto *amountLine = new QWidget;
    auto *amountLayout = new QHBoxLayout(amountLine);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    amountLayout->setSpacing(0);
    amountLayout->addWidget(kitText(QStringLiteral("￥"), TextStyles::captionBold.in(kAmountRed)));
    amountLayout->addWidget(amount);
    amountLayout->addWidget(
        kitText(QStringLiteral("    预订金额为现金预定价格"), TextStyles::captionMedium.in(KitTheme::textMuted)));
    amountLayout->addStretch(1);
    column->addWidget(new FormCustomerWidget(
        {.label = QStringLiteral("预订金额"), .labelWidth = kLabelWidth, .children = {amountLine}}));

    // The amount is left blank with no selection, so calculatePrice is only asked when slots are
    // selected.
    const auto show = [c, slots, amount] {
        slots->setText(c->forms().bookedSlotsText());
        amount->setText(c->selectedSlots().isEmpty() ? QString() : c->calculatePrice());
    };
    // Called once here so both texts are filled before any signal arrives.
    show();
    // Using rows as the connection context ends these connections when rows is destroyed.
    QObject::connect(c, &BookingController::selectionChanged, rows, show);
    // Clearing the account state also refreshes the slot text and amount.
    QObject::connect(c, &Controller::accountStateCleared, rows, show);
    return rows;
}

QWidget *customerTypeRow(BookingController *c)
{
    QList<SelectItem> items;
    // Member comes first, then walk-in. Each item uses its label as both value and text, and a tap
    // passes that label to chooseCustomerType.
    for (const QString &label : {BookingForms::kMember, BookingForms::kWalkIn})
        items.append(SelectItem {label, label, [c, label] { c->forms().chooseCustomerType(label); }});
    auto *row = new FormSelect({.label = QStringLiteral("客户类型"),
        .labelWidth = kLabelWidth,
        .value = c->forms().customerTypeLabel(),
        .items = items,
        .width = 190});
    CommonSelectButton *select = row->select();
    select->setObjectName(QStringLiteral("customerTypeSelect"));
    // The lambda resets the select to the form's current customer type label. It is handed to
    // following with customerChanged, and following's widget is returned in place of the bare row.
    return following(c, row, {&BookingFormController::customerChanged},
        [c, select] { select->setValue(c->forms().customerTypeLabel()); });
}

// Name and mobile: a member's come from the picker and cannot be typed.
QWidget *customerInfoRow(BookingController *c)
{
    auto *name = new CommonTextField({.textController = &c->forms().nameInput,
        .placeholder = QStringLiteral("姓名"),
        .width = 190,
        .height = 30,
        .maxLength = 30});
    name->setObjectName(QStringLiteral("bookingName"));
    auto *mobile = new CommonTextField({.textController = &c->forms().mobileInput,
        .placeholder = QStringLiteral("手机号"),
        .inputFormatters = {allowOnlyInputFormatter(QRegularExpression(QStringLiteral("[0-9]")))},
        .width = 190,
        .height = 30,
        .maxLength = 11});
    mobile->setObjectName(QStringLiteral("bookingMobile"));
    CommonButton *picker = selectMemberButton(c);
    auto *row = new FormCustomerWidget(
        {.label = QStringLiteral("客户信息"), .labelWidth = kLabelWidth, .children = {spaced({name, mobile, picker})}});
    // For a member, name and mobile are read-only and the picker is shown. For any other type,
    // both fields are editable and the picker is hidden.
    const auto refresh = [c, name, mobile, picker] {
        const bool member = c->forms().customerTypeLabel() == BookingForms::kMember;
        setEditable(name, !member);
        setEditable(mobile, !member);
        showIf(picker, member);
    };
    // Run once so the row starts in the state of the current customer type.
    refresh();
    return following(c, row, {&BookingFormController::customerChanged}, refresh);
}

} // namespace

QWidget *appointPopView(BookingController *c)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("appointPopView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(20, 25, 20, 20);
    column->setSpacing(0);
    column->addWidget(selectionRows(c));
    column->addWidget(new Rule);
    column->addSpacing(25);
    column->addWidget(customerTypeRow(c));
    column->addWidget(customerInfoRow(c));
    column->addWidget(paymentRow(c, kLabelWidth));
    // The card row's visibility comes from bookingCardRowShown, passed as a callback for cardRow
    // to ask.
    column->addWidget(cardRow(c, kLabelWidth, [c] { return c->forms().bookingCardRowShown(); }));
    column->addWidget(priceRow(c, QStringLiteral("预订费用"), kLabelWidth));
    column->addWidget(remarkRow(c, kLabelWidth, 106));
    column->addStretch(1);
    return view;
}

QWidget *appointPopViewBottomWidget(BookingController *c)
{
    // Cancel only closes the drawer; it leaves the form's inputs as they are.
    auto *cancel = footerButton(QStringLiteral("取消"), 80, QColor(), [c] { c->setDrawerOpen(false); });
    cancel->setObjectName(QStringLiteral("cancelFormButton"));
    // Both action buttons go through payAndBookingGround; the flag tells it whether payment is
    // taken along with the booking.
    auto *payNow
        = footerButton(QStringLiteral("直接付款"), 100, kPayGreen, [c] { c->forms().payAndBookingGround(true); });
    payNow->setObjectName(QStringLiteral("payNowButton"));
    auto *bookOnly
        = footerButton(QStringLiteral("预定场地"), 100, KitTheme::blue, [c] { c->forms().payAndBookingGround(false); });
    bookOnly->setObjectName(QStringLiteral("bookOnlyButton"));
    return footerRow({cancel, payNow, bookOnly});
}
