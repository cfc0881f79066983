/*
 * Supplies the customers' table with its model and its widget. CustomerTableModel takes its header
 * from columnTitles, follows the controller's customer pages, and answers each role from the
 * record at the index: display text, the avatar, cell tones, the 客户类型 tag and the action links of
 * the 操作 column. Both the tags and the links depend on one test, whether the customer is a
 * prospect. CustomerTable wraps the model in a RecordTable in the button-row look and routes a row
 * activation to openCustomer, and a link to act.
 */
#include "pages/primary/member/content/customer_table.h"

#include "model/table_header_model.h"
#include "pages/primary/member/customer_logic.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/delete_customer_dialog.h"
#include "widget/customer_tag.h"

namespace {

// One header entry per title of columnTitles, in the same order; every entry gets 3 as its second
// argument, and only the first (姓名) gets true as its third.
QList<TableHeaderModel> customerColumns()
{
    QList<TableHeaderModel> columns;
    const QStringList titles = CustomerTableModel::columnTitles();
    for (qsizetype i = 0; i < titles.size(); ++i)
        columns.append(TableHeaderModel(titles.at(i), 3, i == 0));
    return columns;
}

} // namespace

CustomerTableModel::CustomerTableModel(MemberController *controller, QObject *parent)
    : RecordListModel(customerColumns(), parent)
{
    // After each customerListChanged the rows are read again from customers(); recordId keys them
    // by customer id.
    followPages(controller, &MemberController::customerListChanged, &MemberController::customers);
}

QStringList CustomerTableModel::columnTitles()
{
    return {QStringLiteral("姓名"), QStringLiteral("手机号"), QStringLiteral("性别"), QStringLiteral("生日"),
        QStringLiteral("客户类型"), QStringLiteral("操作")};
}

QVariant CustomerTableModel::data(const QModelIndex &index, int role) const
{
    // For an index without a record, every role answers empty.
    const CustomerModel *customer = recordAt(index);
    if (!customer)
        return {};
    const CustomerModel &row = *customer;
    // Any statusId other than "0" counts as a holder: "1" and "" both do, and only "0" is a
    // prospect.
    const bool holder = !CustomerTexts::isProspect(row.statusId);
    switch (role) {
    case HolderRole:
        return holder;
    case IconRole:
        return index.column() == Name ? QVariant(row.icon) : QVariant();
    // 姓名 always uses the link tone; 客户类型 uses Holder for holders and Link for prospects; every
    // other column is Ordinary.
    case ToneRole:
        if (index.column() == Name)
            return int(CellTone::Link);
        return index.column() == Status ? int(holder ? CellTone::Holder : CellTone::Link) : int(CellTone::Ordinary);
    case TagRole:
        return index.column() == Status ? QVariant(CustomerTag::text(holder)) : QVariant();
    case ActionsRole:
        if (index.column() != Operate)
            return {};
        // A prospect gets "删除" then "办卡", a holder only "办卡".
        return holder ? QStringList {kIssue} : QStringList {kDelete, kIssue};
    case ActionTonesRole:
        if (index.column() != Operate)
            return {};
        // Must match ActionsRole entry for entry: Danger for "删除", Link for "办卡".
        return holder ? QVariantList {int(CellTone::Link)} : QVariantList {int(CellTone::Danger), int(CellTone::Link)};
    // Only the display and accessible roles fall through to the per-column text below; any other
    // role ends empty.
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        break;
    default:
        return {};
    }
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
        // The 客户类型 cell shows no text, because the tag is drawn from TagRole, but screen readers
        // get statusTag ("散客" or "持卡").
        return role == Qt::AccessibleTextRole ? QVariant(CustomerTexts::statusTag(row.statusId)) : QVariant();
    default:
        return {};
    }
}

namespace {

// The button-row look, with the avatar and name moved for this table; rows are made activatable
// because the constructor listens for rowActivated.
RecordTable::Params customerTable(CustomerTableModel *model)
{
    RecordTable::Params params;
    params.model = model;
    params.viewName = QStringLiteral("customerRows");
    params.look = RecordTableLook::buttonRows();
    params.look.avatarLeft = 20;
    params.look.avatarText = TextStyles::captionMedium;
    params.look.avatarTextRightPadding = 16;
    params.rowsActivate = true;
    params.headerClearsScrollBarWhenEmpty = true;
    return params;
}

} // namespace

// The model is handed to RecordTable through the params; m_model is cast back from
// RecordTable::model(), which holds because the model passed in is a CustomerTableModel.
CustomerTable::CustomerTable(MemberController *controller, QWidget *parent)
    : RecordTable(customerTable(new CustomerTableModel(controller)), parent), m_controller(controller),
      m_model(static_cast<CustomerTableModel *>(RecordTable::model()))
{
    setObjectName(QStringLiteral("customerTable"));
    connect(view(), &RecordTableView::rowActivated, this,
        [this](int row) { m_controller->openCustomer(m_model->record(row)); });
    connect(view(), &RecordTableView::actionTriggered, this,
        [this](int row, int, const QString &action) { act(row, action); });
}

// The action is matched against the model's link texts, and any other text is ignored. "删除" opens
// a confirming dialog with the record, while "办卡" passes only the row index to openIssuing.
void CustomerTable::act(int row, const QString &action)
{
    if (action == CustomerTableModel::kDelete)
        openDeleteCustomerDialog(m_controller, m_model->record(row), this);
    else if (action == CustomerTableModel::kIssue)
        m_controller->openIssuing(row);
}
