/*
 * Builds the settings page around five screen controllers, each taken from ControllerRegistry with
 * putIfAbsent, and keeps the page's own state in m_state: the tab, the venue segment, the
 * side-panel number and whether it is open, and the signed-in employee id. The constructor
 * connects the three panel signals of every screen to openSidePanel, closeSidePanel and
 * followSidePanel, so one page-level panel serves all screens. loadData starts the loads of the
 * screens, and tapTab selects a tab before it reloads.
 */
#include "pages/primary/setting/setting_controller.h"

#include "pages/primary/setting/org_profile_setting_controller.h"
#include "pages/primary/setting/payment_setting_controller.h"
#include "pages/primary/setting/pricing_setting_controller.h"
#include "pages/primary/setting/staff_setting_controller.h"
#include "pages/primary/setting/venue_setting_controller.h"
#include "tools/storage_keys.h"

#include <initializer_list>

SettingController::SettingController()
    : m_venue(ControllerRegistry::putIfAbsent<VenueSettingController>()),
      m_pricing(ControllerRegistry::putIfAbsent<PricingSettingController>()),
      m_staff(ControllerRegistry::putIfAbsent<StaffSettingController>()),
      m_payments(ControllerRegistry::putIfAbsent<PaymentSettingController>()),
      m_orgProfile(ControllerRegistry::putIfAbsent<OrgProfileSettingController>())
{
    keepForAccount(m_state);
    for (SettingScreenController *screen :
        std::initializer_list<SettingScreenController *> {m_venue, m_pricing, m_staff, m_payments, m_orgProfile}) {
        connect(screen, &SettingScreenController::sidePanelWanted, this, &SettingController::openSidePanel);
        connect(screen, &SettingScreenController::sidePanelsDismissed, this, &SettingController::closeSidePanel);
        connect(screen, &SettingScreenController::sidePanelFollowedBy, this, &SettingController::followSidePanel);
    }
}

void SettingController::loadData()
{
    // The id is read again on every load, so it follows the stored value rather than the value at
    // construction.
    m_state.myEmployeeId = StorageKeys::employeeId.value();
    m_staff->getEmpList();
    m_orgProfile->getOrgInfo();
    m_venue->getGroundList();
    m_venue->getOrgProjectList();
    m_staff->getDepartmentListData();
    m_payments->getPaymentPatternListData();
    m_staff->getEmployeePermissionList();
    m_pricing->getPriceRulesList();
    m_pricing->getCardTypeList();
    m_pricing->getPriceTemplateList();
}

void SettingController::tapTab(int index)
{
    setTabIndex(index);
    loadData();
}

void SettingController::setTabIndex(int index)
{
    if (change(m_state.tabIndex, index))
        Q_EMIT tabIndexChanged();
}

void SettingController::setVenueSegmentIndex(int index)
{
    if (change(m_state.venueSegmentIndex, index))
        Q_EMIT venueSegmentIndexChanged();
}

void SettingController::openSidePanel(int index)
{
    // The number is set before the panel opens, so up to two signals go out. Closed on panel 2,
    // openSidePanel(3) emits drawerChanged twice. Already open on panel 2, it emits once.
    setDrawerIndex(index);
    if (change(m_state.drawerOpen, true))
        Q_EMIT drawerChanged();
}

void SettingController::setDrawerIndex(int index)
{
    if (change(m_state.drawerIndex, index))
        Q_EMIT drawerChanged();
}

void SettingController::closeSidePanel()
{
    if (change(m_state.drawerOpen, false))
        Q_EMIT drawerChanged();
}

void SettingController::followSidePanel(int shown, int next)
{
    // Example: with panel 3 out, followSidePanel(3, 4) brings panel 4. With panel 2 out, or no
    // panel, nothing changes.
    if (m_state.drawerOpen && m_state.drawerIndex == shown)
        openSidePanel(next);
}
