/*
 * Builds the members page's three paged lists (customers, cards, card types) and keeps the
 * page-level state in m_state: the tab, the drawer's index and open flag, and the organisation id.
 * Each list's page bar is wired to that list's showPage, and the list's row and pager-index
 * changes are passed on as the controller's own signals. onInit links the card-type form's
 * quantity and unit-price inputs to the price. Tab taps and loadData re-read the stored
 * organisation id before starting the three reloads.
 */
#include "pages/primary/member/member_controller.h"

#include "tools/storage_keys.h"

#include <initializer_list>
#include <utility>

MemberController::MemberController()
    : m_customers(
        this, replies(), QStringLiteral("/member/get_customer_list"), customerListQuery, PagedReplyRule::ReadableRows),
      m_cards(this, replies(), QStringLiteral("/member/get_customer_card_list"), cardListQuery,
          PagedReplyRule::ReadableRows, QStringLiteral("1")),
      m_cardTypes(this, replies(), QStringLiteral("/member/get_card_type_list"), cardTypeListQuery,
          PagedReplyRule::ReadableRows)
{
    keepForAccount(m_state);
    // Every page a bar is put on, also the one it shows, is asked for.
    for (PagedListBase *list : {static_cast<PagedListBase *>(&m_customers), static_cast<PagedListBase *>(&m_cards),
             static_cast<PagedListBase *>(&m_cardTypes)})
        connect(&list->pager, &PageBarController::pageRequested, list, &PagedListBase::showPage);
    // Customer rows go through takeCustomers first. Card and card-type rows are forwarded directly
    // as signals.
    connect(&m_customers, &PagedListBase::rowsChanged, this, &MemberController::takeCustomers);
    connect(&m_customers, &PagedListBase::pagerIndexChanged, this, &MemberController::customerPagerIndexChanged);
    connect(&m_cards, &PagedListBase::rowsChanged, this, &MemberController::cardListChanged);
    connect(&m_cards, &PagedListBase::pagerIndexChanged, this, &MemberController::cardPagerIndexChanged);
    connect(&m_cardTypes, &PagedListBase::rowsChanged, this, &MemberController::cardTypeRowsChanged);
    connect(&m_cardTypes, &PagedListBase::pagerIndexChanged, this, &MemberController::cardTypePagerIndexChanged);
}

void MemberController::onInit()
{
    refreshOrgId();
    // The price is the quantity times the unit price, whichever of the two
    // changes; typed by hand it stands until the next change of either.
    connect(&initialQuantityInput, &TextController::textChanged, this,
        [this](const QString &quantity) { priceFactorChanged(quantity, unitPriceInput.text()); });
    connect(&unitPriceInput, &TextController::textChanged, this,
        [this](const QString &unitPrice) { priceFactorChanged(unitPrice, initialQuantityInput.text()); });
}

void MemberController::refreshOrgId()
{
    // The controller outlives a sign-out: the id is that of the account signed in now.
    m_state.orgId = StorageKeys::orgId.value();
}

void MemberController::loadData()
{
    // The id is re-read before the three loads, which start without waiting for one another.
    refreshOrgId();
    getCustomerListData();
    getCardListData();
    getCardTypeListData();
}

void MemberController::setTabIndex(int index)
{
    // change() reports only a real change, so re-tapping the shown tab emits nothing here. tapTab
    // still closes the panel and reloads.
    if (change(m_state.tabIndex, index))
        Q_EMIT tabIndexChanged(index);
}

void MemberController::tapTab(int index)
{
    setTabIndex(index);
    closeCustomerPanel();
    loadData();
}

void MemberController::tapPage()
{
    if (m_state.tabIndex == CustomersTab)
        closeCustomerPanel();
}

void MemberController::setDrawerOpen(bool open)
{
    // The open flag and the index share drawerChanged, which fires only when the value differs.
    update(m_state.drawerOpen, open, &MemberController::drawerChanged);
}

void MemberController::setDrawerIndex(int index)
{
    update(m_state.drawerIndex, index, &MemberController::drawerChanged);
}

void MemberController::openDrawer(int index)
{
    // The index is set before the open flag, so an opening drawer never shows the previous index.
    setDrawerIndex(index);
    setDrawerOpen(true);
}

void MemberController::cancelIssuing()
{
    clearIssuingInput();
    setDrawerOpen(false);
}

void MemberController::tapMask()
{
    // The drawer closes first, then three forms are emptied, whichever drawer was shown.
    setDrawerOpen(false);
    clearAddMemberInput();
    clearCardTypeInput();
    clearIssuingInput();
}

void MemberController::choosePayment(
    Payment &payment, const QString &name, const QString &id, void (MemberController::*told)())
{
    payment = {name, id};
    // The signal is emitted even if the same name and id were chosen again.
    Q_EMIT(this->*told)();
}
