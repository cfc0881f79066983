/*
 * Builds one fixed 1366 x 768 window that holds each kit control with typical values at set
 * positions, then checks that window in two ways. initTestCase sets the Chinese locale and the
 * main theme, creates the window, and calls build to place the controls. It then shows the window
 * and waits until the drawer's panel is 385 px wide. everyControlIsThereInItsSize finds each
 * control by object name and by its index among same-named children, and compares its size with a
 * row of the data table. screenshot checks that the flyout is open and that the drawer sits at the
 * right edge with a white panel, and it can save the grab to a file. All slots share the one
 * window, which is built once by initTestCase and kept for the whole run.
 */
#include "common/page_bar_controller.h"
#include "common/text_controller.h"
#include "core/test_env.h"
#include "gui/screenshots.h"
#include "model/table_header_model.h"
#include "theme/theme_data.h"
#include "widget/calendar_card.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/common_select_button.h"
#include "widget/common_text_field.h"
#include "widget/condition_search_bar.h"
#include "widget/content_mask.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"
#include "widget/form_select.h"
#include "widget/kit_flyout.h"
#include "widget/my_drawer.h"
#include "widget/my_segment.h"
#include "widget/my_tab.h"
#include "widget/no_data_list.h"
#include "widget/paginator.h"
#include "widget/range_date_selector.h"
#include "widget/scroll_bar_shell.h"
#include "widget/single_date_calendar.h"
#include "widget/table_header.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Every control of the kit with typical values on one 1366 x 768 screen.
// KORVEL_SCREENSHOTS=1 also saves it as screenshots/kit_gallery.png.
class TestKitGallery : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the application object, so TestEnv::isolate runs
    // before any Qt state exists.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    // QTest runs private slots in the order they are declared, so the size rows and the screenshot
    // both see the window that initTestCase built.
    void initTestCase();
    void everyControlIsThereInItsSize_data();
    void everyControlIsThereInItsSize();
    void screenshot();

private:
    // Creates every control as a child of m_window; initTestCase calls it once, before the window
    // is shown.
    void build();
    // Gives a widget the object name that the size table finds it by, and returns it so the call
    // can sit inside a place call.
    QWidget *named(QWidget *w, const char *name)
    {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    // Owns the whole gallery; every control is parented to it directly or through a container, so
    // deleting it deletes them all.
    std::unique_ptr<QWidget> m_window;
    // Text controllers whose addresses are handed to the fields; the phone, remark and password
    // ones start with text, so those fields are shown filled.
    TextController m_search;
    TextController m_condition;
    TextController m_phone {QStringLiteral("13800138000")};
    TextController m_remark {QStringLiteral("周末包场，需提前一天确认")};
    TextController m_password {QStringLiteral("secret")};
    // Its address is handed to the Paginator as its pageBarController.
    PageBarController m_pageBar;
    // QPointer reads null if the flyout is destroyed, so screenshot can test it without touching a
    // deleted object.
    QPointer<KitFlyout> m_flyout;
};

void TestKitGallery::initTestCase()
{
    // Set before build, so every control that reads the default locale while it is built uses the
    // Chinese one.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Applied to the application before any gallery widget exists, so the controls are created
    // under the main theme.
    applyMainTheme(*qApp);
    m_window = std::make_unique<QWidget>();
    m_window->setObjectName(QStringLiteral("kitGallery"));
    // A fixed 1366 x 768 matches the full-width rows of the size table and the size that
    // screenshot expects of the grab.
    m_window->setFixedSize(1366, 768);
    // With auto fill and the light window colour, the grab has a defined background wherever no
    // control paints.
    m_window->setAutoFillBackground(true);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF7, 0xFB));
    m_window->setPalette(palette);
    build();
    m_window->show();
    // Sizes and visibility are only settled once the window is actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // QTRY_COMPARE keeps running the event loop until the drawer's panel width equals the 385
    // given in build, so the later slots see the drawer fully open.
    QTRY_COMPARE(m_window->findChild<MyDrawer *>()->panelWidth(), 385);
}

void TestKitGallery::build()
{
    QWidget *w = m_window.get();
    // adjustSize resizes the child to its size hint, so each control placed this way takes the
    // size it asks for, not a size given here.
    auto place = [w](QWidget *child, int x, int y) {
        child->setParent(w);
        child->move(x, y);
        child->adjustSize();
        return child;
    };

    // Tabs across the top.
    auto *tab = new MyTab({{QStringLiteral("客户"), QStringLiteral("会员卡"), QStringLiteral("卡种")}, 1, {}, {}}, w);
    // Spans the full width at height 48; the separator right below it at y 48 is 1 px tall,
    // matching the two first rows of the size table.
    tab->setGeometry(0, 0, 1366, 48);
    auto *separator = new TabSeparator(w);
    separator->setGeometry(0, 48, 1366, 1);

    // Left column: buttons, fields, selects, search bars, form rows.
    const int lx = 20;
    // Each segment is 82 px wide, so this three-part one spans 246 px from x 20 to 266, and the
    // four-part one starting at lx + 260 = 280 does not overlap it.
    place(new MySegment(
              {{QStringLiteral("员工管理"), QStringLiteral("角色权限"), QStringLiteral("部门管理")}, 0, {}, {}}),
        lx, 62);
    place(
        new MySegment({{QStringLiteral("今日"), QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本年")},
            2, {}, {}}),
        lx + 260, 62);

    // An onPressed action makes this an active button; its 80 x 30 is checked by the "filled
    // button" row.
    CommonButton::Params save;
    save.width = 80;
    save.height = 30;
    save.onPressed = [] {};
    save.child = kitText(QStringLiteral("确定"), TextStyle {QStringLiteral("PF-B"), 14, Qt::white});
    save.backgroundColor = QColor(0x09, 0x66, 0xF0);
    place(named(new CommonButton(std::move(save)), "galleryButtonFilled"), lx, 104);
    // Same size as the filled button, 10 px to its right (lx + 90), with a white background and a
    // border.
    CommonButton::Params cancel;
    cancel.width = 80;
    cancel.height = 30;
    cancel.onPressed = [] {};
    cancel.child = kitText(QStringLiteral("取消"), TextStyle {QStringLiteral("PF-B"), 14, QColor(0x33, 0x33, 0x33)});
    cancel.backgroundColor = QColor(Qt::white);
    cancel.showBorder = true;
    place(named(new CommonButton(std::move(cancel)), "galleryButtonOutlined"), lx + 90, 104);
    // Has no onPressed, which in the kit makes a button inert; it is placed to show that look.
    CommonButton::Params inert;
    inert.width = 100;
    inert.height = 30;
    inert.child
        = kitText(QStringLiteral("无操作按钮"), TextStyle {QStringLiteral("PF-M"), 12, QColor(0x99, 0x99, 0x99)});
    inert.showBorder = true;
    place(named(new CommonButton(std::move(inert)), "galleryButtonInert"), lx + 180, 104);

    // Has no text controller, only a placeholder and the search icon.
    CommonTextField::Params search;
    search.placeholder = QStringLiteral("场地名称");
    search.showSearchIcon = true;
    search.width = 200;
    search.height = 30;
    place(named(new CommonTextField(std::move(search)), "galleryFieldSearch"), lx, 146);
    // Bound to m_password and obscured, so it shows one mask per character of that text.
    CommonTextField::Params secret;
    secret.textController = &m_password;
    secret.placeholder = QStringLiteral("请输入密码");
    secret.obscureText = true;
    secret.width = 200;
    secret.height = 30;
    place(named(new CommonTextField(std::move(secret)), "galleryFieldPassword"), lx + 210, 146);
    // Multi-line with a counter at 410 x 80 from y 186, so it ends at 266, just above the selects
    // at y 276.
    CommonTextField::Params remark;
    remark.textController = &m_remark;
    remark.placeholder = QStringLiteral("请输入备注");
    remark.multiline = true;
    remark.showCounter = true;
    remark.width = 410;
    remark.height = 80;
    remark.maxLength = 256;
    place(named(new CommonTextField(std::move(remark)), "galleryFieldRemark"), lx, 186);

    // Three select states side by side: an empty value that shows the placeholder, a plain value
    // with a tap action, and the go-to-setup value.
    place(named(new CommonSelectButton({.width = 130,
                    .value = QString(),
                    .placeholder = QStringLiteral("请选择"),
                    .items = QList<SelectItem> {buttonItem({}, QStringLiteral("现金"))}}),
              "gallerySelectEmpty"),
        lx, 276);
    place(named(new CommonSelectButton({.width = 130,
                    .value = QStringLiteral("微信支付"),
                    .placeholder = QStringLiteral("请选择"),
                    .onTap = [] {}}),
              "gallerySelectValue"),
        lx + 140, 276);
    place(named(new CommonSelectButton({.width = 130,
                    .value = CommonSelectButton::kGoToSetUp,
                    .placeholder = QStringLiteral("请选择"),
                    .onTap = [] {}}),
              "gallerySelectSetUp"),
        lx + 280, 276);

    // The search bar's inner field and button are checked as searchField 170 x 30 and searchButton
    // 60 x 30.
    place(new CommonSearchBar({QStringLiteral("会员姓名、手机号"), [](const QString &) {}, &m_search}), lx, 318);
    place(new ConditionSearchBar({.onSearch = [](const QString &) {}, .textController = &m_condition}), lx, 358);

    // The phone controller already holds 11 digits, the same as maxLength, so the suffix counter
    // shows a full field.
    place(new FormInput({.label = QStringLiteral("手机号"),
              .labelWidth = 68,
              .required = true,
              .textController = &m_phone,
              .maxLength = 11,
              .showSuffixCounter = true}),
        lx, 402);
    // The money formatter filters what is typed here; "元" is shown as a unit after the box.
    place(new FormInput({.label = QStringLiteral("充值金额"),
              .labelWidth = 68,
              .inputFormatters = {moneyInputFormatter()},
              .placeholder = QStringLiteral("请输入金额"),
              .unit = QStringLiteral("元"),
              .width = 150}),
        lx, 452);
    // showHelp gives the help icon checked as formHelp 13 x 13; required and the unit show in the
    // same row.
    place(new FormSelect({.label = QStringLiteral("续订场次"),
              .labelWidth = 68,
              .value = QString(),
              .width = 150,
              .required = true,
              .unit = QStringLiteral("场"),
              .showHelp = true}),
        lx, 502);
    // Two plain labels stand in for radio choices and are handed to FormCustomerWidget as its
    // children.
    auto *male = kitText(QStringLiteral("○ 男    "), TextStyle {QStringLiteral("PF-R"), 12, QColor(0x33, 0x33, 0x33)});
    auto *female = kitText(QStringLiteral("● 女"), TextStyle {QStringLiteral("PF-R"), 12, QColor(0x09, 0x66, 0xF0)});
    place(new FormCustomerWidget({.label = QStringLiteral("性别"),
              .labelWidth = 68,
              .children = {male, female},
              .bottomSpace = false,
              .reserveHelpSpace = true}),
        lx, 552);

    // A header and a NoDataList stacked with no margins or spacing; the noDataRow row expects 420
    // x 45 inside this 420 x 90 box.
    auto *emptyTable = new QWidget;
    emptyTable->setObjectName(QStringLiteral("galleryEmptyTable"));
    auto *emptyColumn = new QVBoxLayout(emptyTable);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->setSpacing(0);
    emptyColumn->addWidget(new TableHeader(
        {{TableHeaderModel(QStringLiteral("卡号"), 1, true), TableHeaderModel(QStringLiteral("卡种"), 1, false),
             TableHeaderModel(QStringLiteral("余额"), 1, false)},
            false}));
    emptyColumn->addWidget(new NoDataList);
    // It is parented to the window before the middle table's header is created, so findChildren
    // returns its header first, which is why the "table header height" row asks for index 1.
    emptyTable->setParent(w);
    emptyTable->setGeometry(lx, 600, 420, 90);

    // Middle column: date range, a table with its pager, the calendar.
    const int mx = 470;
    // Placed in the middle column at mx + 210 = 680; the size table expects 280 x 30.
    place(new RangeDateSelector({QStringLiteral("预定日期"), QStringLiteral("2026-03-02"), QStringLiteral("2026-03-15"),
              [](const QString &, const QString &) {}}),
        mx + 210, 62);
    // Four columns weighted 2, 2, 1, 1 over a 490 x 40 header; this one is tableHeader index 1.
    auto *header = new TableHeader(
        {{TableHeaderModel(QStringLiteral("会员姓名"), 2, true), TableHeaderModel(QStringLiteral("手机号"), 2, false),
            TableHeaderModel(QStringLiteral("卡种"), 1, false), TableHeaderModel(QStringLiteral("操作"), 1, false)}},
        w);
    header->setGeometry(mx, 104, 490, 40);
    auto *rows = new QListWidget;
    // Thirty rows overfill the 110 px shell below, so its scroll bar has something to scroll. The
    // second number pads i to four digits: i = 7 gives "13800130007".
    for (int i = 1; i <= 30; ++i)
        rows->addItem(
            QStringLiteral("    张%1          1380013%2          储值卡").arg(i).arg(i, 4, 10, QLatin1Char('0')));
    auto *shell = new ScrollBarShell({rows}, w);
    shell->setGeometry(mx, 144, 490, 110);
    // A total of 141, starting at page 0; the pageBar inside is expected to be 360 x 40.
    auto *pager = new Paginator(
        {.total = 141, .onPageChange = [](int) {}, .currentPage = 0, .pageBarController = &m_pageBar}, w);
    pager->setGeometry(mx, 258, 490, 40);

    // The right side: a page area with its mask and an open narrow drawer.
    auto *page = new QWidget(w);
    page->setObjectName(QStringLiteral("galleryPageArea"));
    // From (980, 75) with size 386 x 693, the area ends at x 1366 and y 768, the window's right
    // and bottom edges.
    page->setGeometry(980, 75, 386, 693);
    auto *mask = new ContentMask({true, {}, {}}, page);
    // The mask only has to exist over the page area, since the page parents it; no pointer to it
    // is needed later.
    Q_UNUSED(mask);
    auto *form = new QWidget;
    auto *formColumn = new QVBoxLayout(form);
    // The stretch after the two rows keeps them at the top of the drawer's content.
    formColumn->setContentsMargins(20, 20, 20, 0);
    formColumn->addWidget(
        new FormInput({.label = QStringLiteral("名称"), .labelWidth = 55, .required = true, .width = 240}));
    formColumn->addWidget(new FormSelect({.label = QStringLiteral("状态"),
        .labelWidth = 55,
        .value = QStringLiteral("启用"),
        .width = 240,
        .required = false}));
    formColumn->addStretch(1);
    // Built closed and then opened with setOpen, so it opens the way it would in use; initTestCase
    // waits for its panel to reach this width of 385.
    auto *drawer = new MyDrawer({.open = false,
                                    .title = QStringLiteral("新增支付方式"),
                                    .content = form,
                                    .onClose = [] {},
                                    .onConfirm = [] {},
                                    .width = 385},
        page);
    drawer->setOpen(true);

    // The range calendar, opened under the pager as a flyout.
    CalendarCard *card = showRangeDateCalendar(
        w, QStringLiteral("2026-12-20"), QStringLiteral("2026-12-24"), [](const QString &, const QString &) {});
    m_flyout = KitFlyout::open(pager, card);
}

void TestKitGallery::everyControlIsThereInItsSize_data()
{
    // The index column picks one of several children with the same object name, in the order
    // findChildren returns them.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addRow("tab bar") << "myTab" << 0 << QSize(1366, 48);
    QTest::addRow("tab separator") << "tabSeparator" << 0 << QSize(1366, 1);
    // 82 px per segment: three give 246 and four give 328, both 30 high.
    QTest::addRow("three segments") << "mySegment" << 0 << QSize(3 * 82, 30);
    QTest::addRow("four segments") << "mySegment" << 1 << QSize(4 * 82, 30);
    QTest::addRow("filled button") << "galleryButtonFilled" << 0 << QSize(80, 30);
    QTest::addRow("search field") << "galleryFieldSearch" << 0 << QSize(200, 30);
    QTest::addRow("multi-line field with counter") << "galleryFieldRemark" << 0 << QSize(410, 80);
    QTest::addRow("select") << "gallerySelectValue" << 0 << QSize(130, 30);
    QTest::addRow("search bar field") << "searchField" << 0 << QSize(170, 30);
    QTest::addRow("search button") << "searchButton" << 0 << QSize(60, 30);
    QTest::addRow("condition select") << "conditionSelect" << 0 << QSize(90, 30);
    QTest::addRow("form input box") << "formInputField" << 0 << QSize(200, 30);
    QTest::addRow("form select box") << "formSelectButton" << 0 << QSize(150, 30);
    QTest::addRow("form help icon") << "formHelp" << 0 << QSize(13, 13);
    QTest::addRow("range date selector") << "rangeDateSelector" << 0 << QSize(280, 30);
    QTest::addRow("table header height") << "tableHeader" << 1 << QSize(490, 40);
    QTest::addRow("no data row") << "noDataRow" << 0 << QSize(420, 45);
    QTest::addRow("page bar of 141 rows") << "pageBar" << 0 << QSize(360, 40);
    QTest::addRow("calendar card") << "rangeDateCalendar" << 0 << QSize(320, 400);
    // The drawer fills the page area's height: 768 - 75 = 693.
    QTest::addRow("open narrow drawer") << "myDrawer" << 0 << QSize(385, 768 - 75);
    QTest::addRow("drawer buttons") << "drawerConfirm" << 0 << QSize(80, 30);
}

void TestKitGallery::everyControlIsThereInItsSize()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QSize, size);
    // Searches recursively, so it also finds controls nested inside composite widgets such as the
    // search bars and form rows.
    const QList<QWidget *> found = m_window->findChildren<QWidget *>(name);
    // Fails with the object name as its message when there are not enough matches for the index.
    QVERIFY2(found.size() > index, qPrintable(name));
    QWidget *widget = found.at(index);
    // isVisible is true only when the widget and all its ancestors are shown, so a control left
    // hidden inside a composite fails here.
    QVERIFY2(widget->isVisible(), qPrintable(name));
    QCOMPARE(widget->size(), size);
}

void TestKitGallery::screenshot()
{
    // What the screen shows: the calendar over the window, the drawer at the right edge.
    QVERIFY(m_flyout && m_flyout->isVisible());
    auto *drawer = m_window->findChild<MyDrawer *>();
    // Maps the drawer's right edge into window coordinates; 1366 means it is flush with the
    // window's right side.
    QCOMPARE(drawer->mapTo(m_window.get(), QPoint(drawer->width(), 0)).x(), 1366);
    const QImage shot = m_window->grab().toImage();
    QCOMPARE(shot.size(), QSize(1366, 768));
    // The drawer spans x 981 to 1366 (1366 - 385) and y 75 to 768, so the point (1200, 400) falls
    // inside its panel.
    QCOMPARE(shot.pixelColor(1200, 400), QColor(Qt::white)); // drawer panel
    // The PNG is written only when that environment variable is set; otherwise the checks above
    // still run.
    if (qEnvironmentVariableIsSet("KORVEL_SCREENSHOTS"))
        QVERIFY(shot.save(screenshotPath(QStringLiteral("kit_gallery.png"))));
}

// A Q_OBJECT class in a .cpp needs its moc output included at the end of the file.
QTEST_MAIN(TestKitGallery)
#include "test_kit_gallery.moc"
