#pragma once

#include "common/json.h"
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
// and the forms of the drawers.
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
    static inline const QString kNoFigure = QStringLiteral("--");

    MemberController();

    // Starts the reloads of the three lists without waiting for any.
    void loadData();

    void getCustomerListData();
    void getCardListData();
    void getCardTypeListData();

    // --- The page.
    int tabIndex() const { return m_tabIndex; }
    // Shows tab `index` and nothing else (the dashboard's shortcuts).
    void setTabIndex(int index);
    // A tap on a tab of the bar, also on the one shown: shows it, closes the
    // customers' side panel and reloads the three lists.
    void tapTab(int index);
    // A press on the page that no control takes: on the customers tab it
    // closes the side panel, on the others it does nothing.
    void tapPage();

    bool drawerOpen() const { return m_drawerOpen; }
    int drawerIndex() const { return m_drawerIndex; }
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
    const QString &orgId() const { return m_orgId; }

    // --- Customers tab.
    const QList<CustomerModel> &customerList() const { return m_customerList; }
    qint64 customerTotal() const { return m_customerTotal; }
    int customerPage() const { return m_customerPage; }
    int customerPageSize() const { return m_customerPageSize; }
    // The page the page bar shows.
    int customerPagerIndex() const { return m_customerPagerIndex; }
    // The page bar's state: every page it is put on (setPage), also the one
    // shown, becomes the page asked for and reloads the list.
    PageBarController customerPager;
    // The faces of the 客户类型 and 性别 selects ("" until a choice is made).
    const QString &customerStatusLabel() const { return m_customerStatusLabel; }
    const QString &customerGenderLabel() const { return m_customerGenderLabel; }
    QString customerStatusId;
    QString customerGender;
    // The condition of the last search ("" before the first); the bar shows
    // its own, which starts at "姓名" whenever the tab is built.
    QString customerSearchType;
    TextController customerSearchInput;
    // A choice in the 客户类型 or 性别 select, also the one shown: the filter
    // takes it and the page bar goes back to the first page, which reloads.
    void chooseCustomerStatus(const QString &label);
    void chooseCustomerGender(const QString &label);
    // "查询" under `condition`: reloads the page shown with the words typed.
    void searchCustomers(const QString &condition);

    // The customer in the side panel (0: the panel is hidden), and whether it
    // shows the edit form.
    int selectedCustomerId() const { return m_selectedCustomerId; }
    void setSelectedCustomerId(int id);
    bool customerEditing() const { return m_customerEditing; }
    void setCustomerEditing(bool editing);
    void closeCustomerPanel();
    // A click on a customer's row: the panel shows the row at once, its edit
    // fields take the row's values and its figures "--" until the details
    // reply replaces them.
    void openCustomer(const CustomerModel &row);
    // The customer shown in the side panel and the member details, and its figures.
    const CustomerModel &detailCustomer() const { return m_detailCustomer; }
    const QString &customerPayTotal() const { return m_customerPayTotal; }
    const QString &customerBookingCount() const { return m_customerBookingCount; }
    const QString &customerCardCount() const { return m_customerCardCount; }
    // Loads a customer's details and figures into the panel and its edit
    // fields; `done` runs once the reply (or its failure) has been taken in,
    // unless a later load has superseded this one.
    void getCustomerInfoDetail(const QString &customerId, std::function<void()> done = {});

    // The customer edit of the side panel and of the edit-member drawer.
    TextController editNameInput;
    TextController editMobileInput;
    TextController editRemarkInput;
    int editGender() const { return m_editGender; }
    void setEditGender(int gender);
    const QString &editBirthday() const { return m_editBirthday; }
    void setEditBirthday(const QString &birthday);
    // The avatar dialog's mark (Avatars::kNone for none) and the avatar picked
    // (Avatars::kPlaceholder while none is, and the listed one stays).
    int editAvatarIndex() const { return m_editAvatarIndex; }
    void setEditAvatarIndex(int index);
    const QString &editAvatar() const { return m_editAvatar; }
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
    TextController addNameInput;
    TextController addMobileInput;
    TextController addRemarkInput;
    int addGender() const { return m_addGender; }
    void setAddGender(int gender);
    const QString &addBirthday() const { return m_addBirthday; }
    void setAddBirthday(const QString &birthday);
    int addAvatarIndex() const { return m_addAvatarIndex; }
    void setAddAvatarIndex(int index);
    const QString &addAvatar() const { return m_addAvatar; }
    // "确定" of the add avatar dialog: the marked image becomes the avatar.
    void confirmAddAvatar();
    // What "取消" of the add avatar dialog does, 500 ms after it: no avatar.
    void dropAddAvatar();
    int openCardFlag() const { return m_openCardFlag; }
    void setOpenCardFlag(int flag);
    AddMemberForm addMemberForm() const;
    // "确定" of drawer 1: checks the form, then registers the member (and its
    // first card when 是否开卡 is 是).
    void createCustomer();

    // The card block of both drawers.
    const CardTypeModel &issueCardType() const { return m_issueCardType; }
    const QString &issueCardTypeLabel() const { return m_issueCardTypeLabel; }
    const QString &issueCardTypeId() const { return m_issueCardTypeId; }
    // A card type picked in 卡种名称: its name and id, then 费用 takes its value.
    void chooseIssueCardType(const CardTypeModel &type);
    TextController issueCardNumberInput;
    TextController issueFeeInput;
    const QString &issuePaymentLabel() const { return m_issuePaymentLabel; }
    const QString &issuePaymentId() const { return m_issuePaymentId; }
    void chooseIssuePayment(const QString &name, const QString &id);
    // "生成卡号": the stored organisation id and the time now.
    void generateCardNumber();
    TextController issueRemarkInput;
    IssueCardBlock issueCardBlock() const;

    // "办卡" of customer row `row`: opens drawer 4 for that customer. The drawer
    // follows the customer when the list is reloaded; once the customer is no
    // longer listed the position is -1 and the drawer is empty.
    void openIssuing(int row);
    int issueRowIndex() const { return m_issueRowIndex; }
    // The customer at issueRowIndex(), if the list has one there.
    std::optional<CustomerModel> issueCustomer() const;
    // "确定" of drawer 4: issues the card to that customer, unchecked.
    void openCardBtnDidClick();

    // Empty the add-member and the issue inputs (what each keeps is its own).
    void clearAddMemberInput();
    void clearIssuingInput();

    // --- Member cards tab (member_cards_controller.cpp).
    const QList<CardModel> &cardList() const { return m_cardList; }
    qint64 cardTotal() const { return m_cardTotal; }
    int cardPage() const { return m_cardPage; }
    int cardPageSize() const { return m_cardPageSize; }
    // The page the page bar shows.
    int cardPagerIndex() const { return m_cardPagerIndex; }
    // The page bar's state: every page it is put on (setPage), also the one
    // shown, becomes the page asked for and reloads the list.
    PageBarController cardPager;
    // The faces of the 卡种 and 状态 selects ("" until a choice is made); the
    // status face also decides the rows' status texts.
    const QString &cardTypeFilterLabel() const { return m_cardTypeFilterLabel; }
    const QString &cardStatusLabel() const { return m_cardStatusLabel; }
    QString cardTypeFilterId;
    QString cardStatusId;
    const QString &cardExpireStart() const { return m_cardExpireStart; }
    const QString &cardExpireEnd() const { return m_cardExpireEnd; }
    // The condition of the last search ("1" before the first).
    QString cardSearchType = QStringLiteral("1");
    TextController cardSearchInput;
    // A card type chosen in 卡种 ("全部卡种" with an empty id), a status in
    // 状态: the filter takes it and the page bar goes back to the first
    // page, which reloads.
    void chooseCardTypeFilter(const QString &label, const QString &id);
    void chooseCardStatus(const QString &label);
    // A range picked (or reset) in 到期时间: reloads the page shown.
    void setCardExpireRange(const QString &start, const QString &end);
    // "查询" under `condition`: reloads the page shown with the words typed.
    void searchCards(const QString &condition);
    // The status text of a row now (Clock).
    QString cardStatusText(const CardModel &card) const;

    // The card whose row was clicked last, shown in the member details and
    // operated on from there.
    const CardModel &selectedCard() const { return m_selectedCard; }
    // A click on a card's row: the avatar marks, the card, the holder's
    // details awaited, then drawer 2.
    void openCardDetails(const CardModel &card);

    // The card dialogs' inputs; each opener empties its dialog's.
    TextController rechargeNumInput;
    TextController rechargeMoneyInput;
    TextController rechargeRemarkInput;
    const QString &rechargePaymentLabel() const { return m_rechargePaymentLabel; }
    const QString &rechargePaymentId() const { return m_rechargePaymentId; }
    void chooseRechargePayment(const QString &name, const QString &id);
    TextController extendDaysInput;
    TextController extendFeeInput;
    TextController extendRemarkInput;
    const QString &extendPaymentLabel() const { return m_extendPaymentLabel; }
    const QString &extendPaymentId() const { return m_extendPaymentId; }
    void chooseExtendPayment(const QString &name, const QString &id);
    TextController returnMoneyInput;
    TextController returnRemarkInput;
    const QString &returnPaymentLabel() const { return m_returnPaymentLabel; }
    const QString &returnPaymentId() const { return m_returnPaymentId; }
    void chooseReturnPayment(const QString &name, const QString &id);
    TextController newLeftInput;
    TextController changeRemarkInput;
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
    const QList<CardTypeModel> &cardTypeRows() const { return m_cardTypeRows; }
    qint64 cardTypeTotal() const { return m_cardTypeTotal; }
    int cardTypePage() const { return m_cardTypePage; }
    int cardTypePageSize() const { return m_cardTypePageSize; }
    // The page the page bar shows.
    int cardTypePagerIndex() const { return m_cardTypePagerIndex; }
    // The page bar's state: every page it is put on (setPage), also the one
    // shown, becomes the page asked for and reloads the list.
    PageBarController cardTypePager;
    // The faces of the two filter selects ("" until a choice is made).
    const QString &cardKindLabel() const { return m_cardKindLabel; }
    const QString &cardTypeStatusLabel() const { return m_cardTypeStatusLabel; }
    QString cardKindFilter;
    QString cardTypeStatusId;
    TextController cardTypeSearchInput;
    // A choice in the 卡种 or 状态 select, also the one shown: the filter
    // takes it and the page bar goes back to the first page, which reloads.
    void chooseCardKind(const QString &label);
    void chooseCardTypeStatus(const QString &label);
    // "查询": reloads the page shown with the name in the search field.
    void searchCardTypes();

    // The card-type form (drawers 5 and 6 share it).
    int cardTypeKind() const { return m_cardTypeKind; }
    void setCardTypeKind(int kind);
    TextController cardTypeNameInput;
    TextController initialQuantityInput;
    TextController unitPriceInput;
    TextController priceInput;
    TextController validityDaysInput;
    TextController sortInput;
    TextController cardTypeDescInput;
    // The card type opened with "编辑" and its status, which the edit sends back.
    QString editCardTypeId;
    QString editCardTypeStatus;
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
    // One of the page's lists was replaced by a reply.
    void changed();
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
    // Row `row` of cardTypeRows() changed in place.
    void cardTypeRowChanged(int row);
    void cardTypeFilterLabelsChanged();
    void cardTypePagerIndexChanged(int page);
    void cardTypeKindChanged(int kind);

protected:
    void onInit() override;
    void clearAccountState() override;

private:
    void showCustomerPage(int page);
    void takeCustomers(QList<CustomerModel> rows, qint64 total);
    void fillCustomerEdit(const CustomerModel &customer);
    void setCustomerFigures(const QString &pay, const QString &bookings, const QString &cards);
    void setIssueRowIndex(int row);
    void showCardPage(int page);
    void clearCardState();
    void showCardTypePage(int page);
    void refreshOrgId();
    void priceFactorChanged(const QString &changed, const QString &other);
    // After the service accepted a new or edited card type.
    void refreshShellCardTypes();

    int m_tabIndex = CustomersTab;
    bool m_drawerOpen = false;
    int m_drawerIndex = 0;
    QString m_orgId;

    QList<CustomerModel> m_customerList;
    qint64 m_customerTotal = 0;
    int m_customerPage = 0;
    int m_customerPageSize = 20;
    int m_customerPagerIndex = 0;
    QString m_customerStatusLabel;
    QString m_customerGenderLabel;
    int m_selectedCustomerId = 0;
    bool m_customerEditing = false;
    CustomerModel m_detailCustomer;
    QString m_customerPayTotal = kNoFigure;
    QString m_customerBookingCount = kNoFigure;
    QString m_customerCardCount = kNoFigure;
    int m_editGender = 1;
    QString m_editBirthday;
    int m_editAvatarIndex = Avatars::kNone;
    QString m_editAvatar = Avatars::kPlaceholder;

    int m_addGender = 1;
    QString m_addBirthday;
    int m_addAvatarIndex = Avatars::kNone;
    QString m_addAvatar;
    int m_openCardFlag = 1;
    CardTypeModel m_issueCardType;
    QString m_issueCardTypeLabel;
    QString m_issueCardTypeId;
    QString m_issuePaymentLabel;
    QString m_issuePaymentId;
    int m_issueRowIndex = 0;
    // The customer whose "办卡" opened drawer 4, followed through reloads.
    QString m_issueCustomerId;

    QList<CardModel> m_cardList;
    qint64 m_cardTotal = 0;
    int m_cardPage = 0;
    int m_cardPageSize = 20;
    int m_cardPagerIndex = 0;
    QString m_cardTypeFilterLabel;
    QString m_cardStatusLabel;
    QString m_cardExpireStart;
    QString m_cardExpireEnd;
    CardModel m_selectedCard;
    QString m_rechargePaymentLabel;
    QString m_rechargePaymentId;
    QString m_extendPaymentLabel;
    QString m_extendPaymentId;
    QString m_returnPaymentLabel;
    QString m_returnPaymentId;

    QList<CardTypeModel> m_cardTypeRows;
    qint64 m_cardTypeTotal = 0;
    int m_cardTypePage = 0;
    int m_cardTypePageSize = 20;
    int m_cardTypePagerIndex = 0;
    QString m_cardKindLabel;
    QString m_cardTypeStatusLabel;
    int m_cardTypeKind = 1;
};
