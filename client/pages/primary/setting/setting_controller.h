#pragma once

#include "common/controller_registry.h"
#include "common/json.h"
#include "common/text_controller.h"

#include <QList>
#include <QString>

// The settings page's state: venues, staff, payment methods and the
// organisation profile.
class SettingController : public Controller {
    Q_OBJECT
public:
    SettingController() = default;

    // Reads the signed-in employee's id, then starts the page's ten loads
    // without waiting for any.
    void loadData();

    void getEmpList();
    void getOrgInfo();
    void getGroundList();
    void getOrgProjectList();
    void getDepartmentListData();
    void getPaymentPatternListData();
    void getEmployeePermissionList();
    void getPriceRulesList();
    void getCardTypeList();
    void getPriceTemplateList();

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    int venueSegmentIndex() const { return m_venueSegmentIndex; }
    void setVenueSegmentIndex(int index);

    // The stored "employee_id" of the signed-in employee.
    const QString &myEmployeeId() const { return m_myEmployeeId; }

    const Json &employeeList() const { return m_employeeList; }
    qint64 employeeTotal() const { return m_employeeTotal; }
    int employeePage() const { return m_employeePage; }
    int employeePageSize() const { return m_employeePageSize; }
    QString employeeStatusFilter;
    QString employeeRoleFilter;
    QString employeeDepartmentFilter;
    TextController employeeSearchController;

    const Json &orgInfo() const { return m_orgInfo; }

    // The project whose grounds are shown; 0 until the organisation's project
    // list has made its first project current.
    int currentProjectId() const { return m_currentProjectId; }
    const Json &projectList() const { return m_projectList; }
    const Json &groundList() const { return m_groundList; }
    TextController groundSearchController;

    const Json &departmentList() const { return m_departmentList; }
    TextController departmentSearchController;

    const Json &paymentPatternList() const { return m_paymentPatternList; }
    const Json &rolePermissionList() const { return m_rolePermissionList; }

    const Json &priceRuleList() const { return m_priceRuleList; }
    TextController ruleSearchController;
    // The enabled card types, by kind: stored-value, count and hour cards.
    const QList<Json> &valueCardTypeList() const { return m_valueCardTypeList; }
    const QList<Json> &countCardTypeList() const { return m_countCardTypeList; }
    const QList<Json> &hourCardTypeList() const { return m_hourCardTypeList; }

    const Json &priceTemplateList() const { return m_priceTemplateList; }

Q_SIGNALS:
    void changed();

protected:
    void clearAccountState() override;

private:
    int m_tabIndex = 0;
    int m_venueSegmentIndex = 0;
    QString m_myEmployeeId;

    Json m_employeeList = Json::array();
    qint64 m_employeeTotal = 0;
    int m_employeePage = 0;
    int m_employeePageSize = 20;

    Json m_orgInfo = Json::object();

    int m_currentProjectId = 0;
    Json m_projectList = Json::array();
    Json m_groundList = Json::array();

    Json m_departmentList = Json::array();
    Json m_paymentPatternList = Json::array();
    Json m_rolePermissionList = Json::array();
    Json m_priceRuleList = Json::array();
    QList<Json> m_valueCardTypeList;
    QList<Json> m_countCardTypeList;
    QList<Json> m_hourCardTypeList;
    Json m_priceTemplateList = Json::array();
};
