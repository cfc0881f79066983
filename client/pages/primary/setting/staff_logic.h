#pragma once

#include "api/form_data.h"
#include "common/json.h"
#include "model/employee_model.h"
#include "session/paged_list.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The staff tab's pure rules: role names and codes, the employee forms'
// fills and request bodies, avatars, and the role-permission matrix with the
// text that saves it.
namespace StaffLogic {

// "系统管理员", "店长", "前台", "老师/教练", "财务" for the codes "1" to "5".
const QStringList &roleNames();
// The table cell of a role code: its name, "--" for a code outside "1" to "5".
QString roleCellText(const QString &code);
// The name the edit form and the role dialog show: the first four by code,
// "财务" for any other code.
QString roleFormName(const QString &code);
// The add and edit requests' "roleId": 1 to 4 for the first four names, 5
// for any other text.
int roleNumber(const QString &name);
// The role dialog's "roleId": "1" to "5" for the five names, "" otherwise.
QString roleDialogCode(const QString &name);
// The names the role dialog offers: every role but the system administrator.
QStringList roleDialogChoices();

// What the status switch asks for: "0" when the row is on ("1"), else "1".
QString switchedEmployeeStatus(const QString &statusId);

// Avatars: tile i (0 to 4) stands for "assets/images/avatar<i+1>.png"; 10
// marks none.
inline constexpr int kNoAvatar = 10;
inline const QString kAvatarPlaceholder = QStringLiteral("assets/images/upload_avatar.png");
QString avatarImage(int index);
// The tile marked when the edit form opens on `icon`: none for "", else the
// first of the digits 1 to 5 that the name holds; `current` when it holds
// none of them.
int avatarIndexFor(const QString &icon, int current);
// What the edit form's avatar row shows.
QString editAvatarShown(const QString &editAvatar, const QString &listedIcon);

// The 生日 cell: "--" for month "00", else "MM-DD".
QString birthdayCell(const EmployeeModel &employee);
// The form's birthday: "" for month "00", else "MM-DD".
QString birthdayText(const EmployeeModel &employee);
// The form's gender from a listed one: the whole number it is, 1 for a text
// that is none.
int genderOf(const QString &gender);
// The form's join date: the first ten characters, or "" for "null" or a
// shorter text (which holds no whole date).
QString joinDateText(const QString &joinDate);

// The employee list's filters: the face of each select and the code it
// sends ("" for every one).
struct EmployeeListFilter {
    QString statusLabel;
    QString status;
    QString roleLabel;
    QString roleId;
    QString departmentLabel;
    QString departmentId;
};
using EmployeeList = PagedList<EmployeeModel, EmployeeListFilter>;
// "/setting/get_employee_list" for the page, filters and search of `list`.
FormData employeeListQuery(const EmployeeList &list);

// What the forms' 部门 row shows while there is no department: a link.
inline const QString kNoDepartmentLink = QStringLiteral("暂无可用，前往添加/设置");

// The two forms as their fields hold them.
struct EmployeeForm {
    QString name;
    int gender = 1;
    QString mobile;
    QString birthday;
    QString email;
    QString password;
    QString joinDate;
    QString departmentId;
    QString roleLabel;
};

// "/setting/create_employee": the password as its digest.
FormData createEmployeeBody(const EmployeeForm &form, const QString &icon);
// "/setting/edit_employee_info" for `listed`: the avatar chosen (or the
// listed one while the placeholder stands), and the listed password value
// unchanged while the field still equals it, else the digest of the field.
FormData editEmployeeBody(
    const EmployeeForm &form, const EmployeeModel &listed, const QString &editAvatar, const QString &statusId);

// ---- role permissions ----

struct FunctionPermission {
    int func = 0;
    int status = 0;
};

struct ModulePermission {
    int module = 0;
    int status = 0;
    QList<FunctionPermission> funcs;
    // Client-side only: the function line is shown.
    bool showSubFuncs = false;
};

struct RolePermission {
    int role = 0;
    // Client-side only: the role's name by its position.
    QString roleStr;
    QList<ModulePermission> modules;
};

// The reply's list as records, each role named by position, every module
// folded; values that are not whole numbers read as 0.
QList<RolePermission> readRolePermissions(const JsonView &list);
// A reload of `roles` keeps what `before` showed open: each module of a role
// open as the same module of the same role was.
void keepFolds(QList<RolePermission> &roles, const QList<RolePermission> &before);
// The label of a module ("" outside 1 to 6) and of a function ("" for an
// unknown code).
QString moduleLabel(int module);
QString functionLabel(int func);

enum class TickState { Unchecked, Checked, Mixed };
TickState moduleTick(const ModulePermission &module);

// A tap on a module: on when it was not (mixed included), off when it was;
// its functions follow.
void tapModule(ModulePermission &module);
// A tap on a function; its module then says whether all, some or none of
// its functions are on.
void tapFunction(ModulePermission &module, int index);

// The "roleString" of roles 2 to 5 ("1-1,3-3,301-1,...&...&...&..."), or
// nothing unless `roles` are the five roles 1 to 5 in order, each with its
// modules: anything else would save one role's ticks as another's.
std::optional<QString> roleString(const QList<RolePermission> &roles);

} // namespace StaffLogic
