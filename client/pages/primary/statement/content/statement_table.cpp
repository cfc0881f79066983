/*
 * Draws statement rows in a table of its own. StatementTableView has no headers, selection or
 * focus, sizes its columns by flex, and is painted by StatementCellDelegate. StatementTable places
 * that view under a separate TableHeader, with an empty-state list and a Paginator. refresh swaps
 * the model's rows, shows either the table or the empty state, and updates the pager. It then
 * places clickable link labels in every cell that has actions, and those links can be found again
 * by object names built from the action and the row.
 */
#include "pages/primary/statement/content/statement_table.h"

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
#include <QPainter>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kCellPadding = 5;
constexpr int kTextSize = 12;

// Builds the links' object names. Any action other than cancel booking or revoke is named as the
// details link; for example, revoke on row 3 gives revokeExtensionLink3.
QString linkKey(const QString &action)
{
    if (action == StatementRules::kCancelBooking)
        return QStringLiteral("cancelBookingLink");
    if (action == StatementRules::kRevokeExtension)
        return QStringLiteral("revokeExtensionLink");
    return QStringLiteral("extensionDetailsLink");
}

} // namespace

QColor StatementCellDelegate::toneColor(StatementTone tone)
{
    // Unpaid and Ordinary share the plain text colour returned after the switch.
    switch (tone) {
    case StatementTone::Link:
        return KitTheme::blue;
    case StatementTone::Paid:
        return QColor(0xFF, 0x00, 0x00);
    case StatementTone::Cancelled:
        return KitTheme::tabBlue;
    case StatementTone::Unpaid:
    case StatementTone::Ordinary:
        break;
    }
    return KitTheme::text;
}

void StatementCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect cell = option.rect;
    // Each cell paints its own white, because the view's background is transparent.
    painter->fillRect(cell, Qt::white);
    // The row's lines: at its foot, and down the table's two outer edges.
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), KitTheme::line);
    // Only the first and last columns draw vertical edges, so the table is outlined at its sides
    // with no lines between columns.
    if (index.column() == 0)
        painter->fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), KitTheme::line);
    if (index.column() == index.model()->columnCount() - 1)
        painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), KitTheme::line);

    const auto tone = StatementTone(index.data(StatementTableModel::ToneRole).toInt());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFont font = appFont(QStringLiteral("PF-R"), kTextSize);
    painter->setFont(font);
    painter->setPen(toneColor(tone));
    const QRect area = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QFontMetrics metrics(font);
    // A Link cell holds two lines; every other cell shows one centred, elided line.
    if (tone == StatementTone::Link) {
        // The name above the mobile number, each line on its own.
        const QString mobile = index.data(StatementTableModel::SecondLineRole).toString();
        const int lineHeight = metrics.height();
        // The two lines and a 2-pixel gap are centred. For example, a 50-pixel area with 16-pixel
        // lines puts the first line at top + (50 - 34) / 2 = top + 8, and the second at top + 8 +
        // 16 + 2 = top + 26.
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

QSize StatementCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Every row is kRowHeight high whatever its text; only the width comes from the base delegate.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), StatementTableView::kRowHeight);
}

StatementTableView::StatementTableView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("statementTable"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections at kRowHeight make every row the height the delegate reports.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    // A minimum of 1 lets fitColumns give a column a very narrow width without the header widening
    // it.
    horizontalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows do nothing when clicked; the keyboard goes to the row links.
    setFocusPolicy(Qt::NoFocus);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setItemDelegate(new StatementCellDelegate(this));
    // Below the last row the page shows through; each cell paints its own white.
    setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
}

void StatementTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void StatementTableView::fitColumns()
{
    // Only a StatementTableModel carries flex columns; with any other model the widths are left
    // alone.
    auto *statements = qobject_cast<StatementTableModel *>(model());
    if (!statements)
        return;
    QList<int> flexes;
    for (const TableHeaderModel &column : statements->columns())
        flexes.append(column.flex);
    // TableHeader::columnSpans divides the viewport's width by the columns' flexes, and the second
    // value of each span is that column's width; this runs again on every resize.
    const auto spans = TableHeader::columnSpans(viewport()->width(), flexes);
    for (int i = 0; i < spans.size(); ++i)
        setColumnWidth(i, spans[i].second);
}

StatementTable::StatementTable(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("statementTableBox"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_headerRow = new QHBoxLayout;
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    // The header sits outside the view, in its own row whose right margin refresh adjusts.
    m_headerRow->addWidget(new TableHeader({m_params.columns, true}));
    column->addLayout(m_headerRow);

    m_model = new StatementTableModel(m_params.columns, this);
    m_view = new StatementTableView;
    m_view->setModel(m_model);
    m_shell = new ScrollBarShell({m_view});
    column->addWidget(m_shell, 1);
    m_noData = new NoDataList;
    // refresh makes either the scroll shell or the empty list visible, never both.
    column->addWidget(m_noData, 1);

    column->addSpacing(20);
    m_paginator = new Paginator(m_params.pager);
    column->addWidget(m_paginator);
    // Starts with no rows, so the empty list shows alongside the pager's initial total and page.
    refresh({}, m_params.pager.total, m_params.pager.currentPage);
}

void StatementTable::refresh(QList<StatementRow> rows, qint64 total, int currentPage)
{
    const bool empty = rows.isEmpty();
    m_model->setRows(std::move(rows));
    m_shell->setVisible(!empty);
    m_noData->setVisible(empty);
    // The rows stop short of the always-shown scrollbar; so does the header.
    m_headerRow->setContentsMargins(0, 0, empty ? 0 : ScrollBarShell::kThickness, 0);
    // The total is clamped to the range 0..INT_MAX before it reaches the pager; for example, a
    // negative total shows as 0.
    m_paginator->setTotal(int(qBound<qint64>(0, total, qint64(std::numeric_limits<int>::max()))));
    m_paginator->setCurrentPage(currentPage);
    // The links are placed anew for the new rows after every refresh.
    placeLinks();
}

QString StatementTable::linkName(const QString &action, int row)
{
    return linkKey(action) + QString::number(row);
}

QWidget *StatementTable::link(int row, const QString &action) const
{
    return m_links.value(linkName(action, row));
}

void StatementTable::placeLinks()
{
    // The map only indexes labels by name, and it is refilled from the rows now in the model.
    m_links.clear();
    bool placed = false;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        for (int col = 0; col < m_model->columnCount(); ++col) {
            const QModelIndex index = m_model->index(row, col);
            const QStringList actions = index.data(StatementTableModel::ActionsRole).toStringList();
            if (actions.isEmpty())
                continue;
            auto *box = new QWidget;
            // Transparent, so the white painted by the delegate shows behind the links.
            box->setAttribute(Qt::WA_TranslucentBackground);
            auto *links = new QHBoxLayout(box);
            links->setContentsMargins(0, 0, 0, 0);
            links->setSpacing(10);
            // Stretches on both sides centre the links in the cell, 10 pixels apart.
            links->addStretch(1);
            for (const QString &action : actions) {
                auto *label = new QLabel(action);
                label->setObjectName(linkName(action, row));
                applyTextStyle(label, TextStyle {QStringLiteral("PF-R"), kTextSize, KitTheme::blue});
                // Row and action are captured by value, so a click reports the row the link was
                // placed on.
                GestureTool::wrap(label, [this, row, action] {
                    if (m_params.onAction)
                        m_params.onAction(row, action);
                });
                links->addWidget(label);
                m_links.insert(label->objectName(), label);
            }
            links->addStretch(1);
            // setIndexWidget lays the box over the cell; the view deletes any widget set earlier
            // on the same index.
            m_view->setIndexWidget(index, box);
            placed = true;
        }
    }
    // With no links placed, the Tab order is left as it is.
    if (!placed)
        return;
    // The links came last into the window's Tab order: the pager goes after
    // them again, and the window buttons last.
    KitFocus::placeLastInTabOrder(m_paginator);
    DragStrip::placeButtonsLastIn(this);
}
