#include "pages/primary/statement/statement_controller.h"

#include "api/network_tool.h"

namespace {
int indexOf(StatementController::List which)
{
    return int(which);
}

QString pathOf(StatementController::List which)
{
    switch (which) {
    case StatementController::List::Issuing:
        return QStringLiteral("/statement/get_issuing_card_list");
    case StatementController::List::Recharge:
        return QStringLiteral("/statement/get_recharge_card_list");
    case StatementController::List::Return:
        return QStringLiteral("/statement/get_return_card_list");
    case StatementController::List::AccountChange:
        return QStringLiteral("/statement/get_account_changed_list");
    case StatementController::List::Extend:
        return QStringLiteral("/statement/get_extend_card_list");
    case StatementController::List::VenueBooking:
        return QStringLiteral("/statement/get_booking_statement_list");
    }
    return QString();
}
} // namespace

void StatementController::clearAccountState()
{
    m_tabIndex = 0;
    m_cardOperateIndex = 0;
    for (StatementListState &list : m_lists)
        list = StatementListState();
    for (TextController &input : m_searchInputs)
        input.clear();
    Q_EMIT changed();
}

void StatementController::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    Q_EMIT changed();
}

void StatementController::setCardOperateIndex(int index)
{
    if (index == m_cardOperateIndex)
        return;
    m_cardOperateIndex = index;
    Q_EMIT changed();
}

StatementListState &StatementController::state(List which)
{
    return m_lists[indexOf(which)];
}

const StatementListState &StatementController::state(List which) const
{
    return m_lists[indexOf(which)];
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

void StatementController::loadList(List which)
{
    const StatementListState &list = state(which);
    const QString search = searchInput(which)->text();
    const QString filterKey = which == List::VenueBooking ? QStringLiteral("status") : QStringLiteral("cardTypeId");
    const FormData query {
        {QStringLiteral("page"), list.page},
        {QStringLiteral("pageSize"), list.pageSize},
        {QStringLiteral("startDate"), list.startDate},
        {QStringLiteral("endDate"), list.endDate},
        {QStringLiteral("search"), search},
        {filterKey, list.filterId},
        {QStringLiteral("searchType"), list.searchType},
        {QStringLiteral("searchText"), search},
    };
    NetworkTool::instance().get(
        pathOf(which), query, this, latest(pathOf(which), [this, which](std::optional<BaseEntity> reply) {
            if (!reply || !reply->isSuccess() || !reply->total)
                return;
            StatementListState &target = state(which);
            target.total = *reply->total;
            if (const Json *list = successList(reply))
                target.rows = *list;
            Q_EMIT changed();
        }));
}
