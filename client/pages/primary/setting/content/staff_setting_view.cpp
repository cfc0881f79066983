#include "pages/primary/setting/content/staff_setting_view.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/popup/staff_popup.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_search_bar.h"
#include "widget/common_select_button.h"
#include "widget/kit_focus.h"
#include "widget/my_segment.h"
#include "widget/paginator.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"
#include "widget/table_header.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel *countLine(const QString &objectName)
{
    QLabel *label = SettingViews::plainText(QString(), TextStyles::caption.in(KitTheme::textSecondary));
    label->setObjectName(objectName);
    return label;
}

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

// ---- the tables ----

EmployeeTableModel::EmployeeTableModel(StaffSettingController *controller, QObject *parent)
    : RecordListModel(
        {{QStringLiteral("姓名"), 2, false}, {QStringLiteral("账号/手机号"), 2, false},
            {QStringLiteral("角色"), 2, false}, {QStringLiteral("部门"), 2, false}, {QStringLiteral("生日"), 2, false},
            {QStringLiteral("启用状态"), 1, false}, {QStringLiteral("操作"), 2, false}},
        parent)
{
    follow(controller, &StaffSettingController::employeeListChanged, &StaffSettingController::employeeList);
}

QVariant EmployeeTableModel::data(const QModelIndex &index, int role) const
{
    const EmployeeModel *employee = recordAt(index);
    if (!employee)
        return {};
    switch (role) {
    case IconRole:
        return index.column() == Name ? QVariant(employee->employeeIcon) : QVariant();
    case SwitchRole:
        return index.column() == Status ? QVariant(employee->statusId == QLatin1String("1")) : QVariant();
    case ActionsRole:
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
        return employee->deptName.isEmpty() ? QStringLiteral("--") : employee->deptName;
    case Birthday:
        return StaffLogic::birthdayCell(*employee);
    default:
        return {};
    }
}

DepartmentTableModel::DepartmentTableModel(StaffSettingController *controller, QObject *parent)
    : RecordListModel({{QStringLiteral("部门名称"), 1, false}, {QStringLiteral("职能说明"), 8, false},
                          {QStringLiteral("操作"), 1, false}},
        parent)
{
    follow(controller, &StaffSettingController::departmentListChanged, &StaffSettingController::departmentList);
}

QVariant DepartmentTableModel::data(const QModelIndex &index, int role) const
{
    const DepartmentModel *department = recordAt(index);
    if (!department)
        return {};
    switch (role) {
    case LinesRole:
        return index.column() == Description ? QVariant(2) : QVariant();
    case ActionsRole:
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

// ---- the tab ----

StaffSettingScreen::StaffSettingScreen(StaffSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("staffSettingScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    m_panels = new QStackedWidget;
    m_panels->setObjectName(QStringLiteral("staffPanels"));
    m_employees = new EmployeePanel(controller);
    m_permissions = new RolePermissionPanel(controller);
    m_departments = new DepartmentPanel(controller);
    m_panels->addWidget(m_employees);
    m_panels->addWidget(m_permissions);
    m_panels->addWidget(m_departments);
    m_segment = new MySegment({{QStringLiteral("员工管理"), QStringLiteral("角色权限"), QStringLiteral("部门管理")},
        controller->staffSegmentIndex(), {}, [controller](int index) { controller->setStaffSegmentIndex(index); }});
    m_segment->setObjectName(QStringLiteral("staffSegment"));
    column->addWidget(m_segment, 0, Qt::AlignLeft);
    column->addWidget(m_panels, 1);
    // Also when a form's link goes to "部门管理".
    connect(controller, &StaffSettingController::staffSegmentChanged, this, &StaffSettingScreen::showSegment);
}

void StaffSettingScreen::load()
{
    showSegment();
    m_employees->load();
    m_permissions->load();
    m_departments->load();
}

void StaffSettingScreen::showSegment()
{
    m_segment->setCurrentIndex(m_controller->staffSegmentIndex());
    m_panels->setCurrentIndex(m_controller->staffSegmentIndex());
}

// ---- employees ----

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
    m_status = filterSelect(QStringLiteral("启用状态"), QStringLiteral("statusFilter"));
    m_department = filterSelect(QStringLiteral("部门"), QStringLiteral("departmentFilter"));
    m_role = filterSelect(QStringLiteral("角色"), QStringLiteral("roleFilter"));
    auto *search = new CommonSearchBar({QStringLiteral("姓名、手机号"),
        [controller](const QString &) { controller->getEmpList(); }, &controller->employeeSearchController});
    search->setObjectName(QStringLiteral("employeeSearch"));
    for (QWidget *control : {static_cast<QWidget *>(m_status), static_cast<QWidget *>(m_department),
             static_cast<QWidget *>(m_role), static_cast<QWidget *>(search)})
        tools->addWidget(control);
    tools->addStretch(1);
    CommonButton *add
        = textButton({QStringLiteral("添加员工"), 90, 30, true, [controller] { controller->openAddEmployee(); }});
    add->setObjectName(QStringLiteral("addEmployeeButton"));
    tools->addWidget(add);
    column->addLayout(tools);

    m_count = countLine(QStringLiteral("employeeCount"));
    column->addWidget(m_count);
    m_model = new EmployeeTableModel(controller);
    m_table = SettingViews::table(m_model, QStringLiteral("employeeTable"), QStringLiteral("employeeRows"),
        [this](int row, int column, const QString &action) { act(row, column, action); });
    column->addWidget(m_table, 1);
    m_pager = new Paginator({0, [controller](int page) { controller->showEmployeePage(page); },
        controller->employeePagerIndex(), nullptr, Qt::AlignHCenter, controller->employeePageSize()});
    m_pager->setObjectName(QStringLiteral("employeePager"));
    column->addWidget(m_pager);

    connect(controller, &StaffSettingController::employeeListChanged, this, &EmployeePanel::refreshPage);
    connect(controller, &StaffSettingController::employeeFiltersChanged, this, &EmployeePanel::refreshFilters);
    connect(controller, &StaffSettingController::departmentListChanged, this, &EmployeePanel::refreshFilters);
}

void EmployeePanel::load()
{
    refreshFilters();
    m_model->refresh();
    refreshPage();
}

void EmployeePanel::refreshFilters()
{
    StaffSettingController *c = m_controller;
    QList<SelectItem> status;
    const QList<QPair<QString, QString>> statuses {{QStringLiteral("全部状态"), QString()},
        {QStringLiteral("开启"), QStringLiteral("1")}, {QStringLiteral("停用"), QStringLiteral("0")}};
    for (const QPair<QString, QString> &choice : statuses)
        status.append(
            {choice.first, choice.first, [c, choice] { c->chooseStatusFilter(choice.first, choice.second); }});
    m_status->setItems(status);
    m_status->setValue(c->statusFilterLabel());

    QList<SelectItem> departments;
    for (const DepartmentChoice &choice : c->departmentFilterItems())
        departments.append(
            {choice.label, choice.label, [c, choice] { c->chooseDepartmentFilter(choice.label, choice.id); }});
    m_department->setItems(departments);
    m_department->setValue(c->departmentFilterLabel());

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
    m_count->setText(QStringLiteral("共有") + QString::number(c->employeeTotal()) + QStringLiteral("名员工"));
    m_pager->setTotal(int(c->employeeTotal()));
    m_pager->setCurrentPage(c->employeePagerIndex());
}

void EmployeePanel::act(int row, int column, const QString &action)
{
    const EmployeeModel employee = m_model->record(row);
    if (column == EmployeeTableModel::Status)
        // The switch asks; the row moves once the service took it.
        m_controller->editEmployeeStatus(employee);
    else if (action == EmployeeTableModel::kRole)
        showRoleDialog(this, m_controller, employee);
    else if (action == EmployeeTableModel::kManage)
        m_controller->editEmpBtnDidClick(employee);
}

// ---- role permissions ----

namespace {

// The chevron before a module: down while its functions show.
class Expander : public QAbstractButton {
public:
    Expander(bool open, bool shown) : m_open(open)
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
        // Kept in the line, but neither seen nor reached for the first two.
        QSizePolicy keep = sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        setSizePolicy(keep);
        // Only hidden here: showing a widget that has no parent yet would
        // open it as a window of its own for a moment.
        if (!shown)
            hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitFocus::showsRing(this) ? KitTheme::blue : KitTheme::textSecondary, 1.5));
        QPainterPath chevron;
        if (m_open) {
            chevron.moveTo(4, 6);
            chevron.lineTo(8, 10);
            chevron.lineTo(12, 6);
        } else {
            chevron.moveTo(6, 4);
            chevron.lineTo(10, 8);
            chevron.lineTo(6, 12);
        }
        painter.drawPath(chevron);
    }

private:
    bool m_open;
};

QCheckBox *tick(const QString &label, Qt::CheckState state, const TextStyle &style, std::function<void()> onTap)
{
    auto *box = new QCheckBox(label);
    box->setTristate(state == Qt::PartiallyChecked);
    box->setCheckState(state);
    box->setFont(style.font());
    QPalette colours = box->palette();
    colours.setColor(QPalette::WindowText, style.color);
    box->setPalette(colours);
    // What it shows is the controller's: a tap asks, then the state is put
    // back until the controller's change redraws the matrix.
    QObject::connect(box, &QCheckBox::clicked, box, [box, state, onTap] {
        box->setCheckState(state);
        onTap();
    });
    return box;
}

Qt::CheckState checkState(StaffLogic::TickState state)
{
    switch (state) {
    case StaffLogic::TickState::Checked:
        return Qt::Checked;
    case StaffLogic::TickState::Unchecked:
        return Qt::Unchecked;
    case StaffLogic::TickState::Mixed:
        break;
    }
    return Qt::PartiallyChecked;
}

QWidget *roleRow(StaffSettingController *c, const StaffLogic::RolePermission &role, int index)
{
    const bool chosen = role.role == c->selectedRole();
    QLabel *text
        = SettingViews::plainText(role.roleStr, TextStyles::caption.in(chosen ? KitTheme::blue : KitTheme::text));
    text->setAlignment(Qt::AlignCenter);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    CommonButton::Params params;
    params.height = SettingViews::kRowHeight;
    params.child = text;
    params.radius = 0;
    params.backgroundColor = chosen ? KitTheme::rowChosen : KitTheme::surface;
    params.onPressed = [c, role] { c->selectRole(role); };
    auto *row = new CommonButton(std::move(params));
    row->setObjectName(QStringLiteral("roleRow%1").arg(index));
    row->setProperty("chosen", chosen);
    return row;
}

} // namespace

RolePermissionPanel::RolePermissionPanel(StaffSettingController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("rolePermissionPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto *body = new QHBoxLayout;
    body->setSpacing(20);

    auto *roles = new QWidget;
    roles->setFixedWidth(200);
    auto *rolesColumn = new QVBoxLayout(roles);
    rolesColumn->setContentsMargins(0, 0, 0, 0);
    rolesColumn->setSpacing(0);
    rolesColumn->addWidget(new TableHeader({{{QStringLiteral("角色名称"), 1, false}}}));
    m_roles = new SettingRows;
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
    m_title = SettingViews::plainText(QString(), TextStyles::captionBold.in(KitTheme::formLabel));
    m_title->setObjectName(QStringLiteral("roleMatrixTitle"));
    titleRow->addWidget(m_title);
    matrixColumn->addWidget(titleBar);
    m_matrix = new SettingRows;
    m_matrix->setContentsMargins(20, 10, 20, 10);
    matrixColumn->addWidget(new ScrollBarShell({m_matrix}), 1);
    body->addWidget(matrix, 1);
    column->addLayout(body, 1);

    CommonButton *save
        = textButton({QStringLiteral("保存"), 200, 40, true, [controller] { controller->saveEmployeePermission(); }});
    save->setObjectName(QStringLiteral("savePermissionButton"));
    column->addWidget(save, 0, Qt::AlignHCenter);

    connect(controller, &StaffSettingController::rolePermissionsChanged, this, &RolePermissionPanel::load);
}

void RolePermissionPanel::load()
{
    StaffSettingController *c = m_controller;
    const QList<StaffLogic::RolePermission> &list = c->rolePermissionList();
    QList<QWidget *> roleRows;
    for (int i = 0; i < list.size(); ++i)
        roleRows.append(roleRow(c, list.at(i), i));
    m_roles->replace(roleRows);
    m_title->setText(list.isEmpty() ? QString() : c->selectedRoleName());

    QList<QWidget *> lines;
    const qsizetype shown = qsizetype(c->selectedRole()) - 1;
    if (shown >= 0 && shown < list.size()) {
        lines.append(
            SettingViews::plainText(QStringLiteral("选择权限"), TextStyles::captionBold.in(KitTheme::formLabel)));
        const TextStyle moduleStyle = TextStyles::captionMedium;
        const TextStyle funcStyle = TextStyles::caption.in(KitTheme::textMuted);
        const QList<StaffLogic::ModulePermission> &modules = list.at(shown).modules;
        for (int m = 0; m < modules.size(); ++m) {
            const StaffLogic::ModulePermission &module = modules.at(m);
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("moduleLine%1").arg(m));
            line->setFixedHeight(40);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            auto *expander = new Expander(module.showSubFuncs, m >= 2);
            expander->setObjectName(QStringLiteral("moduleExpander"));
            // The chevron shows no text: it is named by the module it opens.
            expander->setAccessibleName(StaffLogic::moduleLabel(module.module));
            QObject::connect(expander, &QAbstractButton::clicked, c, [c, m] { c->toggleSubFuncs(m); });
            row->addWidget(expander);
            QCheckBox *box = tick(StaffLogic::moduleLabel(module.module), checkState(StaffLogic::moduleTick(module)),
                moduleStyle, [c, m] { c->tapModulePermission(m); });
            box->setObjectName(QStringLiteral("moduleCheck"));
            row->addWidget(box);
            row->addStretch(1);
            lines.append(line);
            if (!module.showSubFuncs)
                continue;
            auto *funcs = new QWidget;
            funcs->setObjectName(QStringLiteral("functionLine%1").arg(m));
            funcs->setFixedHeight(36);
            auto *funcRow = new QHBoxLayout(funcs);
            funcRow->setContentsMargins(48, 0, 0, 0);
            funcRow->setSpacing(10);
            for (int f = 0; f < module.funcs.size(); ++f) {
                const StaffLogic::FunctionPermission &func = module.funcs.at(f);
                QCheckBox *funcBox
                    = tick(StaffLogic::functionLabel(func.func), func.status == 1 ? Qt::Checked : Qt::Unchecked,
                        funcStyle, [c, m, f] { c->tapFunctionPermission(m, f); });
                funcBox->setObjectName(QStringLiteral("functionCheck%1").arg(f));
                funcBox->setFixedWidth(90);
                funcRow->addWidget(funcBox);
            }
            funcRow->addStretch(1);
            lines.append(funcs);
        }
    }
    m_matrix->replace(lines);
}

// ---- departments ----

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

    connect(controller, &StaffSettingController::departmentListChanged, this, &DepartmentPanel::refreshCount);
}

void DepartmentPanel::load()
{
    m_model->refresh();
    refreshCount();
}

void DepartmentPanel::refreshCount()
{
    m_count->setText(
        QStringLiteral("共有") + QString::number(m_controller->departmentList().size()) + QStringLiteral("个部门"));
}

void DepartmentPanel::act(int row, const QString &action)
{
    const DepartmentModel department = m_model->record(row);
    if (action == DepartmentTableModel::kEdit)
        showEditDepartmentDialog(this, m_controller, department);
    else if (action == DepartmentTableModel::kRemove)
        showDeleteDepartmentDialog(this, m_controller, department);
}
