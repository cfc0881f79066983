/*
 * Builds the card-operation dialogs: recharge, extend, return and balance change, plus the delete
 * confirmation. Each dialog is a column with read-only rows showing the card, input rows bound to
 * the controller's text controllers, for some a payment select, and a remark that closes the
 * column. Each open function first clears that operation's inputs in the controller and takes a
 * copy of the card. It then opens the body through AlertDialogUtil. On confirm, the controller's
 * operation gets a close callback that dismisses only this dialog, and the controller decides when
 * to call it. The payment selects read their shown value from the controller and refresh when
 * cardDialogChanged or accountStateCleared fires.
 */
#include "pages/primary/member/popup/card_operation_popup.h"

#include "pages/primary/member/card_logic.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/member_forms.h"
#include "widget/common_select_button.h"
#include "widget/common_select_options.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/form_input.h"
#include "widget/form_select.h"

#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kLabelWidth = 70;
constexpr int kFieldWidth = 180;
// Between two rows. The dialogs' heights are given; the forms' usual 20 px
// under every row would push the remark with its counter under the footer.
constexpr int kRowGap = 12;

// Top margin 4; rows are spaced by kRowGap instead of their own bottom space.
QWidget *dialogBody(const QString &name)
{
    auto *body = new QWidget;
    body->setObjectName(name);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(kRowGap);
    return body;
}

void addRow(QWidget *body, QWidget *row)
{
    // The static_cast needs a body made by dialogBody, whose layout is a QVBoxLayout.
    static_cast<QVBoxLayout *>(body->layout())->addWidget(row);
}

// The remark closes every dialog; what room is left stays under it.
void addRemark(QWidget *body, const QString &name, TextController *text)
{
    auto *column = static_cast<QVBoxLayout *>(body->layout());
    column->addWidget(remarkRow(name, text, 500, kLabelWidth, kFieldWidth, false));
    // The stretch keeps the rows at the top, leaving the spare height under the remark.
    column->addStretch(1);
}

// A row showing the card's value in a disabled field.
FormInput *readOnlyRow(const QString &label, const QString &value, const QString &unit = QString())
{
    // The card's value is shown as the placeholder of a disabled field. No text controller holds
    // it, and nothing can be typed there.
    return new FormInput({.label = label,
        .labelWidth = kLabelWidth,
        .bottomSpace = false,
        .placeholder = value,
        .unit = unit,
        .width = kFieldWidth,
        .enabled = false});
}

FormInput *inputRow(const QString &name, const QString &label, TextController *input, const QString &unit,
    bool required, QList<InputFormatter> formatters = {}, std::optional<int> maxLength = std::nullopt)
{
    auto *row = new FormInput({.label = label,
        .labelWidth = kLabelWidth,
        .required = required,
        .bottomSpace = false,
        .textController = input,
        .inputFormatters = std::move(formatters),
        .unit = unit,
        .width = kFieldWidth,
        .maxLength = maxLength});
    // The object name is put on the inner field, not on the row.
    row->field()->setObjectName(name);
    return row;
}

// A payment-method select over the shell's cached methods (no all-entry);
// `face` reads the chosen name, `choose` takes a name and an id.
FormSelect *paymentRow(MemberController *c, const QString &name, bool required, std::function<QString()> face,
    std::function<void(const QString &, const QString &)> choose)
{
    // The pair is on the heap, so the callbacks, which outlive this function, all share it. The
    // name setter and the id setter fill it, and the last callback hands both values to choose.
    auto picked = std::make_shared<QPair<QString, QString>>();
    auto *row = new FormSelect({.label = QStringLiteral("支付方式"),
        .labelWidth = kLabelWidth,
        .value = face(),
        .items = QList<SelectItem> {},
        .width = kFieldWidth,
        .bottomSpace = false,
        .required = required});
    row->select()->setObjectName(name);
    followPaymentTypes(row->select(), [picked, choose] {
        return getAllPaymentTypes([picked](const QString &n) { picked->first = n; },
            [picked](const QString &id) { picked->second = id; },
            [picked, choose] { choose(picked->first, picked->second); }, false);
    });
    // Using the row as context ties these connections to it: they end when the row is destroyed.
    QObject::connect(c, &MemberController::cardDialogChanged, row, [row, face] { row->select()->setValue(face()); });
    QObject::connect(c, &Controller::accountStateCleared, row, [row, face] { row->select()->setValue(face()); });
    return row;
}

// Opens `content` and gives the operation a way to close that dialog alone.
void openDialog(QWidget *content, QWidget *context, int height, int width, const QString &title,
    std::function<void(std::function<void()> close)> confirm)
{
    // The QPointer turns null once the dialog layer is destroyed, so a close after that does
    // nothing. It is filled only when showPopView returns.
    auto holder = std::make_shared<QPointer<DialogLayer>>();
    const auto close = [holder] {
        if (*holder)
            (*holder)->dismiss();
    };
    *holder = AlertDialogUtil::showPopView(
        content, context, height, width, {}, [confirm, close] { confirm(close); }, nullptr, title);
}

QRegularExpression digitsOnly()
{
    // Matches a single digit. It is used for day counts and for balances not counted in 元.
    return QRegularExpression(QStringLiteral("[0-9]"));
}

} // namespace

QWidget *buildCardRechargePopView(MemberController *c, const CardModel &card)
{
    QWidget *body = dialogBody(QStringLiteral("cardRechargeView"));
    addRow(body, readOnlyRow(QStringLiteral("客户姓名"), card.realName));
    addRow(body, readOnlyRow(QStringLiteral("充值卡号"), card.cardId));
    addRow(body, readOnlyRow(QStringLiteral("当前剩余"), card.leftNum, card.unit));
    addRow(body,
        inputRow(QStringLiteral("rechargeNumInput"), CardTexts::rechargeAmountLabel(card.unit), &c->rechargeNumInput,
            card.unit, true));
    addRow(body, readOnlyRow(QStringLiteral("到期时间"), card.endTime));
    addRow(body,
        inputRow(QStringLiteral("rechargeMoneyInput"), QStringLiteral("充值费用"), &c->rechargeMoneyInput,
            QStringLiteral("元"), true));
    addRow(body,
        paymentRow(
            c, QStringLiteral("rechargePaymentSelect"), true, [c] { return c->rechargePaymentLabel(); },
            [c](const QString &name, const QString &id) { c->chooseRechargePayment(name, id); }));
    addRemark(body, QStringLiteral("rechargeRemarkInput"), &c->rechargeRemarkInput);
    return body;
}

QWidget *buildCardExtendPopView(MemberController *c, const CardModel &card)
{
    QWidget *body = dialogBody(QStringLiteral("cardExtendView"));
    addRow(body, readOnlyRow(QStringLiteral("客户姓名"), card.realName));
    addRow(body, readOnlyRow(QStringLiteral("会员卡号"), card.cardId));
    addRow(body, readOnlyRow(QStringLiteral("到期日期"), card.endTime));
    addRow(body,
        inputRow(QStringLiteral("extendDaysInput"), QStringLiteral("延期天数"), &c->extendDaysInput,
            QStringLiteral("天"), true, {allowOnlyInputFormatter(digitsOnly())}, 5));
    addRow(body,
        inputRow(QStringLiteral("extendFeeInput"), QStringLiteral("延卡费用"), &c->extendFeeInput, QStringLiteral("元"),
            false, {moneyInputFormatter()}, 8));
    addRow(body,
        paymentRow(
            c, QStringLiteral("extendPaymentSelect"), false, [c] { return c->extendPaymentLabel(); },
            [c](const QString &name, const QString &id) { c->chooseExtendPayment(name, id); }));
    addRemark(body, QStringLiteral("extendRemarkInput"), &c->extendRemarkInput);
    return body;
}

QWidget *buildReturnCardPopView(MemberController *c, const CardModel &card)
{
    QWidget *body = dialogBody(QStringLiteral("cardReturnView"));
    addRow(body, readOnlyRow(QStringLiteral("客户姓名"), card.realName));
    addRow(body, readOnlyRow(QStringLiteral("会员卡号"), card.cardId));
    addRow(body, readOnlyRow(QStringLiteral("剩余数量"), card.leftNum, card.unit));
    addRow(body,
        inputRow(QStringLiteral("returnMoneyInput"), QStringLiteral("退还金额"), &c->returnMoneyInput,
            QStringLiteral("元"), true, {moneyInputFormatter()}, 8));
    addRow(body,
        paymentRow(
            c, QStringLiteral("returnPaymentSelect"), false, [c] { return c->returnPaymentLabel(); },
            [c](const QString &name, const QString &id) { c->chooseReturnPayment(name, id); }));
    addRemark(body, QStringLiteral("returnRemarkInput"), &c->returnRemarkInput);
    return body;
}

QWidget *buildAccountChangePopView(MemberController *c, const CardModel &card)
{
    QWidget *body = dialogBody(QStringLiteral("accountChangeView"));
    addRow(body, readOnlyRow(QStringLiteral("客户姓名"), card.realName));
    addRow(body, readOnlyRow(QStringLiteral("充值卡号"), card.cardId));
    addRow(body, readOnlyRow(QStringLiteral("当前剩余"), card.leftNum, card.unit));
    const InputFormatter formatter
        = card.unit == QStringLiteral("元") ? moneyInputFormatter() : allowOnlyInputFormatter(digitsOnly());
    addRow(body,
        inputRow(QStringLiteral("newLeftInput"), QStringLiteral("变动后剩余"), &c->newLeftInput, card.unit, true,
            {formatter}, 10));
    addRemark(body, QStringLiteral("changeRemarkInput"), &c->changeRemarkInput);
    return body;
}

void openRechargeDialog(MemberController *c, const CardModel &card, QWidget *context)
{
    // Recharge uses the card it is given. The other three dialogs read the controller's selected
    // card. The width follows the card's unit.
    c->clearRechargeInput();
    openDialog(buildCardRechargePopView(c, card), context, CardDialogs::kRechargeHeight,
        CardDialogs::rechargeWidth(card.unit), QStringLiteral("会员卡充值"),
        [c, card](std::function<void()> close) { c->rechargeCard(card, std::move(close)); });
}

void openExtendDialog(MemberController *c, QWidget *context)
{
    c->clearExtendInput();
    const CardModel card = c->selectedCard();
    openDialog(buildCardExtendPopView(c, card), context, CardDialogs::kExtendHeight, CardDialogs::kExtendWidth,
        QStringLiteral("会员卡延期"),
        [c, card](std::function<void()> close) { c->extendCard(card, std::move(close)); });
}

void openReturnDialog(MemberController *c, QWidget *context)
{
    c->clearReturnInput();
    const CardModel card = c->selectedCard();
    openDialog(buildReturnCardPopView(c, card), context, CardDialogs::kReturnHeight,
        CardDialogs::returnWidth(card.unit), QStringLiteral("会员卡退卡"),
        [c, card](std::function<void()> close) { c->returnCard(card, std::move(close)); });
}

void openAccountChangeDialog(MemberController *c, QWidget *context)
{
    c->clearAccountChangeInput();
    const CardModel card = c->selectedCard();
    openDialog(buildAccountChangePopView(c, card), context, CardDialogs::kChangeHeight,
        CardDialogs::changeWidth(card.unit), QStringLiteral("会员卡变动"),
        [c](std::function<void()> close) { c->accountChange(std::move(close)); });
}

void openDeleteCardDialog(MemberController *c, const CardModel &card, QWidget *context)
{
    // Same holder pattern as openDialog: deleteCard gets a callback that dismisses this
    // confirmation only while the dialog still exists.
    auto holder = std::make_shared<QPointer<DialogLayer>>();
    *holder = AlertDialogUtil::show(
        deleteCardMessage(card), context,
        [c, card, holder] {
            c->deleteCard(card, [holder] {
                if (*holder)
                    (*holder)->dismiss();
            });
        },
        QStringLiteral("删除客户"), AlertDialogUtil::Question::Destructive);
}
