#pragma once

#include "pages/primary/setting/content/setting_widgets.h"

#include <QWidget>

class CommonSelectButton;
class DepartmentPanel;
class EmployeePanel;
class MySegment;
class Paginator;
class QLabel;
class QStackedWidget;
class RolePermissionPanel;
class StaffSettingController;

// "员工设置": the segment "员工管理" / "角色权限" / "部门管理" over its three
// panels. Object names: "staffSettingScreen", "staffSegment",
// "staffPanels".
class StaffSettingScreen : public QWidget {
    Q_OBJECT
public:
    explicit StaffSettingScreen(StaffSettingController *controller, QWidget *parent = nullptr);

    QStackedWidget *panels() const { return m_panels; }
    // The segment and each of its panels.
    void load();

private:
    void showSegment();

    StaffSettingController *m_controller;
    EmployeePanel *m_employees = nullptr;
    RolePermissionPanel *m_permissions = nullptr;
    DepartmentPanel *m_departments = nullptr;
    MySegment *m_segment = nullptr;
    QStackedWidget *m_panels = nullptr;
};

// "员工管理": the filters, the search and "添加员工"; "共有N名员工"; the
// table and its pager. Object names: "statusFilter", "departmentFilter",
// "roleFilter", "employeeSearch", "addEmployeeButton", "employeeCount",
// rows "employeeRow<i>" with "employeeSwitch", "roleSettingLink" and
// "manageEmployeeLink", and "employeePager".
class EmployeePanel : public QWidget {
    Q_OBJECT
public:
    explicit EmployeePanel(StaffSettingController *controller, QWidget *parent = nullptr);

    SettingRows *rows() const { return m_rows; }
    void load();

private:
    void refreshFilters();
    void refreshRows();

    StaffSettingController *m_controller;
    CommonSelectButton *m_status = nullptr;
    CommonSelectButton *m_department = nullptr;
    CommonSelectButton *m_role = nullptr;
    QLabel *m_count = nullptr;
    SettingRows *m_rows = nullptr;
    Paginator *m_pager = nullptr;
};

// "角色权限": the roles column, the matrix of the chosen role and "保存".
// Object names: "roleRow<i>", "roleMatrixTitle", module lines
// "moduleLine<i>" with "moduleExpander" and "moduleCheck", function checks
// "functionCheck<j>", and "savePermissionButton".
class RolePermissionPanel : public QWidget {
    Q_OBJECT
public:
    explicit RolePermissionPanel(StaffSettingController *controller, QWidget *parent = nullptr);

    void load();

private:
    StaffSettingController *m_controller;
    SettingRows *m_roles = nullptr;
    QLabel *m_title = nullptr;
    SettingRows *m_matrix = nullptr;
};

// "部门管理": the search and "添加部门", "共有N个部门" and the table. Object
// names: "departmentSearch", "addDepartmentButton", "departmentCount", rows
// "departmentRow<i>" with "editDepartmentLink" and "deleteDepartmentLink".
class DepartmentPanel : public QWidget {
    Q_OBJECT
public:
    explicit DepartmentPanel(StaffSettingController *controller, QWidget *parent = nullptr);

    void load();

private:
    StaffSettingController *m_controller;
    QLabel *m_count = nullptr;
    SettingRows *m_rows = nullptr;
};
