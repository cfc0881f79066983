/*
 * Holds helpers for the staff settings that keep no state. They map role codes to role names and
 * back, build the employee list query and request bodies, and turn listed employee fields into
 * form text. Role codes "1" to "5" are positions in roleNames, so the order of that list is the
 * mapping. The permission helpers work on RolePermission and ModulePermission values:
 * readRolePermissions builds them from JSON, keepFolds carries the fold state across reloads,
 * tapModule and tapFunction keep a module's status in step with its funcs, and roleString flattens
 * roles 2 to 5 into text.
 */
#include "pages/primary/setting/staff_logic.h"

#include "tools/code_utils.h"

#include <climits>

namespace StaffLogic {

const QStringList &roleNames()
{
    static const QStringList names = {QStringLiteral("系统管理员"), QStringLiteral("店长"), QStringLiteral("前台"),
        QStringLiteral("老师/教练"), QStringLiteral("财务")};
    return names;
}

namespace {

// The position of a role code "1" to "5", or -1.
int rolePosition(const QString &code)
{
    // This is an exact text comparison, so "01" or " 1" gives -1.
    for (int i = 0; i < 5; ++i) {
        if (code == QString::number(i + 1))
            return i;
    }
    return -1;
}

} // namespace

QString roleCellText(const QString &code)
{
    const int position = rolePosition(code);
    // Any code outside "1" to "5" shows as "--".
    return position < 0 ? QStringLiteral("--") : roleNames().at(position);
}

QString roleFormName(const QString &code)
{
    const int position = rolePosition(code);
    // Codes "1" to "4" give their own names. "5" and any unknown code both give the name at
    // position 4.
    return position < 0 || position > 3 ? roleNames().at(4) : roleNames().at(position);
}

int roleNumber(const QString &name)
{
    const qsizetype position = roleNames().indexOf(name);
    // The first four names give 1 to 4. Anything else, the fifth name or an empty label included,
    // gives 5. For example, "前台" gives 3 and "" gives 5.
    return position >= 0 && position < 4 ? int(position) + 1 : 5;
}

QString roleDialogCode(const QString &name)
{
    const qsizetype position = roleNames().indexOf(name);
    return position < 0 ? QString() : QString::number(position + 1);
}

QStringList roleDialogChoices()
{
    // The dialog offers every name except the first.
    return roleNames().mid(1);
}

FormData employeeListQuery(const EmployeeList &list)
{
    return {
        {QStringLiteral("page"), list.page()},
        {QStringLiteral("pageSize"), list.pageSize()},
        {QStringLiteral("status"), list.filter().status},
        {QStringLiteral("roleId"), list.filter().roleId},
        {QStringLiteral("departmentId"), list.filter().departmentId},
        {QStringLiteral("search"), list.searchInput.text()},
    };
}

QString switchedEmployeeStatus(const QString &statusId)
{
    // "0", an empty status and any other text all become "1".
    return statusId == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
}

QString avatarImage(int index)
{
    // The index is zero-based and the file numbers start at 1, so index 0 gives avatar1.png.
    return QStringLiteral("assets/images/avatar%1.png").arg(index + 1);
}

int avatarIndexFor(const QString &icon, int current)
{
    if (icon.isEmpty())
        return kNoAvatar;
    // The first digit from 1 to 5 found anywhere in the icon wins, lowest first. An icon holding
    // both "1" and "3" gives 0.
    for (int digit = 1; digit <= 5; ++digit) {
        if (icon.contains(QChar(u'0' + digit)))
            return digit - 1;
    }
    return current;
}

QString editAvatarShown(const QString &editAvatar, const QString &listedIcon)
{
    if (editAvatar != kAvatarPlaceholder)
        return editAvatar;
    // A chosen avatar wins. Otherwise the listed icon is used, or the placeholder when that is
    // empty.
    return listedIcon.isEmpty() ? kAvatarPlaceholder : listedIcon;
}

QString birthdayCell(const EmployeeModel &employee)
{
    // Month "00" stands for no birthday. Otherwise the cell shows month, "-", day.
    return employee.birthMonth == QLatin1String("00") ? QStringLiteral("--")
                                                      : employee.birthMonth + u'-' + employee.birthDay;
}

QString birthdayText(const EmployeeModel &employee)
{
    return employee.birthMonth == QLatin1String("00") ? QString() : employee.birthMonth + u'-' + employee.birthDay;
}

int genderOf(const QString &gender)
{
    bool ok = false;
    const int value = gender.toInt(&ok);
    // A gender that is not a number falls back to 1.
    return ok ? value : 1;
}

QString joinDateText(const QString &joinDate)
{
    // Only the first ten characters are kept. The text "null", or anything shorter than ten
    // characters, gives empty.
    return joinDate == QLatin1String("null") || joinDate.size() < 10 ? QString() : joinDate.left(10);
}

namespace {

// "birthdayMonth": before the first "-"; "birthdayDay": after the last.
QString birthdayMonth(const QString &birthday)
{
    // section splits at "-": "03-15" gives "03" here and "15" below. Text with no "-" gives the
    // whole text to both.
    return birthday.isEmpty() ? QString() : birthday.section(u'-', 0, 0);
}

QString birthdayDay(const QString &birthday)
{
    return birthday.isEmpty() ? QString() : birthday.section(u'-', -1);
}

} // namespace

FormData createEmployeeBody(const EmployeeForm &form, const QString &icon)
{
    return {
        {QStringLiteral("icon"), icon},
        {QStringLiteral("name"), form.name},
        {QStringLiteral("gender"), form.gender},
        {QStringLiteral("mobile"), form.mobile},
        {QStringLiteral("birthdayMonth"), birthdayMonth(form.birthday)},
        {QStringLiteral("birthdayDay"), birthdayDay(form.birthday)},
        {QStringLiteral("email"), form.email},
        {QStringLiteral("password"), generateMD5(form.password)},
        {QStringLiteral("joinDate"), form.joinDate},
        {QStringLiteral("department"), form.departmentId},
        {QStringLiteral("roleId"), roleNumber(form.roleLabel)},
    };
}

FormData editEmployeeBody(
    const EmployeeForm &form, const EmployeeModel &listed, const QString &editAvatar, const QString &statusId)
{
    // By text equality alone: typed back to the listed value, it is the
    // listed value that goes.
    const QString password = form.password == listed.password ? listed.password : generateMD5(form.password);
    return {
        {QStringLiteral("id"), listed.employeeId},
        {QStringLiteral("name"), form.name},
        {QStringLiteral("gender"), form.gender},
        {QStringLiteral("icon"), editAvatar != kAvatarPlaceholder ? editAvatar : listed.employeeIcon},
        {QStringLiteral("mobile"), form.mobile},
        {QStringLiteral("birthdayMonth"), birthdayMonth(form.birthday)},
        {QStringLiteral("birthdayDay"), birthdayDay(form.birthday)},
        {QStringLiteral("email"), form.email},
        {QStringLiteral("password"), password},
        {QStringLiteral("joinDate"), form.joinDate},
        {QStringLiteral("department"), form.departmentId},
        {QStringLiteral("statusId"), statusId},
        {QStringLiteral("roleId"), roleNumber(form.roleLabel)},
    };
}

// ---- role permissions ----

namespace {

int wholeNumber(const std::optional<JsonView> &value)
{
    // A missing or non-integer value, or one outside int range, reads as 0.
    if (!value || !value->isInteger())
        return 0;
    const std::int64_t number = value->toInt64();
    return number < INT_MIN || number > INT_MAX ? 0 : int(number);
}

// A status comes as a number or as a numeric text.
int statusNumber(const std::optional<JsonView> &value)
{
    // JsonUtils::wholeNumber accepts both a number and numeric text. Anything it rejects, or
    // anything outside int range, reads as 0.
    const std::optional<std::int64_t> number = value ? JsonUtils::wholeNumber(*value) : std::nullopt;
    return !number || *number < INT_MIN || *number > INT_MAX ? 0 : int(*number);
}

QList<JsonView> elements(const std::optional<JsonView> &list)
{
    QList<JsonView> out;
    // A missing or non-array value yields an empty list, so the loops over it do nothing.
    if (list && list->isArray()) {
        for (const JsonView element : *list)
            out.append(element);
    }
    return out;
}

} // namespace

QList<RolePermission> readRolePermissions(const JsonView &list)
{
    QList<RolePermission> roles;
    if (!list.isArray())
        return roles;
    for (const JsonView roleMap : list) {
        // A non-object entry still adds a role with default values, so each later role keeps its
        // position and therefore its name.
        RolePermission role;
        if (roleMap.isObject()) {
            role.role = wholeNumber(roleMap.find("role"));
            for (const JsonView moduleMap : elements(roleMap.find("modules"))) {
                if (!moduleMap.isObject())
                    continue;
                ModulePermission module;
                module.module = wholeNumber(moduleMap.find("module"));
                module.status = statusNumber(moduleMap.find("status"));
                for (const JsonView funcMap : elements(moduleMap.find("funcs"))) {
                    if (funcMap.isObject())
                        module.funcs.append({wholeNumber(funcMap.find("func")), statusNumber(funcMap.find("status"))});
                }
                role.modules.append(module);
            }
        }
        // Names go by position; a sixth role and beyond has none.
        role.roleStr = roles.size() < roleNames().size() ? roleNames().at(roles.size()) : QString();
        roles.append(role);
    }
    return roles;
}

void keepFolds(QList<RolePermission> &roles, const QList<RolePermission> &before)
{
    // Each new module takes showSubFuncs from the old module with the same role and module
    // numbers. When there are duplicates, the last match wins. Modules with no match keep their
    // default.
    for (RolePermission &role : roles) {
        for (const RolePermission &was : before) {
            if (was.role != role.role)
                continue;
            for (ModulePermission &module : role.modules) {
                for (const ModulePermission &open : was.modules) {
                    if (open.module == module.module)
                        module.showSubFuncs = open.showSubFuncs;
                }
            }
        }
    }
}

QString moduleLabel(int module)
{
    static const QStringList labels = {QStringLiteral("首页"), QStringLiteral("订场"), QStringLiteral("会员"),
        QStringLiteral("报表"), QStringLiteral("财务"), QStringLiteral("设置")};
    // Modules 1 to 6 have labels; any other number gives empty.
    return module >= 1 && module <= 6 ? labels.at(module - 1) : QString();
}

QString functionLabel(int func)
{
    switch (func) {
    case 301:
        return QStringLiteral("客户");
    case 302:
        return QStringLiteral("会员卡");
    case 303:
        return QStringLiteral("卡种");
    case 401:
        return QStringLiteral("卡操作报表");
    case 402:
        return QStringLiteral("订场报表");
    case 501:
        return QStringLiteral("营业统计");
    case 502:
        return QStringLiteral("收支明细");
    case 601:
        return QStringLiteral("场馆设置");
    case 602:
        return QStringLiteral("员工设置");
    case 603:
        return QStringLiteral("支付设置");
    case 604:
        return QStringLiteral("我的场馆");
    default:
        // Any code not listed has no label.
        return QString();
    }
}

TickState moduleTick(const ModulePermission &module)
{
    if (module.status == 1)
        return TickState::Checked;
    if (module.status == 0)
        return TickState::Unchecked;
    // Only 1 and 0 are definite. Every other status, including the 3 that tapFunction sets, shows
    // as mixed.
    return TickState::Mixed;
}

void tapModule(ModulePermission &module)
{
    // A mixed module goes to 1, like an unticked one, and all of its funcs follow its new status.
    module.status = module.status == 1 ? 0 : 1;
    for (FunctionPermission &func : module.funcs)
        func.status = module.status;
}

void tapFunction(ModulePermission &module, int index)
{
    if (index < 0 || index >= module.funcs.size())
        return;
    FunctionPermission &func = module.funcs[index];
    func.status = func.status == 1 ? 0 : 1;
    bool someOn = false;
    bool someOff = false;
    for (const FunctionPermission &each : std::as_const(module.funcs)) {
        someOn = someOn || each.status == 1;
        someOff = someOff || each.status == 0;
    }
    // For example, funcs at [1, 0] make the module 3, [1, 1] make it 1, and [0, 0] make it 0. A
    // func status other than 0 or 1 counts as neither.
    module.status = someOn ? (someOff ? 3 : 1) : 0;
}

std::optional<QString> roleString(const QList<RolePermission> &roles)
{
    // This needs exactly five roles, numbered 1 to 5 in order, each with at least one module.
    // Otherwise the result is nullopt.
    if (roles.size() != 5)
        return std::nullopt;
    for (qsizetype i = 0; i < roles.size(); ++i) {
        if (roles.at(i).role != i + 1 || roles.at(i).modules.isEmpty())
            return std::nullopt;
    }
    QStringList groups;
    // Role 1 is skipped. For example, module 3 at status 3 with funcs 301 on and 302 off gives
    // "3-3,301-1,302-0", and the groups of roles 2 to 5 are joined by "&".
    for (qsizetype i = 1; i < roles.size(); ++i) {
        QStringList entries;
        for (const ModulePermission &module : roles.at(i).modules) {
            entries.append(QString::number(module.module) + u'-' + QString::number(module.status));
            for (const FunctionPermission &func : module.funcs)
                entries.append(QString::number(func.func) + u'-' + QString::number(func.status));
        }
        groups.append(entries.join(u','));
    }
    return groups.join(u'&');
}

} // namespace StaffLogic
