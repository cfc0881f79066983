#pragma once

#include "model/department_model.h"
#include "model/employee_model.h"

#include <QWidget>

class CommonSelectButton;
class QLabel;
class RadioGroup;
class StaffSettingController;

// The body of side panel 2 "添加员工" (`editForm` false) or 5 "管理员工":
// 头像, 姓名, 性别, 生日, 手机号, 邮箱, 密码, 入职时间, 部门 and 角色 over the
// fields both forms share. Object names: "employeeAvatarRow",
// "employeeAvatarImage", "employeeNameField", "employeeGender",
// "employeeBirthdaySelect", "employeeMobileField", "employeeEmailField",
// "employeePasswordField", "employeeJoinDateSelect",
// "employeeDepartmentSelect", "employeeDepartmentLink",
// "employeeRoleSelect".
class EmployeeFormPanel : public QWidget {
    Q_OBJECT
public:
    EmployeeFormPanel(StaffSettingController *controller, bool editForm, QWidget *parent = nullptr);

    void load();

private:
    StaffSettingController *m_controller;
    bool m_editForm;
    QLabel *m_avatar = nullptr;
    RadioGroup *m_gender = nullptr;
    CommonSelectButton *m_birthday = nullptr;
    CommonSelectButton *m_joinDate = nullptr;
    CommonSelectButton *m_department = nullptr;
    QWidget *m_departmentLink = nullptr;
    CommonSelectButton *m_role = nullptr;
};

// The dialogs of the staff tab, each over `context`'s window; "确定" runs the
// controller's operation, which closes the dialog on success.

// "选择头像" (700 x 300) of the add or the edit form: body "avatarDialog".
void showAvatarDialog(QWidget *context, StaffSettingController *controller, bool editForm);
// "角色设置" (360 x 200) of a row: body "roleDialog", select "roleDialogSelect".
void showRoleDialog(QWidget *context, StaffSettingController *controller, const EmployeeModel &employee);
// "添加部门" / "编辑部门" (500 x 309): body "departmentDialog", fields
// "departmentNameField" and "departmentDescField".
void showAddDepartmentDialog(QWidget *context, StaffSettingController *controller);
void showEditDepartmentDialog(QWidget *context, StaffSettingController *controller, const DepartmentModel &department);
// "删除" of a row: the confirmation "提示".
void showDeleteDepartmentDialog(
    QWidget *context, StaffSettingController *controller, const DepartmentModel &department);
