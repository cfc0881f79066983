#include "pages/primary/member/content/customer_table.h"

#include "model/table_header_model.h"
#include "pages/primary/member/customer_logic.h"
#include "pages/primary/member/member_controller.h"
#include "theme/kit_theme.h"
#include "widget/common_button.h"
#include "widget/customer_tag.h"
#include "widget/dialog_utils.h"
#include "widget/kit_painting.h"
#include "widget/no_data_list.h"
#include "widget/round_avatar.h"
#include "widget/row_table_view.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

CustomerTableModel::CustomerTableModel(MemberController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller), m_rows(controller->customers().rows())
{
    connect(controller, &MemberController::customerListChanged, this, [this] {
        beginResetModel();
        m_rows = m_controller->customers().rows();
        endResetModel();
    });
}

int CustomerTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CustomerTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QStringList CustomerTableModel::columnTitles()
{
    return {QStringLiteral("姓名"), QStringLiteral("手机号"), QStringLiteral("性别"), QStringLiteral("生日"),
        QStringLiteral("客户类型"), QStringLiteral("操作")};
}

QVariant CustomerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return columnTitles().at(section);
}

QVariant CustomerTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CustomerModel &row = m_rows.at(index.row());
    if (role == IconRole)
        return row.icon;
    if (role == HolderRole)
        return !CustomerTexts::isProspect(row.statusId);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        return row.realname;
    case Mobile:
        return row.mobile;
    case Gender:
        return CustomerTexts::tableGender(row.gender);
    case Birthday:
        return CustomerTexts::tableBirthday(row.month, row.day);
    case Status:
        return role == Qt::AccessibleTextRole ? QVariant(CustomerTexts::statusTag(row.statusId)) : QVariant();
    default:
        return {};
    }
}

namespace {

const TextStyle kCellStyle {QStringLiteral("PF-R"), 12, KitTheme::text};
const TextStyle kNameStyle {QStringLiteral("PF-M"), 12, KitTheme::blue};

class CustomerRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QRect cell = option.rect;
        const bool current = option.state & QStyle::State_HasFocus;
        painter->fillRect(cell, current ? KitTheme::rowChosen : QColor(Qt::white));
        painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), KitTheme::line);
        if (index.column() == 0)
            painter->fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), KitTheme::line);
        if (index.column() == index.model()->columnCount() - 1)
            painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), KitTheme::line);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() == CustomerTableModel::Name) {
            const QRect avatar(cell.left() + 20, cell.center().y() - 16, 32, 32);
            RoundAvatar::paint(painter, avatar, index.data(CustomerTableModel::IconRole).toString());
            const QRect area(avatar.right() + 8, cell.top(), cell.right() - avatar.right() - 16, cell.height());
            painter->setFont(kNameStyle.font());
            painter->setPen(kNameStyle.color);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        } else if (index.column() == CustomerTableModel::Status) {
            CustomerTag::paint(painter, cell, index.data(CustomerTableModel::HolderRole).toBool());
        } else if (!text.isEmpty()) {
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
        return {0, CustomerTable::kRowHeight};
    }
};

QWidget *rowLink(const QString &objectName, const QString &text, const QColor &color, std::function<void()> action)
{
    CommonButton::Params link;
    link.height = 24;
    link.width = 40;
    link.child = kitText(text, TextStyle {QStringLiteral("PF-M"), 12, color});
    link.onPressed = std::move(action);
    link.overlayColor = Qt::transparent;
    auto *button = new CommonButton(std::move(link));
    button->setObjectName(objectName);
    return button;
}

} // namespace

CustomerTable::CustomerTable(MemberController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_model(new CustomerTableModel(controller, this))
{
    setObjectName(QStringLiteral("customerTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QList<TableHeaderModel> columns;
    const QStringList titles = CustomerTableModel::columnTitles();
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.append(TableHeaderModel(titles.at(i), 3, i == 0));
    auto *header = new TableHeader({columns, true});
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, ScrollBarShell::kThickness, 0);
    headerRow->addWidget(header);
    column->addLayout(headerRow);

    m_view = makeRowTableView(QStringLiteral("customerRows"), m_model, new CustomerRowDelegate(nullptr), kRowHeight);
    m_view->setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; outline: none; }"));
    m_rowsShell = new ScrollBarShell({m_view, KitTheme::frame, nullptr});
    column->addWidget(m_rowsShell, 1);
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            m_controller->openCustomer(m_model->record(index.row()));
    });

    m_empty = new NoDataList;
    column->addWidget(m_empty, 1);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CustomerTable::rebuildRows);
    rebuildRows();
}

void CustomerTable::confirmDelete(int row)
{
    const CustomerModel customer = m_model->record(row);
    MemberController *c = m_controller;
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        QStringLiteral("确定删除客户") + customer.realname + QStringLiteral("吗?"), this,
        [c, id = customer.id, dialog] {
            if (*dialog)
                (*dialog)->dismiss();
            c->deleteCustomer(id);
        },
        QStringLiteral("删除客户"));
}

void CustomerTable::rebuildRows()
{
    const int rows = m_model->rowCount();
    m_rowsShell->setVisible(rows > 0);
    m_empty->setVisible(rows == 0);
    for (int row = 0; row < rows; ++row) {
        auto *cell = new QWidget;
        cell->setAttribute(Qt::WA_NoSystemBackground);
        auto *links = new QHBoxLayout(cell);
        links->setContentsMargins(0, 0, 0, 1);
        links->setSpacing(0);
        links->addStretch(1);
        if (!m_model->data(m_model->index(row, 0), CustomerTableModel::HolderRole).toBool())
            links->addWidget(rowLink(QStringLiteral("customerDelete%1").arg(row), QStringLiteral("删除"),
                KitTheme::error, [this, row] { confirmDelete(row); }));
        links->addWidget(rowLink(QStringLiteral("customerIssue%1").arg(row), QStringLiteral("办卡"), KitTheme::blue,
            [this, row] { m_controller->openIssuing(row); }));
        links->addStretch(1);
        m_view->setIndexWidget(m_model->index(row, CustomerTableModel::Operate), cell);
    }
    fitColumns();
}

void CustomerTable::fitColumns()
{
    const auto spans
        = TableHeader::columnSpans(m_view->viewport()->width(), QList<int>(CustomerTableModel::ColumnCount, 3));
    for (int i = 0; i < spans.size(); ++i)
        m_view->setColumnWidth(i, spans.at(i).second);
}

bool CustomerTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex current = m_view->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && current.isValid()) {
            m_controller->openCustomer(m_model->record(current.row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
