#pragma once

#include "model/department_model.h"
#include "model/employee_model.h"
#include "model/table_rows_model.h"
#include "pages/primary/setting/content/setting_widgets.h"

#include <QWidget>

class CommonSelectButton;
class DepartmentPanel;
class EmployeePanel;
class MySegment;
class Paginator;
class QLabel;
class QStackedWidget;
class RecordTable;
class RolePermissionPanel;
class StaffSettingController;

// The employees of the page shown, in the reply's order: 姓名 (after the
// avatar), 账号/手机号, 角色, 部门 ("--" for none), 生日, the switch of
// 启用状态 (status "1" is on) and the links "角色设置" and "管理" under 操作.
// It follows the controller's list.
class EmployeeTableModel : public RecordListModel<EmployeeModel> {
    Q_OBJECT
public:
    enum Column { Name, Mobile, Role, Department, Birthday, Status, Operation };
    static inline const QString kRole = QStringLiteral("角色设置");
    static inline const QString kManage = QStringLiteral("管理");

    explicit EmployeeTableModel(StaffSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// The departments in the reply's order: 部门名称, 职能说明 (on two lines at
// most) and the links "编辑" and "删除" under 操作. It follows the
// controller's list.
class DepartmentTableModel : public RecordListModel<DepartmentModel> {
    Q_OBJECT
public:
    enum Column { Name, Description, Operation };
    static inline const QString kEdit = QStringLiteral("编辑");
    static inline const QString kRemove = QStringLiteral("删除");

    explicit DepartmentTableModel(StaffSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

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
// "employeeTable", its rows "employeeRows" (EmployeeTableModel), and
// "employeePager".
class EmployeePanel : public QWidget {
    Q_OBJECT
public:
    explicit EmployeePanel(StaffSettingController *controller, QWidget *parent = nullptr);

    RecordTable *table() const { return m_table; }
    void load();

private:
    void refreshFilters();
    void refreshPage();
    void act(int row, int column, const QString &action);

    StaffSettingController *m_controller;
    CommonSelectButton *m_status = nullptr;
    CommonSelectButton *m_department = nullptr;
    CommonSelectButton *m_role = nullptr;
    QLabel *m_count = nullptr;
    EmployeeTableModel *m_model = nullptr;
    RecordTable *m_table = nullptr;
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
// names: "departmentSearch", "addDepartmentButton", "departmentCount",
// "departmentTable", its rows "departmentRows" (DepartmentTableModel).
class DepartmentPanel : public QWidget {
    Q_OBJECT
public:
    explicit DepartmentPanel(StaffSettingController *controller, QWidget *parent = nullptr);

    RecordTable *table() const { return m_table; }
    void load();

private:
    void refreshCount();
    void act(int row, const QString &action);

    StaffSettingController *m_controller;
    QLabel *m_count = nullptr;
    DepartmentTableModel *m_model = nullptr;
    RecordTable *m_table = nullptr;
};
