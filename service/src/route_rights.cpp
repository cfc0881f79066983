#include "route_rights.h"

#include "reply_error.h"
#include "service_context.h"

#include <QHash>
#include <QSqlQuery>

namespace booking {

namespace {

using Rights = QList<RouteRight>;

// Paths whose rights are not simply their section's module: the reads that
// several sections share, and the commands of one tab inside a section.
const QHash<QString, Rights> &pathRights()
{
    static const QHash<QString, Rights> table = [] {
        QHash<QString, Rights> rights;
        const auto put = [&rights](std::initializer_list<const char *> paths, const Rights &anyOf) {
            for (const char *path : paths)
                rights.insert(QString::fromLatin1(path), anyOf);
        };
        // The shell loads both caches for every role.
        put({"/setting/get_payment_pattern", "/member/get_card_type_list"}, {});
        // Booking reads projects, grounds and the member picker's customers.
        put({"/setting/get_project", "/setting/get_venue_list"}, {{2}, {6, 601}});
        put({"/member/get_customer_list"}, {{2}, {3, 301}});
        // The finance page draws the dashboard's trend too.
        put({"/home/range_report"}, {{1}, {5, 501}});
        put({"/member/get_customer_info", "/member/edit_customer_info", "/member/delete_customer",
                "/member/create_member"},
            {{3, 301}});
        put({"/member/get_customer_card_list", "/member/open_card", "/member/recharge_card", "/member/extend_card",
                "/member/return_card", "/member/edit_account", "/member/delete_customer_card"},
            {{3, 302}});
        put({"/member/create_card_type", "/member/edit_card_type", "/member/edit_card_type_status"}, {{3, 303}});
        put({"/statement/get_issuing_card_list", "/statement/get_recharge_card_list",
                "/statement/get_account_changed_list", "/statement/get_extend_card_list",
                "/statement/get_return_card_list", "/statement/cancel_extend"},
            {{4, 401}});
        put({"/statement/get_booking_statement_list", "/statement/cancel_consume"}, {{4, 402}});
        put({"/finance/business_data", "/finance/income_element", "/finance/venue_rank"}, {{5, 501}});
        put({"/finance/get_bill_list"}, {{5, 502}});
        put({"/setting/create_project", "/setting/create_venue", "/setting/update_ground", "/setting/remove_ground",
                "/setting/get_rules_list", "/setting/create_rules", "/setting/delete_rules",
                "/setting/get_template_list", "/setting/create_template", "/setting/delete_template"},
            {{6, 601}});
        put({"/setting/get_employee_list", "/setting/create_employee", "/setting/edit_employee_info",
                "/setting/edit_employee_role", "/setting/edit_employee_status", "/setting/get_role_permission",
                "/setting/get_department_list", "/setting/create_department", "/setting/edit_department",
                "/setting/delete_department"},
            {{6, 602}});
        put({"/setting/create_payment_pattern", "/setting/edit_payment_status"}, {{6, 603}});
        put({"/setting/get_org_info", "/setting/edit_org_info"}, {{6, 604}});
        return rights;
    }();
    return table;
}

} // namespace

RouteRights routeRights(const QString &path)
{
    // What every role may do is the system administrator's to decide: a role
    // that manages staff would otherwise grant itself every right.
    if (path == u"/setting/save_role_permission")
        return {{}, true};
    const auto listed = pathRights().constFind(path);
    if (listed != pathRights().cend())
        return {*listed};
    static const QList<std::pair<QString, int>> sections = {
        {QStringLiteral("/home/"), 1},
        {QStringLiteral("/booking/"), 2},
        {QStringLiteral("/member/"), 3},
        {QStringLiteral("/statement/"), 4},
        {QStringLiteral("/finance/"), 5},
        {QStringLiteral("/setting/"), 6},
    };
    for (const auto &[prefix, module] : sections) {
        if (path.startsWith(prefix))
            return {{{module}}};
    }
    return {{}, true};
}

void checkRouteRight(const RequestContext &context, const QString &path)
{
    const int role = context.db()
                         .scalar(QStringLiteral("SELECT role FROM employees WHERE id = :id AND org_id = :org"),
                             {{"id", context.employeeId}, {"org", context.orgId}})
                         .toInt();
    if (role == 1)
        return;
    const RouteRights rights = routeRights(path);
    const ReplyError refused {CodeForbidden, QStringLiteral("没有该功能的权限")};
    if (rights.administratorOnly)
        throw refused;
    if (rights.anyOf.isEmpty())
        return;
    for (const RouteRight &right : rights.anyOf) {
        // A module is open while any part of it is (status 1 or 3); a
        // function while its own row allows it.
        const QVariant status = context.db().scalar(
            QStringLiteral("SELECT status FROM role_permissions WHERE org_id = :org AND role = :role "
                           "AND module = :module AND func = :func"),
            {{"org", context.orgId}, {"role", role}, {"module", right.module}, {"func", right.func}});
        if (status.isValid() && status.toInt() != 0)
            return;
    }
    throw refused;
}

} // namespace booking
