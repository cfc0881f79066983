#pragma once

#include <QList>
#include <QString>

namespace booking {

struct RequestContext;

// What a signed-in employee's role must allow for a path: one of the rights
// listed, each a module (func 0: any part of it) or one function of a module.
// The system administrator holds every right; the other roles what the
// organisation's role permissions give them.
struct RouteRight {
    int module;
    int func = 0;
};

// The rights that open `path`: an empty list opens it to every signed-in
// employee (the shell's caches); a path of no section is the system
// administrator's alone (`administratorOnly`).
struct RouteRights {
    QList<RouteRight> anyOf;
    bool administratorOnly = false;
};
RouteRights routeRights(const QString &path);

// Throws a 403 ReplyError unless the employee of `context` may use `path`.
// Looked up at every request, so a change of role or of the role's
// permissions holds from the next request on, whatever the client shows.
void checkRouteRight(const RequestContext &context, const QString &path);

} // namespace booking
