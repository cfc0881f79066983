/*
 * Opens the "删除客户" confirmation. Its confirm callback dismisses that same dialog, then deletes the
 * customer by the id captured when the dialog opened.
 */
#include "pages/primary/member/popup/delete_customer_dialog.h"

#include "pages/primary/member/member_controller.h"
#include "widget/dialog_utils.h"

#include <QPointer>

#include <memory>

void openDeleteCustomerDialog(MemberController *c, const CustomerModel &customer, QWidget *context)
{
    // Shared with the callback and filled once show returns. The QPointer reads null if the dialog
    // is already gone, so the dismiss is skipped.
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        QStringLiteral("确定删除客户") + customer.realname + QStringLiteral("吗?"), context,
        [c, id = customer.id, dialog] {
            if (*dialog)
                (*dialog)->dismiss();
            c->deleteCustomer(id);
        },
        QStringLiteral("删除客户"), AlertDialogUtil::Question::Destructive);
}
