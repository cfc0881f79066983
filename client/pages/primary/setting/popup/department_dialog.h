#pragma once

#include "model/department_model.h"

class QWidget;
class StaffSettingController;

// The department dialogs of "部门管理", each over `context`'s window; "确定"
// runs the controller's operation, which closes the dialog on success.

// "添加部门" / "编辑部门" (500 x 309): body "departmentDialog", fields
// "departmentNameField" and "departmentDescField".
void showAddDepartmentDialog(QWidget *context, StaffSettingController *controller);
void showEditDepartmentDialog(QWidget *context, StaffSettingController *controller, const DepartmentModel &department);
// "删除" of a row: the confirmation "提示".
void showDeleteDepartmentDialog(
    QWidget *context, StaffSettingController *controller, const DepartmentModel &department);
