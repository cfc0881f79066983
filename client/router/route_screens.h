#pragma once

#include "router/route_rules.h"

class QWidget;

// The one place that says which widget each route shows. Each factory
// returns a new screen, owned by the caller; the screen's object name
// ("loginScreen", "resetPasswordScreen", "shellScreen") is how tests and
// the router recognise it, so keep it when a factory body changes.
namespace RouteScreens {

QWidget *makeLoginScreen();
QWidget *makeResetPasswordScreen();
QWidget *makeShellScreen();

QWidget *make(RouteRules::Screen screen);

} // namespace RouteScreens
