#include "pages/primary/setting/setting_controller.h"

#include "api/network_tool.h"
#include "tools/storage_keys.h"

void SettingController::clearAccountState()
{
    m_tabIndex = 0;
    m_venueSegmentIndex = 0;
    m_myEmployeeId.clear();
    m_employeeList = Json::array();
    m_employeeTotal = 0;
    m_employeePage = 0;
    employeeStatusFilter.clear();
    employeeRoleFilter.clear();
    employeeDepartmentFilter.clear();
    employeeSearchController.clear();
    m_orgInfo = Json::object();
    m_currentProjectId = 0;
    m_projectList = Json::array();
    m_groundList = Json::array();
    groundSearchController.clear();
    m_departmentList = Json::array();
    departmentSearchController.clear();
    m_paymentPatternList = Json::array();
    m_rolePermissionList = Json::array();
    m_priceRuleList = Json::array();
    ruleSearchController.clear();
    m_valueCardTypeList.clear();
    m_countCardTypeList.clear();
    m_hourCardTypeList.clear();
    m_priceTemplateList = Json::array();
    Q_EMIT changed();
}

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
    m_myEmployeeId = StorageKeys::employeeId.value();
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
    const FormData query {
        {QStringLiteral("page"), m_employeePage},
        {QStringLiteral("pageSize"), m_employeePageSize},
        {QStringLiteral("status"), employeeStatusFilter},
        {QStringLiteral("roleId"), employeeRoleFilter},
        {QStringLiteral("departmentId"), employeeDepartmentFilter},
        {QStringLiteral("search"), employeeSearchController.text()},
    };
    NetworkTool::instance().get(QStringLiteral("/setting/get_employee_list"), query, this,
        latest(QStringLiteral("employees"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_employeeTotal = reply->total.value_or(0);
            m_employeeList = *list;
            Q_EMIT changed();
        }));
}

void SettingController::getOrgInfo()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_org_info"), this,
        latest(QStringLiteral("orgInfo"), [this](std::optional<BaseEntity> reply) {
            const Json *info = successObject(reply);
            if (!info)
                return;
            m_orgInfo = *info;
            Q_EMIT changed();
        }));
}

void SettingController::getGroundList()
{
    // A fixed first project would be another organisation's: until this one's
    // project list has answered there is no project to ask grounds for.
    if (m_currentProjectId == 0)
        return;
    // The ground list spells its project key with a small "i".
    const FormData query {
        {QStringLiteral("projectid"), m_currentProjectId},
        {QStringLiteral("search"), groundSearchController.text()},
    };
    NetworkTool::instance().get(QStringLiteral("/setting/get_venue_list"), query, this,
        latest(QStringLiteral("grounds"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_groundList = *list;
            Q_EMIT changed();
        }));
}

void SettingController::getOrgProjectList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_project"), this,
        latest(QStringLiteral("projects"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_projectList = *list;
            // The first answer with a project makes the first one current.
            const bool firstCurrent = m_currentProjectId == 0 && !m_projectList.empty();
            if (firstCurrent)
                m_currentProjectId = JsonUtils::field(m_projectList.front(), "id").toInt();
            Q_EMIT changed();
            if (firstCurrent)
                getGroundList();
        }));
}

void SettingController::getDepartmentListData()
{
    const FormData query {{QStringLiteral("searchName"), departmentSearchController.text()}};
    NetworkTool::instance().get(QStringLiteral("/setting/get_department_list"), query, this,
        latest(QStringLiteral("departments"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_departmentList = *list;
            Q_EMIT changed();
        }));
}

void SettingController::getPaymentPatternListData()
{
    // Settings manages every payment method, switched on or not.
    NetworkTool::instance().get(QStringLiteral("/setting/get_payment_pattern"), this,
        latest(QStringLiteral("payments"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_paymentPatternList = *list;
            Q_EMIT changed();
        }));
}

void SettingController::getEmployeePermissionList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_role_permission"), this,
        latest(QStringLiteral("permissions"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_rolePermissionList = *list;
            Q_EMIT changed();
        }));
}

void SettingController::getPriceRulesList()
{
    if (!m_priceRuleList.empty()) {
        m_priceRuleList = Json::array();
        Q_EMIT changed();
    }
    const FormData query {{QStringLiteral("search"), ruleSearchController.text()}};
    NetworkTool::instance().get(QStringLiteral("/setting/get_rules_list"), query, this,
        latest(QStringLiteral("rules"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_priceRuleList = *list;
            Q_EMIT changed();
        }));
}

void SettingController::getCardTypeList()
{
    const FormData query {
        {QStringLiteral("cardType"), ""},
        {QStringLiteral("status"), "1"},
        {QStringLiteral("cardTypeName"), ""},
        {QStringLiteral("page"), 0},
        {QStringLiteral("pageSize"), 9999},
    };
    NetworkTool::instance().get(QStringLiteral("/member/get_card_type_list"), query, this,
        latest(QStringLiteral("cardTypes"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            QList<Json> value;
            QList<Json> count;
            QList<Json> hour;
            for (const Json &type : *list) {
                const QString kind = JsonUtils::field(type, "type");
                if (kind == QLatin1String("1"))
                    value.append(type);
                else if (kind == QLatin1String("2"))
                    count.append(type);
                else if (kind == QLatin1String("3"))
                    hour.append(type);
            }
            m_valueCardTypeList = value;
            m_countCardTypeList = count;
            m_hourCardTypeList = hour;
            Q_EMIT changed();
        }));
}

void SettingController::getPriceTemplateList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_template_list"), this,
        latest(QStringLiteral("templates"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_priceTemplateList = *list;
            Q_EMIT changed();
        }));
}
