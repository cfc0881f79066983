// Staff find the demo customers, open one in the side panel and register a
// new member without a card, all through the page against the stand-in.
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "gui/sign_in_screen.h"
#include "gui/window_driver.h"
#include "pages/primary/member/content/customer_table.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/member_view.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "widget/common_button.h"
#include "widget/common_text_field.h"
#include "widget/my_drawer.h"
#include "widget/radio_group.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <memory>

// The single test slot relies on initTestCase having started the service and built the window, and
// on cleanupTestCase tearing both down afterwards. Nothing is rebuilt between steps, so each step
// sees the state the previous one left.
class TestCustomerFlow : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    // The lambda reads m_window at each use, so the driver can be built while m_window is still
    // empty and then follows the window made in initTestCase.
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};

    MemberIndexPage *page() const { return m_window->findChild<MemberIndexPage *>(); }
    // Returns nullptr until the member page exists, which lets the polling checks call it before
    // navigation; page() itself needs m_window to be set.
    CustomerTable *table() const { return page() ? page()->findChild<CustomerTable *>() : nullptr; }
    MemberController *members() const { return ControllerRegistry::find<MemberController>(); }

    // Scans the model top to bottom and returns the first row whose realname matches, or -1, so
    // the check after the confirm can poll for the reloaded list. table() must be non-null here.
    int rowOf(const QString &name) const
    {
        for (int row = 0; row < table()->model()->rowCount(); ++row) {
            if (table()->model()->record(row).realname == name)
                return row;
        }
        return -1;
    }

    // A missing field records the failure and returns from this helper only; the final QCOMPARE
    // checks that the committed text actually reached the field.
    void type(QWidget *form, const char *name, const QString &text)
    {
        auto *box = form->findChild<CommonTextField *>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        box->editor()->setFocus();
        // Chinese reaches a field through the input method, as a commit.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box->editor(), &commit);
        QCOMPARE(box->text(), text);
    }

    // The customer rows of the demo organisation in the service's database
    // with that mobile number.
    int customersWithMobile(const QString &mobile)
    {
        // Stays -1 when the file cannot be opened or the query fails, so a broken lookup is told
        // apart from zero matching rows.
        int count = -1;
        {
            // A separate connection name keeps this lookup off the default connection and reads
            // the service's file directly.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(m_service.databasePath());
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT COUNT(*) FROM customers WHERE org_id = 1 AND mobile = :m"));
                query.bindValue(QStringLiteral(":m"), mobile);
                if (query.exec() && query.next())
                    count = query.value(0).toInt();
            }
            db.close();
        }
        // Called only after the inner block has ended, so no QSqlDatabase or QSqlQuery still holds
        // the connection when Qt removes it.
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return count;
    }

private Q_SLOTS:
    // Order matters: the environment is isolated before the service starts, and the base URL is
    // set before the window is built, so the window's requests go to the service just started.
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        m_window.reset(MyProgram().build());
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        ControllerRegistry::resetForTesting();
    }

    void findOpenAndRegister()
    {
        signInOnScreen(m_ui, m_service.adminAccount(), m_service.adminPassword());
        // Stops the slot here if signing in recorded a failure, instead of carrying on signed out.
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(m_ui.click("navTile_member"));
        QTRY_VERIFY(table() && table()->isVisible());
        // The demo organisation's prospect and two card holders.
        QTRY_VERIFY_WITH_TIMEOUT(table()->model()->rowCount() >= 3, 10000);
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("member_customers_window.png"))));

        // Taken before the click so the panel's name can be compared with the row that was
        // clicked.
        const CustomerModel first = table()->model()->record(0);
        RecordTableView *view = table()->view();
        // visualRect is in viewport coordinates, so the press goes to the viewport at the centre
        // of the first cell.
        QTest::mouseClick(
            view->viewport(), Qt::LeftButton, {}, view->visualRect(table()->model()->index(0, 0)).center());
        QTRY_VERIFY(m_ui.find("customerPanel") && m_ui.find("customerPanel")->isVisible());
        // The label may not exist yet; the ternary keeps each poll from dereferencing null while
        // QTRY_COMPARE waits.
        QTRY_COMPARE(
            m_ui.find<QLabel>("customerDetailName") ? m_ui.find<QLabel>("customerDetailName")->text() : QString(),
            first.realname);
        QVERIFY(settle());
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("member_customer_panel_window.png"))));

        QVERIFY(m_ui.click("addMemberButton"));
        MyDrawer *add = page()->drawer(MemberController::AddMemberDrawer);
        // The drawer animates open; typing starts only once it has reached full width and stopped
        // moving.
        QTRY_COMPARE(add->panelWidth(), add->openWidth());
        QTRY_VERIFY(!add->isAnimating());
        type(add->content(), "addName", QStringLiteral("王五"));
        type(add->content(), "addMobile", QStringLiteral("13877776666"));
        // A member without a first card: "否".
        QTest::mouseClick(add->content()->findChild<RadioGroup *>("openCardFlag")->choice(1), Qt::LeftButton);
        // Confirms the click reached the controller, not only the radio button.
        QTRY_COMPARE(members()->openCardFlag(), 0);
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("member_add_member_window.png"))));
        QTest::mouseClick(add->confirmButton(), Qt::LeftButton);
        // The drawer closing means the submission was accepted. The row then appears once the list
        // reloads, and the database must hold exactly one customer with that number, neither none
        // nor two.
        QTRY_VERIFY_WITH_TIMEOUT(!members()->drawerOpen(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(QStringLiteral("王五")) >= 0, 10000);
        QCOMPARE(customersWithMobile(QStringLiteral("13877776666")), 1);
    }
};

QTEST_MAIN(TestCustomerFlow)
#include "test_customer_flow.moc"
