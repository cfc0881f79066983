#pragma once

#include "model/table_rows_model.h"

#include <QStringList>
#include <QWidget>

class PermissionTreeModel;
class PermissionTreeView;
class QLabel;
class RecordTable;
class StaffSettingController;

// The roles in the reply's order under "角色名称", the role shown in the
// link tone (and chosen in its table). It follows the controller: reset when
// the roles themselves change, told in place (dataChanged) when another one
// is shown.
class RoleListModel : public RecordTableModel {
    Q_OBJECT
public:
    explicit RoleListModel(StaffSettingController *controller, QObject *parent = nullptr);

    // The row of the role shown, or -1.
    int shownRow() const { return m_shown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void follow();

    StaffSettingController *m_controller;
    QStringList m_names;
    int m_shown = -1;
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
