#pragma once

#include <QWidget>

class DepartmentPanel;
class EmployeePanel;
class MySegment;
class QStackedWidget;
class RolePermissionPanel;
class StaffSettingController;

// "员工设置": the segment "员工管理" / "角色权限" / "部门管理" over its three
// panels (employee_list_view.h, role_permission_view.h,
// department_list_view.h). Object names: "staffSettingScreen",
// "staffSegment", "staffPanels".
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
