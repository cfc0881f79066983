#include "pages/primary/setting/staff_setting_controller.h"

#include "api/base_entity.h"
#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "model/record_list.h"
#include "pages/primary/setting/setting_controller.h"
#include "session/shell_links.h"
#include "tools/check_validity.h"
#include "tools/storage_keys.h"

namespace {

const QString kAllDepartments = QStringLiteral("所有部门");
// What the forms' 部门 row shows while there is no department: a link.
const QString kNoDepartmentLink = QStringLiteral("暂无可用，前往添加/设置");

} // namespace

void StaffSettingController::clearAccountState()
{
    m_state = State();
    Q_EMIT staffSegmentChanged();
    Q_EMIT employeeListChanged();
    Q_EMIT employeeFiltersChanged();
    Q_EMIT employeeFormChanged();
    Q_EMIT roleDialogChanged();
    Q_EMIT rolePermissionsChanged();
    Q_EMIT departmentListChanged();
}

void StaffSettingController::setStaffSegmentIndex(int index)
{
    change(m_state.staffSegmentIndex, index, &StaffSettingController::staffSegmentChanged);
}

// ---- employees ----

void StaffSettingController::getEmpList()
{
    const FormData query {
        {QStringLiteral("page"), m_state.employeePage},
        {QStringLiteral("pageSize"), m_state.employeePageSize},
        {QStringLiteral("status"), m_state.statusFilter},
        {QStringLiteral("roleId"), m_state.roleFilter},
        {QStringLiteral("departmentId"), m_state.departmentFilter},
        {QStringLiteral("search"), employeeSearchController.text()},
    };
    // Only the newest request's answer is shown: an older filter's, page's
    // or search's answer arriving last is dropped.
    NetworkTool::instance().get(QStringLiteral("/setting/get_employee_list"), query, this,
        latest(QStringLiteral("employees"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_state.employeeTotal = reply->total.value_or(0);
            m_state.employeeList = listFromJson<EmployeeModel>(*list);
            Q_EMIT employeeListChanged();
        }));
}

void StaffSettingController::showEmployeePage(int page)
{
    m_state.employeePage = page;
    m_state.employeePagerIndex = page;
    employeePagerController.setPageSilently(page);
    Q_EMIT employeeListChanged();
    getEmpList();
}

void StaffSettingController::chooseStatusFilter(const QString &label, const QString &code)
{
    m_state.statusFilterLabel = label;
    m_state.statusFilter = code;
    Q_EMIT employeeFiltersChanged();
    getEmpList();
}

void StaffSettingController::chooseRoleFilter(const QString &label, const QString &code)
{
    m_state.roleFilterLabel = label;
    m_state.roleFilter = code;
    Q_EMIT employeeFiltersChanged();
    getEmpList();
}

void StaffSettingController::chooseDepartmentFilter(const QString &label, const QString &id)
{
    m_state.departmentFilterLabel = label;
    m_state.departmentFilter = id;
    Q_EMIT employeeFiltersChanged();
    getEmpList();
}

void StaffSettingController::editEmployeeStatus(const EmployeeModel &employee)
{
    const QString status = StaffLogic::switchedEmployeeStatus(employee.statusId);
    const QString id = employee.employeeId;
    const FormData body {
        {QStringLiteral("statusId"), status},
        {QStringLiteral("employeeId"), id},
    };
    // One change at a time per employee; the other rows' switches stay free.
    sendCommand(QStringLiteral("employeeStatus:") + id, QStringLiteral("/setting/edit_employee_status"), body,
        CommandDialog(), [this, id, status] {
            for (EmployeeModel &row : m_state.employeeList) {
                if (row.employeeId == id)
                    row.statusId = status;
            }
            Q_EMIT employeeListChanged();
        });
}

void StaffSettingController::openRoleDialog(const EmployeeModel &employee)
{
    m_state.roleDialogLabel = StaffLogic::roleFormName(employee.role);
    Q_EMIT roleDialogChanged();
}

void StaffSettingController::setRoleDialogLabel(const QString &name)
{
    change(m_state.roleDialogLabel, name, &StaffSettingController::roleDialogChanged);
}

void StaffSettingController::updateEmployeeRole(
    const QString &employeeId, const QString &roleName, const QObject *dialog)
{
    const FormData body {
        {QStringLiteral("employeeId"), employeeId},
        {QStringLiteral("roleId"), StaffLogic::roleDialogCode(roleName)},
    };
    sendCommand(QStringLiteral("employeeRole"), QStringLiteral("/setting/edit_employee_role"), body,
        CommandDialog(dialog), [this] { getEmpList(); });
}

// ---- the employee forms ----

void StaffSettingController::setEmployeeGender(int gender)
{
    change(m_state.employeeGender, gender, &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::setEmployeeBirthday(const QString &birthday)
{
    change(m_state.employeeBirthday, birthday, &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::setEmployeeJoinDate(const QString &date)
{
    change(m_state.employeeJoinDate, date, &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::chooseFormDepartment(const DepartmentChoice &department)
{
    m_state.formDepartmentLabel = department.label;
    m_state.formDepartmentId = department.id;
    Q_EMIT employeeFormChanged();
}

void StaffSettingController::goToDepartments()
{
    Q_EMIT sidePanelsDismissed();
    setStaffSegmentIndex(2);
}

void StaffSettingController::setFormRoleLabel(const QString &name)
{
    change(m_state.formRoleLabel, name, &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::markAvatar(bool editForm, int index)
{
    change(editForm ? m_state.editAvatarIndex : m_state.addAvatarIndex, index,
        &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::confirmAvatar(bool editForm, const QObject *dialog)
{
    CommandDialog(dialog).close();
    const int index = editForm ? m_state.editAvatarIndex : m_state.addAvatarIndex;
    // With no tile marked the avatar stays as it was.
    if (index < 0 || index > 4)
        return;
    change(editForm ? m_state.editAvatar : m_state.addAvatar, StaffLogic::avatarImage(index),
        &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::openAddEmployee()
{
    Q_EMIT sidePanelWanted(SettingController::AddEmployeePanel);
    m_state.addAvatarIndex = StaffLogic::kNoAvatar;
    m_state.addAvatar.clear();
    employeeNameController.clear();
    m_state.employeeGender = 1;
    m_state.employeeBirthday.clear();
    employeeMobileController.clear();
    employeePasswordController.clear();
    employeeEmailController.clear();
    m_state.employeeJoinDate.clear();
    m_state.formDepartmentLabel = m_state.noDepartment ? kNoDepartmentLink : QString();
    m_state.formDepartmentId.clear();
    m_state.formRoleLabel.clear();
    Q_EMIT employeeFormChanged();
}

void StaffSettingController::editEmpBtnDidClick(const EmployeeModel &employee)
{
    m_state.editAvatarIndex = StaffLogic::avatarIndexFor(employee.employeeIcon, m_state.editAvatarIndex);
    m_state.editAvatar = StaffLogic::kAvatarPlaceholder;
    m_state.editingEmployee = employee;
    m_state.editingEmployeeId = employee.employeeId;
    m_state.editingStatusId = employee.statusId;
    employeeNameController.setText(employee.employeeName);
    m_state.employeeGender = StaffLogic::genderOf(employee.gender);
    m_state.employeeBirthday = StaffLogic::birthdayText(employee);
    employeeMobileController.setText(employee.mobile);
    // The listed value goes back into the masked field only; it is never
    // shown, copied or kept anywhere else.
    employeePasswordController.setText(employee.password);
    employeeEmailController.setText(employee.email);
    m_state.employeeJoinDate = StaffLogic::joinDateText(employee.joinDate);
    m_state.formDepartmentLabel = m_state.noDepartment ? kNoDepartmentLink : employee.deptName;
    m_state.formDepartmentId = employee.deptId;
    m_state.formRoleLabel = StaffLogic::roleFormName(employee.role);
    Q_EMIT employeeFormChanged();
    Q_EMIT sidePanelWanted(SettingController::EditEmployeePanel);
}

StaffLogic::EmployeeForm StaffSettingController::employeeForm() const
{
    return {employeeNameController.text(), m_state.employeeGender, employeeMobileController.text(),
        m_state.employeeBirthday, employeeEmailController.text(), employeePasswordController.text(),
        m_state.employeeJoinDate, m_state.formDepartmentId, m_state.formRoleLabel};
}

namespace {

// The checks both forms make, in their order; the add form then asks for a
// role.
bool passesEmployeeChecks(const StaffLogic::EmployeeForm &form, bool needsRole)
{
    return passesChecks({
        {!form.name.isEmpty(), QStringLiteral("请输入员工姓名")},
        {!form.mobile.isEmpty(), QStringLiteral("请输入员工手机号")},
        {CheckValidity::isPhoneNumber(form.mobile), QStringLiteral("手机号不正确")},
        {!form.email.isEmpty(), QStringLiteral("请输入员工邮箱")},
        {CheckValidity::isEmail(form.email), QStringLiteral("邮箱格式不正确")},
        {!form.password.isEmpty(), QStringLiteral("请输入密码")},
        {form.password.size() >= 6, QStringLiteral("密码长度必须大于6位")},
        {!needsRole || !form.roleLabel.isEmpty(), QStringLiteral("请设置员工角色")},
    });
}

} // namespace

void StaffSettingController::createEmployee()
{
    const StaffLogic::EmployeeForm form = employeeForm();
    if (!passesEmployeeChecks(form, true))
        return;
    sendCommand(QStringLiteral("createEmployee"), QStringLiteral("/setting/create_employee"),
        StaffLogic::createEmployeeBody(form, m_state.addAvatar), CommandDialog(), [this] {
            Q_EMIT sidePanelsDismissed();
            getEmpList();
        });
}

void StaffSettingController::updateEmployee()
{
    const StaffLogic::EmployeeForm form = employeeForm();
    if (!passesEmployeeChecks(form, false))
        return;
    const FormData body
        = StaffLogic::editEmployeeBody(form, m_state.editingEmployee, m_state.editAvatar, m_state.editingStatusId);
    sendCommand(QStringLiteral("updateEmployee"), QStringLiteral("/setting/edit_employee_info"), body, CommandDialog(),
        [this, listed = m_state.editingEmployee, avatar = m_state.editAvatar, name = form.name] {
            Q_EMIT sidePanelsDismissed();
            // The signed-in employee is known by the mobile number listed
            // before the edit, so a new number of one's own still counts.
            const QString stored = StorageKeys::userMobile.value();
            const bool ownRecord = !stored.isEmpty() && listed.mobile == stored;
            if (ownRecord) {
                if (avatar != StaffLogic::kAvatarPlaceholder)
                    ShellLinks::current().showOwnAvatar(avatar);
                if (name != listed.employeeName)
                    ShellLinks::current().showOwnName(name);
            }
            getEmpList();
        });
}

// ---- role permissions ----

void StaffSettingController::getEmployeePermissionList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_role_permission"), this,
        latest(QStringLiteral("permissions"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_state.rolePermissionList = StaffLogic::readRolePermissions(*list);
            Q_EMIT rolePermissionsChanged();
        }));
}

void StaffSettingController::selectRole(const StaffLogic::RolePermission &role)
{
    m_state.selectedRole = role.role;
    m_state.selectedRoleName = role.roleStr;
    Q_EMIT rolePermissionsChanged();
}

namespace {

// The module at `position` of the role shown, or nullptr: nothing is read
// outside the list.
StaffLogic::ModulePermission *shownModule(QList<StaffLogic::RolePermission> &roles, int role, int position)
{
    const qsizetype index = qsizetype(role) - 1;
    if (index < 0 || index >= roles.size() || position < 0 || position >= roles[index].modules.size())
        return nullptr;
    return &roles[index].modules[position];
}

} // namespace

void StaffSettingController::toggleSubFuncs(int modulePosition)
{
    // The first two modules have no expander.
    if (modulePosition < 2)
        return;
    if (StaffLogic::ModulePermission *module
        = shownModule(m_state.rolePermissionList, m_state.selectedRole, modulePosition)) {
        module->showSubFuncs = !module->showSubFuncs;
        Q_EMIT rolePermissionsChanged();
    }
}

void StaffSettingController::tapModulePermission(int modulePosition)
{
    // The system administrator's rights are shown, never changed.
    if (m_state.selectedRole == 1)
        return;
    if (StaffLogic::ModulePermission *module
        = shownModule(m_state.rolePermissionList, m_state.selectedRole, modulePosition)) {
        StaffLogic::tapModule(*module);
        Q_EMIT rolePermissionsChanged();
    }
}

void StaffSettingController::tapFunctionPermission(int modulePosition, int funcPosition)
{
    if (m_state.selectedRole == 1)
        return;
    if (StaffLogic::ModulePermission *module
        = shownModule(m_state.rolePermissionList, m_state.selectedRole, modulePosition)) {
        StaffLogic::tapFunction(*module, funcPosition);
        Q_EMIT rolePermissionsChanged();
    }
}

void StaffSettingController::saveEmployeePermission()
{
    const std::optional<QString> roleString = StaffLogic::roleString(m_state.rolePermissionList);
    if (!roleString) {
        Feedback::warning(QStringLiteral("角色权限数据不完整，请刷新后再保存"));
        return;
    }
    sendCommand(QStringLiteral("savePermission"), QStringLiteral("/setting/save_role_permission"),
        {{QStringLiteral("roleString"), *roleString}});
}

// ---- departments ----

void StaffSettingController::getDepartmentListData()
{
    // Emptied before asking: a failed load leaves the choices so.
    m_state.formDepartmentItems.clear();
    m_state.departmentFilterItems = {{kAllDepartments, QString()}};
    Q_EMIT departmentListChanged();
    const FormData query {{QStringLiteral("searchName"), departmentSearchController.text()}};
    // Only the newest load fills the choices, each list replaced whole: two
    // loads on their way together would otherwise list every department twice.
    NetworkTool::instance().get(QStringLiteral("/setting/get_department_list"), query, this,
        latest(QStringLiteral("departments"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_state.departmentList = listFromJson<DepartmentModel>(*list);
            m_state.noDepartment = m_state.departmentList.isEmpty();
            QList<DepartmentChoice> formItems;
            QList<DepartmentChoice> filterItems {{kAllDepartments, QString()}};
            for (const DepartmentModel &department : std::as_const(m_state.departmentList)) {
                formItems.append({department.name, department.id});
                filterItems.append({department.name, department.id});
            }
            m_state.formDepartmentItems = formItems;
            m_state.departmentFilterItems = filterItems;
            // Only the link text goes: a department shown in the forms stays
            // with the id that the form sends for it.
            if (m_state.noDepartment)
                m_state.formDepartmentLabel = kNoDepartmentLink;
            else if (m_state.formDepartmentLabel == kNoDepartmentLink)
                m_state.formDepartmentLabel.clear();
            Q_EMIT departmentListChanged();
            Q_EMIT employeeFormChanged();
        }));
}

void StaffSettingController::resetDepartmentForm()
{
    departmentNameController.clear();
    departmentDescController.clear();
}

void StaffSettingController::fillDepartmentForm(const DepartmentModel &department)
{
    departmentNameController.setText(department.name);
    departmentDescController.setText(department.desc);
}

void StaffSettingController::addDepartment(const QObject *dialog)
{
    const QString name = departmentNameController.text();
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入部门名称")}}))
        return;
    const FormData body {
        {QStringLiteral("name"), name},
        {QStringLiteral("desc"), removeWhitespace(departmentDescController.text())},
    };
    sendCommand(QStringLiteral("addDepartment"), QStringLiteral("/setting/create_department"), body,
        CommandDialog(dialog), [this] { getDepartmentListData(); });
}

void StaffSettingController::editDepartment(const DepartmentModel &department, const QObject *dialog)
{
    const QString name = departmentNameController.text();
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入部门名称")}}))
        return;
    const FormData body {
        {QStringLiteral("id"), department.id},
        {QStringLiteral("name"), name},
        {QStringLiteral("desc"), departmentDescController.text()},
    };
    sendCommand(QStringLiteral("editDepartment"), QStringLiteral("/setting/edit_department"), body,
        CommandDialog(dialog), [this] { getDepartmentListData(); });
}

void StaffSettingController::delDepartment(const DepartmentModel &department, const QObject *dialog)
{
    sendCommand(QStringLiteral("deleteDepartment"), QStringLiteral("/setting/delete_department"),
        {{QStringLiteral("id"), department.id}}, CommandDialog(dialog), [this] { getDepartmentListData(); });
}
