#include "pages/primary/member/member_controller.h"

#include "api/network_tool.h"
#include "tools/storage_keys.h"

namespace {
// A paged list reply: the rows of the page and the full row count.
bool takePage(const std::optional<BaseEntity> &reply, Json &rows, qint64 &total)
{
    const Json *list = successList(reply);
    if (!list)
        return false;
    total = reply->total.value_or(0);
    rows = *list;
    return true;
}
} // namespace

void MemberController::onInit()
{
    m_orgId = StorageKeys::orgId.value();
}

void MemberController::clearAccountState()
{
    m_tabIndex = 0;
    m_orgId.clear();
    m_customerList = Json::array();
    m_customerTotal = 0;
    m_customerPage = 0;
    customerStatusId.clear();
    customerGender.clear();
    customerSearchType.clear();
    customerSearchInput.clear();
    m_cardList = Json::array();
    m_cardTotal = 0;
    m_cardPage = 0;
    cardTypeFilterId.clear();
    cardStatusId.clear();
    cardExpireStart.clear();
    cardExpireEnd.clear();
    cardSearchType = QStringLiteral("1");
    cardSearchInput.clear();
    m_cardTypeRows = Json::array();
    m_cardTypeTotal = 0;
    m_cardTypePage = 0;
    cardKindFilter.clear();
    cardTypeStatusId.clear();
    cardTypeSearchInput.clear();
    Q_EMIT changed();
}

void MemberController::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    Q_EMIT changed();
}

void MemberController::loadData()
{
    // The controller outlives a sign-out: the id is that of the account signed in now.
    m_orgId = StorageKeys::orgId.value();
    getCustomerListData();
    getCardListData();
    getCardTypeListData();
}

void MemberController::getCustomerListData()
{
    const FormData query {
        {QStringLiteral("statusId"), customerStatusId},
        {QStringLiteral("gender"), customerGender},
        {QStringLiteral("searchType"), customerSearchType},
        {QStringLiteral("searchWords"), customerSearchInput.text()},
        {QStringLiteral("page"), m_customerPage},
        {QStringLiteral("pageSize"), m_customerPageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_list"), query, this,
        latest(QStringLiteral("customers"), [this](std::optional<BaseEntity> reply) {
            if (takePage(reply, m_customerList, m_customerTotal))
                Q_EMIT changed();
        }));
}

void MemberController::getCardListData()
{
    const FormData query {
        {QStringLiteral("cardTypeId"), cardTypeFilterId},
        {QStringLiteral("statusId"), cardStatusId},
        {QStringLiteral("startTime"), cardExpireStart},
        {QStringLiteral("endTime"), cardExpireEnd},
        {QStringLiteral("searchType"), cardSearchType},
        {QStringLiteral("searchWords"), cardSearchInput.text()},
        {QStringLiteral("page"), m_cardPage},
        {QStringLiteral("pageSize"), m_cardPageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_customer_card_list"), query, this,
        latest(QStringLiteral("cards"), [this](std::optional<BaseEntity> reply) {
            if (takePage(reply, m_cardList, m_cardTotal))
                Q_EMIT changed();
        }));
}

void MemberController::getCardTypeListData()
{
    const FormData query {
        {QStringLiteral("cardType"), cardKindFilter},
        {QStringLiteral("status"), cardTypeStatusId},
        {QStringLiteral("cardTypeName"), cardTypeSearchInput.text()},
        {QStringLiteral("page"), m_cardTypePage},
        {QStringLiteral("pageSize"), m_cardTypePageSize},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_card_type_list"), query, this,
        latest(QStringLiteral("cardTypes"), [this](std::optional<BaseEntity> reply) {
            if (takePage(reply, m_cardTypeRows, m_cardTypeTotal))
                Q_EMIT changed();
        }));
}
