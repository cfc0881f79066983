#pragma once

#include "common/controller_registry.h"
#include "common/json.h"
#include "common/page_bar_controller.h"
#include "common/text_controller.h"
#include "model/card_type_model.h"
#include "pages/primary/member/card_type_logic.h"

#include <QList>
#include <QString>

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
    const Json &customerList() const { return m_customerList; }
    qint64 customerTotal() const { return m_customerTotal; }
    int customerPage() const { return m_customerPage; }
    int customerPageSize() const { return m_customerPageSize; }
    QString customerStatusId;
    QString customerGender;
    QString customerSearchType;
    TextController customerSearchInput;
    // The customer in the side panel (0: the panel is hidden), and whether it
    // shows the edit form.
    int selectedCustomerId() const { return m_selectedCustomerId; }
    void setSelectedCustomerId(int id);
    bool customerEditing() const { return m_customerEditing; }
    void setCustomerEditing(bool editing);
    void closeCustomerPanel();
    // Empties the add-member and the issue inputs (drawers 1 and 4).
    void clearAddMemberInput();
    void clearIssuingInput();

    // --- Member cards tab.
    const Json &cardList() const { return m_cardList; }
    qint64 cardTotal() const { return m_cardTotal; }
    int cardPage() const { return m_cardPage; }
    int cardPageSize() const { return m_cardPageSize; }
    QString cardTypeFilterId;
    QString cardStatusId;
    QString cardExpireStart;
    QString cardExpireEnd;
    QString cardSearchType = QStringLiteral("1");
    TextController cardSearchInput;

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
    void customerPanelChanged();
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
    void showCardTypePage(int page);
    void refreshOrgId();
    void priceFactorChanged(const QString &changed, const QString &other);
    // After the service accepted a new or edited card type.
    void refreshShellCardTypes();

    int m_tabIndex = CustomersTab;
    bool m_drawerOpen = false;
    int m_drawerIndex = 0;
    QString m_orgId;

    Json m_customerList = Json::array();
    qint64 m_customerTotal = 0;
    int m_customerPage = 0;
    int m_customerPageSize = 20;
    int m_selectedCustomerId = 0;
    bool m_customerEditing = false;

    Json m_cardList = Json::array();
    qint64 m_cardTotal = 0;
    int m_cardPage = 0;
    int m_cardPageSize = 20;

    QList<CardTypeModel> m_cardTypeRows;
    qint64 m_cardTypeTotal = 0;
    int m_cardTypePage = 0;
    int m_cardTypePageSize = 20;
    int m_cardTypePagerIndex = 0;
    QString m_cardKindLabel;
    QString m_cardTypeStatusLabel;
    int m_cardTypeKind = 1;
};
