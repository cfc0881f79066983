#include "pages/primary/statement/statement_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "model/record_list.h"

#include <utility>

namespace {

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

QPair<QString, FormValue> filterEntry(const CardTypeFilter &filter)
{
    return {QStringLiteral("cardTypeId"), filter.cardTypeId};
}

QPair<QString, FormValue> filterEntry(const BookingStatusFilter &filter)
{
    return {QStringLiteral("status"), filter.status};
}

// Only these lists go back to their first page when a card type is chosen;
// the others ask for the page shown under the new card type.
bool cardTypeStartsOver(StatementList which)
{
    return which == StatementList::Issuing || which == StatementList::Recharge || which == StatementList::AccountChange;
}

void resetList(StatementListState &list)
{
    list.page = 0;
    list.startDate.clear();
    list.endDate.clear();
    list.searchInput.clear();
    list.searchType.clear();
    list.total = 0;
    list.pager.resetSilently();
    list.pagerIndex = 0;
}

} // namespace

StatementController::StatementController()
{
    connect(this, &StatementController::tabIndexChanged, this, &StatementController::changed);
    connect(this, &StatementController::cardOperateIndexChanged, this, &StatementController::changed);
    connect(this, &StatementController::rowsChanged, this, &StatementController::changed);
    connect(this, &StatementController::filtersChanged, this, &StatementController::changed);
}

const StatementListState &StatementController::state(List which) const
{
    return withList(which, [](const StatementListState &rows) -> const StatementListState & { return rows; });
}

StatementListState &StatementController::state(List which)
{
    return withList(which, [](StatementListState &rows) -> StatementListState & { return rows; });
}

CardTypeFilter *StatementController::editableCardTypeFilter(List which)
{
    return withList(which, [](auto &rows) -> CardTypeFilter * {
        if constexpr (std::is_base_of_v<CardTypeFilter, std::decay_t<decltype(rows)>>)
            return &rows;
        else
            return nullptr;
    });
}

const CardTypeFilter &StatementController::cardTypeFilter(List which) const
{
    static const CardTypeFilter none;
    const CardTypeFilter *filter = const_cast<StatementController *>(this)->editableCardTypeFilter(which);
    return filter ? *filter : none;
}

void StatementController::clearAccountState()
{
    m_tabIndex = 0;
    m_cardOperateIndex = 0;
    for (List which : kStatementLists) {
        withList(which, [](auto &rows) {
            resetList(rows);
            rows.list.clear();
            using Filter = typename std::decay_t<decltype(rows)>::FilterType;
            static_cast<Filter &>(rows) = Filter();
        });
    }
    Q_EMIT tabIndexChanged(m_tabIndex);
    Q_EMIT cardOperateIndexChanged(m_cardOperateIndex);
    for (List which : kStatementLists) {
        Q_EMIT filtersChanged(which);
        Q_EMIT rowsChanged(which);
    }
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

void StatementController::load(List which)
{
    withList(which, [this, which](auto &rows) { load(which, rows); });
}

template<class Rows> void StatementController::load(List which, Rows &rows)
{
    const QString search = rows.searchInput.text();
    const FormData query {
        {QStringLiteral("page"), rows.page},
        {QStringLiteral("pageSize"), StatementListState::pageSize},
        {QStringLiteral("startDate"), rows.startDate},
        {QStringLiteral("endDate"), rows.endDate},
        {QStringLiteral("search"), search},
        filterEntry(rows),
        {QStringLiteral("searchType"), rows.searchType},
        {QStringLiteral("searchText"), search},
    };
    const QString path = pathOf(which);
    NetworkTool::instance().get(path, query, this, latest(path, [this, which, &rows](std::optional<BaseEntity> reply) {
        // A list without its count is no answer to a paged request.
        if (!reply || !reply->isSuccess() || !reply->total)
            return;
        rows.total = *reply->total;
        // The rows are replaced whole or not at all; the count stands either way.
        if (reply->info) {
            if (auto records = completeListFromJson<typename Rows::RecordType>(*reply->info))
                rows.list = std::move(*records);
        }
        Q_EMIT rowsChanged(which);
    }));
}

void StatementController::tapTab(int index)
{
    if (index != m_tabIndex) {
        m_tabIndex = index;
        Q_EMIT tabIndexChanged(index);
    }
    loadData();
}

void StatementController::tapSegment(int index)
{
    if (index == m_cardOperateIndex)
        return;
    m_cardOperateIndex = index;
    Q_EMIT cardOperateIndexChanged(index);
}

void StatementController::search(List which, const QString &condition)
{
    state(which).searchType = condition;
    load(which);
}

void StatementController::chooseRange(List which, const QString &startDate, const QString &endDate)
{
    StatementListState &list = state(which);
    list.startDate = startDate;
    list.endDate = endDate;
    Q_EMIT filtersChanged(which);
    load(which);
}

void StatementController::setPagerIndex(List which, int index)
{
    StatementListState &list = state(which);
    if (list.pagerIndex == index)
        return;
    list.pagerIndex = index;
    Q_EMIT rowsChanged(which);
}

void StatementController::choosePage(List which, int page)
{
    state(which).page = page;
    load(which);
}

void StatementController::setCardTypeLabel(List which, const QString &label)
{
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
    if (!cardTypeStartsOver(which)) {
        load(which);
        return;
    }
    // Back to the first page through the page bar, which reports page 0 as a
    // page choice (choosePage) also when it shows that page already: the one
    // load then asks for page 0.
    StatementListState &list = state(which);
    setPagerIndex(which, 0);
    list.pager.setPage(0);
}

void StatementController::setVenueBookingStatusLabel(const QString &label)
{
    m_venueBooking.statusLabel = label;
    Q_EMIT filtersChanged(List::VenueBooking);
}

void StatementController::chooseBookingStatus(const QString &code)
{
    m_venueBooking.status = code;
    load(List::VenueBooking);
}

void StatementController::cancelBooking(const BookingStatementModel &record, std::function<void()> closeConfirmation)
{
    runCommand(QStringLiteral("cancelConsume"), QStringLiteral("/statement/cancel_consume"),
        {{QStringLiteral("id"), record.id}, {QStringLiteral("payId"), record.payId}}, List::VenueBooking,
        std::move(closeConfirmation));
}

void StatementController::cancelExtendCard(const ExtendCardModel &record, std::function<void()> closeConfirmation)
{
    runCommand(QStringLiteral("cancelExtend"), QStringLiteral("/statement/cancel_extend"),
        {{QStringLiteral("id"), record.id}}, List::Extend, std::move(closeConfirmation));
}

void StatementController::runCommand(
    const QString &kind, const QString &path, const FormData &body, List which, std::function<void()> closeConfirmation)
{
    // The controller, not the dialog, is the request's context: a dialog
    // closed while the command is out still gets the outcome told and the
    // list reloaded. An answer arriving after a sign-out is dropped.
    // Asked before `latest` takes its ticket: a second "确定" must not make
    // the first command's answer look superseded.
    if (commands().isBusy(kind))
        return;
    auto handler = commands().once(kind,
        latest(kind, [this, which, closeConfirmation = std::move(closeConfirmation)](std::optional<BaseEntity> reply) {
            if (!reply)
                return;
            if (!reply->isSuccess()) {
                Feedback::error(reply->message());
                return;
            }
            if (closeConfirmation)
                closeConfirmation();
            Feedback::success(reply->message());
            load(which);
        }));
    if (!handler)
        return;
    NetworkTool::instance().post(path, body, this, std::move(*handler));
}
