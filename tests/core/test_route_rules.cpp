/*
 * Checks the route rules through Qt's data-driven tests, where each `_data` slot fills a table and
 * its partner reads one row at a time with QFETCH. `match` must accept a location in any letter
 * case and give back the canonical path and the screen to show. `loginGuard` and `homeGuard` turn
 * a stored sign-in value into a redirect or into no redirect. `resolve` puts matching and guarding
 * together and reads the stored value through a callback passed to it.
 */
#include "router/route_rules.h"

#include <QObject>
#include <QTest>

using RouteRules::Screen;

class TestRouteRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchIgnoresCase_data();
    void matchIgnoresCase();
    void guards_data();
    void guards();
    void resolveFollowsGuards_data();
    void resolveFollowsGuards();
};

void TestRouteRules::matchIgnoresCase_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("path");
    // The screen column holds the enum as an int, a type QTest columns take without the enum being
    // registered, and matchIgnoresCase casts the result the same way before comparing.
    QTest::addColumn<int>("screen");
    // These three rows differ only in case, and each of them must come back as the one canonical
    // path "/resetPwd".
    QTest::addRow("reset as written") << "/resetPwd"
                                      << "/resetPwd" << int(Screen::ResetPassword);
    QTest::addRow("reset in lower case") << "/resetpwd"
                                         << "/resetPwd" << int(Screen::ResetPassword);
    QTest::addRow("reset in capitals") << "/RESETPWD"
                                       << "/resetPwd" << int(Screen::ResetPassword);
    QTest::addRow("login") << "/Login"
                           << "/login" << int(Screen::Login);
    // Booking and setting both map to the Shell screen, not to a screen of their own.
    QTest::addRow("booking shows the shell") << "/booking"
                                             << "/booking" << int(Screen::Shell);
    QTest::addRow("setting in capitals shows the shell") << "/SETTING"
                                                         << "/setting" << int(Screen::Shell);
}

void TestRouteRules::matchIgnoresCase()
{
    QFETCH(QString, location);
    QFETCH(QString, path);
    QFETCH(int, screen);
    const auto route = RouteRules::match(location);
    QVERIFY(route.has_value());
    QCOMPARE(route->path, path);
    QCOMPARE(int(route->screen), screen);
}

void TestRouteRules::guards_data()
{
    QTest::addColumn<QJsonValue>("stored");
    // The guards give no redirect as an empty optional, and guards() turns that into an empty
    // string with value_or before comparing.
    QTest::addColumn<QString>("fromLogin"); // "" = stays
    QTest::addColumn<QString>("fromHome");
    // Only a stored true sends the login page to "/home". Only an empty string or an undefined
    // value sends home to "/login". A stored false, or the text "true", leaves both pages where
    // they are.
    QTest::addRow("nothing stored") << QJsonValue(QString()) << ""
                                    << "/login";
    QTest::addRow("signed in") << QJsonValue(true) << "/home"
                               << "";
    QTest::addRow("signed out") << QJsonValue(false) << ""
                                << "";
    QTest::addRow("missing value") << QJsonValue(QJsonValue::Undefined) << ""
                                   << "/login";
    QTest::addRow("a text that is not a boolean") << QJsonValue(QStringLiteral("true")) << ""
                                                  << "";
}

void TestRouteRules::guards()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, fromLogin);
    QFETCH(QString, fromHome);
    QCOMPARE(RouteRules::loginGuard(stored).value_or(QString()), fromLogin);
    QCOMPARE(RouteRules::homeGuard(stored).value_or(QString()), fromHome);
}

void TestRouteRules::resolveFollowsGuards_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("shown"); // "" = no route
    QTest::addRow("first start stays on sign-in") << "/login" << QJsonValue(QString()) << "/login";
    QTest::addRow("never signed out goes to the shell") << "/login" << QJsonValue(true) << "/home";
    QTest::addRow("after sign-out stays on sign-in") << "/login" << QJsonValue(false) << "/login";
    QTest::addRow("home without sign-in goes to sign-in") << "/home" << QJsonValue(QString()) << "/login";
    QTest::addRow("home after sign-out stays") << "/home" << QJsonValue(false) << "/home";
    QTest::addRow("booking is not guarded") << "/booking" << QJsonValue(QString()) << "/booking";
    QTest::addRow("reset is not guarded") << "/resetpwd" << QJsonValue(true) << "/resetPwd";
    // An unknown location matches nothing, so resolve gives no route; the test compares that as an
    // empty string.
    QTest::addRow("unknown location") << "/nowhere" << QJsonValue(true) << "";
}

void TestRouteRules::resolveFollowsGuards()
{
    QFETCH(QString, location);
    QFETCH(QJsonValue, stored);
    QFETCH(QString, shown);
    // Counts how often resolve calls the reader lambda, so the test can cap the number of reads of
    // the stored value at two for any row.
    int reads = 0;
    const auto route = RouteRules::resolve(location, [&] {
        ++reads;
        return stored;
    });
    // When there is no route, an empty QString stands in so it can be compared with the "" rows.
    QCOMPARE(route ? route->path : QString(), shown);
    QVERIFY(reads <= 2);
}

// The rules are plain functions, so the runner builds no application object.
QTEST_APPLESS_MAIN(TestRouteRules)
#include "test_route_rules.moc"
