/*
 * Qt Test cases for the kit's side drawer with its mask, the tab row and the segment control. Most
 * tests build their widgets on a page that init places below a 75 px bar inside a 1366 x 768
 * window, and cleanup deletes that window together with everything parented to it. makePanel ties
 * one ContentMask and one MyDrawer together through m_open and writes what happens into m_log, so
 * tests can compare the order of writes, taps and callbacks. openPanel reads m_mask and m_drawer,
 * so it must come after makePanel.
 */
#include "app/main_window.h"
#include "core/test_env.h"
#include "widget/common_button.h"
#include "widget/content_mask.h"
#include "widget/my_drawer.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestKitPanels : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    // Runs before each test function and each data row, so every row starts with a new window and
    // an empty log.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1366, 768);
        // The page area under the 75 px app bar, as the shell lays it out.
        m_page = new QWidget(m_window.get());
        m_page->setGeometry(70, 75, 1296, 693);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_log.clear();
    }
    // Deleting the window also deletes the page, mask and drawer; m_mask and m_drawer point to
    // live widgets again only after the next makePanel.
    void cleanup() { m_window.reset(); }

    void drawerSlidesToItsWidthAndBack();
    void drawerFooterNeedsBothFlags_data();
    void drawerFooterNeedsBothFlags();
    void maskClosesThenTaps();
    void clicksInsideTheDrawerStayThere();
    void tabReportsEveryTap();
    void tabUnderlinesTheChosenTitle();
    void tabsAddedLaterComeWhereTheRowIs_data();
    void tabsAddedLaterComeWhereTheRowIs();
    void segmentReportsEveryTap();
    void segmentShapes_data();
    void segmentShapes();

private:
    // A page's side panel: its content, the mask and one drawer, driven by the
    // page's open flag.
    MyDrawer *makePanel(MyDrawer::Params params)
    {
        // The tap callback reads m_open when it is called, not when it is made, so the log shows
        // the flag as it stands after any write the mask made first.
        m_mask = new ContentMask({false, [this] { m_log << QStringLiteral("tap (open %1)").arg(m_open); },
                                     [this](bool open) {
                                         m_open = open;
                                         m_log << QStringLiteral("write %1").arg(open);
                                         // m_drawer is assigned only after the mask exists, so
                                         // this callback may run only once makePanel has returned.
                                         m_drawer->setOpen(open);
                                     }},
            m_page);
        m_drawer = new MyDrawer(std::move(params), m_page);
        return m_drawer;
    }
    void openPanel()
    {
        // Sets the flag, the mask and the drawer directly rather than through the mask's write
        // callback, so opening adds nothing to m_log.
        m_open = true;
        m_mask->setOpen(true);
        m_drawer->setOpen(true);
        // Waits until the slide has finished, so later checks see the settled geometry and not a
        // frame partway through the animation.
        QTRY_COMPARE(m_drawer->panelWidth(), m_drawer->openWidth());
        QTRY_VERIFY(!m_drawer->isAnimating());
    }

    std::unique_ptr<QWidget> m_window;
    QWidget *m_page = nullptr;
    ContentMask *m_mask = nullptr;
    MyDrawer *m_drawer = nullptr;
    // Mirrors the page's open flag; only the mask's write callback and openPanel change it.
    bool m_open = false;
    QStringList m_log;
};

void TestKitPanels::drawerSlidesToItsWidthAndBack()
{
    auto *content = new QLabel(QStringLiteral("表单"));
    MyDrawer *drawer = makePanel(
        {.title = QStringLiteral("预订"), .content = content, .onClose = [this] { m_log << "close"; }, .width = 640});
    QCOMPARE(drawer->panelWidth(), 0);
    QVERIFY(!drawer->isVisible());
    // The content is reparented into the drawer when it is built, even while the drawer is closed.
    QVERIFY(content->parentWidget()); // built while closed

    openPanel();
    // Geometry is in page coordinates: the drawer sits against the right edge at x = 1296 - 640 =
    // 656 and fills the page height, 768 - 75 = 693.
    QCOMPARE(drawer->geometry(), QRect(1296 - 640, 0, 640, 768 - 75));
    QCOMPARE(drawer->panel()->size(), QSize(640, 693));
    QVERIFY(drawer->isVisible());

    drawer->setOpen(false);
    // Closing is animated, so the width shrinks over time and the drawer hides only once it
    // reaches 0.
    QVERIFY(drawer->isAnimating());
    QTRY_COMPARE(drawer->panelWidth(), 0);
    QVERIFY(!drawer->isVisible());

    // Reversing half-way starts from where the panel is.
    drawer->setOpen(true);
    // Waiting only until the width is above 0 catches the drawer partway open; closing from there
    // must still end at 0.
    QTRY_VERIFY(drawer->panelWidth() > 0);
    drawer->setOpen(false);
    QTRY_COMPARE(drawer->panelWidth(), 0);

    // The height follows the window.
    drawer->setOpen(true);
    QTRY_COMPARE(drawer->panelWidth(), 640);
    m_window->resize(1366, 900);
    // The drawer's height is expected to follow the window, 900 - 75 = 825, even though init sets
    // the page's geometry only once.
    QTRY_COMPARE(drawer->height(), 900 - 75);
}

void TestKitPanels::drawerFooterNeedsBothFlags_data()
{
    QTest::addColumn<bool>("showCancel");
    QTest::addColumn<bool>("showConfirm");
    QTest::addColumn<bool>("ownFooter");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<bool>("buttons");
    // A footer appears only when both flags are set; a caller's own footer row then takes the
    // place of the two buttons.
    QTest::addRow("both flags, the two buttons") << true << true << false << true << true;
    QTest::addRow("both flags with a footer row, the row") << true << true << true << true << false;
    QTest::addRow("no cancel, no footer") << false << true << false << false << false;
    // An own row with neither flag set still gives no footer.
    QTest::addRow("neither, no footer") << false << false << true << false << false;
}

void TestKitPanels::drawerFooterNeedsBothFlags()
{
    QFETCH(bool, showCancel);
    QFETCH(bool, showConfirm);
    QFETCH(bool, ownFooter);
    QFETCH(bool, footer);
    QFETCH(bool, buttons);
    auto *row = ownFooter ? new QLabel(QStringLiteral("自定义")) : nullptr;
    MyDrawer *drawer = makePanel({.title = QStringLiteral("支付方式"),
        .content = new QWidget,
        .showCancel = showCancel,
        .showConfirm = showConfirm,
        .footer = row,
        .onClose = [this] { m_log << "close"; },
        .onConfirm = [this] { m_log << "confirm"; },
        .width = 380});
    openPanel();
    QCOMPARE(drawer->footer() != nullptr, footer);
    QCOMPARE(drawer->confirmButton() != nullptr, buttons);
    if (footer)
        QCOMPARE(drawer->footer()->height(), MyDrawer::kFooterHeight);
    if (buttons) {
        QCOMPARE(drawer->cancelButton()->size(), QSize(80, 30));
        QCOMPARE(drawer->confirmButton()->size(), QSize(80, 30));
        QTest::mouseClick(drawer->cancelButton(), Qt::LeftButton);
        QTest::mouseClick(drawer->confirmButton(), Qt::LeftButton);
        // Cancel runs onClose and confirm runs onConfirm, in click order.
        QCOMPARE(m_log, QStringList({"close", "confirm"}));
    }
    if (ownFooter && footer)
        QVERIFY(row->isVisible());
}

void TestKitPanels::maskClosesThenTaps()
{
    makePanel({.title = QStringLiteral("选择会员"), .content = new QWidget, .onClose = [] {}, .width = 640});
    openPanel();
    QVERIFY(m_mask->isVisible());
    // (100, 300) lies left of the 640 px panel, so the click lands on the mask and not on the
    // drawer.
    QTest::mouseClick(m_mask, Qt::LeftButton, {}, QPoint(100, 300));
    // The mask writes false before it calls the tap callback, so the tap already sees the page
    // closed.
    QCOMPARE(m_log, QStringList({"write 0", "tap (open 0)"}));
    QVERIFY(!m_mask->isVisible());
    QTRY_COMPARE(m_drawer->panelWidth(), 0);
}

void TestKitPanels::clicksInsideTheDrawerStayThere()
{
    auto *content = new QWidget;
    int closes = 0;
    makePanel({.title = QStringLiteral("新增会员"), .content = content, .onClose = [&] { ++closes; }, .width = 640});
    openPanel();
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(m_drawer->panel(), Qt::LeftButton, {}, QPoint(300, 30));
    // Clicks in the content or on the panel never reach the mask: nothing is logged and the drawer
    // stays at its full 640 px.
    QVERIFY(m_log.isEmpty());
    QCOMPARE(m_drawer->panelWidth(), 640);
    QTest::mouseClick(m_drawer->closeButton(), Qt::LeftButton);
    QCOMPARE(closes, 1);
}

void TestKitPanels::tabReportsEveryTap()
{
    int stored = 0;
    QStringList log;
    // The parameters give the titles, the first chosen index, a change callback and a store
    // callback.
    auto *tab = new MyTab({{QStringLiteral("客户"), QStringLiteral("会员卡"), QStringLiteral("卡种")}, 0,
                              [&](int i) { log << QStringLiteral("change %1 (stored %2)").arg(i).arg(stored); },
                              [&](int i) { stored = i; }},
        m_page);
    tab->setFixedWidth(1296);
    tab->show();
    QCOMPARE(tab->height(), 48);
    QTest::mouseClick(tab->tab(1), Qt::LeftButton);
    QTest::mouseClick(tab->tab(1), Qt::LeftButton);
    QTest::mouseClick(tab->tab(0), Qt::LeftButton);
    // Each entry shows the stored index already updated, so the store callback runs before the
    // change callback; tapping the current tab again still reports it.
    QCOMPARE(log, QStringList({"change 1 (stored 1)", "change 1 (stored 1)", "change 0 (stored 0)"}));
    QCOMPARE(tab->currentIndex(), 0);
}

void TestKitPanels::tabUnderlinesTheChosenTitle()
{
    auto *tab
        = new MyTab({{QStringLiteral("客户"), QStringLiteral("会员卡"), QStringLiteral("卡种")}, 1, {}, {}}, m_page);
    tab->show();
    // The chosen title is drawn in blue and the others in dark grey.
    QCOMPARE(tab->titleLabel(1)->palette().color(QPalette::WindowText), QColor(0x00, 0x6E, 0xF8));
    QCOMPARE(tab->titleLabel(0)->palette().color(QPalette::WindowText), QColor(0x1A, 0x27, 0x40));
    // Only the chosen tab has an underline, as wide as its title and 3 px high; setCurrentIndex
    // moves it to the new tab.
    QVERIFY(!tab->slider(0));
    QVERIFY(tab->slider(1));
    QCOMPARE(tab->slider(1)->width(), MyTab::titleWidth(QStringLiteral("会员卡")));
    QCOMPARE(tab->slider(1)->height(), 3);
    QCOMPARE(tab->titleLabel(1)->font().letterSpacing(), 1.0);
    tab->setCurrentIndex(2);
    QVERIFY(!tab->slider(1));
    QVERIFY(tab->slider(2));
}

void TestKitPanels::tabsAddedLaterComeWhereTheRowIs_data()
{
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("later");
    QTest::addRow("a row made without titles")
        << QStringList {} << QStringList {QStringLiteral("羽毛球"), QStringLiteral("网球")};
    QTest::addRow("a row made with one title")
        << QStringList {QStringLiteral("羽毛球")}
        << QStringList {QStringLiteral("羽毛球"), QStringLiteral("网球"), QStringLiteral("篮球")};
    QTest::addRow("a row that grows after it shrank")
        << QStringList {QStringLiteral("羽毛球"), QStringLiteral("网球")} << QStringList {QStringLiteral("篮球")};
}

// A row whose titles come after the page is built (the booking page's
// projects come from the service): its tabs come in Tab order where the row
// stands, between the controls before and after it, not after every control
// of the window.
void TestKitPanels::tabsAddedLaterComeWhereTheRowIs()
{
    QFETCH(QStringList, made);
    QFETCH(QStringList, later);
    // Tab goes as the kit's window has it.
    MainWindow window;
    QWidget *page = window.screenArea();
    auto *before = new QPushButton(QStringLiteral("前"), page);
    before->setObjectName(QStringLiteral("before"));
    before->setFocusPolicy(Qt::StrongFocus);
    auto *tab = new MyTab({made, 0, {}, {}}, page);
    tab->setGeometry(0, 40, 1296, MyTab::kHeight);
    auto *after = new QPushButton(QStringLiteral("后"), page);
    after->setObjectName(QStringLiteral("after"));
    after->setFocusPolicy(Qt::StrongFocus);
    after->move(0, 100);
    for (QWidget *shown : {static_cast<QWidget *>(before), static_cast<QWidget *>(tab), static_cast<QWidget *>(after)})
        shown->show();
    window.showReady();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // For this row the titles are first cleared, so the row shrinks to nothing before it grows
    // again.
    if (QTest::currentDataTag() == QByteArray("a row that grows after it shrank"))
        tab->setTitles({});
    tab->setTitles(later);
    // And a control made after the titles came stays after the row.
    auto *last = new QPushButton(QStringLiteral("末"), page);
    last->setObjectName(QStringLiteral("last"));
    last->setFocusPolicy(Qt::StrongFocus);
    last->move(0, 140);
    last->show();

    before->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), before);
    QStringList order;
    // One Tab press per new title, then one each for after and last; for the one-title row that
    // gives 5 presses: tab0, tab1, tab2, after, last.
    for (int presses = 0; presses < later.size() + 2; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    QStringList expected;
    for (int i = 0; i < later.size(); ++i)
        expected.append(QStringLiteral("tab%1").arg(i));
    expected << after->objectName() << last->objectName();
    QCOMPARE(order, expected);
}

void TestKitPanels::segmentReportsEveryTap()
{
    int stored = 0;
    QStringList log;
    auto *segment = new MySegment({{QStringLiteral("今日"), QStringLiteral("本周"), QStringLiteral("本月")}, 0,
                                      [&](int i) { log << QStringLiteral("change %1 (stored %2)").arg(i).arg(stored); },
                                      [&](int i) { stored = i; }},
        m_page);
    segment->show();
    // Each segment is 82 px wide, so three come to 246 x 30.
    QCOMPARE(segment->size(), QSize(3 * 82, 30));
    QTest::mouseClick(segment->segment(0), Qt::LeftButton);
    QTest::mouseClick(segment->segment(2), Qt::LeftButton);
    QTest::mouseClick(segment->segment(2), Qt::LeftButton);
    // As with the tab row, the index is stored before the change is reported, and a repeated tap
    // is reported again.
    QCOMPARE(log, QStringList({"change 0 (stored 0)", "change 2 (stored 2)", "change 2 (stored 2)"}));
    auto *text = segment->segment(2)->findChild<QLabel *>(QStringLiteral("segmentText"));
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(*segment->segment(2)->params().backgroundColor, QColor(0x09, 0x66, 0xF0));
    QCOMPARE(*segment->segment(0)->params().backgroundColor, QColor(0xFC, 0xFD, 0xFF));

    // A middle segment shows the same colours when chosen.
    QTest::mouseClick(segment->segment(1), Qt::LeftButton);
    auto *middle = segment->segment(1)->findChild<QLabel *>(QStringLiteral("segmentText"));
    QCOMPARE(middle->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Pixel (3, 3) lies inside any rounded corner, so it shows the painted background, which must
    // match the chosen colour for a middle segment too.
    QCOMPARE(segment->segment(1)->grab().toImage().pixelColor(3, 3), QColor(0x09, 0x66, 0xF0));
    // Segment 2's text goes back to grey once the choice moves away from it.
    QCOMPARE(text->palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
}

void TestKitPanels::segmentShapes_data()
{
    QTest::addColumn<int>("count");
    QTest::addRow("three segments") << 3;
    QTest::addRow("four segments") << 4;
}

void TestKitPanels::segmentShapes()
{
    QFETCH(int, count);
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QStringLiteral("段%1").arg(i);
    auto *segment = new MySegment({titles, 0, {}, {}}, m_page);
    segment->show();
    // Only the outer ends are rounded with a 4 px radius: the first on its left, the last on its
    // right.
    const BorderRadius first = segment->segment(0)->corners();
    QCOMPARE(first.topLeft, 4.0);
    QCOMPARE(first.topRight, 0.0);
    const BorderRadius last = segment->segment(count - 1)->corners();
    QCOMPARE(last.topRight, 4.0);
    QCOMPARE(last.bottomLeft, 0.0);
    QVERIFY(segment->segment(0)->params().showBorder);
    for (int i = 1; i < count - 1; ++i) {
        QVERIFY(!segment->segment(i)->params().showBorder);
        QCOMPARE(segment->segment(i)->corners().topLeft, 0.0);
        // A middle box draws a left divider only from index 2 onward; with three segments, box 1
        // has none.
        QCOMPARE(segment->segmentBox(i)->property("leftLine").toBool(), i >= 2);
        QCOMPARE(segment->segmentBox(i)->size(), QSize(82, 30));
    }
}

// Provides main, which builds the application and runs initMain and every test slot; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestKitPanels)
#include "test_kit_panels.moc"
