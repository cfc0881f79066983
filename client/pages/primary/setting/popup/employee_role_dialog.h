#pragma once

#include "model/employee_model.h"

class QWidget;
class StaffSettingController;

// "角色设置" (360 x 200) of a row, over `context`'s window: body
// "roleDialog", select "roleDialogSelect". "确定" sends the role, which
// closes the dialog on success.
void showRoleDialog(QWidget *context, StaffSettingController *controller, const EmployeeModel &employee);
