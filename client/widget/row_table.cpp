/*
 * Fills a table of records in three stacked parts: a header, the rows, and a pager. RowTable
 * builds a RowTableView wrapped in the slim scrollbar shell, with a no-data list in the same
 * stretch slot. Each refresh() replaces the model's rows, shows either the rows or the no-data
 * list, and rebuilds the link widgets of the action cells. RowCellDelegate paints every cell and
 * tints the row that the view reports as hovered. The view sizes its columns from the same flex
 * weights the header uses, so the two line up.
 */
#include "widget/row_table.h"

#include "theme/kit_theme.h"
#include "theme/theme_data.h"
#include "widget/gesture_tool.h"
#include "widget/kit_focus.h"
#include "widget/kit_painting.h"
#include "widget/no_data_list.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"
#include "widget/window_buttons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kCellPadding = 5;
constexpr int kTextSize = 12;

} // namespace

// Unpaid and Ordinary cells fall through to the ordinary text colour.
QColor RowCellDelegate::toneColor(CellTone tone)
{
    switch (tone) {
    case CellTone::Link:
        return KitTheme::blue;
    case CellTone::Paid:
        return QColor(0xFF, 0x00, 0x00);
    case CellTone::Cancelled:
        return KitTheme::tabBlue;
    case CellTone::Unpaid:
    case CellTone::Ordinary:
        break;
    }
    return KitTheme::text;
}

void RowCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect cell = option.rect;
    const auto *view = qobject_cast<const RowTableView *>(option.widget);
    // No row is tinted outside a RowTableView, or while highlighting is off, since hoveredRow()
    // then stays -1.
    const bool hovered = view && view->hoveredRow() == index.row();
    painter->fillRect(cell, hovered ? KitTheme::rowChosen : QColor(Qt::white));
    // The row's lines: at its foot, and down the table's two outer edges.
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), KitTheme::line);
    if (index.column() == 0)
        painter->fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), KitTheme::line);
    if (index.column() == index.model()->columnCount() - 1)
        painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), KitTheme::line);

    const auto tone = CellTone(index.data(RowTableModel::ToneRole).toInt());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFont font = appFont(QStringLiteral("PF-R"), kTextSize);
    painter->setFont(font);
    painter->setPen(toneColor(tone));
    // Padding is horizontal only, so the text area keeps the full row height for vertical
    // centring.
    const QRect area = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QFontMetrics metrics(font);
    if (tone == CellTone::Link) {
        // The name above the mobile number, each line on its own.
        const QString mobile = index.data(RowTableModel::SecondLineRole).toString();
        const int lineHeight = metrics.height();
        // The two lines and their 2 px gap are centred as a block: for a 50 px row and 17 px
        // lines, top = (50 - 34 - 2) / 2 = 7, so the name starts at 7 and the mobile at 26.
        const int top = area.top() + (area.height() - 2 * lineHeight - 2) / 2;
        painter->drawText(QRect(area.left(), top, area.width(), lineHeight), Qt::AlignCenter,
            metrics.elidedText(text, Qt::ElideRight, area.width()));
        painter->drawText(QRect(area.left(), top + lineHeight + 2, area.width(), lineHeight), Qt::AlignCenter,
            metrics.elidedText(mobile, Qt::ElideRight, area.width()));
    } else {
        painter->drawText(area, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

QSize RowCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the height is fixed; the width the view really uses comes from fitColumns, not from
    // this hint.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowTableView::kRowHeight);
}

RowTableView::RowTableView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("statementTable"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows do nothing when clicked; the keyboard goes to the row links.
    setFocusPolicy(Qt::NoFocus);
    setTabKeyNavigation(false);
    // Columns are fitted to the viewport's width in fitColumns, so the horizontal bar is kept
    // hidden.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setItemDelegate(new RowCellDelegate(this));
    // Below the last row the page shows through; each cell paints its own white.
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
}

void RowTableView::setHighlightRows(bool highlight)
{
    m_highlightRows = highlight;
    // Both the view and its viewport track the pointer, so mouseMoveEvent arrives without a button
    // held; switching off also clears any tint left behind.
    setMouseTracking(highlight);
    viewport()->setMouseTracking(highlight);
    if (!highlight)
        setHoveredRow(-1);
}

void RowTableView::setHoveredRow(int row)
{
    // Repaints only on a real change, since every mouse move calls this.
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    viewport()->update();
}

void RowTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_highlightRows)
        setHoveredRow(indexAt(event->position().toPoint()).row());
    QTableView::mouseMoveEvent(event);
}

void RowTableView::leaveEvent(QEvent *event)
{
    // The tint is cleared whenever the pointer leaves the table.
    setHoveredRow(-1);
    QTableView::leaveEvent(event);
}

void RowTableView::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, so viewport()->width() already has the new size.
    QTableView::resizeEvent(event);
    fitColumns();
}

void RowTableView::fitColumns()
{
    auto *statements = qobject_cast<RowTableModel *>(model());
    // Before setModel, or with another kind of model, there are no weights to split the width by.
    if (!statements)
        return;
    QList<int> flexes;
    for (const TableHeaderModel &column : statements->columns())
        flexes.append(column.flex);
    // Each span is a pair whose second member is the column width; splitting the viewport's width
    // leaves out the view's own vertical scroll bar.
    const auto spans = TableHeader::columnSpans(viewport()->width(), flexes);
    for (int i = 0; i < spans.size(); ++i)
        setColumnWidth(i, spans[i].second);
}

RowTable::RowTable(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("statementTableBox"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_headerRow = new QHBoxLayout;
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->addWidget(new TableHeader({m_params.columns, true}));
    column->addLayout(m_headerRow);

    m_model = new RowTableModel(m_params.columns, this);
    m_view = new RowTableView;
    m_view->setModel(m_model);
    m_view->setHighlightRows(m_params.highlightRows);
    // The view is itself a QAbstractScrollArea, so the shell styles the view's own scroll bars
    // instead of wrapping it again.
    m_shell = new ScrollBarShell({m_view});
    column->addWidget(m_shell, 1);
    // Shares the stretch slot with the shell; refresh() shows only one of the two.
    m_noData = new NoDataList;
    column->addWidget(m_noData, 1);

    column->addSpacing(20);
    m_paginator = new Paginator(m_params.pager);
    column->addWidget(m_paginator);
    // Starts empty: the no-data list shows until the first page arrives, and the pager shows the
    // total and page it was built with.
    refresh({}, m_params.pager.total, m_params.pager.currentPage);
}

void RowTable::refresh(QList<RecordRow> rows, qint64 total, int currentPage)
{
    const bool empty = rows.isEmpty();
    m_model->setRows(std::move(rows));
    m_shell->setVisible(!empty);
    m_noData->setVisible(empty);
    // The rows stop short of the always-shown scrollbar; so does the header.
    m_headerRow->setContentsMargins(0, 0, empty ? 0 : ScrollBarShell::kThickness, 0);
    // The pager takes an int: a total above 2147483647 is capped there, and a negative total
    // becomes 0.
    m_paginator->setTotal(int(qBound<qint64>(0, total, qint64(std::numeric_limits<int>::max()))));
    m_paginator->setCurrentPage(currentPage);
    placeLinks();
}

QString RowTable::linkName(const QString &action, int row) const
{
    // An action missing from linkNames falls back to "actionLink", so row 3's link is named
    // "actionLink3"; two such actions in one row share that name, and only the last one stays in
    // m_links.
    return m_params.linkNames.value(action, QStringLiteral("actionLink")) + QString::number(row);
}

QWidget *RowTable::link(int row, const QString &action) const
{
    // QPointer yields nullptr once a link's cell widget has been deleted, and the lookup also
    // gives nullptr for an unknown name.
    return m_links.value(linkName(action, row));
}

void RowTable::placeLinks()
{
    // Old labels are not deleted here; setIndexWidget deletes a cell's earlier widget when it puts
    // the new one in.
    m_links.clear();
    bool placed = false;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        for (int col = 0; col < m_model->columnCount(); ++col) {
            const QModelIndex index = m_model->index(row, col);
            const QStringList actions = index.data(RowTableModel::ActionsRole).toStringList();
            if (actions.isEmpty())
                continue;
            // Each action cell gets one transparent box, whose stretches on both sides centre its
            // links, 10 px apart, in the cell.
            auto *box = new QWidget;
            box->setAttribute(Qt::WA_TranslucentBackground);
            auto *links = new QHBoxLayout(box);
            links->setContentsMargins(0, 0, 0, 0);
            links->setSpacing(10);
            links->addStretch(1);
            for (const QString &action : actions) {
                auto *label = new QLabel(action);
                label->setObjectName(linkName(action, row));
                applyTextStyle(label, TextStyle {QStringLiteral("PF-R"), kTextSize, KitTheme::blue});
                // Row and action are captured by value, so each link reports its own row and text;
                // onAction is checked at click time because it may be empty.
                GestureTool::wrap(label, [this, row, action] {
                    if (m_params.onAction)
                        m_params.onAction(row, action);
                });
                links->addWidget(label);
                m_links.insert(label->objectName(), label);
            }
            links->addStretch(1);
            m_view->setIndexWidget(index, box);
            placed = true;
        }
    }
    // When no cell got links, the Tab order is left as it was.
    if (!placed)
        return;
    // The links came last into the window's Tab order: the pager goes after
    // them again, and the window buttons last.
    KitFocus::placeLastInTabOrder(m_paginator);
    DragStrip::placeButtonsLastIn(this);
}
