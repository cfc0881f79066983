// The staff tab of SettingController: employees, role permissions and
// departments (declared in setting_controller.h).
#include "pages/primary/setting/setting_controller.h"

#include "api/network_tool.h"
#include "common/feedback.h"
#include "common/form_check.h"
#include "model/record_list.h"
#include "session/shell_links.h"
#include "tools/check_validity.h"
#include "tools/storage_keys.h"

namespace {

// The first choice of the department filter. Its empty id asks for every department.
const QString kAllDepartments = QStringLiteral("所有部门");
// What the forms' 部门 row shows while there is no department: a link.
const QString kNoDepartmentLink = QStringLiteral("暂无可用，前往添加/设置");

} // namespace

// Returns every staff field to its starting state: segment 0, page 0, gender 1, role 1 with the
// first role name, no avatar tile marked, and the placeholder as the edit avatar. The pager is
// reset silently, and the seven staff signals then go out once each, so every bound view redraws.
void SettingController::clearStaffState()
{
    m_staffSegmentIndex = 0;
    m_employeeList.clear();
    m_employeeTotal = 0;
    m_employeePage = 0;
    m_employeePagerIndex = 0;
    employeePagerController.resetSilently();
    employeeSearchController.clear();
    employeeStatusFilter.clear();
    employeeRoleFilter.clear();
    employeeDepartmentFilter.clear();
    m_statusFilterLabel.clear();
    m_roleFilterLabel.clear();
    m_departmentFilterLabel.clear();
    m_departmentFilterItems.clear();
    m_roleDialogLabel.clear();
    employeeNameController.clear();
    employeeMobileController.clear();
    employeeEmailController.clear();
    employeePasswordController.clear();
    m_employeeGender = 1;
    m_employeeBirthday.clear();
    m_employeeJoinDate.clear();
    m_formDepartmentLabel.clear();
    m_formDepartmentId.clear();
    m_formDepartmentItems.clear();
    m_formRoleLabel.clear();
    m_addAvatarIndex = StaffLogic::kNoAvatar;
    m_addAvatar.clear();
    m_editAvatarIndex = StaffLogic::kNoAvatar;
    m_editAvatar = StaffLogic::kAvatarPlaceholder;
    m_editingEmployee = EmployeeModel();
    m_editingEmployeeId.clear();
    m_editingStatusId.clear();
    m_listedPassword.clear();
    m_rolePermissionList.clear();
    m_selectedRole = 1;
    m_selectedRoleName = StaffLogic::roleNames().first();
    m_departmentList.clear();
    m_noDepartment = false;
    departmentSearchController.clear();
    departmentNameController.clear();
    departmentDescController.clear();

    Q_EMIT staffSegmentChanged();
    Q_EMIT employeeListChanged();
    Q_EMIT employeeFiltersChanged();
    Q_EMIT employeeFormChanged();
    Q_EMIT roleDialogChanged();
    Q_EMIT rolePermissionsChanged();
    Q_EMIT departmentListChanged();
}

void SettingController::setStaffSegmentIndex(int index)
{
    // Segment 2 is the department list, the one goToDepartments opens.
    change(m_staffSegmentIndex, index, &SettingController::staffSegmentChanged);
}

// ---- employees ----

void SettingController::getEmpList()
{
    // The query reads the current page, the page size, the three filter codes and the search text,
    // so callers set those first and call this afterwards.
    const FormData query {
        {QStringLiteral("page"), m_employeePage},
        {QStringLiteral("pageSize"), m_employeePageSize},
        {QStringLiteral("status"), employeeStatusFilter},
        {QStringLiteral("roleId"), employeeRoleFilter},
        {QStringLiteral("departmentId"), employeeDepartmentFilter},
        {QStringLiteral("search"), employeeSearchController.text()},
    };
    // Only the newest request's answer is shown: an older filter's, page's
    // or search's answer arriving last is dropped.
    NetworkTool::instance().get(QStringLiteral("/setting/get_employee_list"), query, this,
        latest(QStringLiteral("employees"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            // A reply without a total counts as 0.
            m_employeeTotal = reply->total.value_or(0);
            // The page's rows replace the list whole.
            m_employeeList = listFromJson<EmployeeModel>(*list);
            notify(&SettingController::employeeListChanged);
        }));
}

void SettingController::showEmployeePage(int page)
{
    // The page, the pager index and the pager all move before the load. The pager moves silently
    // so that it does not call back here. The list signal goes out now for the pager, and again
    // when the rows arrive.
    m_employeePage = page;
    m_employeePagerIndex = page;
    employeePagerController.setPageSilently(page);
    notify(&SettingController::employeeListChanged);
    getEmpList();
}

void SettingController::chooseStatusFilter(const QString &label, const QString &code)
{
    // The label and the code change together. The page number stays as it is; only the filter
    // changes before the reload.
    m_statusFilterLabel = label;
    employeeStatusFilter = code;
    notify(&SettingController::employeeFiltersChanged);
    getEmpList();
}

void SettingController::chooseRoleFilter(const QString &label, const QString &code)
{
    // Works like chooseStatusFilter, for the role code.
    m_roleFilterLabel = label;
    employeeRoleFilter = code;
    notify(&SettingController::employeeFiltersChanged);
    getEmpList();
}

void SettingController::chooseDepartmentFilter(const QString &label, const QString &id)
{
    // Works like chooseStatusFilter, for the department id. The empty id of the all-departments
    // choice clears this filter.
    m_departmentFilterLabel = label;
    employeeDepartmentFilter = id;
    notify(&SettingController::employeeFiltersChanged);
    getEmpList();
}

void SettingController::editEmployeeStatus(const EmployeeModel &employee)
{
    // switchedEmployeeStatus gives the status that the switch asks for. The id and the status are
    // captured, so the success handler needs nothing from the reply.
    const QString status = StaffLogic::switchedEmployeeStatus(employee.statusId);
    const QString id = employee.employeeId;
    const FormData body {
        {QStringLiteral("statusId"), status},
        {QStringLiteral("employeeId"), id},
    };
    // One change at a time per employee; the other rows' switches stay free.
    sendCommand(QStringLiteral("employeeStatus:") + id, QStringLiteral("/setting/edit_employee_status"), body,
        [this, id, status] {
            // The change is made locally, without a reload. Every listed row with this id takes
            // the new status, including the row in a list reloaded meanwhile.
            for (EmployeeModel &row : m_employeeList) {
                if (row.employeeId == id)
                    row.statusId = status;
            }
            notify(&SettingController::employeeListChanged);
        });
}

void SettingController::openRoleDialog(const EmployeeModel &employee)
{
    // The dialog starts on the employee's current role, under the name roleFormName gives it.
    m_roleDialogLabel = StaffLogic::roleFormName(employee.role);
    notify(&SettingController::roleDialogChanged);
}

void SettingController::setRoleDialogLabel(const QString &name)
{
    change(m_roleDialogLabel, name, &SettingController::roleDialogChanged);
}

void SettingController::updateEmployeeRole(const QString &employeeId, const QString &roleName, const QObject *dialog)
{
    // roleDialogCode turns the chosen role name back into the code sent as roleId.
    const FormData body {
        {QStringLiteral("employeeId"), employeeId},
        {QStringLiteral("roleId"), StaffLogic::roleDialogCode(roleName)},
    };
    // After the change the whole list reloads, so the row shows the role as the service stored it.
    sendCommand(
        QStringLiteral("employeeRole"), QStringLiteral("/setting/edit_employee_role"), body, [this] { getEmpList(); },
        dialog);
}

// ---- the employee forms ----

void SettingController::setEmployeeGender(int gender)
{
    change(m_employeeGender, gender, &SettingController::employeeFormChanged);
}

void SettingController::setEmployeeBirthday(const QString &birthday)
{
    change(m_employeeBirthday, birthday, &SettingController::employeeFormChanged);
}

void SettingController::setEmployeeJoinDate(const QString &date)
{
    change(m_employeeJoinDate, date, &SettingController::employeeFormChanged);
}

void SettingController::chooseFormDepartment(const DepartmentChoice &department)
{
    m_formDepartmentLabel = department.label;
    m_formDepartmentId = department.id;
    notify(&SettingController::employeeFormChanged);
}

void SettingController::goToDepartments()
{
    // The panel closes before the segment switches to departments, so no form panel is left over
    // the department list.
    closeSidePanel();
    setStaffSegmentIndex(2);
}

void SettingController::setFormRoleLabel(const QString &name)
{
    change(m_formRoleLabel, name, &SettingController::employeeFormChanged);
}

void SettingController::markAvatar(bool editForm, int index)
{
    // Each form has its own index, so marking a tile in the edit form leaves the add form's choice
    // alone.
    change(editForm ? m_editAvatarIndex : m_addAvatarIndex, index, &SettingController::employeeFormChanged);
}

void SettingController::confirmAvatar(bool editForm, const QObject *dialog)
{
    // The dialog closes first, whatever follows.
    CommandDialog(dialog).close();
    // Only an index from 0 to 4 gives an avatarImage.
    const int index = editForm ? m_editAvatarIndex : m_addAvatarIndex;
    // With no tile marked the avatar stays as it was.
    if (index < 0 || index > 4)
        return;
    change(
        editForm ? m_editAvatar : m_addAvatar, StaffLogic::avatarImage(index), &SettingController::employeeFormChanged);
}

void SettingController::openAddEmployee()
{
    // The panel opens before the form is emptied. Every field is reset at once, and a single
    // employeeFormChanged covers them all.
    openSidePanel(AddEmployeePanel);
    m_addAvatarIndex = StaffLogic::kNoAvatar;
    m_addAvatar.clear();
    employeeNameController.clear();
    m_employeeGender = 1;
    m_employeeBirthday.clear();
    employeeMobileController.clear();
    employeePasswordController.clear();
    employeeEmailController.clear();
    m_employeeJoinDate.clear();
    // With no department at all, the row shows the link text; otherwise it starts empty. In both
    // cases the id is empty until a department is chosen.
    m_formDepartmentLabel = m_noDepartment ? kNoDepartmentLink : QString();
    m_formDepartmentId.clear();
    m_formRoleLabel.clear();
    notify(&SettingController::employeeFormChanged);
}

void SettingController::editEmpBtnDidClick(const EmployeeModel &employee)
{
    // avatarIndexFor gets the employee's icon and the current index. The edit avatar shows the
    // placeholder until a tile is confirmed, and the save handler checks that placeholder before
    // it changes the shell's avatar.
    m_editAvatarIndex = StaffLogic::avatarIndexFor(employee.employeeIcon, m_editAvatarIndex);
    m_editAvatar = StaffLogic::kAvatarPlaceholder;
    // The listed record and its status are kept for the save, where editEmployeeBody takes them
    // together with the form.
    m_editingEmployee = employee;
    m_editingEmployeeId = employee.employeeId;
    m_editingStatusId = employee.statusId;
    m_listedPassword = employee.password;
    employeeNameController.setText(employee.employeeName);
    m_employeeGender = StaffLogic::genderOf(employee.gender);
    m_employeeBirthday = StaffLogic::birthdayText(employee);
    employeeMobileController.setText(employee.mobile);
    // The listed value goes back into the masked field only; it is never
    // shown, copied or kept anywhere else.
    employeePasswordController.setText(employee.password);
    employeeEmailController.setText(employee.email);
    m_employeeJoinDate = StaffLogic::joinDateText(employee.joinDate);
    // The department id is set even when the link text shows, so the form still sends the
    // employee's department.
    m_formDepartmentLabel = m_noDepartment ? kNoDepartmentLink : employee.deptName;
    m_formDepartmentId = employee.deptId;
    m_formRoleLabel = StaffLogic::roleFormName(employee.role);
    notify(&SettingController::employeeFormChanged);
    // The panel opens last, once the form holds this employee.
    openSidePanel(EditEmployeePanel);
}

namespace {

StaffLogic::EmployeeForm formOf(const SettingController &c)
{
    // Reads the form as it stands, from the text controllers and the getters, in the field order
    // of EmployeeForm.
    return {c.employeeNameController.text(), c.employeeGender(), c.employeeMobileController.text(),
        c.employeeBirthday(), c.employeeEmailController.text(), c.employeePasswordController.text(),
        c.employeeJoinDate(), c.formDepartmentId(), c.formRoleLabel()};
}

// The checks both forms make, in their order; the add form then asks for a
// role.
bool passesEmployeeChecks(const StaffLogic::EmployeeForm &form, bool needsRole)
{
    // The mobile and the email are checked for presence first, then for format. A password of six
    // characters passes the length check.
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

void SettingController::createEmployee()
{
    const StaffLogic::EmployeeForm form = formOf(*this);
    // The add form must have a role. The edit form keeps the employee's role and skips that check.
    if (!passesEmployeeChecks(form, true))
        return;
    // The avatar sent is the one confirmed in the add form, or empty if none was. On success the
    // panel closes and the list reloads.
    sendCommand(QStringLiteral("createEmployee"), QStringLiteral("/setting/create_employee"),
        StaffLogic::createEmployeeBody(form, m_addAvatar), [this] {
            closeSidePanel();
            getEmpList();
        });
}

void SettingController::updateEmployee()
{
    const StaffLogic::EmployeeForm form = formOf(*this);
    if (!passesEmployeeChecks(form, false))
        return;
    // Built from the form, the listed record, the edit avatar and the status kept when the form
    // opened.
    const FormData body = StaffLogic::editEmployeeBody(form, m_editingEmployee, m_editAvatar, m_editingStatusId);
    sendCommand(QStringLiteral("updateEmployee"), QStringLiteral("/setting/edit_employee_info"), body,
        [this, listed = m_editingEmployee, avatar = m_editAvatar, name = form.name] {
            // The captures are copies made at send time, so a form opened again before the answer
            // does not change what is compared here.
            closeSidePanel();
            // The signed-in employee is known by the mobile number listed
            // before the edit, so a new number of one's own still counts.
            const QString stored = StorageKeys::userMobile.value();
            // An empty stored number matches no record, so a record is never taken as one's own on
            // an empty mobile.
            const bool ownRecord = !stored.isEmpty() && listed.mobile == stored;
            if (ownRecord) {
                // The shell's avatar changes only when a tile was confirmed in this edit. Its name
                // changes only when the name differs from the listed one.
                if (avatar != StaffLogic::kAvatarPlaceholder)
                    ShellLinks::current().showOwnAvatar(avatar);
                if (name != listed.employeeName)
                    ShellLinks::current().showOwnName(name);
            }
            getEmpList();
        });
}

// ---- role permissions ----

void SettingController::getEmployeePermissionList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_role_permission"), this,
        latest(QStringLiteral("permissions"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            // The parsed roles replace the list. shownModule indexes it by role number minus one.
            m_rolePermissionList = StaffLogic::readRolePermissions(*list);
            notify(&SettingController::rolePermissionsChanged);
        }));
}

void SettingController::selectRole(const StaffLogic::RolePermission &role)
{
    // The role number picks the shown list through shownModule: role 1 reads position 0.
    m_selectedRole = role.role;
    m_selectedRoleName = role.roleStr;
    notify(&SettingController::rolePermissionsChanged);
}

namespace {

// The module at `position` of the role shown, or nullptr: nothing is read
// outside the list.
StaffLogic::ModulePermission *shownModule(QList<StaffLogic::RolePermission> &roles, int role, int position)
{
    // Example: with three roles, role 3 reads position 2, and role 4 gives nullptr.
    const qsizetype index = qsizetype(role) - 1;
    if (index < 0 || index >= roles.size() || position < 0 || position >= roles[index].modules.size())
        return nullptr;
    return &roles[index].modules[position];
}

} // namespace

void SettingController::toggleSubFuncs(int modulePosition)
{
    // The first two modules have no expander.
    if (modulePosition < 2)
        return;
    // The expander flag is kept per module and per role, so each role keeps its own expanded
    // modules.
    if (StaffLogic::ModulePermission *module = shownModule(m_rolePermissionList, m_selectedRole, modulePosition)) {
        module->showSubFuncs = !module->showSubFuncs;
        notify(&SettingController::rolePermissionsChanged);
    }
}

void SettingController::tapModulePermission(int modulePosition)
{
    // The system administrator's rights are shown, never changed.
    if (m_selectedRole == 1)
        return;
    if (StaffLogic::ModulePermission *module = shownModule(m_rolePermissionList, m_selectedRole, modulePosition)) {
        // tapModule decides what a module tap does to the module's functions; the view redraws
        // afterwards.
        StaffLogic::tapModule(*module);
        notify(&SettingController::rolePermissionsChanged);
    }
}

void SettingController::tapFunctionPermission(int modulePosition, int funcPosition)
{
    // Same guard as tapModulePermission: the functions of role 1 stay as listed.
    if (m_selectedRole == 1)
        return;
    if (StaffLogic::ModulePermission *module = shownModule(m_rolePermissionList, m_selectedRole, modulePosition)) {
        StaffLogic::tapFunction(*module, funcPosition);
        notify(&SettingController::rolePermissionsChanged);
    }
}

void SettingController::saveEmployeePermission()
{
    // roleString returns nothing for a list it cannot encode. The save then stops with a warning
    // instead of sending a partial string.
    const std::optional<QString> roleString = StaffLogic::roleString(m_rolePermissionList);
    if (!roleString) {
        Feedback::warning(QStringLiteral("角色权限数据不完整，请刷新后再保存"));
        return;
    }
    // No success step follows: the edited list is already what the screen shows.
    sendCommand(QStringLiteral("savePermission"), QStringLiteral("/setting/save_role_permission"),
        {{QStringLiteral("roleString"), *roleString}}, {});
}

// ---- departments ----

void SettingController::getDepartmentListData()
{
    // Emptied before asking: a failed load leaves the choices so.
    m_formDepartmentItems.clear();
    // While the load runs, the filter keeps only its all-departments entry and the form choices
    // are empty.
    m_departmentFilterItems = {{kAllDepartments, QString()}};
    notify(&SettingController::departmentListChanged);
    const FormData query {{QStringLiteral("searchName"), departmentSearchController.text()}};
    // Only the newest load fills the choices, each list replaced whole: two
    // loads on their way together would otherwise list every department twice.
    NetworkTool::instance().get(QStringLiteral("/setting/get_department_list"), query, this,
        latest(QStringLiteral("departments"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            m_departmentList = listFromJson<DepartmentModel>(*list);
            // An empty successful list marks that there is no department, and the forms then show
            // the link text.
            m_noDepartment = m_departmentList.isEmpty();
            QList<DepartmentChoice> formItems;
            // Both lists hold the same departments in the same order; the filter list also starts
            // with the all-departments entry.
            QList<DepartmentChoice> filterItems {{kAllDepartments, QString()}};
            for (const DepartmentModel &department : std::as_const(m_departmentList)) {
                formItems.append({department.name, department.id});
                filterItems.append({department.name, department.id});
            }
            m_formDepartmentItems = formItems;
            m_departmentFilterItems = filterItems;
            // Only the link text goes: a department shown in the forms stays
            // with the id that the form sends for it.
            if (m_noDepartment)
                m_formDepartmentLabel = kNoDepartmentLink;
            else if (m_formDepartmentLabel == kNoDepartmentLink)
                m_formDepartmentLabel.clear();
            // Both signals go out, the form's because its department row may have changed above.
            notify(&SettingController::departmentListChanged);
            notify(&SettingController::employeeFormChanged);
        }));
}

void SettingController::resetDepartmentForm()
{
    // Empties the dialog for a new department. No signal is emitted here.
    departmentNameController.clear();
    departmentDescController.clear();
}

void SettingController::fillDepartmentForm(const DepartmentModel &department)
{
    // Fills the dialog with the department's current name and description before an edit.
    departmentNameController.setText(department.name);
    departmentDescController.setText(department.desc);
}

void SettingController::addDepartment(const QObject *dialog)
{
    const QString name = departmentNameController.text();
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入部门名称")}}))
        return;
    // The description goes through removeWhitespace here; editDepartment sends it as typed.
    const FormData body {
        {QStringLiteral("name"), name},
        {QStringLiteral("desc"), removeWhitespace(departmentDescController.text())},
    };
    // After any department change the list reloads, which also rebuilds both choice lists.
    sendCommand(
        QStringLiteral("addDepartment"), QStringLiteral("/setting/create_department"), body,
        [this] { getDepartmentListData(); }, dialog);
}

void SettingController::editDepartment(const DepartmentModel &department, const QObject *dialog)
{
    const QString name = departmentNameController.text();
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入部门名称")}}))
        return;
    // The id comes from the department passed in, and the name and description from the dialog's
    // inputs.
    const FormData body {
        {QStringLiteral("id"), department.id},
        {QStringLiteral("name"), name},
        {QStringLiteral("desc"), departmentDescController.text()},
    };
    sendCommand(
        QStringLiteral("editDepartment"), QStringLiteral("/setting/edit_department"), body,
        [this] { getDepartmentListData(); }, dialog);
}

void SettingController::delDepartment(const DepartmentModel &department, const QObject *dialog)
{
    // Deletion reloads the list too, so a department just deleted also leaves the form and filter
    // choices.
    sendCommand(
        QStringLiteral("deleteDepartment"), QStringLiteral("/setting/delete_department"),
        {{QStringLiteral("id"), department.id}}, [this] { getDepartmentListData(); }, dialog);
}
