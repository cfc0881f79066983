/*
 * Builds the employee management panel and the table model behind it. EmployeeTableModel turns the
 * controller's current page of employees into cells by role and column, and keeps in step with the
 * controller's list. EmployeePanel lays out the three filter selects, the search bar, the add
 * button, the count line, the table and its pager. After load, each new list updates the count and
 * pager, and each change of filters or departments rebuilds the selects. Clicks in the table come
 * back through act, which takes the row's record and hands it to the controller or to the role
 * dialog.
 */
#include "pages/primary/setting/content/employee_list_view.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/employee_role_dialog.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/common_select_button.h"
#include "widget/paginator.h"
#include "widget/record_table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The label starts empty; refreshPage writes the count into it once the controller has a total.
QLabel *countLine(const QString &objectName)
{
    QLabel *label = SettingViews::plainText(QString(), TextStyles::caption.in(KitTheme::textSecondary));
    label->setObjectName(objectName);
    return label;
}

// Each select starts with no items. refreshFilters fills them from the controller, so a select
// stays empty until load or a filter signal runs.
CommonSelectButton *filterSelect(const QString &placeholder, const QString &objectName)
{
    CommonSelectButton::Params params;
    params.width = 130;
    params.height = 30;
    params.placeholder = placeholder;
    params.items = QList<SelectItem> {};
    auto *select = new CommonSelectButton(std::move(params));
    select->setObjectName(objectName);
    return select;
}

} // namespace

// ---- the table ----

EmployeeTableModel::EmployeeTableModel(StaffSettingController *controller, QObject *parent)
    : RecordListModel(
        {{QStringLiteral("姓名"), 2, false}, {QStringLiteral("账号/手机号"), 2, false},
            {QStringLiteral("角色"), 2, false}, {QStringLiteral("部门"), 2, false}, {QStringLiteral("生日"), 2, false},
            {QStringLiteral("启用状态"), 1, false}, {QStringLiteral("操作"), 2, false}},
        parent)
{
    // The rows come from the controller's employees() and are read again on each
    // employeeListChanged. recordId keys each record by its employeeId.
    followPages(controller, &StaffSettingController::employeeListChanged, &StaffSettingController::employees);
}

QVariant EmployeeTableModel::data(const QModelIndex &index, int role) const
{
    // recordAt gives null for an index outside the records, so every role answers an empty
    // QVariant there.
    const EmployeeModel *employee = recordAt(index);
    if (!employee)
        return {};
    // The first switch answers the table's own roles, each only in its own column: the avatar for
    // Name, the switch for Status, the links for Operation. Display and accessible text fall
    // through to the per-column switch below, and every other role is empty.
    switch (role) {
    case IconRole:
        return index.column() == Name ? QVariant(employee->employeeIcon) : QVariant();
    case SwitchRole:
        // The switch is on only when statusId is exactly "1". The ids "0", empty or anything else
        // show it off.
        return index.column() == Status ? QVariant(employee->statusId == QLatin1String("1")) : QVariant();
    case ActionsRole:
        // These two link texts are also the action names that act compares against.
        return index.column() == Operation ? QVariant(QStringList {kRole, kManage}) : QVariant();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case Name:
        return employee->employeeName;
    case Mobile:
        return employee->mobile;
    case Role:
        return StaffLogic::roleCellText(employee->role);
    case Department:
        // An empty department name shows "--" instead of a blank cell.
        return employee->deptName.isEmpty() ? QStringLiteral("--") : employee->deptName;
    case Birthday:
        return StaffLogic::birthdayCell(*employee);
    // Status and Operation have no text of their own; their cells come from SwitchRole and
    // ActionsRole above.
    default:
        return {};
    }
}

// ---- the panel ----

EmployeePanel::EmployeePanel(StaffSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("employeePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(10);
    // The filters start with only their placeholders. Their items and current labels come in
    // refreshFilters.
    m_status = filterSelect(QStringLiteral("启用状态"), QStringLiteral("statusFilter"));
    m_department = filterSelect(QStringLiteral("部门"), QStringLiteral("departmentFilter"));
    m_role = filterSelect(QStringLiteral("角色"), QStringLiteral("roleFilter"));
    // The bar is handed a pointer to employees().searchInput. The callback ignores its string
    // argument and only calls getEmpList, so the query is read from that field.
    auto *search = new CommonSearchBar({QStringLiteral("姓名、手机号"),
        [controller](const QString &) { controller->getEmpList(); }, &controller->employees().searchInput});
    search->setObjectName(QStringLiteral("employeeSearch"));
    // The four controls share one loop, so each is cast to QWidget * to give the braced list a
    // single element type.
    for (QWidget *control : {static_cast<QWidget *>(m_status), static_cast<QWidget *>(m_department),
             static_cast<QWidget *>(m_role), static_cast<QWidget *>(search)})
        tools->addWidget(control);
    // The stretch pushes "添加员工" to the right end of the tool row.
    tools->addStretch(1);
    CommonButton *add
        = textButton({QStringLiteral("添加员工"), 90, 30, true, [controller] { controller->openAddEmployee(); }});
    add->setObjectName(QStringLiteral("addEmployeeButton"));
    tools->addWidget(add);
    column->addLayout(tools);

    m_count = countLine(QStringLiteral("employeeCount"));
    column->addWidget(m_count);
    m_model = new EmployeeTableModel(controller);
    // Any action in any cell comes back with its row, column and action text and goes to act.
    m_table = SettingViews::table(m_model, QStringLiteral("employeeTable"), QStringLiteral("employeeRows"),
        [this](int row, int column, const QString &action) { act(row, column, action); });
    column->addWidget(m_table, 1);
    // The pager is built before any total is known. refreshPage gives it the real total and page
    // after each list change, and picking a page asks the controller for that page.
    m_pager = new Paginator({0, [controller](int page) { controller->showEmployeePage(page); },
        controller->employeePagerIndex(), nullptr, Qt::AlignHCenter, controller->employeePageSize()});
    m_pager->setObjectName(QStringLiteral("employeePager"));
    column->addWidget(m_pager);

    // These three connections keep the panel current after load. The department signal also
    // rebuilds all three selects, because the department select lists the departments.
    connect(controller, &StaffSettingController::employeeListChanged, this, &EmployeePanel::refreshPage);
    connect(controller, &StaffSettingController::employeeFiltersChanged, this, &EmployeePanel::refreshFilters);
    connect(controller, &StaffSettingController::departmentListChanged, this, &EmployeePanel::refreshFilters);
}

void EmployeePanel::load()
{
    // The selects are filled first, then the model reads the list again, and then the count and
    // pager follow the list just read.
    refreshFilters();
    m_model->refresh();
    refreshPage();
}

void EmployeePanel::refreshFilters()
{
    // The item lambdas capture the controller pointer itself rather than this panel.
    StaffSettingController *c = m_controller;
    QList<SelectItem> status;
    // Each status choice pairs a label with the id sent to the controller: empty for all, "1" for
    // on and "0" for off, the same values the table's switch reads.
    const QList<QPair<QString, QString>> statuses {{QStringLiteral("全部状态"), QString()},
        {QStringLiteral("开启"), QStringLiteral("1")}, {QStringLiteral("停用"), QStringLiteral("0")}};
    for (const QPair<QString, QString> &choice : statuses)
        status.append(
            {choice.first, choice.first, [c, choice] { c->chooseStatusFilter(choice.first, choice.second); }});
    m_status->setItems(status);
    // setValue shows the controller's current label, so a rebuild keeps the filter that is in
    // force.
    m_status->setValue(c->statusFilterLabel());

    QList<SelectItem> departments;
    for (const DepartmentChoice &choice : c->departmentFilterItems())
        departments.append(
            {choice.label, choice.label, [c, choice] { c->chooseDepartmentFilter(choice.label, choice.id); }});
    m_department->setItems(departments);
    m_department->setValue(c->departmentFilterLabel());

    // The role list opens with an "all" entry whose id is empty. Each named role then sends i + 1
    // by its place in roleNames(): the first name sends "1", the third sends "3".
    QList<SelectItem> roles {{QStringLiteral("全部角色"), QStringLiteral("全部角色"),
        [c] { c->chooseRoleFilter(QStringLiteral("全部角色"), QString()); }}};
    for (int i = 0; i < StaffLogic::roleNames().size(); ++i) {
        const QString name = StaffLogic::roleNames().at(i);
        roles.append({name, name, [c, name, i] { c->chooseRoleFilter(name, QString::number(i + 1)); }});
    }
    m_role->setItems(roles);
    m_role->setValue(c->roleFilterLabel());
}

void EmployeePanel::refreshPage()
{
    StaffSettingController *c = m_controller;
    // For a total of 25 the line reads "共有25名员工".
    m_count->setText(QStringLiteral("共有") + QString::number(c->employeeTotal()) + QStringLiteral("名员工"));
    // The total is narrowed to int for the pager.
    m_pager->setTotal(int(c->employeeTotal()));
    m_pager->setCurrentPage(c->employeePagerIndex());
}

void EmployeePanel::act(int row, int column, const QString &action)
{
    // The record is held by value here, so the handlers below keep it even if the list reloads in
    // the meantime.
    const EmployeeModel employee = m_model->record(row);
    // Status is tested before the action text, so any action in that column edits the status.
    // Other cells are told apart by kRole and kManage, and an unknown text does nothing.
    if (column == EmployeeTableModel::Status)
        // The switch asks; the row moves once the service took it.
        m_controller->editEmployeeStatus(employee);
    else if (action == EmployeeTableModel::kRole)
        showRoleDialog(this, m_controller, employee);
    else if (action == EmployeeTableModel::kManage)
        m_controller->editEmpBtnDidClick(employee);
}
