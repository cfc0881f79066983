#include "router/route_rules.h"

namespace RouteRules {

namespace {

// A stored value counts as nothing when it is the empty text (how the store
// answers for a missing key) or absent altogether.
bool nothingStored(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}

} // namespace

const QList<Route> &routes()
{
    static const QList<Route> list {
        {QStringLiteral("/resetPwd"), QStringLiteral("resetPwd"), Screen::ResetPassword},
        {QStringLiteral("/login"), QStringLiteral("login"), Screen::Login},
        {QStringLiteral("/home"), QStringLiteral("home"), Screen::Shell},
        {QStringLiteral("/booking"), QStringLiteral("booking"), Screen::Shell},
        {QStringLiteral("/member"), QStringLiteral("member"), Screen::Shell},
        {QStringLiteral("/statement"), QStringLiteral("statement"), Screen::Shell},
        {QStringLiteral("/finance"), QStringLiteral("finance"), Screen::Shell},
        {QStringLiteral("/setting"), QStringLiteral("setting"), Screen::Shell},
    };
    return list;
}

std::optional<Route> match(const QString &location)
{
    for (const Route &route : routes()) {
        if (route.path.compare(location, Qt::CaseInsensitive) == 0)
            return route;
    }
    return std::nullopt;
}

std::optional<QString> loginGuard(const QJsonValue &loginStatus)
{
    if (nothingStored(loginStatus))
        return std::nullopt;
    // Only a stored true counts as signed in; anything else stays here.
    if (loginStatus.isBool() && loginStatus.toBool())
        return QStringLiteral("/home");
    return std::nullopt;
}

std::optional<QString> homeGuard(const QJsonValue &loginStatus)
{
    if (nothingStored(loginStatus))
        return QStringLiteral("/login");
    return std::nullopt;
}

std::optional<Route> resolve(const QString &location, const std::function<QJsonValue()> &readLoginStatus)
{
    std::optional<Route> route = match(location);
    // The two guards cannot send a location back and forth (each only
    // redirects on a value the other accepts), but stay bounded regardless.
    for (int hops = 0; route && hops < 4; ++hops) {
        std::optional<QString> next;
        if (route->path == QLatin1String("/login"))
            next = loginGuard(readLoginStatus());
        else if (route->path == QLatin1String("/home"))
            next = homeGuard(readLoginStatus());
        if (!next)
            break;
        route = match(*next);
    }
    return route;
}

} // namespace RouteRules
