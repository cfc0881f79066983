/*
 * Builds the "员工设置" screen and keeps its segment and its stacked panels on the controller's staff
 * segment index. A tap on the segment only passes the index to the controller. showSegment, run on
 * staffSegmentChanged and from load, moves both the segment mark and the visible panel to that
 * index.
 */
#include "pages/primary/setting/content/staff_setting_view.h"

#include "pages/primary/setting/content/department_list_view.h"
#include "pages/primary/setting/content/employee_list_view.h"
#include "pages/primary/setting/content/role_permission_view.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "widget/my_segment.h"

#include <QStackedWidget>
#include <QVBoxLayout>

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
    // Panels are added in the order of the segment's titles, so index 0 is 员工管理, 1 is 角色权限 and 2
    // is 部门管理.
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
    // Shows the controller's segment first, then loads all three panels, not just the visible one.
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
