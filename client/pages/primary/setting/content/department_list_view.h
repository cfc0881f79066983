#pragma once

#include "model/department_model.h"
#include "model/table_rows_model.h"

#include <QWidget>

class QLabel;
class RecordTable;
class StaffSettingController;

// The departments in the reply's order: 部门名称, 职能说明 (on two lines at
// most) and the links "编辑" and "删除" under 操作. It follows the
// controller's list.
class DepartmentTableModel : public RecordListModel<DepartmentModel> {
    Q_OBJECT
public:
    enum Column { Name, Description, Operation };
    static inline const QString kEdit = QStringLiteral("编辑");
    static inline const QString kRemove = QStringLiteral("删除");

    explicit DepartmentTableModel(StaffSettingController *controller, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QString recordId(const DepartmentModel &department) const override { return department.id; }
};

// "部门管理": the search and "添加部门", "共有N个部门" and the table. Object
// names: "departmentSearch", "addDepartmentButton", "departmentCount",
// "departmentTable", its rows "departmentRows" (DepartmentTableModel).
class DepartmentPanel : public QWidget {
    Q_OBJECT
public:
    explicit DepartmentPanel(StaffSettingController *controller, QWidget *parent = nullptr);

    RecordTable *table() const { return m_table; }
    void load();

private:
    void refreshCount();
    void act(int row, const QString &action);

    StaffSettingController *m_controller;
    QLabel *m_count = nullptr;
    DepartmentTableModel *m_model = nullptr;
    RecordTable *m_table = nullptr;
};
