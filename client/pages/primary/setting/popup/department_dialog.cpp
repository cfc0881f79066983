/*
 * Shows the department dialogs of "部门管理". Add and edit share one form bound to the controller's
 * department text controllers: add clears them first, and edit fills them from the department.
 * Each dialog passes its body to the controller operation, so that operation can close the dialog
 * holding it.
 */
#include "pages/primary/setting/popup/department_dialog.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/setting_logic.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "widget/common_text_field.h"
#include "widget/dialog_utils.h"
#include "widget/form_customer_widget.h"
#include "widget/form_input.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

void showDepartmentDialog(QWidget *context, StaffSettingController *controller, const QString &title,
    std::function<void(const QObject *)> confirm)
{
    // The name is required and capped at 16 characters; the description below is a multiline field
    // of up to 128 characters with a counter.
    FormInput *name = SettingViews::formInput({.label = QStringLiteral("部门名称"),
                                                  .required = true,
                                                  .textController = &controller->departmentNameController,
                                                  .maxLength = 16},
        QStringLiteral("departmentNameField"));
    CommonTextField *desc = new CommonTextField({.textController = &controller->departmentDescController,
        .placeholder = QStringLiteral("请输入"),
        .multiline = true,
        .showCounter = true,
        .width = 256,
        .height = 90,
        .maxLength = 128});
    desc->setObjectName(QStringLiteral("departmentDescField"));
    // The label is aligned to the top, so it sits beside the first line of the tall description
    // box.
    auto *descRow = new FormCustomerWidget({.label = QStringLiteral("职能说明"),
        .labelWidth = SettingViews::kFormLabelWidth,
        .children = {desc},
        .bottomSpace = false,
        .crossAxisAlignment = Qt::AlignTop});
    QWidget *body = SettingViews::formBody(QStringLiteral("departmentDialog"), {name, descRow});
    AlertDialogUtil::showPopView(
        body, context, 309, 500, {}, [confirm, body] { confirm(body); }, nullptr, title);
}

} // namespace

void showAddDepartmentDialog(QWidget *context, StaffSettingController *controller)
{
    controller->resetDepartmentForm();
    showDepartmentDialog(context, controller, QStringLiteral("添加部门"),
        [controller](const QObject *dialog) { controller->addDepartment(dialog); });
}

void showEditDepartmentDialog(QWidget *context, StaffSettingController *controller, const DepartmentModel &department)
{
    controller->fillDepartmentForm(department);
    showDepartmentDialog(context, controller, QStringLiteral("编辑部门"),
        [controller, department](const QObject *dialog) { controller->editDepartment(department, dialog); });
}

void showDeleteDepartmentDialog(QWidget *context, StaffSettingController *controller, const DepartmentModel &department)
{
    // The confirm lambda is built before show returns the DialogLayer, so it shares a QPointer
    // that is filled just after; if the layer is gone by then, data() is null.
    auto dialog = std::make_shared<QPointer<DialogLayer>>();
    *dialog = AlertDialogUtil::show(
        SettingLogic::deletePrompt(department.name), context,
        [controller, department, dialog] { controller->delDepartment(department, dialog->data()); },
        AlertDialogUtil::Question::Destructive);
}
