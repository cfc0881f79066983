/*
 * Runs the booking page inside a navigation shell against a scripted local HTTP server, moves the
 * keyboard with focus calls and key clicks, and checks the focus events that ReaderEvents records.
 * initTestCase builds one shell for the whole run and starts recording only after the first day
 * has loaded. Before each test, init restores the six-ground day and clears any selection, so a
 * test that rescripts the server does not carry over into the next. Each test takes a mark, which
 * is the size of the event log just before the step under test, and expectToldLast reads only the
 * events after it.
 */
#include "api/network_tool.h"
#include "app/gui_feedback.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/reader_events.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "session/controller_registry.h"
#include "theme/theme_data.h"
#include "tools/storage_keys.h"
#include "widget/common_button.h"
#include "widget/dialog_utils.h"
#include "widget/kit_accessible.h"
#include "widget/my_drawer.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>

// What a screen reader is told as the keyboard enters the booking grid and
// its ground column, comes back to them from a dialog or a drawer, and stays
// in them while the day's grounds change or a ground is locked: the last focus
// event of each step is the framed cell (or the current lock icon), named as
// the grid reads it and numbered as the body's table counts its cells.

namespace {

// Project 5: hours 08:00 to 22:00 (15 columns) at 60 an hour, on the grounds
// 1 to 6 and, once it is added, 7.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":5,"projectName":"羽毛球","duration":60,"startTime":28800,"endTime":79200,"minNum":1,
     "template":[{"grounds":"1,2,3,4,5,6,7","items":[{"startTime":8,"endTime":22,"standardPrice":60}]}]}]})";

// Grounds by id and name.
using Grounds = QList<QPair<int, QString>>;

// Builds the venue-list reply from (id, name) pairs in the order given; the grounds-change rows
// expect the grid to show the grounds in this order.
QByteArray groundList(const Grounds &grounds)
{
    QByteArray list;
    // A comma goes only between entries: the first entry finds the list empty and gets none, and
    // an empty Grounds gives an empty info array.
    for (const auto &[id, name] : grounds)
        list += (list.isEmpty() ? "" : ",")
            + QStringLiteral(R"({"id":%1,"groundName":"%2"})").arg(id).arg(name).toUtf8();
    return R"({"code":200,"info":[)" + list + "]}";
}

// In this layout row 0 is 1号场, row 1 is 2号场 and row 2 is 3号场, the rows that focusCell(1, …),
// focusLockIcon(1) and focusLockIcon(2) land on.
const Grounds kSixGrounds {{1, "1号场"}, {2, "2号场"}, {3, "3号场"}, {4, "4号场"}, {5, "5号场"}, {6, "6号场"}};

// 2号场 has an unpaid walk-in 10:00-11:00; with `groundTwoLocked` every other
// slot of it is locked, as the whole-ground lock leaves it.
QByteArray day(bool groundTwoLocked = false)
{
    // Each lock entry carries only groundId and a startTime in seconds from midnight, written as
    // hour * 3600; hour 9 gives 32400.
    QByteArray locks;
    if (groundTwoLocked) {
        // Hours 8 through 22 without 10 give 14 lock entries. 10 is skipped because the order
        // below already holds 10:00-11:00 (startTime 36000 = 10 * 3600).
        for (int hour = 8; hour <= 22; ++hour) {
            if (hour != 10)
                locks += (locks.isEmpty() ? "" : ",") + QByteArray(R"({"groundId":2,"startTime":)")
                    + QByteArray::number(hour * 3600) + "}";
        }
    }
    // The same order is present in both variants, so day() and day(true) differ only in the
    // occupys list.
    const QByteArray order = R"({"orderId":41,"groundId":2,"startTime":36000,"endTime":39600,"statusId":1,
        "customerType":0,"fixedBooking":0,"fixed_booking":0,"realName":"李四","mobile":"13900000041",
        "customerId":"","cardId":"","cardTypeId":"","cardTypeName":"","unit":"","leftNum":"","realPrice":60,
        "remark":"","icon":"","createTime":"2026-03-18T06:05:00+08:00","payid":1,"payType":1})";
    // The occupys array stays empty unless groundTwoLocked is set.
    return R"({"code":200,"info":{"occupys":[)" + locks + R"(],"orders":[)" + order + "]}}";
}

// Maps an hour to its grid column, with 08:00 as column 0: column(9) is 1 and column(22) is 14,
// the last of the 15 columns.
int column(int hour)
{
    return hour - 8;
}

// Toasts recorded; dialogs closed as the program's own feedback closes them.
class ClosingFeedback final : public Feedback {
public:
    // Installs itself as the program's feedback on construction and removes itself on destruction.
    // It must therefore outlive everything that reports feedback, and only one instance should
    // exist at a time.
    ClosingFeedback() { Feedback::install(this); }
    ~ClosingFeedback() override { Feedback::install(nullptr); }
    // Toasts are only recorded, never shown, so the tests read them from `toasts`.
    void toast(ToastKind, const QString &message) override { toasts.append(message); }
    // Closing is handed to the real GUI feedback, so a confirmed dialog leaves the screen as it
    // would in the program.
    void closeDialog(const QObject *dialog) override { m_gui.closeDialog(dialog); }
    // Navigation requests are ignored, which keeps the shell on the booking page.
    void go(const QString &) override { }
    // Returns an empty string until something is toasted, so QTRY_COMPARE can poll it before the
    // first toast arrives.
    QString last() const { return toasts.isEmpty() ? QString() : toasts.last(); }

    QStringList toasts;

private:
    GuiFeedback m_gui;
};

} // namespace

class TestReaderGrid : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before the application object exists, so the isolation covers
    // everything the program creates afterwards.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void enteringTheGridTellsTheFramedCell_data();
    void enteringTheGridTellsTheFramedCell();
    void enteringTheGroundColumnTellsTheCurrentIcon_data();
    void enteringTheGroundColumnTellsTheCurrentIcon();
    void theCellIsToldAgainAfterTheGroundsChange_data();
    void theCellIsToldAgainAfterTheGroundsChange();
    void aLockedGroundIsToldAsUnlockable();

private:
    // Looked up on every call instead of being stored, so the helpers below always reach whatever
    // booking page the shell holds now.
    BookingIndexPage *page() const { return m_shell->findChild<BookingIndexPage *>(); }
    BookingController *controller() const { return page()->controller(); }
    // body is the table of cells; groundColumn is the column beside it with one lock icon for each
    // ground row.
    BookingGridBody *body() const { return page()->grid()->body(); }
    BookingGridHeader *groundColumn() const { return page()->grid()->groundColumn(); }
    CommonButton *find(const QString &name) const { return page()->findChild<CommonButton *>(name); }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to whichever widget holds the focus at that moment, so the caller must
        // place the focus first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // The keyboard in the grid on `row` at `hour`, told of already.
    void focusCell(int row, int hour);
    // The keyboard on the lock icon of `row`, told of already.
    void focusLockIcon(int row);
    // The last focus event since `mark` is of `widget`'s child `child`, named `name`.
    void expectToldLast(qsizetype mark, QWidget *widget, int child, QAccessible::Role role, const QString &name);
    // Index of the lock icon for `row` among the ground column's accessible children, the child
    // number that its focus events carry.
    int lockIconChild(int row) const;
    // Empties every stacked dialog, then closes any drawer, and processes events so their teardown
    // finishes before the next step.
    void closeLayers();

    // One server serves the whole run. Tests change single paths with setScript, and init restores
    // the two paths they change.
    ScriptedHttpServer m_server;
    std::unique_ptr<NavigationPage> m_shell;
    std::unique_ptr<ClosingFeedback> m_feedback;
};

// Everything here is built once and shared by every test; init only reloads the day.
void TestReaderGrid::initTestCase()
{
    applyMainTheme(*qApp);
    // Fixed at 07:00, early on the booking day, so every slot of the grid can be chosen.
    Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(7, 0)); });
    QVERIFY(m_server.listen());
    // The default answer for any path not scripted below: success with an empty list.
    m_server.setScript(ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
    m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
    m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, groundList(kSixGrounds)));
    m_server.setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, day()));
    // The network layer points at the local server before the shell is built, so the shell's first
    // loads already go there.
    NetworkTool::instance().setBaseUrlForTesting(m_server.url());
    // Storage values the pages read; they are set before the shell exists.
    StorageKeys::roleId.setData(QStringLiteral("2,6"));
    StorageKeys::orgId.setData(QStringLiteral("1"));
    // The feedback is installed before the shell is built and released after the shell in
    // cleanupTestCase, so it covers the shell's whole life.
    m_feedback = std::make_unique<ClosingFeedback>();
    m_shell = std::make_unique<NavigationPage>();
    m_shell->resize(1366, 768);
    m_shell->show();
    m_shell->activateWindow();
    // The focus calls and key clicks of the tests need this window to be the active one.
    QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
    QVERIFY(page());
    // Six rows show that the scripted venue list, not the empty default, was used.
    QTRY_VERIFY(controller()->isDayLoaded() && controller()->rowCount() == 6);
    QVERIFY(settle());
    // Recording starts only after the first load, so startup events never enter the log; each test
    // still takes its own mark.
    QVERIFY(ReaderEvents::start());
}

void TestReaderGrid::init()
{
    // Clears any dialog or drawer a failed test left open before the day reloads under it.
    closeLayers();
    // These two paths are rescripted by the grounds-change and lock tests; restoring them gives
    // each test the six open grounds again.
    m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, groundList(kSixGrounds)));
    m_server.setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, day()));
    controller()->loadData();
    QTRY_VERIFY(controller()->isDayLoaded() && controller()->rowCount() == 6);
    QVERIFY(settle());
    // A day chosen again empties the selection.
    if (!controller()->selectedSlots().isEmpty())
        controller()->selectDay(controller()->selectedDate());
    // Waits both for the reload started by selectDay and for the empty selection.
    QTRY_VERIFY(controller()->isDayLoaded() && controller()->selectedSlots().isEmpty());
    QVERIFY(settle());
    // Cleared so that m_feedback->last() sees only this test's toasts.
    m_feedback->toasts.clear();
}

void TestReaderGrid::cleanupTestCase()
{
    // Recording stops first; teardown then runs in the reverse of initTestCase's order: layers,
    // shell, registry, feedback, clock.
    ReaderEvents::stop();
    closeLayers();
    m_shell.reset();
    ControllerRegistry::resetForTesting();
    m_feedback.reset();
    Clock::setForTesting({});
}

void TestReaderGrid::closeLayers()
{
    // closeTopmost returns true while it closed a dialog, so the loop ends when the stack is
    // empty.
    while (AlertDialogUtil::closeTopmost(m_shell.get())) { }
    // controller() goes through page(), so the drawer is closed only when the shell still has a
    // booking page.
    if (page())
        controller()->closeDrawer();
    QCoreApplication::processEvents();
}

void TestReaderGrid::focusCell(int row, int hour)
{
    // Focus is given with the reason Tab gives. The cell is then made current and settled, so its
    // own announcement happens before the caller takes a mark.
    body()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(body()->hasFocus());
    // focusCell(1, 9) makes index (1, 1) current, which is 2号场 at 09:00 in the six-ground layout.
    body()->setCurrentIndex(body()->model()->index(row, column(hour)));
    QVERIFY(settle());
}

void TestReaderGrid::focusLockIcon(int row)
{
    groundColumn()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(groundColumn()->hasFocus());
    // Moves one row per arrow key, as a user would, until focusedRow equals `row`; `row` must be
    // one the column has.
    while (groundColumn()->focusedRow() > row)
        QTest::keyClick(groundColumn(), Qt::Key_Up);
    while (groundColumn()->focusedRow() < row)
        QTest::keyClick(groundColumn(), Qt::Key_Down);
    QVERIFY(settle());
}

int TestReaderGrid::lockIconChild(int row) const
{
    // The icons follow the column's own widgets among its children.
    QAccessibleInterface *column = QAccessible::queryAccessibleInterface(groundColumn());
    // partOf gives the accessible part standing for the icon on `row`; indexOfChild turns it into
    // the child number that focus events use.
    return column->indexOfChild(KitAccessible::partOf(groundColumn(), row));
}

void TestReaderGrid::expectToldLast(
    qsizetype mark, QWidget *widget, int child, QAccessible::Role role, const QString &name)
{
    // Settles first so that late focus events are already in the log.
    QVERIFY(settle());
    // Only focus events recorded after `mark` count, so announcements from the test's setup are
    // left out.
    const QList<ReaderEvents::Event> told = ReaderEvents::matching(
        ReaderEvents::since(mark), [](const ReaderEvents::Event &event) { return event.isFocus(); });
    const std::optional<ReaderEvents::Event> last = ReaderEvents::lastFocus(told);
    QVERIFY2(last, "no focus event");
    // Lists every focus event after the mark, with its object's name or "nothing", so a failure
    // shows the whole sequence and not just the last event.
    QString listing;
    for (const ReaderEvents::Event &event : told)
        listing += QStringLiteral("\n%1 of %2, child %3")
                       .arg(event.toString(), event.object ? event.object->objectName() : QStringLiteral("nothing"))
                       .arg(event.child);
    const QString failure = QStringLiteral("expected %1 (child %2) last, got:%3").arg(name).arg(child).arg(listing);
    // Each property is checked on its own so the failure names which one differs; the event must
    // also carry the focused state.
    QVERIFY2(last->object == widget, qPrintable(failure));
    QVERIFY2(last->child == child, qPrintable(failure));
    QVERIFY2(last->role == role, qPrintable(failure));
    QVERIFY2(last->name == name, qPrintable(failure));
    QVERIFY2(last->state.focused, qPrintable(failure));
}

void TestReaderGrid::enteringTheGridTellsTheFramedCell_data()
{
    // Four ways back into the grid; each must end on the same cell and announce it.
    QTest::addColumn<QString>("how");
    QTest::addRow("Tab from the ground column") << "tab";
    QTest::addRow("Shift+Tab from the stop after it") << "backtab";
    QTest::addRow("back from the lock dialog cancelled") << "dialog";
    QTest::addRow("back from a drawer closed with Esc") << "drawer";
}

void TestReaderGrid::enteringTheGridTellsTheFramedCell()
{
    QFETCH(QString, how);
    // Starts on 2号场 at 09:00, already announced, so only the return journey is measured.
    focusCell(1, 9);
    if (how == QLatin1String("dialog")) {
        // Space selects the current cell, giving the lock button a selection to act on.
        press(Qt::Key_Space);
        QCOMPARE(controller()->selectedSlots().size(), qsizetype(1));
    }
    // The grid must come back to exactly this index, not merely to some cell.
    const QModelIndex cell = body()->currentIndex();
    // Ground, time, state and price: the 60 is the template's standardPrice.
    const QString name = QStringLiteral("2号场 09:00 可预订 ￥60.00");
    qsizetype mark = 0;
    if (how == QLatin1String("tab")) {
        // The ground column comes right before the grid, so one Tab from it enters the grid.
        groundColumn()->setFocus(Qt::TabFocusReason);
        QVERIFY(settle());
        mark = ReaderEvents::events().size();
        press(Qt::Key_Tab);
    } else if (how == QLatin1String("backtab")) {
        // From the stop that follows the grid, whichever it is.
        press(Qt::Key_Tab);
        // Makes sure the focus really left the grid before the mark, so the Backtab alone brings
        // it back.
        QVERIFY(!body()->hasFocus());
        QVERIFY(settle());
        mark = ReaderEvents::events().size();
        press(Qt::Key_Backtab);
    } else if (how == QLatin1String("dialog")) {
        // The selection's lock, as its button would open it, over the grid.
        controller()->operateButtons().at(3).onTap();
        QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
        // Waits until the dialog has taken the focus, so the return to the grid after Escape is a
        // real focus change.
        QTRY_VERIFY(!body()->hasFocus());
        QVERIFY(settle());
        mark = ReaderEvents::events().size();
        press(Qt::Key_Escape);
        QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 0);
    } else {
        // Drawer 7 is opened through the controller and then closed with Escape.
        controller()->forms().openFixedBookingForm(7);
        MyDrawer *drawer = page()->drawer(7);
        QTRY_VERIFY(drawer->isOpen() && !body()->hasFocus());
        QVERIFY(settle());
        mark = ReaderEvents::events().size();
        press(Qt::Key_Escape);
        QTRY_VERIFY(!controller()->drawerOpen());
    }
    // All four branches converge here: the focus is back in the grid, on the captured index, and
    // that cell is the last one told.
    QTRY_VERIFY(body()->hasFocus());
    QCOMPARE(body()->currentIndex(), cell);
    expectToldLast(mark, body(), body()->accessibleChild(cell), QAccessible::Cell, name);
}

void TestReaderGrid::enteringTheGroundColumnTellsTheCurrentIcon_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Tab from the stop before it") << "tab";
    QTest::addRow("Shift+Tab from the grid") << "backtab";
    QTest::addRow("back from the lock question cancelled") << "question";
    QTest::addRow("back from a drawer closed with Esc") << "drawer";
}

void TestReaderGrid::enteringTheGroundColumnTellsTheCurrentIcon()
{
    QFETCH(QString, how);
    // Row 2 is 3号场, so its icon is expected to read "3号场 锁场".
    focusLockIcon(2);
    qsizetype mark = 0;
    if (how == QLatin1String("tab")) {
        // From the stop before the column, whichever it is.
        press(Qt::Key_Backtab);
        QVERIFY(!groundColumn()->hasFocus());
        QVERIFY(settle());
        mark = ReaderEvents::events().size();
        press(Qt::Key_Tab);
    } else if (how == QLatin1String("backtab")) {
        // Moves to the grid on a different row (1). Coming back with Backtab must still land on
        // row 2, so the column keeps its own focused row while the focus is away.
        focusCell(1, 9);
        mark = ReaderEvents::events().size();
        press(Qt::Key_Backtab);
    } else if (how == QLatin1String("question")) {
        // Space on the lock icon opens the lock question.
        press(Qt::Key_Space);
        QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
        QTRY_VERIFY(!groundColumn()->hasFocus());
        QVERIFY(settle());
        mark = ReaderEvents::events().size();
        press(Qt::Key_Escape);
        QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 0);
    } else {
        // Same pattern as the grid test, with drawer 8.
        controller()->forms().openFixedBookingForm(8);
        QTRY_VERIFY(page()->drawer(8)->isOpen() && !groundColumn()->hasFocus());
        QVERIFY(settle());
        mark = ReaderEvents::events().size();
        press(Qt::Key_Escape);
        QTRY_VERIFY(!controller()->drawerOpen());
    }
    QTRY_VERIFY(groundColumn()->hasFocus());
    QCOMPARE(groundColumn()->focusedRow(), 2);
    // The icon's name pairs the ground with the action it offers; an unlocked ground offers 锁场.
    expectToldLast(mark, groundColumn(), lockIconChild(2), QAccessible::Button, QStringLiteral("3号场 锁场"));
}

// The grid has the keyboard on 2号场 09:00 when the day's grounds or hours
// change under it (a reload after a change elsewhere): the reader is told of
// the cell the keyboard is on now.
void TestReaderGrid::theCellIsToldAgainAfterTheGroundsChange_data()
{
    QTest::addColumn<Grounds>("grounds");
    QTest::addColumn<int>("row"); // where the keyboard is then
    QTest::addColumn<QString>("name");
    // Ground 7 is inserted second, so 2号场 moves from row 1 to row 2 and the keyboard is expected
    // to follow the ground to row 2.
    QTest::addRow("a ground added before it")
        << Grounds {{1, "1号场"}, {7, "1A号场"}, {2, "2号场"}, {3, "3号场"}, {4, "4号场"}, {5, "5号场"}, {6, "6号场"}}
        << 2 << "2号场 09:00 可预订 ￥60.00";
    // With 2号场 gone, 3号场 moves up into row 1; the keyboard stays on row 1 at 09:00 and now reads
    // 3号场.
    QTest::addRow("its ground removed") << Grounds {{1, "1号场"}, {3, "3号场"}, {4, "4号场"}, {5, "5号场"},
        {6, "6号场"}} << 1 << "3号场 09:00 可预订 ￥60.00";
}

void TestReaderGrid::theCellIsToldAgainAfterTheGroundsChange()
{
    QFETCH(Grounds, grounds);
    QFETCH(int, row);
    QFETCH(QString, name);
    focusCell(1, 9);
    // The mark is taken before the reload, so the cell announced after the change is caught.
    const qsizetype mark = ReaderEvents::events().size();
    m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, groundList(grounds)));
    controller()->loadData();
    // The row count changing to the new ground count shows the reload has been applied.
    QTRY_COMPARE(controller()->rowCount(), grounds.size());
    // The grid keeps the focus through the reload; only its current index may move.
    QVERIFY(body()->hasFocus());
    const QModelIndex cell = body()->model()->index(row, column(9));
    // The current index is polled because the grid may settle on the new row after the row count
    // changes.
    QTRY_COMPARE(body()->currentIndex(), cell);
    expectToldLast(mark, body(), body()->accessibleChild(cell), QAccessible::Cell, name);
}

// 2号场 has a booking: the whole-ground lock takes its other slots, after
// which the icon the keyboard is on unlocks it, and the reader hears so.
void TestReaderGrid::aLockedGroundIsToldAsUnlockable()
{
    // Row 1 is 2号场, the ground with the unpaid 10:00 order.
    focusLockIcon(1);
    press(Qt::Key_Space);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    // Scripted after the question has opened and before it is confirmed: the lock call succeeds,
    // and the reload returns the day with every other slot of 2号场 locked.
    m_server.setScript("/booking/venue_lock", ScriptedHttpServer::answer(200, R"({"code":200,"info":"锁场成功"})"));
    m_server.setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, day(true)));
    // The mark is taken before confirming, so only what is told after the lock and reload counts.
    const qsizetype mark = ReaderEvents::events().size();
    press(Qt::Key_Return);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 0);
    // The toast text is the server's info string, showing the lock reply was received.
    QTRY_COMPARE(m_feedback->last(), QStringLiteral("锁场成功"));
    QVERIFY(settle());
    QTRY_VERIFY(groundColumn()->hasFocus());
    // The same icon now reads 解锁, the action it offers on a locked ground.
    expectToldLast(mark, groundColumn(), lockIconChild(1), QAccessible::Button, QStringLiteral("2号场 解锁"));
}

// QTEST_MAIN runs initMain before the application is constructed.
QTEST_MAIN(TestReaderGrid)
#include "test_reader_grid.moc"
