#include "pages/primary/member/content/card_type_table.h"

#include "model/table_header_model.h"
#include "pages/primary/member/card_type_logic.h"
#include "pages/primary/member/member_controller.h"
#include "theme/kit_theme.h"
#include "theme/theme_data.h"
#include "widget/common_button.h"
#include "widget/kit_painting.h"
#include "widget/no_data_list.h"
#include "widget/row_table_view.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"
#include "widget/toggle_switch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

CardTypeTableModel::CardTypeTableModel(MemberController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller)
{
    connect(controller, &MemberController::cardTypeRowsChanged, this, &CardTypeTableModel::takeRows);
    connect(controller, &MemberController::cardTypeRowChanged, this, &CardTypeTableModel::takeRow);
    m_rows = controller->cardTypes().rows();
}

void CardTypeTableModel::takeRows()
{
    beginResetModel();
    m_rows = m_controller->cardTypes().rows();
    endResetModel();
}

void CardTypeTableModel::takeRow(int row)
{
    if (row < 0 || row >= m_rows.size() || row >= m_controller->cardTypes().rows().size())
        return;
    m_rows[row] = m_controller->cardTypes().rows().at(row);
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int CardTypeTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CardTypeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QStringList CardTypeTableModel::columnTitles()
{
    return {QStringLiteral("会员卡名称"), QStringLiteral("类别"), QStringLiteral("有效期"), QStringLiteral("价格(元)"),
        QStringLiteral("数量"), QStringLiteral("排序"), QStringLiteral("状态"), QStringLiteral("管理")};
}

QVariant CardTypeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return columnTitles().at(section);
}

QVariant CardTypeTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CardTypeModel &row = m_rows.at(index.row());
    const bool enabled = row.status == QLatin1String("1");
    if (role == EnabledRole)
        return enabled;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return row.cardTypeName.value_or(QString());
    case Kind:
        return CardKinds::name(row.type);
    case Validity:
        return QString(row.validityDate + QStringLiteral("天"));
    case Value:
        return row.value;
    case Quantity:
        return QString(row.initialQuantity + CardKinds::unit(row.type));
    case Sort:
        return row.sort;
    case Status:
        // The switch shows it; the text is for assistive tools.
        return role == Qt::AccessibleTextRole ? QVariant(enabled ? QStringLiteral("启用") : QStringLiteral("停用"))
                                              : QVariant();
    case Manage:
        return role == Qt::AccessibleTextRole ? QVariant(QStringLiteral("编辑")) : QVariant();
    default:
        return {};
    }
}

namespace {

const TextStyle kCellStyle {QStringLiteral("PF-R"), 12, KitTheme::text};

// A row's cells: white, a line under each row and down the table's sides,
// the text centred and cut with an ellipsis when it does not fit.
class CardTypeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QRect cell = option.rect;
        painter->fillRect(cell, Qt::white);
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), KitTheme::line);
        if (index.column() == 0)
            painter->fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), KitTheme::line);
        if (index.column() == index.model()->columnCount() - 1)
            painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), KitTheme::line);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            painter->setFont(kCellStyle.font());
            painter->setPen(kCellStyle.color);
            const QRect area = cell.adjusted(8, 0, -8, 0);
            painter->drawText(
                area, Qt::AlignCenter, painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {0, CardTypeTable::kRowHeight};
    }
};

// A cell's own control, centred in it.
QWidget *centred(QWidget *control)
{
    auto *cell = new QWidget;
    cell->setAttribute(Qt::WA_NoSystemBackground);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 1);
    row->addWidget(control, 0, Qt::AlignCenter);
    return cell;
}

} // namespace

CardTypeTable::CardTypeTable(MemberController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_model(new CardTypeTableModel(controller, this))
{
    setObjectName(QStringLiteral("cardTypeTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QList<TableHeaderModel> columns;
    for (const QString &title : CardTypeTableModel::columnTitles())
        columns.append(TableHeaderModel(title, 1, false));
    m_header = new TableHeader({columns, true});
    // The header ends where the rows do, left of their scrollbar.
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, ScrollBarShell::kThickness, 0);
    headerRow->addWidget(m_header);
    column->addLayout(headerRow);

    m_view = makeRowTableView(QStringLiteral("cardTypeRows"), m_model, new CardTypeRowDelegate(nullptr), kRowHeight);
    // The rows' switches and links take Tab; the cells themselves are no stop.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));
    m_rowsShell = new ScrollBarShell({m_view, KitTheme::frame, nullptr});
    column->addWidget(m_rowsShell, 1);
    m_view->viewport()->installEventFilter(this);

    m_empty = new NoDataList;
    column->addWidget(m_empty, 1);

    connect(m_model, &QAbstractItemModel::modelReset, this, &CardTypeTable::rebuildRows);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
            for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                refreshRow(row);
        });
    rebuildRows();
}

ToggleSwitch *CardTypeTable::toggle(int row) const
{
    return m_toggles.value(row);
}

QWidget *CardTypeTable::editLink(int row) const
{
    return m_edits.value(row);
}

void CardTypeTable::rebuildRows()
{
    // The view deletes the old rows' controls later; their names go now, so
    // that the new ones are the only ones under them.
    for (const QPointer<ToggleSwitch> &old : std::as_const(m_toggles))
        if (old)
            old->setObjectName(QString());
    for (const QPointer<QWidget> &old : std::as_const(m_edits))
        if (old)
            old->setObjectName(QString());
    m_toggles.clear();
    m_edits.clear();
    const int rows = m_model->rowCount();
    m_rowsShell->setVisible(rows > 0);
    m_empty->setVisible(rows == 0);
    for (int row = 0; row < rows; ++row) {
        auto *toggle = new ToggleSwitch(
            m_model->index(row, CardTypeTableModel::Status).data(CardTypeTableModel::EnabledRole).toBool());
        toggle->setObjectName(QStringLiteral("cardTypeSwitch%1").arg(row));
        connect(toggle, &QAbstractButton::clicked, this,
            [this, row] { m_controller->changeCardTypeStatus(m_model->record(row)); });
        m_view->setIndexWidget(m_model->index(row, CardTypeTableModel::Status), centred(toggle));

        CommonButton::Params link;
        link.height = 24;
        link.width = 40;
        link.child = kitText(QStringLiteral("编辑"), TextStyle {QStringLiteral("PF-M"), 12, KitTheme::blue});
        link.onPressed = [this, row] { m_controller->openCardTypeEdit(m_model->record(row)); };
        link.overlayColor = Qt::transparent;
        auto *edit = new CommonButton(std::move(link));
        edit->setObjectName(QStringLiteral("cardTypeEdit%1").arg(row));
        m_view->setIndexWidget(m_model->index(row, CardTypeTableModel::Manage), centred(edit));

        m_toggles.append(toggle);
        m_edits.append(edit);
    }
    chainTabOrder();
    fitColumns();
}

void CardTypeTable::setTabPredecessor(QWidget *widget)
{
    m_tabPredecessor = widget;
    chainTabOrder();
}

void CardTypeTable::chainTabOrder()
{
    // Controls made for a new page come last in the window's Tab order; they
    // belong right after the filter row.
    QWidget *previous = m_tabPredecessor;
    // Tab order is a window's: a table not yet placed in one waits for its showing.
    if (!previous || previous->window() != window())
        return;
    for (qsizetype row = 0; row < m_toggles.size(); ++row) {
        QWidget::setTabOrder(previous, m_toggles.at(row));
        QWidget::setTabOrder(m_toggles.at(row), m_edits.at(row));
        previous = m_edits.at(row);
    }
}

void CardTypeTable::refreshRow(int row)
{
    if (ToggleSwitch *toggle = this->toggle(row))
        toggle->setOn(m_model->index(row, CardTypeTableModel::Status).data(CardTypeTableModel::EnabledRole).toBool());
}

void CardTypeTable::fitColumns()
{
    QList<int> flexes(CardTypeTableModel::ColumnCount, 1);
    const auto spans = TableHeader::columnSpans(m_view->viewport()->width(), flexes);
    for (int i = 0; i < spans.size(); ++i)
        m_view->setColumnWidth(i, spans.at(i).second);
}

void CardTypeTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    chainTabOrder();
}

bool CardTypeTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}
