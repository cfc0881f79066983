#pragma once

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
