#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Which screen a location shows, and where the two guards send it. Pure
// rules, kept apart from the widgets so they can be checked alone.
namespace RouteRules {

enum class Screen { ResetPassword, Login, Shell };

struct Route {
    QString path; // as the router holds it, e.g. "/resetPwd"
    QString name; // "" for the shell's parent route
    Screen screen;
};

// The routes in the order the router holds them; the shell's six children
// all show the shell.
const QList<Route> &routes();

inline const QString kInitialLocation = QStringLiteral("/login");

// The route whose path equals `location` regardless of letter case.
std::optional<Route> match(const QString &location);

// The "/login" guard: "" (nothing stored) or false stays, true goes on to
// "/home". Answers the location to go on to, or nothing to stay.
std::optional<QString> loginGuard(const QJsonValue &loginStatus);
// The "/home" guard: nothing stored goes to "/login"; true or false stays.
std::optional<QString> homeGuard(const QJsonValue &loginStatus);

// Matches `location` and follows the guards, reading "login_status" with
// `readLoginStatus` (StorageUtils::getData in the program). Answers the
// route that ends up shown, or nothing for a location no route matches.
std::optional<Route> resolve(const QString &location, const std::function<QJsonValue()> &readLoginStatus);

} // namespace RouteRules
