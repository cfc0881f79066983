#include "pages/primary/finance/finance_controller.h"

#include "api/network_tool.h"

namespace {
QString money(const JsonView &map, std::string_view key)
{
    return QString::number(JsonUtils::field(map, key).toDouble(), 'f', 2);
}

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
    m_incomeList = Json::array();
    m_bookingList = Json::array();
    m_axisStep = 1000;
    m_incomeElementList = Json::array();
    m_topVenueList = Json::array();
    m_lastVenueList = Json::array();
    m_billType = 1;
    m_billStartDate.clear();
    m_billEndDate.clear();
    m_billList = Json::array();
    m_billIncome = QStringLiteral("0.00");
    m_billExpend = QStringLiteral("0.00");
    m_billTotal = 0;
    m_billPage = 0;
    Q_EMIT changed();
}

void FinanceController::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    Q_EMIT changed();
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
            m_cardIncomeAmount = money(*data, "cardIncome");
            m_bookingIncomeAmount = money(*data, "bookingIncome");
            m_cardConsumeAmount = money(*data, "cardConsume");
            m_refundAmount = money(*data, "returnCard");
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
    // "stardDate" is the service's spelling of the key.
    const FormData query {
        {QStringLiteral("type"), m_trendType},
        {QStringLiteral("stardDate"),
            m_trendStartDate.isEmpty() ? QString() : m_trendStartDate + QStringLiteral(" 00:00:00")},
        {QStringLiteral("endDate"),
            m_trendEndDate.isEmpty() ? QString() : m_trendEndDate + QStringLiteral(" 23:59:59")},
    };
    NetworkTool::instance().get(QStringLiteral("/home/range_report"), query, this,
        latest(QStringLiteral("trend"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successInfo(reply);
            if (!info)
                return;
            m_incomeList = listOrEmpty(*info, "income");
            m_bookingList = listOrEmpty(*info, "booking");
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
            m_billTotal = reply->total.value_or(0);
            m_billIncome = money(*info, "income");
            m_billExpend = money(*info, "expend");
            m_billList = listOrEmpty(*info, "list");
            Q_EMIT changed();
        }));
}
