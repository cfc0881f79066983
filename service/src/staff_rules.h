#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace booking {

// The rules of the staff commands that need no database, so that each can be
// checked on its own.
namespace StaffRules {

// "" (no avatar) or one of the five application avatars.
bool isAvatar(const QString &icon);
// Eleven digits starting with 1 and then 3 to 9.
bool isMobile(const QString &text);
// A calendar date "yyyy-MM-dd".
bool isDate(const QString &text);
// A month and a day as the forms send them: both "" for none (0, 0), or a
// day that some year has (29 February included).
std::optional<std::pair<int, int>> birthday(const QString &month, const QString &day);

// One stored permission row: a module (func 0) or one of its functions.
struct PermissionEntry {
    int module;
    int func;
    int status;
};

// The modules and their functions, in display order: what a saved set of
// permissions must name, and what a new organisation's roles are seeded with.
struct ModuleFunctions {
    int module;
    QList<int> functions;
};
const QList<ModuleFunctions> &permissionModules();

// The permissions of roles 2 to 5 as "/setting/save_role_permission" sends
// them: four groups joined by "&", each the six modules as "module-status"
// (0, 1 or 3), every module followed by each of its own functions as
// "func-status" (0 or 1), all joined by ",". A module's status must agree
// with its functions (1 all, 0 none, 3 some). Nothing for anything else.
std::optional<QList<QList<PermissionEntry>>> parseRoleString(const QString &text);

} // namespace StaffRules

} // namespace booking
