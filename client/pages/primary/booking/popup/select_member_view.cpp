/*
 * Builds the member picker's content: a search bar bound to the form controller's member search
 * text, over a table whose model mirrors the controller's customer list. The model keeps its rows
 * in step with customersChanged and rebuilds them after accountStateCleared. selectMemberView
 * sends both a row click and an action on a row's mark to the controller's tapCustomerRow with the
 * row's index. When the model's data changes and no record is marked, the view's selection is
 * cleared.
 */
#include "pages/primary/booking/popup/select_member_view.h"

#include "model/table_header_model.h"
#include "pages/primary/booking/booking_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_search_bar.h"
#include "widget/common_text_field.h"

#include <QVBoxLayout>

namespace {

QList<TableHeaderModel> pickerColumns()
{
    // The columns must stay in the order of the Column enum (Radio, Name, Mobile), because data()
    // picks each cell's value by its column index. The radio column has no title.
    return {TableHeaderModel(QString(), 5, false), TableHeaderModel(QStringLiteral("会员姓名"), 10, false),
        TableHeaderModel(QStringLiteral("手机号"), 40, false)};
}

} // namespace

MemberPickerModel::MemberPickerModel(BookingController *controller, QObject *parent)
    : RecordListModel(pickerColumns(), parent)
{
    // Each customersChanged has the model read customerList again, so the rows always show the
    // controller's current list.
    follow(&controller->forms(), &BookingFormController::customersChanged, &BookingFormController::customerList);
    // Clearing the account state rebuilds the rows through refresh.
    connect(controller, &Controller::accountStateCleared, this, &MemberPickerModel::refresh);
}

int MemberPickerModel::markedRow() const
{
    // The first selected record wins if several are marked. The result is -1 when none is marked
    // or the list is empty.
    for (int row = 0; row < rowCount(); ++row)
        if (record(row).selected)
            return row;
    return -1;
}

QVariant MemberPickerModel::data(const QModelIndex &index, int role) const
{
    const CustomerModel *member = recordAt(index);
    // An index with no record behind it gives no data for any role.
    if (!member)
        return {};
    const CustomerModel &row = *member;
    switch (role) {
    case RadioRole:
        // The selected flag is served only in the Radio column, so no other cell draws a mark.
        return index.column() == Radio ? QVariant(row.selected) : QVariant();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // The accessible text equals the shown text: the name or mobile for those columns, nothing
        // for the radio column.
        if (index.column() == Name)
            return row.realname;
        return index.column() == Mobile ? QVariant(row.mobile) : QVariant();
    default:
        return {};
    }
}

QWidget *selectMemberView(BookingController *c)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("selectMemberView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    // The search ignores the text it is given. getCustomerListData runs with whatever the field
    // has written into memberSearchInput.
    auto *search = new CommonSearchBar({.placeholder = QStringLiteral("会员姓名、手机号"),
        .onSearch = [c](const QString &) { c->forms().getCustomerListData(); },
        .textController = &c->forms().memberSearchInput,
        .width = 260});
    search->field()->setObjectName(QStringLiteral("memberSearch"));
    column->addWidget(search, 0, Qt::AlignLeft);
    column->addSpacing(20);

    auto *model = new MemberPickerModel(c);
    RecordTable::Params params;
    params.model = model;
    params.viewName = QStringLiteral("memberRows");
    params.look.rowHeight = 45;
    params.look.text = TextStyles::captionMedium;
    params.look.textAboveLine = true;
    params.look.rowColor = KitTheme::memberPickerRow;
    params.highlightHoveredRow = true;
    // A click anywhere on a row picks its member, as one on its mark does.
    params.rowsActivate = true;
    auto *table = new RecordTable(std::move(params));
    table->setObjectName(QStringLiteral("memberTable"));
    // A row click and an action on a row's mark both end in this one controller call.
    const auto pick = [c](int row) { c->forms().tapCustomerRow(row); };
    QObject::connect(table->view(), &RecordTableView::rowActivated, table, pick);
    QObject::connect(table->view(), &RecordTableView::actionTriggered, table, pick);
    // A picker opened afresh shows no row chosen.
    QObject::connect(model, &QAbstractItemModel::dataChanged, table, [model, table] {
        // Only an unmarked list clears the view's selection, so a marked row's highlight survives
        // other data changes.
        if (model->markedRow() < 0)
            table->view()->clearSelection();
    });
    column->addWidget(table, 1);
    return view;
}
