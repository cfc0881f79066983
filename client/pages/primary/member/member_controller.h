#pragma once

#include "common/avatars.h"
#include "common/money.h"
#include "common/page_bar_controller.h"
#include "common/text_controller.h"
#include "model/card_model.h"
#include "model/card_type_model.h"
#include "model/customer_model.h"
#include "pages/primary/member/card_logic.h"
#include "pages/primary/member/card_type_logic.h"
#include "pages/primary/member/customer_logic.h"
#include "session/controller_registry.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The members page's state: the tabs, the mask and the six drawers, the
// customers, member cards and card types tabs with their filters and pages,
// and the forms of the drawers. The page itself is member_controller.cpp;
// each tab has a file of its own (member_customers_controller.cpp,
// member_cards_controller.cpp, member_card_types_controller.cpp).
//
// Drawers, by `drawerIndex`: 1 "新增会员", 2 "会员详细信息", 3 "修改会员信息",
// 4 "办卡", 5 "新增卡种", 6 "编辑卡种". One is shown while `drawerOpen` is on.
class MemberController : public Controller {
    Q_OBJECT
public:
    enum Tab { CustomersTab = 0, CardsTab = 1, CardTypesTab = 2 };
    enum Drawer {
        AddMemberDrawer = 1,
        MemberDetailsDrawer = 2,
        EditMemberDrawer = 3,
        IssueCardDrawer = 4,
        AddCardTypeDrawer = 5,
        EditCardTypeDrawer = 6,
    };

    // A figure of the side panel before its customer's details have come.
    static inline const QString &kNoFigure = CustomerTexts::kNoFigure;

    MemberController();

    // Starts the reloads of the three lists without waiting for any.
    void loadData();

    void getCustomerListData() { m_customers.load(); }
    void getCardListData() { m_cards.load(); }
    void getCardTypeListData() { m_cardTypes.load(); }

    // --- The page.
    int tabIndex() const { return m_state.tabIndex; }
    // Shows tab `index` and nothing else (the dashboard's shortcuts).
    void setTabIndex(int index);
    // A tap on a tab of the bar, also on the one shown: shows it, closes the
    // customers' side panel and reloads the three lists.
    void tapTab(int index);
    // A press on the page that no control takes: on the customers tab it
    // closes the side panel, on the others it does nothing.
    void tapPage();

    bool drawerOpen() const { return m_state.drawerOpen; }
    int drawerIndex() const { return m_state.drawerIndex; }
    void setDrawerOpen(bool open);
    void setDrawerIndex(int index);
    // Shows drawer `index` (the index first, then the open flag).
    void openDrawer(int index);
    // × and "取消" of the drawers: 1 and 2 close; 3 goes back to drawer 2,
    // which stays open; 4 empties the issue inputs, then closes.
    void closeDrawer() { setDrawerOpen(false); }
    void backToMemberDetails() { setDrawerIndex(MemberDetailsDrawer); }
    void cancelIssuing();
    // A tap on the mask: every drawer closes, then the add-member, card-type
    // and issue inputs are emptied in that order.
    void tapMask();

    // The stored "org_id" as last read: at the start and before every
    // request that sends it.
    const QString &orgId() const { return m_state.orgId; }

    // --- Customers tab.
    // The list with its page bar, whose every page set (setPage), also the
    // one shown, is asked for and loaded. Its search type is "" until the
    // first search; the bar shows its own, which starts at "姓名" whenever
    // the tab is built.
    const CustomerList &customers() const { return m_customers; }
    CustomerList &customers() { return m_customers; }
    // A choice in the 客户类型 or 性别 select, also the one shown: the filter
    // takes it and the page bar goes back to the first page, which reloads.
    void chooseCustomerStatus(const QString &label);
    void chooseCustomerGender(const QString &label);
    // "查询" under `condition`: reloads the page shown with the words typed.
    void searchCustomers(const QString &condition) { m_customers.search(condition); }

    // The customer in the side panel (0: the panel is hidden), and whether it
    // shows the edit form.
    int selectedCustomerId() const { return m_state.customer.selectedId; }
    void setSelectedCustomerId(int id);
    bool customerEditing() const { return m_state.customer.editing; }
    void setCustomerEditing(bool editing);
    void closeCustomerPanel();
    // A click on a customer's row: the panel shows the row at once, its edit
    // fields take the row's values and its figures "--" until the details
    // reply replaces them.
    void openCustomer(const CustomerModel &row);
    // The customer shown in the side panel and the member details, and its
    // figures (none, or kNoFigure, until its details have come).
    const CustomerModel &detailCustomer() const { return m_state.customer.detail; }
    const std::optional<Money> &customerPayTotal() const { return m_state.customer.payTotal; }
    const QString &customerBookingCount() const { return m_state.customer.bookingCount; }
    const QString &customerCardCount() const { return m_state.customer.cardCount; }
    // Loads a customer's details and figures into the panel and its edit
    // fields; `done` runs once the reply (or its failure) has been taken in,
    // unless a later load has superseded this one.
    void getCustomerInfoDetail(const QString &customerId, std::function<void()> done = {});

    // The customer edit of the side panel and of the edit-member drawer.
    TextController editNameInput {this};
    TextController editMobileInput {this};
    TextController editRemarkInput {this};
    int editGender() const { return m_state.customer.editGender; }
    void setEditGender(int gender);
    const QString &editBirthday() const { return m_state.customer.editBirthday; }
    void setEditBirthday(const QString &birthday);
    // The avatar dialog's mark (Avatars::kNone for none) and the avatar picked
    // (Avatars::kPlaceholder while none is, and the listed one stays).
    int editAvatarIndex() const { return m_state.customer.editAvatarIndex; }
    void setEditAvatarIndex(int index);
    const QString &editAvatar() const { return m_state.customer.editAvatar; }
    // "确定" of the edit avatar dialog: the marked image becomes the avatar.
    void confirmEditAvatar();
    CustomerEditForm customerEditForm() const;
    // "确定" of the edit form: checks it, then saves it.
    void editCustomerInfo();
    // "确定" of the delete dialog: deletes the prospect `id`.
    void deleteCustomer(const QString &id);

    // --- New members (drawer 1) and card issuing (drawer 4).
    // "新增会员": opens drawer 1 and empties its form; the card type's id and
    // values and the payment method's id stay.
    void openAddMember();
    TextController addNameInput {this};
    TextController addMobileInput {this};
    TextController addRemarkInput {this};
    int addGender() const { return m_state.newMember.gender; }
    void setAddGender(int gender);
    const QString &addBirthday() const { return m_state.newMember.birthday; }
    void setAddBirthday(const QString &birthday);
    int addAvatarIndex() const { return m_state.newMember.avatarIndex; }
    void setAddAvatarIndex(int index);
    const QString &addAvatar() const { return m_state.newMember.avatar; }
    // "确定" of the add avatar dialog: the marked image becomes the avatar.
    void confirmAddAvatar();
    // What "取消" of the add avatar dialog does, 500 ms after it: no avatar.
    void dropAddAvatar();
    int openCardFlag() const { return m_state.newMember.openCardFlag; }
    void setOpenCardFlag(int flag);
    AddMemberForm addMemberForm() const;
    // "确定" of drawer 1: checks the form, then registers the member (and its
    // first card when 是否开卡 is 是).
    void createCustomer();

    // The card block of both drawers.
    const CardTypeModel &issueCardType() const { return m_state.issuing.cardType; }
    const QString &issueCardTypeLabel() const { return m_state.issuing.cardTypeLabel; }
    const QString &issueCardTypeId() const { return m_state.issuing.cardTypeId; }
    // A card type picked in 卡种名称: its name and id, then 费用 takes its value.
    void chooseIssueCardType(const CardTypeModel &type);
    TextController issueCardNumberInput {this};
    TextController issueFeeInput {this};
    const QString &issuePaymentLabel() const { return m_state.issuing.payment.label; }
    const QString &issuePaymentId() const { return m_state.issuing.payment.id; }
    void chooseIssuePayment(const QString &name, const QString &id);
    // "生成卡号": the stored organisation id and the time now.
    void generateCardNumber();
    TextController issueRemarkInput {this};
    IssueCardBlock issueCardBlock() const;

    // "办卡" of customer row `row`: opens drawer 4 for that customer. The drawer
    // follows the customer when the list is reloaded; once the customer is no
    // longer listed the position is -1 and the drawer is empty.
    void openIssuing(int row);
    int issueRowIndex() const { return m_state.issuing.rowIndex; }
    // The customer at issueRowIndex(), if the list has one there.
    std::optional<CustomerModel> issueCustomer() const;
    // "确定" of drawer 4: issues the card to that customer, unchecked.
    void openCardBtnDidClick();

    // Empty the add-member and the issue inputs (what each keeps is its own).
    void clearAddMemberInput();
    void clearIssuingInput();

    // --- Member cards tab.
    // The list with its page bar (as the customers'). Its search type is "1"
    // until the first search; its filter's status face also decides the
    // rows' status texts.
    const CardList &cards() const { return m_cards; }
    CardList &cards() { return m_cards; }
    // A card type chosen in 卡种 ("全部卡种" with an empty id), a status in
    // 状态: the filter takes it and the page bar goes back to the first
    // page, which reloads.
    void chooseCardTypeFilter(const QString &label, const QString &id);
    void chooseCardStatus(const QString &label);
    // A range picked (or reset) in 到期时间: reloads the page shown.
    void setCardExpireRange(const QString &start, const QString &end);
    // "查询" under `condition`: reloads the page shown with the words typed.
    void searchCards(const QString &condition) { m_cards.search(condition); }
    // The status text of a row now (Clock).
    QString cardStatusText(const CardModel &card) const;

    // The card whose row was clicked last, shown in the member details and
    // operated on from there.
    const CardModel &selectedCard() const { return m_state.cardDialogs.selectedCard; }
    // A click on a card's row: the avatar marks, the card, the holder's
    // details awaited, then drawer 2.
    void openCardDetails(const CardModel &card);

    // The card dialogs' inputs; each opener empties its dialog's.
    TextController rechargeNumInput {this};
    TextController rechargeMoneyInput {this};
    TextController rechargeRemarkInput {this};
    const QString &rechargePaymentLabel() const { return m_state.cardDialogs.recharge.label; }
    const QString &rechargePaymentId() const { return m_state.cardDialogs.recharge.id; }
    void chooseRechargePayment(const QString &name, const QString &id);
    TextController extendDaysInput {this};
    TextController extendFeeInput {this};
    TextController extendRemarkInput {this};
    const QString &extendPaymentLabel() const { return m_state.cardDialogs.extend.label; }
    const QString &extendPaymentId() const { return m_state.cardDialogs.extend.id; }
    void chooseExtendPayment(const QString &name, const QString &id);
    TextController returnMoneyInput {this};
    TextController returnRemarkInput {this};
    const QString &returnPaymentLabel() const { return m_state.cardDialogs.returning.label; }
    const QString &returnPaymentId() const { return m_state.cardDialogs.returning.id; }
    void chooseReturnPayment(const QString &name, const QString &id);
    TextController newLeftInput {this};
    TextController changeRemarkInput {this};
    // The recharge keeps its payment id (its check reads the name); the
    // other three empty everything.
    void clearRechargeInput();
    void clearExtendInput();
    void clearReturnInput();
    void clearAccountChangeInput();
    RechargeForm rechargeForm() const;
    ExtendForm extendForm() const;
    ReturnForm returnForm() const;
    AccountChangeForm accountChangeForm() const;

    // The operations. `closeDialog` closes the dialog (or confirmation) they
    // were sent from; each sends nothing while its last request is on its way.
    void rechargeCard(const CardModel &card, std::function<void()> closeDialog);
    void extendCard(const CardModel &card, std::function<void()> closeDialog);
    void returnCard(const CardModel &card, std::function<void()> closeDialog);
    void accountChange(std::function<void()> closeDialog);
    void deleteCard(const CardModel &card, std::function<void()> closeDialog);

    // --- Card types tab.
    // The list with its page bar (as the customers'); its search box is the
    // card-type name.
    const CardTypeList &cardTypes() const { return m_cardTypes; }
    CardTypeList &cardTypes() { return m_cardTypes; }
    // A choice in the 卡种 or 状态 select, also the one shown: the filter
    // takes it and the page bar goes back to the first page, which reloads.
    void chooseCardKind(const QString &label);
    void chooseCardTypeStatus(const QString &label);
    // "查询": reloads the page shown with the name in the search field.
    void searchCardTypes() { m_cardTypes.load(); }

    // The card-type form (drawers 5 and 6 share it).
    int cardTypeKind() const { return m_state.cardTypeForm.kind; }
    void setCardTypeKind(int kind);
    TextController cardTypeNameInput {this};
    TextController initialQuantityInput {this};
    TextController unitPriceInput {this};
    TextController priceInput {this};
    TextController validityDaysInput {this};
    TextController sortInput {this};
    TextController cardTypeDescInput {this};
    // The card type opened with "编辑" and its status, which the edit sends
    // back; openCardTypeEdit sets both.
    const QString &editCardTypeId() const { return m_state.cardTypeForm.editId; }
    const QString &editCardTypeStatus() const { return m_state.cardTypeForm.editStatus; }
    void setEditCardType(const QString &id, const QString &status);
    CardTypeForm cardTypeForm() const;
    // "编辑" of a row: the form takes the row's values, then drawer 6 opens.
    void openCardTypeEdit(const CardTypeModel &row);
    // Empties the form and sets the kind back to a stored-value card.
    void clearCardTypeInput();
    // "取消" and × of drawers 5 and 6.
    void cancelCardTypeForm();
    // "确定" of drawers 5 and 6: check the form, then send the create or the edit.
    void addNewCardType();
    void editCardTypeBtnDidClick();
    // A row's switch: asks the service for the other status; the row follows
    // only once the service has agreed.
    void changeCardTypeStatus(const CardTypeModel &row);

Q_SIGNALS:
    void tabIndexChanged(int index);
    void drawerChanged();
    // The customers' rows and total were replaced.
    void customerListChanged();
    void customerPagerIndexChanged(int page);
    void customerFilterLabelsChanged();
    // The side panel was opened, closed, or switched between details and edit.
    void customerPanelChanged();
    // detailCustomer() or its figures changed.
    void customerDetailChanged();
    // The edit form's gender, birthday or avatar changed.
    void customerEditChanged();
    // The add form's gender, birthday, avatar or 是否开卡 changed.
    void addMemberChanged();
    // The card block's card type or payment method, or issueRowIndex(), changed.
    void issuingChanged();
    // The cards' rows and total were replaced.
    void cardListChanged();
    void cardFilterLabelsChanged();
    void cardPagerIndexChanged(int page);
    void selectedCardChanged();
    // A card dialog's payment choice changed.
    void cardDialogChanged();
    void cardTypeRowsChanged();
    // Row `row` of cardTypes().rows() changed in place.
    void cardTypeRowChanged(int row);
    void cardTypeFilterLabelsChanged();
    void cardTypePagerIndexChanged(int page);
    void cardTypeKindChanged(int kind);

protected:
    void onInit() override;

private:
    // A payment method picked in a select: the name it shows, the id it sends.
    struct Payment {
        QString label;
        QString id;
    };
    // The side panel (and the member details, which show the same customer).
    struct CustomerPanel {
        int selectedId = 0;
        bool editing = false;
        CustomerModel detail;
        std::optional<Money> payTotal;
        QString bookingCount = kNoFigure;
        QString cardCount = kNoFigure;
        int editGender = 1;
        QString editBirthday;
        int editAvatarIndex = Avatars::kNone;
        QString editAvatar = Avatars::kPlaceholder;
    };
    struct NewMember {
        int gender = 1;
        QString birthday;
        int avatarIndex = Avatars::kNone;
        QString avatar;
        int openCardFlag = 1;
    };
    struct Issuing {
        CardTypeModel cardType;
        QString cardTypeLabel;
        QString cardTypeId;
        Payment payment;
        int rowIndex = 0;
        // The customer whose "办卡" opened drawer 4, followed through reloads.
        QString customerId;
    };
    struct CardDialogs {
        CardModel selectedCard;
        Payment recharge;
        Payment extend;
        Payment returning;
    };
    struct CardTypeFormState {
        int kind = 1;
        QString editId;
        QString editStatus;
    };
    // Everything the page holds of the account besides its inputs and its
    // three lists, which go back to how they were made by themselves.
    struct State {
        int tabIndex = CustomersTab;
        bool drawerOpen = false;
        int drawerIndex = 0;
        QString orgId;
        CustomerPanel customer;
        NewMember newMember;
        Issuing issuing;
        CardDialogs cardDialogs;
        CardTypeFormState cardTypeForm;
    };

    // Gives `field` the value and, when that changed it, tells `told`.
    template<class T> void update(T &field, const T &value, void (MemberController::*told)())
    {
        if (change(field, value))
            Q_EMIT(this->*told)();
    }
    // A choice in the filter select `select` of `list`: its face, told by
    // `told`, then the value it sends; the list starts again at its first page.
    template<class List>
    void chooseFilter(List &list, FilterChoice List::FilterType::*select, const FilterChoice &choice,
        void (MemberController::*told)())
    {
        (list.filter().*select).label = choice.label;
        Q_EMIT(this->*told)();
        (list.filter().*select).value = choice.value;
        list.backToFirstPage();
    }
    // The same with the entry of `choices` showing `label`; nothing for a
    // label none of them shows.
    template<class List>
    void chooseFilter(List &list, FilterChoice List::FilterType::*select, const QList<FilterChoice> &choices,
        const QString &label, void (MemberController::*told)())
    {
        if (const std::optional<QString> value = choiceValue(choices, label))
            chooseFilter(list, select, FilterChoice {label, *value}, told);
    }
    void choosePayment(Payment &payment, const QString &name, const QString &id, void (MemberController::*told)());

    // A command after which the customers are asked again before its
    // success is told; `first` runs ahead of both (the drawer it was sent
    // from closing).
    void sendCustomerCommand(
        const QString &kind, const QString &path, const FormData &body, std::function<void()> first = {});
    // A command whose dialog goes with any answer, a refusal too; `taken`
    // gets the service's text once it has agreed.
    void sendClosingCommand(const QString &kind, const QString &path, const FormData &body,
        std::function<void()> closeDialog, std::function<void(const QString &message)> taken);
    void takeCustomers();
    void fillCustomerEdit(const CustomerModel &customer);
    void setCustomerFigures(std::optional<Money> pay, const QString &bookings, const QString &cards);
    void setIssueRowIndex(int row);
    void refreshOrgId();
    void priceFactorChanged(const QString &changed, const QString &other);
    // The card-type form when it may be sent, with the organisation read
    // afresh; else nothing, its first gap told.
    std::optional<CardTypeForm> sendableCardTypeForm();
    // After the service accepted a new or edited card type.
    void refreshShellCardTypes();

    State m_state;
    CustomerList m_customers;
    CardList m_cards;
    CardTypeList m_cardTypes;
};
