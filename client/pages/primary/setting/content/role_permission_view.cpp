/*
 * Shows the staff roles in a column beside the permission tree of the role the controller has
 * selected, with a button that saves the permissions. RoleListModel rebuilds its rows from the
 * controller's role list and flags the selected role as shown. RolePermissionPanel turns a row
 * activation into selectRole() and keeps the table's selection and the title on the shown role.
 * The selection in the table follows the controller; activating a row only asks the controller to
 * change it.
 */
#include "pages/primary/setting/content/role_permission_view.h"

#include "pages/primary/setting/content/permission_tree.h"
#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>

// ---- the roles ----

RoleListModel::RoleListModel(StaffSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("角色名称"), 1, false}}, parent), m_controller(controller)
{
    // Both a new permission list and a cleared account state rebuild the rows. These connections
    // are made before the panel's own, so on rolePermissionsChanged the rows are already current
    // when followRole() reads them.
    connect(controller, &StaffSettingController::rolePermissionsChanged, this, &RoleListModel::follow);
    connect(controller, &Controller::accountStateCleared, this, &RoleListModel::follow);
    follow();
}

void RoleListModel::follow()
{
    QList<RoleRow> rows;
    // A role is shown when its number equals selectedRole(); for example, roles 1, 2 and 3 with
    // role 2 selected give shown as false, true, false.
    for (const StaffLogic::RolePermission &role : m_controller->rolePermissionList())
        rows.append({role.role, role.roleStr, role.role == m_controller->selectedRole()});
    update(std::move(rows));
}

int RoleListModel::shownRow() const
{
    // A linear scan that returns the first shown row; it returns -1 when no row is shown,
    // including for an empty list.
    for (int row = 0; row < rowCount(); ++row) {
        if (record(row).shown)
            return row;
    }
    return -1;
}

QVariant RoleListModel::data(const QModelIndex &index, int role) const
{
    const RoleRow *row = recordAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row->name;
    case ToneRole:
        // Only the shown role takes the link tone; every other row is ordinary.
        return int(row->shown ? CellTone::Link : CellTone::Ordinary);
    default:
        return {};
    }
}

// ---- the panel ----

RolePermissionPanel::RolePermissionPanel(StaffSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("rolePermissionPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto *body = new QHBoxLayout;
    body->setSpacing(20);

    // The roles: 45-pixel rows without lines, each a row that shows its role.
    auto *roles = new QWidget;
    roles->setFixedWidth(200);
    auto *rolesColumn = new QVBoxLayout(roles);
    rolesColumn->setContentsMargins(0, 0, 0, 0);
    rolesColumn->setSpacing(0);
    m_roleModel = new RoleListModel(controller);
    RecordTable::Params params;
    params.model = m_roleModel;
    params.look.rowHeight = SettingViews::kRowHeight;
    params.look.rowLines = false;
    params.viewName = QStringLiteral("roleRows");
    params.rowsActivate = true;
    params.fitRows = true;
    m_roles = new RecordTable(std::move(params));
    m_roles->setObjectName(QStringLiteral("roleTable"));
    // The row comes from the view and is checked against the controller's current list before use,
    // so a row outside that list does nothing.
    connect(m_roles->view(), &RecordTableView::rowActivated, controller, [controller](int row) {
        const QList<StaffLogic::RolePermission> &list = controller->rolePermissionList();
        if (row >= 0 && row < list.size())
            controller->selectRole(list.at(row));
    });
    rolesColumn->addWidget(m_roles);
    rolesColumn->addStretch(1);
    body->addWidget(roles);

    auto *matrix = new QWidget;
    auto *matrixColumn = new QVBoxLayout(matrix);
    matrixColumn->setContentsMargins(0, 0, 0, 0);
    matrixColumn->setSpacing(0);
    auto *titleBar = new QWidget;
    titleBar->setFixedHeight(TableHeader::kHeight);
    titleBar->setAutoFillBackground(true);
    QPalette shade = titleBar->palette();
    shade.setColor(QPalette::Window, KitTheme::lineSoft);
    titleBar->setPalette(shade);
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(20, 0, 20, 0);
    // Starts empty; followRole() fills it.
    m_title = SettingViews::plainText(QString(), TextStyles::captionBold.in(KitTheme::formLabel));
    m_title->setObjectName(QStringLiteral("roleMatrixTitle"));
    titleRow->addWidget(m_title);
    matrixColumn->addWidget(titleBar);

    // "选择权限" over the tree, on white down to the panel's foot; the whole
    // sheet scrolls.
    auto *sheet = new QWidget;
    sheet->setAutoFillBackground(true);
    QPalette white = sheet->palette();
    white.setColor(QPalette::Window, KitTheme::surface);
    sheet->setPalette(white);
    auto *sheetColumn = new QVBoxLayout(sheet);
    sheetColumn->setContentsMargins(20, 10, 20, 10);
    sheetColumn->setSpacing(0);
    QLabel *choose
        = SettingViews::plainText(QStringLiteral("选择权限"), TextStyles::captionBold.in(KitTheme::formLabel));
    choose->setObjectName(QStringLiteral("permissionTreeTitle"));
    sheetColumn->addWidget(choose);
    // The tree model is made without a parent and then handed to the tree, so it is deleted along
    // with the tree.
    m_tree = new PermissionTreeView(new PermissionTreeModel(controller));
    m_tree->model()->setParent(m_tree);
    m_tree->setObjectName(QStringLiteral("permissionTree"));
    sheetColumn->addWidget(m_tree);
    sheetColumn->addStretch(1);
    matrixColumn->addWidget(new ScrollBarShell({sheet}), 1);
    body->addWidget(matrix, 1);
    column->addLayout(body, 1);

    CommonButton *save
        = textButton({QStringLiteral("保存"), 200, 40, true, [controller] { controller->saveEmployeePermission(); }});
    save->setObjectName(QStringLiteral("savePermissionButton"));
    column->addWidget(save, 0, Qt::AlignHCenter);

    connect(controller, &StaffSettingController::rolePermissionsChanged, this, &RolePermissionPanel::followRole);
    // followRole() reruns when the permissions change and when rows arrive, so the first list to
    // come in also selects its shown row.
    connect(m_roleModel, &QAbstractItemModel::rowsInserted, this, &RolePermissionPanel::followRole);
}

void RolePermissionPanel::load()
{
    followRole();
}

void RolePermissionPanel::followRole()
{
    // With no roles the title is cleared; otherwise it is the controller's selected role name.
    m_title->setText(m_controller->rolePermissionList().isEmpty() ? QString() : m_controller->selectedRoleName());
    const int shown = m_roleModel->shownRow();
    QItemSelectionModel *chosen = m_roles->view()->selectionModel();
    // No shown role clears the selection, and a shown row that is already selected is left alone.
    // Any other shown row gets ClearAndSelect over its whole row; for example, shown row 2 with
    // row 0 selected moves the selection to row 2.
    if (shown < 0)
        chosen->clearSelection();
    else if (!chosen->isRowSelected(shown, {}))
        chosen->select(m_roleModel->index(shown, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
