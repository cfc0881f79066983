#pragma once

#include "model/table_rows_model.h"

#include <QStringList>
#include <QWidget>

class PermissionTreeModel;
class PermissionTreeView;
class QLabel;
class RecordTable;
class StaffSettingController;

// One role of the roles column: its number, its name, and whether it is the
// role shown.
struct RoleRow {
    int role = 0;
    QString name;
    bool shown = false;

    bool operator==(const RoleRow &) const = default;
};

// The roles in the reply's order under "角色名称", the role shown in the
// link tone (and chosen in its table). It follows the controller in place,
// each role by its number: another role shown changes the two rows.
class RoleListModel : public RecordListModel<RoleRow> {
    Q_OBJECT
public:
    explicit RoleListModel(StaffSettingController *controller, QObject *parent = nullptr);

    // The row of the role shown, or -1.
    int shownRow() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    QString recordId(const RoleRow &row) const override { return QString::number(row.role); }

private:
    void follow();

    StaffSettingController *m_controller;
};

// "角色权限": the roles column, the permission tree of the role shown and
// "保存". Object names: "roleTable" with its rows "roleRows" (RoleListModel),
// "roleMatrixTitle", "permissionTree" (PermissionTreeModel) and
// "savePermissionButton".
class RolePermissionPanel : public QWidget {
    Q_OBJECT
public:
    explicit RolePermissionPanel(StaffSettingController *controller, QWidget *parent = nullptr);

    void load();

private:
    // The title and the role chosen in the table follow the role shown.
    void followRole();

    StaffSettingController *m_controller;
    RoleListModel *m_roleModel = nullptr;
    RecordTable *m_roles = nullptr;
    QLabel *m_title = nullptr;
    PermissionTreeView *m_tree = nullptr;
};
