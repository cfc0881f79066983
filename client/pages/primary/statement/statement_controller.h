#pragma once

#include "common/controller_registry.h"
#include "common/json.h"
#include "common/text_controller.h"

#include <QString>

// The state of one statement list: its filters, its page and the rows of the
// page last loaded.
struct StatementListState {
    int page = 0;
    int pageSize = 20;
    QString startDate;
    QString endDate;
    // Condition label of the last search ("姓名", "手机号" or "卡号"); "" before.
    QString searchType;
    // The card-type id of a card list, the status code of the booking list.
    QString filterId;
    QString filterLabel;
    Json rows = Json::array();
    qint64 total = 0;
};

// The statements page's state: six paged lists, the selected tab and the
// selected card operation.
class StatementController : public Controller {
    Q_OBJECT
public:
    enum class List { Issuing, Recharge, Return, AccountChange, Extend, VenueBooking };

    StatementController() = default;

    // Starts the six list loads without waiting for any.
    void loadData();

    void getIssueCardListData() { loadList(List::Issuing); }
    void getRechargeListData() { loadList(List::Recharge); }
    void getReturnCardListData() { loadList(List::Return); }
    void getAccountChangeListData() { loadList(List::AccountChange); }
    void getExtendCardListData() { loadList(List::Extend); }
    void getBookingListData() { loadList(List::VenueBooking); }

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    int cardOperateIndex() const { return m_cardOperateIndex; }
    void setCardOperateIndex(int index);

    const StatementListState &list(List which) const { return state(which); }
    StatementListState &list(List which) { return state(which); }
    // The text of the list's search box.
    TextController *searchInput(List which) { return &m_searchInputs[int(which)]; }

Q_SIGNALS:
    void changed();

protected:
    void clearAccountState() override;

private:
    void loadList(List which);
    StatementListState &state(List which);
    const StatementListState &state(List which) const;

    int m_tabIndex = 0;
    int m_cardOperateIndex = 0;
    StatementListState m_lists[6];
    TextController m_searchInputs[6];
};
