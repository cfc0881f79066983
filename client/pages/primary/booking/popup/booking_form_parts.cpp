/*
 * Builds the rows and buttons that the booking forms share. Each row reads its values from the
 * controller's form state and writes choices back through form controller calls. A row that shows
 * changing state is built once and handed to `following`, which connects the form controller's
 * change signals and the account-cleared signal to a refresh lambda. That lambda updates the
 * existing widgets in place. Selects rebuild their item lists from the current options on each
 * refresh, and each item captures its option's index. The footer and spacing helpers only lay out
 * widgets.
 */
#include "pages/primary/booking/popup/booking_form_parts.h"

#include "pages/primary/booking/booking_controller.h"
#include "session/controller_registry.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/kit_painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace BookingFormParts {

QWidget *following(
    BookingController *c, QWidget *part, std::initializer_list<FormPart> parts, std::function<void()> refresh)
{
    // Each entry is a pointer to a signal of the form controller. With `part` as the context
    // object, the connection ends when the row is destroyed.
    for (FormPart changed : parts)
        QObject::connect(&c->forms(), changed, part, refresh);
    // The row also refreshes when the account state is cleared, whichever parts it follows.
    QObject::connect(c, &Controller::accountStateCleared, part, refresh);
    return part;
}

void showIf(QWidget *widget, bool shown)
{
    // A widget hidden here while it has no parent stays hidden when it is later laid out, until a
    // refresh with `shown` true finds it parented and shows it.
    if (!shown)
        widget->hide();
    else if (widget->parentWidget())
        widget->show();
}

void setEditable(CommonTextField *field, bool editable)
{
    // As the field sets itself up when it is made `enabled` or not.
    QWidget *editor = field->editor();
    editor->setEnabled(editable);
    // The focus policy follows the same flag, so a read-only field is skipped by Tab.
    editor->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

namespace {

QList<SelectItem> paymentItems(BookingController *c)
{
    QList<SelectItem> items;
    // Each action captures the index, not the option, so choosing calls choosePaymentOption with
    // the position the option had when the list was built. Refreshes rebuild the list, which keeps
    // the indices matching the current options.
    for (int i = 0; i < c->forms().paymentOptions().size(); ++i) {
        const QString label = c->forms().paymentOptions().at(i).label;
        // The label fills both text fields of the item, so setValue with the controller's
        // paymentLabel can pick the same item again.
        items.append(SelectItem {label, label, [c, i] { c->forms().choosePaymentOption(i); }});
    }
    return items;
}

QList<SelectItem> cardItems(BookingController *c)
{
    QList<SelectItem> items;
    // As for payments: the index is captured, and the list is rebuilt on each card or payment
    // change.
    for (int i = 0; i < c->forms().cardOptions().size(); ++i) {
        const QString label = c->forms().cardOptions().at(i).label;
        items.append(SelectItem {label, label, [c, i] { c->forms().chooseCard(i); }});
    }
    return items;
}

QString cardBalanceLine(BookingController *c)
{
    // For a balance text "100.00" this gives "剩余：100.00    有效期：" followed by the controller's date
    // text.
    return QStringLiteral("剩余：") + c->forms().cardBalanceText() + QStringLiteral("    有效期：")
        + c->forms().cardValidDate();
}

} // namespace

QWidget *paymentRow(BookingController *c, int labelWidth)
{
    auto *row = new FormSelect({.label = QStringLiteral("支付方式"),
        .labelWidth = labelWidth,
        .value = c->forms().paymentLabel(),
        .items = paymentItems(c),
        .width = 190});
    // The select is kept so that refresh can update it in place instead of rebuilding the row.
    CommonSelectButton *select = row->select();
    select->setObjectName(QStringLiteral("paymentSelect"));
    // Only paymentChanged drives this row. Both the items, in case the options changed, and the
    // shown value are reset.
    return following(c, row, {&BookingFormController::paymentChanged}, [c, select] {
        select->setItems(paymentItems(c));
        select->setValue(c->forms().paymentLabel());
    });
}

QWidget *cardRow(BookingController *c, int labelWidth, std::function<bool()> shown)
{
    auto *select = new CommonSelectButton({.width = 190,
        .height = 30,
        .value = c->forms().cardLabel(),
        .fontSize = 12,
        .placeholder = QStringLiteral("选择会员卡"),
        .items = cardItems(c)});
    select->setObjectName(QStringLiteral("cardSelect"));
    // Once a card is chosen, its balance and expiry.
    auto *balance = kitText(cardBalanceLine(c), TextStyles::captionMedium.in(KitTheme::textMuted));
    balance->setObjectName(QStringLiteral("cardBalance"));
    auto *row = new FormCustomerWidget(
        {.label = QStringLiteral("会员卡"), .labelWidth = labelWidth, .children = {spaced({select, balance})}});
    row->setObjectName(QStringLiteral("cardRow"));
    const auto refresh = [c, shown, row, select, balance] {
        // `shown` is asked again on each refresh, so a payment change can show or hide the whole
        // row.
        showIf(row, shown());
        select->setItems(cardItems(c));
        select->setValue(c->forms().cardLabel());
        balance->setText(cardBalanceLine(c));
        // An empty card label means no card is chosen, and the balance line hides.
        showIf(balance, !c->forms().cardLabel().isEmpty());
    };
    // This first run sets the initial state before any signal arrives. Because the row has no
    // parent yet, a true `shown` leaves it for the layout to show, while false hides it
    // explicitly.
    refresh();
    // Whether the row shows hangs on the payment as well.
    return following(c, row, {&BookingFormController::paymentChanged, &BookingFormController::cardChanged}, refresh);
}

QWidget *priceRow(BookingController *c, const QString &label, int labelWidth)
{
    // The row is made with a unit, so that it has the unit's label, which
    // then shows the controller's unit, or hides while there is none.
    auto *row = new FormInput({.label = label,
        .labelWidth = labelWidth,
        .textController = &c->forms().priceInput,
        .inputFormatters = {moneyInputFormatter()},
        .placeholder = QStringLiteral("请输入"),
        .unit = QStringLiteral("元"),
        .width = 190,
        .maxLength = 8});
    row->field()->setObjectName(QStringLiteral("bookingPrice"));
    // refresh uses `unit` without a null check, so this depends on FormInput creating the
    // "formUnit" child when a unit is given.
    auto *unit = row->findChild<QLabel *>(QStringLiteral("formUnit"));
    const auto refresh = [c, unit] {
        unit->setText(c->forms().priceUnit());
        // The "元" given at construction is replaced on the first refresh by the controller's unit.
        // An empty unit hides the label.
        showIf(unit, !c->forms().priceUnit().isEmpty());
    };
    refresh();
    return following(c, row, {&BookingFormController::priceUnitChanged}, refresh);
}

QWidget *remarkRow(BookingController *c, int labelWidth, int height)
{
    auto *remark = new CommonTextField({.textController = &c->forms().remarkInput,
        .placeholder = QStringLiteral("选填"),
        .multiline = true,
        .showCounter = true,
        .width = 300,
        .height = height,
        .maxLength = 256});
    remark->setObjectName(QStringLiteral("bookingRemark"));
    // The top alignment lines the label up with the first line of the multi-line field.
    return new FormCustomerWidget({.label = QStringLiteral("备注"),
        .labelWidth = labelWidth,
        .children = {remark},
        .bottomSpace = false,
        .crossAxisAlignment = Qt::AlignTop});
}

CommonButton *selectMemberButton(BookingController *c)
{
    // The button only opens the picker. The pick is applied later by drawer 9's "确定", which calls
    // confirmMemberPicker.
    auto *button = new CommonButton({.width = 80,
        .height = 30,
        .onPressed = [c] { c->forms().openMemberPicker(); },
        .child = kitText(QStringLiteral("选择会员"), TextStyles::captionBold.in(KitTheme::textOnFill)),
        .backgroundColor = KitTheme::blue});
    button->setObjectName(QStringLiteral("selectMemberButton"));
    return button;
}

CommonButton *footerButton(const QString &text, int width, const QColor &fill, std::function<void()> onPressed)
{
    // An invalid (default) QColor selects the white style: surface fill, the theme's text color
    // and a 1-wide cancel border. Any valid color fills the button, uses on-fill text and shows no
    // border.
    const bool white = !fill.isValid();
    return new CommonButton({.width = width,
        .height = 30,
        .onPressed = std::move(onPressed),
        .child = kitText(text, TextStyles::bodyBold.in(white ? KitTheme::text : KitTheme::textOnFill)),
        .backgroundColor = white ? KitTheme::surface : fill,
        .showBorder = white,
        .borderSide = BorderSide {KitTheme::cancelBorder, 1}});
}

QWidget *spaced(const QList<QWidget *> &children, int spacing)
{
    auto *part = new QWidget;
    auto *row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget *child : children)
        row->addWidget(child);
    return part;
}

QWidget *footerRow(const QList<QWidget *> &buttons)
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Equal stretches on both sides centre the buttons. For example, two 80-wide buttons take 80 +
    // 10 + 80 = 170 in the middle.
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    return footer;
}

} // namespace BookingFormParts
