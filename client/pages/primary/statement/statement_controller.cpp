/*
 * Owns the six statement lists of the statements page and turns the page's events into list
 * changes and reloads. Each list is a PagedList built with its own service path and a query
 * function made from statementQuery. Its rowsChanged and pagerIndexChanged signals are folded into
 * one rowsChanged(which) signal. Date and page choices store and reload at once, while the
 * card-type and booking-status sequences reload only in their last call. withList maps a
 * StatementList to the concrete list type, so typed parts such as the card-type filter are reached
 * through one switch. Booking cancels and extension revokes go through sendCommand and reload only
 * their own list.
 */
#include "pages/primary/statement/statement_controller.h"

#include "common/feedback.h"

#include <type_traits>
#include <utility>

namespace {

// A value outside the enumerators falls past the switch and yields an empty path.
QString pathOf(StatementList which)
{
    switch (which) {
    case StatementList::Issuing:
        return QStringLiteral("/statement/get_issuing_card_list");
    case StatementList::Recharge:
        return QStringLiteral("/statement/get_recharge_card_list");
    case StatementList::Return:
        return QStringLiteral("/statement/get_return_card_list");
    case StatementList::AccountChange:
        return QStringLiteral("/statement/get_account_changed_list");
    case StatementList::Extend:
        return QStringLiteral("/statement/get_extend_card_list");
    case StatementList::VenueBooking:
        return QStringLiteral("/statement/get_booking_statement_list");
    }
    return QString();
}

// These overloads let statementQuery add the right filter key for each list type: "cardTypeId" for
// the card lists and "status" for the booking list.
QPair<QString, FormValue> filterEntry(const CardTypeFilter &filter)
{
    return {QStringLiteral("cardTypeId"), filter.cardTypeId};
}

QPair<QString, FormValue> filterEntry(const BookingStatusFilter &filter)
{
    return {QStringLiteral("status"), filter.status};
}

// Every list asks the same keys, its own filter in the middle.
template<class Rows> FormData statementQuery(const Rows &list)
{
    // The search box text is read once and sent under both "search" and "searchText". For example,
    // the booking list with search "1001" and status "2" sends page, pageSize, both dates, search
    // "1001", status "2", searchType and searchText "1001".
    const QString search = list.searchInput.text();
    return {
        {QStringLiteral("page"), list.page()},
        {QStringLiteral("pageSize"), list.pageSize()},
        {QStringLiteral("startDate"), list.startDate()},
        {QStringLiteral("endDate"), list.endDate()},
        {QStringLiteral("search"), search},
        filterEntry(list.filter()),
        {QStringLiteral("searchType"), list.searchType()},
        {QStringLiteral("searchText"), search},
    };
}

// Only these lists go back to their first page when a card type is chosen;
// the others ask for the page shown under the new card type.
bool cardTypeStartsOver(StatementList which)
{
    return which == StatementList::Issuing || which == StatementList::Recharge || which == StatementList::AccountChange;
}

} // namespace

StatementController::StatementController()
    : m_issuing(this, replies(), pathOf(List::Issuing), statementQuery<IssuingList>, PagedReplyRule::WholeRows),
      m_recharge(this, replies(), pathOf(List::Recharge), statementQuery<RechargeList>, PagedReplyRule::WholeRows),
      m_return(this, replies(), pathOf(List::Return), statementQuery<ReturnList>, PagedReplyRule::WholeRows),
      m_accountChange(
          this, replies(), pathOf(List::AccountChange), statementQuery<AccountChangeList>, PagedReplyRule::WholeRows),
      m_extend(this, replies(), pathOf(List::Extend), statementQuery<ExtendList>, PagedReplyRule::WholeRows),
      m_venueBooking(
          this, replies(), pathOf(List::VenueBooking), statementQuery<VenueBookingList>, PagedReplyRule::WholeRows)
{
    keepForAccount(m_state);
    // The panels redraw a list's table for its rows and its highlighted page alike.
    for (List which : kStatementLists) {
        // Each lambda carries its own `which`, so both signals of that list become rowsChanged for
        // that list alone.
        const auto tell = [this, which] { Q_EMIT rowsChanged(which); };
        connect(&list(which), &PagedListBase::rowsChanged, this, tell);
        connect(&list(which), &PagedListBase::pagerIndexChanged, this, tell);
    }
}

const PagedListBase &StatementController::list(List which) const
{
    // The explicit reference return type keeps the lambda from deducing a by-value PagedListBase,
    // which would make withList return a copy.
    return withList(which, [](const PagedListBase &rows) -> const PagedListBase & { return rows; });
}

PagedListBase &StatementController::list(List which)
{
    return withList(which, [](PagedListBase &rows) -> PagedListBase & { return rows; });
}

CardTypeFilter *StatementController::editableCardTypeFilter(List which)
{
    // if constexpr checks the visited list's FilterType at compile time. Only the CardTypeFilter
    // lists hand out a pointer, and the VenueBookingList instantiation returns nullptr.
    return withList(which, [](auto &rows) -> CardTypeFilter * {
        if constexpr (std::is_same_v<typename std::decay_t<decltype(rows)>::FilterType, CardTypeFilter>)
            return &rows.filter();
        else
            return nullptr;
    });
}

const CardTypeFilter &StatementController::cardTypeFilter(List which) const
{
    // The booking list answers with this static empty filter, so callers get a reference for every
    // list.
    static const CardTypeFilter none;
    const CardTypeFilter *filter = const_cast<StatementController *>(this)->editableCardTypeFilter(which);
    return filter ? *filter : none;
}

void StatementController::loadData()
{
    getIssueCardListData();
    getRechargeListData();
    getAccountChangeListData();
    getExtendCardListData();
    getReturnCardListData();
    getBookingListData();
}

void StatementController::tapTab(int index)
{
    // The signal fires only when the index changes. Every tap, including one on the tab already
    // shown, still reloads all six lists.
    if (index != m_state.tabIndex) {
        m_state.tabIndex = index;
        Q_EMIT tabIndexChanged(index);
    }
    loadData();
}

void StatementController::tapSegment(int index)
{
    if (index == m_state.cardOperateIndex)
        return;
    m_state.cardOperateIndex = index;
    Q_EMIT cardOperateIndexChanged(index);
}

void StatementController::chooseRange(List which, const QString &startDate, const QString &endDate)
{
    // The dates are stored and listeners are told before the reload. Passing "" and "" clears the
    // range.
    list(which).setDates(startDate, endDate);
    Q_EMIT filtersChanged(which);
    load(which);
}

void StatementController::choosePage(List which, int page)
{
    // Only the page to fetch is stored here; the highlighted index arrives separately through
    // setPagerIndex.
    list(which).setPage(page);
    load(which);
}

void StatementController::setCardTypeLabel(List which, const QString &label)
{
    // Nothing happens for the booking list. Only the label emits filtersChanged, while
    // setCardTypeId stores the id silently because cardTypeChosen follows.
    if (CardTypeFilter *filter = editableCardTypeFilter(which)) {
        filter->cardTypeLabel = label;
        Q_EMIT filtersChanged(which);
    }
}

void StatementController::setCardTypeId(List which, const QString &id)
{
    if (CardTypeFilter *filter = editableCardTypeFilter(which))
        filter->cardTypeId = id;
}

void StatementController::cardTypeChosen(List which)
{
    // Issuing, recharge and account-change lists call backToFirstPage. Return and extend reload at
    // their current page under the new card type.
    if (cardTypeStartsOver(which))
        list(which).backToFirstPage();
    else
        load(which);
}

void StatementController::setVenueBookingStatusLabel(const QString &label)
{
    // Only stores the label and tells listeners; it does not reload.
    m_venueBooking.filter().statusLabel = label;
    Q_EMIT filtersChanged(List::VenueBooking);
}

void StatementController::chooseBookingStatus(const QString &code)
{
    // For example, choosing "已取消" stores "-1", and the reload sends it as "status".
    m_venueBooking.filter().status = code;
    load(List::VenueBooking);
}

// The controller, not the dialog, is the context of both commands: a dialog
// closed while one is out still gets the outcome told and the list reloaded.
void StatementController::cancelBooking(const BookingStatementModel &record, std::function<void()> closeConfirmation)
{
    // The record's id and payId are sent. On success only the booking list reloads, at its current
    // page.
    sendCommand(QStringLiteral("cancelConsume"), QStringLiteral("/statement/cancel_consume"),
        {{QStringLiteral("id"), record.id}, {QStringLiteral("payId"), record.payId}},
        CommandDialog(std::move(closeConfirmation)), [this] { load(List::VenueBooking); });
}

void StatementController::cancelExtendCard(const ExtendCardModel &record, std::function<void()> closeConfirmation)
{
    // Only the record's id is sent, and success reloads the extend list.
    sendCommand(QStringLiteral("cancelExtend"), QStringLiteral("/statement/cancel_extend"),
        {{QStringLiteral("id"), record.id}}, CommandDialog(std::move(closeConfirmation)),
        [this] { load(List::Extend); });
}
