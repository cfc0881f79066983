// StaffSettingController: the add and edit forms of side panels 2 and 5.
#include "pages/primary/setting/staff_setting_controller.h"

#include "common/form_check.h"
#include "pages/primary/setting/setting_controller.h"
#include "session/shell_links.h"
#include "tools/check_validity.h"
#include "tools/storage_keys.h"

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
    // The label and the id are set together, so the form shows the same department that
    // employeeForm then sends.
    m_state.formDepartmentLabel = department.label;
    m_state.formDepartmentId = department.id;
    Q_EMIT employeeFormChanged();
}

void StaffSettingController::goToDepartments()
{
    // The panels are dismissed first, and then the staff segment switches to index 2.
    Q_EMIT sidePanelsDismissed();
    setStaffSegmentIndex(2);
}

void StaffSettingController::setFormRoleLabel(const QString &name)
{
    change(m_state.formRoleLabel, name, &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::markAvatar(bool editForm, int index)
{
    // This only records the marked tile. The avatar itself changes in confirmAvatar.
    change(editForm ? m_state.editAvatarIndex : m_state.addAvatarIndex, index,
        &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::confirmAvatar(bool editForm, const QObject *dialog)
{
    // The dialog closes whether or not a tile is marked.
    CommandDialog(dialog).close();
    const int index = editForm ? m_state.editAvatarIndex : m_state.addAvatarIndex;
    // With no tile marked the avatar stays as it was.
    if (index < 0 || index > 4)
        return;
    // Indices 0 to 4 map to the five avatar images. For example, index 2 gives
    // "assets/images/avatar3.png".
    change(editForm ? m_state.editAvatar : m_state.addAvatar, StaffLogic::avatarImage(index),
        &StaffSettingController::employeeFormChanged);
}

void StaffSettingController::openAddEmployee()
{
    // The panel is requested first, then every field is reset, and then one employeeFormChanged
    // covers them all. Gender defaults to 1.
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
    // With no departments, the department field shows the link text instead of a name.
    m_state.formDepartmentLabel = m_state.noDepartment ? StaffLogic::kNoDepartmentLink : QString();
    m_state.formDepartmentId.clear();
    m_state.formRoleLabel.clear();
    Q_EMIT employeeFormChanged();
}

void StaffSettingController::editEmpBtnDidClick(const EmployeeModel &employee)
{
    // An empty icon gives kNoAvatar. An icon naming no digit from 1 to 5 keeps the previous edit
    // index.
    m_state.editAvatarIndex = StaffLogic::avatarIndexFor(employee.employeeIcon, m_state.editAvatarIndex);
    // The placeholder means the avatar is unchanged: editEmployeeBody then sends the listed icon,
    // and updateEmployee does not push it to the shell.
    m_state.editAvatar = StaffLogic::kAvatarPlaceholder;
    m_state.editingEmployee = employee;
    m_state.editingEmployeeId = employee.employeeId;
    // The status is kept apart from the form and sent back unchanged in the edit body.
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
    m_state.formDepartmentLabel = m_state.noDepartment ? StaffLogic::kNoDepartmentLink : employee.deptName;
    m_state.formDepartmentId = employee.deptId;
    m_state.formRoleLabel = StaffLogic::roleFormName(employee.role);
    Q_EMIT employeeFormChanged();
    // The form is filled before the panel is requested, so it opens already showing this employee.
    Q_EMIT sidePanelWanted(SettingController::EditEmployeePanel);
}

StaffLogic::EmployeeForm StaffSettingController::employeeForm() const
{
    // This is a snapshot of the current field texts and state. The checks and the body builders
    // work on it, not on the live fields.
    return {employeeNameController.text(), m_state.employeeGender, employeeMobileController.text(),
        m_state.employeeBirthday, employeeEmailController.text(), employeePasswordController.text(),
        m_state.employeeJoinDate, m_state.formDepartmentId, m_state.formRoleLabel};
}

namespace {

// The checks both forms make, in their order; the add form then asks for a
// role.
bool passesEmployeeChecks(const StaffLogic::EmployeeForm &form, bool needsRole)
{
    // passesChecks receives the pairs in this order, with each field's emptiness check before its
    // format check.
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
                // The placeholder means no new avatar was chosen, so the shell's own avatar is
                // left alone.
                if (avatar != StaffLogic::kAvatarPlaceholder)
                    ShellLinks::current().showOwnAvatar(avatar);
                if (name != listed.employeeName)
                    ShellLinks::current().showOwnName(name);
            }
            getEmpList();
        });
}
