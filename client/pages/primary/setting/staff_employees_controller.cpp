// StaffSettingController: the employee table, its filters and the role dialog.
#include "pages/primary/setting/staff_setting_controller.h"

#include "api/form_data.h"

void StaffSettingController::chooseStatusFilter(const QString &label, const QString &code)
{
    // Each filter chooser sets the label and the code together, notifies the filter bar, and
    // reloads the table. employeeListQuery reads these codes for the request.
    m_employees.filter().statusLabel = label;
    m_employees.filter().status = code;
    Q_EMIT employeeFiltersChanged();
    getEmpList();
}

void StaffSettingController::chooseRoleFilter(const QString &label, const QString &code)
{
    m_employees.filter().roleLabel = label;
    m_employees.filter().roleId = code;
    Q_EMIT employeeFiltersChanged();
    getEmpList();
}

void StaffSettingController::chooseDepartmentFilter(const QString &label, const QString &id)
{
    m_employees.filter().departmentLabel = label;
    m_employees.filter().departmentId = id;
    Q_EMIT employeeFiltersChanged();
    getEmpList();
}

void StaffSettingController::editEmployeeStatus(const EmployeeModel &employee)
{
    // Only "1" switches to "0"; any other status switches to "1".
    const QString status = StaffLogic::switchedEmployeeStatus(employee.statusId);
    const QString id = employee.employeeId;
    const FormData body {
        {QStringLiteral("statusId"), status},
        {QStringLiteral("employeeId"), id},
    };
    // One change at a time per employee; the other rows' switches stay free.
    sendCommand(QStringLiteral("employeeStatus:") + id, QStringLiteral("/setting/edit_employee_status"), body,
        CommandDialog(), [this, id, status] {
            // On success the row is patched in place without a reload. Every row with that id gets
            // the new status.
            for (EmployeeModel &row : m_employees.editableRows()) {
                if (row.employeeId == id)
                    row.statusId = status;
            }
            Q_EMIT employeeListChanged();
        });
}

void StaffSettingController::openRoleDialog(const EmployeeModel &employee)
{
    // The dialog is prefilled with roleFormName, so code "5" or an unknown code shows the last
    // role name.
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
