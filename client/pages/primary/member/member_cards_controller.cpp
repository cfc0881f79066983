// The member cards tab of MemberController: the list, a card's details and
// the card dialogs with their operations.

#include "pages/primary/member/member_controller.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "common/feedback.h"

// The filter's label is set and cardFilterLabelsChanged is emitted before its id is set. The list
// then goes back to its first page, which reloads. "全部卡种" comes with an empty id.
void MemberController::chooseCardTypeFilter(const QString &label, const QString &id)
{
    chooseFilter(
        m_cards, &CardListFilter::cardType, FilterChoice {label, id}, &MemberController::cardFilterLabelsChanged);
}

// The label is looked up in cardStatusChoices(). A label that none of them shows changes nothing:
// no signal and no reload.
void MemberController::chooseCardStatus(const QString &label)
{
    chooseFilter(
        m_cards, &CardListFilter::status, cardStatusChoices(), label, &MemberController::cardFilterLabelsChanged);
}

// Unlike the type and status filters, a new range reloads the page shown rather than going back to
// the first page.
void MemberController::setCardExpireRange(const QString &start, const QString &end)
{
    m_cards.setDates(start, end);
    Q_EMIT cardFilterLabelsChanged();
    getCardListData();
}

// The text depends on both the filter's status label and the current time. The same card can
// therefore read differently after a filter change or as time passes.
QString MemberController::cardStatusText(const CardModel &card) const
{
    return CardTexts::statusText(m_cards.filter().status.label, card, Clock::now());
}

void MemberController::openCardDetails(const CardModel &card)
{
    // Everything below edits the shared side-panel state, so the customers tab's panel shows this
    // card's holder afterwards too.
    CustomerPanel &customer = m_state.customer;
    setEditAvatarIndex(Avatars::markFor(card.icon, customer.editAvatarIndex));
    // The picked avatar goes back to the placeholder. customerEditChanged is emitted only if it
    // was something else.
    update(customer.editAvatar, Avatars::kPlaceholder, &MemberController::customerEditChanged);
    m_state.cardDialogs.selectedCard = card;
    Q_EMIT selectedCardChanged();
    // Nothing of the customer shown before may stand beside this card: should
    // the holder's details not come, the drawer shows no one rather than
    // someone else, and its edit cannot save over another customer.
    customer.detail = CustomerModel();
    // Figures go back to none and kNoFigure until getCustomerInfoDetail fills them.
    setCustomerFigures(std::nullopt, kNoFigure, kNoFigure);
    editNameInput.clear();
    editMobileInput.clear();
    editRemarkInput.clear();
    // Gender 1 is the same default that CustomerPanel starts with.
    setEditGender(1);
    setEditBirthday(QString());
    Q_EMIT customerDetailChanged();
    // Drawer 2 opens only from the details callback. If a later load supersedes this one, this
    // call never opens it.
    getCustomerInfoDetail(card.customerId, [this] { openDrawer(MemberDetailsDrawer); });
}

// --- The card dialogs.

void MemberController::chooseRechargePayment(const QString &name, const QString &id)
{
    // The name and id are replaced together, and cardDialogChanged is emitted even when the choice
    // is the same as before.
    choosePayment(m_state.cardDialogs.recharge, name, id, &MemberController::cardDialogChanged);
}

void MemberController::chooseExtendPayment(const QString &name, const QString &id)
{
    choosePayment(m_state.cardDialogs.extend, name, id, &MemberController::cardDialogChanged);
}

void MemberController::chooseReturnPayment(const QString &name, const QString &id)
{
    choosePayment(m_state.cardDialogs.returning, name, id, &MemberController::cardDialogChanged);
}

void MemberController::clearRechargeInput()
{
    rechargeNumInput.clear();
    rechargeMoneyInput.clear();
    rechargeRemarkInput.clear();
    // Only the name is emptied. A later rechargeForm() still carries the previous payment id
    // beside an empty name.
    m_state.cardDialogs.recharge.label.clear();
    Q_EMIT cardDialogChanged();
}

void MemberController::clearExtendInput()
{
    extendDaysInput.clear();
    extendFeeInput.clear();
    extendRemarkInput.clear();
    // Unlike the recharge, the whole Payment is reset, so both name and id go.
    m_state.cardDialogs.extend = Payment();
    Q_EMIT cardDialogChanged();
}

void MemberController::clearReturnInput()
{
    returnMoneyInput.clear();
    returnRemarkInput.clear();
    m_state.cardDialogs.returning = Payment();
    Q_EMIT cardDialogChanged();
}

// No signal is emitted here: no payment state of this dialog changes.
void MemberController::clearAccountChangeInput()
{
    newLeftInput.clear();
    changeRemarkInput.clear();
}

// The form is read from the inputs at call time, with the payment taken from the dialog state.
RechargeForm MemberController::rechargeForm() const
{
    const Payment &payment = m_state.cardDialogs.recharge;
    return {rechargeNumInput.text(), rechargeMoneyInput.text(), payment.label, payment.id, rechargeRemarkInput.text()};
}

ExtendForm MemberController::extendForm() const
{
    const Payment &payment = m_state.cardDialogs.extend;
    return {extendDaysInput.text(), extendFeeInput.text(), payment.label, payment.id, extendRemarkInput.text()};
}

ReturnForm MemberController::returnForm() const
{
    const Payment &payment = m_state.cardDialogs.returning;
    return {returnMoneyInput.text(), payment.label, payment.id, returnRemarkInput.text()};
}

AccountChangeForm MemberController::accountChangeForm() const
{
    return {newLeftInput.text(), changeRemarkInput.text()};
}

// --- The operations.

void MemberController::rechargeCard(const CardModel &card, std::function<void()> closeDialog)
{
    const RechargeForm form = rechargeForm();
    // The check also gets the card's unit, so the same numbers can pass for one card and fail for
    // another. On a warning nothing is sent.
    if (const std::optional<QString> warning = rechargeWarning(form, card.unit)) {
        Feedback::warning(*warning);
        return;
    }
    sendCommand(QStringLiteral("rechargeCard"), QStringLiteral("/member/recharge_card"), rechargeBody(card, form),
        CommandDialog(std::move(closeDialog)), [this] { getCardListData(); });
}

void MemberController::extendCard(const CardModel &card, std::function<void()> closeDialog)
{
    const ExtendForm form = extendForm();
    if (const std::optional<QString> warning = extendWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    // The body can still fail after the form check passes. That case is reported as an invalid
    // expiry date and nothing is sent.
    const std::optional<FormData> body = extendBody(card, form);
    if (!body) {
        Feedback::warning(QStringLiteral("到期日期无效"));
        return;
    }
    // The card's drawer goes with the dialog: the card it shows has changed.
    const auto closeBoth = [this, closeDialog = std::move(closeDialog)] {
        // A null closeDialog is tolerated. The drawer closes in either case.
        if (closeDialog)
            closeDialog();
        setDrawerOpen(false);
    };
    sendCommand(QStringLiteral("extendCard"), QStringLiteral("/member/extend_card"), *body, CommandDialog(closeBoth),
        [this] { getCardListData(); });
}

void MemberController::returnCard(const CardModel &card, std::function<void()> closeDialog)
{
    const ReturnForm form = returnForm();
    if (const std::optional<QString> warning = returnWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    sendCommand(QStringLiteral("returnCard"), QStringLiteral("/member/return_card"), returnBody(card, form),
        CommandDialog(std::move(closeDialog)), [this] {
            setDrawerOpen(false);
            getCardListData();
        });
}

void MemberController::accountChange(std::function<void()> closeDialog)
{
    const AccountChangeForm form = accountChangeForm();
    if (const std::optional<QString> warning = accountChangeWarning(form)) {
        Feedback::warning(*warning);
        return;
    }
    sendClosingCommand(QStringLiteral("accountChange"), QStringLiteral("/member/edit_account"),
        accountChangeBody(m_state.cardDialogs.selectedCard, form), std::move(closeDialog), [this](const QString &text) {
            Feedback::success(text);
            setDrawerOpen(false);
            getCardListData();
        });
}

void MemberController::deleteCard(const CardModel &card, std::function<void()> closeDialog)
{
    // No form check is needed. On success the reload starts before the message is shown.
    sendClosingCommand(QStringLiteral("deleteCard"), QStringLiteral("/member/delete_customer_card"),
        deleteCardBody(card), std::move(closeDialog), [this](const QString &text) {
            getCardListData();
            Feedback::success(text);
        });
}

void MemberController::sendClosingCommand(const QString &kind, const QString &path, const FormData &body,
    std::function<void()> closeDialog, std::function<void(const QString &message)> taken)
{
    // command() yields no handler while a request of this kind is still on its way, and then
    // nothing is posted.
    auto handler = command(kind, [closeDialog, taken](std::optional<BaseEntity> reply) {
        // With no reply the dialog stays open and nothing is reported.
        if (!reply)
            return;
        // Any reply closes the dialog, a refusal too. `taken` runs only when the reply is
        // accepted, and gets its message.
        if (closeDialog)
            closeDialog();
        if (accepted(reply))
            taken(reply->message());
    });
    if (!handler)
        return;
    NetworkTool::instance().post(path, body, this, std::move(*handler));
}
