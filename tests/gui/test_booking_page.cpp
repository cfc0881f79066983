#include "api/network_tool.h"
#include "app/gui_feedback.h"
#include "app/main_window.h"
#include "common/clock.h"
#include "core/scripted_http_server.h"
#include "core/settle.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "pages/primary/booking/booking_controller.h"
#include "pages/primary/booking/booking_view.h"
#include "pages/primary/booking/content/booking_grid_frame.h"
#include "pages/primary/booking/content/control_row.h"
#include "pages/primary/booking/popup/operation_popups.h"
#include "pages/secondary/navigation/navigation_controller.h"
#include "pages/secondary/navigation/navigation_view.h"
#include "session/controller_registry.h"
#include "theme/kit_theme.h"
#include "theme/theme_data.h"
#include "tools/storage_keys.h"
#include "widget/common_button.h"
#include "widget/content_mask.h"
#include "widget/dialog_utils.h"
#include "widget/my_drawer.h"
#include "widget/my_tab.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The booking page against a scripted service: the day's cells as painted,
// clicks on them by where they are drawn, the buttons and the order card they
// leave, the linked scrolling, the dialogs and drawers of the buttons, and the
// screens without projects or grounds.

namespace {

// Project 5: hours 08:00 to 22:00 (15 columns) on grounds 1 to 12 (and 13,
// once a test adds it) at 60 an hour, at least two slots. Project 6: half hours, priced on a ground that
// does not exist.
const QByteArray kProjects = R"({"code":200,"info":[
    {"id":5,"projectName":"羽毛球","duration":60,"startTime":28800,"endTime":79200,"minNum":2,
     "template":[{"grounds":"1,2,3,4,5,6,7,8,9,10,11,12,13","items":[{"startTime":8,"endTime":22,"standardPrice":60}]}]},
    {"id":6,"projectName":"网球","duration":30,"startTime":28800,"endTime":79200,"minNum":1,
     "template":[{"grounds":"99","items":[{"startTime":8,"endTime":22,"standardPrice":90}]}]}]})";
const QByteArray kNoProjects = R"({"code":200,"info":[]})";

QList<int> twelveGrounds()
{
    QList<int> ids;
    for (int i = 1; i <= 12; ++i)
        ids.append(i);
    return ids;
}

// The grounds of `ids`, each called "<id>号场".
QByteArray grounds(const QList<int> &ids = twelveGrounds())
{
    QByteArray list;
    for (int id : ids)
        list += (list.isEmpty() ? "" : ",") + QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"groundName":")"
            + QByteArray::number(id) + "号场\"}";
    return R"({"code":200,"info":[)" + list + "]}";
}

QByteArray order(int id, int ground, int from, int to, int status, int customerType, int fixed, const char *name)
{
    return QStringLiteral(R"({"orderId":%1,"groundId":%2,"startTime":%3,"endTime":%4,"statusId":%5,
        "customerType":%6,"fixedBooking":%7,"fixed_booking":%7,"realName":"%8","mobile":"1390000000%1",
        "customerId":7,"cardId":"%9","cardTypeId":1,"cardTypeName":"%10","unit":"元","leftNum":300,"realPrice":120,
        "remark":"自带球拍","icon":"","createTime":"2026-03-17T18:05:00+08:00","payid":1,"payType":1})")
        .arg(id)
        .arg(ground)
        .arg(from * 3600)
        .arg(to * 3600)
        .arg(status)
        .arg(customerType)
        .arg(fixed)
        .arg(QString::fromUtf8(name), customerType ? QStringLiteral("KV0001") : QString(),
            customerType ? QStringLiteral("500元储值卡") : QString())
        .toUtf8();
}

// Ground 1: 王五, member, paid, 12:00-14:00. Ground 2: 李四, walk-in, unpaid,
// 10:00-11:00, and his extension 11:00-12:00. Ground 3: a lock at 15:00.
// Ground 4: locked all day. Ground 5: fixed, paid, 16:00-18:00; ground 6:
// fixed, unpaid, 18:00-20:00.
QByteArray day()
{
    QByteArray locks = R"({"groundId":3,"startTime":54000})";
    for (int hour = 8; hour <= 22; ++hour)
        locks += R"(,{"groundId":4,"startTime":)" + QByteArray::number(hour * 3600) + "}";
    const QByteArray orders = order(31, 1, 12, 14, 2, 1, 0, "王五") + "," + order(32, 2, 10, 11, 1, 0, 0, "李四") + ","
        + order(33, 2, 11, 12, 3, 0, 0, "李四") + "," + order(34, 5, 16, 18, 2, 1, 1, "赵六") + ","
        + order(35, 6, 18, 20, 1, 1, 1, "孙七");
    return R"({"code":200,"info":{"occupys":[)" + locks + R"(],"orders":[)" + orders + "]}}";
}

// Columns: 08:00 is column 0.
int column(int hour)
{
    return hour - 8;
}

QAccessibleInterface *interfaceOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The child of `parent` named `name`, as assistive technology looks one up.
QAccessibleInterface *childNamed(QAccessibleInterface *parent, const QString &name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (child && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

QStringList actionsOf(QAccessibleInterface *iface)
{
    QAccessibleActionInterface *actions = iface->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

} // namespace

class TestBookingPage : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void cellsAsPainted_data();
    void cellsAsPainted();
    void clickedCellSetsButtonsAndCard_data();
    void clickedCellSetsButtonsAndCard();
    void badgeOnTheSelectedCellsOnly();
    void cellsThroughAccessibility_data();
    void cellsThroughAccessibility();
    void accessibleToggleLeavesTheSelection();
    void scrollingLinkedBothWays();
    void cardHidesWhenTheDayChanges();
    void detailOfTheOrder_data();
    void detailOfTheOrder();
    void handlersOpenTheirDialogs_data();
    void handlersOpenTheirDialogs();
    void bookingNeedsTheMinimum();
    void lockClosesItsOwnDialog();
    void fixedButtonsOpenTheirDrawers_data();
    void fixedButtonsOpenTheirDrawers();
    void maskClosesTheDrawer();
    void escClosesTheDrawerAsTheMaskDoes();
    void lockIconsAsk_data();
    void lockIconsAsk();
    void keyboardWorksCellsAndLocks();
    void aHeldSpaceTapsACellOnce();
    void theGridIsOneTabStop();
    void arrowsKeepTheCellInView();
    void theFocusFrameShowsForTheKeyboardOnly_data();
    void theFocusFrameShowsForTheKeyboardOnly();
    void theAnnouncedCellIsTheFocusedOne_data();
    void theAnnouncedCellIsTheFocusedOne();
    void theKeyboardsCellOutlivesANewLayout_data();
    void theKeyboardsCellOutlivesANewLayout();
    void theGroundColumnKeepsItsGround_data();
    void theGroundColumnKeepsItsGround();
    void dateRowFollowsTheShownDay();
    void aKeyLeavesTheFocusOnItsControl_data();
    void aKeyLeavesTheFocusOnItsControl();
    void operateButtonsChangeInPlace();
    void projectTabsChangeInPlace_data();
    void projectTabsChangeInPlace();
    void projectTabsComeFirstInTabOrder();
    void projectWithoutGrounds();
    void noProjectShowsOnlyThePrompt();
    void screenshots();
    void operateButtonsActAfterTheSignOutReset_data();
    void operateButtonsActAfterTheSignOutReset();
    void signOutScrollsTheGridBack();

private:
    BookingIndexPage *page() const { return m_shell->findChild<BookingIndexPage *>(); }
    BookingController *controller() const { return page()->controller(); }
    BookingGridBody *body() const { return page()->grid()->body(); }
    CommonButton *operateButton(int index) const
    {
        return page()->findChild<CommonButton *>(QStringLiteral("operateButton%1").arg(index));
    }
    // Clicks the cell where it is drawn, scrolled into view first.
    void clickCell(int row, int column);
    QColor pixelIn(int row, int column, QPoint offset);
    QList<int> respondingButtons() const;
    // Whether the body draws the keyboard's frame around the cell at `index`.
    bool framed(const QModelIndex &index);
    // The selected slots as "ground id time", and the order card's name line
    // (empty while it is hidden).
    QStringList selection() const;
    QString cardName() const;
    void closeDialogs();

    ScriptedHttpServer m_server;
    // The program's own window, so that Tab goes as the kit's window has it;
    // the shell in it.
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<NavigationPage> m_shell;
    std::unique_ptr<RecordingFeedback> m_feedback;
};

void TestBookingPage::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    applyMainTheme(*qApp);
    Clock::setForTesting([] { return QDateTime(QDate(2026, 3, 18), QTime(9, 30)); });
    QVERIFY(m_server.listen());
    m_server.setScript(ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
    m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
    m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, grounds()));
    m_server.setScript("/booking/get_booking_info", ScriptedHttpServer::answer(200, day()));
    NetworkTool::instance().setBaseUrlForTesting(m_server.url());
    StorageKeys::roleId.setData(QStringLiteral("2,6"));
    StorageKeys::orgId.setData(QStringLiteral("1"));
    m_feedback = std::make_unique<RecordingFeedback>();
    m_window = std::make_unique<MainWindow>();
    auto *screen = new QVBoxLayout(m_window->screenArea());
    screen->setContentsMargins(0, 0, 0, 0);
    m_shell = std::make_unique<NavigationPage>();
    screen->addWidget(m_shell.get());
    m_window->showReady();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(page());
    QTRY_VERIFY(controller()->isDayLoaded() && controller()->rowCount() == 12);
    QVERIFY(settle());
}

void TestBookingPage::init()
{
    closeDialogs();
    BookingController *c = controller();
    // What a test changed of the project's grounds and hours is put back.
    m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
    m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, grounds()));
    if (c->rowCount() != 12 || c->columnCount() != 15 || c->groundList().first().id != QLatin1String("1")) {
        c->loadProjectList();
        QTRY_COMPARE(c->projectList().first().startTime, 28800.0);
        QVERIFY(settle());
        c->selectProject(0);
    }
    if (c->currentProjectId() != QLatin1String("5") || c->selectedDate() != QLatin1String("2026-03-18")) {
        c->selectProject(0);
        c->showToday();
    }
    c->closeDrawer();
    if (!c->selectedSlots().isEmpty())
        c->showToday();
    QTRY_VERIFY(c->isDayLoaded() && c->rowCount() == 12);
    for (int index : {1, 7, 8, 9})
        QTRY_COMPARE(page()->drawer(index)->panelWidth(), 0);
    QVERIFY(settle());
    m_feedback->clear();
}

void TestBookingPage::cleanupTestCase()
{
    closeDialogs();
    m_shell.reset();
    m_window.reset();
    ControllerRegistry::resetForTesting();
    m_feedback.reset();
    Clock::setForTesting({});
}

void TestBookingPage::closeDialogs()
{
    while (AlertDialogUtil::closeTopmost(m_shell.get())) { }
    QCoreApplication::processEvents();
}

void TestBookingPage::clickCell(int row, int column)
{
    const QModelIndex index = body()->model()->index(row, column);
    body()->scrollTo(index);
    const QRect rect = body()->visualRect(index);
    QVERIFY(body()->viewport()->rect().contains(rect.center()));
    QTest::mouseClick(body()->viewport(), Qt::LeftButton, {}, rect.center());
}

QColor TestBookingPage::pixelIn(int row, int column, QPoint offset)
{
    const QModelIndex index = body()->model()->index(row, column);
    body()->scrollTo(index);
    const QRect rect = body()->visualRect(index);
    const QImage image = body()->viewport()->grab().toImage();
    return image.pixelColor(rect.topLeft() + offset);
}

QList<int> TestBookingPage::respondingButtons() const
{
    QList<int> on;
    for (int i = 0; i < 8; ++i) {
        CommonButton *button = operateButton(i);
        if (!button)
            continue;
        const bool blue = button->params().backgroundColor == BookingOperateBox::kOn;
        // A button shows as live exactly when it reacts.
        if (blue != button->isEnabled())
            return {-1};
        if (blue)
            on.append(i);
    }
    return on;
}

bool TestBookingPage::framed(const QModelIndex &index)
{
    const QRect rect = body()->visualRect(index);
    const QImage image = body()->viewport()->grab().toImage();
    // The ring's colour, which lets some of the cell through, over the
    // cell's own fill beside it, and within it the light line that shows it
    // on a blue cell as well.
    const int y = rect.center().y();
    const QColor edge = image.pixelColor(rect.left() + 1, y);
    const QColor fill = image.pixelColor(rect.left() + 6, y);
    const QColor ring = KitTheme::focusRing;
    const auto over = [&ring](int top, int under) { return (top * ring.alpha() + under * (255 - ring.alpha())) / 255; };
    const bool ringed = qAbs(edge.red() - over(ring.red(), fill.red())) <= 2
        && qAbs(edge.green() - over(ring.green(), fill.green())) <= 2
        && qAbs(edge.blue() - over(ring.blue(), fill.blue())) <= 2;
    const auto lightness = [](const QColor &colour) { return colour.red() + colour.green() + colour.blue(); };
    const bool lit = lightness(image.pixelColor(rect.left() + 2, y)) > lightness(fill) + 60
        || lightness(image.pixelColor(rect.left() + 3, y)) > lightness(fill) + 60;
    return ringed && lit;
}

QStringList TestBookingPage::selection() const
{
    QStringList places;
    for (const SelectionItem &item : controller()->selectedSlots())
        places.append(item.ground + QLatin1Char(' ') + item.time);
    return places;
}

QString TestBookingPage::cardName() const
{
    if (!page()->findChild<QWidget *>(QStringLiteral("orderCard"))->isVisible())
        return {};
    return page()->findChild<QLabel *>(QStringLiteral("orderCardName"))->text();
}

// Each status in its colour, where the cell is drawn (away from its text).
void TestBookingPage::cellsAsPainted_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");
    QTest::addRow("free") << 0 << column(10) << QColor(0x53, 0x9C, 0xED);
    QTest::addRow("expired") << 0 << column(8) << QColor(0xCD, 0xDD, 0xEF);
    QTest::addRow("paid") << 0 << column(12) << QColor(0x1E, 0xBD, 0x73);
    QTest::addRow("unpaid") << 1 << column(10) << QColor(0x4F, 0x44, 0xFF);
    QTest::addRow("extension unpaid") << 1 << column(11) << QColor(0xC0, 0x0F, 0xE4);
    QTest::addRow("locked") << 2 << column(15) << QColor(0x08, 0x6B, 0xFF);
    QTest::addRow("fixed, paid") << 4 << column(17) << QColor(0xFE, 0x93, 0x1F);
    QTest::addRow("fixed, unpaid") << 5 << column(18) << QColor(0xFF, 0xC9, 0x72);
}

void TestBookingPage::cellsAsPainted()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QColor, colour);
    QCOMPARE(pixelIn(row, column, QPoint(4, 4)), colour);
}

void TestBookingPage::clickedCellSetsButtonsAndCard_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<qsizetype>("selected");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QString>("card"); // the name line, empty for no card
    QTest::addColumn<QString>("total");
    QTest::addRow("free") << 0 << column(10) << qsizetype(1) << QList<int> {0, 3, 6, 7} << QString() << "60.00";
    QTest::addRow("expired") << 0 << column(9) << qsizetype(0) << QList<int> {6, 7} << QString() << "0.00";
    QTest::addRow("member, paid") << 0 << column(13) << qsizetype(2) << QList<int> {1, 6, 7} << "会员名：王五"
                                  << "120.00";
    QTest::addRow("walk-in, unpaid") << 1 << column(10) << qsizetype(1) << QList<int> {1, 2, 5, 6, 7} << "会员名：李四"
                                     << "60.00";
    QTest::addRow("extension unpaid") << 1 << column(11) << qsizetype(1) << QList<int> {1, 2, 6, 7} << "会员名：李四"
                                      << "60.00";
    QTest::addRow("locked") << 2 << column(15) << qsizetype(1) << QList<int> {4, 6, 7} << QString() << "60.00";
}

void TestBookingPage::clickedCellSetsButtonsAndCard()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(qsizetype, selected);
    QFETCH(QList<int>, buttons);
    QFETCH(QString, card);
    QFETCH(QString, total);
    clickCell(row, column);
    QCOMPARE(controller()->selectedSlots().size(), selected);
    QTRY_COMPARE(respondingButtons(), buttons);
    auto *orderCard = page()->findChild<QWidget *>(QStringLiteral("orderCard"));
    QCOMPARE(orderCard->isVisible(), !card.isEmpty());
    if (!card.isEmpty())
        QCOMPARE(page()->findChild<QLabel *>(QStringLiteral("orderCardName"))->text(), card);
    QCOMPARE(page()->findChild<QLabel *>(QStringLiteral("bookingSelectedCount"))->text(),
        QStringLiteral("%1场").arg(selected));
    QCOMPARE(page()->findChild<QLabel *>(QStringLiteral("bookingTotalPrice"))->text(), total);
    // A press on a button that does not respond opens nothing.
    for (int i = 0; i < 6; ++i) {
        if (!buttons.contains(i))
            QTest::mouseClick(operateButton(i), Qt::LeftButton);
    }
    QCOMPARE(AlertDialogUtil::count(m_shell.get()), 0);
    QVERIFY(!controller()->drawerOpen());
    QVERIFY(m_feedback->toasts.isEmpty());
}

// The badge (a white disc at the bottom right) marks the selected cells and
// leaves when they are no longer selected; its neighbours are never touched.
void TestBookingPage::badgeOnTheSelectedCellsOnly()
{
    const QPoint badge(100 - 2 - 6, 40 - 2 - 6 - 3);
    QCOMPARE(pixelIn(0, column(10), badge), QColor(0x53, 0x9C, 0xED));
    clickCell(0, column(10));
    clickCell(0, column(11));
    QTRY_COMPARE(pixelIn(0, column(10), badge), QColor(Qt::white));
    QCOMPARE(pixelIn(0, column(11), badge), QColor(Qt::white));
    QCOMPARE(pixelIn(0, column(12), badge), QColor(0x1E, 0xBD, 0x73));
    QCOMPARE(pixelIn(1, column(10), badge), QColor(0x4F, 0x44, 0xFF));
    clickCell(0, column(11));
    QTRY_COMPARE(pixelIn(0, column(11), badge), QColor(0x53, 0x9C, 0xED));
    QCOMPARE(pixelIn(0, column(10), badge), QColor(Qt::white));
}

// To assistive technology the body is a table of cells named as a sighted
// person reads them; a cell's press selects what a click on it selects.
void TestBookingPage::cellsThroughAccessibility_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pressable");
    QTest::addRow("free") << 0 << column(10) << "1号场 10:00 可预订 ￥60.00" << true;
    QTest::addRow("expired") << 0 << column(8) << "1号场 08:00 已过期" << false;
    QTest::addRow("member, paid") << 0 << column(13) << "1号场 13:00 线下已付 (会员)王五" << true;
    QTest::addRow("walk-in, unpaid") << 1 << column(10) << "2号场 10:00 线下未付 (散客)李四" << true;
    QTest::addRow("extension unpaid") << 1 << column(11) << "2号场 11:00 加时未付 (散客)李四" << true;
    QTest::addRow("locked") << 2 << column(15) << "3号场 15:00 人工锁场" << true;
    QTest::addRow("fixed, paid") << 4 << column(17) << "5号场 17:00 固定已付 (固)赵六" << true;
    QTest::addRow("fixed, unpaid") << 5 << column(18) << "6号场 18:00 固定未付 (固)孙七" << true;
}

void TestBookingPage::cellsThroughAccessibility()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(bool, pressable);
    QAccessibleInterface *table = interfaceOf(body());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->childCount(), 12 * 15);
    QAccessibleInterface *cell = childNamed(table, name);
    QVERIFY2(cell, qPrintable(name));
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->parent(), table);
    QCOMPARE(table->tableInterface()->cellAt(row, column), cell);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
    QCOMPARE(table->tableInterface()->rowDescription(row), QStringLiteral("%1号场").arg(row + 1));
    body()->scrollTo(body()->model()->index(row, column));
    const QRect drawn = body()->visualRect(body()->model()->index(row, column));
    QCOMPARE(cell->rect(), QRect(body()->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
    QCOMPARE(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    QAccessible::State state = cell->state();
    QVERIFY(state.focusable);
    QCOMPARE(bool(state.selectable), pressable);
    QVERIFY(!state.selected);
    QCOMPARE(actionsOf(cell).contains(QAccessibleActionInterface::pressAction()), pressable);

    // What a click selects ...
    clickCell(row, column);
    const QStringList clicked = selection();
    const QString clickedCard = cardName();
    QCOMPARE(clicked.isEmpty(), !pressable);
    controller()->showToday();
    QTRY_VERIFY(controller()->isDayLoaded() && controller()->selectedSlots().isEmpty());
    // ... a press selects too, and the cell tells it is selected.
    if (pressable)
        cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(selection(), clicked);
    QCOMPARE(cardName(), clickedCard);
    QCOMPARE(bool(cell->state().selected), pressable);
    QCOMPARE(cell->tableCellInterface()->isSelected(), pressable);
    QCOMPARE(table->tableInterface()->selectedCellCount(), int(clicked.size()));
    QCOMPARE(body()->currentIndex(), body()->model()->index(row, column));
}

// Toggled twice, a free cell comes into the selection and leaves it, as two
// clicks on it do; the table tells which cells are selected.
void TestBookingPage::accessibleToggleLeavesTheSelection()
{
    QAccessibleTableInterface *table = interfaceOf(body())->tableInterface();
    QAccessibleInterface *cell = table->cellAt(0, column(10));
    QAccessibleInterface *next = table->cellAt(0, column(11));
    const QString toggle = QAccessibleActionInterface::toggleAction();
    QVERIFY(actionsOf(cell).contains(toggle));
    cell->actionInterface()->doAction(toggle);
    next->actionInterface()->doAction(toggle);
    QCOMPARE(selection(), (QStringList {"1 10:00", "1 11:00"}));
    QCOMPARE(table->selectedCells(), (QList<QAccessibleInterface *> {cell, next}));
    next->actionInterface()->doAction(toggle);
    QCOMPARE(selection(), QStringList {"1 10:00"});
    QVERIFY(cell->state().selected);
    QVERIFY(!next->state().selected);
    QCOMPARE(table->selectedCells(), QList<QAccessibleInterface *> {cell});
}

void TestBookingPage::scrollingLinkedBothWays()
{
    BookingGridFrame *grid = page()->grid();
    QScrollBar *horizontal = body()->horizontalScrollBar();
    QScrollBar *vertical = body()->verticalScrollBar();
    QVERIFY(horizontal->maximum() > 0);
    QVERIFY(vertical->maximum() > 0);
    // The body moves the header row and the ground column.
    // Just as far as the body.
    QCOMPARE(grid->headerRow()->length() - grid->headerRow()->viewport()->width(), horizontal->maximum());
    QCOMPARE(grid->groundColumn()->length() - grid->groundColumn()->viewport()->height(), vertical->maximum());
    horizontal->setValue(150);
    vertical->setValue(30);
    QCOMPARE(grid->headerRow()->offset(), 150);
    QCOMPARE(grid->groundColumn()->offset(), 30);
    QCOMPARE(grid->horizontalOffset().offset(), 150);
    QCOMPARE(grid->verticalOffset().offset(), 30);
    // Wheeling over the header row or the ground column moves the body.
    QWheelEvent sideways(QPointF(50, 10), grid->headerRow()->mapToGlobal(QPointF(50, 10)), QPoint(0, 0),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->headerRow()->viewport(), &sideways);
    QCOMPARE(horizontal->value(), 190);
    QCOMPARE(grid->headerRow()->offset(), 190);
    QWheelEvent down(QPointF(50, 50), grid->groundColumn()->mapToGlobal(QPointF(50, 50)), QPoint(0, 0), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->groundColumn()->viewport(), &down);
    QCOMPARE(vertical->value(), 70);
    QCOMPARE(grid->groundColumn()->offset(), 70);
    // The header row is the body's width and its cells stand over the body's.
    const QModelIndex cell = body()->model()->index(0, column(12));
    QCOMPARE(grid->headerRow()->sectionViewportPosition(column(12)), body()->visualRect(cell).left());
    QCOMPARE(grid->groundColumn()->sectionViewportPosition(0), body()->visualRect(cell).top());
    horizontal->setValue(0);
    vertical->setValue(0);
    QCOMPARE(grid->headerRow()->offset(), 0);
    QCOMPARE(grid->groundColumn()->offset(), 0);
}

// Whatever empties the selection hides the card; "查看详情" then has no
// order and opens nothing.
void TestBookingPage::cardHidesWhenTheDayChanges()
{
    auto *orderCard = page()->findChild<QWidget *>(QStringLiteral("orderCard"));
    clickCell(0, column(12));
    QVERIFY(orderCard->isVisible());
    QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("weekDay3")), Qt::LeftButton);
    QVERIFY(controller()->selectedSlots().isEmpty());
    QVERIFY(!orderCard->isVisible());
    QVERIFY(!BookingPopups::showOrderDetail(page(), controller()));
    QCOMPARE(AlertDialogUtil::count(m_shell.get()), 0);
    // A free click after an order also hides it.
    QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("bookingToday")), Qt::LeftButton);
    QTRY_VERIFY(controller()->isDayLoaded());
    clickCell(0, column(12));
    QVERIFY(orderCard->isVisible());
    clickCell(0, column(10));
    QVERIFY(!orderCard->isVisible());
}

void TestBookingPage::detailOfTheOrder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("cardLines");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("slots");
    QTest::addRow("member") << 0 << column(12) << true << "2.0小时"
                            << "已支付"
                            << "1号场：12:00 - 13:00、13:00 - 14:00";
    QTest::addRow("walk-in") << 1 << column(10) << false << "1.0小时"
                             << "未支付"
                             << "2号场：10:00 - 11:00";
}

void TestBookingPage::detailOfTheOrder()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, cardLines);
    QFETCH(QString, duration);
    QFETCH(QString, status);
    QFETCH(QString, slots);
    clickCell(row, column);
    QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("orderCardDetail")), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    DialogLayer *dialog = AlertDialogUtil::topmost(m_shell.get());
    QCOMPARE(dialog->card()->size(), QSize(700, 490));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("提示"));
    const auto value = [dialog](const char *line) {
        QWidget *row = dialog->findChild<QWidget *>(QLatin1String(line));
        return row ? row->findChild<QLabel *>(QStringLiteral("value"))->text() : QStringLiteral("<none>");
    };
    QCOMPARE(value("detailCardType") != QLatin1String("<none>"), cardLines);
    QCOMPARE(value("detailCardId") != QLatin1String("<none>"), cardLines);
    QCOMPARE(value("detailDuration"), duration);
    QCOMPARE(value("detailPayStatus"), status);
    QCOMPARE(value("detailCreateTime"), QStringLiteral("2026-03-17 18:05"));
    QCOMPARE(value("detailSlots"), slots);
    // "确定" has nothing to do: the dialog stays.
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    QCOMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("dialogCancel")), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 0);
}

void TestBookingPage::handlersOpenTheirDialogs_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("button");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // the message or the selected slots
    QTest::addRow("取消") << 0 << column(12) << 1 << QSize(500, 190) << "提示"
                          << "是否取消1号场12:00-14:00的预约?";
    QTest::addRow("付款") << 1 << column(10) << 2 << QSize(800, 396) << "结账" << QString();
    QTest::addRow("锁场") << 0 << column(10) << 3 << QSize(700, 199) << "锁场"
                          << "1号场：10:00 - 11:00";
    QTest::addRow("解锁") << 2 << column(15) << 4 << QSize(700, 199) << "解锁"
                          << "3号场：15:00 - 16:00";
    QTest::addRow("加时") << 1 << column(10) << 5 << QSize(350, 199) << "加时" << QString();
}

void TestBookingPage::handlersOpenTheirDialogs()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, button);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(QString, text);
    clickCell(row, column);
    const QList<SelectionItem> before = controller()->selectedSlots();
    QTRY_VERIFY(operateButton(button)->isEnabled());
    QTest::mouseClick(operateButton(button), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    DialogLayer *dialog = AlertDialogUtil::topmost(m_shell.get());
    QCOMPARE(dialog->card()->size(), size);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), title);
    if (!text.isEmpty()) {
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"));
        auto *slots = dialog->findChild<QLabel *>(QStringLiteral("selectedSlotsText"));
        QCOMPARE(message ? message->text() : slots->text(), text);
    }
    if (button == 2)
        QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("checkoutButton")));
    // No handler changes the selection.
    QCOMPARE(controller()->selectedSlots().size(), before.size());
}

// While its lock is on its way the lock dialog asks no second question; the
// yes closes the lock dialog, not the dialog that happens to be on top.
void TestBookingPage::lockClosesItsOwnDialog()
{
    GuiFeedback shown;
    Feedback::install(&shown);
    m_server.setScript(
        "/booking/multiple_venue_lock", ScriptedHttpServer::answer(200, R"({"code":200,"info":"锁场成功"})", 1000));
    clickCell(0, column(10));
    QTRY_VERIFY(operateButton(3)->isEnabled());
    QTest::mouseClick(operateButton(3), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    QPointer<DialogLayer> lock = AlertDialogUtil::topmost(m_shell.get());
    QTest::mouseClick(lock->findChild<QWidget *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 2);
    DialogLayer *question = AlertDialogUtil::topmost(m_shell.get());
    QTest::mouseClick(question->findChild<QWidget *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    QTRY_COMPARE(m_server.requestsTo("/booking/multiple_venue_lock").size(), qsizetype(1));
    QCOMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    QCOMPARE(AlertDialogUtil::topmost(m_shell.get()), lock.data());
    // Again while the lock is out: nothing is asked, nothing sent.
    QTest::mouseClick(lock->findChild<QWidget *>(QStringLiteral("dialogConfirm")), Qt::LeftButton);
    QCOMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    // Another dialog over it when the yes comes: the lock dialog closes, the other stays.
    QPointer<DialogLayer> other = AlertDialogUtil::show(QStringLiteral("其他"), m_shell.get(), [] {});
    QTRY_VERIFY(!lock || lock->isClosed());
    QVERIFY(settle());
    QVERIFY(other && !other->isClosed());
    QCOMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    QCOMPARE(m_server.requestsTo("/booking/multiple_venue_lock").size(), qsizetype(1));
    QVERIFY(controller()->selectedSlots().isEmpty());
    Feedback::install(m_feedback.get());
    m_server.setScript("/booking/multiple_venue_lock", ScriptedHttpServer::answer(200, R"({"code":200,"info":[]})"));
}

void TestBookingPage::bookingNeedsTheMinimum()
{
    BookingController *c = controller();
    clickCell(0, column(10));
    QTest::mouseClick(operateButton(0), Qt::LeftButton);
    QCOMPARE(m_feedback->lastToast(), QStringLiteral("该项目最低起订场数为2场"));
    QVERIFY(!c->drawerOpen());
    clickCell(0, column(11));
    c->forms().nameInput.setText(QStringLiteral("旧名"));
    QTest::mouseClick(operateButton(0), Qt::LeftButton);
    QVERIFY(c->drawerOpen());
    QCOMPARE(c->drawerIndex(), 1);
    QVERIFY(c->forms().nameInput.text().isEmpty());
    QTRY_COMPARE(page()->drawer(1)->panelWidth(), 640);
    QVERIFY(page()->mask()->isVisible());
    QCOMPARE(page()->drawer(8)->panelWidth(), 0);
}

void TestBookingPage::fixedButtonsOpenTheirDrawers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("drawer");
    QTest::addRow("固付") << 6 << 7;
    QTest::addRow("固订") << 7 << 8;
}

void TestBookingPage::fixedButtonsOpenTheirDrawers()
{
    QFETCH(int, button);
    QFETCH(int, drawer);
    // With nothing selected too.
    QTest::mouseClick(operateButton(button), Qt::LeftButton);
    QCOMPARE(controller()->drawerIndex(), drawer);
    QCOMPARE(controller()->previousDrawerIndex(), drawer);
    QTRY_COMPARE(page()->drawer(drawer)->panelWidth(), 640);
    for (int other : {1, 7, 8, 9}) {
        if (other != drawer)
            QCOMPARE(page()->drawer(other)->panelWidth(), 0);
    }
}

void TestBookingPage::maskClosesTheDrawer()
{
    QTest::mouseClick(operateButton(7), Qt::LeftButton);
    QTRY_COMPARE(page()->drawer(8)->panelWidth(), 640);
    QTRY_VERIFY(!page()->drawer(8)->isAnimating());
    QTest::mouseClick(page()->mask(), Qt::LeftButton, {}, QPoint(100, 300));
    QVERIFY(!controller()->drawerOpen());
    QTRY_COMPARE(page()->drawer(8)->panelWidth(), 0);
    QVERIFY(!page()->mask()->isVisible());
}

void TestBookingPage::escClosesTheDrawerAsTheMaskDoes()
{
    QTest::mouseClick(operateButton(7), Qt::LeftButton);
    QTRY_COMPARE(page()->drawer(8)->panelWidth(), 640);
    QTRY_VERIFY(!page()->drawer(8)->isAnimating());
    page()->window()->activateWindow();
    QTRY_VERIFY(page()->window()->isActiveWindow());
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : page()->window(), Qt::Key_Escape);
    QVERIFY(!controller()->drawerOpen());
    QTRY_COMPARE(page()->drawer(8)->panelWidth(), 0);
    QVERIFY(!page()->mask()->isVisible());
}

void TestBookingPage::lockIconsAsk_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("name"); // the icon's to assistive technology
    QTest::addRow("wholly locked") << 3 << "确定解锁场地吗？"
                                   << "4号场 解锁";
    QTest::addRow("not wholly locked") << 2 << "锁定后该场地不可进行开场或预订操作，确定锁场吗？"
                                       << "3号场 锁场";
}

void TestBookingPage::lockIconsAsk()
{
    QFETCH(int, row);
    QFETCH(QString, question);
    BookingGridHeader *column = page()->grid()->groundColumn();
    QCOMPARE(column->model()->headerData(row, Qt::Vertical, BookingGridModel::AllLockedRole).toBool(), row == 3);
    // A press beside the icon asks nothing.
    QTest::mouseClick(column->viewport(), Qt::LeftButton, {}, column->lockIconRect(row).center() + QPoint(60, 0));
    QCOMPARE(AlertDialogUtil::count(m_shell.get()), 0);
    QTest::mouseClick(column->viewport(), Qt::LeftButton, {}, column->lockIconRect(row).center());
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    DialogLayer *dialog = AlertDialogUtil::topmost(m_shell.get());
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(), question);
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("dialogCancel")), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 0);

    // To assistive technology the icon is a button that asks the same.
    QFETCH(QString, name);
    QAccessibleInterface *icon = childNamed(interfaceOf(column), name);
    QVERIFY2(icon, qPrintable(name));
    QCOMPARE(icon->role(), QAccessible::Button);
    QVERIFY(icon->state().focusable);
    const QRect drawn = column->lockIconRect(row);
    QCOMPARE(icon->rect(), QRect(column->mapToGlobal(drawn.topLeft()), drawn.size()));
    QVERIFY(actionsOf(icon).contains(QAccessibleActionInterface::pressAction()));
    icon->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    dialog = AlertDialogUtil::topmost(m_shell.get());
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(), question);
    QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("dialogCancel")), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 0);
}

// Tab reaches the body and the ground column; Space taps the current cell or
// the lock icon of the current ground, as a click does.
void TestBookingPage::keyboardWorksCellsAndLocks()
{
    QVERIFY(body()->focusPolicy() & Qt::TabFocus);
    body()->setFocus(Qt::TabFocusReason);
    body()->setCurrentIndex(body()->model()->index(0, column(10)));
    QTest::keyClick(body(), Qt::Key_Right);
    // Assistive technology is where the keyboard is.
    QCOMPARE(interfaceOf(body())->focusChild()->text(QAccessible::Name), QStringLiteral("1号场 11:00 可预订 ￥60.00"));
    QTest::keyClick(body(), Qt::Key_Space);
    QCOMPARE(controller()->selectedSlots().size(), qsizetype(1));
    QCOMPARE(controller()->selectedSlots().first().time, QStringLiteral("11:00"));
    QTest::keyClick(body(), Qt::Key_Left);
    QTest::keyClick(body(), Qt::Key_Return);
    QCOMPARE(controller()->selectedSlots().size(), qsizetype(2));
    BookingGridHeader *grounds = page()->grid()->groundColumn();
    QVERIFY(grounds->focusPolicy() & Qt::TabFocus);
    grounds->setFocus(Qt::TabFocusReason);
    for (int i = grounds->focusedRow(); i < 3; ++i)
        QTest::keyClick(grounds, Qt::Key_Down);
    QCOMPARE(interfaceOf(grounds)->focusChild()->text(QAccessible::Name), QStringLiteral("4号场 解锁"));
    QTest::keyClick(grounds, Qt::Key_Space);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    QCOMPARE(AlertDialogUtil::topmost(m_shell.get())->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
        BookingPopups::kUnlockGroundQuestion);
}

// Space held down on a cell chooses it once, rather than choosing it and
// letting it go again with every repeat; Ctrl+Space is not a tap.
void TestBookingPage::aHeldSpaceTapsACellOnce()
{
    body()->setFocus(Qt::TabFocusReason);
    body()->setCurrentIndex(body()->model()->index(0, column(11)));
    QTest::keyPress(body(), Qt::Key_Space);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(body(), &held);
    }
    QTest::keyRelease(body(), Qt::Key_Space);
    QCOMPARE(controller()->selectedSlots().size(), qsizetype(1));
    QTest::keyClick(body(), Qt::Key_Right);
    QTest::keyClick(body(), Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(controller()->selectedSlots().size(), qsizetype(1));
}

// The grid is one Tab stop after the ground column: arrows move over its
// cells, Space and Enter choose the cell the keyboard is on as a click does,
// Tab goes on to the operation buttons that the choice brought to life and
// Shift+Tab comes back to the same cell. The week strip leads to the grid.
void TestBookingPage::theGridIsOneTabStop()
{
    QAbstractItemModelTester tester(body()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    BookingGridHeader *grounds = page()->grid()->groundColumn();
    grounds->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grounds, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), body());
    QTest::keyClick(body(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(body()->currentIndex(), body()->model()->index(0, 0));
    QTest::keyClick(body(), Qt::Key_Right);
    QTest::keyClick(body(), Qt::Key_Right);
    QTest::keyClick(body(), Qt::Key_Space);
    QTest::keyClick(body(), Qt::Key_Right);
    QTest::keyClick(body(), Qt::Key_Return);
    QCOMPARE(selection(), (QStringList {"1 10:00", "1 11:00"}));
    QCOMPARE(page()->findChild<QLabel *>(QStringLiteral("bookingTotalPrice"))->text(), QStringLiteral("120.00"));
    QTRY_COMPARE(respondingButtons(), (QList<int> {0, 3, 6, 7}));

    QTest::keyClick(body(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), operateButton(0));
    QTest::keyClick(operateButton(0), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), operateButton(3));
    QTest::keyClick(operateButton(3), Qt::Key_Backtab);
    QTest::keyClick(operateButton(0), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), body());
    QCOMPARE(body()->currentIndex(), body()->model()->index(0, column(11)));
    // Nor do the other keys that leave a control walk the cells: each from
    // the grid, whichever way the one before took the focus.
    for (const auto &[key, modifiers] : QList<QPair<Qt::Key, Qt::KeyboardModifiers>> {
             {Qt::Key_Tab, Qt::ControlModifier}, {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_F6, Qt::NoModifier}}) {
        body()->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), body());
        QTest::keyClick(body(), key, modifiers);
        QCOMPARE(body()->currentIndex(), body()->model()->index(0, column(11)));
    }
    grounds->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grounds, Qt::Key_Backtab);
    auto *lastDay = page()->findChild<CommonButton *>(QStringLiteral("weekDay6"));
    QCOMPARE(QApplication::focusWidget(), lastDay);
    QTest::keyClick(lastDay, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grounds);
}

// The keyboard's cell stays in view: the body, with the header row and the
// ground column, scrolls to the cell the arrows reach.
void TestBookingPage::arrowsKeepTheCellInView()
{
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    body()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(body(), Qt::Key_Home, Qt::ControlModifier);
    const auto inView
        = [this] { return body()->viewport()->rect().contains(body()->visualRect(body()->currentIndex())); };
    QVERIFY(inView());
    QCOMPARE(body()->horizontalScrollBar()->value(), 0);
    QTest::keyClick(body(), Qt::Key_End);
    QCOMPARE(body()->currentIndex(), body()->model()->index(0, column(22)));
    QVERIFY(inView());
    QVERIFY(body()->horizontalScrollBar()->value() > 0);
    QCOMPARE(page()->grid()->headerRow()->offset(), body()->horizontalScrollBar()->value());
    for (int row = 0; row < 11; ++row)
        QTest::keyClick(body(), Qt::Key_Down);
    QCOMPARE(body()->currentIndex(), body()->model()->index(11, column(22)));
    QVERIFY(inView());
    QVERIFY(body()->verticalScrollBar()->value() > 0);
    QCOMPARE(page()->grid()->groundColumn()->offset(), body()->verticalScrollBar()->value());
    // Scrolled away with the wheel, Tab back in brings the cell into view.
    body()->horizontalScrollBar()->setValue(0);
    body()->verticalScrollBar()->setValue(0);
    QVERIFY(!inView());
    // Nothing chosen: 固付 is the first operation button that responds.
    operateButton(6)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(operateButton(6), Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), body());
    QVERIFY(inView());
    QTest::keyClick(body(), Qt::Key_Home, Qt::ControlModifier);
    QVERIFY(inView());
    QCOMPARE(body()->horizontalScrollBar()->value(), 0);
    QCOMPARE(body()->verticalScrollBar()->value(), 0);
}

// The frame in the kit's focus colour marks the keyboard's cell while the
// keyboard is in the grid, and not after a click or while it is elsewhere.
void TestBookingPage::theFocusFrameShowsForTheKeyboardOnly_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("frame");
    QTest::addRow("reached with Tab") << "tab" << 1 << column(14) << true;
    QTest::addRow("reached with Shift+Tab") << "backtab" << 1 << column(14) << true;
    QTest::addRow("on a locked cell") << "tab" << 3 << column(14) << true;
    QTest::addRow("on a booked cell") << "tab" << 0 << column(12) << true;
    QTest::addRow("given after a click") << "click" << 1 << column(14) << false;
    QTest::addRow("the keyboard elsewhere") << "elsewhere" << 1 << column(14) << false;
}

void TestBookingPage::theFocusFrameShowsForTheKeyboardOnly()
{
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, frame);
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    const QModelIndex cell = body()->model()->index(row, column);
    body()->setCurrentIndex(cell);
    body()->scrollTo(cell);
    if (how == QLatin1String("tab")) {
        page()->grid()->groundColumn()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page()->grid()->groundColumn(), Qt::Key_Tab);
    } else if (how == QLatin1String("backtab")) {
        operateButton(6)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(operateButton(6), Qt::Key_Backtab);
    } else if (how == QLatin1String("click")) {
        operateButton(6)->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(body()->viewport(), Qt::LeftButton, {}, body()->visualRect(cell).center());
        body()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(body()->currentIndex(), cell);
    } else {
        operateButton(6)->setFocus(Qt::TabFocusReason);
    }
    QCOMPARE(body()->hasFocus(), how != QLatin1String("elsewhere"));
    QCOMPARE(body()->currentIndex(), cell);
    QCOMPARE(framed(cell), frame);
    // Never around another cell.
    QVERIFY(!framed(body()->model()->index(row, column - 1)));
    QVERIFY(!framed(body()->model()->index(row == 0 ? 1 : row - 1, column)));
}

// What assistive technology is told has the focus is the cell the keyboard
// is on, wherever the grid is scrolled: the child the focus event names is
// that cell of the body's table, in the table's own numbering.
void TestBookingPage::theAnnouncedCellIsTheFocusedOne_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("across"); // the body scrolled so far, -1 to its end
    QTest::addColumn<int>("down");
    QTest::addColumn<QString>("name");
    QTest::addRow("the first cell") << 0 << 0 << 0 << 0 << "1号场 08:00 已过期";
    QTest::addRow("2号场 09:00") << 1 << column(9) << 0 << 0 << "2号场 09:00 已过期";
    QTest::addRow("scrolled across") << 0 << column(21) << -1 << 0 << "1号场 21:00 可预订 ￥60.00";
    QTest::addRow("scrolled down") << 11 << column(10) << 0 << -1 << "12号场 10:00 可预订 ￥60.00";
    QTest::addRow("scrolled both ways") << 10 << column(20) << -1 << -1 << "11号场 20:00 可预订 ￥60.00";
    QTest::addRow("scrolled part way") << 2 << column(15) << 450 << 40 << "3号场 15:00 人工锁场";
}

void TestBookingPage::theAnnouncedCellIsTheFocusedOne()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(QString, name);
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    body()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(body()->hasFocus());
    const QModelIndex cell = body()->model()->index(row, column);
    body()->setCurrentIndex(cell);
    QScrollBar *horizontal = body()->horizontalScrollBar();
    QScrollBar *vertical = body()->verticalScrollBar();
    horizontal->setValue(across < 0 ? horizontal->maximum() : across);
    vertical->setValue(down < 0 ? vertical->maximum() : down);
    QVERIFY(body()->viewport()->rect().contains(body()->visualRect(cell)));

    QAccessibleInterface *table = interfaceOf(body());
    const int announced = body()->accessibleChild(cell);
    QAccessibleInterface *told = table->child(announced);
    QVERIFY(told);
    QCOMPARE(told->text(QAccessible::Name), name);
    QCOMPARE(told->tableCellInterface()->rowIndex(), row);
    QCOMPARE(told->tableCellInterface()->columnIndex(), column);
    QVERIFY(told->state().focused);
    QVERIFY(!told->state().offscreen);
    QCOMPARE(table->focusChild(), told);
    QCOMPARE(table->indexOfChild(told), announced);
    QCOMPARE(table->tableInterface()->cellAt(row, column), told);
    horizontal->setValue(0);
    vertical->setValue(0);
}

// The grounds or hours change under the keyboard's cell (a reload after a
// change elsewhere): the keyboard stays on the same ground at the same time,
// or, where that is gone, on the same time of the nearest ground that stays
// (the one that took its place before the one above it) and the nearest time
// of the same ground; the frame shows where it showed, nowhere else.
void TestBookingPage::theKeyboardsCellOutlivesANewLayout_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("grounds"); // the ground ids after the change
    QTest::addColumn<int>("opening"); // the hours after the change, from
    QTest::addColumn<int>("closing"); // and to
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("keptRow");
    QTest::addColumn<int>("keptColumn");
    const QList<int> twelve = twelveGrounds();
    QList<int> added = twelve;
    added.insert(1, 13);
    QList<int> withoutTwo = twelve;
    withoutTwo.removeOne(2);
    QList<int> withoutTwoToFive = withoutTwo;
    for (int id : {3, 4, 5})
        withoutTwoToFive.removeOne(id);
    QTest::addRow("a ground added before it") << 1 << column(14) << added << 8 << 22 << true << 2 << column(14);
    QTest::addRow("a ground added before it, the keyboard elsewhere")
        << 1 << column(14) << added << 8 << 22 << false << 2 << column(14);
    QTest::addRow("its ground removed") << 1 << column(14) << withoutTwo << 8 << 22 << true << 1 << column(14);
    QTest::addRow("its ground and the next three removed, the one above nearer")
        << 2 << column(14) << withoutTwoToFive << 8 << 22 << true << 0 << column(14);
    QTest::addRow("the last ground removed")
        << 11 << column(9) << twelve.mid(0, 11) << 8 << 22 << true << 10 << column(9);
    QTest::addRow("the hours shortened, its hour stays") << 1 << column(14) << twelve << 10 << 20 << true << 1 << 4;
    QTest::addRow("the hours shortened, its hour gone") << 1 << column(9) << twelve << 10 << 20 << true << 1 << 0;
    QTest::addRow("the hours shortened past its hour") << 1 << column(21) << twelve << 10 << 20 << true << 1 << 10;
    QTest::addRow("the hours moved, as many columns")
        << 1 << column(14) << twelve << 9 << 23 << true << 1 << column(14) - 1;
}

void TestBookingPage::theKeyboardsCellOutlivesANewLayout()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QList<int>, grounds);
    QFETCH(int, opening);
    QFETCH(int, closing);
    QFETCH(bool, focused);
    QFETCH(int, keptRow);
    QFETCH(int, keptColumn);
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    BookingController *c = controller();
    const QModelIndex cell = body()->model()->index(row, column);
    page()->grid()->groundColumn()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page()->grid()->groundColumn(), Qt::Key_Tab);
    body()->setCurrentIndex(cell);
    if (!focused)
        operateButton(6)->setFocus(Qt::TabFocusReason);
    QCOMPARE(framed(cell), focused);

    m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, ::grounds(grounds)));
    QByteArray projects = kProjects;
    projects.replace(R"("startTime":28800,"endTime":79200)",
        QStringLiteral(R"("startTime":%1,"endTime":%2)").arg(opening * 3600).arg(closing * 3600).toUtf8());
    m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, projects));
    if (opening == 8 && closing == 22) {
        // A reload, as a click on the section's tile asks for.
        c->loadData();
    } else {
        // New hours reach the grid with a click on the project's tab.
        c->loadProjectList();
        QTRY_COMPARE(c->projectList().first().startTime, opening * 3600.0);
        QVERIFY(settle());
        c->selectProject(0);
    }
    QTRY_COMPARE(c->rowCount(), grounds.size());
    QTRY_COMPARE(c->columnCount(), closing - opening + 1);
    QVERIFY(settle());
    const QModelIndex kept = body()->model()->index(keptRow, keptColumn);
    QCOMPARE(body()->currentIndex(), kept);
    QCOMPARE(body()->hasFocus(), focused);
    QCOMPARE(framed(kept), focused);
    QVERIFY(body()->viewport()->rect().intersects(body()->visualRect(kept)) || !focused);
    // The arrows go on from there.
    if (focused) {
        QTest::keyClick(body(), Qt::Key_Right);
        QCOMPARE(body()->currentIndex().row(), keptRow);
    }
}

// The ground column's keyboard stays on its ground's lock icon when the
// grounds change, or goes to the one that took its place.
void TestBookingPage::theGroundColumnKeepsItsGround_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("grounds"); // the ground ids after the change
    QTest::addColumn<int>("keptRow");
    QTest::addColumn<QString>("name"); // of the current icon then
    QList<int> added = twelveGrounds();
    added.insert(1, 13);
    QList<int> withoutThree = twelveGrounds();
    withoutThree.removeOne(3);
    QTest::addRow("a ground added before it") << 2 << added << 3 << "3号场 锁场";
    QTest::addRow("its ground removed") << 2 << withoutThree << 2 << "4号场 解锁";
    QTest::addRow("the last ground removed") << 11 << twelveGrounds().mid(0, 11) << 10 << "11号场 锁场";
}

void TestBookingPage::theGroundColumnKeepsItsGround()
{
    QFETCH(int, row);
    QFETCH(QList<int>, grounds);
    QFETCH(int, keptRow);
    QFETCH(QString, name);
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    BookingGridHeader *column = page()->grid()->groundColumn();
    column->setFocus(Qt::TabFocusReason);
    while (column->focusedRow() > row)
        QTest::keyClick(column, Qt::Key_Up);
    while (column->focusedRow() < row)
        QTest::keyClick(column, Qt::Key_Down);
    m_server.setScript("/setting/get_venue_list", ScriptedHttpServer::answer(200, ::grounds(grounds)));
    controller()->loadData();
    QTRY_COMPARE(controller()->rowCount(), grounds.size());
    QVERIFY(settle());
    QCOMPARE(column->focusedRow(), keptRow);
    QAccessibleInterface *current = interfaceOf(column)->focusChild();
    QVERIFY(current);
    QCOMPARE(current->text(QAccessible::Name), name);
    // Space works the icon the keyboard is on.
    QTest::keyClick(column, Qt::Key_Space);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    QCOMPARE(AlertDialogUtil::topmost(m_shell.get())->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
        name.endsWith(QStringLiteral("解锁")) ? BookingPopups::kUnlockGroundQuestion : BookingPopups::kLockQuestion);
}

// The month follows the shown day; the chevrons move only the strip, which
// then marks no day; "今天" brings it back.
void TestBookingPage::dateRowFollowsTheShownDay()
{
    auto *month = page()->findChild<QLabel *>(QStringLiteral("bookingMonthLabel"));
    const auto marked = [this] {
        QList<int> days;
        for (int i = 0; i < 7; ++i) {
            auto *day = page()->findChild<CommonButton *>(QStringLiteral("weekDay%1").arg(i));
            if (day && day->params().backgroundColor == KitTheme::blue)
                days.append(i);
        }
        return days;
    };
    QCOMPARE(month->text(), QStringLiteral("2026年03月"));
    QCOMPARE(marked(), QList<int> {2});
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("bookingNextWeek")), Qt::LeftButton);
    QTRY_COMPARE(marked(), QList<int> {});
    QCOMPARE(month->text(), QStringLiteral("2026年03月"));
    QCOMPARE(controller()->selectedDate(), QStringLiteral("2026-03-18"));
    QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("weekDay4")), Qt::LeftButton);
    QCOMPARE(controller()->selectedDate(), QStringLiteral("2026-04-10"));
    QTRY_COMPARE(month->text(), QStringLiteral("2026年04月"));
    QTRY_COMPARE(marked(), QList<int> {4});
    QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("bookingToday")), Qt::LeftButton);
    QTRY_COMPARE(marked(), QList<int> {2});
    QCOMPARE(month->text(), QStringLiteral("2026年03月"));
}

// Space on a day of the strip or on a project tab shows that day or project
// and leaves the keyboard on the same control.
void TestBookingPage::aKeyLeavesTheFocusOnItsControl_data()
{
    QTest::addColumn<QString>("control"); // a day's button, or "tab<index>" of the project tabs
    QTest::addColumn<QString>("project"); // shown after the key
    QTest::addColumn<QString>("date");
    QTest::addRow("a day of the week") << "weekDay4"
                                       << "5"
                                       << "2026-03-20";
    QTest::addRow("a project tab") << "tab1"
                                   << "6"
                                   << "2026-03-18";
}

void TestBookingPage::aKeyLeavesTheFocusOnItsControl()
{
    QFETCH(QString, control);
    QFETCH(QString, project);
    QFETCH(QString, date);
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    auto *tabs = page()->findChild<MyTab *>(QStringLiteral("bookingProjectTabs"));
    QVERIFY(tabs);
    QPointer<QWidget> worked = control.startsWith(QLatin1String("tab")) ? tabs->tab(control.mid(3).toInt())
                                                                        : page()->findChild<CommonButton *>(control);
    QVERIFY(worked);
    worked->setFocus(Qt::TabFocusReason);
    QTest::keyClick(worked, Qt::Key_Space);
    QTRY_COMPARE(controller()->currentProjectId(), project);
    QCOMPARE(controller()->selectedDate(), date);
    QVERIFY(settle());
    QVERIFY2(worked, "the control was built again");
    QCOMPARE(QApplication::focusWidget(), worked.data());
}

// The operation buttons are the same widgets whatever the selection: one
// that the keyboard is on keeps the focus while the selection changes, and
// one that the selection allows comes alive where it is.
void TestBookingPage::operateButtonsChangeInPlace()
{
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    QPointer<CommonButton> fixed = operateButton(7);
    QPointer<CommonButton> lock = operateButton(3);
    QVERIFY(fixed && lock);
    QCOMPARE(respondingButtons(), (QList<int> {6, 7}));
    fixed->setFocus(Qt::TabFocusReason);
    controller()->tapCell(0, column(10));
    QVERIFY(settle());
    QVERIFY2(fixed && lock, "the buttons were built again");
    QCOMPARE(respondingButtons(), (QList<int> {0, 3, 6, 7}));
    QCOMPARE(operateButton(3), lock.data());
    QCOMPARE(QApplication::focusWidget(), fixed.data());
    // Taken out of the selection again, the slot leaves the lock button inert.
    controller()->tapCell(0, column(10));
    QVERIFY(settle());
    QVERIFY(lock);
    QCOMPARE(respondingButtons(), (QList<int> {6, 7}));
    QCOMPARE(QApplication::focusWidget(), fixed.data());
}

// A project renamed or added changes the tabs where they are: the same
// tab row and tabs, the new title under the same underline, the current
// project and the keyboard's tab kept.
void TestBookingPage::projectTabsChangeInPlace_data()
{
    QTest::addColumn<QByteArray>("projects");
    QTest::addColumn<QStringList>("titles");
    QTest::addRow("renamed") << QByteArray(kProjects).replace("\"羽毛球\"", "\"羽毛球馆\"")
                             << QStringList {"羽毛球馆", "网球"};
    QTest::addRow("added") << QByteArray(kProjects).replace("90}]}]}]}",
        R"(90}]}]},{"id":7,"projectName":"篮球","duration":60,"startTime":28800,)"
        R"("endTime":79200,"minNum":1,"template":[]}]})")
                           << QStringList {"羽毛球", "网球", "篮球"};
}

void TestBookingPage::projectTabsChangeInPlace()
{
    QFETCH(QByteArray, projects);
    QFETCH(QStringList, titles);
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    QPointer<MyTab> tabs = page()->findChild<MyTab *>(QStringLiteral("bookingProjectTabs"));
    QVERIFY(tabs);
    QPointer<QWidget> first = tabs->tab(0);
    QPointer<QWidget> second = tabs->tab(1);
    second->setFocus(Qt::TabFocusReason);
    m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, projects));
    controller()->loadProjectList();
    QTRY_COMPARE(controller()->projectList().size(), titles.size());
    QVERIFY(settle());
    QVERIFY2(tabs && first && second, "the tabs were built again");
    QCOMPARE(page()->findChild<MyTab *>(QStringLiteral("bookingProjectTabs")), tabs.data());
    QStringList shown;
    for (int i = 0; tabs->tab(i); ++i) {
        if (tabs->tab(i)->isVisibleTo(tabs))
            shown.append(tabs->titleLabel(i)->text());
    }
    QCOMPARE(shown, titles);
    QCOMPARE(tabs->tab(0), first.data());
    QCOMPARE(QApplication::focusWidget(), second.data());
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(tabs->slider(0) && !tabs->slider(1));
    QCOMPARE(tabs->slider(0)->width(), MyTab::titleWidth(titles.first()));
    QCOMPARE(controller()->currentProjectId(), QStringLiteral("5"));

    m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
    controller()->loadProjectList();
    QTRY_COMPARE(controller()->projectList().size(), qsizetype(2));
    QTRY_COMPARE(tabs->titleLabel(0)->text(), QStringLiteral("羽毛球"));
    QVERIFY(settle());
    QVERIFY(!tabs->tab(2) || !tabs->tab(2)->isVisibleTo(tabs));
    QCOMPARE(QApplication::focusWidget(), second.data());
}

// The project tabs are the top of the page: in Tab order they come before
// the date row under them (Shift+Tab from "选择日期" reaches the last tab),
// though the projects came from the service after the page was built.
void TestBookingPage::projectTabsComeFirstInTabOrder()
{
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    auto *tabs = page()->findChild<MyTab *>(QStringLiteral("bookingProjectTabs"));
    auto *date = page()->findChild<QWidget *>(QStringLiteral("calendarFlyout"));
    QVERIFY(tabs && date);
    QCOMPARE(controller()->projectList().size(), qsizetype(2));
    date->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), date);
    QTest::keyClick(date, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), tabs->tab(1));
    QTest::keyClick(tabs->tab(1), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), tabs->tab(0));
    QTest::keyClick(tabs->tab(0), Qt::Key_Tab);
    QTest::keyClick(tabs->tab(1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), date);
}

void TestBookingPage::projectWithoutGrounds()
{
    auto *tabs = page()->findChild<MyTab *>(QStringLiteral("bookingProjectTabs"));
    QVERIFY(tabs);
    QTest::mouseClick(tabs->tab(1), Qt::LeftButton);
    auto *none = page()->findChild<QWidget *>(QStringLiteral("bookingNoGround"));
    QTRY_VERIFY(none->isVisible());
    QVERIFY(!body()->isVisible());
    QVERIFY(page()->findChild<QWidget *>(QStringLiteral("bookingControlRow"))->isVisible());
    QVERIFY(page()->findChild<QWidget *>(QStringLiteral("bookingBottomBar"))->isVisible());
    tabs = page()->findChild<MyTab *>(QStringLiteral("bookingProjectTabs"));
    QTRY_VERIFY(tabs && tabs->slider(1) && !tabs->slider(0));
    QTest::mouseClick(tabs->tab(0), Qt::LeftButton);
    QTRY_VERIFY(body()->isVisible());
    QVERIFY(!none->isVisible());
}

// Without a project only the prompt shows; "前往创建" selects the settings
// section; the first project shows the page at once.
void TestBookingPage::noProjectShowsOnlyThePrompt()
{
    m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kNoProjects));
    controller()->loadProjectList();
    auto *prompt = page()->findChild<QWidget *>(QStringLiteral("bookingNoProject"));
    QTRY_VERIFY(prompt->isVisible());
    QVERIFY(!page()->findChild<QWidget *>(QStringLiteral("bookingBody"))->isVisible());
    QVERIFY(!page()->mask()->isVisible());
    QVERIFY(!page()->drawer(1)->isVisible());
    NavigationController *navigation = m_shell->controller();
    const int before = navigation->selectedIndex();
    QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("bookingCreateProject")), Qt::LeftButton);
    QCOMPARE(navigation->selectedIndex(), 1);
    navigation->setSelectedIndex(before);
    // The first project (as settings adds it) shows the page at once.
    m_server.setScript("/setting/get_project", ScriptedHttpServer::answer(200, kProjects));
    controller()->loadProjectList();
    QTRY_VERIFY(page()->findChild<QWidget *>(QStringLiteral("bookingBody"))->isVisible());
    QVERIFY(!prompt->isVisible());
    QTRY_VERIFY(controller()->isDayLoaded() && controller()->rowCount() == 12);
}

void TestBookingPage::screenshots()
{
    clickCell(0, column(12));
    QTRY_VERIFY(page()->findChild<QWidget *>(QStringLiteral("orderCard"))->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("booking_page.png"))));
    QTest::mouseClick(page()->findChild<QWidget *>(QStringLiteral("orderCardDetail")), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    QCoreApplication::processEvents();
    QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("booking_order_detail.png"))));
    closeDialogs();
    clickCell(2, column(15));
    QTest::mouseClick(operateButton(4), Qt::LeftButton);
    QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    QCoreApplication::processEvents();
    QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("booking_unlock_dialog.png"))));
    closeDialogs();
    // The keyboard in the grid, on the cell after the selection.
    m_shell->activateWindow();
    QTRY_VERIFY(m_shell->isActiveWindow());
    page()->grid()->groundColumn()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page()->grid()->groundColumn(), Qt::Key_Tab);
    QTest::keyClick(body(), Qt::Key_Down);
    QTRY_VERIFY(body()->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("booking_page_keyboard.png"))));
    body()->horizontalScrollBar()->setValue(body()->horizontalScrollBar()->maximum());
    body()->verticalScrollBar()->setValue(body()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QVERIFY(m_shell->grab().save(screenshotPath(QStringLiteral("booking_page_scrolled.png"))));
    body()->horizontalScrollBar()->setValue(0);
    body()->verticalScrollBar()->setValue(0);
}

// After the sign-out reset the page that stays still acts: each operation
// button does what it did before, with the next account's grid.
void TestBookingPage::operateButtonsActAfterTheSignOutReset_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("hours"); // the free cells of 1号场 chosen first
    QTest::addColumn<int>("drawer"); // 0: the button asks in a dialog
    QTest::addRow("预约") << 0 << QList<int> {10, 11} << 1;
    QTest::addRow("锁场") << 3 << QList<int> {10} << 0;
    QTest::addRow("固付") << 6 << QList<int> {} << 7;
    QTest::addRow("固订") << 7 << QList<int> {} << 8;
}

void TestBookingPage::operateButtonsActAfterTheSignOutReset()
{
    QFETCH(int, button);
    QFETCH(QList<int>, hours);
    QFETCH(int, drawer);
    // The grid's model through the reset and the next account's day.
    QAbstractItemModelTester tester(body()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    ControllerRegistry::clearAccountState();
    QCOMPARE(body()->model()->rowCount(), 0);
    QVERIFY(controller()->operateButtons().size() == 8);
    controller()->loadData();
    QTRY_VERIFY(controller()->isDayLoaded() && controller()->rowCount() == 12);
    QVERIFY(settle());
    for (int hour : hours)
        clickCell(0, column(hour));
    QCOMPARE(controller()->selectedSlots().size(), hours.size());
    QTRY_VERIFY(operateButton(button)->isEnabled());
    QTest::mouseClick(operateButton(button), Qt::LeftButton);
    if (drawer > 0) {
        QVERIFY(controller()->drawerOpen());
        QCOMPARE(controller()->drawerIndex(), drawer);
        QTRY_COMPARE(page()->drawer(drawer)->panelWidth(), 640);
    } else {
        QTRY_COMPARE(AlertDialogUtil::count(m_shell.get()), 1);
    }
}

// The grid keeps how far it is scrolled, in cells 100 wide; a sign-out
// brings it back to its start. Last: the shell is left without an account.
void TestBookingPage::signOutScrollsTheGridBack()
{
    BookingGridFrame *grid = page()->grid();
    QCOMPARE(body()->columnWidth(column(10)), 100);
    QCOMPARE(grid->headerRow()->sectionSize(column(10)), 100);
    body()->horizontalScrollBar()->setValue(300);
    body()->verticalScrollBar()->setValue(40);
    QCOMPARE(grid->horizontalOffset().offset(), 300);
    QCOMPARE(grid->groundColumn()->offset(), 40);
    ControllerRegistry::clearAccountState();
    QCOMPARE(grid->horizontalOffset().offset(), 0);
    QCOMPARE(grid->verticalOffset().offset(), 0);
    QCOMPARE(grid->headerRow()->offset(), 0);
    QCOMPARE(grid->groundColumn()->offset(), 0);
    QCOMPARE(body()->horizontalScrollBar()->value(), 0);
    QCOMPARE(body()->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(TestBookingPage)
#include "test_booking_page.moc"
