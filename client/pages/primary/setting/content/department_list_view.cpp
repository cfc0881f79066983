/*
 * Shows the staff controller's departments as a table under a search bar, an "添加部门" button and a
 * "共有N个部门" line. DepartmentTableModel follows the controller's list and answers the table's roles
 * per column. DepartmentPanel builds the layout, keeps the count in step with the same list
 * signal, and sends a row's link to the edit or delete dialog. load refreshes both the model and
 * the count.
 */
#include "pages/primary/setting/content/department_list_view.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/department_dialog.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/record_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Starts empty in the secondary caption colour; refreshCount fills in its text.
QLabel *countLine(const QString &objectName)
{
    QLabel *label = SettingViews::plainText(QString(), TextStyles::caption.in(KitTheme::textSecondary));
    label->setObjectName(objectName);
    return label;
}

} // namespace

// ---- the table ----

DepartmentTableModel::DepartmentTableModel(StaffSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("部门名称"), 1, false}, {QStringLiteral("职能说明"), 8, false},
                          {QStringLiteral("操作"), 1, false}},
        parent)
{
    // The rows are refilled from departmentList on every departmentListChanged.
    follow(controller, &StaffSettingController::departmentListChanged, &StaffSettingController::departmentList);
}

QVariant DepartmentTableModel::data(const QModelIndex &index, int role) const
{
    const DepartmentModel *department = recordAt(index);
    if (!department)
        return {};
    // Roles are sorted out before columns. Lines and actions depend only on the column, and only
    // display and accessible text go on to the values.
    switch (role) {
    case LinesRole:
        // Only 职能说明 may wrap, to at most two lines.
        return index.column() == Description ? QVariant(2) : QVariant();
    case ActionsRole:
        // Only 操作 carries links: kEdit then kRemove. Their texts are what act later compares
        // against.
        return index.column() == Operation ? QVariant(QStringList {kEdit, kRemove}) : QVariant();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case Name:
        return department->name;
    case Description:
        return department->desc;
    default:
        return {};
    }
}

// ---- the panel ----

DepartmentPanel::DepartmentPanel(StaffSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("departmentPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    auto *search = new CommonSearchBar(
        {QStringLiteral("部门名称"), [controller](const QString &) { controller->getDepartmentListData(); },
            &controller->departmentSearchController});
    search->setObjectName(QStringLiteral("departmentSearch"));
    tools->addWidget(search);
    tools->addStretch(1);
    CommonButton *add = textButton(
        {QStringLiteral("添加部门"), 90, 30, true, [this, controller] { showAddDepartmentDialog(this, controller); }});
    add->setObjectName(QStringLiteral("addDepartmentButton"));
    tools->addWidget(add);
    column->addLayout(tools);
    m_count = countLine(QStringLiteral("departmentCount"));
    column->addWidget(m_count);
    m_model = new DepartmentTableModel(controller);
    m_table = SettingViews::table(m_model, QStringLiteral("departmentTable"), QStringLiteral("departmentRows"),
        [this](int row, int, const QString &action) { act(row, action); });
    column->addWidget(m_table, 1);

    // The count follows the same signal as the model, so it stays equal to the table's row count.
    connect(controller, &StaffSettingController::departmentListChanged, this, &DepartmentPanel::refreshCount);
}

void DepartmentPanel::load()
{
    m_model->refresh();
    // The count is also set here, so it is right after load even if no list signal arrives.
    refreshCount();
}

void DepartmentPanel::refreshCount()
{
    // Counts the controller's list; for example 3 departments give "共有3个部门", and an empty list
    // gives "共有0个部门".
    m_count->setText(
        QStringLiteral("共有") + QString::number(m_controller->departmentList().size()) + QStringLiteral("个部门"));
}

void DepartmentPanel::act(int row, const QString &action)
{
    // The record is copied by value before a dialog opens.
    const DepartmentModel department = m_model->record(row);
    // Actions are matched by their text against the model's constants; any other text does
    // nothing.
    if (action == DepartmentTableModel::kEdit)
        showEditDepartmentDialog(this, m_controller, department);
    else if (action == DepartmentTableModel::kRemove)
        showDeleteDepartmentDialog(this, m_controller, department);
}
