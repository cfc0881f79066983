// StaffSettingController: the role-permission matrix of "角色权限".
#include "pages/primary/setting/staff_setting_controller.h"

#include "api/base_entity.h"
#include "api/network_tool.h"
#include "common/feedback.h"

// Asks for the whole matrix again. The reply replaces the list as a whole, and a reply that
// successList does not accept leaves the old list and sends no signal.
void StaffSettingController::getEmployeePermissionList()
{
    NetworkTool::instance().get(QStringLiteral("/setting/get_role_permission"), this,
        latest(QStringLiteral("permissions"), [this](std::optional<BaseEntity> reply) {
            const Json *list = successList(reply);
            if (!list)
                return;
            QList<StaffLogic::RolePermission> roles = StaffLogic::readRolePermissions(*list);
            // readRolePermissions folds every module, so without this step each reload would close
            // the function lines the user had opened.
            StaffLogic::keepFolds(roles, m_state.rolePermissionList);
            m_state.rolePermissionList = std::move(roles);
            Q_EMIT rolePermissionsChanged();
        }));
}

const StaffLogic::RolePermission *StaffSettingController::shownRole() const
{
    // The list is read by position, so role n is found at n - 1. For example, role 3 is read at
    // index 2. A role number of 0 or below, or one past the list's end, gives nullptr.
    const qsizetype index = qsizetype(m_state.selectedRole) - 1;
    return index >= 0 && index < m_state.rolePermissionList.size() ? &m_state.rolePermissionList.at(index) : nullptr;
}

void StaffSettingController::selectRole(const StaffLogic::RolePermission &role)
{
    // Only the number and name are kept, not a pointer into the list, so a reload that replaces
    // the list cannot leave the selection dangling.
    m_state.selectedRole = role.role;
    m_state.selectedRoleName = role.roleStr;
    Q_EMIT rolePermissionsChanged();
}

StaffLogic::ModulePermission *StaffSettingController::shownModule(int position)
{
    QList<StaffLogic::RolePermission> &roles = m_state.rolePermissionList;
    const qsizetype index = qsizetype(m_state.selectedRole) - 1;
    // Both the role and the module position are bounds-checked. Callers then do nothing on
    // nullptr.
    if (index < 0 || index >= roles.size() || position < 0 || position >= roles[index].modules.size())
        return nullptr;
    return &roles[index].modules[position];
}

void StaffSettingController::toggleSubFuncs(int modulePosition)
{
    // The first two modules have no expander.
    if (modulePosition < 2)
        return;
    if (StaffLogic::ModulePermission *module = shownModule(modulePosition)) {
        // showSubFuncs is client-side only and roleString does not read it, so toggling never
        // changes what is saved.
        module->showSubFuncs = !module->showSubFuncs;
        Q_EMIT rolePermissionsChanged();
    }
}

void StaffSettingController::tapModulePermission(int modulePosition)
{
    // The system administrator's rights are shown, never changed.
    if (m_state.selectedRole == 1)
        return;
    if (StaffLogic::ModulePermission *module = shownModule(modulePosition)) {
        // The module is changed in place inside m_state, so the next save sends this tap without
        // any further copy.
        StaffLogic::tapModule(*module);
        Q_EMIT rolePermissionsChanged();
    }
}

void StaffSettingController::tapFunctionPermission(int modulePosition, int funcPosition)
{
    if (m_state.selectedRole == 1)
        return;
    if (StaffLogic::ModulePermission *module = shownModule(modulePosition)) {
        StaffLogic::tapFunction(*module, funcPosition);
        Q_EMIT rolePermissionsChanged();
    }
}

void StaffSettingController::saveEmployeePermission()
{
    // Nothing is sent unless the list is the five roles 1 to 5 in order. A partial or reordered
    // list would save one role's ticks under another.
    const std::optional<QString> roleString = StaffLogic::roleString(m_state.rolePermissionList);
    if (!roleString) {
        Feedback::warning(QStringLiteral("角色权限数据不完整，请刷新后再保存"));
        return;
    }
    sendCommand(QStringLiteral("savePermission"), QStringLiteral("/setting/save_role_permission"),
        {{QStringLiteral("roleString"), *roleString}});
}
