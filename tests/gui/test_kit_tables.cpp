/*
 * Exercises the table kit under QtTest inside one shown top-level window: the pager and its
 * page-bar controller, the flex-split header, the empty-list row and scroll shell, and the record
 * table's models, keyboard, mouse, painting and accessibility. Small RowTableModel subclasses add
 * a switch column, a line limit or a radio mark on top of the base rows, while ItemModel keeps
 * Item records by id so update() can be checked against setRecords(). Each test builds its widgets
 * as direct children of m_window and cleanup() deletes them, so nothing carries into the next
 * test. Keyboard tests call tabInto() first, then drive the table by key clicks and read what it
 * reports through QSignalSpy.
 */
#include "common/page_bar_controller.h"
#include "core/test_env.h"
#include "gui/accessible_controls.h"
#include "gui/record_table_driver.h"
#include "model/table_header_model.h"
#include "model/table_rows_model.h"
#include "theme/kit_theme.h"
#include "theme/table_theme.h"
#include "widget/no_data_list.h"
#include "widget/paginator.h"
#include "widget/radio_group.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// A model with a switch column besides texts and links: what the settings'
// and the members' tables show.
class SwitchRowsModel : public RowTableModel {
public:
    using RowTableModel::RowTableModel;
    // Switch state per row, indexed by row number; rows at or past its end have no switch value
    // here and fall through to the base model. setOn() writes with operator[], so its row must
    // already lie inside this list.
    QList<bool> on;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only column 1 answers SwitchRole from `on`; every other role or column goes to
        // RowTableModel. With on = {true, false, true}, index(1, 1) gives false and index(0, 1)
        // gives true.
        if (role == SwitchRole && index.column() == 1 && index.row() < on.size())
            return bool(on.at(index.row()));
        return RowTableModel::data(index, role);
    }
    void setOn(int row, bool value)
    {
        on[row] = value;
        // Only the one switch cell is reported changed; keyboardWorksTheRowsControls relies on the
        // view showing this value rather than flipping the switch itself when it is worked.
        Q_EMIT dataChanged(index(row, 1), index(row, 1));
    }
};

// One column of texts that run over at most `lines` lines.
class LinesModel : public RowTableModel {
public:
    using RowTableModel::RowTableModel;
    // Line limit returned for every cell under LinesRole; linesBreakWrapAndStop sets it from its
    // data row before the rows go in.
    int lines = 2;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Every cell answers LinesRole with the same limit, so the single column of the test table
        // carries it; other roles come from the base rows.
        return role == LinesRole ? QVariant(lines) : RowTableModel::data(index, role);
    }
};

// A model whose first column is a radio mark: the member picker's rows.
class RadioRowsModel : public RowTableModel {
public:
    using RowTableModel::RowTableModel;
    // Row whose mark is on; -1 marks no row, since no row index equals it.
    int marked = -1;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Column 0 answers RadioRole with true for exactly the marked row, false for the rest; the
        // other columns keep the base model's text.
        if (role == RadioRole && index.column() == 0)
            return index.row() == marked;
        return RowTableModel::data(index, role);
    }
    void mark(int row)
    {
        marked = row;
        // The whole first column is reported, first row to last, because moving the mark turns one
        // row off and another on, and either may lie anywhere in the column.
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0));
    }
};

// A record of a list kept by identity: its id, name and switch, and whether
// it has one link fewer.
struct Item {
    // Identity of the record: recordId() returns it, and placeFollowsItsRecord compares it to tell
    // which record the keyboard ended on.
    QString id;
    // Shown in the Name column and used as the row's name in accessible names, such as "名a 状态".
    QString name;
    // Value of the Status switch.
    bool on = false;
    // When set, the Operate cell offers only "详情" instead of "撤销" and "详情".
    bool detailsOnly = false;

    // Memberwise equality over all four fields: two Items match only if id, name and both flags
    // agree.
    bool operator==(const Item &) const = default;
};

// 名称, 状态 (a switch), 操作 (the links "撤销" and "详情", or "详情" alone).
class ItemModel : public RecordListModel<Item> {
public:
    // Column indices in header order; tests use them for RecordControl columns, as in {2,
    // ItemModel::Status, 0}.
    enum Column { Name, Status, Operate };

    // Flexes 2:1:2, none of the titles left-aligned (the third argument true is what
    // leftAlignedTitleStartsFortyIn uses for a title placed 40 in).
    ItemModel()
        : RecordListModel({TableHeaderModel(QStringLiteral("名称"), 2, false),
            TableHeaderModel(QStringLiteral("状态"), 1, false), TableHeaderModel(QStringLiteral("操作"), 2, false)})
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // An index with no record behind it gives a null pointer and an empty QVariant for every
        // role.
        const Item *item = recordAt(index);
        if (!item)
            return {};
        // SwitchRole is answered in every column, but only Status carries a value; elsewhere the
        // invalid QVariant means no switch.
        if (role == SwitchRole)
            return index.column() == Status ? QVariant(item->on) : QVariant();
        // Row b in "a b-" gives {"详情"}, row a gives {"撤销", "详情"}; the names test expects exactly
        // these links.
        if (role == ActionsRole && index.column() == Operate)
            return item->detailsOnly ? QStringList {"详情"} : QStringList {"撤销", "详情"};
        // Only the Name column has display text; the Status and Operate cells are made of their
        // switch and links.
        if (role == Qt::DisplayRole && index.column() == Name)
            return item->name;
        return {};
    }

protected:
    // Records are matched by this id, so a renamed or re-switched record with the same id counts
    // as the same record across update().
    QString recordId(const Item &item) const override { return item.id; }
};

// "a b+ c-": the items a, b and c, b switched on, c without "撤销"; each
// named after its id.
QList<Item> items(const QString &words)
{
    QList<Item> list;
    // The word is a copy, so chop() changes it without touching the split list; SkipEmptyParts
    // turns doubled or trailing spaces, and an empty string, into no items.
    for (QString word : words.split(u' ', Qt::SkipEmptyParts)) {
        // A word ending in '+' or '-' sets exactly one flag, since only the last character is
        // looked at: "b+" gives on, "c-" gives detailsOnly, "x+-" gives detailsOnly with id "x+".
        const bool on = word.endsWith(u'+');
        const bool detailsOnly = word.endsWith(u'-');
        if (on || detailsOnly)
            word.chop(1);
        // Trace for "b+": the '+' is chopped, giving {"b", "名b", true, false}.
        list.append({word, QStringLiteral("名") + word, on, detailsOnly});
    }
    return list;
}

// Untitled flex-1 first column for the radio mark, then 姓名 at 2 and 手机号 at 4, all centred.
QList<TableHeaderModel> radioColumns()
{
    return {TableHeaderModel(QString(), 1, false), TableHeaderModel(QStringLiteral("姓名"), 2, false),
        TableHeaderModel(QStringLiteral("手机号"), 4, false)};
}

QList<RecordRow> radioRows()
{
    QList<RecordRow> rows;
    for (int i = 0; i < 3; ++i)
        rows.append({RecordCell {}, RecordCell {QStringLiteral("名%1").arg(i), {}, CellTone::Ordinary, {}},
            RecordCell {QStringLiteral("1390000000%1").arg(i), {}, CellTone::Ordinary, {}}});
    return rows;
}

// Four cells per row matching fourColumns(): a link name with the phone number as its second line,
// an empty cell where SwitchRowsModel supplies the switch, plain text, and the action links.
QList<RecordRow> threeRows()
{
    QList<RecordRow> rows;
    for (int i = 0; i < 3; ++i) {
        rows.append(
            {RecordCell {QStringLiteral("名%1").arg(i), QStringLiteral("1390000000%1").arg(i), CellTone::Link, {}},
                RecordCell {}, RecordCell {QStringLiteral("备注"), {}, CellTone::Ordinary, {}},
                RecordCell {{}, {}, CellTone::Ordinary, i == 1 ? QStringList {"详情"} : QStringList {"撤销", "详情"}}});
    }
    return rows;
}

// The pager as a page uses it: the owner stores the page it is told, then loads.
struct PagedOwner {
    // Page the owner has stored; writeCurrentPage overwrites it, and tests may preset it to start
    // the pager elsewhere.
    int currentPage = 0;
    // One line per load with the page asked and the page stored at that moment, so "load 2 (stored
    // 2)" shows the store ran before the load.
    QStringList log;
    // Controller the owner keeps to move the pager from outside, through setPage() or
    // resetSilently().
    PageBarController bar;

    Paginator::Params params(int total)
    {
        Paginator::Params p;
        p.total = total;
        // currentPage is read when the load runs, not when the params are built, which is what
        // lets the log show the order of storing and loading.
        p.onPageChange = [this](int page) { log << QStringLiteral("load %1 (stored %2)").arg(page).arg(currentPage); };
        p.currentPage = currentPage;
        p.pageBarController = &bar;
        // Captures this, so the owner must outlive the pager's use of these callbacks; each test
        // keeps it on its stack for the whole test.
        p.writeCurrentPage = [this](int page) { currentPage = page; };
        return p;
    }
};

class TestKitTables : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it constructs the application object, so what
    // TestEnv::isolate sets up is in place before any widget exists.
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        // One window for all tests; each test parents its widgets here and cleanup() removes them.
        m_window = std::make_unique<QWidget>();
        m_window->resize(1366, 768);
        m_window->show();
        // Waiting for exposure makes later sizes, grabs and focus checks run on a window that is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Only direct children are deleted; their own children go with them, and tables added to a
    // box's layout were reparented into that box.
    void cleanup() { qDeleteAll(m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)); }

    void pagerCountsPagesAndSizesItsBar_data();
    void pagerCountsPagesAndSizesItsBar();
    void pickedPageIsReportedFromZero();
    void arrowsStepAndStopAtTheEnds();
    void ownerReturnsToTheFirstPage_data();
    void ownerReturnsToTheFirstPage();
    void hiddenPagerReportsNothing();
    void headerSplitsByFlex_data();
    void headerSplitsByFlex();
    void leftAlignedTitleStartsFortyIn();
    void emptyListAndScrollShell();
    void recordModelsPassTheModelTester();
    void keyboardWorksTheRowsControls();
    void aHeldOrModifiedKeyWorksNothingMore();
    void clickWorksAControlOrOpensTheRow();
    void clickChoosesTheWholeRow();
    void controlsAreNamedToAccessibility();
    void linesBreakWrapAndStop_data();
    void linesBreakWrapAndStop();
    void tableFitsItsRowsOrRunsTheHeaderOverTheBar();
    void radioMarkIsChosenByClickAndKeyboard();
    void radioMarkPaintsTheKitsRadioChoice();
    void radioMarksAreRadioButtonsToAccessibility();
    void placeFollowsItsRecord_data();
    void placeFollowsItsRecord();
    void placeComesBackAfterTheListEmptied();
    void switchesAndLinksAreNamedWithTheirRow();

private:
    // A line edit, then a table of threeRows() under it.
    RecordTable *showTable(SwitchRowsModel *model, bool rowsActivate = false);
    // A line edit, then a table of `rows` under it.
    RecordTable *showTable(RowTableModel *model, QList<RecordRow> rows, bool rowsActivate = false);
    // A line edit, then a table of `model`'s items under it.
    RecordTableView *showItems(ItemModel *model);
    // A table of radioRows() whose marks the model moves where they are pressed.
    RecordTable *showRadioTable(RadioRowsModel *model);
    // Tab from the line edit before the table into its rows (in the active
    // window: keyboard focus lives there only).
    void tabInto(RecordTableView *rows);
    // The ring round the control that has the keyboard goes when Tab takes
    // the focus out of the table.
    void ringGoesWithTheFocus(RecordTableView *rows);

    // Window shared by every test; created in initTestCase and owned here.
    std::unique_ptr<QWidget> m_window;
};

void TestKitTables::pagerCountsPagesAndSizesItsBar_data()
{
    // Number of rows the pager is told of.
    QTest::addColumn<int>("total");
    // Pages expected: the total over 20 rounded up, never fewer than one, so 0 and 20 give 1, 21
    // gives 2 and 45 gives 3.
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("barWidth");
    // Bar widths in these rows grow by 40 per listed page, 120 for one and 360 for seven; with 8
    // pages only seven are listed, so 141 rows stay at 360.
    QTest::addRow("no rows, one page") << 0 << 1 << 120;
    QTest::addRow("19 rows, one page") << 19 << 1 << 120;
    QTest::addRow("20 rows, one page") << 20 << 1 << 120;
    QTest::addRow("21 rows, two pages") << 21 << 2 << 160;
    QTest::addRow("45 rows, three pages") << 45 << 3 << 200;
    QTest::addRow("140 rows, seven pages") << 140 << 7 << 360;
    QTest::addRow("141 rows, eight pages, bar capped") << 141 << 8 << 360;
}

void TestKitTables::pagerCountsPagesAndSizesItsBar()
{
    QFETCH(int, total);
    QFETCH(int, pages);
    QFETCH(int, barWidth);
    PagedOwner owner;
    // Parented to the window, so cleanup() deletes it; the fixed width leaves room to check that
    // the row is centred.
    auto *pager = new Paginator(owner.params(total), m_window.get());
    pager->setFixedWidth(1000);
    pager->show();
    QCOMPARE(pager->pages(), pages);
    QCOMPARE(pager->pageBar()->pageCount(), pages);
    QCOMPARE(pager->pageBar()->width(), barWidth);
    QCOMPARE(pager->pageBar()->height(), 40);
    QCOMPARE(pager->totalLabel()->text(), QStringLiteral("共%1条").arg(total));
    // Every page number that fits is listed; beyond seven a window of seven.
    int listed = 0;
    for (int page = 0; page < pages; ++page)
        listed += pager->pageBar()->pageButton(page) ? 1 : 0;
    QCOMPARE(listed, qMin(pages, 7));
    // Building and showing the pager loads nothing; only a page pick or the controller reports.
    QVERIFY(owner.log.isEmpty());
    // The row is centred.
    const int left = pager->totalLabel()->x();
    // Gap after the bar's right edge, compared with the gap before the total label; a difference
    // of one pixel is allowed for odd leftovers.
    const int right = pager->width() - (pager->pageBar()->x() + pager->pageBar()->width());
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(left).arg(right)));
}

void TestKitTables::pickedPageIsReportedFromZero()
{
    PagedOwner owner;
    // 141 rows make eight pages, so page 3 is listed and clickable.
    auto *pager = new Paginator(owner.params(141), m_window.get());
    pager->setFixedWidth(1000);
    pager->show();
    QPushButton *third = pager->pageBar()->pageButton(2);
    QVERIFY(third);
    // Buttons are indexed from zero but labelled from one: index 2 reads "3".
    QCOMPARE(third->text(), QStringLiteral("3"));
    QTest::mouseClick(third, Qt::LeftButton);
    // The click reports zero-based page 2, already stored by the time the load runs.
    QCOMPARE(owner.log, QStringList({"load 2 (stored 2)"}));
    QCOMPARE(pager->pageBar()->currentPage(), 2);
    // The controller follows the click, so an owner reading it sees the same page as the bar.
    QCOMPARE(owner.bar.page(), 2);
}

void TestKitTables::arrowsStepAndStopAtTheEnds()
{
    PagedOwner owner;
    // 45 rows make three pages, 0 to 2.
    auto *pager = new Paginator(owner.params(45), m_window.get());
    pager->setFixedWidth(1000);
    pager->show();
    // On the first page there is nothing before it.
    QVERIFY(!pager->pageBar()->previousButton()->isEnabled());
    QTest::mouseClick(pager->pageBar()->nextButton(), Qt::LeftButton);
    QTest::mouseClick(pager->pageBar()->nextButton(), Qt::LeftButton);
    // After two steps the last page is reached and the next arrow is turned off.
    QVERIFY(!pager->pageBar()->nextButton()->isEnabled());
    // A click on a disabled button emits nothing, so this adds no load; the back step gives the
    // third entry.
    QTest::mouseClick(pager->pageBar()->nextButton(), Qt::LeftButton);
    QTest::mouseClick(pager->pageBar()->previousButton(), Qt::LeftButton);
    QCOMPARE(owner.log, QStringList({"load 1 (stored 1)", "load 2 (stored 2)", "load 1 (stored 1)"}));
}

void TestKitTables::ownerReturnsToTheFirstPage_data()
{
    // Whether the owner goes back with resetSilently() instead of setPage(0).
    QTest::addColumn<bool>("silently");
    QTest::addColumn<QStringList>("reported");
    // setPage(0) reports a load and the owner stores 0 first; resetSilently() moves the bar and
    // the pager but reports nothing.
    QTest::addRow("filter change reloads page 0") << false << QStringList({"load 0 (stored 0)"});
    QTest::addRow("silent return loads nothing") << true << QStringList();
}

void TestKitTables::ownerReturnsToTheFirstPage()
{
    QFETCH(bool, silently);
    QFETCH(QStringList, reported);
    PagedOwner owner;
    // Preset before the params are built, so the pager starts on page 2.
    owner.currentPage = 2;
    auto *pager = new Paginator(owner.params(141), m_window.get());
    pager->setFixedWidth(1000);
    pager->show();
    QCOMPARE(pager->pageBar()->currentPage(), 2);
    QCOMPARE(owner.bar.page(), 2);

    if (silently) {
        owner.bar.resetSilently();
        // resetSilently() never calls writeCurrentPage here, so the owner must reset its value
        // itself to match.
        owner.currentPage = 0; // the owner's own reset of its value
    } else {
        owner.bar.setPage(0);
    }
    QCOMPARE(owner.log, reported);
    QCOMPARE(owner.currentPage, 0);
    QCOMPARE(pager->pageBar()->currentPage(), 0);
    QCOMPARE(pager->currentPage(), 0);

    // Asking for the page already shown is still reported.
    owner.log.clear();
    // The same page asked again still reaches onPageChange, so a reload of an unchanged page is
    // possible.
    owner.bar.setPage(0);
    QCOMPARE(owner.log, QStringList({"load 0 (stored 0)"}));
}

void TestKitTables::hiddenPagerReportsNothing()
{
    PagedOwner owner;
    auto *pager = new Paginator(owner.params(141), m_window.get());
    // A hidden pager neither loads nor stores, so currentPage stays at its default 0.
    pager->hide();
    owner.bar.setPage(3);
    QVERIFY(owner.log.isEmpty());
    QCOMPARE(owner.currentPage, 0);
}

void TestKitTables::headerSplitsByFlex_data()
{
    QTest::addColumn<int>("width");
    // Flex of each column; cell widths are shares of the header width in proportion to these.
    QTest::addColumn<QList<int>>("flexes");
    QTest::addColumn<QList<int>>("widths");
    // 400 over 4 flex parts is 100 per part, giving 100, 200, 100.
    QTest::addRow("1:2:1 is a quarter, a half, a quarter") << 400 << QList<int> {1, 2, 1} << QList<int> {100, 200, 100};
    // Flexes total 55 over 550 pixels, 10 per part, giving 50, 100, 400.
    QTest::addRow("member picker 5:10:40") << 550 << QList<int> {5, 10, 40} << QList<int> {50, 100, 400};
    // 100 over three equal parts leaves one pixel over; the expected split puts it in the middle
    // cell so the cells still total 100.
    QTest::addRow("uneven split still fills the bar") << 100 << QList<int> {1, 1, 1} << QList<int> {33, 34, 33};
}

void TestKitTables::headerSplitsByFlex()
{
    QFETCH(int, width);
    QFETCH(QList<int>, flexes);
    QFETCH(QList<int>, widths);
    QList<TableHeaderModel> columns;
    for (int flex : flexes)
        columns.append(TableHeaderModel(QStringLiteral("列"), flex, false));
    // The braces build the header's params from the column list alone, leaving the fill at its
    // default; the second member set to false gives the white header further down.
    auto *header = new TableHeader({columns}, m_window.get());
    header->setFixedWidth(width);
    header->show();
    QCOMPARE(header->height(), 40);
    int x = 0;
    for (int i = 0; i < widths.size(); ++i) {
        // Each cell starts where the one before it ended: no gaps, no overlap.
        QCOMPARE(header->cellRect(i).x(), x);
        QCOMPARE(header->cellRect(i).width(), widths[i]);
        x += widths[i];
    }
    // The cells together cover exactly the header's width.
    QCOMPARE(x, width);
}

void TestKitTables::leftAlignedTitleStartsFortyIn()
{
    auto *header = new TableHeader(
        {{TableHeaderModel(QStringLiteral("会员姓名"), 1, true), TableHeaderModel(QStringLiteral("手机号"), 1, false)}},
        m_window.get());
    header->setFixedWidth(400);
    header->show();
    // A title flagged left-aligned starts 40 pixels into its cell.
    QCOMPARE(header->titleRect(0).x(), 40);
    const QRect centred = header->titleRect(1);
    // The centred title's centre and its cell's centre are compared at 10-pixel granularity, so
    // font metrics need not line up to the pixel.
    QCOMPARE(centred.center().x() / 10, header->cellRect(1).center().x() / 10);

    // The fill: shaded by default, white when asked.
    const QImage shaded = header->grab().toImage();
    // A pixel inside the header, off the titles, gives the shaded fill.
    QCOMPARE(shaded.pixelColor(200, 5), QColor(0xF0, 0xF5, 0xFF));
    // The top pixel row is a line in the same colour the empty-list row's lines are checked
    // against below.
    QCOMPARE(shaded.pixelColor(200, 0), QColor(0xE2, 0xE9, 0xF7));
    // One untitled column and the fill turned off, so the header paints plain white.
    auto *plain = new TableHeader({{TableHeaderModel(QString(), 1, false)}, false}, m_window.get());
    plain->setFixedWidth(100);
    plain->show();
    QCOMPARE(plain->grab().toImage().pixelColor(50, 20), QColor(Qt::white));
}

void TestKitTables::emptyListAndScrollShell()
{
    auto *empty = new NoDataList(m_window.get());
    empty->resize(600, 200);
    empty->show();
    // The empty-list row has a fixed height of 45, the same row height the fitting table is
    // checked against.
    QCOMPARE(empty->row()->height(), 45);
    // The row is named for screen readers with its message.
    QCOMPARE(empty->row()->accessibleName(), QStringLiteral("未查询到数据"));
    const QImage image = empty->row()->grab().toImage();
    // The left edge and the bottom pixel row (y 44 of 45) carry the line colour; the top does not,
    // so it can sit under a header without doubling the line.
    QCOMPARE(image.pixelColor(0, 20), QColor(0xE2, 0xE9, 0xF7));
    QCOMPARE(image.pixelColor(300, 44), QColor(0xE2, 0xE9, 0xF7));
    QVERIFY(image.pixelColor(300, 0) != QColor(0xE2, 0xE9, 0xF7)); // no line on top

    // Unparented here; the shell takes it as content and it is deleted with the shell.
    auto *list = new QListWidget;
    for (int i = 0; i < 100; ++i)
        list->addItem(QStringLiteral("行 %1").arg(i));
    // Shared scroll position; setting the bar's value is expected to show up in it.
    ScrollController together;
    // Braces build the shell's params: content widget, thumb colour and the shared controller.
    auto *shell = new ScrollBarShell({list, QColor(0x1A, 0x27, 0x40), &together}, m_window.get());
    shell->resize(300, 200);
    shell->show();
    QScrollBar *bar = shell->scrollArea()->verticalScrollBar();
    QCOMPARE(shell->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // QTRY because the bar takes its thickness only after the shell has been laid out.
    QTRY_COMPARE(bar->width(), ScrollBarShell::kThickness);
    bar->setValue(10);
    QCOMPARE(together.position(), 10);
    // A thumb on a scrolling list; none over the whole track when the rows fit.
    const auto thumbPixels = [bar] {
        const QImage track = bar->grab().toImage();
        int dark = 0;
        for (int y = 0; y < track.height(); ++y)
            dark += track.pixelColor(track.width() / 2, y) == QColor(0x1A, 0x27, 0x40) ? 1 : 0;
        return dark;
    };
    QVERIFY(thumbPixels() >= ScrollBarShell::kMinThumb);
    // takeItem() hands the item back unowned, so it is deleted here; two rows fit the 200-pixel
    // shell.
    while (list->count() > 2)
        delete list->takeItem(list->count() - 1);
    // A maximum of 0 means nothing left to scroll; QTRY waits for the list to update the range.
    QTRY_COMPARE(bar->maximum(), 0);
    // With nothing to scroll no thumb is painted, rather than one filling the whole track.
    QCOMPARE(thumbPixels(), 0);
}

RecordTable *TestKitTables::showTable(SwitchRowsModel *model, bool rowsActivate)
{
    // Set before the rows so the first paint shows rows 0 and 2 switched on.
    model->on = {true, false, true};
    return showTable(model, threeRows(), rowsActivate);
}

// Each box holds exactly one line edit named "before"; since cleanup() removes earlier boxes,
// findChild in tabInto finds this one.
RecordTable *TestKitTables::showTable(RowTableModel *model, QList<RecordRow> rows, bool rowsActivate)
{
    auto *box = new QWidget(m_window.get());
    box->setObjectName(QStringLiteral("tableBox"));
    box->resize(900, 400);
    auto *column = new QVBoxLayout(box);
    auto *before = new QLineEdit;
    before->setObjectName(QStringLiteral("before"));
    column->addWidget(before);
    // Rows go in before the table is built, so the table starts with data.
    model->setRows(std::move(rows));
    RecordTable::Params params;
    params.model = model;
    params.look = RecordTableLook::buttonRows();
    params.viewName = QStringLiteral("kitRows");
    // Whether a click beside the controls opens the row (rowActivated); only
    // clickWorksAControlOrOpensTheRow turns it on.
    params.rowsActivate = rowsActivate;
    // Unparented at creation; addWidget() reparents it into the box, so it is deleted with the
    // box.
    auto *table = new RecordTable(std::move(params));
    column->addWidget(table, 1);
    box->show();
    return table;
}

// Columns 0 to 3 line up with threeRows()'s cells and with SwitchRowsModel's switch in column 1;
// only the name title is left-aligned.
QList<TableHeaderModel> fourColumns()
{
    return {TableHeaderModel(QStringLiteral("姓名"), 2, true), TableHeaderModel(QStringLiteral("状态"), 1, false),
        TableHeaderModel(QStringLiteral("备注"), 1, false), TableHeaderModel(QStringLiteral("操作"), 2, false)};
}

void TestKitTables::recordModelsPassTheModelTester()
{
    SwitchRowsModel model(fourColumns());
    // Attached before any rows go in, so every following change is checked by the tester as it
    // happens.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.on = {true, false, true};
    model.setRows(threeRows());
    // Emptying and refilling makes the tester check the removal and the refill as well as the
    // first fill.
    model.setRows({});
    model.setRows(threeRows());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("操作"));
    // The second line of a cell comes from its RecordCell, here the phone number of row 0.
    QCOMPARE(model.index(0, 0).data(RecordTableModel::SecondLineRole).toString(), QStringLiteral("13900000000"));
    // Cell 2 was given no second line, so the role is invalid rather than an empty string.
    QVERIFY(!model.index(0, 2).data(RecordTableModel::SecondLineRole).isValid());
    QCOMPARE(model.index(1, 3).data(RecordTableModel::ActionsRole).toStringList(), QStringList {"详情"});
    // Row 1 starts off in `on`; setOn turns it on and the role must show the new value.
    model.setOn(1, true);
    QVERIFY(model.index(1, 1).data(RecordTableModel::SwitchRole).toBool());
}

void TestKitTables::keyboardWorksTheRowsControls()
{
    auto *model = new SwitchRowsModel(fourColumns());
    RecordTable *table = showTable(model);
    RecordTableView *rows = table->view();
    QSignalSpy triggered(rows, &RecordTableView::actionTriggered);
    tabInto(rows);
    // A failed QVERIFY inside tabInto returns only from tabInto, so the test stops here itself.
    QVERIFY(!QTest::currentTestFailed());
    // The first row's switch, then along the row and down.
    QCOMPARE(rows->focusedControl(), (RecordControl {0, 1, 0}));
    QTest::keyClick(rows, Qt::Key_Right);
    QCOMPARE(rows->focusedControl(), (RecordControl {0, 3, 0}));
    QTest::keyClick(rows, Qt::Key_Right);
    QCOMPARE(rows->focusedControl(), (RecordControl {0, 3, 1}));
    QTest::keyClick(rows, Qt::Key_Right);
    // Right at the row's last control stays put instead of wrapping to the next row.
    QCOMPARE(rows->focusedControl(), (RecordControl {0, 3, 1})); // the row's end
    // Row 1 has one link: the place is kept as near as the row allows.
    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(rows->focusedRow(), 1);
    // Row 1 has only one link, so control index 1 is brought down to 0 in the same column.
    QCOMPARE(rows->focusedControl(), (RecordControl {1, 3, 0}));
    QVERIFY(rows->selectionModel()->isRowSelected(1, {}));
    QTest::keyClick(rows, Qt::Key_Space);
    QCOMPARE(triggered.size(), 1);
    // A link reports row, column and its text.
    QCOMPARE(triggered.last(), QVariantList({1, 3, QStringLiteral("详情")}));
    QTest::keyClick(rows, Qt::Key_Left);
    QTest::keyClick(rows, Qt::Key_Return);
    // A switch reports its column's title as its text.
    QCOMPARE(triggered.last(), QVariantList({1, 1, QStringLiteral("状态")}));
    // The switch only asks; it shows what the model says.
    QVERIFY(!model->index(1, 1).data(RecordTableModel::SwitchRole).toBool());
    QTest::keyClick(rows, Qt::Key_Down);
    // Down on the last row stays there, still on the switch column.
    QTest::keyClick(rows, Qt::Key_Down); // stays on the last row
    QCOMPARE(rows->focusedControl(), (RecordControl {2, 1, 0}));
    ringGoesWithTheFocus(rows);
}

// A key held down repeats: the control works once, for the first press,
// rather than a switch going on and off while Space is held. With a
// modifier (Ctrl+Space, Shift+Enter) the key is not the control's.
void TestKitTables::aHeldOrModifiedKeyWorksNothingMore()
{
    auto *model = new SwitchRowsModel(fourColumns());
    RecordTable *table = showTable(model);
    RecordTableView *rows = table->view();
    QSignalSpy triggered(rows, &RecordTableView::actionTriggered);
    tabInto(rows);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(rows->focusedControl(), (RecordControl {0, 1, 0}));
    QTest::keyPress(rows, Qt::Key_Space);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(rows, &held);
    }
    QTest::keyRelease(rows, Qt::Key_Space);
    QCOMPARE(triggered.size(), 1);
    // Ctrl+Space and Shift+Return leave the control alone.
    QTest::keyClick(rows, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(rows, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(triggered.size(), 1);
    // Keypad Enter arrives with KeypadModifier, which still counts as the plain key.
    QTest::keyClick(rows, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(triggered.size(), 2);
}

void TestKitTables::clickWorksAControlOrOpensTheRow()
{
    auto *model = new SwitchRowsModel(fourColumns());
    // rowsActivate is on, so clicks off the controls open the row.
    RecordTable *table = showTable(model, true);
    RecordTableView *rows = table->view();
    QTRY_VERIFY(rows->isVisible());
    QSignalSpy triggered(rows, &RecordTableView::actionTriggered);
    QSignalSpy activated(rows, &RecordTableView::rowActivated);
    // The driver clicks a link found by row and text, or a control given by place.
    QVERIFY(RecordTableDriver::click(rows, 2, QStringLiteral("撤销")));
    QCOMPARE(triggered.size(), 1);
    QCOMPARE(triggered.last(), QVariantList({2, 3, QStringLiteral("撤销")}));
    QVERIFY(RecordTableDriver::click(rows, RecordControl {0, 1, 0}));
    QCOMPARE(triggered.last(), QVariantList({0, 1, QStringLiteral("状态")}));
    // Clicks on controls work the control and do not also open the row.
    QCOMPARE(activated.size(), 0);
    // Beside the links, in the row: the row opens.
    const QRect revoke = rows->actionRect(0, QStringLiteral("撤销"));
    // Eight pixels left of the link, still in the row but on no control.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(revoke.left() - 8, revoke.center().y()));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.last().at(0).toInt(), 0);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(model->index(1, 2)).center());
    // rowActivated carries the row and the column clicked.
    QCOMPARE(activated.last(), QVariantList({1, 2}));
    QCOMPARE(triggered.size(), 2);
    // A press on a link that is let go elsewhere works nothing.
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, rows->actionRect(2, QStringLiteral("详情")).center());
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(model->index(2, 2)).center());
    // A press that ends off the link works nothing, so a drag away cancels.
    QCOMPARE(triggered.size(), 2);
}

void TestKitTables::clickChoosesTheWholeRow()
{
    auto *model = new SwitchRowsModel(fourColumns());
    RecordTable *table = showTable(model);
    RecordTableView *rows = table->view();
    QTRY_VERIFY(rows->isVisible());
    // A click on a plain cell of row 1 with rowsActivate off only chooses the row.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(model->index(1, 2)).center());
    QVERIFY(rows->selectionModel()->isRowSelected(1, {}));
    const QImage image = rows->viewport()->grab().toImage();
    // Every cell of the row in the chosen tint, the other rows plain; the
    // pixel looked at is a cell's top left, off its text and lines.
    for (int column = 0; column < model->columnCount(); ++column) {
        for (int row = 0; row < model->rowCount(); ++row) {
            // Three pixels in from a cell's top left lands on its fill, clear of the grid lines
            // and the text.
            const QPoint at = rows->visualRect(model->index(row, column)).topLeft() + QPoint(3, 3);
            QCOMPARE(image.pixelColor(at), row == 1 ? KitTheme::rowChosen : QColor(Qt::white));
        }
    }
    // Another click moves the choice.
    QVERIFY(RecordTableDriver::click(rows, 2, QStringLiteral("详情")));
    QVERIFY(rows->selectionModel()->isRowSelected(2, {}));
    QVERIFY(!rows->selectionModel()->isRowSelected(1, {}));
}

void TestKitTables::controlsAreNamedToAccessibility()
{
    auto *model = new SwitchRowsModel(fourColumns());
    RecordTable *table = showTable(model);
    RecordTableView *rows = table->view();
    QTRY_VERIFY(rows->isVisible());
    QSignalSpy triggered(rows, &RecordTableView::actionTriggered);
    // The table itself is exposed as one accessible table whose children are its cells and
    // controls.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(rows);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QList<QAccessibleInterface *> buttons;
    QList<QAccessibleInterface *> boxes;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        QVERIFY(child && child->isValid());
        // Each child's index and parent must agree with where it was found, as assistive tools
        // walk the tree both ways.
        QCOMPARE(iface->indexOfChild(child), i);
        QCOMPARE(child->parent(), iface);
        if (child->role() == QAccessible::Button)
            buttons.append(child);
        if (child->role() == QAccessible::CheckBox)
            boxes.append(child);
    }
    QStringList names;
    for (QAccessibleInterface *button : std::as_const(buttons))
        names.append(button->text(QAccessible::Name));
    // Links are named with their row's name first; row 1 lacks "撤销", so five buttons in all.
    QCOMPARE(names, QStringList({"名0 撤销", "名0 详情", "名1 详情", "名2 撤销", "名2 详情"}));
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.at(0)->text(QAccessible::Name), QStringLiteral("名0 状态"));
    // The check state follows the model's `on`: row 0 on, row 1 off.
    QVERIFY(boxes.at(0)->state().checked);
    QVERIFY(!boxes.at(1)->state().checked);
    // Where a tool finds it on screen is where it is painted; pressing it works it.
    const QRect painted = rows->actionRect(2, QStringLiteral("撤销"));
    // buttons.at(3) is row 2's "撤销"; its screen rect is the painted rect mapped to global
    // coordinates.
    QCOMPARE(buttons.at(3)->rect(), QRect(rows->viewport()->mapToGlobal(painted.topLeft()), painted.size()));
    // childAt() takes global coordinates, and a point inside the button's rect finds that same
    // button.
    QCOMPARE(iface->childAt(buttons.at(3)->rect().center().x(), buttons.at(3)->rect().center().y()), buttons.at(3));
    QAccessibleActionInterface *press = buttons.at(3)->actionInterface();
    QVERIFY(press);
    QCOMPARE(press->actionNames(), QStringList {QAccessibleActionInterface::pressAction()});
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(triggered.last(), QVariantList({2, 3, QStringLiteral("撤销")}));
    // Toggling row 1's switch through accessibility asks like a key press does.
    boxes.at(1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(triggered.last(), QVariantList({1, 1, QStringLiteral("状态")}));
    // The cells without controls read as their text.
    QAccessibleInterface *name = iface->child(0);
    QCOMPARE(name->role(), QAccessible::Cell);
    // A cell without controls reads as its text and its second line joined by a space.
    QCOMPARE(name->text(QAccessible::Name), QStringLiteral("名0 13900000000"));
}

void TestKitTables::linesBreakWrapAndStop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    // Number of ink bands, one per line, that the cell is expected to show.
    QTest::addColumn<int>("painted");
    // Sixty wide characters are far wider than the 300-pixel table, so the text must wrap.
    const QString longText(60, QChar(u'长'));
    QTest::addRow("a short text is one line") << QStringLiteral("场地清洁与维护") << 2 << 1;
    QTest::addRow("a line break makes two") << QStringLiteral("平日\n周末") << 2 << 2;
    QTest::addRow("a long text wraps") << longText << 2 << 2;
    // Three line breaks but a limit of two: only two lines are painted.
    QTest::addRow("no more than the lines allowed") << QStringLiteral("平日\n周末\n节假日") << 2 << 2;
    QTest::addRow("one line at most") << longText << 1 << 1;
}

void TestKitTables::linesBreakWrapAndStop()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, painted);
    auto *model = new LinesModel({TableHeaderModel(QStringLiteral("说明"), 1, false)});
    // Set before the rows so the first paint already uses the limit.
    model->lines = lines;
    model->setRows({{RecordCell {text, {}, CellTone::Ordinary, {}}}});
    RecordTable::Params params;
    params.model = model;
    params.look = RecordTableLook::settingRows();
    auto *table = new RecordTable(std::move(params), m_window.get());
    table->resize(300, 200);
    table->show();
    QTRY_VERIFY(table->view()->isVisible());
    // Each line a band of ink, all of them inside the row above its line.
    const QList<QPair<int, int>> ink = RecordTableDriver::inkBands(table->view(), 0, 0);
    QCOMPARE(ink.size(), painted);
    QVERIFY(ink.first().first > 0);
    // The last line ends above the row's bottom pixel, so no line runs into the row's bottom line.
    QVERIFY(ink.last().second < table->view()->rowHeight(0) - 1);
}

void TestKitTables::tableFitsItsRowsOrRunsTheHeaderOverTheBar()
{
    // Builds a 600 by 400 table of threeRows() with the header over the scroll bar; only fitRows
    // varies.
    const auto make = [this](bool fitRows) {
        auto *model = new SwitchRowsModel(fourColumns());
        model->on = {true, false, true};
        model->setRows(threeRows());
        RecordTable::Params params;
        params.model = model;
        params.look = RecordTableLook::settingRows();
        params.headerOverScrollBar = true;
        params.fitRows = fitRows;
        auto *table = new RecordTable(std::move(params), m_window.get());
        table->resize(600, 400);
        table->show();
        return table;
    };
    // As tall as its rows, with no scrollbar of its own, nothing in place of no rows.
    RecordTable *fitting = make(true);
    QTRY_VERIFY(fitting->view()->isVisible());
    // With fitRows the view is exactly three rows of 45 pixels, and its viewport keeps the full
    // width since it never scrolls.
    QCOMPARE(fitting->view()->height(), 3 * 45);
    QCOMPARE(fitting->view()->viewport()->width(), 600);
    // A fitting table has no empty-list row; noDataList() is null.
    QVERIFY(!fitting->noDataList());
    static_cast<SwitchRowsModel *>(fitting->model())->setRows({});
    // Emptied, the fitting table shrinks to nothing instead of showing an empty-list row.
    QCOMPARE(fitting->view()->height(), 0);

    // The header over the whole width; the rows and the empty list beside the bar.
    RecordTable *spanning = make(false);
    QTRY_VERIFY(spanning->view()->isVisible());
    QCOMPARE(spanning->header()->width(), 600);
    // The header spans the full width while the rows leave room for the scroll bar beside them.
    QCOMPARE(spanning->view()->viewport()->width(), 600 - ScrollBarShell::kThickness);
    // Below the rows their ground goes on.
    const QImage rows = spanning->view()->viewport()->grab().toImage();
    // 20 pixels below the third row's band, where no row is, the ground is still white.
    QCOMPARE(rows.pixelColor(300, 3 * 45 + 20), QColor(Qt::white));
    static_cast<SwitchRowsModel *>(spanning->model())->setRows({});
    QTRY_VERIFY(spanning->noDataList()->isVisible());
    QCOMPARE(spanning->header()->width(), 600);
    // The empty-list row sits beside the scroll bar like the rows, not under the header's full
    // width.
    QCOMPARE(spanning->noDataList()->row()->width(), 600 - ScrollBarShell::kThickness);
}

void TestKitTables::tabInto(RecordTableView *rows)
{
    // Keyboard focus only lands in the active window, so the window is activated and waited for
    // first.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *before = m_window->findChild<QLineEdit *>(QStringLiteral("before"));
    // TabFocusReason puts the focus where a user's Tab would have left it.
    before->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), before);
    QTest::keyClick(before, Qt::Key_Tab);
    // Focus moves asynchronously, so QTRY waits for the table's view to take it.
    QTRY_COMPARE(QApplication::focusWidget(), rows);
}

void TestKitTables::ringGoesWithTheFocus(RecordTableView *rows)
{
    // Two pixels on each side of the focused control, enough to take in the ring.
    const QRect around = rows->controlRect(rows->focusedControl()).adjusted(-2, -2, 2, 2);
    const QImage ringed = rows->viewport()->grab().toImage().copy(around);
    QTest::keyClick(rows, Qt::Key_Tab);
    QTRY_VERIFY(QApplication::focusWidget() != rows);
    // The same area changes once the focus has gone, which shows the ring was there and is
    // removed.
    QTRY_VERIFY(rows->viewport()->grab().toImage().copy(around) != ringed);
}

RecordTable *TestKitTables::showRadioTable(RadioRowsModel *model)
{
    RecordTable *table = showTable(model, radioRows());
    // The model is the connection's context, so the connection goes with the model; the lambda
    // takes only the row from the signal and moves the mark there.
    connect(table->view(), &RecordTableView::actionTriggered, model, [model](int row) { model->mark(row); });
    return table;
}

void TestKitTables::radioMarkIsChosenByClickAndKeyboard()
{
    auto *model = new RadioRowsModel(radioColumns());
    RecordTableView *view = showRadioTable(model)->view();
    QTRY_VERIFY(view->isVisible());
    QSignalSpy triggered(view, &RecordTableView::actionTriggered);
    const RecordControl third {2, 0, 0};
    // A radio row has exactly one control, the mark in column 0, and it is a radio, not a switch.
    QCOMPARE(view->controls(2), QList<RecordControl> {third});
    QVERIFY(view->isRadio(third));
    QVERIFY(!view->isSwitch(third));

    tabInto(view);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(view->focusedControl(), (RecordControl {0, 0, 0}));
    QTest::keyClick(view, Qt::Key_Space);
    // The mark reports its row's other cells as its text, and the connection moves the mark to row
    // 0.
    QCOMPARE(triggered.last(), QVariantList({0, 0, QStringLiteral("名0 13900000000")}));
    QCOMPARE(model->marked, 0);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->focusedControl(), (RecordControl {1, 0, 0}));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(model->marked, 1);
    QTest::keyClick(view, Qt::Key_Down);
    // Keypad Enter marks like Return and Space.
    QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(model->marked, 2);
    QCOMPARE(triggered.size(), 3);
    ringGoesWithTheFocus(view);
    QVERIFY(!QTest::currentTestFailed());

    const RecordControl first {0, 0, 0};
    // Clicking the mark on row 0 moves it back from row 2.
    QVERIFY(RecordTableDriver::click(view, first));
    QCOMPARE(triggered.size(), 4);
    QCOMPARE(triggered.last(), QVariantList({0, 0, QStringLiteral("名0 13900000000")}));
    QVERIFY(model->index(0, 0).data(RecordTableModel::RadioRole).toBool());
    QVERIFY(!model->index(2, 0).data(RecordTableModel::RadioRole).toBool());
    // Beside the mark the row is only chosen: nothing is asked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(1, 1)).center());
    QCOMPARE(triggered.size(), 4);
    QVERIFY(view->selectionModel()->isRowSelected(1, {}));
}

// A mark, chosen or not, is the kit's label-less radio choice to the pixel,
// placed where a layout would centre that choice in its cell.
void TestKitTables::radioMarkPaintsTheKitsRadioChoice()
{
    auto *model = new RadioRowsModel(radioColumns());
    model->marked = 1;
    RecordTableView *view = showRadioTable(model)->view();
    QTRY_VERIFY(view->isVisible());
    for (const int row : {0, 1}) {
        // A stand-alone choice on a ground of the row colour is the reference the painted mark
        // must match.
        auto *ground = new QWidget(m_window.get());
        ground->setAutoFillBackground(true);
        QPalette palette = ground->palette();
        palette.setColor(QPalette::Window, TableTheme::rowBackground);
        ground->setPalette(palette);
        auto *choice = new RadioChoice(QString(), ground);
        choice->setChosen(row == model->marked);
        // Sized at its size hint, the size the table is expected to centre in the cell.
        choice->resize(choice->sizeHint());
        ground->resize(choice->size());
        // The cell loses its bottom pixel row, where the row line is drawn, before the mark is
        // centred in it.
        const QRect cell = view->visualRect(model->index(row, 0)).adjusted(0, 0, 0, -1);
        const QRect mark = view->controlRect({row, 0, 0});
        QCOMPARE(mark, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, choice->sizeHint(), cell));
        // Both images are converted to the same format, since QImage comparison also compares
        // formats.
        const QImage expected = ground->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage painted = view->viewport()->grab(mark).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(painted, expected);
    }
}

void TestKitTables::radioMarksAreRadioButtonsToAccessibility()
{
    auto *model = new RadioRowsModel(radioColumns());
    model->marked = 0;
    RecordTableView *view = showRadioTable(model)->view();
    QTRY_VERIFY(view->isVisible());
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QVERIFY(table);
    QList<QAccessibleInterface *> radios;
    for (int i = 0; i < table->childCount(); ++i) {
        if (table->child(i)->role() == QAccessible::RadioButton)
            radios.append(table->child(i));
    }
    QCOMPARE(radios.size(), 3);
    const auto checked = [&radios] {
        QList<bool> states;
        for (QAccessibleInterface *radio : std::as_const(radios))
            states.append(radio->state().checkable && radio->state().checked);
        return states;
    };
    QCOMPARE(radios.at(1)->text(QAccessible::Name), QStringLiteral("名1 13900000001"));
    QCOMPARE(checked(), QList<bool>({true, false, false}));
    // Each mark is a focusable part, not only the table.
    QVERIFY(radios.at(2)->state().focusable);
    const QRect painted = view->controlRect({2, 0, 0});
    // Its screen rect is the painted mark mapped to global coordinates.
    QCOMPARE(radios.at(2)->rect(), QRect(view->viewport()->mapToGlobal(painted.topLeft()), painted.size()));
    QAccessibleActionInterface *actions = radios.at(2)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Pressing the third radio asks; the connection marks row 2, and the states follow the model.
    QCOMPARE(checked(), QList<bool>({false, false, true}));
}

void TestKitTables::placeFollowsItsRecord_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("after");
    // True replaces the list with setRecords(), a model reset; false passes it through update().
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("control");
    // The keyboard is on the link "详情" of record `focused`; after the change
    // it is on `control` of `record`.
    QTest::addRow("the same list") << "a b c d"
                                   << "c"
                                   << "a b c d" << false << "c"
                                   << "详情";
    QTest::addRow("its record changed") << "a b c d"
                                        << "c"
                                        << "a b c+ d" << false << "c"
                                        << "详情";
    QTest::addRow("a record above removed") << "a b c d"
                                            << "c"
                                            << "b c d" << false << "c"
                                            << "详情";
    QTest::addRow("a record inserted above") << "a b c d"
                                             << "c"
                                             << "n a b c d" << false << "c"
                                             << "详情";
    QTest::addRow("its record moved to the top") << "a b c d"
                                                 << "c"
                                                 << "c a b d" << false << "c"
                                                 << "详情";
    QTest::addRow("the list reordered") << "a b c d"
                                        << "c"
                                        << "d c b a" << false << "c"
                                        << "详情";
    QTest::addRow("its record lost the control's neighbour") << "a b c d"
                                                             << "c"
                                                             << "a b c- d" << false << "c"
                                                             << "详情";
    QTest::addRow("its record removed, the next takes its place") << "a b c d"
                                                                  << "c"
                                                                  << "a b d" << false << "d"
                                                                  << "详情";
    // c was on row 2; with rows 0 and 1 left the place comes up to row 1, b.
    QTest::addRow("the last record removed, the one above takes it") << "a b c"
                                                                     << "c"
                                                                     << "a b" << false << "b"
                                                                     << "详情";
    // No record is kept, so the place stays at row 2, y.
    QTest::addRow("all replaced, the row at its position") << "a b c d"
                                                           << "c"
                                                           << "w x y" << false << "y"
                                                           << "详情";
    QTest::addRow("a new list holding it, found again") << "a b c d"
                                                        << "c"
                                                        << "c d e" << true << "c"
                                                        << "详情";
    // b was on row 1 and is gone, so row 1 of the new list, f, takes the place.
    QTest::addRow("a new list without it, the row at its position") << "a b c d"
                                                                    << "b"
                                                                    << "e f g" << true << "f"
                                                                    << "详情";
    // With c twice, b moves from row 2 to row 2 of the new list and keeps the focus.
    QTest::addRow("a repeated record keeps its turn") << "a c b c"
                                                      << "b"
                                                      << "c a b c" << false << "b"
                                                      << "详情";
}

// The row and control that have the keyboard stay with their record through
// every change of the list; a record that goes passes them to the row that
// takes its position, from which Space works on.
void TestKitTables::placeFollowsItsRecord()
{
    QFETCH(QString, before);
    QFETCH(QString, focused);
    QFETCH(QString, after);
    QFETCH(bool, whole);
    QFETCH(QString, record);
    QFETCH(QString, control);
    auto *model = new ItemModel;
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setRecords(items(before));
    RecordTableView *rows = showItems(model);
    tabInto(rows);
    QVERIFY(!QTest::currentTestFailed());
    // rowOf() gives the record's row; one Down per row above it reaches it from row 0.
    for (int row = 0; row < model->rowOf(focused); ++row)
        QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Right);
    QTest::keyClick(rows, Qt::Key_Right);
    QCOMPARE(rows->focusedRow(), model->rowOf(focused));
    QCOMPARE(rows->controlText(rows->focusedControl()), QStringLiteral("详情"));

    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    if (whole)
        model->setRecords(items(after));
    else
        model->update(items(after));
    // update() must change the list without a reset; only setRecords() resets.
    QCOMPARE(resets.size(), whole ? 1 : 0);
    // The view keeps the keyboard through the change.
    QCOMPARE(QApplication::focusWidget(), rows);
    QVERIFY(rows->focusedRow() >= 0);
    QCOMPARE(model->record(rows->focusedRow()).id, record);
    // When the record lost "撤销", control index 1 is brought down to 0, which is still "详情".
    QCOMPARE(rows->controlText(rows->focusedControl()), control);
    // What a screen reader is told has the focus is that control of that record.
    QAccessibleInterface *part = QAccessible::queryAccessibleInterface(rows)->focusChild();
    QVERIFY(part && part->isValid());
    // Assistive tools are told the same control: the record's name and the control's text.
    QCOMPARE(part->text(QAccessible::Name), QStringLiteral("名%1 %2").arg(record, control));
    // The keyboard goes on from there.
    QSignalSpy triggered(rows, &RecordTableView::actionTriggered);
    QTest::keyClick(rows, Qt::Key_Space);
    QCOMPARE(triggered.size(), 1);
    // Space works the control on the record's current row.
    QCOMPARE(triggered.last().at(0).toInt(), model->rowOf(record));
    QCOMPARE(triggered.last().at(2).toString(), control);
}

// A list that loses its last row is no Tab stop; when rows come again, the
// place is where it was, as near as the rows allow.
void TestKitTables::placeComesBackAfterTheListEmptied()
{
    auto *model = new ItemModel;
    model->setRecords(items("a b c"));
    RecordTableView *rows = showItems(model);
    tabInto(rows);
    QVERIFY(!QTest::currentTestFailed());
    // Two Downs keep the Status column, reaching row 2's switch.
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(rows->focusedControl(), (RecordControl {2, ItemModel::Status, 0}));
    model->update({});
    // With no rows nothing is focused and the view drops out of the Tab order.
    QCOMPARE(rows->focusedRow(), -1);
    QCOMPARE(rows->focusPolicy(), Qt::NoFocus);
    model->update(items("d e"));
    QCOMPARE(rows->focusPolicy(), Qt::TabFocus);
    // Rows come back as a Tab stop; row 2 does not exist in a two-row list, so the place comes up
    // to row 1 in the same column.
    QCOMPARE(rows->focusedControl(), (RecordControl {1, ItemModel::Status, 0}));
}

// A switch or a link says which row it works: the row's name, then its own text.
void TestKitTables::switchesAndLinksAreNamedWithTheirRow()
{
    auto *model = new ItemModel;
    model->setRecords(items("a b-"));
    RecordTableView *rows = showItems(model);
    QTRY_VERIFY(rows->isVisible());
    QCOMPARE(
        AccessibleControls::names(rows), (QStringList {"名a 状态", "名a 撤销", "名a 详情", "名b 状态", "名b 详情"}));
    // What a control reports is its own text.
    QCOMPARE(rows->controlText({1, ItemModel::Status, 0}), QStringLiteral("状态"));
}

RecordTableView *TestKitTables::showItems(ItemModel *model)
{
    // Like showTable, but the model is passed already holding its records, and rows never open on
    // a click.
    auto *box = new QWidget(m_window.get());
    box->resize(900, 400);
    auto *column = new QVBoxLayout(box);
    auto *before = new QLineEdit;
    before->setObjectName(QStringLiteral("before"));
    column->addWidget(before);
    RecordTable::Params params;
    params.model = model;
    params.look = RecordTableLook::buttonRows();
    params.viewName = QStringLiteral("kitRows");
    auto *table = new RecordTable(std::move(params));
    column->addWidget(table, 1);
    box->show();
    return table->view();
}

// The moc include is needed because TestKitTables, a Q_OBJECT class, is declared in this source
// file.
QTEST_MAIN(TestKitTables)
#include "test_kit_tables.moc"
