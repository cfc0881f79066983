/*
 * End-to-end Qt Test suite for the navigation shell. Each test stores a role (a comma-separated
 * list of module numbers), builds a NavigationPage and checks its tiles, stacked pages,
 * per-section controllers, geometry, colours, focus behaviour and the loads sent to a service.
 * That service is started and signed into once in initTestCase. init restores the administrator's
 * role and token before every test. cleanup destroys the page, waits in settle and resets the
 * controller registry, so each test builds its controllers afresh. The helpers spy on controller
 * signals, map a module number to its registered controller and route like the window through a
 * Feedback.
 */
#include "api/network_tool.h"
#include "core/recording_proxy.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/home/home_controller.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/secondary/login/login_controller.h"
#include "widget/navigation_content.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_logic.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "service_fixture.h"
#include "service_sign_in.h"
#include "session/controller_registry.h"
#include "tools/storage_keys.h"
#include "tools/storage_utils.h"
#include "widget/common_select_options.h"
#include "widget/kit_focus.h"
#include "widget/kit_popup_list.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Keeps the order tiles() returns, so comparing against an expected list checks the order of the
// sections as well as their names.
QStringList tileLabels(const NavigationPage &page)
{
    QStringList labels;
    for (const NavigationTile *tile : page.tiles())
        labels.append(tile->label());
    return labels;
}

// Counts the signals a controller's own class declares: whatever it tells of
// its state, it has taken something in.
class StateSignals {
public:
    // Starting at methodOffset() skips the signals inherited from base classes such as QObject, so
    // only the controller class's own declared signals get a spy.
    explicit StateSignals(QObject *controller)
    {
        const QMetaObject *meta = controller->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(controller, meta->method(i)));
        }
    }
    // Adds the hits of every spy; zero means the controller emitted none of its own signals since
    // this object was made.
    qsizetype count() const
    {
        qsizetype sum = 0;
        for (const auto &spy : m_spies)
            sum += spy->count();
        return sum;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// withModule passes the section descriptor for the module to the lambda, and the descriptor's
// Controller type selects the registry lookup; decay_t strips the reference and const so the
// nested type can be named. found stays null when the lambda is not called or nothing of that type
// is registered, and sectionsOfTheRole relies on that to check that only the role's controllers
// exist.
QObject *registeredController(int module)
{
    QObject *found = nullptr;
    NavigationSections::withModule(module, [&found](const auto &section) {
        found = ControllerRegistry::find<typename std::decay_t<decltype(section)>::Controller>();
    });
    return found;
}

// Watches for a section taking an answer of its full load: the dashboard its
// today's figures, the members their customers, the statements their lists,
// finance its operating figures, the settings (whose screens have controllers
// of their own) the employee table, booking the day's bookings.
std::shared_ptr<QSignalSpy> answerSpy(int module)
{
    // Cases 1, 3, 4 and 5 use string SIGNAL syntax because registeredController only returns a
    // QObject pointer. Module 6 uses a typed pointer, so it can pass a member-function pointer.
    // Every other number, including 2, falls to the booking signal.
    switch (module) {
    case 1:
        return std::make_shared<QSignalSpy>(registeredController(module), SIGNAL(todayReportChanged()));
    case 3:
        return std::make_shared<QSignalSpy>(registeredController(module), SIGNAL(customerListChanged()));
    case 4:
        return std::make_shared<QSignalSpy>(registeredController(module), SIGNAL(rowsChanged(StatementList)));
    case 5:
        return std::make_shared<QSignalSpy>(registeredController(module), SIGNAL(businessDataChanged()));
    case 6:
        return std::make_shared<QSignalSpy>(
            ControllerRegistry::find<StaffSettingController>(), &StaffSettingController::employeeListChanged);
    default:
        return std::make_shared<QSignalSpy>(registeredController(module), SIGNAL(dayBookingsChanged()));
    }
}

// Goes the way the window's router does: "/home" builds the shell at once,
// any other route takes it away.
class ShellRouteFeedback final : public Feedback {
public:
    // The feedback is installed for the object's lifetime and uninstalled in the destructor, so
    // nothing is left pointing at it once the test's scope ends.
    ShellRouteFeedback() { Feedback::install(this); }
    ~ShellRouteFeedback() override { Feedback::install(nullptr); }
    void toast(ToastKind, const QString &) override { }
    void closeDialog(const QObject *) override { }
    // The route is handled synchronously: eachSignInLoadsTheSectionsOnce checks that the shell is
    // gone right after signOut, with no waiting.
    void go(const QString &route) override
    {
        if (route == QLatin1String("/home")) {
            // The sections of another role than the one signed in with.
            if (!role.isEmpty())
                StorageKeys::roleId.setData(role);
            shell = std::make_unique<NavigationPage>();
        } else {
            // Any route other than "/home", such as "/login" after a sign-out, drops the shell.
            shell.reset();
        }
    }

    // Null until the first "/home" route arrives.
    std::unique_ptr<NavigationPage> shell;
    // Empty keeps whatever role the sign-in stored.
    QString role;
};

void saveScreenshot(QWidget &widget, const QString &name)
{
    // Screenshots are optional: with the variable unset the helper returns before creating a
    // directory or grabbing the widget.
    const QString dir = qEnvironmentVariable("KORVEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    widget.grab().save(dir + QLatin1Char('/') + name);
}

} // namespace

class TestNavigationShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Isolation comes before the service start and sign-in; a failure there aborts the whole
        // run with the error text.
        TestEnv::isolate();
        QString error;
        QVERIFY2(startAndSignIn(m_service, &error), qPrintable(error));
        // These captured values are what init restores before each test.
        m_adminRole = StorageKeys::roleId.value();
        m_adminToken = StorageKeys::token.value();
    }

    // Signed in as the administrator (a sign-out drops the token).
    void init()
    {
        // Tests overwrite the role, and a sign-out drops the token, so restoring both keeps each
        // test independent of the order tests run in.
        StorageKeys::roleId.setData(m_adminRole);
        StorageKeys::token.set(m_adminToken);
    }

    void cleanup()
    {
        // The page is destroyed first so its widgets are gone before settle must succeed and the
        // registry is reset for the next test.
        m_page.reset();
        QVERIFY(settle());
        ControllerRegistry::resetForTesting();
    }

    void sectionsOfTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("modules");
        // Each row pairs a stored role with the expected tile labels and module list, in module
        // order.
        QTest::addRow("all six") << "1,2,3,4,5,6" << QStringList {"首页", "订场", "会员", "报表", "财务", "设置"}
                                 << QList<int> {1, 2, 3, 4, 5, 6};
        QTest::addRow("booking and members") << "2,3" << QStringList {"订场", "会员"} << QList<int> {2, 3};
        // The space before 6 makes that entry unrecognised, so only module 3 is expected.
        QTest::addRow("members only") << "3, 6" << QStringList {"会员"} << QList<int> {3};
    }

    // The pane shows the role's sections in module order, each with its page;
    // only their controllers exist, and the full load reloads each of them.
    void sectionsOfTheRole()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, modules);
        StorageKeys::roleId.setData(role);
        m_page = std::make_unique<NavigationPage>();
        m_page->resize(1366, 768);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));

        QCOMPARE(tileLabels(*m_page), labels);
        // moduleList, the number of stacked pages and the tiles must all agree with the role.
        QCOMPARE(m_page->controller()->moduleList(), modules);
        QCOMPARE(m_page->pages()->count(), modules.size());
        // For modules 1 to 6, a controller is registered exactly when the role contains the
        // module.
        for (int module = 1; module <= 6; ++module)
            QCOMPARE(registeredController(module) != nullptr, modules.contains(module));
        QCOMPARE(m_page->pages()->currentIndex(), 0);
        QVERIFY(m_page->tiles().first()->isSelected());

        // Each shown section takes an answer of the full load.
        QList<std::shared_ptr<QSignalSpy>> spies;
        // The spies are attached before loadData so the answers to this load are counted;
        // QTRY_VERIFY polls until each one fires or its timeout ends.
        for (int module : modules)
            spies.append(answerSpy(module));
        m_page->controller()->loadData();
        for (const auto &spy : spies)
            QTRY_VERIFY(spy->count() > 0);
        // The caches of the seeded organisation.
        QTRY_VERIFY(!m_page->controller()->cardTypeList().isEmpty());
        QTRY_VERIFY(!m_page->controller()->paymentTypeList().isEmpty());
    }

    void administratorShell()
    {
        StorageKeys::roleId.setData(QStringLiteral("1,2,3,4,5,6"));
        m_page = std::make_unique<NavigationPage>();
        m_page->resize(1366, 768);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        auto *orgName = m_page->findChild<QLabel *>(QStringLiteral("navOrgName"));
        QVERIFY(orgName);
        QCOMPARE(orgName->text(), StorageKeys::orgName.value());
        QVERIFY(!orgName->text().isEmpty());
        // Fixed shell geometry: a 75-high bar, a 25-high drag strip, a 76-wide pane and 70 by 73
        // tiles. The selected first tile's label colour differs from the unselected second tile's.
        QCOMPARE(m_page->findChild<QWidget *>(QStringLiteral("navAppBar"))->height(), 75);
        QCOMPARE(m_page->findChild<QWidget *>(QStringLiteral("dragStrip"))->height(), 25);
        QCOMPARE(m_page->findChild<QWidget *>(QStringLiteral("navPane"))->width(), 76);
        QCOMPARE(m_page->tiles().first()->size(), QSize(70, 73));
        QCOMPARE(m_page->tiles().at(0)->labelColor(), QColor(0x09, 0x66, 0xF0));
        QCOMPARE(m_page->tiles().at(1)->labelColor(), QColor(0xDB, 0xE2, 0xED));

        // Waiting for the card types lets the first load finish before the window is grabbed.
        QTRY_VERIFY(!m_page->controller()->cardTypeList().isEmpty());
        const QImage shot = m_page->grab().toImage();
        // The drag strip, the bar, the pane and the page's area (between the
        // dashboard's two columns).
        QCOMPARE(shot.pixelColor(300, 10), QColor(0x27, 0x37, 0x57));
        QCOMPARE(shot.pixelColor(300, 40), QColor(0x1A, 0x27, 0x40));
        QCOMPARE(shot.pixelColor(2, 400), QColor(0x1A, 0x27, 0x40));
        QCOMPARE(shot.pixelColor(1002, 500), QColor(0xFC, 0xFD, 0xFF));
        // The frame colour in the rounded corner, the inner shadow along the
        // page's top edge, none far from it.
        QCOMPARE(shot.pixelColor(76 + 2, 75 + 2), QColor(0x1A, 0x27, 0x40));
        const QColor nearTop = shot.pixelColor(700, 75 + 3);
        // Three pixels below the bar, the colour must be at least 20 lightness darker than the
        // page background, which shows the inner shadow.
        QVERIFY2(nearTop.lightness() < QColor(0xFC, 0xFD, 0xFF).lightness() - 20, qPrintable(nearTop.name()));
        saveScreenshot(*m_page, QStringLiteral("shell_admin.png"));
    }

    void clickOnTheSelectedSectionReloadsIt()
    {
        // With role "2,3", booking is tile 0 and members is tile 1.
        StorageKeys::roleId.setData(QStringLiteral("2,3"));
        m_page = std::make_unique<NavigationPage>();
        m_page->resize(1366, 768);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        auto *members = ControllerRegistry::find<MemberController>();
        auto *booking = ControllerRegistry::find<BookingController>();
        // Booking's loads go on from the projects to the grounds and the day.
        QTRY_VERIFY(booking->isDayLoaded());
        // Booking's start-up loads have to finish before bookingChanges is made, or their signals
        // would be counted as a reload.
        QVERIFY(settle());

        // The customers, the cards and the card types.
        QSignalSpy customers(members, &MemberController::customerListChanged);
        QSignalSpy cards(members, &MemberController::cardListChanged);
        QSignalSpy cardTypes(members, &MemberController::cardTypeRowsChanged);
        const StateSignals bookingChanges(booking);
        // The first click switches to members, which loads its three lists once each.
        QTest::mouseClick(m_page->findChild<NavigationTile *>(QStringLiteral("navTile_member")), Qt::LeftButton);
        QCOMPARE(m_page->controller()->selectedIndex(), 1);
        QCOMPARE(m_page->pages()->currentWidget()->objectName(), QStringLiteral("memberPage"));
        const auto loads = [&] { return QList<qsizetype> {customers.count(), cards.count(), cardTypes.count()}; };
        QTRY_COMPARE(loads(), (QList<qsizetype> {1, 1, 1}));
        QVERIFY(m_page->tiles().at(1)->isSelected());
        QVERIFY(!m_page->tiles().at(0)->isSelected());

        // A second click on the already-selected tile reloads it: every count reaches 2.
        // bookingChanges staying at 0 shows that only the clicked section reloaded.
        QTest::mouseClick(m_page->findChild<NavigationTile *>(QStringLiteral("navTile_member")), Qt::LeftButton);
        QTRY_COMPARE(loads(), (QList<qsizetype> {2, 2, 2}));
        QVERIFY(settle());
        QCOMPARE(bookingChanges.count(), 0);
    }

    void selectModuleOutsideTheRole()
    {
        StorageKeys::roleId.setData(QStringLiteral("2,3"));
        m_page = std::make_unique<NavigationPage>();
        // Module 6 is not in role "2,3", so the request is ignored and both indexes stay 0. The
        // argument is a module number, not an index: module 3 shows the member page at index 1.
        m_page->controller()->selectModule(6);
        QCOMPARE(m_page->controller()->selectedIndex(), 0);
        QCOMPARE(m_page->pages()->currentIndex(), 0);
        m_page->controller()->selectModule(3);
        QCOMPARE(m_page->pages()->currentWidget()->objectName(), QStringLiteral("memberPage"));
    }

    void avatarShown_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("shown");
        // Only an existing image under assets/images is shown as given. An empty value, a missing
        // file, a path that leaves the folder or a web address all fall back to the default
        // avatar.
        QTest::addRow("an avatar") << "assets/images/avatar3.png"
                                   << "assets/images/avatar3.png";
        QTest::addRow("none") << ""
                              << "assets/images/default_avatar.png";
        QTest::addRow("no such image") << "assets/images/avatar9.png"
                                       << "assets/images/default_avatar.png";
        QTest::addRow("a path outside the images") << "../../etc/passwd"
                                                   << "assets/images/default_avatar.png";
        QTest::addRow("a web address") << "http://example.com/a.png"
                                       << "assets/images/default_avatar.png";
    }

    void avatarShown()
    {
        QFETCH(QString, icon);
        QFETCH(QString, shown);
        StorageKeys::userIcon.setData(icon);
        m_page = std::make_unique<NavigationPage>();
        auto *block = m_page->findChild<NavigationUserBlock *>(QStringLiteral("navUserBlock"));
        QVERIFY(block);
        QCOMPARE(block->shownAvatar(), shown);
        // A pixmap is loaded in every case, including the fallbacks.
        QVERIFY(!m_page->findChild<QLabel *>(QStringLiteral("navAvatar"))->pixmap().isNull());
    }

    // "退出登录", then a sign-in as another account in the same run: the new
    // shell shows the new names and avatar with the first section selected,
    // and the caches are reloaded for the new account.
    void signOutAndSignInAsAnother()
    {
        // Records the routes asked for instead of changing windows, so the sign-out can be checked
        // without a router.
        RecordingFeedback feedback;
        StorageKeys::roleId.setData(QStringLiteral("1,2,3,4,5,6"));
        StorageKeys::userIcon.setData(QStringLiteral("assets/images/avatar1.png"));
        m_page = std::make_unique<NavigationPage>();
        m_page->resize(1366, 768);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        NavigationController *shell = m_page->controller();
        QTRY_VERIFY(!shell->cardTypeList().isEmpty());
        // Under all six sections, finance is at index 4; the sign-out must later reset this.
        QTest::mouseClick(m_page->findChild<NavigationTile *>(QStringLiteral("navTile_finance")), Qt::LeftButton);
        QCOMPARE(shell->selectedIndex(), 4);

        auto *block = m_page->findChild<NavigationUserBlock *>(QStringLiteral("navUserBlock"));
        // A press, not a full click, opens the user menu.
        QTest::mousePress(block, Qt::LeftButton);
        QTRY_VERIFY(block->menu() && block->menu()->isVisible());
        KitPopupList *menu = block->menu();
        QCOMPARE(menu->count(), 1);
        QCOMPARE(menu->label(0), QStringLiteral("退出登录"));
        // Under the user's name, inside the window, its rows 44 high.
        const QRect menuArea(menu->mapTo(m_page.get(), QPoint(0, 0)), menu->size());
        const QRect blockArea(block->mapTo(m_page.get(), QPoint(0, 0)), block->size());
        QVERIFY(m_page->rect().contains(menuArea));
        QVERIFY(menuArea.top() >= blockArea.bottom());
        QCOMPARE(menuArea.right(), blockArea.right());
        QCOMPARE(menu->list()->visualItemRect(menu->list()->item(0)).height(), 44);
        saveScreenshot(*m_page, QStringLiteral("shell_user_menu.png"));
        // Choosing the only row signs out. The route becomes "/login" and loginStatus false, the
        // selection goes back to 0 and both caches are emptied. The organisation name is kept.
        menu->choose(0);
        QCOMPARE(feedback.routes, QList<QString> {"/login"});
        QCOMPARE(StorageKeys::loginStatus.data(), QJsonValue(false));
        QCOMPARE(shell->selectedIndex(), 0);
        QVERIFY(!StorageKeys::orgName.value().isEmpty());
        QVERIFY(shell->cardTypeList().isEmpty());
        QVERIFY(shell->paymentTypeList().isEmpty());
        // Only the page goes; the NavigationController it used stays alive and is checked below to
        // be reused by the next page.
        m_page.reset();

        // The sign-in of another account stores its values, goes to "/home" and
        // asks the controller in place for the full load.
        StorageKeys::roleId.setData(QStringLiteral("2,3"));
        // The administrator's token is reused so the new loads still get answers; only the stored
        // names, role and avatar change.
        StorageKeys::token.set(m_adminToken);
        StorageKeys::loginStatus.setData(true);
        StorageKeys::orgName.setData(QStringLiteral("北岸羽毛球馆"));
        StorageKeys::userName.setData(QStringLiteral("李前台"));
        StorageKeys::userIcon.setData(QStringLiteral("assets/images/avatar4.png"));
        // Spies are attached before loadData, which is asked before the new page exists, in the
        // same order a sign-in uses.
        QSignalSpy cardTypes(shell, &NavigationController::cardTypeListChanged);
        QSignalSpy payments(shell, &NavigationController::paymentTypeListChanged);
        shell->loadData();
        m_page = std::make_unique<NavigationPage>();
        m_page->resize(1366, 768);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QCOMPARE(m_page->controller(), shell);
        QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("navOrgName"))->text(), QStringLiteral("北岸羽毛球馆"));
        QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("navUserName"))->text(), QStringLiteral("李前台"));
        QCOMPARE(
            m_page->findChild<NavigationUserBlock *>()->shownAvatar(), QStringLiteral("assets/images/avatar4.png"));
        QCOMPARE(tileLabels(*m_page), (QStringList {"订场", "会员"}));
        QCOMPARE(m_page->pages()->currentIndex(), 0);
        QVERIFY(m_page->tiles().first()->isSelected());
        // Both caches were emptied at the sign-out and are asked again.
        QTRY_VERIFY(cardTypes.count() >= 1);
        QTRY_VERIFY(payments.count() >= 1);
        QTRY_VERIFY(!shell->cardTypeList().isEmpty());
        QTRY_VERIFY(!shell->paymentTypeList().isEmpty());
        saveScreenshot(*m_page, QStringLiteral("shell_front_desk.png"));
    }

    // The first sign-in of a run loads each section once (the shell's own
    // start load); a sign-in after a sign-out starts exactly one full load.
    void eachSignInLoadsTheSectionsOnce()
    {
        // Drives real sign-ins through LoginController, with ShellRouteFeedback standing in for
        // the window's routing.
        ShellRouteFeedback router;
        StorageKeys::loginStatus.setData(false);
        // The member controller is created up front so its spies exist before the shell does and
        // count the loads triggered by the sign-in.
        auto *members = ControllerRegistry::putIfAbsent<MemberController>();
        QSignalSpy customers(members, &MemberController::customerListChanged);
        QSignalSpy cards(members, &MemberController::cardListChanged);
        QSignalSpy cardTypes(members, &MemberController::cardTypeRowsChanged);
        const auto memberLoads = [&] { return QList<qsizetype> {customers.count(), cards.count(), cardTypes.count()}; };
        const QList<qsizetype> onceEach {1, 1, 1};
        auto *login = ControllerRegistry::putIfAbsent<LoginController>();
        // Round 0 is the run's first sign-in and round 1 follows a sign-out; both must load each
        // member list exactly once.
        for (int round = 0; round < 2; ++round) {
            login->clearInput();
            login->accountController.setText(m_service.adminAccount());
            login->passwordController.setText(m_service.adminPassword());
            // The code field is filled from the captcha's current code so the sign-in is accepted.
            login->codeController.setText(login->captchaController.code());
            login->loginBtnDidClick();
            QTRY_VERIFY(router.shell);
            QVERIFY(router.shell->controller()->moduleList().contains(3));
            // The customers, the cards and the card types, once each.
            QTRY_COMPARE(memberLoads(), onceEach);
            // After settling, the counts are checked again so a late duplicate load would still
            // fail.
            QVERIFY(settle());
            QCOMPARE(memberLoads(), onceEach);
            router.shell->controller()->signOut();
            QVERIFY(!router.shell);
            // The spies are cleared so the second round is measured from zero.
            customers.clear();
            cards.clear();
            cardTypes.clear();
        }
    }

    // The first sign-in of a run as a front desk ("2,3"): each load (the
    // shell's two caches, booking's and the members') asks for each of its
    // lists once; booking asks for its grounds and its day once its project
    // is known, never with an empty project.
    void aFrontDeskSignInAsksEachLoadOnce()
    {
        // The proxy sits between the app and the service and records each request target. The base
        // URL is set back to the service once everything settles, so later tests bypass it.
        RecordingProxy proxy;
        QVERIFY(proxy.listen(QUrl(m_service.baseUrl())));
        NetworkTool::instance().setBaseUrlForTesting(proxy.url());
        ShellRouteFeedback router;
        // The router writes "2,3" when "/home" arrives, replacing the role the administrator's
        // sign-in stored.
        router.role = QStringLiteral("2,3");
        StorageKeys::loginStatus.setData(false);
        auto *login = ControllerRegistry::putIfAbsent<LoginController>();
        login->clearInput();
        login->accountController.setText(m_service.adminAccount());
        login->passwordController.setText(m_service.adminPassword());
        login->codeController.setText(login->captchaController.code());
        login->loginBtnDidClick();
        QTRY_VERIFY(router.shell);
        QTRY_VERIFY(ControllerRegistry::find<BookingController>()
            && ControllerRegistry::find<BookingController>()->isDayLoaded());
        QVERIFY(settle());
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        // The expected targets embed the booking project and date. The non-empty project check
        // backs the claim that no request is made with an empty project, since such a request
        // would have a different target.
        const QString project = ControllerRegistry::find<BookingController>()->currentProjectId();
        QVERIFY(!project.isEmpty());
        // Counts the requests per target. Comparing the whole map fails on any extra, missing or
        // repeated request.
        QMap<QString, int> asked;
        for (const RecordingProxy::Request &request : proxy.requests())
            ++asked[QString::fromUtf8(request.target)];
        const QString today = ControllerRegistry::find<BookingController>()->selectedDate();
        QMap<QString, int> expected {
            {"/account/login?account=" + m_service.adminAccount()
                    + "&password=" + ServiceFixture::passwordDigest(m_service.adminPassword()),
                1},
            // The shell's cache and booking's payment choices, both the
            // catalogue's one list.
            {"/setting/get_payment_pattern?availableOnly=1", 1},
            {"/member/get_card_type_list?cardType=&status=1&cardTypeName=&page=0&pageSize=9999", 1},
            {"/setting/get_project", 1},
            {"/setting/get_venue_list?projectid=" + project + "&search=", 1},
            {"/booking/get_booking_info?date=" + today + "&projectId=" + project, 1},
            {"/member/get_customer_list?statusId=1&gender=&searchType=5&searchWords=&page=0&pageSize=99999", 1},
            {"/member/get_customer_list?statusId=&gender=&searchType=&searchWords=&page=0&pageSize=20", 1},
            {"/member/get_customer_card_list?cardTypeId=&statusId=&startTime=&endTime=&searchType=1&searchWords=&"
             "page=0&pageSize=20",
                1},
            {"/member/get_card_type_list?cardType=&status=&cardTypeName=&page=0&pageSize=20", 1},
        };
        QCOMPARE(asked, expected);
    }

    // Clicks on the side bar, on a page's tabs and on the avatar (its menu
    // closed by a click beside it) leave no focus ring anywhere; Tab shows one.
    void clicksLeaveNoFocusRing()
    {
        StorageKeys::roleId.setData(QStringLiteral("1,2,3,4,5,6"));
        m_page = std::make_unique<NavigationPage>();
        m_page->resize(1366, 768);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->activateWindow();
        QTRY_VERIFY(m_page->isActiveWindow());
        QVERIFY(settle());
        // Lists the parents of visible kitFocusRing widgets, plus the focused widget when KitFocus
        // reports that it shows a ring; an empty list means no ring anywhere.
        const auto ringsShown = [this] {
            QStringList shown;
            for (QWidget *ring : m_page->findChildren<QWidget *>(QStringLiteral("kitFocusRing"))) {
                if (ring->isVisible())
                    shown.append(ring->parentWidget()->objectName());
            }
            if (QWidget *focused = QApplication::focusWidget(); focused && KitFocus::showsRing(focused))
                shown.append(focused->objectName());
            return shown;
        };
        // The page is the active window for every click, so that the focus
        // events (and with them the rings) happen at all.
        const auto activate = [this] {
            m_page->activateWindow();
            QTRY_VERIFY(m_page->isActiveWindow());
        };
        const auto click = [this, &activate](const QString &name) {
            activate();
            QWidget *target = nullptr;
            // Names such as tab1 repeat across pages, so hidden matches are skipped and the last
            // visible match is clicked.
            for (QWidget *found : m_page->findChildren<QWidget *>(name)) {
                if (found->isVisible())
                    target = found;
            }
            QVERIFY2(target, qPrintable(name));
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        };
        // Nor does any of it open a window of its own, not even for a moment
        // (which would also take the keyboard from this one).
        struct WindowWatch : QObject {
            QWidget *main = nullptr;
            QStringList opened;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && watched->isWidgetType() && watched != main
                    && static_cast<QWidget *>(watched)->isWindow())
                    opened.append(QString::fromLatin1(watched->metaObject()->className()));
                return false;
            }
        } watch;
        watch.main = m_page.get();
        qApp->installEventFilter(&watch);
        for (const char *name : {"navTile_member", "tab1", "tab2", "navTile_home", "navTile_setting", "tab1", "tab2",
                 "tab3", "navTile_statement", "tab1", "navTile_finance", "tab1", "navTile_booking"}) {
            click(QString::fromLatin1(name));
            QVERIFY(settle());
            QVERIFY(m_page->isActiveWindow());
            QCOMPARE(ringsShown(), QStringList());
        }
        auto *block = m_page->findChild<NavigationUserBlock *>(QStringLiteral("navUserBlock"));
        activate();
        QTest::mouseClick(block, Qt::LeftButton);
        QTRY_VERIFY(block->menu() && block->menu()->isVisible());
        // The point lies inside the page area, away from the menu, so clicking whatever child is
        // there should close the menu.
        const QPoint beside(700, 600);
        QWidget *barrier = m_page->childAt(beside);
        QVERIFY(barrier);
        QTest::mouseClick(barrier, Qt::LeftButton, {}, barrier->mapFrom(m_page.get(), beside));
        // Passes whether the menu was destroyed or only hidden.
        QTRY_VERIFY(!block->menu() || !block->menu()->isVisible());
        QVERIFY(m_page->isActiveWindow());
        QCOMPARE(ringsShown(), QStringList());
        // The filter is removed before the check so later events are not logged.
        qApp->removeEventFilter(&watch);
        QCOMPARE(watch.opened, QStringList());

        // Tab on to the first of the kit's own controls: its ring shows.
        activate();
        QWidget *focused = nullptr;
        // Presses Tab up to 20 times until the focused widget has a kitFocusRing child; the bound
        // ends the loop when none is reached, and the QVERIFY then fails.
        for (int i = 0; i < 20 && !(focused && focused->findChild<QWidget *>(QStringLiteral("kitFocusRing"))); ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_page.get(), Qt::Key_Tab);
            focused = QApplication::focusWidget();
        }
        QVERIFY(focused);
        QVERIFY(focused->findChild<QWidget *>(QStringLiteral("kitFocusRing"))->isVisible());
        QVERIFY(KitFocus::showsRing(focused));
    }

    void noSectionForTheRole()
    {
        // "9" names no module, so there are no tiles, a navNoSection label is shown and the module
        // list is empty.
        StorageKeys::roleId.setData(QStringLiteral("9"));
        m_page = std::make_unique<NavigationPage>();
        QVERIFY(m_page->tiles().isEmpty());
        QVERIFY(m_page->findChild<QLabel *>(QStringLiteral("navNoSection")));
        QVERIFY(m_page->controller()->moduleList().isEmpty());
    }

    // The option lists follow the shell's caches and set name, then id, then
    // run the change action.
    void cacheOptionLists()
    {
        // Runs under the administrator role restored by init, so both caches are filled.
        m_page = std::make_unique<NavigationPage>();
        NavigationController *shell = m_page->controller();
        QTRY_VERIFY(!shell->cardTypeList().isEmpty());
        QTRY_VERIFY(!shell->paymentTypeList().isEmpty());

        QStringList trail;
        const auto name = [&trail](const QString &text) { trail.append("name=" + text); };
        const auto id = [&trail](const QString &text) { trail.append("id=" + text); };
        // By default the card type list starts with an extra "all" entry, so it has one more item
        // than the cache.
        QList<SelectItem> cards = getAllCardTypeItems(
            name, id, [&trail](const CardTypeModel &type) { trail.append("changed=" + type.id); });
        QCOMPARE(cards.size(), shell->cardTypeList().size() + 1);
        QCOMPARE(cards.first().label, QStringLiteral("全部卡种"));
        cards.at(1).onChosen();
        const CardTypeModel &first = shell->cardTypeList().first();
        QCOMPARE(trail, (QStringList {"name=" + *first.cardTypeName, "id=" + first.id, "changed=" + first.id}));
        trail.clear();
        // The "all" entry passes an empty id to both the id callback and the change callback.
        cards.first().onChosen();
        QCOMPARE(trail, (QStringList {"name=全部卡种", "id=", "changed="}));
        // Passing false leaves out the "all" entry, so the sizes match the cache.
        QCOMPARE(getAllCardTypeItems(name, id, {}, false).size(), shell->cardTypeList().size());

        trail.clear();
        QList<SelectItem> payments = getAllPaymentTypes(
            name, id, [&trail] { trail.append("changed"); }, false);
        QCOMPARE(payments.size(), shell->paymentTypeList().size());
        payments.first().onChosen();
        const PaymentPatternModel &method = shell->paymentTypeList().first();
        QCOMPARE(trail, (QStringList {"name=" + method.typeName, "id=" + method.id, "changed"}));
        QCOMPARE(getAllPaymentTypes(name, id, {}).size(), shell->paymentTypeList().size() + 1);
    }

private:
    // Started and signed in once in initTestCase and shared by every test.
    ServiceFixture m_service;
    QString m_adminRole;
    QString m_adminToken;
    // Set by most tests and destroyed in cleanup.
    std::unique_ptr<NavigationPage> m_page;
};

// QTEST_MAIN creates the QApplication that the shown widgets need. The moc include is required
// because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestNavigationShell)
#include "test_navigation_shell.moc"
