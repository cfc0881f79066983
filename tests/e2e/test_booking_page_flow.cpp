/*
 * Exercises the booking page through the program's real main window. A service is started, the
 * network layer is pointed at it, the window is built and shown, and staff sign in through the
 * screen once for the class. The single test opens the booking section and waits for the day to
 * load. It reads the grid through its model and header data rather than pixels, then clicks one
 * booking cell to bring up its order card.
 */
#include "api/network_tool.h"
#include "app/main_window.h"
#include "app/my_program.h"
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

#include <QLabel>
#include <QMetaEnum>
#include <QSet>
#include <QTest>

#include <memory>

// A member of staff signs in to the demo organisation and opens the booking
// section: the seeded day shows on the grid with every status, and clicking
// a booking shows its card.
class TestBookingPageFlow : public QObject {
    Q_OBJECT
private:
    ServiceFixture m_service;
    std::unique_ptr<MainWindow> m_window;
    // The window is resolved lazily, so the driver can be built before m_window holds anything.
    WindowDriver m_ui {[this] { return static_cast<QWidget *>(m_window.get()); }};

    // The registry may not hold a BookingController yet, which is why the wait below checks it for
    // null first.
    BookingController *booking() const { return ControllerRegistry::find<BookingController>(); }

private Q_SLOTS:
    void initTestCase()
    {
        TestEnv::isolate();
        QString error;
        QVERIFY2(m_service.start(&error), qPrintable(error));
        NetworkTool::instance().setBaseUrlForTesting(QUrl(m_service.baseUrl()));
        m_window.reset(MyProgram().build());
        m_window->showReady();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        signInOnScreen(m_ui, m_service.adminAccount(), m_service.adminPassword());
        // Failures inside signInOnScreen do not return from here, so this check stops setup when
        // sign-in failed.
        QVERIFY(!QTest::currentTestFailed());
    }

    void cleanupTestCase()
    {
        // The window is destroyed before the registry and the installed feedback are cleared.
        m_window.reset();
        ControllerRegistry::resetForTesting();
        Feedback::install(nullptr);
    }

    void theSeededDayOnTheGrid()
    {
        QVERIFY(m_ui.click(QStringLiteral("navTile_booking")));
        auto *page = m_ui.find<BookingIndexPage>(QStringLiteral("bookingPage"));
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        QTRY_VERIFY(booking() && booking()->isDayLoaded() && booking()->rowCount() > 0);
        QVERIFY(settle());
        BookingGridBody *body = page->grid()->body();
        QTRY_VERIFY(body->isVisible());
        // What the body shows, as its model tells its delegate.
        QSet<int> statuses;
        int memberRow = -1;
        int memberColumn = -1;
        const QAbstractItemModel *model = body->model();
        // Every status the model shows is collected, and the first cell whose label marks a member
        // or walk-in booking is remembered.
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                statuses.insert(index.data(BookingGridModel::ShownStatusRole).toInt());
                const QString label = index.data().toString();
                if (memberRow < 0
                    && (label.startsWith(QStringLiteral("(会员)")) || label.startsWith(QStringLiteral("(散客)")))) {
                    memberRow = row;
                    memberColumn = column;
                }
            }
        }
        // Each of the six statuses must appear somewhere, and the failure message names the
        // missing one by its enum key.
        for (CellStatus status : {CellStatus::Paid, CellStatus::Unpaid, CellStatus::ExtendTimeUnpaid,
                 CellStatus::Locked, CellStatus::LongTimePaid, CellStatus::LongTimeUnpaid})
            QVERIFY2(statuses.contains(int(status)), QMetaEnum::fromType<CellStatus>().valueToKey(int(status)));
        bool wholeGround = false;
        // At least one ground must report all locked through its vertical header data.
        for (int row = 0; row < model->rowCount(); ++row)
            wholeGround = wholeGround || model->headerData(row, Qt::Vertical, BookingGridModel::AllLockedRole).toBool();
        QVERIFY(wholeGround);

        QVERIFY(memberRow >= 0);
        const QModelIndex member = model->index(memberRow, memberColumn);
        // The body scrolls first because the cell may lie outside the viewport, where its visual
        // rect would give no point to click.
        body->scrollTo(member);
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->visualRect(member).center());
        QTRY_VERIFY(m_ui.find(QStringLiteral("orderCard"))->isVisible());
        QVERIFY(m_ui.find<QLabel>(QStringLiteral("orderCardName"))->text().startsWith(QStringLiteral("会员名：")));
        // Clicking the cell also selects it, so the selection is no longer empty.
        QVERIFY(!booking()->selectedSlots().isEmpty());
        QVERIFY(m_window->grab().save(screenshotPath(QStringLiteral("booking_shell_demo_day.png"))));
    }
};

QTEST_MAIN(TestBookingPageFlow)
#include "test_booking_page_flow.moc"
