/*
 * Turns each RouteRules::Screen into a newly constructed page with no parent; the router places it
 * in its screen area.
 */
#include "router/route_screens.h"

#include "pages/secondary/login/login_page.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "pages/secondary/password/reset_password_view.h"

#include <QWidget>

namespace RouteScreens {

QWidget *makeLoginScreen()
{
    return new LoginPage;
}

QWidget *makeResetPasswordScreen()
{
    return new ResetPasswordPage;
}

QWidget *makeShellScreen()
{
    return new NavigationPage;
}

QWidget *make(RouteRules::Screen screen)
{
    switch (screen) {
    case RouteRules::Screen::ResetPassword:
        return makeResetPasswordScreen();
    case RouteRules::Screen::Login:
        return makeLoginScreen();
    case RouteRules::Screen::Shell:
        // Shell breaks out so the return after the switch also serves any value outside the enum,
        // leaving no path without a result.
        break;
    }
    return makeShellScreen();
}

} // namespace RouteScreens
