/*
 * Drives the whole application against a local service through the booking page, then the finance
 * and statement pages, and checks one evening booking's price at each stop. The app's Clock and
 * the service are both pinned to kNow, so the grid opens on the day the service prices.
 * initTestCase points the app at the service, builds and shows the window, and signs in. The one
 * test slot clicks grid cells, fills the booking drawer and pays. It then reads the result back
 * from labels, the controller, the database and two record tables, looking widgets up by object
 * name on each call so that rebuilt forms are still found.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
#include "common/clock.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "gui/sign_in_screen.h"
#include "gui/window_driver.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "service_fixture.h"
#include "session/controller_registry.h"
#include "widget/common_button.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/kit_popup_list.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"
#include "widget/record_table.h"

#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

// A walk-in books 1号场 from 18:00 to 20:00 on the demo day through the
// booking page, in cash: the demo's badminton costs 80 an hour until 18:00
// and 100 from then on, so both hours are evening hours and the booking
// costs 200 in the page's total, in the form, in the day's bills and in the
// booking statement.

namespace {

// Both the app's Clock and the service's clock return this fixed moment, which is why the page's
// selected day can be compared with a fixed string.
const QDateTime kNow(QDate(2026, 3, 18), QTime(7, 30));

// A value read straight from the stand-in's database, as text.
QString valueIn(const QString &databasePath, const QString &sql)
{
    // Returned when the database does not open, the query fails or there is no row, so a failed
    // lookup shows in QCOMPARE as this text rather than as an empty string.
    QString result = QStringLiteral("<none>");
    {
        // A named connection keeps this read apart from the default connection; the name is added
        // and removed on each call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("readPrices"));
        db.setDatabaseName(databasePath);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                result = query.value(0).toString();
        }
        db.close();
    }
    // The handle is closed and out of scope before removal, since Qt warns when a connection is
    // removed while a QSqlDatabase still refers to it.
    QSqlDatabase::removeDatabase(QStringLiteral("readPrices"));
    return result;
}

} // namespace

class TestBookingPriceFlow : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    // The lambda reads m_window at each use, so the driver follows the window built in
    // initTestCase.
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};

    // Looked up on each call; it can be null until the booking page exists, which the test waits
    // out before calling into it.
    BookingController *booking() const { return ControllerRegistry::find<BookingController>(); }

    // Clicks the grid's cell of the ground called `groundName` at `time`.
    void clickCell(BookingIndexPage *page, const QString &groundName, const QString &time)
    {
        BookingController *b = booking();
        QString groundId;
        // The loop does not stop at a match, so with duplicate names the last ground wins; with
        // none, groundId stays empty and the check below fails.
        for (const GroundRow &ground : b->groundList())
            groundId = ground.groundName == groundName ? ground.id : groundId;
        QVERIFY(!groundId.isEmpty());
        // A negative row or column means the ground or time is not on the grid.
        const int row = b->grid().rowOf(groundId);
        const int column = b->grid().columnOf(time);
        QVERIFY(row >= 0 && column >= 0);
        BookingGridBody *body = page->grid()->body();
        const QModelIndex index = body->model()->index(row, column);
        // Scrolling first keeps the cell inside the viewport; otherwise its visualRect would lie
        // outside and the click would miss.
        body->scrollTo(index);
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->visualRect(index).center());
    }

    // Opens the select named `select` in `form` and picks the first popup row whose label equals
    // `entry`, failing with the entry's text if none does.
    void choose(QWidget *form, const char *select, const QString &entry)
    {
        CommonSelectButton *button = nullptr;
        // The assignment inside QTRY_VERIFY retries until the select exists, since the form can be
        // rebuilt meanwhile.
        QTRY_VERIFY((button = form->findChild<CommonSelectButton *>(QString::fromUtf8(select))));
        QTest::mouseClick(button->face(), Qt::LeftButton);
        QTRY_VERIFY(button->popup());
        KitPopupList *list = button->popup();
        for (int row = 0; row < list->count(); ++row) {
            if (list->label(row) == entry) {
                list->choose(row);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no entry %1").arg(entry)));
    }

    // The texts of the rows of the statement table showing now.
    QList<QStringList> shownRows()
    {
        QList<QStringList> rows;
        // A missing or hidden table gives an empty list, so showsRow returns false and a
        // surrounding QTRY_VERIFY keeps polling.
        auto *table = m_ui.find<RecordTable>(QStringLiteral("statementTableBox"));
        if (!table || !table->isVisible())
            return rows;
        const QAbstractItemModel *model = table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            rows.append(cells);
        }
        return rows;
    }

    // Reads the table afresh on each call, so it can be polled while rows are still arriving.
    bool showsRow(const std::function<bool(const QStringList &)> &matches)
    {
        const QList<QStringList> rows = shownRows();
        return std::any_of(rows.cbegin(), rows.cend(), matches);
    }

private Q_SLOTS:
    // Order matters: both clocks are set before the service starts, and the base URL is set before
    // the window is built so its first requests reach the service.
    void initTestCase()
    {
        TestEnv::isolate();
        Clock::setForTesting([] { return kNow; });
        m_service.setClock([] { return kNow; });
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        m_window.reset(MyProgram().build());
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        signInOnScreen(m_ui, m_service.adminAccount(), m_service.adminPassword());
        // QTest macros inside signInOnScreen return only from that helper, so the failure flag is
        // checked to stop setup here.
        QVERIFY(!QTest::currentTestFailed());
    }

    void cleanupTestCase()
    {
        // The window goes first, while the controllers it uses are still registered.
        m_window.reset();
        ControllerRegistry::resetForTesting();
        Feedback::install(nullptr);
        Clock::setForTesting({});
    }

    void anEveningWalkInCosts200Everywhere()
    {
        QVERIFY(m_ui.click(QStringLiteral("navTile_booking")));
        auto *page = m_ui.find<BookingIndexPage>(QStringLiteral("bookingPage"));
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        // The day must be loaded with rows before any cell index is computed.
        QTRY_VERIFY(booking() && booking()->isDayLoaded() && booking()->rowCount() > 0);
        QVERIFY(settle());
        QCOMPARE(booking()->selectedDate(), QStringLiteral("2026-03-18"));

        clickCell(page, QStringLiteral("1号场"), QStringLiteral("18:00"));
        clickCell(page, QStringLiteral("1号场"), QStringLiteral("19:00"));
        QTRY_COMPARE(booking()->selectedSlots().size(), qsizetype(2));
        auto *total = m_ui.find<QLabel>(QStringLiteral("bookingTotalPrice"));
        // Two evening hours at 100 make 200.00; had the 18:00 hour been charged at 80, the label
        // would read 180.00.
        QTRY_COMPARE(total->text(), QStringLiteral("200.00"));
        // Shown whole, once the bar has laid itself out for the new text.
        QTRY_VERIFY(total->width() >= total->sizeHint().width());
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("booking_price_evening_selection.png"))));

        QVERIFY(m_ui.click(QStringLiteral("operateButton0")));
        MyDrawer *form = page->drawer(1);
        // The form's labels are read only once the drawer is 640 wide and has stopped animating.
        QTRY_COMPARE(form->panelWidth(), 640);
        QTRY_VERIFY(!form->isAnimating());
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("bookedSlots"))->text(),
            QStringLiteral("1号场：18:00 - 19:00、19:00 - 20:00"));
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("bookingAmount"))->text(), QStringLiteral("200.00"));
        choose(form, "customerTypeSelect", QStringLiteral("非会员"));
        // The form is built again on each choice: its fields are found afresh.
        const auto field
            = [form](const char *name) { return form->findChild<CommonTextField *>(QString::fromUtf8(name)); };
        // The customer-type choice decides which fields exist, so the name editor must be present
        // and enabled before use.
        QTRY_VERIFY(field("bookingName") && field("bookingName")->editor()->isEnabled());
        // Chinese cannot be typed through an input method here: the name is set.
        booking()->forms().nameInput.setText(QStringLiteral("晚场散客"));
        QTest::keyClicks(field("bookingMobile")->editor(), QStringLiteral("13800002222"));
        // What is typed into the widget must reach the controller's form state, which is what is
        // read back.
        QCOMPARE(booking()->forms().mobileInput.text(), QStringLiteral("13800002222"));
        choose(form, "paymentSelect", QStringLiteral("现金"));
        // A fee in money is typed: the amount the form shows.
        QTRY_VERIFY(field("bookingPrice"));
        QTest::keyClicks(field("bookingPrice")->editor(), QStringLiteral("200"));
        QCOMPARE(booking()->forms().priceInput.text(), QStringLiteral("200"));
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("booking_price_evening_form.png"))));
        QTest::mouseClick(form->findChild<CommonButton *>(QStringLiteral("payNowButton")), Qt::LeftButton);
        QTRY_VERIFY(!booking()->drawerOpen());
        // Paying closes the drawer; the later booked hour's cell must then turn Paid.
        QTRY_COMPARE(booking()->cellAt(QStringLiteral("1"), QStringLiteral("19:00"), booking()->cellMoment())->status,
            CellStatus::Paid);
        // Pending work finishes before the database is read directly. The order is found by name,
        // by start and end as seconds from midnight (18 × 3600 = 64800, 20 × 3600 = 72000) and by
        // status 2.
        QVERIFY(settle());
        // The stand-in priced the slots the same, by its own rule.
        QCOMPARE(valueIn(m_service.databasePath(),
                     QStringLiteral("SELECT price FROM orders WHERE customer_name = '晚场散客' AND start_secs = 64800 "
                                    "AND end_secs = 72000 AND status = 2")),
            QStringLiteral("200"));

        // The day's bills: the booking as an income of 200 in cash.
        QVERIFY(m_ui.click(QStringLiteral("navTile_finance")));
        auto *financePage = m_ui.find(QStringLiteral("financePage"));
        QTRY_VERIFY(financePage && financePage->isVisible());
        auto *financeTabs = financePage->findChild<MyTab *>();
        QVERIFY(financeTabs);
        // tab(1) is the second tab, whose bill view must become visible.
        QTest::mouseClick(financeTabs->tab(1), Qt::LeftButton);
        QTRY_VERIFY(m_ui.find(QStringLiteral("billContentView"))->isVisible());
        // Columns 4, 5 and 6 of a bill row hold the signed amount, the payment method and the
        // customer name.
        QTRY_VERIFY(showsRow([](const QStringList &cells) {
            return cells.value(6) == QStringLiteral("晚场散客") && cells.value(4) == QStringLiteral("+200.00")
                && cells.value(5) == QStringLiteral("现金");
        }));
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("booking_price_evening_bills.png"))));

        // The booking statement: 1号场 from 18:00 to 20:00 at 200, paid.
        QVERIFY(m_ui.click(QStringLiteral("navTile_statement")));
        auto *statementTabs = m_ui.find<MyTab>(QStringLiteral("statementTab"));
        QTRY_VERIFY(statementTabs && statementTabs->isVisible());
        QTest::mouseClick(statementTabs->tab(1), Qt::LeftButton);
        QTRY_VERIFY(m_ui.find(QStringLiteral("venueBookingPanel")));
        // Column 0 is the ground, 2 the day and time span, 5 the amount with its unit and 8 the
        // payment state.
        QTRY_VERIFY(showsRow([](const QStringList &cells) {
            return cells.value(0) == QStringLiteral("1号场")
                && cells.value(2) == QStringLiteral("2026-03-18 18:00-20:00")
                && cells.value(5) == QStringLiteral("200.00元") && cells.value(8) == QStringLiteral("已付款");
        }));
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("booking_price_evening_statement.png"))));
    }
};

// QTEST_MAIN supplies main() and runs the private slots in order; the .moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestBookingPriceFlow)
#include "test_booking_price_flow.moc"
