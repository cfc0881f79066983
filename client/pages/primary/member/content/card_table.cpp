#include "pages/primary/member/content/card_table.h"

#include "model/table_header_model.h"
#include "pages/primary/member/card_logic.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/card_operation_popup.h"
#include "theme/kit_theme.h"
#include "widget/common_button.h"
#include "widget/kit_painting.h"
#include "widget/no_data_list.h"
#include "widget/round_avatar.h"
#include "widget/row_table_view.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const TextStyle kCellStyle {QStringLiteral("PF-R"), 12, KitTheme::text};
const QColor kDeleteRed {0xFD, 0x02, 0x02};
constexpr int kAvatarSize = 32;

} // namespace

CardTableModel::CardTableModel(MemberController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller)
{
    connect(controller, &MemberController::cardListChanged, this, &CardTableModel::takeRows);
    // The status texts follow the chosen status.
    connect(controller, &MemberController::cardFilterLabelsChanged, this, [this] {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, Status), index(rowCount() - 1, Status));
    });
    m_rows = controller->cards().rows();
}

void CardTableModel::takeRows()
{
    beginResetModel();
    m_rows = m_controller->cards().rows();
    endResetModel();
}

int CardTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CardTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QStringList CardTableModel::columnTitles()
{
    return {QStringLiteral("姓名"), QStringLiteral("卡号"), QStringLiteral("卡种类名称"), QStringLiteral("手机号"),
        QStringLiteral("状态"), QStringLiteral("剩余数量"), QStringLiteral("有效期"), QStringLiteral("操作")};
}

QList<int> CardTableModel::columnFlexes()
{
    return {3, 2, 3, 3, 2, 3, 4, 3};
}

QVariant CardTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return columnTitles().at(section);
}

QVariant CardTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CardModel &row = m_rows.at(index.row());
    if (role == IconRole)
        return row.icon;
    if (role == Qt::ForegroundRole)
        return index.column() == Name || index.column() == CardId ? KitTheme::blue : KitTheme::text;
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return row.realName;
    case CardId:
        return row.cardId;
    case TypeName:
        return row.cardTypeName;
    case Mobile:
        return row.mobile;
    case Status:
        return m_controller ? m_controller->cardStatusText(row) : QString();
    case Left:
        return QString(row.leftNum + row.unit);
    case Validity:
        return CardTexts::validity(row);
    case Operate:
        return role == Qt::AccessibleTextRole ? QVariant(QStringLiteral("删除 充值")) : QVariant();
    default:
        return {};
    }
}

namespace {

// White cells with a line under each row and down the table's sides; the
// name after its round avatar, left-aligned, the others centred.
class CardRowDelegate : public QStyledItemDelegate {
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
        painter->setFont(kCellStyle.font());
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        if (index.column() == CardTableModel::Name) {
            painter->setRenderHint(QPainter::Antialiasing);
            const QRect avatar(cell.left() + TableHeader::kLeftInset - kAvatarSize / 2,
                cell.top() + (cell.height() - kAvatarSize) / 2, kAvatarSize, kAvatarSize);
            RoundAvatar::paint(painter, avatar, index.data(CardTableModel::IconRole).toString());
            const QRect area(avatar.right() + 8, cell.top(), cell.right() - avatar.right() - 12, cell.height());
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        } else if (!text.isEmpty()) {
            const QRect area = cell.adjusted(6, 0, -6, 0);
            painter->drawText(
                area, Qt::AlignCenter, painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {0, CardTable::kRowHeight};
    }
};

CommonButton *link(
    const QString &text, const QColor &color, std::function<void()> action, std::optional<int> width = 40)
{
    CommonButton::Params params;
    params.height = 24;
    params.width = width;
    params.child = kitText(text, TextStyle {QStringLiteral("PF-M"), 12, color});
    params.onPressed = std::move(action);
    params.overlayColor = Qt::transparent;
    return new CommonButton(std::move(params));
}

QWidget *cellOf(const QList<QWidget *> &controls)
{
    auto *cell = new QWidget;
    cell->setAttribute(Qt::WA_NoSystemBackground);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(6);
    row->addStretch(1);
    for (QWidget *control : controls)
        row->addWidget(control);
    row->addStretch(1);
    return cell;
}

} // namespace

CardTable::CardTable(MemberController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_model(new CardTableModel(controller, this))
{
    setObjectName(QStringLiteral("cardTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QList<TableHeaderModel> columns;
    const QStringList titles = CardTableModel::columnTitles();
    const QList<int> flexes = CardTableModel::columnFlexes();
    for (int i = 0; i < titles.size(); ++i)
        columns.append(TableHeaderModel(titles.at(i), flexes.at(i), i == CardTableModel::Name));
    auto *header = new TableHeader({columns, true});
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, ScrollBarShell::kThickness, 0);
    headerRow->addWidget(header);
    column->addLayout(headerRow);

    m_view = makeRowTableView(QStringLiteral("cardRows"), m_model, new CardRowDelegate(nullptr), kRowHeight);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setCursor(Qt::PointingHandCursor);
    m_view->setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));
    m_rowsShell = new ScrollBarShell({m_view, KitTheme::frame, nullptr});
    column->addWidget(m_rowsShell, 1);
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() != CardTableModel::Operate)
            m_controller->openCardDetails(m_model->record(index.row()));
    });

    m_empty = new NoDataList;
    column->addWidget(m_empty, 1);

    connect(m_model, &QAbstractItemModel::modelReset, this, &CardTable::rebuildRows);
    rebuildRows();
}

void CardTable::rebuildRows()
{
    for (auto *list : {&m_details, &m_deletes, &m_recharges}) {
        for (const QPointer<QWidget> &old : std::as_const(*list))
            if (old)
                old->setObjectName(QString());
        list->clear();
    }
    const int rows = m_model->rowCount();
    m_rowsShell->setVisible(rows > 0);
    m_empty->setVisible(rows == 0);
    for (int row = 0; row < rows; ++row) {
        const CardModel card = m_model->record(row);
        auto *details = link(
            card.cardId, KitTheme::blue, [this, card] { m_controller->openCardDetails(card); }, std::nullopt);
        details->setMinimumWidth(40);
        details->setObjectName(QStringLiteral("cardDetails%1").arg(row));
        m_view->setIndexWidget(m_model->index(row, CardTableModel::CardId), cellOf({details}));

        auto *remove = link(
            QStringLiteral("删除"), kDeleteRed, [this, card] { openDeleteCardDialog(m_controller, card, this); });
        remove->setObjectName(QStringLiteral("cardDelete%1").arg(row));
        auto *recharge = link(
            QStringLiteral("充值"), KitTheme::blue, [this, card] { openRechargeDialog(m_controller, card, this); });
        recharge->setObjectName(QStringLiteral("cardRecharge%1").arg(row));
        m_view->setIndexWidget(m_model->index(row, CardTableModel::Operate), cellOf({remove, recharge}));
        m_details.append(details);
        m_deletes.append(remove);
        m_recharges.append(recharge);
    }
    chainTabOrder();
    fitColumns();
}

void CardTable::setTabPredecessor(QWidget *widget)
{
    m_tabPredecessor = widget;
    chainTabOrder();
}

void CardTable::chainTabOrder()
{
    QWidget *previous = m_tabPredecessor;
    if (!previous || previous->window() != window())
        return;
    for (qsizetype row = 0; row < m_details.size(); ++row) {
        for (QWidget *control : {m_details.at(row).data(), m_deletes.at(row).data(), m_recharges.at(row).data()}) {
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
}

void CardTable::fitColumns()
{
    const auto spans = TableHeader::columnSpans(m_view->viewport()->width(), CardTableModel::columnFlexes());
    for (int i = 0; i < spans.size(); ++i)
        m_view->setColumnWidth(i, spans.at(i).second);
}

void CardTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    chainTabOrder();
}

bool CardTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}
