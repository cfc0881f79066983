#include "common/page_bar_controller.h"
#include "core/test_env.h"
#include "model/table_header_model.h"
#include "widget/no_data_list.h"
#include "widget/paginator.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

// The pager as a page uses it: the owner stores the page it is told, then loads.
struct PagedOwner {
    int currentPage = 0;
    QStringList log;
    PageBarController bar;

    Paginator::Params params(int total)
    {
        Paginator::Params p;
        p.total = total;
        p.onPageChange = [this](int page) { log << QStringLiteral("load %1 (stored %2)").arg(page).arg(currentPage); };
        p.currentPage = currentPage;
        p.pageBarController = &bar;
        p.writeCurrentPage = [this](int page) { currentPage = page; };
        return p;
    }
};

class TestKitTables : public QObject {
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1366, 768);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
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

private:
    std::unique_ptr<QWidget> m_window;
};

void TestKitTables::pagerCountsPagesAndSizesItsBar_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("barWidth");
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
    QVERIFY(owner.log.isEmpty());
    // The row is centred.
    const int left = pager->totalLabel()->x();
    const int right = pager->width() - (pager->pageBar()->x() + pager->pageBar()->width());
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(left).arg(right)));
}

void TestKitTables::pickedPageIsReportedFromZero()
{
    PagedOwner owner;
    auto *pager = new Paginator(owner.params(141), m_window.get());
    pager->setFixedWidth(1000);
    pager->show();
    QPushButton *third = pager->pageBar()->pageButton(2);
    QVERIFY(third);
    QCOMPARE(third->text(), QStringLiteral("3"));
    QTest::mouseClick(third, Qt::LeftButton);
    QCOMPARE(owner.log, QStringList({"load 2 (stored 2)"}));
    QCOMPARE(pager->pageBar()->currentPage(), 2);
    QCOMPARE(owner.bar.page(), 2);
}

void TestKitTables::arrowsStepAndStopAtTheEnds()
{
    PagedOwner owner;
    auto *pager = new Paginator(owner.params(45), m_window.get());
    pager->setFixedWidth(1000);
    pager->show();
    QVERIFY(!pager->pageBar()->previousButton()->isEnabled());
    QTest::mouseClick(pager->pageBar()->nextButton(), Qt::LeftButton);
    QTest::mouseClick(pager->pageBar()->nextButton(), Qt::LeftButton);
    QVERIFY(!pager->pageBar()->nextButton()->isEnabled());
    QTest::mouseClick(pager->pageBar()->nextButton(), Qt::LeftButton);
    QTest::mouseClick(pager->pageBar()->previousButton(), Qt::LeftButton);
    QCOMPARE(owner.log, QStringList({"load 1 (stored 1)", "load 2 (stored 2)", "load 1 (stored 1)"}));
}

void TestKitTables::ownerReturnsToTheFirstPage_data()
{
    QTest::addColumn<bool>("silently");
    QTest::addColumn<QStringList>("reported");
    QTest::addRow("filter change reloads page 0") << false << QStringList({"load 0 (stored 0)"});
    QTest::addRow("silent return loads nothing") << true << QStringList();
}

void TestKitTables::ownerReturnsToTheFirstPage()
{
    QFETCH(bool, silently);
    QFETCH(QStringList, reported);
    PagedOwner owner;
    owner.currentPage = 2;
    auto *pager = new Paginator(owner.params(141), m_window.get());
    pager->setFixedWidth(1000);
    pager->show();
    QCOMPARE(pager->pageBar()->currentPage(), 2);
    QCOMPARE(owner.bar.page(), 2);

    if (silently) {
        owner.bar.resetSilently();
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
    owner.bar.setPage(0);
    QCOMPARE(owner.log, QStringList({"load 0 (stored 0)"}));
}

void TestKitTables::hiddenPagerReportsNothing()
{
    PagedOwner owner;
    auto *pager = new Paginator(owner.params(141), m_window.get());
    pager->hide();
    owner.bar.setPage(3);
    QVERIFY(owner.log.isEmpty());
    QCOMPARE(owner.currentPage, 0);
}

void TestKitTables::headerSplitsByFlex_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("flexes");
    QTest::addColumn<QList<int>>("widths");
    QTest::addRow("1:2:1 is a quarter, a half, a quarter") << 400 << QList<int> {1, 2, 1} << QList<int> {100, 200, 100};
    QTest::addRow("member picker 5:10:40") << 550 << QList<int> {5, 10, 40} << QList<int> {50, 100, 400};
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
    auto *header = new TableHeader({columns}, m_window.get());
    header->setFixedWidth(width);
    header->show();
    QCOMPARE(header->height(), 40);
    int x = 0;
    for (int i = 0; i < widths.size(); ++i) {
        QCOMPARE(header->cellRect(i).x(), x);
        QCOMPARE(header->cellRect(i).width(), widths[i]);
        x += widths[i];
    }
    QCOMPARE(x, width);
}

void TestKitTables::leftAlignedTitleStartsFortyIn()
{
    auto *header = new TableHeader(
        {{TableHeaderModel(QStringLiteral("会员姓名"), 1, true), TableHeaderModel(QStringLiteral("手机号"), 1, false)}},
        m_window.get());
    header->setFixedWidth(400);
    header->show();
    QCOMPARE(header->titleRect(0).x(), 40);
    const QRect centred = header->titleRect(1);
    QCOMPARE(centred.center().x() / 10, header->cellRect(1).center().x() / 10);

    // The fill: shaded by default, white when asked.
    const QImage shaded = header->grab().toImage();
    QCOMPARE(shaded.pixelColor(200, 5), QColor(0xF0, 0xF5, 0xFF));
    QCOMPARE(shaded.pixelColor(200, 0), QColor(0xE2, 0xE9, 0xF7));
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
    QCOMPARE(empty->row()->height(), 45);
    QCOMPARE(empty->row()->accessibleName(), QStringLiteral("未查询到数据"));
    const QImage image = empty->row()->grab().toImage();
    QCOMPARE(image.pixelColor(0, 20), QColor(0xE2, 0xE9, 0xF7));
    QCOMPARE(image.pixelColor(300, 44), QColor(0xE2, 0xE9, 0xF7));
    QVERIFY(image.pixelColor(300, 0) != QColor(0xE2, 0xE9, 0xF7)); // no line on top

    auto *list = new QListWidget;
    for (int i = 0; i < 100; ++i)
        list->addItem(QStringLiteral("行 %1").arg(i));
    ScrollController together;
    auto *shell = new ScrollBarShell({list, QColor(0x1A, 0x27, 0x40), &together}, m_window.get());
    shell->resize(300, 200);
    shell->show();
    QScrollBar *bar = shell->scrollArea()->verticalScrollBar();
    QCOMPARE(shell->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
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
    while (list->count() > 2)
        delete list->takeItem(list->count() - 1);
    QTRY_COMPARE(bar->maximum(), 0);
    QCOMPARE(thumbPixels(), 0);
}

QTEST_MAIN(TestKitTables)
#include "test_kit_tables.moc"
