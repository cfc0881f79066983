/*
 * Builds the staff screen's controller around a paged employee list that asks
 * "/setting/get_employee_list" with the query from StaffLogic::employeeListQuery. The pager's page
 * requests go back into the list, and both its row changes and its pager index changes reach the
 * page as employeeListChanged.
 */
#include "pages/primary/setting/staff_setting_controller.h"

StaffSettingController::StaffSettingController(QObject *parent)
    : SettingScreenController(parent), m_employees(this, replies(), QStringLiteral("/setting/get_employee_list"),
                                           StaffLogic::employeeListQuery, PagedReplyRule::ReadableRows)
{
    // Every page the bar is put on, also the one it shows, is asked for.
    connect(&m_employees.pager, &PageBarController::pageRequested, &m_employees, &PagedListBase::showPage);
    connect(&m_employees, &PagedListBase::rowsChanged, this, &StaffSettingController::employeeListChanged);
    connect(&m_employees, &PagedListBase::pagerIndexChanged, this, &StaffSettingController::employeeListChanged);
    keepForAccount(m_state);
}

void StaffSettingController::setStaffSegmentIndex(int index)
{
    change(m_state.staffSegmentIndex, index, &StaffSettingController::staffSegmentChanged);
}
