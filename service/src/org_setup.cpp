/*
 * Seeds and reads each staff role's module permissions for one organisation, and builds substring
 * LIKE patterns. Seeding writes one row per role and module with func 0, standing for the module
 * itself, plus one row per function. Each function row carries the module's status. roleModules
 * later reads back only the func-0 rows, so those rows decide which modules a role sees.
 */
#include "service_context.h"
#include "staff_rules.h"

#include <QStringList>

namespace booking {

namespace {

// Modules each staff role starts with: 1 system administrator and 2 manager
// everything, 3 front desk home, booking and members, 4 coach home and
// booking, 5 finance home, statements and finance.
QList<int> defaultModules(int role)
{
    switch (role) {
    case 1:
    case 2:
        return {1, 2, 3, 4, 5, 6};
    case 3:
        return {1, 2, 3};
    case 4:
        return {1, 2};
    default:
        // Any role other than 1 to 4 lands here.
        return {1, 4, 5};
    }
}

} // namespace

QString likePattern(const QString &words)
{
    QString escaped = words;
    // Backslashes are doubled first, so the escapes added next are not doubled again. For example,
    // "50%_off" becomes "%50\%\_off%".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

void seedRolePermissions(const ServiceDatabase &db, qint64 orgId)
{
    for (int role = 1; role <= 5; ++role) {
        const QList<int> allowed = defaultModules(role);
        for (const StaffRules::ModuleFunctions &module : StaffRules::permissionModules()) {
            const int status = allowed.contains(module.module) ? 1 : 0;
            // This row stands for the module as a whole; roleModules reads only these rows.
            db.run(QStringLiteral("INSERT INTO role_permissions (org_id, role, module, func, status) "
                                  "VALUES (:org, :role, :module, 0, :status)"),
                {{"org", orgId}, {"role", role}, {"module", module.module}, {"status", status}});
            // Each function is seeded with its module's status, so a role starts with all of a
            // module's functions or none of them.
            for (int function : module.functions) {
                db.run(QStringLiteral("INSERT INTO role_permissions (org_id, role, module, func, status) "
                                      "VALUES (:org, :role, :module, :func, :status)"),
                    {{"org", orgId}, {"role", role}, {"module", module.module}, {"func", function},
                        {"status", status}});
            }
        }
    }
}

QString roleModules(const ServiceDatabase &db, qint64 orgId, int role)
{
    // The system administrator's modules are fixed, whatever is stored.
    if (role == 1)
        return QStringLiteral("1,2,3,4,5,6");
    // The module ids are joined in ascending order, e.g. "1,2,3". A role with no enabled module
    // gives "".
    QSqlQuery query = db.run(QStringLiteral("SELECT module FROM role_permissions WHERE org_id = :org AND role = :role "
                                            "AND func = 0 AND status <> 0 ORDER BY module"),
        {{"org", orgId}, {"role", role}});
    QStringList list;
    while (query.next())
        list.append(query.value(0).toString());
    return list.join(QLatin1Char(','));
}

} // namespace booking
