/*
 * Prepares the controller's role state for one employee, then shows a dialog holding a single role
 * select. Picking a choice only writes the chosen label into the controller, and the select
 * redraws from the controller when roleDialogChanged fires. On 确定, the label the controller holds
 * at that moment is sent with the employee's id.
 */
#include "pages/primary/setting/popup/employee_role_dialog.h"

#include "pages/primary/setting/staff_setting_controller.h"
#include "widget/common_select_button.h"
#include "widget/dialog_utils.h"
#include "widget/form_select.h"

#include <QVBoxLayout>

void showRoleDialog(QWidget *context, StaffSettingController *controller, const EmployeeModel &employee)
{
    // Runs first, so the roleDialogLabel() read just below is the label opened for this employee.
    controller->openRoleDialog(employee);
    CommonSelectButton::Params params;
    params.width = 300;
    params.height = 30;
    params.placeholder = QStringLiteral("请选择");
    params.value = controller->roleDialogLabel();
    QList<SelectItem> items;
    for (const QString &name : StaffLogic::roleDialogChoices())
        items.append(buttonItem([controller](const QString &chosen) { controller->setRoleDialogLabel(chosen); }, name));
    params.items = items;
    auto *select = new CommonSelectButton(std::move(params));
    select->setObjectName(QStringLiteral("roleDialogSelect"));
    // Alone under the dialog's title, without a label: called by what it sets.
    select->setLabel(QStringLiteral("角色"));
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("roleDialog"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 10, 0, 0);
    column->addWidget(select, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The select is the connection's context, so the connection ends when the select is destroyed
    // with the dialog.
    QObject::connect(controller, &StaffSettingController::roleDialogChanged, select,
        [controller, select] { select->setValue(controller->roleDialogLabel()); });
    // The id is copied out of the reference, so the confirm lambda does not depend on the caller's
    // employee outliving the dialog.
    const QString id = employee.employeeId;
    AlertDialogUtil::showPopView(
        body, context, 200, 360, {},
        [controller, id, body] { controller->updateEmployeeRole(id, controller->roleDialogLabel(), body); }, nullptr,
        QStringLiteral("角色设置"));
}
