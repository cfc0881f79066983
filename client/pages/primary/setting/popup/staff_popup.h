#pragma once

#include "model/department_model.h"
#include "model/employee_model.h"
#include "pages/primary/setting/content/setting_screen.h"

class CommonSelectButton;
class FormSelect;
class QLabel;
class RadioGroup;

// The body of side panel 2 "添加员工" (`editForm` false) or 5 "管理员工":
// 头像, 姓名, 性别, 生日, 手机号, 邮箱, 密码, 入职时间, 部门 and 角色 over the
// fields both forms share. Object names: "employeeAvatarRow",
// "employeeAvatarImage", "employeeNameField", "employeeGender",
// "employeeBirthdaySelect", "employeeMobileField", "employeeEmailField",
// "employeePasswordField", "employeeJoinDateSelect",
// "employeeDepartmentSelect", "employeeDepartmentLink",
// "employeeRoleSelect".
class EmployeeFormPanel : public SettingScreen {
    Q_OBJECT
public:
    EmployeeFormPanel(SettingController *controller, bool editForm, QWidget *parent = nullptr);

private:
    void refresh();

    bool m_editForm;
    QLabel *m_avatar = nullptr;
    RadioGroup *m_gender = nullptr;
    CommonSelectButton *m_birthday = nullptr;
    CommonSelectButton *m_joinDate = nullptr;
    CommonSelectButton *m_department = nullptr;
    QWidget *m_departmentLink = nullptr;
    CommonSelectButton *m_role = nullptr;
};

// Panel bodies as the frame's table makes them.
SettingScreen *makeAddEmployeePanel(SettingController *controller);
SettingScreen *makeEditEmployeePanel(SettingController *controller);

// The dialogs of the staff tab, each over `context`'s window; "确定" runs the
// controller's operation, which closes the dialog on success.

// "选择头像" (700 x 300) of the add or the edit form: body "avatarDialog".
void showAvatarDialog(QWidget *context, SettingController *controller, bool editForm);
// "角色设置" (360 x 200) of a row: body "roleDialog", select "roleDialogSelect".
void showRoleDialog(QWidget *context, SettingController *controller, const EmployeeModel &employee);
// "添加部门" / "编辑部门" (500 x 309): body "departmentDialog", fields
// "departmentNameField" and "departmentDescField".
void showAddDepartmentDialog(QWidget *context, SettingController *controller);
void showEditDepartmentDialog(QWidget *context, SettingController *controller, const DepartmentModel &department);
// "删除" of a row: the confirmation "提示".
void showDeleteDepartmentDialog(QWidget *context, SettingController *controller, const DepartmentModel &department);
