/*
 * Builds a whole record table as one vertical column: a header row, then the rows, then an
 * optional pager. When fitRows is set, the view sits directly in the column and its height is
 * sized to its rows. Otherwise the view sits inside a ScrollBarShell, and a NoDataList is stacked
 * with it so one of the two can stand in for the other. Each reset, insertion or removal in the
 * model calls followRowCount, which re-sizes or swaps these widgets and moves the header's right
 * edge. showPage passes the total and the current page on to the pager.
 */
#include "widget/record_table.h"

#include "widget/no_data_list.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <limits>

RecordTable::RecordTable(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    Q_ASSERT(m_params.model);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_headerRow = new QHBoxLayout;
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_header = new TableHeader({m_params.model->columns(), true});
    m_headerRow->addWidget(m_header);
    column->addLayout(m_headerRow);

    // Parenting the model to the table ties its lifetime to the table's.
    m_params.model->setParent(this);
    m_view = new RecordTableView(m_params.model, m_params.look);
    m_view->setObjectName(m_params.viewName);
    if (!m_params.accessibleName.isEmpty())
        m_view->setAccessibleName(m_params.accessibleName);
    m_view->setHighlightHoveredRow(m_params.highlightHoveredRow);
    m_view->setRowsActivate(m_params.rowsActivate);
    if (m_params.fitRows) {
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(m_view);
    } else {
        m_shell = new ScrollBarShell({m_view});
        column->addWidget(m_shell, 1);
        m_noData = new NoDataList;
        // Where the header runs over the scrollbar, the empty list keeps the bar's room as the rows do.
        if (m_params.headerOverScrollBar)
            m_noData->setContentsMargins(0, 0, ScrollBarShell::kThickness, 0);
        column->addWidget(m_noData, 1);
    }

    // The pager is made only when Params carries its settings; otherwise m_paginator stays null.
    if (m_params.pager) {
        column->addSpacing(20);
        m_paginator = new Paginator(*m_params.pager);
        column->addWidget(m_paginator);
    }
    connect(m_params.model, &QAbstractItemModel::modelReset, this, &RecordTable::followRowCount);
    connect(m_params.model, &QAbstractItemModel::rowsInserted, this, &RecordTable::followRowCount);
    connect(m_params.model, &QAbstractItemModel::rowsRemoved, this, &RecordTable::followRowCount);
    // Run once here so the first layout already matches the model's current row count, before any
    // model signal arrives.
    followRowCount();
}

void RecordTable::followRowCount()
{
    const int rows = m_view->model()->rowCount();
    // Only the branch without fitRows creates m_shell and m_noData, so this early return keeps
    // those null pointers untouched.
    if (m_params.fitRows) {
        // For example, 3 rows at the default 50 px give a fixed height of 150 px, and no rows give
        // 0.
        m_view->setFixedHeight(rows * m_params.look.rowHeight);
        return;
    }
    const bool empty = rows == 0;
    m_shell->setVisible(!empty);
    m_noData->setVisible(empty);
    // The rows stop short of the always-shown scrollbar; so does the header, unless it runs over it.
    const bool clear = !m_params.headerOverScrollBar && (!empty || m_params.headerClearsScrollBarWhenEmpty);
    // For example, with the header not over the scrollbar and no rows, the margin is 0 unless
    // headerClearsScrollBarWhenEmpty is set.
    m_headerRow->setContentsMargins(0, 0, clear ? ScrollBarShell::kThickness : 0, 0);
}

void RecordTable::showPage(qint64 total, int currentPage)
{
    // A table built without a pager ignores the call.
    if (!m_paginator)
        return;
    // Negative totals become 0 and totals beyond int's range become its maximum before narrowing.
    m_paginator->setTotal(int(qBound<qint64>(0, total, qint64(std::numeric_limits<int>::max()))));
    m_paginator->setCurrentPage(currentPage);
}
