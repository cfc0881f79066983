/*
 * Builds the body of the customers tab: an operate row with the 客户类型 and 性别 selects, the search
 * bar and the "新增会员" button, above a row that holds the customer table with its pager on the left
 * and the customer side panel on the right. Each control takes its starting value from the
 * controller's customer list and hands the user's choices back to the controller. The selects are
 * set again from the list's filter labels whenever the controller emits
 * customerFilterLabelsChanged, so they stay in step with the filter the list actually holds.
 */
#include "pages/primary/member/content/customer_content.h"

#include "pages/primary/member/content/customer_table.h"
#include "pages/primary/member/content/list_controls.h"
#include "pages/primary/member/customer_logic.h"
#include "pages/primary/member/member_controller.h"
#include "pages/primary/member/popup/customer_panel.h"
#include "widget/common_select_button.h"
#include "widget/condition_search_bar.h"
#include "widget/paginator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The width shared by both filter selects.
constexpr int kSelectWidth = 120;

QWidget *buildOperateRow(MemberController *c)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("customerOperateRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Starts at the label of the filter the list holds now; picking an entry passes only its label
    // to chooseCustomerStatus.
    auto *status = new CommonSelectButton({.width = kSelectWidth,
        .value = c->customers().filter().status.label,
        .placeholder = QStringLiteral("客户类型"),
        .items = filterItems(customerStatusChoices(), [c](const QString &label) { c->chooseCustomerStatus(label); })});
    status->setObjectName(QStringLiteral("customerStatusSelect"));
    auto *gender = new CommonSelectButton({.width = kSelectWidth,
        .value = c->customers().filter().gender.label,
        .placeholder = QStringLiteral("性别"),
        .items = filterItems(customerGenderChoices(), [c](const QString &label) { c->chooseCustomerGender(label); })});
    gender->setObjectName(QStringLiteral("customerGenderSelect"));
    // Both selects are re-read together, whichever filter changed; `row` is the connection's
    // context, so the connection ends when the row is destroyed.
    QObject::connect(c, &MemberController::customerFilterLabelsChanged, row, [c, status, gender] {
        status->setValue(c->customers().filter().status.label);
        gender->setValue(c->customers().filter().gender.label);
    });
    // The typed text lives in the list's own searchInput, which customerListQuery reads for
    // searchWords.
    auto *search = new ConditionSearchBar({.onSearch = [c](const QString &condition) { c->searchCustomers(condition); },
        .textController = &c->customers().searchInput,
        .width = 170});
    search->setObjectName(QStringLiteral("customerSearch"));
    layout->addWidget(status);
    layout->addWidget(gender);
    layout->addWidget(search);
    // The stretch pushes the add button to the right end of the row.
    layout->addStretch(1);
    layout->addWidget(memberTextButton(
        QStringLiteral("addMemberButton"), QStringLiteral("新增会员"), 100, true, [c] { c->openAddMember(); }));
    return row;
}

} // namespace

QWidget *buildCustomerContent(MemberController *c)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("customerContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 10);
    column->setSpacing(15);
    column->addWidget(buildOperateRow(c));

    auto *body = new QHBoxLayout;
    body->setSpacing(15);
    auto *tableColumn = new QVBoxLayout;
    tableColumn->setSpacing(10);
    // Stretch factor 1 gives the table the height left over by the pager under it.
    tableColumn->addWidget(new CustomerTable(c), 1);
    // The pager re-reads the total on customerListChanged and moves its highlight on
    // customerPagerIndexChanged.
    tableColumn->addWidget(listPaginator(c, c->customers(), &MemberController::customerListChanged,
        &MemberController::customerPagerIndexChanged, QStringLiteral("customerPaginator")));
    body->addLayout(tableColumn, 1);
    QWidget *panel = buildCustomerPanel(c);
    // The panel keeps its own width and sits at the top; the table column takes the rest of the
    // width.
    body->addWidget(panel, 0, Qt::AlignTop);
    column->addLayout(body, 1);
    return content;
}
