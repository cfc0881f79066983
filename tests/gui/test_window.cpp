/*
 * Drives the main window through Qt Test: each test builds a fresh window with makeWindow(), which
 * builds it from MyProgram, shows it and waits until it is exposed, then checks its size limits,
 * frameless title buttons, start screen and routing. Router is a singleton, so its current screen
 * and location carry the state a test checks after the window is built. cleanup() deletes the
 * window and removes the stored login status, so the next test starts with no flag stored.
 * Data-driven tests pair a _data method that adds named rows with a body that fetches them by
 * column name. initTestCase() requires the secrets to load before any test runs.
 */
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "router/router.h"
#include "theme/theme_data.h"
#include "tools/secret_store.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"
#include "widget/window_buttons.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontInfo>
#include <QObject>
#include <QTest>

#include <memory>

class TestWindow : public QObject {
    Q_OBJECT
public:
    // Qt Test calls initMain before it constructs the application object, so TestEnv::isolate()
    // runs before any Qt state exists.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void windowStartsAtItsMinimum();
    void windowNeverShrinks_data();
    void windowNeverShrinks();
    void middleButtonFollowsMaximised();
    void dragStripDoubleClickMaximises();
    void buttonColoursFollowTheMouse_data();
    void buttonColoursFollowTheMouse();
    void glyphStrokesAreOnePixel_data();
    void glyphStrokesAreOnePixel();
    void buttonsSitAtTheTopEdge_data();
    void buttonsSitAtTheTopEdge();
    void startScreenFollowsLoginStatus_data();
    void startScreenFollowsLoginStatus();
    void startScreenWaitsForTheSecrets_data();
    void startScreenWaitsForTheSecrets();
    void routesIgnoreCase_data();
    void routesIgnoreCase();
    void movingInsideTheShellKeepsIt();
    void unknownRouteKeepsTheScreen();
    void textKeepsItsPixelSize();
    void screenshot();

private:
    MainWindow *makeWindow();
    // Owns the window under test; replaced in makeWindow() and cleared in cleanup(), so at most
    // one window exists at a time.
    std::unique_ptr<MainWindow> m_window;
};

// Every window below is built as in a program whose credential store has
// answered already, so that its first screen is there at once.
void TestWindow::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip every test in the class.
    QVERIFY(TestEnv::loadSecrets());
}

void TestWindow::cleanup()
{
    m_window.reset();
    // With the key gone, each test starts as on a first start, which goes to the sign-in screen
    // unless the test stores a flag.
    StorageKeys::loginStatus.remove();
}

MainWindow *TestWindow::makeWindow()
{
    // MyProgram().build() runs before reset(), so the new window is built while the previous one
    // still exists, and reset() then deletes the old one.
    m_window.reset(MyProgram().build());
    m_window->showReady();
    // Returning null instead of failing here lets each caller's QVERIFY(window) report the failure
    // in its own test.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_window.get();
}

void TestWindow::windowStartsAtItsMinimum()
{
    MainWindow *window = makeWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Korvel-订场助手"));
    // The window opens at exactly its minimum of 1366 by 768, the size the shrink rows clamp to.
    QCOMPARE(window->size(), QSize(1366, 768));
    QCOMPARE(window->minimumSize(), QSize(1366, 768));
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void TestWindow::windowNeverShrinks_data()
{
    // Each dimension is clamped to the minimum on its own: "narrower" asks for 1000x900 and gets
    // 1366x900, raising the width and keeping the height.
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("got");
    QTest::addRow("smaller both ways") << QSize(800, 600) << QSize(1366, 768);
    QTest::addRow("narrower") << QSize(1000, 900) << QSize(1366, 900);
    QTest::addRow("lower") << QSize(1500, 500) << QSize(1500, 768);
    QTest::addRow("larger") << QSize(1500, 900) << QSize(1500, 900);
}

void TestWindow::windowNeverShrinks()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, got);
    MainWindow *window = makeWindow();
    QVERIFY(window);
    window->resize(asked);
    // Polled, because a resize of a shown window can be applied later by the window system.
    QTRY_COMPARE(window->size(), got);
}

void TestWindow::middleButtonFollowsMaximised()
{
    MainWindow *window = makeWindow();
    QVERIFY(window);
    // Looked up by object name, and looked up again after the click, so the check holds even if
    // the control under that name is a different widget then.
    auto *button = window->findChild<WindowButton *>(QStringLiteral("windowMaximize"));
    QVERIFY(button);
    QCOMPARE(button->kind(), WindowButton::Kind::Maximize);
    QVERIFY(button->cursor().shape() == Qt::PointingHandCursor);

    QTest::mouseClick(button, Qt::LeftButton);
    // Maximising goes through the window system, so the state is polled.
    QTRY_VERIFY(window->isMaximized());
    auto *current = window->findChild<WindowButton *>(QStringLiteral("windowMaximize"));
    QTRY_COMPARE(current->kind(), WindowButton::Kind::Restore);

    QTest::mouseClick(current, Qt::LeftButton);
    QTRY_VERIFY(!window->isMaximized());
    QTRY_COMPARE(current->kind(), WindowButton::Kind::Maximize);
    // Restoring returns the window to the minimum size it opened at.
    QTRY_COMPARE(window->size(), QSize(1366, 768));
}

void TestWindow::dragStripDoubleClickMaximises()
{
    MainWindow *window = makeWindow();
    QVERIFY(window);
    // The drag strip is found under the router's current screen, not the window, so the screen
    // shown must carry it.
    auto *strip = Router::instance().currentScreen()->findChild<DragStrip *>(QStringLiteral("dragStrip"));
    QVERIFY(strip);
    // The first double click at (100, 10) maximises and the second restores.
    QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(100, 10));
    QTRY_VERIFY(window->isMaximized());
    QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(100, 10));
    QTRY_VERIFY(!window->isMaximized());
}

void TestWindow::buttonColoursFollowTheMouse_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("hoverBackground");
    // Minimise and maximise share a translucent hover colour, while close uses opaque red, the
    // only row with alpha 255.
    QTest::addRow("minimise darkens") << "windowMinimize" << QColor::fromRgba(0x4D000000);
    QTest::addRow("maximise darkens") << "windowMaximize" << QColor::fromRgba(0x4D000000);
    QTest::addRow("close turns red") << "windowClose" << QColor(0xFF, 0x00, 0x00);
}

void TestWindow::buttonColoursFollowTheMouse()
{
    QFETCH(QString, name);
    QFETCH(QColor, hoverBackground);
    MainWindow *window = makeWindow();
    QVERIFY(window);
    auto *button = window->findChild<WindowButton *>(name);
    QVERIFY(button);
    // Before the mouse enters, the background is fully transparent and the glyph grey 0x757575.
    QCOMPARE(button->currentBackground().alpha(), 0);
    QCOMPARE(button->currentIcon(), QColor(0x75, 0x75, 0x75));

    // A synthetic enter event is sent straight to the button, so the test does not depend on where
    // the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
    QCOMPARE(button->currentBackground().rgba(), hoverBackground.rgba());
    QCOMPARE(button->currentIcon(), QColor(Qt::white));

    // A translucent background would show blended with what lies under it in the grab, so the
    // painted pixel is compared only for an opaque hover colour.
    if (hoverBackground.alpha() == 255) {
        const QImage face = button->grab().toImage();
        QCOMPARE(QColor(face.pixel(2, 2)), hoverBackground);
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    // Leaving makes the background fully transparent again.
    QCOMPARE(button->currentBackground().alpha(), 0);
}

void TestWindow::glyphStrokesAreOnePixel_data()
{
    QTest::addColumn<int>("kind");
    QTest::addRow("minimise") << int(WindowButton::Kind::Minimize);
    QTest::addRow("maximise") << int(WindowButton::Kind::Maximize);
    QTest::addRow("restore") << int(WindowButton::Kind::Restore);
}

// Each horizontal stroke of a glyph lies on one pixel row in the full icon
// colour, with nothing of it on the rows beside it.
void TestWindow::glyphStrokesAreOnePixel()
{
    QFETCH(int, kind);
    // A standalone button with the shared colours, rendered off-screen into an image rather than
    // shown.
    WindowButton button(WindowButton::Kind(kind), WindowButtons::buttonColors());
    button.resize(button.sizeHint());
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    // A white fill means any pixel that is not white is ink from the glyph.
    image.fill(Qt::white);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRect glyph = button.glyphRect();
    const QColor icon(0x75, 0x75, 0x75);
    // One column just right of the centre is scanned from a row above the glyph to a row below it,
    // so ink spilling onto a neighbouring row is caught.
    const int x = glyph.center().x() + 1;
    QList<int> inked;
    for (int y = glyph.top() - 1; y <= glyph.bottom() + 1; ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel != QColor(Qt::white)) {
            // Each inked pixel must be exactly the icon colour, so any half-tone edge fails here.
            QCOMPARE(pixel, icon);
            inked.append(y);
        }
    }
    // Minimise is one bar five rows below the top, maximise a box's top and bottom edges, restore
    // the top, top+2 and bottom; with a top of 10 and a bottom of 19, restore expects {10, 12,
    // 19}.
    const QList<int> expected = kind == int(WindowButton::Kind::Minimize) ? QList<int> {glyph.top() + 5}
        : kind == int(WindowButton::Kind::Maximize)                       ? QList<int> {glyph.top(), glyph.bottom()}
                                                    : QList<int> {glyph.top(), glyph.top() + 2, glyph.bottom()};
    QCOMPARE(inked, expected);
}

void TestWindow::buttonsSitAtTheTopEdge_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("signedIn");
    QTest::addRow("sign-in") << "/login" << false;
    QTest::addRow("password reset") << "/resetPwd" << false;
    QTest::addRow("shell") << "/home" << true;
}

// Flush with the window's top and right edges on every screen.
void TestWindow::buttonsSitAtTheTopEdge()
{
    QFETCH(QString, route);
    QFETCH(bool, signedIn);
    // The flag is stored before the window is built, so the shell route is reached while signed
    // in.
    if (signedIn)
        StorageKeys::loginStatus.setData(true);
    MainWindow *window = makeWindow();
    QVERIFY(window);
    Router::instance().go(route);
    QWidget *screen = Router::instance().currentScreen();
    auto *close = screen->findChild<WindowButton *>(QStringLiteral("windowClose"));
    QVERIFY(close);
    // For a window 1366 wide and a close button w wide, the button's origin must be (1366 - w, 0).
    QTRY_COMPARE(close->mapTo(window, QPoint(0, 0)), QPoint(window->width() - close->width(), 0));
}

void TestWindow::startScreenFollowsLoginStatus_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("location");
    // A null stored value makes the test remove the key rather than store it, as on a first start.
    QTest::addRow("first start: sign-in") << QJsonValue() << "loginScreen"
                                          << "/login";
    QTest::addRow("never signed out: the shell") << QJsonValue(true) << "shellScreen"
                                                 << "/home";
    QTest::addRow("signed out: sign-in") << QJsonValue(false) << "loginScreen"
                                         << "/login";
}

void TestWindow::startScreenFollowsLoginStatus()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, screen);
    QFETCH(QString, location);
    if (stored.isBool())
        StorageKeys::loginStatus.setData(stored);
    else
        StorageKeys::loginStatus.remove();
    MainWindow *window = makeWindow();
    QVERIFY(window);
    QVERIFY(Router::instance().currentScreen());
    QCOMPARE(Router::instance().currentScreen()->objectName(), screen);
    QCOMPARE(Router::instance().location(), location);
    // The start screen must be visible, not just created.
    QVERIFY(Router::instance().currentScreen()->isVisible());
}

void TestWindow::startScreenWaitsForTheSecrets_data()
{
    // Reuses the same rows, so the deferred start must end on the same screen and location as the
    // immediate one.
    startScreenFollowsLoginStatus_data();
}

// As the program starts: the credential store has not answered yet, so no
// screen is made (one may read a secret as it opens) until it has.
void TestWindow::startScreenWaitsForTheSecrets()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, screen);
    QFETCH(QString, location);
    if (stored.isBool())
        StorageKeys::loginStatus.setData(stored);
    else
        StorageKeys::loginStatus.remove();
    // Puts the store back to not having answered, undoing the load from initTestCase().
    SecretStore::instance().resetForTesting();
    // Built directly, not through makeWindow(), so the checks below see the window before the
    // event loop has run.
    m_window.reset(MyProgram().build());
    QVERIFY(!StorageUtils::secretsLoaded());
    QVERIFY(!Router::instance().currentScreen());
    QVERIFY(m_window->screenArea()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

    // Polling runs the event loop, letting the store answer and the first screen be made.
    QTRY_VERIFY(Router::instance().currentScreen());
    QVERIFY(StorageUtils::secretsLoaded());
    // The router must place its screens in this window's area.
    QCOMPARE(Router::instance().screenArea(), m_window->screenArea());
    QCOMPARE(Router::instance().currentScreen()->objectName(), screen);
    QCOMPARE(Router::instance().location(), location);
}

void TestWindow::routesIgnoreCase_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("screen");
    QTest::addRow("reset in lower case") << "/resetpwd"
                                         << "resetPasswordScreen";
    QTest::addRow("reset in capitals") << "/RESETPWD"
                                       << "resetPasswordScreen";
    // "/Booking" matches in any case and is shown inside the shell screen.
    QTest::addRow("booking shows the shell") << "/Booking"
                                             << "shellScreen";
}

void TestWindow::routesIgnoreCase()
{
    QFETCH(QString, location);
    QFETCH(QString, screen);
    MainWindow *window = makeWindow();
    QVERIFY(window);
    Router::instance().go(location);
    // currentScreen changes within go(), while the old screen may leave the area only later, so
    // the count below is polled.
    QCOMPARE(Router::instance().currentScreen()->objectName(), screen);
    // The screen replaced the one before: exactly one screen is left.
    QTRY_COMPARE(window->screenArea()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

void TestWindow::movingInsideTheShellKeepsIt()
{
    StorageKeys::loginStatus.setData(true);
    MainWindow *window = makeWindow();
    QVERIFY(window);
    QWidget *shell = Router::instance().currentScreen();
    QCOMPARE(shell->objectName(), QStringLiteral("shellScreen"));
    Router::instance().go(QStringLiteral("/booking"));
    // The same widget pointer: moving within the shell keeps the shell screen rather than making a
    // new one.
    QCOMPARE(Router::instance().currentScreen(), shell);
    QCOMPARE(Router::instance().location(), QStringLiteral("/booking"));
    Router::instance().go(QStringLiteral("/login"));
    // Signed in: the guard sends "/login" on to the shell's home.
    QCOMPARE(Router::instance().location(), QStringLiteral("/home"));
    // With the flag cleared, "/login" is no longer sent on and the sign-in screen is made.
    StorageKeys::loginStatus.setData(false);
    Router::instance().go(QStringLiteral("/login"));
    QCOMPARE(Router::instance().currentScreen()->objectName(), QStringLiteral("loginScreen"));
}

void TestWindow::unknownRouteKeepsTheScreen()
{
    MainWindow *window = makeWindow();
    QVERIFY(window);
    QWidget *before = Router::instance().currentScreen();
    // ignoreMessage both hides the warning and requires it; the test fails if go() does not emit
    // exactly this text.
    QTest::ignoreMessage(QtWarningMsg, "Router: no route for /nowhere");
    Router::instance().go(QStringLiteral("/nowhere"));
    QCOMPARE(Router::instance().currentScreen(), before);
    // The location stays at the start route "/login", which applies because cleanup() removed the
    // login status.
    QCOMPARE(Router::instance().location(), QStringLiteral("/login"));
}

void TestWindow::textKeepsItsPixelSize()
{
    // A font DPI of 144 (150 % text) must not change designed pixel sizes.
    qputenv("QT_FONT_DPI", "144");
    // prepareEnvironment() must remove QT_FONT_DPI, as checked next, so that designed sizes are
    // not rescaled.
    MyProgram::prepareEnvironment();
    QVERIFY(!qEnvironmentVariableIsSet("QT_FONT_DPI"));
    MainWindow *window = makeWindow();
    QVERIFY(window);
    QCOMPARE(QApplication::font().pixelSize(), 14);
    // QFontInfo gives the resolved font, so the requested pixel size must survive resolution.
    QCOMPARE(QFontInfo(appFont(QStringLiteral("PF-B"), 18)).pixelSize(), 18);
    QCOMPARE(QFontInfo(appFont(QStringLiteral("PF-M"), 12)).pixelSize(), 12);
}

void TestWindow::screenshot()
{
    MainWindow *window = makeWindow();
    QVERIFY(window);
    // The window is saved at its start screen, the sign-in screen, since no login status is
    // stored; a failed save fails the test.
    QVERIFY(window->grab().save(screenshotPath(QStringLiteral("window_login.png"))));
}

// QTEST_MAIN makes the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
