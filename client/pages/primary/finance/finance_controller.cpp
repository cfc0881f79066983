/*
 * Turns each control on the finance page into a change of m_state, a signal for that change, and a
 * request, then stores each reply in m_state before emitting that reply's own signal. Period
 * choices emit before their request goes out, so the selectors update at once and the data
 * follows. Each request reads its period from m_state when it is sent. Each reply handler returns
 * without touching state when the reply has no usable data, so what was shown before stays.
 */
#include "pages/primary/finance/finance_controller.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "model/record_list.h"

void FinanceController::setTabIndex(int index)
{
    if (change(m_state.tabIndex, index))
        Q_EMIT tabIndexChanged();
}

void FinanceController::chooseTab(int index)
{
    setTabIndex(index);
    // The load runs even when the tab was already shown.
    loadData();
}

void FinanceController::chooseBusinessPeriod(int type)
{
    // Choosing a preset drops any custom dates by resetting both to empty strings.
    m_state.business = {type, QString(), QString()};
    Q_EMIT businessPeriodChanged();
    getBusinessData();
}

void FinanceController::chooseBusinessRange(const QString &start, const QString &end)
{
    m_state.business = {FinanceLogic::kCustomRange, start, end};
    Q_EMIT businessPeriodChanged();
    getBusinessData();
}

void FinanceController::chooseTrendPeriod(int type)
{
    m_state.trendPeriod = {type, QString(), QString()};
    Q_EMIT trendPeriodChanged();
    getBusinessTendencyData();
}

void FinanceController::chooseTrendRange(const QString &start, const QString &end)
{
    // trendPeriodForRange takes today's date with the range and returns the whole period, type
    // included.
    m_state.trendPeriod = FinanceLogic::trendPeriodForRange(start, end, Clock::now().date());
    Q_EMIT trendPeriodChanged();
    getBusinessTendencyData();
}

void FinanceController::chooseRatioMode(int mode)
{
    // The labels change at once; the elements are asked for again.
    m_state.ratioMode = mode;
    Q_EMIT ratioModeChanged();
    getIncomeElement();
}

void FinanceController::chooseBillPeriod(int type)
{
    m_state.billPeriod = {type, QString(), QString()};
    // The pager is reset without signals of its own and the page goes back to 0; the pager index
    // is announced only if it was not already 0, and getBillList then makes the single load.
    m_billPager.resetSilently();
    m_state.billPage = 0;
    Q_EMIT billPeriodChanged();
    if (change(m_state.billPagerIndex, 0))
        Q_EMIT billPagerIndexChanged();
    getBillList();
}

void FinanceController::chooseBillRange(const QString &start, const QString &end)
{
    m_state.billPeriod = {FinanceLogic::kCustomRange, start, end};
    Q_EMIT billPeriodChanged();
    // Unlike chooseBillPeriod, the page and the pager keep their values, so the new range loads
    // the page already shown.
    getBillList();
}

void FinanceController::setBillPagerIndex(int index)
{
    if (change(m_state.billPagerIndex, index))
        Q_EMIT billPagerIndexChanged();
}

void FinanceController::chooseBillPage(int page)
{
    // Stored first, because getBillList reads the page from m_state.
    m_state.billPage = page;
    getBillList();
}

void FinanceController::loadData()
{
    // None of these waits for another; replies can arrive in any order, and each updates only its
    // own part of m_state.
    getBusinessData();
    getIncomeElement();
    getBusinessTendencyData();
    getVenueBookingRankList();
    getBillList();
}

void FinanceController::getBusinessData()
{
    const FinanceLogic::Period &period = m_state.business;
    const FormData query {
        {QStringLiteral("type"), period.type},
        {QStringLiteral("startDate"), period.startDate},
        {QStringLiteral("endDate"), period.endDate},
    };
    NetworkTool::instance().get(QStringLiteral("/finance/business_data"), query, this,
        latest(QStringLiteral("business"), [this](std::optional<BaseEntity> reply) {
            const Json *data = successObject(reply);
            // A failed reply leaves the earlier figures, or none, in place.
            if (!data)
                return;
            m_state.businessData = BusinessDataModel::fromJson(*data);
            Q_EMIT businessDataChanged();
        }));
}

void FinanceController::getIncomeElement()
{
    NetworkTool::instance().get(QStringLiteral("/finance/income_element"), this,
        latest(QStringLiteral("income"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_state.incomeElements = listFromJson<IncomeElementModel>(*list);
            Q_EMIT incomeElementsChanged();
        }));
}

void FinanceController::getBusinessTendencyData()
{
    const FinanceLogic::Period &period = m_state.trendPeriod;
    NetworkTool::instance().get(QStringLiteral("/home/range_report"),
        FinanceLogic::trendQuery(period.type, period.startDate, period.endDate), this,
        latest(QStringLiteral("trend"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            // trendChanged is emitted only when RangeReport::apply returns true for this reply.
            if (info && RangeReport::apply(*info, m_state.trend))
                Q_EMIT trendChanged();
        }));
}

void FinanceController::getVenueBookingRankList()
{
    NetworkTool::instance().get(QStringLiteral("/finance/venue_rank"), this,
        latest(QStringLiteral("venueRank"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successInfo(reply);
            if (!info)
                return;
            // A ranking the reply lacks is shown empty.
            const auto ranking = [info](std::string_view key) {
                const std::optional<Json> list = info->find(key);
                return list ? listFromJson<VenueRankModel>(*list) : QList<VenueRankModel>();
            };
            m_state.topVenues = ranking("top3");
            m_state.lastVenues = ranking("last3");
            Q_EMIT venueRankChanged();
        }));
}

void FinanceController::getBillList()
{
    const FinanceLogic::Period &period = m_state.billPeriod;
    const FormData query {
        {QStringLiteral("type"), period.type},
        {QStringLiteral("startDate"), period.startDate},
        {QStringLiteral("endDate"), period.endDate},
        {QStringLiteral("page"), m_state.billPage},
        {QStringLiteral("pageSize"), kBillPageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/finance/get_bill_list"), query, this,
        latest(QStringLiteral("bills"), [this, query](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            if (!info)
                return;
            // A page is taken with its count, or not at all.
            if (!reply->total)
                return;
            // The count, both amounts and the list are replaced together.
            m_state.billTotal = *reply->total;
            m_state.billIncome = ReportFigures::amountAt(*info, "income");
            m_state.billExpend = ReportFigures::amountAt(*info, "expend");
            const std::optional<Json> list = info->find("list");
            m_state.bills = list ? listFromJson<BillListModel>(*list) : QList<BillListModel>();
            // exchange stores this query and returns the previous one. Example: page 0 is shown
            // and the reply for page 1 arrives, so the queries differ and billListIsNew is true; a
            // reload of page 1 gives an equal query and false.
            m_state.billListIsNew = std::exchange(m_state.billQuery, query) != query;
            Q_EMIT billListChanged();
        }));
}
