#pragma once

#include "gui/window_driver.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "session/controller_registry.h"

#include <QString>
#include <QTest>

// Signs in on the window's sign-in screen as a person would: account,
// password and the captcha shown, then Enter; returns once the shell is up.
// A failure fails the calling test (check QTest::currentTestFailed()).
inline void signInOnScreen(const WindowDriver &ui, const QString &account, const QString &password)
{
    QTRY_VERIFY(ui.find("loginCard"));
    auto *login = ControllerRegistry::find<LoginController>();
    QVERIFY(login);
    login->clearInput();
    QVERIFY(ui.type("loginAccount", account));
    QVERIFY(ui.type("loginPassword", password));
    QVERIFY(ui.type("loginCode", login->captchaController.code()));
    QTest::keyClick(ui.editor("loginCode"), Qt::Key_Return);
    QTRY_COMPARE(Router::instance().location(), QStringLiteral("/home"));
    QTRY_VERIFY(ui.find<NavigationPage>("shellScreen"));
}
