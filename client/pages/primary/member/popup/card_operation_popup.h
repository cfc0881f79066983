#pragma once

#include "model/card_model.h"

class MemberController;
class QWidget;

// The card dialogs. Each opener empties its dialog's inputs, then opens it
// over `context`'s window; "确定" runs the operation, which closes the dialog
// itself when it should. Object names: dialog bodies "cardRechargeView",
// "cardExtendView", "cardReturnView", "accountChangeView"; inputs as the
// controller's fields ("rechargeNumInput", ...); payment selects
// "rechargePaymentSelect", "extendPaymentSelect", "returnPaymentSelect".

// "充值" of a card row.
void openRechargeDialog(MemberController *controller, const CardModel &card, QWidget *context);
// "延期", "退卡" and "变动" of the member details, for the selected card.
void openExtendDialog(MemberController *controller, QWidget *context);
void openReturnDialog(MemberController *controller, QWidget *context);
void openAccountChangeDialog(MemberController *controller, QWidget *context);
// "删除" of a card row: the confirmation "删除客户".
void openDeleteCardDialog(MemberController *controller, const CardModel &card, QWidget *context);

QWidget *buildCardRechargePopView(MemberController *controller, const CardModel &card);
QWidget *buildCardExtendPopView(MemberController *controller, const CardModel &card);
QWidget *buildReturnCardPopView(MemberController *controller, const CardModel &card);
QWidget *buildAccountChangePopView(MemberController *controller, const CardModel &card);
