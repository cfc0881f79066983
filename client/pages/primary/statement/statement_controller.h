#pragma once

#include "common/page_bar_controller.h"
#include "common/text_controller.h"
#include "model/account_change_model.h"
#include "model/booking_statement_model.h"
#include "model/extend_card_model.h"
#include "model/issuing_card_model.h"
#include "model/recharge_card_model.h"
#include "model/return_card_model.h"
#include "session/controller_registry.h"
#include "session/paged_list.h"

#include <QList>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// The six statements, in the order of the card-operation segment and then the
// booking tab.
enum class StatementList { Issuing, Recharge, Return, AccountChange, Extend, VenueBooking };
inline constexpr StatementList kStatementLists[] = {StatementList::Issuing, StatementList::Recharge,
    StatementList::Return, StatementList::AccountChange, StatementList::Extend, StatementList::VenueBooking};

// The card-type filter of a card-operation list.
struct CardTypeFilter {
    // The face of the select: a card type's name, "全部卡种", or "" before any choice.
    QString cardTypeLabel;
    // "" for every card type.
    QString cardTypeId;
};

// The status filter of the booking list.
struct BookingStatusFilter {
    // The face of the select: the option's text, or "" before any choice.
    QString statusLabel;
    // "2" paid, "1" unpaid, "-1" cancelled, "" all.
    QString status;
};

using IssuingList = PagedList<IssuingCardModel, CardTypeFilter>;
using RechargeList = PagedList<RechargeCardModel, CardTypeFilter>;
using ReturnList = PagedList<ReturnCardModel, CardTypeFilter>;
using AccountChangeList = PagedList<AccountChangeModel, CardTypeFilter>;
using ExtendList = PagedList<ExtendCardModel, CardTypeFilter>;
using VenueBookingList = PagedList<BookingStatementModel, BookingStatusFilter>;

// The statements page's state: the selected tab and card operation, and six
// paged lists with their filters. Each filter and page event changes one list
// and reloads it as the page's rules say; a cancel or revoke reloads only the
// list it came from.
class StatementController : public Controller {
    Q_OBJECT
public:
    using List = StatementList;

    StatementController();

    // Starts the six loads, issues first and bookings last, without waiting.
    void loadData();
    void getIssueCardListData() { load(List::Issuing); }
    void getRechargeListData() { load(List::Recharge); }
    void getReturnCardListData() { load(List::Return); }
    void getAccountChangeListData() { load(List::AccountChange); }
    void getExtendCardListData() { load(List::Extend); }
    void getBookingListData() { load(List::VenueBooking); }
    // The list's current page under its current filters.
    void load(List which) { list(which).load(); }

    // 0 "卡操作报表", 1 "订场报表".
    int tabIndex() const { return m_state.tabIndex; }
    // 0 "发卡", 1 "会员充值", 2 "退卡", 3 "余额变动", 4 "延期".
    int cardOperateIndex() const { return m_state.cardOperateIndex; }

    const IssuingList &issuing() const { return m_issuing; }
    const RechargeList &recharge() const { return m_recharge; }
    const ReturnList &returnCard() const { return m_return; }
    const AccountChangeList &accountChange() const { return m_accountChange; }
    const ExtendList &extend() const { return m_extend; }
    const VenueBookingList &venueBooking() const { return m_venueBooking; }
    // Runs `visit` with the list `which` in its own type (IssuingList ...
    // VenueBookingList) and answers what it answers.
    template<class Visitor> decltype(auto) withList(List which, Visitor &&visit);
    template<class Visitor> decltype(auto) withList(List which, Visitor &&visit) const
    {
        return const_cast<StatementController *>(this)->withList(
            which, [&visit](auto &rows) -> decltype(auto) { return visit(std::as_const(rows)); });
    }
    const PagedListBase &list(List which) const;
    PagedListBase &list(List which);
    // The card-type filter of a card list; the booking list has none (empty).
    const CardTypeFilter &cardTypeFilter(List which) const;
    TextController *searchInput(List which) { return &list(which).searchInput; }
    PageBarController *pager(List which) { return &list(which).pager; }

    // The page's events.
    // A tab tapped, also the one shown: select it and reload everything.
    void tapTab(int index);
    // A segment tapped: only the panel changes.
    void tapSegment(int index);
    // "查询" or Enter: the search type becomes the bar's condition.
    void search(List which, const QString &condition) { list(which).search(condition); }
    // A range (or one date and "") confirmed, or "重置" ("" and "").
    void chooseRange(List which, const QString &startDate, const QString &endDate);
    // The page bar stores the page it highlights, then reports the page chosen.
    void setPagerIndex(List which, int index) { list(which).setPagerIndex(index); }
    void choosePage(List which, int page);
    // The card-type select writes the name, then the id, then reports the choice.
    void setCardTypeLabel(List which, const QString &label);
    void setCardTypeId(List which, const QString &id);
    void cardTypeChosen(List which);
    // A booking status chosen: its text on the select, its code sent.
    void setVenueBookingStatusLabel(const QString &label);
    void chooseBookingStatus(const QString &code);

    // Commands from a confirmation dialog. On success `closeConfirmation`
    // closes the dialog that sent it, the service's text shows and only that
    // list reloads at its page; a refusal shows the text as an error and
    // leaves the dialog; no reply does nothing. A second one while the first
    // is on its way is ignored.
    void cancelBooking(const BookingStatementModel &record, std::function<void()> closeConfirmation);
    void cancelExtendCard(const ExtendCardModel &record, std::function<void()> closeConfirmation);

Q_SIGNALS:
    void tabIndexChanged(int index);
    void cardOperateIndexChanged(int index);
    // A list's rows, total or highlighted page changed.
    void rowsChanged(StatementList which);
    // A list's filters changed (select face, dates).
    void filtersChanged(StatementList which);

private:
    // Nothing for the booking list.
    CardTypeFilter *editableCardTypeFilter(List which);

    // What the page holds of the account besides its lists, which reset
    // themselves (PagedListBase).
    struct State {
        int tabIndex = 0;
        int cardOperateIndex = 0;
    };
    State m_state;
    IssuingList m_issuing;
    RechargeList m_recharge;
    ReturnList m_return;
    AccountChangeList m_accountChange;
    ExtendList m_extend;
    VenueBookingList m_venueBooking;
};

template<class Visitor> decltype(auto) StatementController::withList(List which, Visitor &&visit)
{
    switch (which) {
    case List::Issuing:
        return visit(m_issuing);
    case List::Recharge:
        return visit(m_recharge);
    case List::Return:
        return visit(m_return);
    case List::AccountChange:
        return visit(m_accountChange);
    case List::Extend:
        return visit(m_extend);
    case List::VenueBooking:
        break;
    }
    return visit(m_venueBooking);
}
