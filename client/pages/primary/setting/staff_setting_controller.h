#pragma once

#include "common/text_controller.h"
#include "model/department_model.h"
#include "model/employee_model.h"
#include "pages/primary/setting/setting_screen_controller.h"
#include "pages/primary/setting/staff_logic.h"

#include <QList>
#include <QString>

class QObject;

// A department as the employee forms and the employee filter offer it: its
// name and its id ("" for the filter's "所有部门").
struct DepartmentChoice {
    QString label;
    QString id;
    bool operator==(const DepartmentChoice &) const = default;
};

// "员工设置": the employee table with its filters and pager, the add and
// edit forms of side panels 2 and 5, the role dialog, the role-permission
// matrix and the departments. One controller for the screen, its parts in
// files of their own: staff_employees_controller.cpp (the table and the role
// dialog), staff_employee_form_controller.cpp (the two forms),
// staff_permissions_controller.cpp and staff_departments_controller.cpp.
class StaffSettingController : public SettingScreenController {
    Q_OBJECT
public:
    explicit StaffSettingController(QObject *parent = nullptr);

    // The segment of "员工设置": 0 "员工管理", 1 "角色权限", 2 "部门管理".
    int staffSegmentIndex() const { return m_state.staffSegmentIndex; }
    void setStaffSegmentIndex(int index);

    // ---- employees ----

    // The employee table: the page asked for keeps its filters and search
    // (the list's search box).
    void getEmpList() { m_employees.load(); }
    const StaffLogic::EmployeeList &employees() const { return m_employees; }
    StaffLogic::EmployeeList &employees() { return m_employees; }
    const QList<EmployeeModel> &employeeList() const { return m_employees.rows(); }
    qint64 employeeTotal() const { return m_employees.total(); }
    int employeePage() const { return m_employees.page(); }
    int employeePageSize() const { return m_employees.pageSize(); }
    int employeePagerIndex() const { return m_employees.pagerIndex(); }
    // A page picked in the pager (from 0): asks for it.
    void showEmployeePage(int page) { m_employees.pager.setPage(page); }
    // The filters' codes as the list is asked for ("" for every one).
    const QString &employeeStatusFilter() const { return m_employees.filter().status; }
    const QString &employeeRoleFilter() const { return m_employees.filter().roleId; }
    const QString &employeeDepartmentFilter() const { return m_employees.filter().departmentId; }
    const QString &statusFilterLabel() const { return m_employees.filter().statusLabel; }
    const QString &roleFilterLabel() const { return m_employees.filter().roleLabel; }
    const QString &departmentFilterLabel() const { return m_employees.filter().departmentLabel; }
    // A filter's choice: its label and its code, then the list again (on
    // the page shown).
    void chooseStatusFilter(const QString &label, const QString &code);
    void chooseRoleFilter(const QString &label, const QString &code);
    void chooseDepartmentFilter(const QString &label, const QString &id);
    // "所有部门" and one entry per department of the last load.
    const QList<DepartmentChoice> &departmentFilterItems() const { return m_state.departmentFilterItems; }

    // The switch of a row: the row changes once the service took it.
    void editEmployeeStatus(const EmployeeModel &employee);
    // The "角色设置" dialog of a row.
    void openRoleDialog(const EmployeeModel &employee);
    const QString &roleDialogLabel() const { return m_state.roleDialogLabel; }
    void setRoleDialogLabel(const QString &name);
    void updateEmployeeRole(const QString &employeeId, const QString &roleName, const QObject *dialog = nullptr);

    // ---- the employee forms ----

    // The add and edit forms share their fields; the avatar is per form.
    TextController employeeNameController {this};
    TextController employeeMobileController {this};
    TextController employeeEmailController {this};
    TextController employeePasswordController {this};
    int employeeGender() const { return m_state.employeeGender; }
    void setEmployeeGender(int gender);
    const QString &employeeBirthday() const { return m_state.employeeBirthday; }
    void setEmployeeBirthday(const QString &birthday);
    const QString &employeeJoinDate() const { return m_state.employeeJoinDate; }
    void setEmployeeJoinDate(const QString &date);
    // The forms' 部门: a department's name, "" or the link text
    // CommonSelectButton::kGoToSetUp while there is no department.
    const QString &formDepartmentLabel() const { return m_state.formDepartmentLabel; }
    const QString &formDepartmentId() const { return m_state.formDepartmentId; }
    const QList<DepartmentChoice> &formDepartmentItems() const { return m_state.formDepartmentItems; }
    void chooseFormDepartment(const DepartmentChoice &department);
    // The link of a form without departments: to "部门管理".
    void goToDepartments();
    const QString &formRoleLabel() const { return m_state.formRoleLabel; }
    void setFormRoleLabel(const QString &name);
    int addAvatarIndex() const { return m_state.addAvatarIndex; }
    const QString &addAvatar() const { return m_state.addAvatar; }
    int editAvatarIndex() const { return m_state.editAvatarIndex; }
    const QString &editAvatar() const { return m_state.editAvatar; }
    // The avatar dialog: a tile marked, then "确定" of the add or edit form
    // (`dialog`, which closes).
    void markAvatar(bool editForm, int index);
    void confirmAvatar(bool editForm, const QObject *dialog = nullptr);
    const EmployeeModel &editingEmployee() const { return m_state.editingEmployee; }
    const QString &editingEmployeeId() const { return m_state.editingEmployeeId; }
    const QString &editingStatusId() const { return m_state.editingStatusId; }
    // "添加员工": the form emptied, panel 2 out.
    void openAddEmployee();
    // "管理" of a row: the form filled from it, panel 5 out.
    void editEmpBtnDidClick(const EmployeeModel &employee);
    void createEmployee();
    void updateEmployee();

    // ---- role permissions ----

    void getEmployeePermissionList();
    const QList<StaffLogic::RolePermission> &rolePermissionList() const { return m_state.rolePermissionList; }
    int selectedRole() const { return m_state.selectedRole; }
    const QString &selectedRoleName() const { return m_state.selectedRoleName; }
    // The role shown, or nullptr while the list holds none of that number.
    const StaffLogic::RolePermission *shownRole() const;
    void selectRole(const StaffLogic::RolePermission &role);
    // Expander, module and function taps of the shown role (by position).
    void toggleSubFuncs(int modulePosition);
    void tapModulePermission(int modulePosition);
    void tapFunctionPermission(int modulePosition, int funcPosition);
    // "保存".
    void saveEmployeePermission();

    // ---- departments ----

    void getDepartmentListData();
    const QList<DepartmentModel> &departmentList() const { return m_state.departmentList; }
    // Whether the last load that answered found no department.
    bool noDepartment() const { return m_state.noDepartment; }
    TextController departmentSearchController {this};
    TextController departmentNameController {this};
    TextController departmentDescController {this};
    void resetDepartmentForm();
    void fillDepartmentForm(const DepartmentModel &department);
    void addDepartment(const QObject *dialog = nullptr);
    void editDepartment(const DepartmentModel &department, const QObject *dialog = nullptr);
    void delDepartment(const DepartmentModel &department, const QObject *dialog = nullptr);

Q_SIGNALS:
    void staffSegmentChanged();
    // employeeList, employeeTotal and the page.
    void employeeListChanged();
    // The three filters' labels.
    void employeeFiltersChanged();
    // Gender, dates, department, role and avatars of the forms.
    void employeeFormChanged();
    void roleDialogChanged();
    void rolePermissionsChanged();
    // departmentList, noDepartment and the department choices of the forms
    // and of the employee filter.
    void departmentListChanged();

private:
    // Sets a field of the state and, when it changed, tells of it with `signal`.
    template<class T> void change(T &field, const T &value, void (StaffSettingController::*signal)())
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*signal)();
    }
    StaffLogic::EmployeeForm employeeForm() const;
    // The module at `position` of the role shown, or nullptr: nothing is
    // read outside the list.
    StaffLogic::ModulePermission *shownModule(int position);

    StaffLogic::EmployeeList m_employees;

    // Everything else the screen holds of the account signed in.
    struct State {
        int staffSegmentIndex = 0;
        QList<DepartmentChoice> departmentFilterItems;
        QString roleDialogLabel;
        int employeeGender = 1;
        QString employeeBirthday;
        QString employeeJoinDate;
        QString formDepartmentLabel;
        QString formDepartmentId;
        QList<DepartmentChoice> formDepartmentItems;
        QString formRoleLabel;
        int addAvatarIndex = StaffLogic::kNoAvatar;
        QString addAvatar;
        int editAvatarIndex = StaffLogic::kNoAvatar;
        QString editAvatar = StaffLogic::kAvatarPlaceholder;
        EmployeeModel editingEmployee;
        QString editingEmployeeId;
        QString editingStatusId;
        QList<StaffLogic::RolePermission> rolePermissionList;
        int selectedRole = 1;
        QString selectedRoleName = StaffLogic::roleNames().first();
        QList<DepartmentModel> departmentList;
        bool noDepartment = false;
    };
    State m_state;
};
