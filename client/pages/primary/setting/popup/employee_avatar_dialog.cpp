/*
 * Shows the avatar picker for the add or the edit employee form; the picker reads and marks the
 * controller's avatar index for that form.
 */
#include "pages/primary/setting/popup/employee_avatar_dialog.h"

#include "pages/primary/setting/staff_setting_controller.h"
#include "widget/avatar_picker.h"
#include "widget/dialog_utils.h"

#include <QVBoxLayout>

void showAvatarDialog(QWidget *context, StaffSettingController *controller, bool editForm)
{
    auto *picker = new AvatarPicker({editForm ? controller->editAvatarIndex() : controller->addAvatarIndex(),
        [controller, editForm](int index) { controller->markAvatar(editForm, index); }});
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("avatarDialog"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 40, 0, 0);
    column->setSpacing(0);
    column->addWidget(picker);
    column->addStretch(1);
    // The picker follows employeeFormChanged, so a mark set through markAvatar shows; with the
    // picker as context, the connection ends with the picker.
    QObject::connect(controller, &StaffSettingController::employeeFormChanged, picker, [controller, editForm, picker] {
        picker->setMarked(editForm ? controller->editAvatarIndex() : controller->addAvatarIndex());
    });
    AlertDialogUtil::showPopView(
        body, context, 300, 700, {}, [controller, editForm, body] { controller->confirmAvatar(editForm, body); },
        nullptr, QStringLiteral("选择头像"));
}
