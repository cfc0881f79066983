/*
 * Shows the controller's card page as table rows and turns clicks into controller actions.
 * CardTableModel takes its rows through followPages on cardListChanged and answers each cell by
 * role: the icon and link tone on the name, action lists on the card number and the operate
 * column. The status cell asks the controller on every read, so a filter-label change only has to
 * signal that column as changed. CardTable builds the model with the table and routes row
 * activations and link actions to the details, delete and recharge dialogs.
 */
#include "pages/primary/member/content/card_table.h"

#include "model/table_header_model.h"
#include "pages/primary/member/card_logic.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/card_operation_popup.h"

namespace {

QList<TableHeaderModel> cardColumns()
{
    QList<TableHeaderModel> columns;
    const QStringList titles = CardTableModel::columnTitles();
    const QList<int> flexes = CardTableModel::columnFlexes();
    // Titles and flexes are paired by position, so the two lists must keep the same length; only
    // the name column gets true as the third argument.
    for (int i = 0; i < titles.size(); ++i)
        columns.append(TableHeaderModel(titles.at(i), flexes.at(i), i == CardTableModel::Name));
    return columns;
}

} // namespace

CardTableModel::CardTableModel(MemberController *controller, QObject *parent)
    : RecordListModel(cardColumns(), parent), m_controller(controller)
{
    followPages(controller, &MemberController::cardListChanged, &MemberController::cards);
    // The status texts follow the chosen status.
    connect(controller, &MemberController::cardFilterLabelsChanged, this, [this] {
        // Skipped for an empty page, where index(rowCount() - 1, Status) would be invalid; with 5
        // rows it signals rows 0 to 4 of the status column.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, Status), index(rowCount() - 1, Status));
    });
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

QVariant CardTableModel::data(const QModelIndex &index, int role) const
{
    const CardModel *card = recordAt(index);
    if (!card)
        return {};
    const CardModel &row = *card;
    switch (role) {
    case IconRole:
        return index.column() == Name ? QVariant(row.icon) : QVariant();
    case ToneRole:
        return int(index.column() == Name ? CellTone::Link : CellTone::Ordinary);
    case ActionsRole:
        // The card number's action list is the number itself, which makes the cell a link; the
        // operate column lists delete before recharge, matching the indexes 0 and 1 of deleteLink
        // and rechargeLink, and ActionTonesRole pairs its tones with them by position.
        if (index.column() == CardId)
            return QStringList {row.cardId};
        return index.column() == Operate ? QVariant(QStringList {kDelete, kRecharge}) : QVariant();
    case ActionTonesRole:
        return index.column() == Operate ? QVariant(QVariantList {int(CellTone::Remove), int(CellTone::Link)})
                                         : QVariant();
    // Display and accessible text fall through to the column switch; every other role was answered
    // or refused above.
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        break;
    default:
        return {};
    }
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
        // The controller decides the text from the chosen status; once the controller is gone the
        // QPointer is null and the cell is empty.
        return m_controller ? m_controller->cardStatusText(row) : QString();
    case Left:
        // The two are joined as given: leftNum "10" with unit "次" shows "10次".
        return QString(row.leftNum + row.unit);
    case Validity:
        return CardTexts::validity(row);
    case Operate:
        // The links are drawn from ActionsRole; only assistive tools get text for this cell.
        return role == Qt::AccessibleTextRole ? QVariant(QStringLiteral("删除 充值")) : QVariant();
    default:
        return {};
    }
}

namespace {

RecordTable::Params cardTable(CardTableModel *model)
{
    RecordTable::Params params;
    params.model = model;
    params.viewName = QStringLiteral("cardRows");
    params.look = RecordTableLook::buttonRows();
    params.look.cellPadding = 6;
    params.look.linkSpacing = 6;
    params.rowsActivate = true;
    params.headerClearsScrollBarWhenEmpty = true;
    return params;
}

} // namespace

CardTable::CardTable(MemberController *controller, QWidget *parent)
    : RecordTable(cardTable(new CardTableModel(controller)), parent), m_controller(controller),
      m_model(static_cast<CardTableModel *>(RecordTable::model()))
{
    setObjectName(QStringLiteral("cardTable"));
    connect(view(), &RecordTableView::rowActivated, this, [this](int row, int column) {
        // A click in the operate column is left to its links, so pressing "删除" or "充值" does not
        // also open the details.
        if (column != CardTableModel::Operate)
            m_controller->openCardDetails(m_model->record(row));
    });
    connect(view(), &RecordTableView::actionTriggered, this,
        [this](int row, int column, const QString &action) { act(row, column, action); });
}

void CardTable::act(int row, int column, const QString &action)
{
    // A copy of the row's card, taken before any dialog opens.
    const CardModel card = m_model->record(row);
    // The card-number link is told apart by its column, the two operate links by their text.
    if (column == CardTableModel::CardId)
        m_controller->openCardDetails(card);
    else if (action == CardTableModel::kDelete)
        openDeleteCardDialog(m_controller, card, this);
    else if (action == CardTableModel::kRecharge)
        openRechargeDialog(m_controller, card, this);
}
