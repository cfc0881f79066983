#include "pages/primary/setting/setting_controller.h"

#include "api/network_tool.h"
#include "tools/storage_utils.h"

namespace {
bool isListReply(const std::optional<BaseEntity> &reply)
{
    return reply && reply->isSuccess() && reply->info && reply->info->is_array();
}
} // namespace

void SettingController::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    Q_EMIT changed();
}

void SettingController::setVenueSegmentIndex(int index)
{
    if (index == m_venueSegmentIndex)
        return;
    m_venueSegmentIndex = index;
    Q_EMIT changed();
}

void SettingController::loadData()
{
    m_myEmployeeId = StorageUtils::getString(QStringLiteral("employee_id"));
    getEmpList();
    getOrgInfo();
    getGroundList();
    getOrgProjectList();
    getDepartmentListData();
    getPaymentPatternListData();
    getEmployeePermissionList();
    getPriceRulesList();
    getCardTypeList();
    getPriceTemplateList();
}

void SettingController::getEmpList()
{
    const FormData query{
        {QStringLiteral("page"), m_employeePage},
        {QStringLiteral("pageSize"), m_employeePageSize},
        {QStringLiteral("status"), employeeStatusFilter},
        {QStringLiteral("roleId"), employeeRoleFilter},
        {QStringLiteral("departmentId"), employeeDepartmentFilter},
        {QStringLiteral("search"), employeeSearchController.text()},
    };
    NetworkTool::instance().get(QStringLiteral("/setting/get_employee_list"), query, this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        m_employeeTotal = reply->total.value_or(0);
        m_employeeList = *reply->info;
        Q_EMIT changed();
    });
}

void SettingController::getOrgInfo()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_org_info"), this,
                                [this](std::optional<BaseEntity> reply) {
        if (!reply || !reply->isSuccess() || !reply->info || !reply->info->is_object())
            return;
        m_orgInfo = *reply->info;
        Q_EMIT changed();
    });
}

void SettingController::getGroundList()
{
    // The ground list spells its project key with a small "i".
    const FormData query{
        {QStringLiteral("projectid"), m_currentProjectId},
        {QStringLiteral("search"), groundSearchController.text()},
    };
    NetworkTool::instance().get(QStringLiteral("/setting/get_venue_list"), query, this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        m_groundList = *reply->info;
        Q_EMIT changed();
    });
}

void SettingController::getOrgProjectList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_project"), this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        m_projectList = *reply->info;
        Q_EMIT changed();
    });
}

void SettingController::getDepartmentListData()
{
    const FormData query{{QStringLiteral("searchName"), departmentSearchController.text()}};
    NetworkTool::instance().get(QStringLiteral("/setting/get_department_list"), query, this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        m_departmentList = *reply->info;
        Q_EMIT changed();
    });
}

void SettingController::getPaymentPatternListData()
{
    // Settings manages every payment method, switched on or not.
    NetworkTool::instance().get(QStringLiteral("/setting/get_payment_pattern"), this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        m_paymentPatternList = *reply->info;
        Q_EMIT changed();
    });
}

void SettingController::getEmployeePermissionList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_role_permission"), this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        m_rolePermissionList = *reply->info;
        Q_EMIT changed();
    });
}

void SettingController::getPriceRulesList()
{
    if (!m_priceRuleList.empty()) {
        m_priceRuleList = Json::array();
        Q_EMIT changed();
    }
    const FormData query{{QStringLiteral("search"), ruleSearchController.text()}};
    NetworkTool::instance().get(QStringLiteral("/setting/get_rules_list"), query, this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        m_priceRuleList = *reply->info;
        Q_EMIT changed();
    });
}

void SettingController::getCardTypeList()
{
    const FormData query{
        {QStringLiteral("cardType"), ""},
        {QStringLiteral("status"), "1"},
        {QStringLiteral("cardTypeName"), ""},
        {QStringLiteral("page"), 0},
        {QStringLiteral("pageSize"), 9999},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_card_type_list"), query, this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        Json value = Json::array();
        Json count = Json::array();
        Json hour = Json::array();
        for (const Json &type : *reply->info) {
            const QString kind = JsonUtils::field(type, "type");
            if (kind == QLatin1String("1"))
                value.push_back(type);
            else if (kind == QLatin1String("2"))
                count.push_back(type);
            else if (kind == QLatin1String("3"))
                hour.push_back(type);
        }
        m_valueCardTypeList = value;
        m_countCardTypeList = count;
        m_hourCardTypeList = hour;
        Q_EMIT changed();
    });
}

void SettingController::getPriceTemplateList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_template_list"), this,
                                [this](std::optional<BaseEntity> reply) {
        if (!isListReply(reply))
            return;
        m_priceTemplateList = *reply->info;
        Q_EMIT changed();
    });
}
