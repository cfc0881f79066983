#pragma once

#include "model/employee_model.h"
#include "model/table_rows_model.h"

#include <QWidget>

class CommonSelectButton;
class Paginator;
class QLabel;
class RecordTable;
class StaffSettingController;

// The employees of the page shown, in the reply's order: 姓名 (after the
// avatar), 账号/手机号, 角色, 部门 ("--" for none), 生日, the switch of
// 启用状态 (status "1" is on) and the links "角色设置" and "管理" under 操作.
// It follows the controller's list: a reload in place, another page or
// filter as a new list.
class EmployeeTableModel : public RecordListModel<EmployeeModel> {
    Q_OBJECT
public:
    enum Column { Name, Mobile, Role, Department, Birthday, Status, Operation };
    static inline const QString kRole = QStringLiteral("角色设置");
    static inline const QString kManage = QStringLiteral("管理");

    explicit EmployeeTableModel(StaffSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QString recordId(const EmployeeModel &employee) const override { return employee.employeeId; }
};

// "员工管理": the filters, the search and "添加员工"; "共有N名员工"; the
// table and its pager. Object names: "statusFilter", "departmentFilter",
// "roleFilter", "employeeSearch", "addEmployeeButton", "employeeCount",
// "employeeTable", its rows "employeeRows" (EmployeeTableModel), and
// "employeePager".
class EmployeePanel : public QWidget {
    Q_OBJECT
public:
    explicit EmployeePanel(StaffSettingController *controller, QWidget *parent = nullptr);

    RecordTable *table() const { return m_table; }
    void load();

private:
    void refreshFilters();
    void refreshPage();
    void act(int row, int column, const QString &action);

    StaffSettingController *m_controller;
    CommonSelectButton *m_status = nullptr;
    CommonSelectButton *m_department = nullptr;
    CommonSelectButton *m_role = nullptr;
    QLabel *m_count = nullptr;
    EmployeeTableModel *m_model = nullptr;
    RecordTable *m_table = nullptr;
    Paginator *m_pager = nullptr;
};
