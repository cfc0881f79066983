/*
 * Seeds the service fixture's SQLite database with one project, ground, customer and card, a
 * booking paid partly from that card and a 30-day extension of it. It then signs in as the admin
 * on the login screen and opens the statements page. Two slots run in declared order: cancelling
 * the booking must return the card debit to the card, and revoking the extension must restore the
 * card's previous end date. valueIn reads the database directly to confirm that each change
 * reached the stored rows, not just the table on screen.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/record_table_driver.h"
#include "gui/screenshots.h"
#include "gui/window_driver.h"
#include "pages/primary/statement/statement_controller.h"
#include "pages/secondary/login/login_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "router/router.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "widget/common_button.h"
#include "widget/dialog_utils.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/no_data_list.h"
#include "widget/record_table.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// A booking of today paid from a stored-value card (the payment took 40 of
// its yuan) and an extension of 30 days of that card: rows as the booking
// and card paths will write them.
bool seedActivity(const QString &databasePath, const QDateTime &now)
{
    // db.open() overwrites this value; after the first failure the loop below skips every
    // remaining statement and logs the error text.
    bool ok = true;
    {
        // Named connection in its own scope, so db is destroyed before removeDatabase releases it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seedStatements"));
        db.setDatabaseName(databasePath);
        ok = db.open();
        // created_at uses epoch seconds; the order is dated today and booked from 32400 to 36000
        // seconds after midnight, that is 9:00 to 10:00.
        const QString at = QString::number(now.toSecsSinceEpoch());
        const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
        // Numbers the checks rely on: card balance 460 with a debit of 40 comes back to 500, and
        // the extension moved the end date from 2025-03-05 to 2025-04-04.
        const QStringList statements = {
            "INSERT INTO projects (id, org_id, name, duration, start_secs, end_secs, created_at) "
            "VALUES (1, 1, '羽毛球', 60, 28800, 79200, "
                + at + ")",
            "INSERT INTO grounds (id, org_id, project_id, name, created_at) VALUES (1, 1, 1, '1号场', " + at + ")",
            "INSERT INTO customers (id, org_id, realname, mobile, created_at) VALUES (1, 1, '张三', '13911112222', "
                + at + ")",
            "INSERT INTO cards (id, org_id, card_no, card_type_id, customer_id, status, start_date, end_date, "
            "left_num, created_at) VALUES (1, 1, 'KV0001', 1, 1, 1, '2024-03-05', '2025-04-04', 460, "
                + at + ")",
            "INSERT INTO orders (org_id, pay_id, ground_id, customer_id, customer_type, date, start_secs, "
            "end_secs, price, real_price, status, card_id, card_debit, operator_id, created_at, paid_at) VALUES "
            "(1, 'P1', 1, 1, 1, '"
                + today + "', 32400, 36000, 50, 50, 2, 1, 40, 1, " + at + ", " + at + ")",
            "INSERT INTO card_operations (org_id, card_id, kind, money, delay_days, expiry_before, expiry_after, "
            "operator_id, payment_id, remark, created_at) VALUES "
            "(1, 1, 3, 20, 30, '2025-03-05', '2025-04-04', 1, 1, '顺延', "
                + at + ")",
        };
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (ok && !query.exec(statement)) {
                qWarning() << query.lastError().text();
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seedStatements"));
    return ok;
}

// Returns the first column of the first row, or an invalid QVariant when the open fails, the query
// fails or there is no row.
QVariant valueIn(const QString &databasePath, const QString &sql)
{
    QVariant result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readStatements"));
        db.setDatabaseName(databasePath);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                result = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("readStatements"));
    return result;
}

} // namespace

// A member of staff opens the statements of the demo organisation, cancels a
// booking paid from a card and revokes an extension of that card, against
// the stand-in service.
class TestStatementFlow : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};

    StatementController *statements() const { return ControllerRegistry::find<StatementController>(); }
    RecordTable *table() const { return m_ui.find<RecordTable>(QStringLiteral("statementTableBox")); }

    void confirmTopmost()
    {
        // QPointer, because the dialog is deleted soon after closing; the wait below accepts
        // either null or closed.
        QPointer<DialogLayer> dialog = AlertDialogUtil::topmost(m_window.get());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
        // Closed, and deleted soon after.
        QTRY_VERIFY(!dialog || dialog->isClosed());
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        // The activity below is the organisation's only data.
        m_service.setAreaDemoData(false);
        QVERIFY2(m_service.start(&error), qPrintable(error));
        // Seeded after the service starts and before the window is built, so the first statement
        // load already sees these rows.
        QVERIFY(seedActivity(m_service.databasePath(), QDateTime::currentDateTime()));
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        m_window.reset(MyProgram().build());
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        // The sign-in screen comes once the credential store has answered.
        QTRY_VERIFY(m_ui.find("loginCard"));
        auto *login = ControllerRegistry::find<LoginController>();
        QVERIFY(m_ui.type("loginAccount", m_service.adminAccount()));
        QVERIFY(m_ui.type("loginPassword", m_service.adminPassword()));
        // The captcha answer is read from the login controller, so typing it passes the check.
        QVERIFY(m_ui.type("loginCode", login->captchaController.code()));
        QTest::keyClick(m_ui.editor("loginCode"), Qt::Key_Return);
        QTRY_COMPARE(Router::instance().location(), QStringLiteral("/home"));
        QTRY_VERIFY(m_ui.find<NavigationPage>("shellScreen"));
        QVERIFY(m_ui.click("navTile_statement"));
        // Lets the statements page finish loading before the first slot looks for its tabs.
        QVERIFY(settle());
    }

    void cleanupTestCase()
    {
        m_window.reset();
        ControllerRegistry::resetForTesting();
        // Registry and feedback are cleared only after the window that uses them is gone.
        Feedback::install(nullptr);
    }

    void cancelACardPaidBooking()
    {
        auto *tabs = m_ui.find<MyTab>(QStringLiteral("statementTab"));
        QVERIFY(tabs);
        QTest::mouseClick(tabs->tab(1), Qt::LeftButton);
        QTRY_VERIFY(m_ui.find(QStringLiteral("venueBookingPanel")));
        // The seeded order is the only booking, so exactly one row shows.
        QTRY_COMPARE(table()->model()->rowCount(), 1);
        QTRY_VERIFY(RecordTableDriver::shows(table()->view(), 0, QStringLiteral("取消")));
        // Column 8 holds the payment status, which should read 已取消 after the cancel.
        QCOMPARE(table()->model()->index(0, 8).data().toString(), QStringLiteral("已付款"));
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("statement_shell_bookings.png"))));

        QVERIFY(RecordTableDriver::click(table()->view(), 0, QStringLiteral("取消")));
        confirmTopmost();
        QTRY_COMPARE(table()->model()->index(0, 8).data().toString(), QStringLiteral("已取消"));
        // The cancel link disappears once the row is cancelled.
        QVERIFY(!table()->view()->control(0, QStringLiteral("取消")).isValid());
        // 460 left plus the 40 debited returns 500.
        QCOMPARE(
            valueIn(m_service.databasePath(), QStringLiteral("SELECT left_num FROM cards WHERE id = 1")).toDouble(),
            500.0);
    }

    void revokeTheExtension()
    {
        QTest::mouseClick(m_ui.find<MyTab>(QStringLiteral("statementTab"))->tab(0), Qt::LeftButton);
        QTRY_VERIFY(m_ui.find<MySegment>(QStringLiteral("cardOperateSegment")));
        // Segment 4 shows the extension panel; its single row is the seeded operation, whose
        // delay_days of 30 shows as +30天.
        QTest::mouseClick(m_ui.find<MySegment>(QStringLiteral("cardOperateSegment"))->segment(4), Qt::LeftButton);
        QTRY_VERIFY(m_ui.find(QStringLiteral("extendPanel")) && m_ui.find(QStringLiteral("extendPanel"))->isVisible());
        QTRY_COMPARE(table()->model()->rowCount(), 1);
        QCOMPARE(table()->model()->index(0, 3).data().toString(), QStringLiteral("+30天"));
        QTRY_VERIFY(RecordTableDriver::shows(table()->view(), 0, QStringLiteral("撤销")));
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("statement_shell_extensions.png"))));

        QVERIFY(RecordTableDriver::click(table()->view(), 0, QStringLiteral("撤销")));
        confirmTopmost();
        // Revoking removes the row, shows the empty-list widget and brings the total to 0.
        QTRY_COMPARE(table()->model()->rowCount(), 0);
        QTRY_VERIFY(table()->noDataList()->isVisible());
        QCOMPARE(statements()->extend().total(), 0);
        // The end date goes back to the seeded expiry_before, 2025-03-05.
        QCOMPARE(
            valueIn(m_service.databasePath(), QStringLiteral("SELECT end_date FROM cards WHERE id = 1")).toString(),
            QStringLiteral("2025-03-05"));
    }
};

QTEST_MAIN(TestStatementFlow)
#include "test_statement_flow.moc"
