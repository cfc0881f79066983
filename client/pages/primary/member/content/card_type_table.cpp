/*
 * Shows the controller's card-type page in eight equal columns and passes the status switch and
 * the edit link to the controller. The model follows cardTypeRowsChanged as whole pages, and on
 * cardTypeRowChanged updates itself from the same list, so a switched status shows without a new
 * page. Every cell is centred; the status column answers SwitchRole with whether the status is
 * "1", and the manage column offers the one edit action.
 */
#include "pages/primary/member/content/card_type_table.h"

#include "model/table_header_model.h"
#include "pages/primary/member/card_type_logic.h"
#include "pages/primary/member/member_controller.h"

namespace {

QList<TableHeaderModel> cardTypeColumns()
{
    QList<TableHeaderModel> columns;
    for (const QString &title : CardTypeTableModel::columnTitles())
        columns.append(TableHeaderModel(title, 1, false));
    return columns;
}

} // namespace

CardTypeTableModel::CardTypeTableModel(MemberController *controller, QObject *parent)
    : RecordListModel(cardTypeColumns(), parent)
{
    followPages(controller, &MemberController::cardTypeRowsChanged, &MemberController::cardTypes);
    // A switched card type is the same list with one row changed.
    connect(controller, &MemberController::cardTypeRowChanged, this,
        [this, controller] { update(controller->cardTypes().rows()); });
}

QStringList CardTypeTableModel::columnTitles()
{
    return {QStringLiteral("会员卡名称"), QStringLiteral("类别"), QStringLiteral("有效期"), QStringLiteral("价格(元)"),
        QStringLiteral("数量"), QStringLiteral("排序"), QStringLiteral("状态"), QStringLiteral("管理")};
}

QVariant CardTypeTableModel::data(const QModelIndex &index, int role) const
{
    const CardTypeModel *cardType = recordAt(index);
    if (!cardType)
        return {};
    const CardTypeModel &row = *cardType;
    // Only exactly "1" is enabled; any other status, including an empty one, shows the switch off.
    const bool enabled = row.status == QLatin1String("1");
    if (role == SwitchRole)
        return index.column() == Status ? QVariant(enabled) : QVariant();
    if (role == ActionsRole)
        return index.column() == Manage ? QVariant(QStringList {kEdit}) : QVariant();
    // Answered before the column is looked at, so every column, including the switch and the edit
    // link, is centred.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Name:
        // A card type without a name shows an empty cell.
        return row.cardTypeName.value_or(QString());
    case Kind:
        return CardKinds::name(row.type);
    case Validity:
        // The days are shown as given: "365" reads "365天".
        return QString(row.validityDate + QStringLiteral("天"));
    case Value:
        return row.value;
    case Quantity:
        // The unit follows the kind code: quantity "10" reads "10次" for a count card and "10小时"
        // for an unknown code.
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

RecordTable::Params cardTypeTable(CardTypeTableModel *model)
{
    RecordTable::Params params;
    params.model = model;
    params.viewName = QStringLiteral("cardTypeRows");
    params.look = RecordTableLook::buttonRows();
    params.look.oddPixelRight = true;
    params.headerClearsScrollBarWhenEmpty = true;
    return params;
}

} // namespace

CardTypeTable::CardTypeTable(MemberController *controller, QWidget *parent)
    : RecordTable(cardTypeTable(new CardTypeTableModel(controller)), parent), m_controller(controller),
      m_model(static_cast<CardTypeTableModel *>(RecordTable::model()))
{
    setObjectName(QStringLiteral("cardTypeTable"));
    // The action's text is not passed on: each of the two active columns holds one control, so the
    // column alone tells what was pressed.
    connect(view(), &RecordTableView::actionTriggered, this, [this](int row, int column) { act(row, column); });
}

void CardTypeTable::act(int row, int column)
{
    // The switch asks; it moves when the service has agreed and the row changes.
    if (column == CardTypeTableModel::Status)
        m_controller->changeCardTypeStatus(m_model->record(row));
    else if (column == CardTypeTableModel::Manage)
        m_controller->openCardTypeEdit(m_model->record(row));
}
