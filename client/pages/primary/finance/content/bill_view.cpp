/*
 * Shows the finance bill list: a period segment and a custom range on top, income and expense
 * totals, and a paged table. Each control writes only to the FinanceController, through
 * chooseBillPeriod, chooseBillRange and the pager's callbacks. The view redraws only from the
 * controller's signals. billPeriodChanged redraws the controls, billListChanged the totals and
 * rows, billPagerIndexChanged the pager, and accountStateCleared all of them. The constructor ends
 * with refresh, so the first paint shows the controller's current state.
 */
#include "pages/primary/finance/content/bill_view.h"

#include "pages/primary/finance/finance_controller.h"
#include "pages/primary/finance/finance_logic.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/kit_painting.h"
#include "widget/my_segment.h"
#include "widget/range_date_selector.h"
#include "widget/record_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

namespace {
constexpr int kMargin = 16;
} // namespace

BillContentView::BillContentView(FinanceController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("billContentView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(0);

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(15);
    m_segment = new MySegment(
        {.titles = {QStringLiteral("今日"), QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本年")},
            .currentIndex = controller->billType(),
            .onChange = [controller](int index) { controller->chooseBillPeriod(index); }});
    m_segment->setObjectName(QStringLiteral("billSegment"));
    controls->addWidget(m_segment);
    m_range = new RangeDateSelector({.title = QStringLiteral("自定义"),
        .startDate = controller->billStartDate(),
        .endDate = controller->billEndDate(),
        .onChanged
        = [controller](const QString &start, const QString &end) { controller->chooseBillRange(start, end); }});
    m_range->setObjectName(QStringLiteral("billRange"));
    controls->addWidget(m_range);
    controls->addStretch(1);
    column->addLayout(controls);
    column->addSpacing(15);

    auto *totals = new QHBoxLayout;
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(40);
    m_income = kitText(QString(), TextStyles::subtitleMedium.in(KitTheme::blue));
    m_income->setObjectName(QStringLiteral("billIncome"));
    totals->addWidget(m_income);
    m_expend = kitText(QString(), TextStyles::subtitleMedium.in(KitTheme::price));
    m_expend->setObjectName(QStringLiteral("billExpend"));
    totals->addWidget(m_expend);
    totals->addStretch(1);
    column->addLayout(totals);
    column->addSpacing(15);

    RecordTable::Params table;
    m_rows = new RowTableModel(FinanceLogic::billColumns());
    table.model = m_rows;
    table.highlightHoveredRow = true;
    table.accessibleName = QStringLiteral("收支明细");
    Paginator::Params pager;
    // The pager starts with no total; refreshBills sets the real total and page through showPage.
    pager.total = 0;
    pager.currentPage = controller->billPagerIndex();
    pager.pageBarController = &controller->billPager();
    // writeCurrentPage only stores the page in the controller, while onPageChange asks the
    // controller for that page.
    pager.writeCurrentPage = [controller](int page) { controller->setBillPagerIndex(page); };
    pager.onPageChange = [controller](int page) { controller->chooseBillPage(page); };
    table.pager = std::move(pager);
    m_table = new RecordTable(std::move(table));
    m_table->setObjectName(QStringLiteral("statementTableBox"));
    column->addWidget(m_table, 1);
    connect(controller, &FinanceController::billPeriodChanged, this, &BillContentView::refreshPeriod);
    connect(controller, &FinanceController::billListChanged, this, &BillContentView::refreshBills);
    // The pager follows the controller's page index even when the controller moves it on its own.
    connect(controller, &FinanceController::billPagerIndexChanged, this,
        [this] { m_table->paginator()->setCurrentPage(m_controller->billPagerIndex()); });
    connect(controller, &Controller::accountStateCleared, this, &BillContentView::refresh);
    refresh();
}

void BillContentView::refresh()
{
    // The controls are redrawn before the list, both from the controller's current values.
    refreshPeriod();
    refreshBills();
}

void BillContentView::refreshPeriod()
{
    m_segment->setCurrentIndex(m_controller->billType());
    m_range->setDates(m_controller->billStartDate(), m_controller->billEndDate());
}

void BillContentView::refreshBills()
{
    // Both totals are the controller's Money values as text, followed by 元.
    m_income->setText(QStringLiteral("收入：%1元").arg(m_controller->billIncome().toString()));
    m_expend->setText(QStringLiteral("支出：%1元").arg(m_controller->billExpend().toString()));
    QList<KeyedRow> rows;
    rows.reserve(m_controller->billList().size());
    for (const BillListModel &bill : m_controller->billList()) {
        // Each row carries billKey as its key, so the model can match a reloaded bill to its row.
        // Every cell is plain text in the ordinary tone.
        KeyedRow row {FinanceLogic::billKey(bill), {}};
        for (const QString &text : FinanceLogic::billCells(bill))
            row.cells.append(RecordCell {text, {}, CellTone::Ordinary, {}});
        rows.append(std::move(row));
    }
    // A reload keeps its rows; another period or page is a new list.
    m_rows->take(std::move(rows), m_controller->billListIsNew());
    // The table's page bar gets the controller's total and page index after the rows are in place.
    m_table->showPage(m_controller->billTotal(), m_controller->billPagerIndex());
}
