#include "pages/primary/finance/finance_controller.h"

#include "api/network_tool.h"
#include "common/clock.h"
#include "model/record_list.h"
#include "pages/primary/finance/finance_logic.h"

namespace {
using FinanceLogic::amountText;

Json listOrEmpty(const Json &map, std::string_view key)
{
    const std::optional<Json> list = map.find(key);
    return list && list->isArray() ? *list : Json::array();
}
} // namespace

void FinanceController::clearAccountState()
{
    m_tabIndex = 0;
    m_businessType = 0;
    m_businessStartDate.clear();
    m_businessEndDate.clear();
    m_cardIncomeAmount = QStringLiteral("0.0");
    m_bookingIncomeAmount = QStringLiteral("0.0");
    m_cardConsumeAmount = QStringLiteral("0.0");
    m_refundAmount = QStringLiteral("0.0");
    m_trendType = 0;
    m_trendStartDate.clear();
    m_trendEndDate.clear();
    m_trend = TrendSeries();
    m_ratioMode = 0;
    m_incomeElementList = Json::array();
    m_topVenueList = Json::array();
    m_lastVenueList = Json::array();
    m_billType = 1;
    m_billStartDate.clear();
    m_billEndDate.clear();
    m_billList.clear();
    m_billIncome = QStringLiteral("0.00");
    m_billExpend = QStringLiteral("0.00");
    m_billTotal = 0;
    m_billPage = 0;
    m_billPagerIndex = 0;
    m_billPager.resetSilently();
    Q_EMIT changed();
}

void FinanceController::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    Q_EMIT changed();
}

void FinanceController::chooseTab(int index)
{
    m_tabIndex = index;
    Q_EMIT changed();
    loadData();
}

void FinanceController::chooseBusinessPeriod(int type)
{
    m_businessType = type;
    m_businessStartDate.clear();
    m_businessEndDate.clear();
    Q_EMIT changed();
    getBusinessData();
}

void FinanceController::chooseBusinessRange(const QString &start, const QString &end)
{
    m_businessStartDate = start;
    m_businessEndDate = end;
    m_businessType = FinanceLogic::kCustomRange;
    Q_EMIT changed();
    getBusinessData();
}

void FinanceController::chooseTrendPeriod(int type)
{
    m_trendType = type;
    m_trendStartDate.clear();
    m_trendEndDate.clear();
    Q_EMIT changed();
    getBusinessTendencyData();
}

void FinanceController::chooseTrendRange(const QString &start, const QString &end)
{
    const FinanceLogic::TrendPeriod period = FinanceLogic::trendPeriodForRange(start, end, Clock::now().date());
    m_trendType = period.type;
    m_trendStartDate = period.startDate;
    m_trendEndDate = period.endDate;
    Q_EMIT changed();
    getBusinessTendencyData();
}

void FinanceController::chooseRatioMode(int mode)
{
    m_ratioMode = mode;
    Q_EMIT changed();
    getIncomeElement();
}

void FinanceController::chooseBillPeriod(int type)
{
    m_billType = type;
    m_billPager.resetSilently();
    m_billPagerIndex = 0;
    m_billPage = 0;
    m_billStartDate.clear();
    m_billEndDate.clear();
    Q_EMIT changed();
    getBillList();
}

void FinanceController::chooseBillRange(const QString &start, const QString &end)
{
    m_billType = FinanceLogic::kCustomRange;
    m_billStartDate = start;
    m_billEndDate = end;
    Q_EMIT changed();
    getBillList();
}

void FinanceController::setBillPagerIndex(int index)
{
    if (index == m_billPagerIndex)
        return;
    m_billPagerIndex = index;
    Q_EMIT changed();
}

void FinanceController::chooseBillPage(int page)
{
    m_billPage = page;
    getBillList();
}

void FinanceController::loadData()
{
    getBusinessData();
    getIncomeElement();
    getBusinessTendencyData();
    getVenueBookingRankList();
    getBillList();
}

void FinanceController::getBusinessData()
{
    const FormData query {
        {QStringLiteral("type"), m_businessType},
        {QStringLiteral("startDate"), m_businessStartDate},
        {QStringLiteral("endDate"), m_businessEndDate},
    };
    NetworkTool::instance().get(QStringLiteral("/finance/business_data"), query, this,
        latest(QStringLiteral("business"), [this](std::optional<BaseEntity> reply) {
            const Json *data = successObject(reply);
            if (!data)
                return;
            m_cardIncomeAmount = amountText(*data, "cardIncome");
            m_bookingIncomeAmount = amountText(*data, "bookingIncome");
            m_cardConsumeAmount = amountText(*data, "cardConsume");
            m_refundAmount = amountText(*data, "returnCard");
            Q_EMIT changed();
        }));
}

void FinanceController::getIncomeElement()
{
    NetworkTool::instance().get(QStringLiteral("/finance/income_element"), this,
        latest(QStringLiteral("income"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_incomeElementList = *list;
            Q_EMIT changed();
        }));
}

void FinanceController::getBusinessTendencyData()
{
    NetworkTool::instance().get(QStringLiteral("/home/range_report"),
        FinanceLogic::trendQuery(m_trendType, m_trendStartDate, m_trendEndDate), this,
        latest(QStringLiteral("trend"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            if (info && RangeReport::apply(*info, m_trend))
                Q_EMIT changed();
        }));
}

void FinanceController::getVenueBookingRankList()
{
    NetworkTool::instance().get(QStringLiteral("/finance/venue_rank"), this,
        latest(QStringLiteral("venueRank"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successInfo(reply);
            if (!info)
                return;
            m_topVenueList = listOrEmpty(*info, "top3");
            m_lastVenueList = listOrEmpty(*info, "last3");
            Q_EMIT changed();
        }));
}

void FinanceController::getBillList()
{
    const FormData query {
        {QStringLiteral("type"), m_billType},
        {QStringLiteral("startDate"), m_billStartDate},
        {QStringLiteral("endDate"), m_billEndDate},
        {QStringLiteral("page"), m_billPage},
        {QStringLiteral("pageSize"), m_billPageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/finance/get_bill_list"), query, this,
        latest(QStringLiteral("bills"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            if (!info)
                return;
            // A page is taken with its count, or not at all.
            if (!reply->total)
                return;
            m_billTotal = *reply->total;
            m_billIncome = amountText(*info, "income");
            m_billExpend = amountText(*info, "expend");
            m_billList = listFromJson<BillListModel>(listOrEmpty(*info, "list"));
            Q_EMIT changed();
        }));
}
