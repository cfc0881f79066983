// StaffSettingController: the departments of "部门管理" and the department
// choices of the employee forms and the employee filter.
#include "pages/primary/setting/staff_setting_controller.h"

#include "api/base_entity.h"
#include "api/network_tool.h"
#include "common/form_check.h"
#include "model/record_list.h"
#include "tools/check_validity.h"

namespace {

const QString kAllDepartments = QStringLiteral("所有部门");

} // namespace

void StaffSettingController::getDepartmentListData()
{
    // Emptied before asking: a failed load leaves the choices so.
    m_state.formDepartmentItems.clear();
    // The filter always starts with the "所有部门" entry with an empty id. It is present here before
    // the request and again after a successful reply.
    m_state.departmentFilterItems = {{kAllDepartments, QString()}};
    Q_EMIT departmentListChanged();
    const FormData query {{QStringLiteral("searchName"), departmentSearchController.text()}};
    // Only the newest load fills the choices, each list replaced whole: two
    // loads on their way together would otherwise list every department twice.
    NetworkTool::instance().get(QStringLiteral("/setting/get_department_list"), query, this,
        latest(QStringLiteral("departments"), [this](std::optional<BaseEntity> reply) {
            // When successList gives nothing, the choices stay as emptied above, with only the
            // leading filter entry left.
            const Json *list = successList(reply);
            if (!list)
                return;
            m_state.departmentList = listFromJson<DepartmentModel>(*list);
            m_state.noDepartment = m_state.departmentList.isEmpty();
            QList<DepartmentChoice> formItems;
            QList<DepartmentChoice> filterItems {{kAllDepartments, QString()}};
            // Both lists follow departmentList order, and the filter list is offset by its leading
            // entry. For departments A and B, the form gets [A, B] and the filter gets [所有部门, A,
            // B].
            for (const DepartmentModel &department : std::as_const(m_state.departmentList)) {
                formItems.append({department.name, department.id});
                filterItems.append({department.name, department.id});
            }
            m_state.formDepartmentItems = formItems;
            m_state.departmentFilterItems = filterItems;
            // Only the link text goes: a department shown in the forms stays
            // with the id that the form sends for it.
            if (m_state.noDepartment)
                m_state.formDepartmentLabel = StaffLogic::kNoDepartmentLink;
            else if (m_state.formDepartmentLabel == StaffLogic::kNoDepartmentLink)
                m_state.formDepartmentLabel.clear();
            Q_EMIT departmentListChanged();
            // The form is notified as well, since formDepartmentLabel may have changed just above.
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
    // Only the name is required; an empty description goes through.
    if (!passesChecks({{!name.isEmpty(), QStringLiteral("请输入部门名称")}}))
        return;
    const FormData body {
        {QStringLiteral("name"), name},
        {QStringLiteral("desc"), removeWhitespace(departmentDescController.text())},
    };
    // On success the list reloads through getDepartmentListData, which refreshes the employee
    // forms' and the filter's department choices as well.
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
    // Only the id is sent. A successful delete reloads the list the same way as add and edit.
    sendCommand(QStringLiteral("deleteDepartment"), QStringLiteral("/setting/delete_department"),
        {{QStringLiteral("id"), department.id}}, CommandDialog(dialog), [this] { getDepartmentListData(); });
}
